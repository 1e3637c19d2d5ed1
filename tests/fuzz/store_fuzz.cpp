// Store text: what reads is written back within the size limit, and that text reads back to
// the same text, also through a store file read by a new runtime.
#include "runtime/core/Error.h"
#include "runtime/core/Value.h"
#include "runtime/storage/SharedObject.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > rt::SharedObject::MAX_BYTES) return 0;
    fuzz::QuietRuntime quiet;
    rt::Value v;
    try {
        v = rt::Value::fromJson(fuzz::bytes(data, size));
    } catch (const rt::Error&) {
        return 0;
    }
    std::string once;
    try {
        once = v.toJson(rt::SharedObject::MAX_BYTES);
    } catch (const rt::RangeError&) {
        return 0;  // refused as a write, never cut short
    }
    rt::Value again;
    try {
        again = rt::Value::fromJson(once);
    } catch (const rt::Error& e) {
        fuzz::fail("written store text does not read back", once, e.what());
    }
    fuzz::expectSame("store text changed on the way back", once, again.toJson());
    if (!v.isObject()) return 0;
    // Through a store file: written by one run of the game, read by the next.
    {
        fuzz::QuietRuntime writer;
        auto so = rt::SharedObject::getLocal("fuzz");
        so->data() = v;
        fuzz::expectSame("a store within the limit was not written", so->flush(), "flushed");
    }
    fuzz::QuietRuntime reader;
    auto so = rt::SharedObject::getLocal("fuzz");
    fuzz::expectSame("the store read back is not what was written", once, so->data().toJson());
    so->clear();
    return 0;
}
