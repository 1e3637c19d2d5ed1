// One tick of the engine's busiest part scenes: a care tool following the pointer over a horse
// that carries every bubble the shower can hold (216 bitmaps sharing four faces, each tested
// against the spray as the shower step does) or every fur mark of the drying frame; and the race
// with its three horses, their obstacles, boosts and jumps.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/data/BubbleData.h"
#include "engine/pet/BmBuubble.h"
#include "engine/pet/Fur.h"
#include "engine/props/Tools.h"
#include "engine/race/PetItem.h"
#include "tests/engine/PartsSupport.h"

namespace {

// The object is placed before it joins its parent, so it enters the list already in position. The
// symbol must create a T: on any other class the cast gives null and setX goes through it.
template <class T>
rt::Ref<T> made(partstest::Parts& p, const std::string& symbol, const rt::Ref<rt::Sprite>& in, double x,
                double y) {
    auto o = std::dynamic_pointer_cast<T>(p.runtime->library().create(symbol));
    o->setX(x);
    o->setY(y);
    in->addChild(o);
    return o;
}

// The members' order matters: parts is built first and destroyed last, so it outlives the clips
// made from its library.
struct HorseScene {
    partstest::Parts parts;
    rt::Ref<rt::Sprite> stageClip = rt::make<rt::Sprite>();
    rt::Ref<rt::Sprite> horse, blankMC = rt::make<rt::Sprite>();
    HorseScene() {
        stageClip->setX(613.8);
        stageClip->setY(367.7);
        parts.stage().addChild(stageClip);
        horse = made<rt::Sprite>(parts, "HorsePet", stageClip, 26.2, 62.3);
        blankMC->setX(-260);
        blankMC->setY(-53);
        blankMC->setScaleX(0.6);
        blankMC->setScaleY(0.6);
        stageClip->addChild(blankMC);
    }
    // Called every 200 iterations by the loops below, so that parts.lines does not grow with the
    // length of the run.
    void quiet() { parts.lines.clear(); }
};

void BM_ShowerOverAllBubblesTick(benchmark::State& state) {
    HorseScene s;
    auto points = game::BubbleData::getPtList(15);
    std::vector<rt::Ref<game::BmBuubble>> bubbles;
    // Nine tenths of the points, multiplied before the whole-number division: 240 points give 216
    // bubbles.
    for (size_t i = 0; i < points.size() * 9 / 10; ++i) {
        auto b = rt::make<game::BmBuubble>();
        b->setShowNum(1 + int(i % 4));
        b->setX(points[i].x);
        b->setY(points[i].y);
        s.blankMC->addChild(b);
        bubbles.push_back(b);
    }
    auto shower = made<game::Shower>(s.parts, game::Shower::SYMBOL, s.stageClip, 0, -150);
    shower->setIsMouseDown(true);
    long n = 0;
    for (auto _ : state) {
        // From -200 to 190 in steps of 10, then back to -200: one sweep takes 40 iterations.
        shower->setX(-200 + (n % 40) * 10);  // the pointer sweeps over the horse
        s.parts.runtime->tick();
        // Each bubble's origin is taken to stage coordinates, through blankMC's 0.6 scale and both
        // offsets: a bubble at (100, 100) is tested at (413.8, 374.7). The sum keeps the wash
        // results in use.
        int covered = 0;
        if (shower->canWash())
            for (auto& b : bubbles) covered += shower->wash(b->localToGlobal({0, 0}));
        benchmark::DoNotOptimize(covered);
        if (++n % 200 == 0) s.quiet();
    }
    state.counters["bubbles"] = double(bubbles.size());
    s.quiet();
}
BENCHMARK(BM_ShowerOverAllBubblesTick);

void BM_DryerOverFurMarksTick(benchmark::State& state) {
    HorseScene s;
    // Six columns 40 apart and five rows 35 apart, in the horse's own coordinates: mark 29 is
    // column 5, row 4, at (90, 90).
    std::vector<rt::Ref<game::Fur>> furs;
    for (int i = 0; i < 30; ++i)
        furs.push_back(
            made<game::Fur>(s.parts, game::Fur::SYMBOL, s.horse, -110 + (i % 6) * 40, -50 + (i / 6) * 35));
    auto dryer = made<game::Dryer>(s.parts, game::Dryer::SYMBOL, s.stageClip, 0, -150);
    dryer->setIsMouseDown(true);
    auto air = rt::need<rt::DisplayObject>(dryer, "circle");
    long n = 0;
    for (auto _ : state) {
        dryer->setX(-300 + (n % 60) * 10);
        s.parts.runtime->tick();
        for (auto& f : furs) {  // what the drying step does each frame
            rt::Point p = f->localToGlobal({0, 0});
            bool in = air->hitTestPoint(p.x, p.y, true);
            f->setShowDry(in);
            // setShowDry follows the air on every pass, while setHasFly is called only for a mark
            // whose flag is still unset. Nothing in this loop clears that flag.
            if (in && !f->hasFly()) f->setHasFly(true);
        }
        if (++n % 200 == 0) s.quiet();
    }
    s.quiet();
}
BENCHMARK(BM_DryerOverFurMarksTick);

void BM_RaceTick(benchmark::State& state) {
    partstest::Parts parts;
    auto race = rt::make<rt::Sprite>();
    parts.stage().addChild(race);
    std::vector<rt::Ref<game::PetItem>> horses;
    for (int row = 1; row <= 3; ++row) {
        // The rows lie at y 350, 500 and 650.
        auto h = made<game::PetItem>(parts, game::PetItem::SYMBOL, race, 100, 200 + row * 150);
        h->oldX = 100.0;
        h->oldY = h->y();
        h->index = row * 5;
        for (int k = 1; k <= 3; ++k) {
            // Row 2 with k = 3 gives "hit2_3" at x 1200, y 440. The race and the horse's hitArr
            // share the same object.
            auto o = testsupport::box("hit" + std::to_string(row) + "_" + std::to_string(k), 400 * k,
                                      h->y() - 60, 40, 60);
            o->set("hitTest", true);
            race->addChild(o);
            h->hitArr.push_back(o);
        }
        h->run();
        horses.push_back(h);
    }
    long n = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < horses.size(); ++i) {
            auto& h = horses[i];
            // upd comes before isHit, so a jump answers this iteration's update, ahead of the
            // tick.
            h->upd();
            if (h->isHit()) h->jump();
            // Only the third horse is boosted here, at n = 0, 10, 20 and so on.
            if (i == 2 && n % 10 == 0) h->accelerate = 3;
        }
        parts.runtime->tick();
        // After every 300 iterations the horses are reset and set running again, so a long
        // measurement repeats the same stretch of race.
        if (++n % 300 == 0) {
            for (auto& h : horses) {
                h->reset();
                h->run();
            }
            parts.lines.clear();
        }
    }
}
BENCHMARK(BM_RaceTick);

}  // namespace
