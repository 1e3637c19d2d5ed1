// One headless tick of a busy screen (2,000 display objects, 200 playing clips, 500
// ENTER_FRAME listeners), a pointer hit test over that screen, and one event through a
// 10-deep path.
#include <benchmark/benchmark.h>

#include "runtime/core/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace {

// A ten-frame clip with eight parts over the whole timeline, keyed on frames 1 and 6.
const char* kLibrary = R"({"symbols": {"Anim": {"totalFrames": 10, "labels": {"half": 6},
  "art": [{"rect": [0, 0, 40, 40], "fill": "#88aaff"}],
  "children": [
    {"name": "p1", "symbol": "Shape", "x": 1, "keys": [{"frame": 6, "x": 2}]},
    {"name": "p2", "symbol": "Shape", "x": 1, "keys": [{"frame": 6, "x": 2}]},
    {"name": "p3", "symbol": "Shape", "y": 1, "keys": [{"frame": 6, "y": 2}]},
    {"name": "p4", "symbol": "Shape", "y": 1, "keys": [{"frame": 6, "y": 2}]},
    {"name": "p5", "symbol": "Shape"}, {"name": "p6", "symbol": "Shape"},
    {"name": "p7", "symbol": "Shape"}, {"name": "p8", "symbol": "Shape"}]}}})";

struct Screen {
    rt::Runtime runtime{[] {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        return o;
    }()};
    long counter = 0;
    int objects = 0;

    Screen() {
        runtime.library().loadJson(kLibrary, "bench.json");
        std::vector<rt::Ref<rt::DisplayObject>> all;
        // Groups tile the stage (5 x 4 of 256 x 192); their clips sit in two rows of five.
        for (int g = 0; g < 20; ++g) {
            auto group = rt::make<rt::Sprite>();
            group->setX(g % 5 * 256);
            group->setY(g / 5 * 192);
            runtime.stage().addChild(group);
            all.push_back(group);
            for (int c = 0; c < 10; ++c) {
                auto clip = runtime.library().create("Anim");
                clip->setX(c % 5 * 50);
                clip->setY(c / 5 * 60);
                group->addChild(clip);
                all.push_back(clip);
                auto* mc = static_cast<rt::MovieClip*>(clip.get());
                for (int i = 0; i < mc->numChildren(); ++i) all.push_back(mc->getChildAt(i));
            }
            for (int s = 0; s < 9; ++s) {
                auto shape = rt::make<rt::Shape>();
                group->addChild(shape);
                all.push_back(shape);
            }
        }
        objects = int(all.size());
        for (int i = 0; i < 500; ++i)
            all[size_t(i * 4 % int(all.size()))]->on(rt::Event::ENTER_FRAME, "bench" + std::to_string(i),
                                                     [this](rt::Event&) { ++counter; });
        for (int i = 0; i < 20; ++i) runtime.tick();  // past every clip's frame 1
    }
};

void BM_Tick(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) screen.runtime.tick();
    state.counters["objects"] = screen.objects;
    benchmark::DoNotOptimize(screen.counter);
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

// The playhead walk alone (the timeline's part of a tick).
void BM_AdvanceTree(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) rt::MovieClip::advanceTree(screen.runtime.stage());
    state.counters["objects"] = screen.objects;
}
BENCHMARK(BM_AdvanceTree)->Unit(benchmark::kMicrosecond);

// The pointer target at points over clips, over group gaps and over nothing, in turn.
void BM_PointerTarget(benchmark::State& state) {
    Screen screen;
    std::vector<rt::Point> points;
    for (int i = 0; i < 64; ++i) points.push_back({double(i * 97 % 1280), double(i * 61 % 768)});
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const auto& p = points[i++ % points.size()];
        if (screen.runtime.stage().pointerTarget(p.x, p.y)) ++hits;
    }
    state.counters["hitShare"] = double(hits) / double(std::max<size_t>(i, 1));
}
BENCHMARK(BM_PointerTarget)->Unit(benchmark::kMicrosecond);

// The worst case: a point over nothing makes the search visit every group.
void BM_PointerMiss(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) benchmark::DoNotOptimize(screen.runtime.stage().pointerTarget(1270, 760));
}
BENCHMARK(BM_PointerMiss)->Unit(benchmark::kMicrosecond);

// A bubbling event from the innermost of ten nested sprites: a capture listener on the
// stage and a bubble listener on every level.
void BM_DispatchDeep(benchmark::State& state) {
    rt::RuntimeOptions o;
    o.traceSink = [](std::string_view) {};
    rt::Runtime runtime(o);
    long heard = 0;
    rt::Ref<rt::DisplayObjectContainer> at = runtime.stageRef();
    runtime.stage().addEventListener(
        rt::MouseEvent::CLICK, rt::ListenerId::keyed("capture"), [&](rt::Event&) { ++heard; }, true);
    for (int depth = 0; depth < 10; ++depth) {
        auto s = rt::make<rt::Sprite>();
        at->addChild(s);
        s->on(rt::MouseEvent::CLICK, "level", [&](rt::Event&) { ++heard; });
        at = s;
    }
    for (auto _ : state) {
        rt::MouseEvent e(rt::MouseEvent::CLICK, true);
        at->dispatchEvent(e);
    }
    benchmark::DoNotOptimize(heard);
}
BENCHMARK(BM_DispatchDeep)->Unit(benchmark::kMicrosecond);

}  // namespace
