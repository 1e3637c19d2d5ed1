// One tick of the soaping and shower frames with their foam at its fullest: the sponge over
// the soap zone adding its bubble to a layer of 600, and the shower's spray fully on over the
// field of the largest table (216 bubbles), every bubble, stain and drop tested each tick.
#include <benchmark/benchmark.h>

#include "activities/NewGameStep4_1.h"
#include "activities/NewGameStep5_1.h"
#include "services/store/DataVo.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

void BM_SoapingTickFullFoam(benchmark::State& state) {
    acttest::Game g;
    g.jump(5);
    auto layer = g.at<rt::DisplayObjectContainer>({"blankMC"});
    auto pet = g.at<rt::DisplayObjectContainer>({"pet"});
    // The pointer rests on the body: one box counts once, then a bubble joins every tick.
    for (int i = 0; i < 600; ++i) layer->addChild(game::newFoamBubble({300.0 + i % 300, 200.0 + i % 150}));
    g.move(26.2, 62.3 - 30);
    auto soap = g.step<game::NewGameStep4_1>();
    long n = 0;
    for (auto _ : state) {
        g.runtime->tick();
        if (++n % 100 == 0) {
            state.PauseTiming();
            while (layer->numChildren() > 600) layer->removeChildAt(layer->numChildren() - 1);
            state.ResumeTiming();
        }
    }
    (void)pet;
    if (!soap || soap->done() || layer->numChildren() < 600) state.SkipWithError("the soaping did not run");
    g.lines.clear();
}
BENCHMARK(BM_SoapingTickFullFoam);

void BM_ShowerTickFullFoam(benchmark::State& state) {
    acttest::Game g;
    game::DataVo::petNo() = 15;
    g.jump(6);
    auto shower = g.step<game::NewGameStep5_1>();
    if (!shower || shower->bubbles() < 200) state.SkipWithError("no full field of foam");
    // The spray held fully on above the horse's head, where no bubble stands.
    g.move(26.2, -320);
    auto p = g.global(26.2, -320);
    g.stage().pointerDown(p.x, p.y);
    g.ticks(12);
    size_t before = shower ? shower->bubbles() : 0;
    for (auto _ : state) g.runtime->tick();
    if (shower && shower->bubbles() != before) state.SkipWithError("bubbles were washed");
    g.lines.clear();
}
BENCHMARK(BM_ShowerTickFullFoam);

// An empty stage tick of the same frame, for the share of the activity itself.
void BM_ShowerFrameIdleTick(benchmark::State& state) {
    acttest::Game g;
    g.jump(7);
    for (auto _ : state) g.runtime->tick();
    g.lines.clear();
}
BENCHMARK(BM_ShowerFrameIdleTick);

}  // namespace
