// The game's first frame as a window shows it: a new runtime, the library read as the
// executable reads it, the root, one tick and one render into a 1280 x 768 surface. The
// counters part it (thread CPU time) into the set-up before the frame, the tick, what a window
// does after it (the library's read-ahead) and the render; each iteration starts again on the
// data folder the one before left (as a player's second start does), in a process whose
// libraries and fonts are warm (the session's part 2; a process's very first frame pays more).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "app/GameClasses.h"
#include "runtime/app/Host.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Pictures.h"
#include "runtime/render/Renderer.h"
#include "runtime/timeline/Library.h"
#include "shell/Register.h"

namespace {

namespace fs = std::filesystem;

// Thread CPU time: other work on a shared machine does not count.
double nowNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

void BM_FirstFrame(benchmark::State& state) {
    // GLIM_SESSION_DATA_ROOT puts the data folder elsewhere (a memory file system, say).
    const char* root = std::getenv("GLIM_SESSION_DATA_ROOT");
    const fs::path data = (root && *root ? fs::path(root) : fs::temp_directory_path()) /
                          ("glim-first-frame-bench-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    cairo_surface_t* surface = rt::render::frameSurface(1280, 768);  // the window's kind
    cairo_t* cr = cairo_create(surface);
    double setUp = 0, tick = 0, render = 0, ahead = 0;
    for (auto _ : state) {
        const double t0 = nowNs();
        rt::RuntimeOptions o;
        o.headless = true;
        o.dataDir = data.string();
        o.traceSink = [](std::string_view) {};
        auto runtime = std::make_unique<rt::Runtime>(o);
        game::registerGameClasses(*runtime);
        runtime->library().loadBuiltIn(rt::Library::Reading::Lazy);
        runtime->stage().addChild(runtime->library().create(game::rootClipSymbol()));
        rt::FrameLoop loop(*runtime, std::nullopt, nullptr);
        const double t1 = nowNs();
        loop.beforeTick();
        loop.tick();
        const double t1b = nowNs();
        rt::FrameLoop::afterRealTimeTick(*runtime, loop.frames());
        const double t2 = nowNs();
        ahead += t2 - t1b;
        rt::renderStage(cr, runtime->stage(), rt::Matrix{});
        cairo_surface_flush(surface);
        const double t3 = nowNs();
        setUp += t1 - t0, tick += t2 - t1, render += t3 - t2;
        state.PauseTiming();
        runtime->shutdown();
        runtime.reset();
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["setup_ms"] = setUp / n / 1e6;
    state.counters["tick_ms"] = tick / n / 1e6;
    state.counters["render_ms"] = render / n / 1e6;
    state.counters["after_tick_ms"] = ahead / n / 1e6;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    fs::remove_all(data);
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
