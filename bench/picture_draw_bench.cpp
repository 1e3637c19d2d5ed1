// The dress-up studio's show screen drawn into a 1280 x 768 picture, as the house interstitial's
// snapshot is: the copy of the stage alone; the snapshot as it is asked for (the picture wiped
// white, the copy kept: all a headless run pays); that and the drawing when the pixels are
// wanted; and the drawing made at the call (inside a picture made when wanted, where drawings
// are not put off), whose groups' pictures the renderer keeps from the snapshot before.
#include <benchmark/benchmark.h>

#include "runtime/display/BitmapData.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

struct StudioShow {
    shelltest::Game game{shelltest::noAdverts};
    std::shared_ptr<rt::BitmapData> picture = std::make_shared<rt::BitmapData>(1280, 768, false);

    StudioShow() {
        game.until(3);
        game.root->gotoAndStop("person");
        game.ticks(3);
        game.root->dressUp().wearItem1(1, 18);
        game.root->gotoAndStop("show");
        game.ticks(60);
    }
    // A second's ticks between snapshots, as between two interstitials: art drawn off the stage
    // is not kept for one drawn so seldom.
    void between(benchmark::State& state) {
        state.PauseTiming();
        game.ticks(31);
        state.ResumeTiming();
    }
    void snapshot() {
        picture->fillRect(picture->rect(), 0xFFFFFFFF);  // lets the last one go undrawn
        picture->draw(game.runtime->stage());
    }
};

void BM_StageCopied(benchmark::State& state) {
    StudioShow s;
    for (auto _ : state) benchmark::DoNotOptimize(s.game.runtime->stage().drawingCopy());
}
BENCHMARK(BM_StageCopied)->Unit(benchmark::kMicrosecond);

void BM_StageKeptForLater(benchmark::State& state) {
    StudioShow s;
    for (auto _ : state) {
        s.between(state);
        s.snapshot();
    }
}
BENCHMARK(BM_StageKeptForLater)->Unit(benchmark::kMicrosecond);

void BM_StageKeptAndDrawn(benchmark::State& state) {
    StudioShow s;
    for (auto _ : state) {
        s.between(state);
        s.snapshot();
        benchmark::DoNotOptimize(s.picture->getPixel32(640, 384));
    }
}
BENCHMARK(BM_StageKeptAndDrawn)->Unit(benchmark::kMicrosecond);

void BM_StageDrawnAtTheCall(benchmark::State& state) {
    StudioShow s;
    for (auto _ : state) {
        s.between(state);
        auto now = rt::BitmapData::madeWhenWanted(1280, 768, false, [&](rt::BitmapData& b) {
            b.fillRect(b.rect(), 0xFFFFFFFF);
            b.draw(s.game.runtime->stage());
        });
        benchmark::DoNotOptimize(now->getPixel32(640, 384));
    }
}
BENCHMARK(BM_StageDrawnAtTheCall)->Unit(benchmark::kMicrosecond);

}  // namespace
