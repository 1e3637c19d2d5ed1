// One tick of the horse race at full speed: the three horses moving and tested against their
// obstacles and the flags, the track and the three scenery layers scrolling (and wrapping), the
// player's horse boosted every tick and jumping at each flag.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "activities/RaceStep.h"
#include "runtime/render/Renderer.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

void press(const rt::Ref<rt::DisplayObject>& btn) {
    btn->dispatchEvent(*std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN, true));
}

// With render, each tick is followed by a draw of the whole stage into a reused surface.
void raceAtFullSpeed(benchmark::State& state, bool render) {
    acttest::Game g;
    g.jump(20);
    auto s = g.step<game::GameStepRate>();
    if (!s || !s->btnRun || !s->btnJump) {
        state.SkipWithError("no race step");
        return;
    }
    g.ticks(31);
    g.click({"stepMC", "dialogMC", "mc", "mc", "btnContinue"});
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1280, 768);
    cairo_t* cr = cairo_create(surface);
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
        if (render) {
            rt::renderStage(cr, g.runtime->stage(), rt::Matrix{});
            cairo_surface_flush(surface);
        }
        if (s->state() != game::GameStepRate::State::Racing) {
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            std::string why = "the race ended at " + std::to_string(n) + " state " +
                              std::to_string(int(s->state())) + " x " + std::to_string(s->pet->x());
            state.SkipWithError(why.c_str());
            return;
        }
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g.lines.clear();
}
void BM_RaceTickFullSpeed(benchmark::State& state) { raceAtFullSpeed(state, false); }
BENCHMARK(BM_RaceTickFullSpeed)->Unit(benchmark::kMicrosecond);

void BM_RaceTickAndRender(benchmark::State& state) { raceAtFullSpeed(state, true); }
BENCHMARK(BM_RaceTickAndRender)->Unit(benchmark::kMicrosecond);

}  // namespace
