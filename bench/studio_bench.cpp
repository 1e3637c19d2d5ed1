// The studio around the dress-up screens: one Save into a used slot (drawing the thumbnail,
// reading it back and writing "log2"), one Load of a slot (the re-entry of the screen with its
// set-up), and a tick and a render of the show screen while both figures slide in.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include "runtime/render/Renderer.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

void toShow(shelltest::Game& g) {
    g.until(3);
    g.root->gotoAndStop("person");
    g.ticks(3);
    g.root->dressUp().wearItem1(1, 18);
    g.root->gotoAndStop("show");
    g.ticks(3);
}

void BM_StudioSave(benchmark::State& state) {
    shelltest::Game g(shelltest::noAdverts);
    toShow(g);
    g.root->dressUp().str2 = 1;
    g.root->dressUp().star[1] = true;
    for (auto _ : state) g.root->studio().save_over_fun();
}
BENCHMARK(BM_StudioSave)->Unit(benchmark::kMicrosecond);

void BM_StudioLoad(benchmark::State& state) {
    shelltest::Game g(shelltest::noAdverts);
    toShow(g);
    g.root->dressUp().str2 = 2;
    g.root->dressUp().star[2] = true;
    g.root->studio().save_over_fun();
    g.root->gotoAndStop("person");
    g.ticks(3);
    auto slot = rt::child(g.root->placed("saveMC1"), "btn2");
    for (auto _ : state) {
        g.root->studio().clickEvt21(slot.get());
        g.runtime->tick();  // the screen's set-up draws the slot
    }
}
BENCHMARK(BM_StudioLoad)->Unit(benchmark::kMicrosecond);

// The slide-in lasts 1.8 s (54 ticks); it starts again every 48 ticks.
struct SlidingShow {
    shelltest::Game game{shelltest::noAdverts};
    int ticks = 0;
    SlidingShow() { toShow(game); }
    void restartIfDone(benchmark::State& state) {
        if (++ticks < 48) return;
        state.PauseTiming();
        game.root->studio().init2();
        ticks = 0;
        state.ResumeTiming();
    }
};

void BM_ShowTick(benchmark::State& state) {
    SlidingShow s;
    for (auto _ : state) {
        s.game.runtime->tick();
        s.restartIfDone(state);
    }
}
BENCHMARK(BM_ShowTick)->Unit(benchmark::kMicrosecond);

void BM_ShowRender(benchmark::State& state) {
    SlidingShow s;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 768);
    cairo_t* cr = cairo_create(surface);
    rt::Matrix identity;
    for (auto _ : state) {
        s.game.runtime->tick();
        rt::renderStage(cr, s.game.runtime->stage(), identity);
        cairo_surface_flush(surface);
        s.restartIfDone(state);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}
BENCHMARK(BM_ShowRender)->Unit(benchmark::kMillisecond);

}  // namespace
