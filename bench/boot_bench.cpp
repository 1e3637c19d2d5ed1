// The whole start of a first run offline, from the root clip's frame 1 to CONSENT_ACQUIRE: the
// boot controller, the consent front, the description request failing, the built-in
// description, the forms-closed step, the advertising-id request a child's device answers at
// once, startApp and the listeners of CONSENT_ACQUIRE (the advert wrapper, Firebase, push).
// The counter "ticks" is the tick on which consent is acquired (3: the frame after the
// description was asked for). A fresh data folder and runtime each time, set up untimed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/GameClasses.h"
#include "consent/BootUp.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Network.h"
#include "runtime/timeline/Library.h"
#include "shell/Register.h"

namespace {

namespace fs = std::filesystem;

void BM_RootFrame1ToConsentAcquired(benchmark::State& state) {
    const fs::path data = fs::temp_directory_path() / ("glim-boot-bench-" + std::to_string(::getpid()));
    int ticks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code ec;
        fs::remove_all(data, ec);
        {
            rt::RuntimeOptions o;
            o.traceSink = [](std::string_view) {};
            o.dataDir = data.string();
            auto runtime = std::make_unique<rt::Runtime>(o);
            game::registerGameClasses(*runtime);
            runtime->library().loadBuiltIn();
            rt::platform::network().setReachable(false);
            state.ResumeTiming();

            auto root = runtime->library().create(game::rootClipSymbol());
            runtime->stage().addChild(root);
            // isInit is set right after CONSENT_ACQUIRE's listeners, in the same tick.
            for (ticks = 0; !(game::BootUp::created() && game::BootUp::instance().isInit()) && ticks < 200;) {
                runtime->tick();
                ++ticks;
            }

            state.PauseTiming();
            root.reset();
            runtime->shutdown();
        }
        state.ResumeTiming();
    }
    state.counters["ticks"] = ticks;
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_RootFrame1ToConsentAcquired)->Unit(benchmark::kMillisecond);

}  // namespace
