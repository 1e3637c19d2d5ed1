// The face-care game's own rules where a script cannot see them: several soap areas in one
// tick, the move sound ending with the cream, a tweezers step ending after the tool was let
// go, leaving during its delays and flights, and the washed face drawn ahead.
#include <gtest/gtest.h>

#include <limits>

#include "runtime/render/Renderer.h"
#include "runtime/tween/Tween.h"
#include "tests/care/CareTestSupport.h"

using caretest::CareGame;

namespace {

// Areas in stage coordinates: the mask clip's point plus the layer's offset on the face.
rt::Point soapArea(double x, double y) {
    return {x + 185, y + 451};
}

}  // namespace

TEST(PrincessCare, ASoapStrokeOverSeveralAreasSetsThemAllInOneTick) {
    CareGame g("person1");
    g.press("obj1");
    // areas 12 and 13 lie 36 apart: the tool's working point covers both
    rt::Point between = soapArea((357.9 + 393.65) / 2, (8.9 + 2.95) / 2);
    g.move(between);
    EXPECT_FALSE(g.root->get("z12").toBool());
    g.ticks(1);
    EXPECT_TRUE(g.root->get("z12").toBool());
    EXPECT_TRUE(g.root->get("z13").toBool());
    EXPECT_FALSE(g.root->get("z11").toBool());
    EXPECT_EQ(g.at("face.s1.mk.m12")->x(), 357.9);
    EXPECT_TRUE(g.at("face.s1.mk.m13")->visible());
    EXPECT_EQ(g.frameOf("face.eye"), 2);
    // let go early: flags stay, the soap is armed again
    g.up(between);
    g.waitMs(500);
    EXPECT_EQ(g.frameOf("obj1"), 1);
    EXPECT_TRUE(g.at("obj1")->hasEventListener(rt::MouseEvent::MOUSE_DOWN));
    EXPECT_TRUE(g.root->get("z12").toBool());
    EXPECT_EQ(g.frameOf("face.eye"), 1);
}

TEST(PrincessCare, TheCreamLeavesNoMoveSoundOnceItIsDone) {
    CareGame g("person1");
    g.root->set("nxt", 4);
    g.at("obj4")->setX(1180.15);
    g.at("obj4")->setY(89.15);
    for (int n = 1; n <= 27; ++n) g.root->set("a" + std::to_string(n), true);
    g.root->call("person_start_fun");
    g.press("obj4");
    g.move({458.45 + 157, 105.75 + 415});  // the last area
    g.ticks(1);
    EXPECT_TRUE(g.root->get("a28").toBool());
    EXPECT_FALSE(g.root->myChannelmove.get());
    g.waitMs(500);
    EXPECT_EQ(g.frameOf("obj4"), 2);
    EXPECT_EQ(g.root->get("nxt").toInt(), 5);
}

TEST(PrincessCare, TweezersDoneAfterTheyWereLetGoStayDoneAndUnarmed) {
    CareGame g("person1");
    g.root->set("nxt", 8);
    g.at("obj8")->setX(1153.3);
    g.at("obj8")->setY(131.25);
    for (int n = 1; n <= 25; ++n) g.clip("face.l1.a" + std::to_string(n))->gotoAndStop(7);
    g.root->call("person_start_fun");
    g.press("obj8");
    g.move(g.centre("face.l1.a26"));
    g.up(g.centre("face.l1.a26"));  // the hair plays on by itself
    for (int i = 0; i < 30 && g.frameOf("face.l1.a26") != 7; ++i) g.ticks(1);
    ASSERT_EQ(g.frameOf("face.l1.a26"), 7);
    // The last hair is out while the tweezers fly home: the flight goes on, into the done finish.
    EXPECT_TRUE(g.at("tum")->visible()) << "the tweezers still fly home";
    EXPECT_EQ(g.frameOf("obj8"), 1);
    EXPECT_EQ(g.root->get("nxt").toInt(), 8);
    g.waitMs(1000);
    EXPECT_EQ(g.frameOf("face.l1.a26"), 7);
    EXPECT_EQ(g.frameOf("obj8"), 2);
    EXPECT_FALSE(g.at("obj8")->hasEventListener(rt::MouseEvent::MOUSE_DOWN));
    EXPECT_EQ(g.root->get("nxt").toInt(), 9);
    EXPECT_FALSE(g.at("tum")->visible());
}

TEST(PrincessCare, LeavingDuringADelayOrAFlightLeavesNothingBehind) {
    struct Case {
        const char* when;
        int ticksAfterEntry;
        std::function<void(CareGame&)> setUp;
    };
    const Case cases[] = {
        {"the 200 ms after entry", 2, [](CareGame&) {}},
        {"the soap flying home", 20,
         [](CareGame& g) {
             g.press("obj1");
             g.move({640, 700});
             g.up({640, 700});
         }},
        {"the 300 ms before the first tray change", 20,
         [](CareGame& g) {
             g.root->set("nxt", 3);
             g.root->call("person_start_fun");
             g.press("obj3");
             for (int n = 1; n <= 6; ++n)
                 for (int i = 0; i < 8; ++i) g.move(g.centre("face.p" + std::to_string(n)));
             g.up({640, 700});
             g.waitMs(500);
         }},
        {"the clock", 20, [](CareGame& g) { g.clip("clock")->gotoAndPlay(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        CareGame base("person1", c.ticksAfterEntry);
        CareGame* g = &base;
        c.setUp(base);
        auto tool1 = g->at("obj1"), tum = g->at("tum");
        base.tap("back3");
        EXPECT_EQ(base.root->currentFrameLabel(), "person");
        auto& stage = base.runtime->stage();
        EXPECT_EQ(stage.dragging(), nullptr);
        EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_UP));
        EXPECT_FALSE(stage.hasEventListener(rt::Event::ENTER_FRAME));
        EXPECT_FALSE(rt::Tween::isTweening(tool1.get()));
        EXPECT_FALSE(rt::Tween::isTweening(tum.get()));
        size_t sounds = base.count("@sound play");
        base.ticks(200);
        EXPECT_EQ(base.root->currentFrameLabel(), "person");
        EXPECT_EQ(base.count("@sound play"), sounds);
        EXPECT_FALSE(base.traced("@error"));
        base.root->gotoAndStop("person1");
        base.ticks(8);
        EXPECT_EQ(base.root->get("nxt").toInt(), 1);
        EXPECT_FALSE(base.root->get("z1").toBool());
        EXPECT_TRUE(g->at("hand1")->visible());
        EXPECT_EQ(g->frameOf("face.s1"), 1);
    }
}

// A quick stroke of the water rubs the soap layer to its washed frame within one tick. Once
// the water is offered, the game tells the renderer's foresight so: the washed look (its sheen
// at its fullest, a large gradient) is drawn ahead, not on the frame that shows it.
TEST(PrincessCare, TheWashedLookIsDrawnAheadOnceTheWaterIsOffered) {
    CareGame g("person1");
    rt::Stage& stage = g.runtime->stage();
    g.root->call("water_fun");
    rt::renderToBitmap(stage);
    rt::renderAhead(stage, std::numeric_limits<int64_t>::max());
    g.press("water");
    const rt::Point face = g.centre("face.s1");
    for (int n = 0; n < 24; ++n) g.move({face.x + (n % 2), face.y});
    g.ticks(1);
    ASSERT_EQ(g.frameOf("face.s1"), 20);
    const auto before = rt::render::keptStats();
    rt::renderToBitmap(stage);
    // The grime under it and the water moved on the frame; the sheen alone is 178,176 pixels.
    EXPECT_LT(rt::render::keptStats().drawnOnFrames - before.drawnOnFrames, 150'000);
}
