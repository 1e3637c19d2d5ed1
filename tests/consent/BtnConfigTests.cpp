// The settings button: the corner a holder is drawn in, where the menu lands, which of its
// frames shows, the engine's two buttons taken over, and the holder's removal once its screen
// shows another frame.
#include <gtest/gtest.h>

#include "consent/BtnConfig.h"
#include "runtime/display/Stage.h"
#include "tests/consent/PrivacyTestSupport.h"

using game::BtnConfig;

namespace {

// A screen of two frames with a privacy holder on both, drawn at (x, y).
rt::Ref<rt::MovieClip> screenWithHolder(privacytest::Privacy& t, double x, double y) {
    static int n = 0;
    std::string name = "HolderScreen" + std::to_string(++n);
    t.runtime->library().loadJson(R"({"symbols": {")" + name +
                                      R"(": {"totalFrames": 2, "actions": {"1": ["stop"]},
        "children": [{"name": "other", "symbol": "Sprite"},
                     {"name": "privacyHolder", "symbol": "PrivacyHolder", "x": )" +
                                      std::to_string(x) + ", \"y\": " + std::to_string(y) + "}]}}}",
                                  name + ".json");
    auto screen = std::dynamic_pointer_cast<rt::MovieClip>(t.runtime->library().create(name));
    t.root->addChild(screen);
    t.ticks(1);  // the holder's first frame asks for its settings clip
    return screen;
}

BtnConfig& settingsOf(rt::MovieClip& screen) {
    return *rt::need<BtnConfig>(rt::need(&screen, "privacyHolder").get(), "btnConfigMc");
}

}  // namespace

TEST(BtnConfig, TheHolderSnapsIntoItsCornerWithTheMenuFrameOfThatCorner) {
    struct Case {
        double x, y;
        int corner;
        double holderX, holderY;  // pushed far into the corner
        double originX, originY;  // the clip's origin on the stage: 40 - 22 from the edges
    } cases[] = {
        {100, 100, 1, -5000, -5000, 18, 18},   {1100, 120, 2, 5000, -5000, 1262, 18},
        {1100, 700, 3, 5000, 5000, 1262, 750}, {90, 650, 4, -5000, 5000, 18, 750},
        {640, 384, 1, -5000, -5000, 18, 18},  // on the half lines
    };
    for (bool consentShown : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.corner) + (consentShown ? " with the consent button" : ""));
            privacytest::Privacy t;
            t.start();
            t.ticks(1);  // offline: the built-in description has run
            t.front().btnConfigMagnetCorner = true;
            t.front().btnConfigSize = 0.75;
            t.front().btnConfigBorder = -12;
            t.front().btnMainConsent()->setScaleX(consentShown ? 1 : 0);
            auto screen = screenWithHolder(t, c.x, c.y);
            BtnConfig& settings = settingsOf(*screen);
            auto holder = rt::need(screen.get(), "privacyHolder");
            EXPECT_EQ(settings.orientation(), c.corner);
            EXPECT_EQ(settings.menu->currentFrame(), 2 * c.corner - (consentShown ? 0 : 1));
            EXPECT_DOUBLE_EQ(holder->x(), c.holderX);
            EXPECT_DOUBLE_EQ(holder->y(), c.holderY);
            EXPECT_DOUBLE_EQ(holder->scaleX(), 0.75);
            rt::Point origin = settings.localToGlobal({0, 0});
            EXPECT_NEAR(origin.x, c.originX, 1e-9);
            EXPECT_NEAR(origin.y, c.originY, 1e-9);
            EXPECT_FALSE(settings.btnConfig->visible());  // the menu is reached directly
            // The holder lies above every other child of its screen.
            EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), holder);
            // The buttons sit in their slots, on the stage, within it.
            auto privacy = t.front().btnMainPrivacy();
            EXPECT_EQ(privacy->parent()->name(), "btnPrv");
            EXPECT_EQ(rt::need(settings.menu.get(), "btnPrv").get()->name(), "btnPrv");
            rt::Rectangle b = privacy->getBounds(&t.runtime->stage());
            EXPECT_GE(b.x, 0);
            EXPECT_GE(b.y, 0);
            EXPECT_LE(b.right(), 1280);
            EXPECT_LE(b.bottom(), 768);
            EXPECT_EQ(t.front().btnMainConsent()->parent()->name(), "btnCns");
            EXPECT_EQ(rt::need(settings.menu.get(), "btnCns")->visible(), consentShown);
        }
    }
}

TEST(BtnConfig, TheHolderGoesOnTheTickAfterItsScreenShowsAnotherFrame) {
    privacytest::Privacy t;
    t.start();
    auto screen = screenWithHolder(t, 100, 100);
    screen->gotoAndStop(2);
    EXPECT_TRUE(screen->getChildByName("privacyHolder"));  // the holder's span goes on
    t.ticks(1);
    EXPECT_FALSE(screen->getChildByName("privacyHolder"));
    t.ticks(5);
    EXPECT_FALSE(screen->getChildByName("privacyHolder"));  // not made again within its span
}

TEST(BtnConfig, ALaterHolderTakesBothButtonsOver) {
    privacytest::Privacy t;
    t.start();
    t.front().btnMainConsent()->setScaleX(1);
    auto first = screenWithHolder(t, 100, 100);
    auto second = screenWithHolder(t, 1100, 100);
    BtnConfig& earlier = settingsOf(*first);
    BtnConfig& later = settingsOf(*second);
    for (const char* slot : {"btnPrv", "btnCns"}) {
        EXPECT_EQ(rt::need<rt::DisplayObjectContainer>(earlier.menu.get(), slot)->numChildren(), 0) << slot;
        EXPECT_EQ(rt::need<rt::DisplayObjectContainer>(later.menu.get(), slot)->numChildren(), 1) << slot;
    }
    EXPECT_EQ(t.front().btnMainPrivacy()->parent()->parent(), later.menu.get());
}

TEST(BtnConfig, ThePrivacyButtonOpensThePageAndTheConsentButtonTheChoiceAgain) {
    privacytest::Privacy t;
    game::CtrlEU& engine = t.start();
    t.ticks(1);  // offline: the built-in description has run; then a description with the button
    engine.parse(
        "btnMainConsent.scaleX:'1', onStart:'int_fundingchoice=0;', popup_group:{ p1:{ ctrl_a:{ "
        "onEf:'goto=game;' } }, "
        "popup_parents_flag:{ ctrl_parents:{} } }");
    t.ticks(2);
    auto screen = screenWithHolder(t, 100, 100);
    rt::Stage& stage = t.runtime->stage();
    auto press = [&](rt::DisplayObject* button) {
        rt::Rectangle b = button->getBounds(&stage);
        stage.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        stage.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    };
    press(t.front().btnMainPrivacy());
    EXPECT_TRUE(t.traced("@open http://127.0.0.1:9/privacy.mobile.html"));
    press(t.front().btnMainConsent());
    EXPECT_EQ(engine.popupOnShow(), "popup_parents_flag");
    EXPECT_EQ(engine.getVal("int_from_menu").toInt(), 1);
    // The popups lie above the settings button again.
    EXPECT_EQ(t.root->getChildAt(t.root->numChildren() - 1).get(), &engine);
}
