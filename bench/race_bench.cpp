// One tick of the horse race at full speed: the three horses moving and tested against their
// obstacles and the flags, the track and the three scenery layers scrolling (and wrapping), the
// player's horse boosted every tick and jumping at each flag.
#include <benchmark/benchmark.h>

#include "activities/RaceStep.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

void press(const rt::Ref<rt::DisplayObject>& btn) {
    btn->dispatchEvent(*std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN, true));
}

void BM_RaceTickFullSpeed(benchmark::State& state) {
    acttest::Game g;
    g.jump(20);
    auto s = g.step<game::GameStepRate>();
    if (!s || !s->btnRun || !s->btnJump) {
        state.SkipWithError("no race step");
        return;
    }
    g.ticks(31);
    g.click({"stepMC", "dialogMC", "mc", "mc", "btnContinue"});
    long n = 0;
    for (auto _ : state) {
        // the race is endless here: back to the start well before the finish, flags re-armed
        if (++n % 400 == 0) {
            s->bgMC->setX(s->bgMC->get("oldX").toNumber());
            s->pet->reset();  // re-arms its obstacles
            s->pet->run();
            for (auto& f : s->jumpFlagArray) f->set("hitTest", true);
        }
        press(s->btnRun);
        if (s->pet->canJump) press(s->btnJump);
        g.runtime->tick();
        if (s->state() != game::GameStepRate::State::Racing) {
            state.SkipWithError(("the race ended at " + std::to_string(n) + " state " + std::to_string(int(s->state())) + " x " + std::to_string(s->pet->x())).c_str());
            break;
        }
    }
    g.lines.clear();
}
BENCHMARK(BM_RaceTickFullSpeed)->Unit(benchmark::kMicrosecond);

}  // namespace
