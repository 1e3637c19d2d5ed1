// The parts of a start that run in the process (library, classes, first screen, one tick, quit),
// without the process start and dynamic linking around them; the whole process is timed side by
// side with its peers by the perf harness (run_startup.sh).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/GameClasses.h"
#include "runtime/app/App.h"
#include "runtime/core/Runtime.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/Library.h"
#include "shell/Register.h"

namespace {

// Reading and checking every clip library file the game ships with; /1: as the game's start
// reads them (lazily: skimmed for their symbols, each read when first made).
void BM_LibraryLoadBuiltIn(benchmark::State& state) {
    const auto reading = state.range(0) ? rt::Library::Reading::Lazy : rt::Library::Reading::Eager;
    for (auto _ : state) {
        state.PauseTiming();
        {
            rt::RuntimeOptions o;
            o.traceSink = [](std::string_view) {};
            rt::Runtime runtime(o);
            game::registerGameClasses(runtime);
            state.ResumeTiming();
            runtime.library().loadBuiltIn(reading);
            benchmark::DoNotOptimize(runtime.library().find("Main"));
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LibraryLoadBuiltIn)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The game's own start as its executable runs it headless, to the end of its first frame and
// out again (a data folder kept from one start to the next, as a player's is).
void BM_StartToFirstTick(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("glim-startup-bench-" + std::to_string(::getpid()));
    rt::AppOptions o;
    o.headless = true;
    o.frames = 1;
    o.dataDir = data.string();
    o.tracePath = "/dev/null";
    rt::AppHooks hooks;
    hooks.registerGame = game::registerGameClasses;
    hooks.rootSymbol = game::rootClipSymbol();
    for (auto _ : state) benchmark::DoNotOptimize(rt::runApp(o, hooks));
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_StartToFirstTick)->Unit(benchmark::kMillisecond);

}  // namespace
