// The wardrobe: one outfit slot save on the dress frame, with its two store writes.
#include <benchmark/benchmark.h>

#include "engine/Horse_GameMain.h"
#include "engine/Register.h"
#include "engine/stage/McMainhourse.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/slider/RegisterSlider.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/LeastSteps.h"
#include "wardrobe/OutfitSlots.h"
#include "wardrobe/Register.h"

namespace {

// Builds the whole game before the loop starts, so the timing covers the saves alone.
void BM_WardrobeSlotSave(benchmark::State& state) {
    shelltest::Game g(shelltest::noAdverts, [&] {
        game::registerSliderClasses(g.runtime->classes());
        game::registerEngineClasses(g.runtime->classes());
        game::registerWardrobeClasses(g.runtime->classes());
        testsupport::fillLeastSteps();
    }, testsupport::freshDir("wardrobe-bench").string());
    g.until(3);
    g.root->gotoAndStop(game::Main::GAME2_PLAY);
    g.ticks(1);
    game::API::eventListener().send(game::GameType::SKIP, 21);
    g.ticks(20);
    // The cast and both dereferences rely on the setup having left a Horse_GameMain in mn3; taking
    // the reference once keeps this lookup out of the timing.
    auto& stage = *std::dynamic_pointer_cast<game::Horse_GameMain>(g.root->mn3.get())->m_main.get();
    int slot = 0;
    for (auto _ : state) {
        // Slots run 1, 2, 3, 4 and round again: a counter of 5 gives 5 % 4 + 1 = 2, so later
        // passes reuse slot numbers.
        game::OutfitSlots::save(stage, 1, slot % 4 + 1);
        ++slot;
    }
}
BENCHMARK(BM_WardrobeSlotSave)->Unit(benchmark::kMicrosecond);

}  // namespace
