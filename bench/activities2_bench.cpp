// One tick of the drying and tooth frames at their busiest: the dryer pressed with its air over
// the fur marks, every mark tested each tick; the tooth brush over the teeth adding a foam
// bubble every tick (about 150 alive) and rubbing the dirt.
#include <benchmark/benchmark.h>

#include "activities/BrushSteps.h"
#include "activities/GroomSteps.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

void BM_DryingTickPressed(benchmark::State& state) {
    acttest::Game g;
    g.jump(8);
    auto s = g.step<game::GameStep7>();
    if (!s || s->m_furList.empty()) {
        state.SkipWithError("no drying step");
        return;
    }
    rt::Point p = s->m_furList.front()->localToGlobal({0, 0});
    g.stage().pointerMove(p.x - 130, p.y + 2);
    g.ticks(10);
    g.stage().pointerDown(p.x - 130, p.y + 2);
    g.ticks(2);
    for (auto _ : state) g.runtime->tick();
    g.lines.clear();
}
BENCHMARK(BM_DryingTickPressed)->Unit(benchmark::kMicrosecond);

void BM_ToothTickFoamAndRub(benchmark::State& state) {
    acttest::Game g;
    g.jump(10);
    auto s = g.step<game::GameStep9>();
    if (!s || !s->m_petHead) {
        state.SkipWithError("no tooth step");
        return;
    }
    // over the teeth between two spots, so that the rubbing runs but cleans nothing
    rt::Point p = s->m_petHead->localToGlobal({-82, 80});
    g.stage().pointerMove(p.x, p.y);
    g.ticks(160);
    long n = 0;
    for (auto _ : state) {
        if (++n % 2 == 0) g.stage().pointerMove(p.x, p.y + 12);
        else g.stage().pointerMove(p.x, p.y);
        g.runtime->tick();
    }
    g.lines.clear();
}
BENCHMARK(BM_ToothTickFoamAndRub)->Unit(benchmark::kMicrosecond);

}  // namespace
