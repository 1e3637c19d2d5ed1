// The race horse: ticks, boosts, jumps and their landing, obstacles, and reset in mid-jump.
#include <gtest/gtest.h>

#include "engine/race/PetItem.h"
#include "tests/engine/PartsSupport.h"

using game::PetItem;

namespace {

struct Race : ::testing::Test {
    partstest::Parts parts;
    rt::Ref<PetItem> horse;
    std::vector<rt::Ref<rt::Sprite>> obstacles;

    void SetUp() override {
        horse = parts.place<PetItem>(PetItem::SYMBOL, 100, 400, "pet");
        horse->oldX = 100.0;
        horse->oldY = 400.0;
        horse->index = 7;
        for (int n = 1; n <= 3; ++n) {
            auto o = testsupport::box("hit3_" + std::to_string(n), 100 + 1000 * n, 330, 40, 80);
            o->set("hitTest", true);
            parts.stage().addChild(o);
            horse->hitArr.push_back(o);
            obstacles.push_back(o);
        }
    }
    // Ticks until the jump has landed (at most limit ticks).
    int landAfter(int limit = 60) {
        for (int i = 1; i <= limit; ++i) {
            parts.ticks(1);
            if (!horse->jumping()) return i;
        }
        return -1;
    }
};

}  // namespace

TEST_F(Race, StandsStillOnNormalAndShowsItsHorseWhenRunning) {
    EXPECT_EQ(horse->currentLabel(), PetItem::NORMAL);
    EXPECT_FALSE(horse->mouseEnabled());
    horse->run();
    EXPECT_EQ(horse->currentLabel(), PetItem::RUN);
    EXPECT_EQ(rt::need<rt::MovieClip>(horse, "pet")->currentFrame(), 7);
    horse->normal();
    EXPECT_EQ(horse->currentLabel(), PetItem::NORMAL);
}

TEST_F(Race, TicksBoostDriftAndStopAtTheReturnPoint) {
    struct Case {
        double startX;
        int boost;
        int ticks;
        double endX;
        int boostLeft;
    };
    const Case cases[] = {
        {100, 3, 3, 115, 0},  // three boost frames: 15 px
        {100, 3, 1, 105, 2},  // one spent
        {895, 3, 3, 900, 0},  // moves only while below oldX + 800
        {950, 2, 2, 950, 0},  // beyond the limit the frames are spent without moving
        {130, 0, 2, 114, 0},  // drifts back 8 a frame
        {104, 0, 3, 96, 0},   // up to 8 px beyond the start, then stays
    };
    for (const Case& c : cases) {
        horse->setX(c.startX);
        horse->accelerate = c.boost;
        for (int i = 0; i < c.ticks; ++i) horse->upd();
        EXPECT_DOUBLE_EQ(horse->x(), c.endX) << "from " << c.startX;
        EXPECT_EQ(horse->accelerate.get(), c.boostLeft);
    }
}

TEST_F(Race, AJumpMovesOnEightAFrameLandsTwoHundredFurtherAndCallsBackOnce) {
    horse->run();
    horse->canJump = true;
    horse->accelerate = 3;
    int calls = 0;
    horse->jump(80, [&] { ++calls; });
    EXPECT_EQ(horse->currentLabel(), PetItem::JUMP);
    auto anim = rt::need<rt::MovieClip>(horse, "pet");
    EXPECT_EQ(rt::need<rt::MovieClip>(anim, "body")->currentFrame(), 7);
    EXPECT_EQ(rt::need<rt::MovieClip>(anim, "legs")->currentFrame(), 7);
    horse->upd();
    EXPECT_EQ(horse->accelerate.get(), 0);
    EXPECT_DOUBLE_EQ(horse->x(), 108);
    // a second jump while in the air changes only where the horse drifts back to
    int ignored = 0;
    horse->jump(40, [&] { ++ignored; });
    EXPECT_EQ(rt::need<rt::MovieClip>(horse, "pet"), anim);
    int t = landAfter();
    ASSERT_GT(t, 0);
    EXPECT_EQ(horse->currentLabel(), PetItem::RUN);
    EXPECT_DOUBLE_EQ(horse->x(), 308);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ignored, 0);
    EXPECT_FALSE(horse->canJump.get());
    EXPECT_DOUBLE_EQ(horse->returnOffset(), 40);
    parts.ticks(30);
    EXPECT_EQ(calls, 1);
    for (int i = 0; i < 40; ++i) horse->upd();
    EXPECT_LE(horse->x(), 140);
    EXPECT_GT(horse->x(), 132);
}

TEST_F(Race, ObstaclesHitOnceAndNeverDuringAJump) {
    horse->run();
    horse->setX(1100);  // over hit3_1
    EXPECT_TRUE(horse->isHit());
    EXPECT_FALSE(obstacles[0]->get("hitTest").toBool());
    EXPECT_FALSE(horse->isHit());  // disarmed by the hit
    horse->setX(2100);
    horse->jump();
    EXPECT_FALSE(horse->isHit());
    EXPECT_TRUE(obstacles[1]->get("hitTest").toBool());
    horse->disabledHit("hit3_9");  // no such obstacle
    EXPECT_TRUE(obstacles[1]->get("hitTest").toBool());
    EXPECT_TRUE(obstacles[2]->get("hitTest").toBool());
    horse->disabledHit("hit3_2");
    EXPECT_FALSE(obstacles[1]->get("hitTest").toBool());
    EXPECT_TRUE(obstacles[2]->get("hitTest").toBool());
}

TEST_F(Race, ResetInMidJumpEndsTheJumpAndNoLandingFollows) {
    horse->run();
    int calls = 0;
    horse->accelerate = 2;
    horse->jump(80, [&] { ++calls; });
    parts.ticks(3);
    horse->setX(600);
    horse->reset();
    EXPECT_FALSE(horse->jumping());
    EXPECT_DOUBLE_EQ(horse->returnOffset(), 0);
    EXPECT_EQ(horse->accelerate.get(), 0);
    EXPECT_EQ(horse->currentLabel(), PetItem::NORMAL);
    EXPECT_DOUBLE_EQ(horse->x(), 100);
    EXPECT_DOUBLE_EQ(horse->y(), 400);
    for (auto& o : obstacles) EXPECT_TRUE(o->get("hitTest").toBool());
    horse->run();
    parts.ticks(40);
    horse->upd();
    EXPECT_EQ(calls, 0);
    EXPECT_DOUBLE_EQ(horse->x(), 100);  // no slide: at the start, nothing pushes it on
    // and the next jump works as the first did
    horse->jump(0, [&] { ++calls; });
    EXPECT_GT(landAfter(), 0);
    EXPECT_EQ(calls, 1);
}
