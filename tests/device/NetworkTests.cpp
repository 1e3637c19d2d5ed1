// The network watcher and the no-network dialog on the simulated device: reloads when the
// connection returns (at once, or at the next activation in the background), from either
// start, under a flapping connection; the dialog's buttons and two dialogs asked for at once.
#include <gtest/gtest.h>

#include "consent/BootUp.h"
#include "device/AdMobAsV3.h"
#include "device/NNetwork.h"
#include "device/NetworkInfoState.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/text/TextField.h"
#include "tests/device/DeviceTestSupport.h"

using devicetest::Device;
using game::NetworkInfoState;

namespace {

// The wrapper past its initialisation and first loads, and a watcher made with the network as
// the test sets it first.
struct Watched : Device {
    rt::Ref<game::AdMobAsV3> ads;
    rt::Ref<NetworkInfoState> net;
    // online: the network when the watcher is made; offlineFirst: already before the wrapper's
    // first loads, so that they fail.
    explicit Watched(bool online, bool offlineFirst = false) {
        if (offlineFirst) rt::platform::network().setReachable(false);
        ads = adverts();
        waitMs(2500);
        rt::platform::network().setReachable(online);
        ticks(1);
        // The boot controller's own watcher (made at CONSENT_ACQUIRE) goes: this one is watched.
        game::BootUp::instance().networkState.reset();
        net = rt::make<NetworkInfoState>(ads);
    }
    // Applies the steps: "on"/"off" the connection, "bg"/"fg" the application, one tick each.
    void play(const std::vector<std::string>& steps) {
        for (const auto& s : steps) {
            if (s == "on" || s == "off") rt::platform::network().setReachable(s == "on");
            if (s == "bg") rt::platform::app().deactivate();
            if (s == "fg") rt::platform::app().activate();
            ticks(1);
        }
    }
};

}  // namespace

TEST(NetworkInfoState, TheConnectionBackReloadsOnceAtOnceOrAtTheNextActivation) {
    struct Case {
        const char* what;
        bool startOnline;
        std::vector<std::string> steps;
        int reloads;
        bool pending;
    };
    const Case cases[] = {
        {"lost then back in the foreground", true, {"off", "on"}, 1, false},
        {"started offline, then back", false, {"on"}, 1, false},
        {"only lost: recorded", true, {"off"}, 0, false},
        {"back twice in the background: waits", true, {"bg", "off", "on", "off", "on"}, 0, true},
        {"back twice in the background, then active", true, {"bg", "off", "on", "off", "on", "fg"}, 1, false},
        {"back in the background, lost again, then active", true, {"bg", "off", "on", "off", "fg"}, 1, false},
        {"active again without a return", true, {"bg", "off", "fg"}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Watched w(c.startOnline);
        w.play(c.steps);
        EXPECT_EQ(w.net->reloads(), c.reloads);
        EXPECT_EQ(w.net->reloadPending(), c.pending);
        EXPECT_EQ(w.count("loading adverts again"), size_t(c.reloads));
        // Each reload asks the SDK once (which sends nothing before its start).
        EXPECT_EQ(w.count("[ORBTALLY] [NTWORK EVENT]:"), size_t(c.reloads));
    }
}

// A reload loads what the background lost: the interstitial that failed offline loads again.
TEST(NetworkInfoState, AReloadLoadsTheAdvertsThatFailedOffline) {
    Watched w(false, true);
    EXPECT_FALSE(w.traced("@ad loaded interstitial"));
    w.play({"on"});
    w.waitMs(500);
    EXPECT_TRUE(w.traced("@ad loaded interstitial"));
    EXPECT_TRUE(w.traced("@ad loaded rewarded"));
}

// A connection that flaps every frame for a minute of game time: every load keeps one in
// flight at most, nothing throws, and a dialog opened meanwhile still closes.
TEST(NetworkInfoState, AConnectionFlappingEveryFrameForAMinuteKeepsOneLoadInFlight) {
    Watched w(true);
    game::NNetwork::showOn(&w.r.stage());
    size_t errorsBefore = w.count("@error");  // the stand-in root's own
    for (int frame = 0; frame < 30 * 60; ++frame) {
        rt::platform::network().setReachable(frame % 2 == 1);
        w.ticks(1);
        ASSERT_LE(w.ads->interstitialPending() ? 1 : 0, 1);
    }
    EXPECT_EQ(w.net->reloads(), 30 * 60 / 2);
    EXPECT_EQ(w.count("@error"), errorsBefore);
    // The loads were started only when none was on its way: never two at once.
    size_t loads = w.count("@ad load interstitial"), answers = w.count("@ad loaded interstitial") +
                                                                 w.count("@ad failed-to-load interstitial");
    EXPECT_LE(loads, answers + 1);
    auto dialog = game::NNetwork::INS()->dialog();
    auto ok = rt::child(dialog.get(), "okBtn");
    ASSERT_TRUE(ok);
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    ok->dispatchEvent(click);
    EXPECT_FALSE(dialog->parent());
}

TEST(NNetwork, TheDialogShowsItsTextsCentredAndEitherButtonClosesIt) {
    for (const char* button : {"okBtn", "closeBtn"}) {
        SCOPED_TRACE(button);
        Device dev;
        game::NNetwork::showOn(&dev.r.stage());
        auto dialog = game::NNetwork::INS()->dialog();
        ASSERT_EQ(dialog->parent(), &dev.r.stage());
        auto b = dialog->getBounds(&dev.r.stage());
        EXPECT_NEAR(b.x + b.width / 2, 640, 1);
        EXPECT_NEAR(b.y + b.height / 2, 384, 1);
        EXPECT_EQ(rt::child<rt::TextField>(dialog.get(), "text_label")->text(), "No internet connection");
        auto ok = rt::child(dialog.get(), "okBtn");
        EXPECT_EQ(rt::child<rt::TextField>(ok.get(), "ok_label")->text(), "OK");
        std::vector<bool> before = dev.sound;
        rt::MouseEvent click(rt::MouseEvent::CLICK);
        rt::child(dialog.get(), button)->dispatchEvent(click);
        EXPECT_FALSE(dialog->parent());
        EXPECT_EQ(dev.sound, before);  // nothing else happens
    }
}

// Two requests at once (the more-games button and a rewarded advert offline): one dialog on
// the stage, and the buttons of the one that went close nothing of the newer.
TEST(NNetwork, TwoRequestsShowOneDialogAndTheFirstsButtonsCloseNothingOfTheSecond) {
    Device dev;
    game::NNetwork::showOn(&dev.r.stage());
    auto first = game::NNetwork::INS()->dialog();
    game::NNetwork::showOn(&dev.r.stage());
    auto second = game::NNetwork::INS()->dialog();
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(second->parent(), &dev.r.stage());
    rt::MouseEvent click(rt::MouseEvent::CLICK);
    rt::child(first.get(), "closeBtn")->dispatchEvent(click);
    EXPECT_EQ(second->parent(), &dev.r.stage());
    int dialogs = 0;
    for (int i = 0; i < dev.r.stage().numChildren(); ++i)
        dialogs += dev.r.stage().getChildAt(i)->name() == "noNetworkDialog";
    EXPECT_EQ(dialogs, 1);
}
