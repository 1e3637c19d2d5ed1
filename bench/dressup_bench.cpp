// The dress-up screens with both figures fully dressed: one headless tick of each screen, one
// render of it into a reused 1280 x 768 surface, and one Random on each figure (with its
// drawing on the figure).
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <string>

#include "runtime/render/Renderer.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

// The game on a dress-up screen, every category of both figures wearing an item.
struct DressedScreen {
    shelltest::Game game;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 768);
    cairo_t* cr = cairo_create(surface);

    explicit DressedScreen(const std::string& label) {
        game.until(3);
        dress("horse", 6, 10);
        dress("person", 9, 18);
        game.root->gotoAndStop(label);
        game.ticks(3);
    }
    ~DressedScreen() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void dress(const std::string& label, int parts, int item) {
        game.root->gotoAndStop(label);
        game.ticks(3);
        for (int k = 1; k <= parts; ++k) {
            // The princess's one-piece would take the pair of pieces off again.
            if (label == "person" && k == 2) continue;
            label == "person" ? game.root->dressUp().wearItem1(k, item)
                              : game.root->dressUp().wearItem2(k, item + (k == 2 || k == 3 ? 4 : 0));
        }
    }
};

void BM_DressUpTick(benchmark::State& state) {
    DressedScreen s(state.range(0) ? "horse" : "person");
    for (auto _ : state) s.game.runtime->tick();
    state.SetLabel(state.range(0) ? "horse" : "princess");
}
BENCHMARK(BM_DressUpTick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_DressUpRender(benchmark::State& state) {
    DressedScreen s(state.range(0) ? "horse" : "person");
    rt::Matrix identity;
    for (auto _ : state) {
        rt::renderStage(s.cr, s.game.runtime->stage(), identity);
        cairo_surface_flush(s.surface);
    }
    state.SetLabel(state.range(0) ? "horse" : "princess");
}
BENCHMARK(BM_DressUpRender)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DressUpRandom(benchmark::State& state) {
    bool horse = state.range(0) != 0;
    DressedScreen s(horse ? "horse" : "person");
    for (auto _ : state) horse ? s.game.root->dressUp().sjHandler2() : s.game.root->dressUp().sjHandler1();
    state.SetLabel(horse ? "horse" : "princess");
}
BENCHMARK(BM_DressUpRandom)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
