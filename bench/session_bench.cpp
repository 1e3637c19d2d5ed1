// One whole session (tests/e2e/session_*.play, or online_*.play against the fake services, with
// its later visit) run in-process as
// the headless executable runs it: the session's game time against the time it takes, and each
// screen's tick, and tick plus render, measured tick by tick over the session, with the
// busiest screen named. Run on one core (taskset -c N) for the figures scripts/measure-session
// reports.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "runtime/app/Host.h"
#include "runtime/app/ScriptDriver.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/ScriptCommands.h"
#include "runtime/render/Pictures.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/ScriptCommands.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/ClassRegistry.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "shell/Register.h"
#include "tests/fake_services/FakeServices.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 0 and 1: offline (the start without network); 2 and 3: online, a child's and an adult's
// against the fake consent and publisher services in this process.
const char* const kScripts[] = {"tests/e2e/session_ads.play", "tests/e2e/session_noads.play",
                                "tests/e2e/online_child.play", "tests/e2e/online_adult.play"};
const char* const kLabels[] = {"with adverts", "without adverts", "online, a child", "online, an adult"};

fs::path source(const std::string& relative) { return fs::path(GLIM_SOURCE_DIR) / relative; }

// The parts of a session: the script, then each "#= then FILE" beside it; each with the device
// its "#!" line names (the default device otherwise) and the fixture its "#= services" line names.
struct Part {
    fs::path script;
    fs::path device;
    fs::path fixture;
};

std::vector<Part> sessionParts(const fs::path& first) {
    std::vector<Part> parts;
    std::vector<fs::path> todo{first};
    for (size_t i = 0; i < todo.size(); ++i) {
        std::ifstream in(todo[i]);
        Part part{todo[i], {}, {}};
        std::string line;
        bool firstLine = true;
        while (std::getline(in, line)) {
            if (firstLine && line.rfind("#!", 0) == 0) {
                std::istringstream words(line.substr(2));
                std::string w;
                while (words >> w)
                    if (w == "--device" && words >> w) part.device = source(w);
            }
            firstLine = false;
            if (line.rfind("#= services ", 0) == 0) part.fixture = source("tests/services/" + line.substr(12));
            if (line.rfind("#= then ", 0) == 0) todo.push_back(todo[i].parent_path() / line.substr(8));
        }
        parts.push_back(part);
    }
    return parts;
}

// Where the game is: the root's frame label, and within the horse game the stage frame.
std::string screenOf(rt::Stage& stage) {
    if (stage.numChildren() == 0) return "?";
    auto root = std::dynamic_pointer_cast<rt::MovieClip>(stage.getChildAt(0));
    if (!root) return "?";
    std::string label = root->currentLabel();
    if (label.empty()) label = "frame " + std::to_string(root->currentFrame());
    if (auto host = rt::child(root.get(), "mn3"))
        if (auto stageClip = rt::child<rt::MovieClip>(host.get(), "m_main"))
            label += " / stage frame " + std::to_string(stageClip->currentFrame());
    return label;
}

// Each tick of a screen: its own cost and that of the render after it (thread CPU time, so
// that other work on a shared machine does not count).
struct Cost {
    std::vector<double> tickNs, bothNs;
};

double threadNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

double monoSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The value below which the given share of the values lies (nearest rank).
double percentile(std::vector<double> v, double share) {
    if (v.empty()) return 0;
    size_t k = std::min(v.size() - 1, size_t(double(v.size()) * share));
    std::nth_element(v.begin(), v.begin() + long(k), v.end());
    return v[k];
}

double percentile95(const std::vector<double>& v) { return percentile(v, 0.95); }

// One line of the frame-time table: median, p95, p99, max and the frames over 8, 16.7 and 33.3 ms.
void printFrames(const char* name, const std::vector<double>& ns) {
    size_t over8 = 0, over16 = 0, over33 = 0;
    double worst = 0;
    for (double t : ns) {
        over8 += t > 8e6, over16 += t > 16.7e6, over33 += t > 33.3e6;
        worst = std::max(worst, t);
    }
    std::fprintf(stderr, "%-40s %6zu %8.2f %8.2f %8.2f %8.2f %5zu %5zu %5zu\n", name, ns.size(), median(ns) / 1e6,
                 percentile(ns, 0.95) / 1e6, percentile(ns, 0.99) / 1e6, worst / 1e6, over8, over16, over33);
}

struct Outcome {
    bool passed = true;
    std::string failure;
    double gameMs = 0, wallMs = 0;
    uint64_t ticks = 0;
    std::map<std::string, Cost> screens;
    // Every timed frame in session order: its screen, the part of the session and the tick
    // within that part, and its tick plus render.
    struct Frame {
        std::string screen;
        size_t part = 0;
        uint64_t tick = 0;
        double ns = 0, tickNs = 0;
        double startMono = 0, endMono = 0;  // CLOCK_MONOTONIC seconds (perf record -k CLOCK_MONOTONIC)
    };
    std::vector<Frame> frames;
    size_t parts = 0;
    // The waits between rendered frames: the time drawn ahead in them, the longest one's, and
    // the frames it kept waiting past their time (and by how much at most).
    double aheadNs = 0, aheadMostNs = 0, lateMostNs = 0;
    size_t lateFrames = 0;
    // Pixels of vector art drawn on frames (and the time it took), ahead, and of those shown.
    int64_t drawnOnFrames = 0, drawnOnFramesNs = 0, drawnAhead = 0, aheadShown = 0;
    int64_t prepared = 0;  // pictures taken from the art the build prepared
};

// One part over the data folder: a new runtime, the root, the script, ticks back to back.
// With a surface, each tick is timed and followed by a timed render of the stage.
void runPart(const Part& part, const fs::path& data, Outcome& out, cairo_t* cr) {
    rt::RuntimeOptions o;
    o.headless = true;
    o.dataDir = data.string();
    o.devicePath = part.device.string();
    // Online: the services for this part, the settings pointing at them (beside the data folder).
    std::unique_ptr<fakes::Services> services;
    if (!part.fixture.empty()) {
        // The request log, for the script's "expect served".
        std::string log = data.string() + ".served.log";
        services = std::make_unique<fakes::Services>(fakes::Fixture::load(part.fixture.string()), log);
        services->start();
        ::setenv("GLIM_SERVICES_LOG", log.c_str(), 1);
        fs::path settings = data.string() + ".settings.json";
        services->writeSettings(source("config/settings.json").string(), settings.string());
        o.settingsPath = settings.string();
    }
    o.traceSink = [](std::string_view) {};
    // The game's time from here: its start (the runtime, the library, the root) and its ticks;
    // the fake services above stand in for servers elsewhere.
    auto start = Clock::now();
    auto runtime = std::make_unique<rt::Runtime>(o);
    game::registerGameClasses(*runtime);
    // As the executable reads it: each symbol when first made (and, when every frame is rendered,
    // the rest a slice a tick, the whole checked once all is read).
    runtime->library().loadBuiltIn(rt::Library::Reading::Lazy);
    runtime->stage().addChild(runtime->library().create(game::rootClipSymbol()));
    auto script = rt::ScriptDriver::fromFile(*runtime, part.script.string());
    script->report = [](const std::string&) {};
    rt::FrameLoop loop(*runtime, std::nullopt, script.get());
    if (!cr) {
        rt::HeadlessHost().run(loop);
    } else {
        while (loop.beforeTick()) {
            std::string screen = screenOf(runtime->stage());
            double m0 = monoSeconds();
            const int64_t s0 = rt::steadyNs();
            double t0 = threadNs();
            loop.tick();
            // Rendering every frame as a window does, it does after a tick what a window does.
            rt::FrameLoop::afterRealTimeTick(*runtime, loop.frames());
            double t1 = threadNs();
            rt::renderStage(cr, runtime->stage(), rt::Matrix{});
            cairo_surface_flush(cairo_get_target(cr));
            double t2 = threadNs();
            Cost& c = out.screens[screen];
            c.tickNs.push_back(t1 - t0);
            c.bothNs.push_back(t2 - t0);
            out.frames.push_back({screen, out.parts, loop.frames(), t2 - t0, t1 - t0, m0, monoSeconds()});
            // The wait for the next frame, as a window waits: the renderer draws ahead in it,
            // untimed as a frame, but counted, and any of it past its end is a frame late.
            const int64_t period = int64_t(1e9 / std::max(1.0, runtime->stage().frameRate()));
            const int64_t now = rt::steadyNs(), due = s0 + period;
            const int64_t until = rt::aheadUntil(now, due);
            if (until > now) {
                rt::renderAhead(runtime->stage(), until);
                const int64_t done = rt::steadyNs();
                out.aheadNs += double(done - now);
                out.aheadMostNs = std::max(out.aheadMostNs, double(done - now));
                if (done > due) ++out.lateFrames, out.lateMostNs = std::max(out.lateMostNs, double(done - due));
            }
        }
    }
    const rt::render::KeptStats kept = rt::render::keptStats();
    out.drawnOnFrames += kept.drawnOnFrames;
    out.drawnOnFramesNs += kept.drawnOnFramesNs;
    out.drawnAhead += kept.drawnAhead;
    out.aheadShown += kept.aheadShown;
    out.prepared += kept.prepared;
    out.wallMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    out.gameMs += runtime->clock().now();
    out.ticks += loop.frames();
    ++out.parts;
    if (script->status() != 0 && out.passed) {
        out.passed = false;
        out.failure = script->failure();
    }
    runtime->shutdown();
}

Outcome runSession(const fs::path& first, cairo_t* cr = nullptr) {
    static bool commands = [] {
        rt::registerRenderScriptCommands();
        rt::registerPlatformScriptCommands();
        return true;
    }();
    (void)commands;
    // GLIM_SESSION_DATA_ROOT puts the data folder elsewhere (a memory file system, say): each
    // store flush waits for its file to reach the disk.
    const char* root = std::getenv("GLIM_SESSION_DATA_ROOT");
    fs::path data = (root && *root ? fs::path(root) : fs::temp_directory_path()) /
                    ("glim-session-bench-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    Outcome out;
    for (const Part& part : sessionParts(first)) runPart(part, data, out, cr);
    fs::remove_all(data);
    fs::remove(data.string() + ".settings.json");
    fs::remove(data.string() + ".served.log");
    return out;
}

// The whole session with its later visit, from a fresh data folder: the time it takes, and
// "x_real_time", its game time over that time.
void BM_SessionHeadless(benchmark::State& state) {
    fs::path script = source(kScripts[state.range(0)]);
    double game = 0, wall = 0;
    uint64_t ticks = 0;
    for (auto _ : state) {
        Outcome out = runSession(script);
        if (!out.passed) {
            state.SkipWithError(out.failure.c_str());
            return;
        }
        game += out.gameMs;
        wall += out.wallMs;
        ticks = out.ticks;
    }
    state.counters["game_s"] = game / 1000 / double(state.iterations());
    state.counters["ticks"] = double(ticks);
    state.counters["x_real_time"] = wall > 0 ? game / wall : 0;
    state.SetLabel(kLabels[state.range(0)]);
}
BENCHMARK(BM_SessionHeadless)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The session again with every tick timed and each followed by a render into a reused
// 1280 x 768 surface of the window's kind. The counters give the busiest screen's median and 95th percentile and the
// distribution of every frame; with GLIM_SESSION_SCREENS=1 every screen's figures, its frames'
// distribution and the slowest frames are printed to standard error.
void BM_SessionScreens(benchmark::State& state) {
    fs::path script = source(kScripts[state.range(0)]);
    cairo_surface_t* surface = rt::render::frameSurface(1280, 768);
    cairo_t* cr = cairo_create(surface);
    Outcome out;
    for (auto _ : state) {
        out = runSession(script, cr);
        if (!out.passed) {
            state.SkipWithError(out.failure.c_str());
            break;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (!out.passed) return;
    // The busiest screen by its median tick (the median leaves out a screen's one-off set-up
    // ticks); screens shown for under a second (30 ticks) are passed through, not played.
    std::string busiest, busiestBothScreen;
    double busiestTick = -1, busiestTickP95 = 0, busiestBoth = -1, busiestBothP95 = 0;
    for (const auto& [screen, c] : out.screens) {
        if (c.tickNs.size() < 30) continue;
        double tick = median(c.tickNs), both = median(c.bothNs);
        if (tick > busiestTick) {
            busiest = screen;
            busiestTick = tick;
            busiestTickP95 = percentile95(c.tickNs);
        }
        if (both > busiestBoth) {
            busiestBothScreen = screen;
            busiestBoth = both;
            busiestBothP95 = percentile95(c.bothNs);
        }
    }
    const char* all = std::getenv("GLIM_SESSION_SCREENS");
    if (all && *all == '1') {
        std::fprintf(stderr, "%-40s %6s %10s %10s %14s %14s\n", "screen", "ticks", "tick us", "p95 us",
                     "+render us", "p95 us");
        for (const auto& [screen, c] : out.screens)
            std::fprintf(stderr, "%-40s %6zu %10.1f %10.1f %14.1f %14.1f\n", screen.c_str(), c.tickNs.size(),
                         median(c.tickNs) / 1000, percentile95(c.tickNs) / 1000, median(c.bothNs) / 1000,
                         percentile95(c.bothNs) / 1000);
        std::fprintf(stderr, "\nframes, tick plus render (ms)\n%-40s %6s %8s %8s %8s %8s %5s %5s %5s\n", "screen",
                     "frames", "median", "p95", "p99", "max", ">8", ">16.7", ">33.3");
        std::vector<double> every;
        for (const auto& [screen, c] : out.screens) {
            printFrames(screen.c_str(), c.bothNs);
            every.insert(every.end(), c.bothNs.begin(), c.bothNs.end());
        }
        printFrames("(every frame)", every);
        std::fprintf(stderr, "\ndrawn ahead in the waits between frames: %.0f ms in all, at most %.2f ms in one; "
                     "frames it kept waiting past their time: %zu (at most %.2f ms)\n",
                     out.aheadNs / 1e6, out.aheadMostNs / 1e6, out.lateFrames, out.lateMostNs / 1e6);
        std::fprintf(stderr,
                     "vector art drawn on frames: %.1f million pixels in %.0f ms; ahead: %.1f million, of them "
                     "shown %.1f million; pictures the build prepared: %lld\n",
                     double(out.drawnOnFrames) / 1e6, double(out.drawnOnFramesNs) / 1e6, double(out.drawnAhead) / 1e6,
                     double(out.aheadShown) / 1e6, (long long)out.prepared);
        // The slowest frames, where they are: GLIM_SESSION_SLOWEST=N lists N (default 10).
        const char* n = std::getenv("GLIM_SESSION_SLOWEST");
        size_t k = std::min(out.frames.size(), size_t(n && *n ? std::atoi(n) : 10));
        auto slow = out.frames;
        std::partial_sort(slow.begin(), slow.begin() + long(k), slow.end(),
                          [](const auto& a, const auto& b) { return a.ns > b.ns; });
        std::fprintf(stderr, "\nthe %zu slowest frames\n", k);
        for (size_t i = 0; i < k; ++i)
            std::fprintf(stderr, "%8.2f ms (tick %5.2f)  part %zu tick %llu  %s\n", slow[i].ns / 1e6,
                         slow[i].tickNs / 1e6, slow[i].part + 1, (unsigned long long)slow[i].tick,
                         slow[i].screen.c_str());
        // GLIM_SESSION_PERF_TIMES=FILE writes those frames' spans for perf report --time.
        if (const char* times = std::getenv("GLIM_SESSION_PERF_TIMES"); times && *times) {
            std::ofstream f(times);
            for (size_t i = 0; i < k; ++i) f << std::fixed << slow[i].startMono << "," << slow[i].endMono << "\n";
        }
    }
    state.counters["busiest_tick_us"] = busiestTick / 1000;
    state.counters["busiest_tick_p95_us"] = busiestTickP95 / 1000;
    state.counters["busiest_tick_render_us"] = busiestBoth / 1000;
    state.counters["busiest_tick_render_p95_us"] = busiestBothP95 / 1000;
    std::vector<double> every;
    for (const auto& f : out.frames) every.push_back(f.ns);
    state.counters["frame_median_us"] = median(every) / 1000;
    state.counters["frame_p99_us"] = percentile(every, 0.99) / 1000;
    state.counters["frame_max_us"] = every.empty() ? 0 : *std::max_element(every.begin(), every.end()) / 1000;
    state.counters["frames_over_8ms"] = double(std::count_if(every.begin(), every.end(), [](double t) { return t > 8e6; }));
    state.SetLabel("tick: " + busiest + "; tick+render: " + busiestBothScreen);
}
BENCHMARK(BM_SessionScreens)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
