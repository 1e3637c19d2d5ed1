// The shell's screens as the game runs them: one headless tick of the title and of the level
// page, one render of each into a reused 1280 x 768 surface, and the headless start from a new
// runtime to the title (the boot screen's six seconds of frames run as fast as they can).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>

#include "device/Register.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/timeline/Library.h"
#include "services/localization/Register.h"
#include "shell/Main.h"
#include "shell/Register.h"

namespace {

constexpr int kTitle = 3, kLevelPage = 4;

struct Shell {
    std::unique_ptr<rt::Runtime> runtime;
    rt::Ref<game::Main> root;
    int startTicks = 0;

    Shell() {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        runtime = std::make_unique<rt::Runtime>(o);
        game::registerLocalizationClasses(runtime->classes());
        game::registerDeviceClasses(runtime->classes());
        game::registerShellClasses(runtime->classes());
        runtime->library().loadBuiltIn();
        root = std::dynamic_pointer_cast<game::Main>(runtime->library().create("Main"));
        runtime->stage().addChild(root);
        while (root->currentFrame() != kTitle && startTicks < 1000) {
            runtime->tick();
            ++startTicks;
        }
    }
    ~Shell() {
        root.reset();
        runtime->shutdown();
    }
    void settle() {
        for (int i = 0; i < 400; ++i) runtime->tick();  // past the guard timer and every set-up
    }
};

struct Surface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 768);
    cairo_t* cr = cairo_create(surface);
    ~Surface() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void draw(rt::Stage& stage) {
        rt::renderStage(cr, stage, rt::Matrix{});
        cairo_surface_flush(surface);
    }
};

void onScreen(Shell& shell, int frame) {
    if (frame != kTitle) shell.root->gotoAndStop(frame);
    shell.settle();
}

void BM_ShellTick(benchmark::State& state) {
    Shell shell;
    onScreen(shell, int(state.range(0)));
    for (auto _ : state) shell.runtime->tick();
    state.SetLabel(state.range(0) == kTitle ? "title" : "level page");
}
BENCHMARK(BM_ShellTick)->Arg(kTitle)->Arg(kLevelPage)->Unit(benchmark::kMicrosecond);

void BM_ShellRender(benchmark::State& state) {
    Shell shell;
    onScreen(shell, int(state.range(0)));
    Surface surface;
    surface.draw(shell.runtime->stage());
    for (auto _ : state) surface.draw(shell.runtime->stage());
    state.SetLabel(state.range(0) == kTitle ? "title" : "level page");
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface.surface));
}
BENCHMARK(BM_ShellRender)->Arg(kTitle)->Arg(kLevelPage)->Unit(benchmark::kMillisecond);

// A new runtime, the library, the root and every frame of the start-up up to the title.
void BM_ShellStartToTitle(benchmark::State& state) {
    int ticks = 0;
    for (auto _ : state) {
        Shell shell;
        ticks = shell.startTicks;
        if (shell.root->currentFrame() != kTitle) state.SkipWithError("no title");
    }
    state.counters["ticks"] = ticks;
}
BENCHMARK(BM_ShellStartToTitle)->Unit(benchmark::kMillisecond);

}  // namespace
