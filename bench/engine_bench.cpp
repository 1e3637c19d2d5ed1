// The horse game's hot moments: one step change (the running step disposed, the stage on its
// next frame, the new step armed), a headless tick of the busiest stage frame (the petting
// frame: heart spring, skip panel, horse, bars) and the whole walk through the 23 steps.
#include <benchmark/benchmark.h>

#include "tests/engine/EngineTestSupport.h"

namespace {

using enginetest::HorseGame;
using game::GameType;

void BM_StepChange(benchmark::State& state) {
    HorseGame g;
    g.enter();
    int to = 5;
    for (auto _ : state) {
        HorseGame::send(GameType::MID_LOADING, to, "", GameType::SKIP);
        to = to == 5 ? 6 : 5;
    }
    benchmark::DoNotOptimize(g.controller().m_currentStep.get());
}
BENCHMARK(BM_StepChange)->Unit(benchmark::kMicrosecond);

void BM_BusiestFrameTick(benchmark::State& state) {
    HorseGame g;
    g.enter();
    HorseGame::send(GameType::SKIP, 19);  // the petting frame
    g.click({"skipBtn"});                 // the panel sliding in as well
    for (auto _ : state) g.runtime->tick();
}
BENCHMARK(BM_BusiestFrameTick)->Unit(benchmark::kMicrosecond);

void BM_WalkAll23Steps(benchmark::State& state) {
    HorseGame g;
    g.enter();
    for (auto _ : state) {
        HorseGame::send(GameType::NEXT_GAME, 0, "stay");  // back to the opening step, then the chooser
        for (int i = 0; i < 21; ++i)
            HorseGame::send(GameType::MID_LOADING, rt::null, "", GameType::NEXT_GAME);
    }
    benchmark::DoNotOptimize(g.controller().m_currentStep.get());
}
BENCHMARK(BM_WalkAll23Steps)->Unit(benchmark::kMillisecond);

}  // namespace
