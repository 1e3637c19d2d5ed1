// The tween engine with 10,000 tweens: one frame of one-property tweens (the peer harness's case),
// one frame of a game-like mix, making them with and without takeover, and new tweens that take
// every running one over.
#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/time/Clock.h"
#include "runtime/tween/Tween.h"

namespace {

constexpr int kTweens = 10000;
constexpr double kFrameMs = 1000.0 / 30.0;

struct Tweens {
    rt::Runtime runtime{[] {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        return o;
    }()};
    std::vector<rt::Ref<rt::Shape>> targets;
    double now = runtime.clock().now();
    long updates = 0;

    Tweens() {
        for (int i = 0; i < kTweens; ++i) targets.push_back(rt::make<rt::Shape>());
    }
    // x: 0 -> 500 over 10,000 s, quad-out.
    void simple(bool overwrite) {
        for (auto& t : targets) {
            rt::TweenOptions o;
            o.ease = rt::Eases::quadOut();
            o.overwrite = overwrite;
            rt::Tween::to(t, 10000, {{"x", 500}}, o);
        }
    }
    // Two properties each, four eases, a quarter with onUpdate, a tenth of them yoyos.
    void mixed() {
        const rt::Ease eases[] = {rt::Eases::quadOut(), rt::Eases::elasticOut(), rt::Eases::backInOut(),
                                  rt::Eases::sineIn()};
        for (int i = 0; i < kTweens; ++i) {
            rt::TweenOptions o;
            o.ease = eases[i % 4];
            if (i % 4 == 0) o.onUpdate = [this] { ++updates; };
            if (i % 10 == 0) o.repeat = -1, o.yoyo = true;
            if (i % 2)
                rt::Tween::to(targets[i], 5000, {{"x", 300}, {"y", 200}}, o);
            else
                rt::Tween::to(targets[i], 5000, {{"alpha", 0}, {"scaleX", 2}}, o);
        }
    }
    void frame() {
        now += kFrameMs;
        runtime.tweens().update(now);
    }
};

void BM_Tween10kFrame(benchmark::State& state) {
    Tweens tw;
    tw.simple(true);
    for (int i = 0; i < 20; ++i) tw.frame();
    for (auto _ : state) tw.frame();
    if (!(tw.targets[7]->x() > 0) || tw.runtime.tweens().count() != size_t(kTweens))
        state.SkipWithError("tweens did not run");
}
BENCHMARK(BM_Tween10kFrame)->Unit(benchmark::kMicrosecond);

void BM_Tween10kFrameMixed(benchmark::State& state) {
    Tweens tw;
    tw.mixed();
    for (int i = 0; i < 20; ++i) tw.frame();
    for (auto _ : state) tw.frame();
    if (tw.updates == 0 || tw.runtime.tweens().count() != size_t(kTweens))
        state.SkipWithError("tweens did not run");
}
BENCHMARK(BM_Tween10kFrameMixed)->Unit(benchmark::kMicrosecond);

// Making 10,000 tweens on targets without tweens, and their first frame; arg 1: with takeover.
void BM_Tween10kCreate(benchmark::State& state) {
    bool overwrite = state.range(0) == 1;
    Tweens tw;
    for (auto _ : state) {
        state.PauseTiming();
        for (auto& t : tw.targets) rt::Tween::killTweensOf(t.get());
        tw.frame();  // drops the killed tweens
        tw.targets.clear();
        for (int i = 0; i < kTweens; ++i) tw.targets.push_back(rt::make<rt::Shape>());
        state.ResumeTiming();
        tw.simple(overwrite);
        tw.frame();
    }
    if (!(tw.targets.back()->x() > 0)) state.SkipWithError("tweens did not run");
}
BENCHMARK(BM_Tween10kCreate)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 10,000 new tweens that each take over a running one (which ends), and the frame that drops the
// ended ones.
void BM_Tween10kTakeover(benchmark::State& state) {
    Tweens tw;
    tw.simple(true);
    tw.frame();
    for (auto _ : state) {
        tw.simple(true);
        tw.frame();
    }
    if (tw.runtime.tweens().count() != size_t(kTweens)) state.SkipWithError("old tweens kept running");
}
BENCHMARK(BM_Tween10kTakeover)->Unit(benchmark::kMillisecond);

}  // namespace
