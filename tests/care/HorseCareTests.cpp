// The horse-care game's faults mended and its bad input: one play per sound routine, a step
// that ends after its tool was let go, a missed trash piece flying home while another is
// taken, leaving at any moment, taps out of turn.
#include <gtest/gtest.h>

#include "runtime/tween/Tween.h"
#include "tests/care/CareTestSupport.h"

using caretest::CareGame;

namespace {

const rt::Point kBin{194, 505};
const rt::Point kCoat{600, 420};

// Puts the body scene up as the fade leaves it, with tool k due.
void toTool(CareGame& g, int k) {
    g.root->set("first_lev", true);
    g.root->call("nxt_level_fun");
    g.root->set("nxt", k);
    g.root->hideIfPlaced("hand_mc");
    g.root->call("start_fun1");
}

}  // namespace

TEST(HorseCare, TheSoapSoundsOnceWhileItPlaysAndStopsWhenLetGo) {
    CareGame g("horse1");
    toTool(g, 1);
    // the coat as the first water pass leaves it
    g.clip("person_mc.dust")->gotoAndStop(20);
    size_t before = g.count("@sound play soap ");
    g.press("obj1");
    for (int i = 0; i < 12; ++i) g.move({kCoat.x + (i % 2 ? 4 : -4), kCoat.y});
    EXPECT_EQ(g.frameOf("person_mc.dust"), 32);
    EXPECT_EQ(g.count("@sound play soap ") - before, 1u);
    g.up(kCoat);
    EXPECT_TRUE(g.traced("@sound stop soap"));
    EXPECT_FALSE(g.root->myChannelsoap.get());
}

TEST(HorseCare, AStepThatEndsAfterItsToolWasLetGoLeavesTheToolDoneAndUnarmed) {
    CareGame g("horse1");
    toTool(g, 7);
    g.root->set("nxt", 7);
    for (int n = 5; n <= 7; ++n) g.at("obj" + std::to_string(n))->setVisible(true);
    for (int n = 1; n <= 10; ++n)
        if (n != 9) g.clip("lip_mc.mouth_ins.t" + std::to_string(n))->gotoAndStop(5);
    g.press("obj7");
    g.move(g.centre("lip_mc.mouth_ins.t9"));  // the ninth tooth plays on by itself
    g.up(g.centre("lip_mc.mouth_ins.t9"));
    EXPECT_EQ(g.frameOf("obj7"), 1);
    for (int i = 0; i < 30 && g.frameOf("lip_mc.mouth_ins.t9") != 5; ++i) g.ticks(1);
    ASSERT_EQ(g.frameOf("lip_mc.mouth_ins.t9"), 5);
    // The last tooth is done while the brush flies home: the flight goes on, into the done finish.
    EXPECT_TRUE(g.at("dum")->visible()) << "the brush still flies home";
    EXPECT_EQ(g.frameOf("obj7"), 1);
    EXPECT_FALSE(g.at("obj7")->hasEventListener(rt::MouseEvent::MOUSE_DOWN)) << "disarmed during the flight";
    g.waitMs(1000);
    EXPECT_EQ(g.frameOf("obj7"), 2);
    EXPECT_FALSE(g.at("obj7")->hasEventListener(rt::MouseEvent::MOUSE_DOWN));
    EXPECT_FALSE(g.at("dum")->visible());
    // pressing it does nothing
    g.press("obj7");
    EXPECT_FALSE(g.at("dum")->visible());
    EXPECT_EQ(g.runtime->stage().dragging(), nullptr);
}

TEST(HorseCare, AMissedPieceFliesHomeAsItselfWhileAnotherIsTaken) {
    CareGame g("horse1");
    rt::Point home1 = {g.at("l1")->x(), g.at("l1")->y()};
    g.press("l1");
    g.move({600, 300});
    g.up({600, 300});
    g.ticks(2);  // l1 is on its way home; l2 is still armed
    g.dropOn("l2", kBin);
    EXPECT_FALSE(g.at("l2")->visible());
    g.waitMs(600);
    EXPECT_EQ(g.at("l1")->x(), home1.x);
    EXPECT_EQ(g.at("l1")->y(), home1.y);
    EXPECT_EQ(g.frameOf("l1"), 1);
    EXPECT_TRUE(g.at("l1")->visible());
    EXPECT_EQ(g.root->get("count").toInt(), 2);
    // and it can be taken again
    g.dropOn("l1", kBin);
    EXPECT_EQ(g.root->get("count").toInt(), 3);
}

TEST(HorseCare, LeavingAtAnyMomentLeavesNothingRunning) {
    struct Case {
        const char* when;
        std::function<void(CareGame&)> setUp;
    };
    const Case cases[] = {
        {"holding a piece", [](CareGame& g) { g.press("l3"); }},
        {"a piece flying home",
         [](CareGame& g) {
             g.press("l3");
             g.move({600, 300});
             g.up({600, 300});
         }},
        {"holding the water and rubbing",
         [](CareGame& g) {
             toTool(g, 1);
             g.press("water");
             g.move({kCoat.x, kCoat.y + 36});
         }},
        {"holding a tool",
         [](CareGame& g) {
             toTool(g, 2);
             g.press("obj2");
             g.move(kCoat);
         }},
        {"during the fade",
         [](CareGame& g) {
             for (int n = 1; n <= 8; ++n) g.dropOn("l" + std::to_string(n), kBin);
             g.waitMs(300);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        CareGame g("horse1");
        auto& stage = g.runtime->stage();
        c.setUp(g);
        auto dum = g.at("dum"), water = g.at("water"), l3 = g.at("l3");
        g.tap("back5");
        EXPECT_EQ(g.root->currentFrameLabel(), "horse");
        EXPECT_EQ(stage.dragging(), nullptr);
        EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_MOVE));
        EXPECT_FALSE(stage.hasEventListener(rt::MouseEvent::MOUSE_UP));
        for (auto& o : {dum, water, l3}) EXPECT_FALSE(rt::Tween::isTweening(o.get()));
        size_t errors = g.count("@error");
        g.waitMs(1500);
        EXPECT_EQ(g.root->currentFrameLabel(), "horse");
        EXPECT_EQ(g.count("@error"), errors);
        // A clean start on re-entry.
        g.root->gotoAndStop("horse1");
        EXPECT_EQ(g.root->get("count").toInt(), 1);
        EXPECT_EQ(g.root->get("nxt").toInt(), 1);
        EXPECT_FALSE(g.root->get("first_lev").toBool());
        EXPECT_TRUE(g.at("l3")->visible());
        EXPECT_EQ(g.frameOf("person_mc.dust"), 1);
    }
}

TEST(HorseCare, BackDuringTheEntryDelayLeavesTheHorseScreenAlone) {
    shelltest::Game g(shelltest::noAdverts, [] { game::registerCareClasses(rt::Runtime::current().classes()); });
    ASSERT_TRUE(g.until(3));
    g.root->gotoAndStop("horse1");
    g.ticks(3);
    g.tap("back5");
    g.ticks(30);
    EXPECT_EQ(g.root->currentFrameLabel(), "horse");
    EXPECT_FALSE(g.traced("@error"));
}

TEST(HorseCare, TapsOutOfTurnAndStrayPointerUpsDoNothing) {
    CareGame g("horse1");
    toTool(g, 1);
    g.root->hideIfPlaced("hand_mc");
    for (int k = 2; k <= 12; ++k) {
        SCOPED_TRACE(k);
        auto tool = g.at("obj" + std::to_string(k));
        tool->setVisible(true);
        tool->setAlpha(1);
        g.press("obj" + std::to_string(k));
        g.up(g.centre("obj" + std::to_string(k)));
        EXPECT_FALSE(g.at("dum")->visible());
        EXPECT_TRUE(tool->visible());
        tool->setVisible(false);
    }
    g.up({640, 400});
    g.up({640, 400});
    // The due tool is armed once: one press, one pick-up.
    g.root->call("start_fun1");
    g.root->call("start_fun1");
    g.press("obj1");
    EXPECT_TRUE(g.at("dum")->visible());
    EXPECT_EQ(g.frameOf("dum"), 1);
    EXPECT_FALSE(g.at("obj1")->visible());
    // a second press while holding takes nothing else
    g.down(g.centre("water"));
    EXPECT_EQ(g.root->get("dummy").as<rt::DisplayObject>(), g.at("dum"));
    EXPECT_FALSE(g.traced("@error"));
}

TEST(HorseCare, WithTheSoundSwitchOffNoEffectStartsButAStopStillEndsAPlay) {
    CareGame g("horse1");
    toTool(g, 1);
    g.clip("person_mc.dust")->gotoAndStop(20);
    g.press("obj1");
    g.move(kCoat);
    ASSERT_TRUE(g.root->myChannelsoap.get());
    auto playing = g.root->myChannelsoap.get();
    g.clip("music_mc")->gotoAndStop(2);  // switched off while the soap sounds
    g.root->call("movestart");
    EXPECT_FALSE(g.root->myChannelmove.get());
    g.up(kCoat);  // the release stops the play that began with the switch on
    EXPECT_FALSE(playing->playing());
    g.waitMs(500);
    size_t before = g.count("@sound play soap ");
    g.press("obj1");
    for (int i = 0; i < 6; ++i) g.move({kCoat.x + (i % 2 ? 4 : -4), kCoat.y});
    EXPECT_EQ(g.count("@sound play soap "), before);
    EXPECT_EQ(g.frameOf("person_mc.dust"), 27);
}
