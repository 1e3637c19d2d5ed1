// The horse picker on a stage clip under the game's root: taps choose, drags do not, taps come
// back 100 ms after a release, and the locked horses with and without adverts, a reward, no
// reward, no fill, a paused request and a damaged store.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Register.h"
#include "engine/picker/HorsePicker.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/Foresight.h"
#include "services/store/DataVo.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/LeastSteps.h"

using game::HorsePicker;

namespace {

// A stage clip of 22 frames with the picker's children on frame 2 and, on frame 22, a design
// list that counts the calls the offer panel hands over to it.
const char* kStageLibrary = R"({"symbols": {
  "PickerTestStage": {"kind": "clip", "totalFrames": 22, "children": [
    {"name": "stepMCnew", "symbol": "HorsePickerHolder", "first": 2, "last": 2, "x": -600, "y": -250,
     "scaleX": 0.5, "scaleY": 0.5},
    {"name": "ad_panel_mc1", "symbol": "RewardOfferPanel", "first": 2, "last": 22},
    {"name": "horse", "symbol": "Sprite", "first": 22, "last": 22}]}
}})";

struct Picker : ::testing::Test {
    std::unique_ptr<shelltest::Game> g;
    rt::Ref<rt::MovieClip> stage;
    rt::Ref<HorsePicker> picker;

    void start(bool adverts = true, const std::function<void()>& before = {}, bool fill = true) {
        g = std::make_unique<shelltest::Game>(
            [&](rt::platform::DeviceProfile& d) {
                d.ads.supported = adverts;
                d.ads.fill = fill;
            },
            [&] {
                auto& r = rt::Runtime::current();
                game::registerEngineClasses(r.classes());
                r.library().loadJson(kStageLibrary, "picker-test.json");
                if (before) before();
                testsupport::fillLeastSteps();
            });
        ASSERT_TRUE(g->until(3, 400));  // the title: consent given, adverts loading
        // past the start-up's ten-second guard, which holds the busy flag
        for (int i = 0; i < 400 && (busy() || g->root->timerPreloaderFirebase.get()->running()); ++i)
            g->ticks(1);
        ASSERT_FALSE(busy());
        enter();
    }
    void enter() {
        if (stage && stage->parent()) stage->parent()->removeChild(stage);
        stage = std::dynamic_pointer_cast<rt::MovieClip>(
            g->runtime->library().create("PickerTestStage", "m_main"));
        stage->setX(613.8);
        stage->setY(367.7);
        g->root->addChild(stage);
        stage->gotoAndStop(2);
        picker = HorsePicker::of(*stage);
        picker->frame2();
        g->ticks(1);
    }
    rt::Ref<rt::DisplayObject> part(const std::string& name) {
        auto strip =
            rt::need<rt::DisplayObject>(rt::need<rt::DisplayObject>(stage, "stepMCnew"), "childMain");
        return rt::need<rt::DisplayObject>(strip, name);
    }
    rt::Point centre(const rt::Ref<rt::DisplayObject>& o) {
        rt::Rectangle b = o->getBounds(&g->runtime->stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void tapHorse(int n) {
        rt::Point p = centre(part("p" + std::to_string(n)));
        g->runtime->stage().pointerDown(p.x, p.y);
        g->runtime->stage().pointerUp(p.x, p.y);
    }
    void tapButton(const std::string& name) {
        auto btn = rt::need<rt::DisplayObject>(
            rt::need<rt::DisplayObject>(rt::need<rt::DisplayObject>(stage, "ad_panel_mc1"), "ad_pan"), name);
        rt::Point p = centre(btn);
        g->runtime->stage().pointerDown(p.x, p.y);
        g->runtime->stage().pointerUp(p.x, p.y);
    }
    // A finger from horse n's centre dx pixels sideways in steps, lifted there.
    void dragFrom(int n, double dx, int steps = 6) {
        rt::Point p = centre(part("p" + std::to_string(n)));
        auto& s = g->runtime->stage();
        s.pointerDown(p.x, p.y);
        for (int i = 1; i <= steps; ++i) {
            s.pointerMove(p.x + dx * i / steps, p.y);
            g->ticks(1);
        }
        s.pointerUp(p.x + dx, p.y);
    }
    bool glows(int n) { return !part("a" + std::to_string(n))->filters().empty(); }
    bool panelShown() { return rt::need<rt::DisplayObject>(stage, "ad_panel_mc1")->visible(); }
    bool badgesShown() {
        int shown = 0;
        for (int k = 1; k <= 12; ++k)
            shown += rt::need<rt::DisplayObject>(part("de" + std::to_string(k)), "btnRewardLock")->visible();
        EXPECT_TRUE(shown == 0 || shown == 12);
        return shown == 12;
    }
    bool busy() { return g->root->busy(); }
    rt::Value stored() { return rt::SharedObject::getLocal("log2")->data().get("game4_design1"); }
};

}  // namespace

TEST_F(Picker, ATapChoosesAFreeHorseAndMovesTheGlow) {
    start();
    EXPECT_EQ(game::DataVo::petNo(), 1);
    EXPECT_TRUE(glows(1));
    auto& foresight = dynamic_cast<rt::LibraryForesight&>(g->runtime->foresight());
    EXPECT_EQ(foresight.toldFrame(*stage), 0);
    tapHorse(3);
    EXPECT_EQ(game::DataVo::petNo(), 3);
    EXPECT_TRUE(glows(3));
    EXPECT_FALSE(glows(1));
    // the renderer's foresight walks the next step again, with the chosen horse in it
    EXPECT_EQ(foresight.toldFrame(*stage), stage->currentFrame() + 1);
    EXPECT_EQ(stage->get("str4").toInt(), 3);
    EXPECT_TRUE(g->traced("@sound play pop 1"));
    // re-entering frame 2 puts the glow on the chosen horse again
    enter();
    EXPECT_TRUE(glows(3));
    EXPECT_EQ(game::DataVo::petNo(), 3);
}

TEST_F(Picker, ADragChoosesNothingAndTapsComeBackAfterAHundredMilliseconds) {
    start(false);
    struct Case {
        double dx;
        bool chooses;
    };
    const Case cases[] = {{4, true}, {-9, true}, {30, false}, {-200, false}};
    int horse = 5;
    for (const Case& c : cases) {
        game::DataVo::petNo() = 1;
        g->ticks(4);
        dragFrom(horse, c.dx);
        EXPECT_EQ(game::DataVo::petNo() == horse, c.chooses) << c.dx;
        EXPECT_EQ(picker->tapsArmed(), c.chooses) << c.dx;
        EXPECT_FALSE(stage->get("scv").toBool());
        g->ticks(2);  // 67 ms
        if (!c.chooses) {
            EXPECT_FALSE(picker->tapsArmed());
        }
        g->ticks(2);  // 133 ms
        EXPECT_TRUE(picker->tapsArmed());
        horse = 7;
    }
}

TEST_F(Picker, TheStripSpringsBackIntoItsWindowFromEitherEnd) {
    start(false);
    auto strip = rt::need<rt::DisplayObject>(rt::need<rt::DisplayObject>(stage, "stepMCnew"), "childMain");
    dragFrom(1, 300);
    EXPECT_GT(strip->x(), 0);
    g->ticks(40);
    EXPECT_EQ(strip->x(), 0);
    for (int i = 0; i < 4; ++i) {
        dragFrom(6, -500, 3);
        g->ticks(30);
    }
    double min = -(strip->width() - HorsePicker::MASK_WIDTH);
    EXPECT_EQ(strip->x(), min);
}

TEST_F(Picker, AbsurdPointerPathsLeaveTheStripInItsWindow) {
    start(false);
    auto strip = rt::need<rt::DisplayObject>(rt::need<rt::DisplayObject>(stage, "stepMCnew"), "childMain");
    rt::Point p = centre(part("p2"));
    auto& s = g->runtime->stage();
    s.pointerDown(p.x, p.y);
    for (int i = 0; i < 10000; ++i) s.pointerMove(i % 2 ? 1e9 : -1e12, p.y + (i % 3) * 1e7);
    s.pointerUp(-5e15, 1e15);
    g->ticks(60);
    EXPECT_LE(strip->x(), 0);
    EXPECT_GE(strip->x(), -(strip->width() - HorsePicker::MASK_WIDTH));
    EXPECT_EQ(game::DataVo::petNo(), 1);
}

TEST_F(Picker, WithoutAdvertsALockedHorseIsChosenAtOnce) {
    start(false);
    tapHorse(4);
    EXPECT_EQ(game::DataVo::petNo(), 4);
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(badgesShown());
    EXPECT_TRUE(stored().isUndefined());
}

TEST_F(Picker, TheRewardOpensAllTwelveForGoodAndChoosesTheHorseThatAsked) {
    start();
    tapHorse(3);
    tapHorse(4);
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(game::DataVo::petNo(), 3);
    tapButton("cls_btn");
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(game::DataVo::petNo(), 3);

    tapHorse(4);
    tapButton("play_btn");
    EXPECT_FALSE(panelShown());
    EXPECT_TRUE(picker->requestPending());
    EXPECT_TRUE(busy());
    tapHorse(3);  // taps wait while the request runs, so the reward cannot go elsewhere
    tapHorse(6);
    EXPECT_EQ(stage->get("str4").toInt(), 4);
    rt::platform::ads().scriptShownAction("close");
    g->ticks(10);
    EXPECT_FALSE(picker->requestPending());
    EXPECT_FALSE(busy());
    EXPECT_EQ(game::DataVo::petNo(), 4);
    EXPECT_TRUE(glows(4));
    EXPECT_FALSE(badgesShown());
    EXPECT_TRUE(stored().strictEquals(rt::Value(true)));
    // on disk at once, not only when the game quits
    EXPECT_NE(testsupport::slurp(std::filesystem::path(g->runtime->dataDir()) / "stores" / "log2.json")
                  .find("\"game4_design1\":true"),
              std::string::npos);
    // the next visit hides the badges 1 ms after frame 2 shows; every horse chooses at once
    enter();
    EXPECT_FALSE(badgesShown());
    tapHorse(9);
    EXPECT_EQ(game::DataVo::petNo(), 9);
    EXPECT_FALSE(panelShown());
}

TEST_F(Picker, NoRewardNoFillOrAPausedRequestUnlockNothing) {
    struct Case {
        std::string name;
        bool fill;
        std::string action;  // what the player does with the shown advert; "" nothing shows
        bool pause;
    };
    const Case cases[] = {{"closed before its reward", true, "dismiss", false},
                          {"no fill", false, "", false},
                          {"paused", true, "", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stage.reset();
        picker.reset();
        g.reset();
        start(true, {}, c.fill);
        tapHorse(3);
        tapHorse(4);
        if (c.pause) {
            rt::platform::app().deactivate();  // the resume popup now covers the stage
            stage->call("play_btn_funcc");
        } else {
            tapButton("play_btn");
        }
        if (!c.action.empty()) {
            rt::platform::ads().scriptShownAction(c.action);
        }
        g->ticks(10);
        if (c.pause) {
            EXPECT_TRUE(picker->requestPending());  // nothing answers in the background
            rt::platform::app().activate();
            g->ticks(2);
        }
        EXPECT_FALSE(picker->requestPending());
        EXPECT_FALSE(busy());
        EXPECT_EQ(game::DataVo::petNo(), 3);
        EXPECT_TRUE(badgesShown());
        EXPECT_TRUE(stored().isUndefined());
        // and the next tap on a locked horse offers the advert again (a resume popup may cover
        // the stage after the pause, so the tap goes to the picker itself)
        picker->tap(8);
        EXPECT_TRUE(panelShown());
    }
}

TEST_F(Picker, AStoredFlagThatIsNoBooleanReadsAsLocked) {
    for (rt::Value bad : {rt::Value(1), rt::Value("true"), rt::Value(rt::null)}) {
        stage.reset();
        picker.reset();
        g.reset();
        start(true, [bad] { rt::SharedObject::getLocal("log2")->data().set("game4_design1", bad); });
        EXPECT_FALSE(stage->get("game4_design1").toBool());
        EXPECT_TRUE(badgesShown());
        tapHorse(2);
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(game::DataVo::petNo(), 1);
    }
}

TEST_F(Picker, OnTheDesignFrameTheOfferPanelHandsOverToTheDesignList) {
    start();
    stage->gotoAndStop(22);
    auto list = rt::need<rt::DisplayObject>(stage, "horse");
    int dip = 0, check = 0;
    list->defineMember("ad_panel_dip", [&](const std::vector<rt::Value>&) {
        ++dip;
        return rt::Value();
    });
    list->defineMember("rewardCheck3", [&](const std::vector<rt::Value>&) {
        ++check;
        return rt::Value();
    });
    stage->call("ad_panel_func1");
    EXPECT_EQ(dip, 1);
    EXPECT_FALSE(panelShown());
    stage->call("common_call");
    EXPECT_TRUE(panelShown());
    tapButton("play_btn");
    EXPECT_EQ(check, 1);
    EXPECT_FALSE(panelShown());
    EXPECT_FALSE(picker->requestPending());
}
