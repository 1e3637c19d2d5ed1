// The advert wrapper, the leave dialog and the rate box on the simulated device services, with
// a stand-in root that records what they ask of it.
#include <gtest/gtest.h>

#include "consent/BootUp.h"
#include "device/AdMobAsV3.h"
#include "device/LeaveUi.h"
#include "device/NNetwork.h"
#include "device/RateBoxExample.h"
#include "device/Register.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "tests/device/DeviceTestSupport.h"
#include "tests/support/TestSupport.h"

using game::AdMobAsV3;

using devicetest::Device;

TEST(AdMobAsV3, InterstitialsAfterTheCoverUpToEightARun) {
    Device dev;
    auto ads = dev.adverts();
    dev.waitMs(2500);  // consent, initialisation, preloading
    for (int shown = 1; shown <= 8; ++shown) {
        ads->showInterstitialAd(true);
        ASSERT_TRUE(dev.r.stage().getChildByName("adLoadingMc")) << shown;
        dev.waitMs(3050);
        EXPECT_EQ(ads->interstitialsShown(), shown);
        EXPECT_TRUE(dev.root->get("preloaderActive").toBool());
        rt::platform::ads().showing()->close(true);
        dev.waitMs(800);  // dismissed, the next one loaded, the cover gone
        EXPECT_EQ(dev.events.back(), AdMobAsV3::SCREEN_DISMISSED);
        EXPECT_FALSE(dev.r.stage().getChildByName("adLoadingMc"));
    }
    ads->showInterstitialAd(false);  // the ninth
    EXPECT_EQ(dev.events.back(), "FAILED_LOAD interstitial");
    EXPECT_EQ(ads->interstitialsShown(), 8);
}

// A second request while one waits under its cover or shows joins it: one answer ends both
// waits, and no early FAILED_LOAD ends the first caller's wait before its advert comes.
TEST(AdMobAsV3, ARequestMadeWhileAnotherRunsJoinsIt) {
    Device dev;
    auto ads = dev.adverts();
    dev.waitMs(2500);
    ads->showInterstitialAd(true);
    dev.ticks(10);
    ads->showInterstitialAd(true);
    EXPECT_TRUE(dev.events.empty());
    dev.waitMs(3050);
    EXPECT_EQ(ads->interstitialsShown(), 1);
    ads->showInterstitialAd(true);  // while it shows
    dev.ticks(5);
    EXPECT_TRUE(dev.events.empty());
    rt::platform::ads().showing()->close(true);
    dev.waitMs(800);
    EXPECT_EQ(dev.events, std::vector<std::string>{AdMobAsV3::SCREEN_DISMISSED});
    EXPECT_EQ(ads->interstitialsShown(), 1);
    // Once it is over, the next request is a new one.
    ads->showInterstitialAd(true);
    dev.waitMs(3050);
    EXPECT_EQ(ads->interstitialsShown(), 2);
}

TEST(AdMobAsV3, PausedInTheBackgroundAndRefusedJustAfterActivation) {
    Device dev;
    auto ads = dev.adverts();
    dev.waitMs(2500);
    rt::platform::app().deactivate();
    dev.ticks(1);
    ads->showInterstitialAd(true);
    ads->showRewardAd();
    dev.ticks(5);
    EXPECT_TRUE(dev.events.empty());  // paused: no event then
    rt::platform::app().activate();   // each request ends on the return: no caller waits for good
    dev.ticks(1);
    EXPECT_EQ(dev.events, (std::vector<std::string>{"FAILED_LOAD interstitial", "FAILED_LOAD rewarded"}));
    ads->showRewardAd();
    EXPECT_EQ(dev.events.back(), "FAILED_LOAD rewarded");
    // The cover does not count frames in the background, and an activation ends its wait.
    dev.waitMs(2100);
    ads->showInterstitialAd(true);
    dev.ticks(10);
    rt::platform::app().deactivate();
    dev.ticks(200);
    EXPECT_TRUE(ads->interstitialPending());
    rt::platform::app().activate();
    dev.ticks(1);
    EXPECT_FALSE(ads->interstitialPending());
    EXPECT_EQ(dev.events.back(), "FAILED_LOAD interstitial");
}

TEST(AdMobAsV3, ARewardCountsOnlyForTheAdvertOfTheRequest) {
    Device dev;
    auto ads = dev.adverts();
    dev.waitMs(2500);
    ads->showRewardAd();
    dev.ticks(1);
    EXPECT_FALSE(ads->didReceiveReward());
    rt::platform::ads().showing()->close(true);  // played to its end: the reward first
    dev.ticks(2);
    EXPECT_TRUE(ads->didReceiveReward());
    EXPECT_EQ(dev.events.back(), AdMobAsV3::REWARDED_CLOSED);
    dev.waitMs(500);
    ads->showRewardAd();
    EXPECT_FALSE(ads->didReceiveReward());
    dev.ticks(1);
    rt::platform::ads().showing()->close(false);  // closed early: no reward
    dev.ticks(2);
    EXPECT_FALSE(ads->didReceiveReward());
}

TEST(AdMobAsV3, UnsupportedKindsAnswerAtOnceAndOfflineRewardsShowTheNoNetworkDialog) {
    Device dev([](rt::platform::DeviceProfile& d) { d.ads.interstitial = false; });
    auto ads = dev.adverts();
    dev.waitMs(2500);
    ads->showInterstitialAd(true);
    EXPECT_EQ(dev.events.back(), "FAILED_LOAD interstitial");
    EXPECT_FALSE(dev.r.stage().getChildByName("adLoadingMc"));
    rt::platform::network().setReachable(false);
    ads->showRewardAd();  // the preloaded one still shows offline
    dev.ticks(1);
    rt::platform::ads().showing()->close(false);
    dev.waitMs(500);  // the reload fails offline
    ads->showRewardAd();
    EXPECT_EQ(dev.events.back(), "FAILED_LOAD rewarded");
    ASSERT_TRUE(game::NNetwork::INS());
    EXPECT_EQ(game::NNetwork::INS()->dialog()->parent(), &dev.r.stage());
    // Asked again while it shows: one dialog, and its OK closes it.
    auto first = game::NNetwork::INS()->dialog();
    ads->showRewardAd();
    EXPECT_EQ(first->parent(), nullptr);
    auto second = game::NNetwork::INS()->dialog();
    ASSERT_EQ(second->parent(), &dev.r.stage());
    rt::Event click(rt::MouseEvent::CLICK);
    rt::child(second.get(), "ok_btn")->dispatchEvent(click);
    EXPECT_EQ(second->parent(), nullptr);
}

TEST(LeaveUi, DeactivationOpensTheResumePopupUnlessSomethingIsExpected) {
    struct Case {
        const char* name;
        const char* flag;
        bool popup;
    } cases[] = {{"nothing expected", nullptr, true},
                 {"busy", "preloaderActive", false},
                 {"SDK page", "orbtallyInterstitial", false}};
    for (const auto& c : cases) {
        Device dev;
        auto leave = rt::make<game::LeaveUi>(&dev.r.stage(), dev.root.get());
        if (c.flag) dev.root->set(c.flag, 1);
        rt::platform::app().deactivate();
        dev.ticks(1);
        EXPECT_TRUE(leave->backgroundMode) << c.name;
        EXPECT_EQ(leave->resumeOn, c.popup) << c.name;
        EXPECT_EQ(bool(dev.r.stage().getChildByName("resumePopup")), c.popup) << c.name;
        EXPECT_FALSE(dev.root->get("orbtallyInterstitial").toBool())
            << c.name;  // cleared by every deactivation
        rt::platform::app().activate();
        dev.ticks(1);
        EXPECT_FALSE(leave->backgroundMode) << c.name;
        leave->closeResume();
        EXPECT_EQ(dev.sound, c.popup ? std::vector<bool>({false, true}) : std::vector<bool>()) << c.name;
    }
}

TEST(LeaveUi, BackAndMenuOpenTheLeavePopupOtherKeysMuteSearchDoesNothing) {
    Device dev;
    auto leave = rt::make<game::LeaveUi>(&dev.r.stage(), dev.root.get());
    EXPECT_FALSE(rt::platform::deviceKey(rt::Keyboard::BACK));  // the system's Back is held off
    EXPECT_TRUE(leave->leaveOpen());
    leave->closeLeave();
    rt::platform::deviceKey(rt::Keyboard::MENU);
    EXPECT_TRUE(leave->leaveOpen());
    leave->closeLeave();
    rt::platform::deviceKey(rt::Keyboard::SEARCH);
    EXPECT_FALSE(leave->leaveOpen());
    EXPECT_TRUE(dev.sound.empty());
    dev.r.stage().keyDown(65);
    EXPECT_EQ(dev.sound, std::vector<bool>({false}));
    EXPECT_FALSE(dev.r.exitRequested());
}

// A damaged rate-box store: the counter counts from 0 and a rated flag that is no flag reads as
// not rated (the text "false" would read as rated and the offer would never come again); each
// damage is said in one line and repaired.
TEST(RateBoxExample, DamagedCountersAndFlagsReadAsTheirDefaultsWithOneLine) {
    auto errors = [](const std::vector<std::string>& lines) {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("@error [RateBox]") != std::string::npos; });
    };
    struct Case {
        rt::Value counter, rated;
        int errors;
    } cases[] = {{rt::Value("3"), rt::Value("false"), 2}, {rt::Value(-2), rt::undefined, 1},
                 {rt::Value(2.5), rt::Value(rt::Value::array({1})), 2}, {rt::Value(1), rt::Value(false), 0}};
    for (const auto& c : cases) {
        Device dev;
        auto& app = rt::platform::app();
        auto store = rt::SharedObject::getLocal(app.applicationId() + "_" + app.versionNumber());
        store->data().set("reviewControllerCounter", c.counter);
        if (!c.rated.isUndefined()) store->data().set("didRate", c.rated);
        auto box = rt::make<game::RateBoxExample>();
        std::string what = c.counter.toString();
        EXPECT_EQ(errors(dev.lines), c.errors) << what;
        EXPECT_FALSE(box->didRateCurrentVersion()) << what;
        EXPECT_EQ(box->reviewCounter(), c.errors ? 0 : 1) << what;
        rt::make<game::RateBoxExample>();  // read again: repaired, nothing more to say
        EXPECT_EQ(errors(dev.lines), c.errors) << what;
    }
}

// The in-app review's limits per installer store: App Store four requests, Google Play two,
// any other store the service's own dialog.
TEST(RateBoxExample, TheReviewLimitFollowsTheInstallerStore) {
    struct Case {
        const char* store;
        int inAppRequests;
        bool limit;
    } cases[] = {{"com.apple", 4, true}, {"com.android.vending", 2, true}, {"com.amazon.venezia", 0, false}};
    for (const auto& c : cases) {
        Device dev([&](rt::platform::DeviceProfile& d) { d.rating.store = c.store; });
        auto box = rt::make<game::RateBoxExample>();
        int limitEvents = 0;
        box->on(game::RateBoxExample::REVIEW_LIMIT_REACHED, "count", [&](rt::Event&) { ++limitEvents; });
        for (int i = 0; i < 5; ++i) box->showRatingDialog();
        EXPECT_EQ(box->reviewCounter(), c.inAppRequests) << c.store;
        EXPECT_EQ(limitEvents, c.inAppRequests == 4 ? 1 : 0) << c.store;
        EXPECT_EQ(box->isRatingControllerLimitReached(), c.limit) << c.store;
        // Each in-app request holds the busy flag for ten seconds.
        EXPECT_EQ(dev.root->get("preloaderActive").toBool(), c.inAppRequests > 0) << c.store;
        dev.waitMs(10100);
        EXPECT_FALSE(dev.root->get("preloaderActive").toBool()) << c.store;
        EXPECT_FALSE(box->didRateCurrentVersion());
    }
}
