#include <gtest/gtest.h>

#include <cmath>

#include "BusSupport.h"
#include "services/drag/ElasticBtnHelps.h"
#include "services/drag/FadeScreenHelp.h"
#include "services/drag/ShakeHelp.h"
#include "services/drag/ToolSwing.h"

using namespace game;
using servicestest::ServicesTest;

namespace {

// Rotation as the display keeps it, in -180..180.
double shown(double deg) {
    double r = std::fmod(deg, 360);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return r;
}

TEST(ToolSwingTest, TiltFollowsSidewaysMotion) {
    struct Case {
        double x;     // where the clip is on the first frame, from a swing started at 0
        double tilt;  // shown rotation
    };
    // xs = 0.8 * x; tilt = 270 + deg(atan2(35, -xs)).
    for (auto c : {Case{0, 0}, Case{43.75, 45}, Case{-43.75, -45}}) {
        ToolSwing s(0.8, 0.4);
        s.start(0);
        EXPECT_NEAR(shown(s.step(c.x)), c.tilt, 1e-3) << c.x;
    }
    ToolSwing fast(0.8, 0.4);
    fast.start(0);
    EXPECT_LT(shown(fast.step(1e6)), 90);
    EXPECT_GT(shown(fast.step(1e6)), 0);  // right: clockwise
}

class MotionTest : public ServicesTest {
  protected:
    ShakeHelp& shake = ShakeHelp::getInstance();
    rt::Ref<rt::Sprite> tool = box("tool", 100, 100, 20, 20);
};

TEST_F(MotionTest, TheSwingRunsEveryFrameAndTheClipKeepsItsTiltWhenStopped) {
    shake.setShakeData(tool);
    ticks(1);
    EXPECT_NEAR(tool->rotation(), 0, 1e-3);
    tool->setX(130);
    ticks(1);
    double right = tool->rotation();
    EXPECT_GT(right, 0);
    shake.stop();
    tool->setX(0);
    ticks(3);
    EXPECT_EQ(tool->rotation(), right);
    shake.stop();  // harmless
    shake.dispose();
}

TEST_F(MotionTest, TheShakeSwingRunsWithItsOwnConstants) {
    // c1 = 0.8, c2 = 0.4 from rx = 100, worked out frame by frame:
    // x 100: xs 0, upright; x 130: xs 24, rx 124; x 130: xs 4.8 + 9.6 = 14.4, rx 138.4;
    // x 100: xs -30.72 + 5.76 = -24.96. Tilt = 270 + deg(atan2(35, -xs)), shown in -180..180.
    struct Frame {
        double x, tilt;
    };
    shake.setShakeData(tool);
    for (auto f : {Frame{100, 0}, Frame{130, 34.4390}, Frame{130, 22.3637}, Frame{100, -35.4943}}) {
        tool->setX(f.x);
        ticks(1);
        EXPECT_NEAR(tool->rotation(), f.tilt, 1e-3) << "at x " << f.x;
    }
    shake.stop();
}

TEST_F(MotionTest, OffTheStageFramesAreSkipped) {
    shake.setShakeData(tool);
    tool->setX(60);
    ticks(1);
    double tilt = tool->rotation();
    stage.removeChild(tool);
    tool->setX(400);
    ticks(5);
    EXPECT_EQ(tool->rotation(), tilt);
    stage.addChild(tool);
    ticks(1);
    EXPECT_NE(tool->rotation(), tilt);
    shake.stop();
}

TEST_F(MotionTest, TheNextSwingStartsWithTheSpeedLeftByTheLast) {
    auto other = box("other", 500, 100, 20, 20);
    shake.setShakeData(tool);
    tool->setX(200);
    ticks(1);
    shake.setShakeData(other);  // the first clip swings no more
    double first = tool->rotation();
    ticks(1);  // the other stands still, yet tilts from the speed carried over
    EXPECT_GT(other->rotation(), 0);
    EXPECT_EQ(tool->rotation(), first);
    shake.stop();
}

TEST_F(MotionTest, HoverGrowsAButtonElasticallyAndBackMirroredOnesToo) {
    auto btn = box("btnMore", 600, 350, 80, 60);
    btn->setScaleX(-1);  // mirrored: covers x 520 to 600
    auto help = rt::make<ElasticBtnHelps>();
    help->setData(btn);
    EXPECT_TRUE(btn->buttonMode);
    stage.pointerMove(560, 380);
    runFor(1100);
    EXPECT_NEAR(btn->scaleX(), -1.1, 1e-9);
    EXPECT_NEAR(btn->scaleY(), 1.1, 1e-9);
    stage.pointerMove(5, 5);
    runFor(300);
    stage.pointerMove(560, 380);  // back over before it settled: the new tween takes over
    stage.pointerMove(5, 5);
    runFor(1100);
    EXPECT_NEAR(btn->scaleX(), -1, 1e-9);
    EXPECT_NEAR(btn->scaleY(), 1, 1e-9);
    help->dispose();
    stage.pointerMove(560, 380);
    runFor(1100);
    EXPECT_NEAR(btn->scaleY(), 1, 1e-9);
    help->dispose();
}

TEST_F(MotionTest, TheFadeScreenFadesOutAndGoes) {
    FadeScreenHelp fade;
    fade.start();  // no container yet: nothing
    auto main = box("main", 0, 0, 10, 10);
    FadeScreenHelp::setStage(main);
    fade.start();
    ASSERT_EQ(main->numChildren(), 1);
    auto white = main->getChildAt(0);
    EXPECT_EQ(white->getBounds(main.get()).width, 10001);  // the square and its 1-pixel outline
    EXPECT_EQ(white->alpha(), 1);
    runFor(750);
    EXPECT_GT(white->alpha(), 0);
    EXPECT_LT(white->alpha(), 0.5);  // quadratic ease-out: past half-way early
    runFor(800);
    EXPECT_EQ(main->numChildren(), 0);
    fade.dispose();
}

TEST_F(MotionTest, TheFadeTakesOneAndAHalfSecondsWithAQuadraticEaseOut) {
    // alpha = 1 - quadOut(t / 1.5 s) = (1 - t / 1.5 s)^2; a tick is 1/30 s, so the end is tick 45.
    auto main = box("main", 0, 0, 10, 10);
    FadeScreenHelp::setStage(main);
    FadeScreenHelp().start();
    auto white = main->getChildAt(0);
    struct Step {
        int ticks;
        double alpha;
    };
    for (auto s : {Step{15, 4.0 / 9}, Step{15, 1.0 / 9}, Step{14, 1.0 / 2025}}) {
        ticks(s.ticks);
        ASSERT_EQ(main->numChildren(), 1);
        EXPECT_NEAR(white->alpha(), s.alpha, 1e-9);
    }
    ticks(1);
    EXPECT_EQ(white->alpha(), 0);
    EXPECT_EQ(main->numChildren(), 0);
}

}  // namespace
