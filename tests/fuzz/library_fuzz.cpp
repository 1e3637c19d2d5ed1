// Clip libraries: loaded, checked as a whole, and when sound every symbol made and started and
// every short sound rendered (as tones: no soundfont here).
#include "runtime/core/Error.h"
#include "runtime/display/Stage.h"
#include "runtime/media/Render.h"
#include "runtime/timeline/Library.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietRuntime quiet;
    auto& runtime = quiet.runtime;
    auto& lib = runtime.library();
    try {
        lib.loadJson(std::string(fuzz::bytes(data, size)), "fuzz.json");
        lib.validate();
    } catch (const rt::Error&) {
        return 0;
    }
    int made = 0;
    for (const auto& name : lib.names()) {
        if (++made > 8) break;
        try {
            auto obj = lib.create(name);
            runtime.stage().addChild(obj);
            runtime.tick();
            runtime.stage().removeChild(obj);
        } catch (const rt::Error&) {
        }
    }
    int rendered = 0;
    lib.forEachSound([&](const std::string&, const rt::SoundDef& def) {
        if (rendered < 8 && rt::media::framesOf(def) <= 2 * size_t(rt::media::SAMPLE_RATE)) {
            ++rendered;
            rt::media::render(def, nullptr);
        }
    });
    return 0;
}
