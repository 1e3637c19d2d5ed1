// URL variables: an answer decoded; what decodes encodes to text that decodes to the same text.
#include "runtime/core/Error.h"
#include "runtime/net/URLRequest.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietRuntime quiet;
    rt::URLVariables vars;
    try {
        vars.decode(fuzz::bytes(data, size));
    } catch (const rt::Error&) {
        return 0;
    }
    const std::string once = vars.toString();
    rt::URLVariables again;
    try {
        again.decode(once);
    } catch (const rt::Error& e) {
        fuzz::fail("encoded variables do not decode", once, e.what());
    }
    fuzz::expectSame("variables changed on the way back", once, again.toString());
    return 0;
}
