// One tick of the busiest care stage, stage frame 16: the magnifier on the pointer with the
// ear view masked by it and the three spots tested at every move, and the two-spot rub with
// a pointer move every tick (the loader, the spots and the tool's animation stepped).
#include <benchmark/benchmark.h>

#include <cmath>

#include "activities/carestage/CareClips.h"
#include "activities/carestage/CareStage.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

struct Stage2 : acttest::Game {
    rt::Ref<game::CareStage> engine;
    // Stage frame 16 with `tool` the first one armed, picked at once.
    bool enter(int tool) {
        jump(15);
        engine = at<game::CareStage>({"bgclip"});
        if (!engine) return false;
        engine->nxtVar = tool;
        at<rt::MovieClip>({"bgclip", "panelm"})->gotoAndStop((tool + 1) / 2);
        if (tool == 8) at<rt::MovieClip>({"bgclip", "place51", "ear"})->gotoAndStop(game::Symbol51_4220::MAGNIFIED);
        ticks(70);
        auto item = at({"bgclip", "panelm", "item" + std::to_string(tool)});
        if (!item || engine->armedTool() != tool) return false;
        auto p = centre(item);
        stage().pointerDown(p.x, p.y);
        return true;
    }
    rt::Point centre(const rt::Ref<rt::DisplayObject>& o) {
        rt::Rectangle b = o->getBounds(&stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
};

void BM_CareStageMagnifierTick(benchmark::State& state) {
    Stage2 g;
    if (!g.enter(6)) {
        state.SkipWithError("no magnifier");
        return;
    }
    // over the first spot only: the search goes on, every move tests the three spots
    rt::Point p = g.centre(g.at({"bgclip", "place51", "ear", "place71"}));
    long n = 0;
    for (auto _ : state) {
        g.stage().pointerMove(p.x + (++n % 2 ? 6 : 0), p.y);
        g.runtime->tick();
    }
    g.lines.clear();
}
BENCHMARK(BM_CareStageMagnifierTick)->Unit(benchmark::kMicrosecond);

void BM_CareStageRubTick(benchmark::State& state) {
    Stage2 g;
    if (!g.enter(8)) {
        state.SkipWithError("no rub tool");
        return;
    }
    // on the first spot: it fills to its end, then every move keeps testing both spots
    rt::Point p = g.centre(g.at({"bgclip", "place51", "ear", "place81", "hit"}));
    long n = 0;
    for (auto _ : state) {
        g.stage().pointerMove(p.x + (++n % 2 ? 6 : 0), p.y);
        g.runtime->tick();
    }
    g.lines.clear();
}
BENCHMARK(BM_CareStageRubTick)->Unit(benchmark::kMicrosecond);

}  // namespace
