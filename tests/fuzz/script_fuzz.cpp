// Test scripts: parsed whole (every line tokenized, every command checked), never run.
#include "runtime/app/ScriptDriver.h"
#include "runtime/core/Error.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietRuntime quiet;
    auto& runtime = quiet.runtime;
    try {
        rt::ScriptDriver driver(runtime, "fuzz.play", fuzz::bytes(data, size));
    } catch (const rt::Error&) {
    }
    try {
        rt::parsePath(fuzz::bytes(data, size));
    } catch (const rt::Error&) {
    }
    return 0;
}
