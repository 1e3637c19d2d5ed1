// Device and settings files: every field read or traced and left at its default.
#include "runtime/platform/Device.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietRuntime quiet;
    rt::platform::parseDevice(fuzz::bytes(data, size), "fuzz-device.json");
    rt::platform::parseSettings(fuzz::bytes(data, size), "fuzz-settings.json");
    return 0;
}
