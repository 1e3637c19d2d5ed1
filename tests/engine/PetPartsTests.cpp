// The pet components: shared bubble faces, foam lifetimes, fur hits and fades, flies and
// their buzz, falling hairs, the swat effect and the stroke circles.
#include <gtest/gtest.h>

#include "engine/pet/BmBuubble.h"
#include "engine/pet/Bubble.h"
#include "engine/pet/Drip.h"
#include "engine/pet/Flyer.h"
#include "engine/pet/FoamBubble.h"
#include "engine/pet/Fur.h"
#include "engine/pet/MouseEffect.h"
#include "engine/pet/PetHair.h"
#include "engine/pet/PetLoveCircle.h"
#include "runtime/timeline/Library.h"
#include "tests/engine/PartsSupport.h"

using namespace game;

namespace {

// Gives each test its own runtime through Parts and a parent sprite at (640, 300), so the
// positions the tests set and read on children are relative to that sprite, not to the stage.
// Members go in reverse order: the horse reference is released before Parts shuts the runtime
// down.
struct PetParts : ::testing::Test {
    partstest::Parts parts;
    rt::Ref<rt::Sprite> horse;
    void SetUp() override {
        horse = rt::make<rt::Sprite>();
        horse->setX(640);
        horse->setY(300);
        parts.stage().addChild(horse);
    }
    // Returns null when the symbol's object is not a T, and unlike Parts::place it neither throws
    // nor puts the object on the stage. The test has to add it to a parent itself.
    template <class T>
    rt::Ref<T> make(const std::string& symbol) {
        return std::dynamic_pointer_cast<T>(parts.runtime->library().create(symbol));
    }
};

}  // namespace

TEST_F(PetParts, BubbleFacesAreDrawnOncePerRunAndShared) {
    auto& cache = BmBuubble::cache();
    auto a = rt::make<BmBuubble>(), b = rt::make<BmBuubble>(), c = rt::make<BmBuubble>();
    a->setShowNum(2);
    b->setShowNum(2);
    c->setShowNum(3);
    // Three bubbles but two distinct faces, 2 and 3, so the second request for face 2 must come
    // from the cache.
    EXPECT_EQ(cache.draws, 2);
    EXPECT_EQ(a->bitmap()->bitmapData(), b->bitmap()->bitmapData());
    EXPECT_NE(a->bitmap()->bitmapData(), c->bitmap()->bitmapData());
    EXPECT_EQ(a->bitmap()->x(), 0);
    EXPECT_GT(a->bitmap()->bitmapData()->width(), 10);
    EXPECT_EQ(a->washTime.get(), 0);
    EXPECT_EQ(BmBuubble::WASH_TIME, 10);
    // The faces run 1, 2, 3, 4 in turn. Faces 2 and 3 are cached already, so 200 bubbles add just
    // two draws and the total is 4.
    for (int i = 0; i < 200; ++i) rt::make<BmBuubble>()->setShowNum(1 + i % 4);
    EXPECT_EQ(cache.draws, 4);
    horse->addChild(a);
    a->remove();
    // A second remove() on a bubble that has no parent any more must do no harm.
    a->remove();
    EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(PetParts, ABubbleShowsFaceOneUntilToldOtherwise) {
    auto bubble = make<Bubble>(Bubble::SYMBOL);
    ASSERT_TRUE(bubble);
    auto content = rt::need<rt::MovieClip>(bubble, "content");
    EXPECT_EQ(bubble->showNum(), 1);
    EXPECT_EQ(content->currentFrame(), 1);
    bubble->setShowNum(4);
    EXPECT_EQ(content->currentFrame(), 4);
    EXPECT_EQ(bubble->showNum(), 4);
    parts.ticks(1);  // its frame 1 turns the pointer off
    EXPECT_FALSE(bubble->mouseEnabled());
    EXPECT_FALSE(bubble->mouseChildren());
}

TEST_F(PetParts, FoamStaysFullThenFadesOverTwentyFramesAndGoes) {
    // Life and scale differ from one foam to the next, so several are made and checked against the
    // ranges, each timed by its own life().
    for (int n = 0; n < 12; ++n) {
        auto foam = make<FoamBubble>(FoamBubble::SYMBOL);
        int life = foam->life();
        EXPECT_GE(life, 100);
        EXPECT_LE(life, 149);
        EXPECT_GE(foam->scaleX(), 0.3);
        EXPECT_LT(foam->scaleX(), 0.7);
        EXPECT_EQ(foam->scaleX(), foam->scaleY());
        horse->addChild(foam);
        parts.ticks(life);
        EXPECT_EQ(foam->alpha(), 1);
        parts.ticks(1);
        EXPECT_DOUBLE_EQ(foam->alpha(), 0.95);
        // The fade takes 0.05 a tick. After life + 19 ticks alpha is down to about 0.05 and the
        // foam is still attached; the next tick ends the fade and removes it.
        parts.ticks(18);
        EXPECT_TRUE(foam->parent());
        parts.ticks(1);
        EXPECT_FALSE(foam->parent());
    }
}

TEST_F(PetParts, FurCountsEveryHitAndShowsWhileDried) {
    auto fur = make<Fur>(Fur::SYMBOL);
    horse->addChild(fur);
    fur->setAlpha(0);
    // The setter counts calls, whatever value it is given. The getter is read before each call, so
    // it must still be false after seven and turn true with the eighth, although half of the calls
    // passed false.
    for (int i = 1; i <= 8; ++i) {
        EXPECT_FALSE(fur->hasFly());
        fur->setHasFly(i % 2 == 0);  // false counts as well
    }
    EXPECT_TRUE(fur->hasFly());
    rt::Value read;
    ASSERT_TRUE(fur->getProperty("hasFly", read));
    EXPECT_TRUE(read.toBool());
    fur->setShowDry(true);
    // Drying adds 0.15 a tick: 3 ticks give 0.45, and 5 more would give 1.2, so alpha has to stop
    // at 1. Switched off, it falls at the same rate, and 2 ticks leave 0.7.
    parts.ticks(3);
    EXPECT_NEAR(fur->alpha(), 0.45, 1e-9);
    parts.ticks(5);
    EXPECT_EQ(fur->alpha(), 1);
    fur->setShowDry(false);
    parts.ticks(2);
    EXPECT_NEAR(fur->alpha(), 0.7, 1e-9);
    horse->removeChild(fur);  // leaving the stage ends its frames
    double a = fur->alpha();
    parts.ticks(3);
    EXPECT_EQ(fur->alpha(), a);
}

TEST_F(PetParts, FliesHaveTheirOwnNamesAndBuzzUntilTheyDie) {
    std::vector<rt::Ref<Flyer>> flies;
    for (int i = 0; i < 5; ++i) {
        auto fly = rt::make<Flyer>();
        fly->setRandomWHC();
        fly->run();
        // The starting points run from (-210, 150) to (110, -130), all within 210 of the horse's
        // origin on both axes, which the distance check below relies on.
        fly->setX(-210 + 80 * i);
        fly->setY(150 - 70 * i);
        horse->addChild(fly);
        flies.push_back(fly);
    }
    EXPECT_NE(flies[0]->name(), flies[1]->name());
    EXPECT_FALSE(flies[0]->name().empty());
    EXPECT_EQ(flies[0]->currentLabel(), Flyer::RUN);
    parts.ticks(16);  // past the longest buzz delay (500 ms)
    for (auto& fly : flies) EXPECT_TRUE(fly->buzzing()) << fly->name();
    EXPECT_EQ(parts.count("@sound play flyerSound"), 5u);
    // wandering stays in the area (the control points may bow a leg 50 px further out)
    rt::Point start{flies[2]->x(), flies[2]->y()};
    double farthest = 0;
    for (int i = 0; i < 300; ++i) {
        parts.ticks(1);
        for (auto& fly : flies) {
            farthest = std::max({farthest, std::abs(fly->x()), std::abs(fly->y())});
        }
    }
    EXPECT_LE(farthest, 210 + 50 + 1);
    EXPECT_NE(rt::Point(flies[2]->x(), flies[2]->y()), start);
    flies[0]->die();
    // Dying twice must stop the buzz once, so the count below stays at 1.
    flies[0]->die();
    EXPECT_EQ(parts.count("@sound stop flyerSound"), 1u);
    EXPECT_EQ(flies[0]->currentLabel(), Flyer::DIE);
    EXPECT_TRUE(flies[1]->buzzing());
    double x = flies[0]->x();
    parts.ticks(12);
    EXPECT_FALSE(flies[0]->parent());  // the death animation took it off
    // A dying fly no longer wanders: its x is the same after the death animation as when it began.
    EXPECT_EQ(flies[0]->x(), x);
    // The dead fly is disposed of too but has no buzz left to stop, so four more stops join the
    // first to make 5.
    for (auto& fly : flies) fly->dispose();
    EXPECT_EQ(parts.count("@sound stop flyerSound"), 5u);
}

TEST_F(PetParts, AFlyThatDiesBeforeItsBuzzNeverBuzzes) {
    auto fly = rt::make<Flyer>();
    horse->addChild(fly);
    fly->run();
    fly->die();
    // Twenty ticks are about 667 ms, longer than the 500 ms a buzz can be delayed, so a start
    // still pending after die() would show up here.
    parts.ticks(20);
    EXPECT_FALSE(fly->buzzing());
    EXPECT_EQ(parts.count("@sound play flyerSound"), 0u);
}

TEST_F(PetParts, HairsHopFallAndGoAtFourHundredTwenty) {
    struct Case {
        std::string symbol;
        // The most upward speed a hair can get beyond the fixed 0.1. Up is negative, so a lift of
        // 2 allows starting speeds from -2.1 to -0.1.
        double lift;
    };
    for (const Case& c : {Case{PetHair::SYMBOL, 2}, Case{LittlePetHair::SYMBOL, 4}}) {
        for (int n = 0; n < 10; ++n) {
            auto hair = make<FallingHair>(c.symbol);
            EXPECT_LE(hair->speed(), -0.1);
            EXPECT_GE(hair->speed(), -0.1 - c.lift);
            EXPECT_GE(hair->scaleX(), 0.6);
            EXPECT_LT(hair->scaleX(), 1.4);
            EXPECT_EQ(hair->scaleY(), 1);
            hair->setY(100);
            horse->addChild(hair);
            // The loop repeats the hair's motion by itself to compare with. The order matters: y
            // moves by the old speed before 0.2 is added, and the rotation takes the old spin
            // before it shrinks to nine tenths.
            double y = 100, v = hair->speed(), spin = hair->spin(), rot = 0;
            int frames = 0;
            while (hair->parent() && frames < 200) {
                parts.ticks(1);
                ++frames;
                y += v;
                v += 0.2;
                rot += spin;
                spin *= 0.9;
                if (hair->parent()) {
                    EXPECT_NEAR(hair->y(), y, 1e-9);
                    // The sum of the spins can pass half a turn while the hair's rotation is read
                    // within -180 to 180, so a sum of 190 is compared as -170.
                    EXPECT_NEAR(hair->rotation(), std::remainder(rot, 360.0), 1e-6);
                }
            }
            EXPECT_GE(y, 420);
            // v has already been raised for the next frame, so v - 0.2 is the speed of the last
            // step. Taking that step back must land above 420, which proves the hair went on the
            // first frame that reached the line.
            EXPECT_LT(y - (v - 0.2), 420);
        }
    }
    // A hair that starts below the line goes on its first tick even if it hops: at most 2.1 up
    // from 430 is 427.9, still past 420.
    auto low = make<PetHair>(PetHair::SYMBOL);
    low->setY(430);
    horse->addChild(low);
    parts.ticks(1);
    EXPECT_FALSE(low->parent());
}

TEST_F(PetParts, SwatEffectStopsAtThirteenAndGoes) {
    auto effect = std::dynamic_pointer_cast<MouseEffect>(parts.runtime->library().create("MouseEffect"));
    ASSERT_TRUE(effect);
    horse->addChild(effect);
    parts.ticks(12);  // the first tick runs its frame 1, each later one plays a frame
    EXPECT_EQ(effect->currentFrame(), 12);
    parts.ticks(1);
    EXPECT_FALSE(effect->parent());
    EXPECT_EQ(effect->currentFrame(), 13);
}

TEST_F(PetParts, DripsAndStrokeCirclesWaitTransparent) {
    auto drip = make<Drip>(Drip::SYMBOL);
    auto circle = make<PetLoveCircle>(PetLoveCircle::SYMBOL);
    horse->addChild(drip);
    horse->addChild(circle);
    parts.ticks(2);
    EXPECT_EQ(drip->alpha(), 0);
    EXPECT_EQ(drip->currentFrame(), 1);
    EXPECT_EQ(circle->alpha(), 0);
    // The counter is raised through the member and read back by name, so both ways must reach the
    // same value, which starts at 0.
    circle->hitTestTime = circle->hitTestTime + 1;
    EXPECT_EQ(circle->get("hitTestTime").toInt(), 1);
    drip->setAlpha(1);
    // Until show() the drip stays on frame 1, as the two ticks above prove. After it, four ticks
    // play it from frame 1 to frame 5.
    drip->show();
    parts.ticks(4);
    EXPECT_EQ(drip->currentFrame(), 5);
}
