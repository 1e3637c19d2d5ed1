// The kinetic scroller: the hold area, following the finger (at any scale), pulling past the
// ends, throws that come to rest in the window, sticky content and absurd finger paths.
#include <gtest/gtest.h>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "services/drag/TouchScroller.h"
#include "tests/support/TestSupport.h"

namespace {

struct Scroller : ::testing::Test {
    rt::Runtime runtime{testsupport::quiet()};
    rt::Stage& stage = runtime.stage();
    rt::Ref<rt::Sprite> holder = rt::make<rt::Sprite>();
    rt::Ref<rt::Sprite> strip = testsupport::box("strip", 0, 0, 4000, 300);  // resting x from -1600 to 0
    game::TouchScroller scroller;

    void SetUp() override {
        stage.addChild(holder);
        holder->addChild(strip);
        scroller.setContent(strip);
        scroller.setBounds(2400, 375);
        scroller.holdArea = 10;
    }
    // A finger from x0 to x1 in steps, one step a tick, then lifted.
    void swipe(double x0, double x1, int steps, bool lift = true) {
        scroller.startScroll({x0, 100});
        for (int i = 1; i <= steps; ++i) {
            runtime.tick();
            scroller.startScroll({x0 + (x1 - x0) * i / steps, 100});
        }
        if (lift) scroller.fling();
    }
    void settle() { testsupport::ticks(runtime, 40); }
};

}  // namespace

TEST_F(Scroller, TheStripFollowsOnlyOnceTheFingerLeavesTheHoldArea) {
    scroller.startScroll({500, 100});
    scroller.startScroll({491, 100});
    EXPECT_EQ(strip->x(), 0);
    EXPECT_FALSE(scroller.dragging());
    scroller.startScroll({489, 100});  // 11 px: it takes hold here, without a jump
    EXPECT_TRUE(scroller.dragging());
    EXPECT_EQ(strip->x(), 0);
    scroller.startScroll({389, 100});
    EXPECT_EQ(strip->x(), -100);
    scroller.startScroll({389, 400});  // a horizontal scroller ignores vertical motion
    EXPECT_EQ(strip->y(), 0);
}

TEST_F(Scroller, AScaledHolderKeepsTheStripUnderTheFinger) {
    holder->setScaleX(0.5);
    holder->setScaleY(0.5);
    scroller.startScroll({500, 100});
    scroller.startScroll({480, 100});
    scroller.startScroll({380, 100});  // 100 stage px = 200 units of the holder
    EXPECT_EQ(strip->x(), -200);
}

TEST_F(Scroller, PulledPastAnEndItFollowsAtHalfRateAndSpringsBack) {
    swipe(300, 500, 4, false);  // 200 px right: 11 px hold, then 189 px past the left end
    EXPECT_GT(strip->x(), 0);
    EXPECT_NEAR(strip->x(), (200 - 50) / 2.0, 1e-9);  // the hold took 50 px (first step)
    scroller.fling();
    settle();
    EXPECT_EQ(strip->x(), 0);
    strip->setX(-1500);
    swipe(900, 500, 4, false);
    EXPECT_LT(strip->x(), -1600);
    EXPECT_GT(strip->x(), -1600 - 300);
    scroller.fling();
    settle();
    EXPECT_EQ(strip->x(), -1600);
}

TEST_F(Scroller, AThrowCoastsOnAndComesToRestInsideTheWindow) {
    strip->setX(-400);
    swipe(800, 600, 4);  // 50 px a frame to the left
    double released = strip->x();
    EXPECT_TRUE(scroller.throwing());
    settle();
    EXPECT_FALSE(scroller.throwing());
    EXPECT_LT(strip->x(), released - 100);  // carried on
    EXPECT_GE(strip->x(), -1600);
    swipe(100, 1200, 3);  // a hard throw right ends at the left end
    settle();
    EXPECT_EQ(strip->x(), 0);
}

TEST_F(Scroller, APressStopsAThrowWhereItIs) {
    swipe(800, 500, 3);
    testsupport::ticks(runtime, 3);
    double at = strip->x();
    scroller.startScroll({700, 100});
    settle();
    EXPECT_EQ(strip->x(), at);
    scroller.fling();  // a press without a drag throws nothing
    settle();
    EXPECT_EQ(strip->x(), at);
}

TEST_F(Scroller, StickyContentNeverGoesPastTheEnds) {
    scroller.sticky = true;
    swipe(300, 900, 6, false);
    EXPECT_EQ(strip->x(), 0);
    scroller.fling();
    settle();
    EXPECT_EQ(strip->x(), 0);
}

TEST_F(Scroller, AbsurdFingerPathsLeaveTheStripNearItsWindow) {
    scroller.startScroll({640, 100});
    const double far[] = {1e9, -1e12, 3e15, -7e300, 1e300};
    for (int i = 0; i < 10000; ++i) {
        scroller.startScroll({far[i % 5] * (i % 2 ? 1 : -1), 100});
        ASSERT_GE(strip->x(), -1600 - 1200);
        ASSERT_LE(strip->x(), 1200);
    }
    scroller.startScroll({NAN, 100});
    scroller.fling();
    settle();
    EXPECT_GE(strip->x(), -1600);
    EXPECT_LE(strip->x(), 0);
}

TEST_F(Scroller, AShortStripRestsAtTheStart) {
    strip->setScaleX(0.25);  // 1000 wide in a 2400 window
    EXPECT_EQ(scroller.minX(), 0);
    swipe(900, 500, 4);
    settle();
    EXPECT_EQ(strip->x(), 0);
}
