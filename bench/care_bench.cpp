// One tick of each care game at its busiest: a tool held and rubbed with its animation running
// (the horse's spray with its nozzle and the paint layer; the princess's soap and cream, whose
// per-frame handlers test every area of the face each tick).
#include <benchmark/benchmark.h>

#include "care/Register.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/MovieClip.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

struct CareScreen {
    shelltest::Game g{shelltest::noAdverts, [] { game::registerCareClasses(rt::Runtime::current().classes()); }};

    explicit CareScreen(const char* frame) {
        g.until(3);
        g.root->gotoAndStop(frame);
        g.ticks(20);
    }
    rt::MovieClip* clip(const std::string& parent, const std::string& name) const {
        return dynamic_cast<rt::MovieClip*>(rt::child(g.root->placed(parent).get(), name).get());
    }
    void press(const std::string& name) {
        auto o = g.root->placed(name);
        rt::Rectangle b = o->getBounds(&g.runtime->stage());
        g.runtime->stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    }
    void move(double x, double y) { g.runtime->stage().pointerMove(x, y); }
};

void BM_HorseSprayRubTick(benchmark::State& state) {
    CareScreen s("horse1");
    auto& root = *s.g.root;
    root.set("first_lev", true);
    root.call("nxt_level_fun");
    root.set("nxt", 4);
    root.call("start_fun1");
    s.press("obj4");
    if (!s.g.runtime->stage().dragging()) state.SkipWithError("the spray is not held");
    auto* paint = dynamic_cast<rt::MovieClip*>(rt::child(root.placed("person_mc").get(), "paint").get());
    auto* nozzle = s.clip("dum", "a");
    long n = 0;
    for (auto _ : state) {
        s.move(560 + (n % 2) * 8, 420);
        s.g.runtime->tick();
        if (++n % 50 == 0) {
            state.PauseTiming();
            paint->gotoAndStop(1);  // the layer never reaches its end
            if (nozzle) nozzle->gotoAndStop(1);
            state.ResumeTiming();
        }
    }
    s.g.lines.clear();
}
BENCHMARK(BM_HorseSprayRubTick);

// The soap (or the cream) held over the face: every area is tested each tick; the ones under
// the tool move their pieces again and the sound routine runs.
void faceRub(benchmark::State& state, int tool, double x, double y) {
    CareScreen s("person1");
    auto& root = *s.g.root;
    root.set("nxt", tool);
    if (tool == 4) {
        // the cream's tray as the bow leaves it
        root.placed("obj4")->setX(1180.15);
        root.placed("obj4")->setY(89.15);
    }
    root.call("person_start_fun");
    s.press("obj" + std::to_string(tool));
    if (!s.g.runtime->stage().dragging()) state.SkipWithError("the tool is not held");
    long n = 0;
    for (auto _ : state) {
        s.move(x + (n++ % 2) * 4, y);
        s.g.runtime->tick();
    }
    s.g.lines.clear();
}

void BM_PrincessSoapRubTick(benchmark::State& state) {
    faceRub(state, 1, 185 + 400.05, 451 - 156.75);
}
BENCHMARK(BM_PrincessSoapRubTick);

void BM_PrincessCreamRubTick(benchmark::State& state) {
    faceRub(state, 4, 157 + 405.9, 415 - 108.85);
}
BENCHMARK(BM_PrincessCreamRubTick);

}  // namespace
