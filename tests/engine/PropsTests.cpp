// The care tools: stroke rules and their sounds, the swing with each tool's constants, the
// dryer's and shower's fades, and what each does when it leaves the stage.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/props/Tools.h"
#include "engine/props/Waterstain.h"
#include "services/sound/MusicController.h"
#include "services/utils/MathUtils.h"
#include "tests/engine/PartsSupport.h"

using namespace game;

namespace {

// GoogleTest constructs this fixture anew for each test, so the parts one test places and the
// trace it counts are not carried into the next.
struct Props : ::testing::Test {
    partstest::Parts parts;

    // One frame: the activity puts the tool at (x, y) and sets its flags.
    template <class T>
    void frame(T& tool, double x, double y, bool down, bool over = true) {
        // Position and flags go in before the tick, because the tool acts on them during it; set
        // afterwards they would count one frame late.
        tool.setX(x);
        tool.setY(y);
        tool.setIsMouseDown(down);
        tool.setHasTest(over);
        parts.ticks(1);
    }
    // The closing space ends the sound's name, so a longer name that begins with the same letters
    // is not counted.
    size_t plays(const std::string& sound) { return parts.count("@sound play " + sound + " "); }
};

}  // namespace

TEST_F(Props, BrushReportsEveryStrokeAndSoundsOnEveryThirdPressedFrame) {
    auto brush = parts.place<Brush>(Brush::SYMBOL, 100, 100, "brush");
    int changes = 0;
    brush->on(rt::Event::CHANGE, "count", [&](rt::Event&) { ++changes; });
    // strokes on frames 0 to 3 of pressing: CHANGE four times, "brush" on the first and the fourth
    for (int i = 1; i <= 4; ++i) frame(*brush, 100 + 20 * i, 100, true);
    EXPECT_EQ(changes, 4);
    // The counter's value before the frame decides: it is 0, 1, 2, 3 over the four frames, and 0
    // and 3 are the multiples of 3.
    EXPECT_EQ(plays("brush"), 2u);
    EXPECT_EQ(brush->strokeCount(), 4);
    // held still: the counter runs on, nothing sounds
    for (int i = 0; i < 5; ++i) frame(*brush, 180, 100, true);
    EXPECT_EQ(changes, 4);
    // Pressed frames over the horse count whether or not the tool moves: 4 + 5 = 9. CHANGE needs a
    // move, and x stays at 180, where the fourth stroke ended.
    EXPECT_EQ(brush->strokeCount(), 9);
    // a stroke now (counter 9, a multiple of 3) sounds at once
    frame(*brush, 200, 100, true);
    EXPECT_EQ(plays("brush"), 3u);
    // off the horse or not pressed: nothing counts
    frame(*brush, 240, 100, true, false);
    frame(*brush, 280, 100, false, true);
    // Both frames above moved 40 px but lacked one of the two flags, so the count stays at 9 + 1 =
    // 10.
    EXPECT_EQ(brush->strokeCount(), 10);
    EXPECT_EQ(changes, 5);
}

TEST_F(Props, AStrokeIsMoreThanTenPixels) {
    struct Step {
        double dx, dy;
        bool stroke;
    };
    // The steps add up, so each is measured from where the last one ended. The distance is the
    // straight line and the limit is exclusive: (6, 8) is exactly 10 and no stroke, (6, 8.01) is
    // about 10.008 and one.
    const Step steps[] = {{10, 0, false}, {0, -10, false}, {6, 8, false}, {6, 8.01, true}, {-11, 0, true}};
    auto brush = parts.place<Brush>(Brush::SYMBOL, 0, 0);
    int changes = 0;
    brush->on(rt::Event::CHANGE, "count", [&](rt::Event&) { ++changes; });
    double x = 0, y = 0;
    for (const Step& s : steps) {
        int before = changes;
        x += s.dx, y += s.dy;
        frame(*brush, x, y, true);
        EXPECT_EQ(changes - before, s.stroke ? 1 : 0) << s.dx << "," << s.dy;
    }
}

TEST_F(Props, EachToolSoundsOnItsOwnRule) {
    struct Case {
        std::string symbol, sound;
        bool needsOver;
        int frames;
        size_t expected;
    };
    // every frame a stroke, pressed and over
    const Case cases[] = {
        {LittleBrush::SYMBOL, "brush", true, 7, 3},  // counter 0, 3, 6
        {Towel::SYMBOL, "towel", true, 11, 3},       // counter 0, 5, 10
        {Sponge::SYMBOL, "sponge", false, 9, 3},     // every third stroke: 3, 6, 9
    };
    for (const Case& c : cases) {
        parts.clearTrace();
        auto tool = parts.place<CareProp>(c.symbol, 0, 0);
        // A tool with needsOver gets the flag false here, so its 30 px strokes must stay silent;
        // the others get it true and already give the expected count.
        for (int i = 1; i <= c.frames; ++i) frame(*tool, 30.0 * i, 0, true, !c.needsOver);
        EXPECT_EQ(plays(c.sound), c.needsOver ? 0u : c.expected) << c.symbol;
        parts.clearTrace();
        // The positions carry on from the first pass (7 frames end at 210, the next is at 240), so
        // the first frame is again a 30 px stroke. The sponge's strokes also run on from 9, and
        // 12, 15 and 18 give three sounds again.
        for (int i = 1; i <= c.frames; ++i) frame(*tool, 30.0 * (c.frames + i), 0, true, true);
        EXPECT_EQ(plays(c.sound), c.expected) << c.symbol;
        parts.stage().removeChild(tool);
    }
}

TEST_F(Props, ToothBrushStartsNoSecondCopyWhileItsSoundPlays) {
    auto brush = parts.place<ToothBrush>(ToothBrush::SYMBOL, 0, 0);
    for (int i = 1; i <= 4; ++i) frame(*brush, 20.0 * i, 0, true);
    // Four pressed strokes in a row give one play, because the first is still sounding on the
    // later three.
    EXPECT_EQ(plays("toothBrush"), 1u);
    parts.ticks(30);  // the sound has ended
    EXPECT_FALSE(MusicController::getInstance().isActive("toothBrush"));
    frame(*brush, 200, 0, true);
    EXPECT_EQ(plays("toothBrush"), 2u);
}

TEST_F(Props, SwingsWithEachToolsConstants) {
    // Worked by hand: one pass xs = (x - rx) c1 + xs c2, rx += xs; the dryer and towel pass twice.
    struct Case {
        std::string symbol;
        double c1, c2;
        int passes;
    };
    const Case cases[] = {{LittleBrush::SYMBOL, 0.8, 0.4, 1}, {Towel::SYMBOL, 0.1, 0.4, 2}};
    for (const Case& c : cases) {
        auto tool = parts.place<CareProp>(c.symbol, 0, 0);
        double rx = 0, xs = 0;
        for (double x : {60.0, 120.0, 120.0, 90.0}) {
            // xs is renewed before rx, and both carry over to the next frame. For 0.8 and 0.4, x =
            // 60 gives xs = 48 and rx = 48; x = 120 then gives 72 * 0.8 + 48 * 0.4 = 76.8.
            for (int p = 0; p < c.passes; ++p) {
                xs = (x - rx) * c.c1 + xs * c.c2;
                rx += xs;
            }
            frame(*tool, x, 0, false);
            // At xs = 0 the arc tangent is 90 degrees, and 270 + 90 folds to 0, upright. At xs =
            // 48 it is about 143.9, and 413.9 folds to about 53.9.
            double want = std::remainder(270 + MathUtils::deg(std::atan2(35.0, -xs)), 360.0);
            EXPECT_NEAR(tool->rotation(), want, 1e-9) << c.symbol << " at " << x;
            EXPECT_NEAR(tool->swingSpeed(), xs, 1e-9);
        }
        parts.stage().removeChild(tool);
    }
    // The sponge, the brush and the dryer do not swing by themselves, however fast they move.
    for (const auto& symbol : {Sponge::SYMBOL, Brush::SYMBOL, Dryer::SYMBOL}) {
        auto tool = parts.place<CareProp>(symbol, 0, 0);
        for (double x : {200.0, 20.0, 260.0, 260.0}) {
            frame(*tool, x, 0, true);
            EXPECT_EQ(tool->rotation(), 0) << symbol << " at " << x;
        }
        parts.stage().removeChild(tool);
    }
}

TEST_F(Props, TheTowelStopsOnFrameOneOnceItsSwingSlows) {
    auto towel = parts.place<Towel>(Towel::SYMBOL, 0, 0);
    // a fast start keeps the towel playing its loop
    frame(*towel, 400, 0, false);
    // With the towel's 0.1 and 0.4 in two passes, xs goes 40, then 52. The move back to 100 below
    // gives 21.6, then 7.28, which is under the limit of 10.
    EXPECT_GE(towel->swingSpeed(), 10);
    EXPECT_TRUE(towel->isPlaying());
    // a leftward swing is below 10 at once
    frame(*towel, 100, 0, false);
    EXPECT_LT(towel->swingSpeed(), 10);
    EXPECT_EQ(towel->currentFrame(), 1);
    EXPECT_FALSE(towel->isPlaying());
    parts.ticks(3);
    // Three further ticks tell a stopped clip from one that was merely passing frame 1.
    EXPECT_EQ(towel->currentFrame(), 1);
}

TEST_F(Props, DryerFadesItsSoundWithThePressAndStopsItWhenItLeaves) {
    auto dryer = parts.place<Dryer>(Dryer::SYMBOL, 0, 0);
    // The sound starts as the dryer is placed, at volume 0; a press only fades it up, so no second
    // play is expected later.
    EXPECT_EQ(plays("dryer"), 1u);
    EXPECT_EQ(rt::need<rt::DisplayObject>(dryer, "circle")->alpha(), 0);
    auto& music = MusicController::getInstance();
    EXPECT_EQ(music.getSoundVolume("dryer"), 0);
    const double up[] = {0.2, 0.4, 0.6, 0.8, 1, 1};
    for (double v : up) {
        frame(*dryer, 0, 0, true);
        // This comparison is exact. Adding 0.2 three times in doubles gives 0.6000000000000001, so
        // the volume must not gather such errors. The sixth value checks that the fade stays at 1.
        EXPECT_EQ(dryer->volume(), v);
        EXPECT_DOUBLE_EQ(music.getSoundVolume("dryer"), v);
    }
    for (int i = 0; i < 5; ++i) frame(*dryer, 0, 0, false);
    EXPECT_EQ(dryer->volume(), 0);
    parts.stage().removeChild(dryer);
    EXPECT_TRUE(dryer->disposed());
    EXPECT_EQ(parts.count("@sound stop dryer"), 1u);
}

TEST_F(Props, ShowerWashesOnlyWhenFullyOnAndStaysSetUpOffTheStage) {
    auto shower = parts.place<Shower>(Shower::SYMBOL, 400, 100);
    auto spray = rt::need<rt::DisplayObject>(shower, "b");
    EXPECT_EQ(spray->alpha(), 0);
    rt::Point inSpray{400, 200}, outside{900, 700};
    EXPECT_TRUE(shower->wash(inSpray));  // the shape counts while still transparent
    EXPECT_FALSE(shower->wash(outside));
    for (int i = 1; i <= 9; ++i) {
        frame(*shower, 400, 100, true);
        EXPECT_FALSE(shower->canWash()) << i;
    }
    frame(*shower, 400, 100, true);
    // Ten plain additions of 0.1 give 0.9999999999999999 in doubles, so the fade has to land on 1
    // itself, and washing depends on that full value.
    EXPECT_EQ(spray->alpha(), 1);
    EXPECT_TRUE(shower->canWash());
    frame(*shower, 400, 100, false);
    EXPECT_FALSE(shower->canWash());
    EXPECT_DOUBLE_EQ(spray->alpha(), 0.9);
    // taken off the stage it keeps running until its activity disposes it
    parts.stage().removeChild(shower);
    EXPECT_FALSE(shower->disposed());
    shower->setIsMouseDown(true);
    parts.ticks(1);
    // One released frame left the spray at 0.9, so a single further tick off the stage brings it
    // back to 1 only if the shower still gets its frames.
    EXPECT_TRUE(shower->canWash());
    shower->dispose();
    shower->dispose();
    // The second dispose must find nothing left to do, so one stop is traced for two calls.
    EXPECT_EQ(parts.count("@sound stop shower"), 1u);
}

TEST_F(Props, ToolsLeavingTheStageDisposeThemselves) {
    for (const auto& symbol :
         {Brush::SYMBOL, LittleBrush::SYMBOL, Towel::SYMBOL, ToothBrush::SYMBOL, Sponge::SYMBOL}) {
        auto tool = parts.place<CareProp>(symbol, 0, 0);
        parts.stage().removeChild(tool);
        EXPECT_TRUE(tool->disposed()) << symbol;
        // A 300 px move, pressed and over the horse, would both count and swing if the tool still
        // listened to frames, so the zeros below show that it no longer does.
        tool->setX(300);
        tool->setIsMouseDown(true);
        tool->setHasTest(true);
        parts.ticks(1);
        EXPECT_EQ(tool->strokeCount(), 0) << symbol;
        EXPECT_EQ(tool->rotation(), 0) << symbol;
    }
}

TEST_F(Props, AbsurdPointerPathsLeaveTheToolsUpright) {
    auto brush = parts.place<Brush>(Brush::SYMBOL, 0, 0);
    auto towel = parts.place<Towel>(Towel::SYMBOL, 0, 0);
    // Squaring 1e300 overflows a double to infinity, and infinity minus infinity is NaN, which
    // would then stay in the swing's carried values. The six positions are run through ten times
    // to show such a leftover.
    double far[] = {1e6, -1e9, 1e300, -1e308, 5e307, 0};
    for (int i = 0; i < 60; ++i) {
        double x = far[i % 6];
        frame(*brush, x, -x, true);
        frame(*towel, x, x, true);
        for (auto* t : {static_cast<CareProp*>(brush.get()), static_cast<CareProp*>(towel.get())}) {
            EXPECT_TRUE(std::isfinite(t->rotation()));
            EXPECT_LE(std::abs(t->rotation()), 90.00001);  // the design's degree factor is 57.29578
            EXPECT_TRUE(std::isfinite(t->swingSpeed()));
        }
    }
}

TEST_F(Props, WaterstainPlaysItsDripAndCountsWashes) {
    auto stain = parts.place<Waterstain>(Waterstain::SYMBOL, 0, 0);
    auto drip = rt::need<rt::MovieClip>(rt::need<rt::MovieClip>(stain, "a"), "a");
    parts.ticks(1);
    EXPECT_FALSE(drip->isPlaying());
    // The member and the property read by name on the next line must share one value.
    stain->washTime = stain->washTime + 1;
    EXPECT_EQ(stain->get("washTime").toNumber(), 1);
    stain->show();
    parts.ticks(3);
    EXPECT_EQ(drip->currentFrame(), 4);
    parts.ticks(10);
    // The drip plays through once and rests on frame 1, so a later show() starts it from there
    // again.
    EXPECT_EQ(drip->currentFrame(), 1);
    stain->show();
    parts.ticks(1);
    EXPECT_EQ(drip->currentFrame(), 2);
}

TEST_F(Props, ALoopingToolDroppedWithoutItsDisposeTakesItsSoundAlong) {
    for (const auto& [symbol, sound] :
         {std::pair{Dryer::SYMBOL, std::string("dryer")}, std::pair{Shower::SYMBOL, std::string("shower")}}) {
        {
            // The test's own reference ends with this block. The dryer has already stopped its
            // sound on leaving the stage and must not stop it twice; the shower keeps running off
            // the stage, so its sound has to end when it is destroyed.
            auto tool = parts.place<CareProp>(symbol, 0, 0);
            parts.stage().removeChild(tool);
        }
        EXPECT_EQ(parts.count("@sound stop " + sound), 1u) << symbol;
        EXPECT_FALSE(MusicController::getInstance().isActive(sound));
    }
}
