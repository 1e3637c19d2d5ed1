// The leave and resume dialog on the simulated device, with a stand-in root that records the sound
// calls and may hold the advert wrapper.
#include <gtest/gtest.h>

#include "device/LeaveUi.h"
#include "runtime/platform/NativeApplication.h"
#include "services/utils/BusyHold.h"
#include "tests/device/DeviceTestSupport.h"

using devicetest::Device;
using game::LeaveUi;

namespace {

struct Dialog {
    Device dev;
    rt::Ref<LeaveUi> ui = rt::make<LeaveUi>(&dev.r.stage(), dev.root.get());
    std::vector<std::string> events;

    Dialog() {
        for (const auto* type : {&LeaveUi::EVENT_RESUME_OPEN, &LeaveUi::EVENT_LEAVE_OPEN,
                                 &LeaveUi::EVENT_RESUME_CLOSE, &LeaveUi::EVENT_LEAVE_CLOSE})
            ui->on(*type, "record:" + *type, [this, type](rt::Event&) { events.push_back(*type); });
    }
    rt::Ref<rt::DisplayObject> face(const char* name) { return rt::child(ui.get(), name); }
    bool showing(const char* name) { return ui->stage() && face(name)->visible(); }
    void tap(const rt::DisplayObject& o) {
        auto b = o.getBounds(&dev.r.stage());
        double x = b.x + b.width / 2, y = b.y + b.height / 2;
        dev.r.stage().pointerDown(x, y);
        dev.r.stage().pointerUp(x, y);
    }
    void deactivate() {
        rt::platform::app().deactivate();
        dev.ticks(1);
    }
    void activate() {
        rt::platform::app().activate();
        dev.ticks(1);
    }
};

}  // namespace

TEST(LeaveUi, TheDialogTakesItsSizeFromTheStageOrItsArgumentsAndIsCentred) {
    struct Case {
        double w, h;
        int width, height;
    } cases[] = {{0, 0, 1216, 729}, {640, 0, 640, 384}, {0, 240, 400, 240}, {500, 500, 500, 500}};
    for (const auto& c : cases) {
        Device dev;
        auto ui = rt::make<LeaveUi>(&dev.r.stage(), dev.root.get(), c.w, c.h);
        EXPECT_EQ(ui->uiWidth(), c.width) << c.w << "x" << c.h;
        EXPECT_EQ(ui->uiHeight(), c.height) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(ui->widthRatio(), c.width / 800.0);
        EXPECT_DOUBLE_EQ(ui->heightRatio(), c.height / 480.0);
        ui->openLeave();
        EXPECT_DOUBLE_EQ(ui->x(), (1280 - c.width) / 2.0);
        EXPECT_DOUBLE_EQ(ui->y(), (768 - c.height) / 2.0);
        auto face = rt::child(ui.get(), "leave_ui");
        EXPECT_DOUBLE_EQ(face->scaleX(), ui->widthRatio());
        EXPECT_DOUBLE_EQ(face->scaleY(), ui->heightRatio());
    }
    Dialog d;  // the root's call on the design stage
    d.ui->openLeave();
    EXPECT_DOUBLE_EQ(d.ui->heightRatio(), 1.51875);
    EXPECT_DOUBLE_EQ(d.ui->x(), 32);
    EXPECT_DOUBLE_EQ(d.ui->y(), 19.5);
}

TEST(LeaveUi, ADeactivationOpensTheResumeFaceUnlessTheRootExpectsIt) {
    struct Case {
        const char* name;
        bool busy, sdkPage;
        bool opens;
    } cases[] = {{"nothing expected", false, false, true},
                 {"busy", true, false, false},
                 {"SDK page", false, true, false},
                 {"both", true, true, false}};
    for (const auto& c : cases) {
        Dialog d;
        game::BusyHold hold;
        if (c.busy) hold.hold(d.dev.root.get());
        d.dev.root->set("orbtallyInterstitial", c.sdkPage);
        d.deactivate();
        EXPECT_TRUE(d.ui->backgroundMode) << c.name;
        EXPECT_EQ(d.ui->resumeOn, c.opens) << c.name;
        EXPECT_EQ(d.showing("resume_ui"), c.opens) << c.name;
        EXPECT_FALSE(d.dev.root->get("orbtallyInterstitial").toBool()) << c.name;
        EXPECT_TRUE(d.dev.busy() == c.busy) << c.name;  // the busy flag stays its owner's
        d.activate();
        EXPECT_FALSE(d.ui->backgroundMode) << c.name;
        EXPECT_EQ(d.ui->resumeOn, c.opens) << c.name;  // activation alone closes nothing
        // The next deactivation: the SDK's flag served one only.
        hold.release();
        d.deactivate();
        EXPECT_TRUE(d.ui->resumeOn) << c.name;
        d.tap(*d.face("resume_ui"));
        EXPECT_FALSE(d.ui->resumeOn) << c.name;
        EXPECT_FALSE(d.ui->stage()) << c.name;
        EXPECT_EQ(d.dev.sound, std::vector<bool>({false, true})) << c.name;
        EXPECT_EQ(d.events, std::vector<std::string>({LeaveUi::EVENT_RESUME_OPEN, LeaveUi::EVENT_RESUME_CLOSE}))
            << c.name;
    }
}

TEST(LeaveUi, BackOverTheResumeFaceGivesTheLeaveFaceAndNoGivesTheSoundBack) {
    Dialog d;
    d.deactivate();
    d.activate();
    EXPECT_FALSE(rt::platform::deviceKey(rt::Keyboard::BACK));  // the system's Back is held off
    EXPECT_TRUE(d.showing("leave_ui"));
    EXPECT_FALSE(d.face("resume_ui")->visible());
    EXPECT_FALSE(d.ui->resumeOn);
    d.tap(*rt::child(d.face("leave_ui").get(), "leaveui_no"));
    EXPECT_FALSE(d.ui->stage());
    EXPECT_EQ(d.dev.sound, std::vector<bool>({false, true}));
    // A leave face opened over the game itself touches no sound; a deactivation replaces it.
    rt::platform::deviceKey(rt::Keyboard::MENU);
    EXPECT_TRUE(d.showing("leave_ui"));
    d.deactivate();
    EXPECT_TRUE(d.showing("resume_ui"));
    EXPECT_FALSE(d.face("leave_ui")->visible());
    EXPECT_TRUE(d.ui->resumeOn);
    d.activate();
    d.tap(*d.face("resume_ui"));
    EXPECT_EQ(d.dev.sound, std::vector<bool>({false, true, false, true}));
    EXPECT_FALSE(d.dev.r.exitRequested());
    rt::platform::deviceKey(rt::Keyboard::BACK);
    d.tap(*rt::child(d.face("leave_ui").get(), "leaveui_yes"));
    d.dev.ticks(1);
    EXPECT_TRUE(d.dev.r.exitRequested());
}

TEST(LeaveUi, KeysOtherThanBackAndMenuOpenNothingAndLeaveTheSoundAlone) {
    Dialog d;
    for (unsigned code = 0; code < 512; ++code) {
        if (code == rt::Keyboard::BACK || code == rt::Keyboard::MENU) continue;
        d.dev.r.stage().keyDown(code);
        d.dev.r.stage().keyUp(code);
    }
    rt::platform::deviceKey(rt::Keyboard::SEARCH);
    EXPECT_FALSE(d.ui->stage());
    EXPECT_TRUE(d.dev.sound.empty());
    EXPECT_TRUE(d.events.empty());
}

// The carousel is asked for only in the foreground, once a stay on the stage, and the advert
// banner is hidden while the dialog is up.
TEST(LeaveUi, TheBannerWaitsForTheForegroundAndTheAdvertBannerHidesWhileUp) {
    Dialog d;
    auto ads = d.dev.adverts();
    d.dev.root->set("adMob", ads);
    d.deactivate();
    EXPECT_TRUE(d.ui->resumeOn);
    EXPECT_FALSE(d.ui->bannerShown());
    EXPECT_FALSE(ads->bannerVisible());
    d.activate();
    EXPECT_TRUE(d.ui->bannerShown());
    d.tap(*d.face("resume_ui"));
    EXPECT_FALSE(d.ui->bannerShown());
    EXPECT_TRUE(ads->bannerVisible());
    rt::platform::deviceKey(rt::Keyboard::MENU);  // in the foreground: at once
    EXPECT_TRUE(d.ui->bannerShown());
    EXPECT_FALSE(ads->bannerVisible());
}

// A minute of the application going to the background and back every frame: one resume face,
// the sound back once it is closed, and no busy flag left behind.
TEST(LeaveUi, DeactivatingEveryFrameForAMinuteOpensOneFace) {
    Dialog d;
    for (int i = 0; i < 30 * 60; ++i) {
        rt::platform::app().deactivate();
        d.dev.ticks(1);
        rt::platform::app().activate();
    }
    d.dev.ticks(1);
    EXPECT_EQ(d.events, std::vector<std::string>({LeaveUi::EVENT_RESUME_OPEN}));
    EXPECT_EQ(d.dev.sound, std::vector<bool>({false}));
    EXPECT_EQ(d.dev.r.stage().numChildren(), 2);  // the root and one dialog
    d.tap(*d.face("resume_ui"));
    EXPECT_EQ(d.dev.sound, std::vector<bool>({false, true}));
    EXPECT_FALSE(d.dev.busy());
    EXPECT_EQ(d.dev.holders(), 0);
}
