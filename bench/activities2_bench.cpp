// One tick of the drying and tooth frames at their busiest: the dryer pressed with its air over
// the fur marks, every mark tested each tick; the tooth brush over the teeth adding a foam
// bubble every tick (about 150 alive) and rubbing the dirt; the drinking frame with its clip
// running and the bar counting, the feeding frame with a glass swinging on the pointer, and
// the hoof's nail frame with the hammer swinging on the pointer.
#include <benchmark/benchmark.h>

#include "activities/GameStep10.h"
#include "activities/GameStep10_1.h"
#include "activities/GameStep10_2.h"
#include "activities/GameStep10_3.h"
#include "activities/GameStep14.h"
#include "activities/GameStep15.h"
#include "activities/GameStep16.h"
#include "activities/GameStep17.h"
#include "activities/GameStep6.h"
#include "activities/GameStep7.h"
#include "activities/GameStep8.h"
#include "activities/GameStep9.h"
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

void BM_DrinkingTick(benchmark::State& state) {
    acttest::Game g;
    g.jump(18);
    auto s = g.step<game::GameStep17>();
    if (!s || !s->m_hands || !s->m_bowl) {
        state.SkipWithError("no drinking step");
        return;
    }
    rt::Point from = s->m_hands->localToGlobal({0, 0}), to = s->m_bowl->localToGlobal({0, 0});
    g.stage().pointerMove(from.x, from.y);
    g.stage().pointerDown(from.x, from.y);
    g.stage().pointerMove(to.x, to.y);
    g.stage().pointerUp(to.x, to.y);
    g.ticks(2);
    if (!s->drinking()) {
        state.SkipWithError("no drop");
        return;
    }
    for (auto _ : state) {
        // kept short of its last frame so that the drinking runs on
        if (s->m_movie->currentFrame() > s->m_movie->totalFrames() - 3) s->m_movie->gotoAndPlay(2);
        g.runtime->tick();
    }
    g.lines.clear();
}
BENCHMARK(BM_DrinkingTick)->Unit(benchmark::kMicrosecond);

void BM_FeedingTickGlassOnThePointer(benchmark::State& state) {
    acttest::Game g;
    g.jump(17);
    auto s = g.step<game::GameStep16>();
    auto glass = g.at({"glass1"});
    if (!s || !glass) {
        state.SkipWithError("no feeding step");
        return;
    }
    rt::Point p = glass->localToGlobal({0, 0});
    g.stage().pointerMove(p.x, p.y);
    g.stage().pointerDown(p.x, p.y);
    long n = 0;
    for (auto _ : state) {
        g.stage().pointerMove(p.x + double(n++ % 40) * 5, p.y);
        g.runtime->tick();
    }
    g.lines.clear();
}
BENCHMARK(BM_FeedingTickGlassOnThePointer)->Unit(benchmark::kMicrosecond);

// One tick of the hoof's nail frame: the hammer on the pointer and swinging, the pointer
// sliding across the fitted shoe and its hammered nails.
void BM_HoofNailTick(benchmark::State& state) {
    acttest::Game g;
    g.jump(11);
    auto host = g.step<game::GameStep10>();
    auto stones = host ? std::dynamic_pointer_cast<game::GameStep10_1>(host->m_currentStep) : nullptr;
    if (!stones) {
        state.SkipWithError("no hoof step");
        return;
    }
    auto tapAt = [&](const rt::Ref<rt::DisplayObject>& o) {
        rt::Rectangle b = o->getBounds(&g.stage());
        g.stage().pointerMove(b.x + b.width / 2, b.y + b.height / 2);
        g.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        g.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    };
    for (auto& piece : std::vector(stones->pieces)) tapAt(piece);
    g.ticks(20);
    if (auto cleaning = std::dynamic_pointer_cast<game::GameStep10_2>(host->m_currentStep)) tapAt(cleaning->m_stepMC);
    g.ticks(30);
    auto shoe = std::dynamic_pointer_cast<game::GameStep10_3>(host->m_currentStep);
    if (!shoe) {
        state.SkipWithError("no shoe");
        return;
    }
    rt::Point origin = shoe->m_horseShoe->localToGlobal({0, 0});
    rt::Point toe = shoe->m_horseShoe->localToGlobal({0, 100});
    g.stage().pointerMove(toe.x, toe.y);
    g.stage().pointerDown(toe.x, toe.y);
    rt::Point to{shoe->m_bowlGp.x + toe.x - origin.x, shoe->m_bowlGp.y + toe.y - origin.y};
    g.stage().pointerMove(to.x, to.y);
    g.stage().pointerUp(to.x, to.y);
    for (size_t i = 0; i + 1 < shoe->m_horseTackList.size(); ++i) tapAt(rt::child(shoe->m_horseShoe, shoe->m_horseTackList[i]));
    rt::Point a = shoe->m_horseShoe->localToGlobal({-110, 20}), b = shoe->m_horseShoe->localToGlobal({110, 20});
    g.stage().pointerDown(a.x, a.y);
    long n = 0;
    for (auto _ : state) {
        double t = double(++n % 20) / 20;
        g.stage().pointerMove(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t);
        g.runtime->tick();
    }
    g.stage().pointerUp(a.x, a.y);
    g.lines.clear();
}
BENCHMARK(BM_HoofNailTick)->Unit(benchmark::kMicrosecond);

}  // namespace
