// The advert wrapper on the simulated advert network, with a stand-in root: the request
// configuration of every load, the loading clip's wait and the covers' timeline, the cap of
// interstitials, the answers of each request and the lifecycle.
#include <gtest/gtest.h>

#include "consent/BootUp.h"
#include "consent/PrivacyPolicy.h"
#include "device/AdMobAsV3.h"
#include "device/NNetwork.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/text/TextField.h"
#include "tests/device/DeviceTestSupport.h"

using devicetest::Device;
using game::AdConsent;
using game::AdMobAsV3;
using Strings = std::vector<std::string>;

namespace {

// The device fixture past consent, the network's initialisation and the first loads.
struct Ready : Device {
    rt::Ref<AdMobAsV3> ads;
    explicit Ready(const std::function<void(rt::platform::DeviceProfile&)>& tweak = {}) : Device(tweak) {
        ads = adverts();
        waitMs(2500);
        takeEvents();
    }
    rt::Ref<rt::DisplayObject> onStage(const std::string& name) { return r.stage().getChildByName(name); }
    // Closes the advert that shows: to its end (with its reward) or early.
    void closeShown(bool toTheEnd) {
        auto shown = rt::platform::ads().showing();
        ASSERT_TRUE(shown);
        shown->close(toTheEnd);
        ticks(1);
    }
};

}  // namespace

// Consent values to the configuration of a load. Rows worked out from the rules: a child's
// load is always G, child-directed, under age and non-personalised; a player of age gets the
// first rule that holds, the rating text mapped (unset: T; others unspecified).
TEST(AdMobAsV3, EachConsentStateGivesItsTagsNonPersonalisedFlagAndRating) {
    auto adult = [](auto set) {
        AdConsent c;
        c.ofAge = true;
        set(c);
        return c;
    };
    struct Row {
        const char* name;
        AdConsent consent;
        const char* rating;    // "" unspecified
        const char* underAge;  // "1", "0" or "-" (unset)
        const char* childDirected;
        bool npa;
    } rows[] = {
        {"child, nothing set", AdConsent{}, "G", "1", "1", true},
        {"child with every right and MA",
         [] {
             AdConsent c;
             c.isIBA = c.isFundingChoice = true;
             c.contentRating = "MA";
             return c;
         }(),
         "G", "1", "1", true},
        {"adult, interest-based", adult([](AdConsent& c) { c.isIBA = true; }), "T", "-", "-", false},
        {"adult, no IBA, no funding choice", adult([](AdConsent&) {}), "T", "-", "-", true},
        {"adult, no IBA, funding choice", adult([](AdConsent& c) { c.isFundingChoice = true; }), "T", "-",
         "-", false},
        {"adult, no IBA, funding choice skipped",
         adult([](AdConsent& c) { c.isFundingChoice = c.isSkipFundingChoice = true; }), "T", "-", "-", true},
        {"adult PG", adult([](AdConsent& c) { c.isIBA = true, c.contentRating = "PG"; }), "PG", "-", "-",
         false},
        {"adult MA", adult([](AdConsent& c) { c.isIBA = true, c.contentRating = "MA"; }), "MA", "-", "-",
         false},
        {"adult, other text", adult([](AdConsent& c) { c.isIBA = true, c.contentRating = "X"; }), "", "-",
         "-", false},
        {"under age and child-directed flags", adult([](AdConsent& c) { c.isCoppaEU = c.isCoppa = true; }),
         "T", "1", "-", false},
        {"child-directed flag", adult([](AdConsent& c) { c.isCoppa = true; }), "T", "-", "1", false},
        {"restricted flag with IBA", adult([](AdConsent& c) { c.isIBA = c.isCoppaWR = true; }), "T", "-", "-",
         true},
        // A refusal in the advert network's form holds over interest-based adverts.
        {"adult, IBA, funding choice, the form refused",
         adult([](AdConsent& c) { c.isIBA = c.isFundingChoice = c.personalisedRefused = true; }), "T", "-", "-",
         true},
        {"adult, no IBA, funding choice, the form refused",
         adult([](AdConsent& c) { c.isFundingChoice = c.personalisedRefused = true; }), "T", "-", "-", true},
    };
    auto tag = [](const std::optional<bool>& t) { return t ? (*t ? "1" : "0") : "-"; };
    for (const auto& row : rows) {
        std::string rating = "T";
        auto s = AdMobAsV3::requestSetup(row.consent, {}, rating);
        EXPECT_EQ(s.config.maxAdContentRating, row.rating) << row.name;
        EXPECT_STREQ(tag(s.config.tagForUnderAgeOfConsent), row.underAge) << row.name;
        EXPECT_STREQ(tag(s.config.tagForChildDirectedTreatment), row.childDirected) << row.name;
        EXPECT_EQ(s.nonPersonalised, row.npa) << row.name;
        EXPECT_EQ(s.config.testDeviceIds.size(), 3u) << row.name;
    }
    // The rating text lasts: G, then emptied, still G; a tag once set is never set back.
    std::string rating = "T";
    auto g = adult([](AdConsent& c) { c.isIBA = true, c.contentRating = "G"; });
    auto first = AdMobAsV3::requestSetup(g, {}, rating);
    g.contentRating = "";
    g.isCoppaEU = true;
    auto second = AdMobAsV3::requestSetup(g, first.config, rating);
    g.isCoppaEU = false;
    auto third = AdMobAsV3::requestSetup(g, second.config, rating);
    EXPECT_EQ(rating, "G");
    EXPECT_EQ(third.config.maxAdContentRating, "G");
    EXPECT_EQ(third.config.tagForUnderAgeOfConsent, true);
}

// Who counts as of age: all three coppa variables set and read 0; anything else is a child.
TEST(AdMobAsV3, OnlyThreeCoppaVariablesSetToZeroMakeThePlayerOfAge) {
    Device dev;
    dev.ticks(3);  // consent acquired (the start forces a child's values)
    auto& pp = game::PrivacyPolicy::INS();
    struct Row {
        const char* name;
        rt::Value coppa, eu, wr;
        bool ofAge;
    } rows[] = {
        {"all 0", 0, 0, 0, true},
        {"one unset", 0, rt::Value(), 0, false},
        {"one null", 0, 0, rt::null, false},
        {"one set", 0, 1, 0, false},
        {"as it starts today", 1, 1, 1, false},
    };
    for (const auto& row : rows) {
        pp.setGlobalValue("int_coppa", row.coppa);
        pp.setGlobalValue("int_coppa_eu", row.eu);
        pp.setGlobalValue("int_coppa_wr", row.wr);
        EXPECT_EQ(AdMobAsV3::consentNow().ofAge, row.ofAge) << row.name;
    }
}

// Every load carries the configuration of the consent of that moment; the boot controller
// starts the app with a child's values, so today every load is a child's.
TEST(AdMobAsV3, EveryLoadOfAChildIsChildDirectedUnderAgeNonPersonalisedAndRatedG) {
    Ready a;
    EXPECT_EQ(a.count("@ad config rating=G underAge=1 childDirected=1 testDevices=3"), 2u);
    EXPECT_EQ(a.count("@ad load interstitial ca-app-pub-0000000000000000/0000000002 npa=1 rating=G"), 1u);
    EXPECT_EQ(a.count("@ad load rewarded ca-app-pub-0000000000000000/0000000003 npa=1 rating=G"), 1u);
    EXPECT_EQ(a.count("npa=0"), 0u);
    // The kept rating is the description's (none here, so T); a child's loads say G all the same.
    EXPECT_EQ(a.ads->contentRating(), "T");
}

// The loading clip fills its bar over 90 frames, the interstitial shows on the 90th, the black
// cover comes with it; after the dismissal the clip goes at about 1 s and the cover at 2 s.
TEST(AdMobAsV3, TheLoadingClipAndTheBlackCoverFollowTheirTimeline) {
    Ready a;
    int request = a.ads->showInterstitialAd(true);
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(a.onStage(AdMobAsV3::LOADING_NAME));
    ASSERT_TRUE(clip);
    EXPECT_EQ(a.r.stage().getChildIndex(clip.get()), a.r.stage().numChildren() - 1);  // on top
    auto bar = rt::child(rt::child(clip.get(), "progress_bar").get(), "bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->scaleX(), 0);
    a.ticks(45);
    EXPECT_DOUBLE_EQ(bar->scaleX(), 0.5);
    EXPECT_EQ(rt::need<rt::TextField>(clip.get(), "loading")->text(), "LOADING");
    EXPECT_EQ(rt::need<rt::TextField>(clip.get(), "wait")->text(), "Please wait...");
    a.ticks(44);
    EXPECT_FALSE(a.traced("[AdMob] interstitial 1 shown"));
    a.ticks(1);  // the 90th frame
    EXPECT_TRUE(a.traced("[AdMob] interstitial 1 shown"));
    EXPECT_TRUE(a.busy());
    a.ticks(1);
    EXPECT_EQ(a.takeEvents(), Strings{"SCREEN_PRESENTED interstitial " + std::to_string(request)});
    auto cover = a.onStage("transitionRec");
    ASSERT_TRUE(cover);
    EXPECT_EQ(a.r.stage().getChildIndex(cover.get()), a.r.stage().numChildren() - 1);
    EXPECT_FALSE(rt::child(clip.get(), "loading")->visible());
    EXPECT_FALSE(rt::child(clip.get(), "progress_bar")->visible());
    a.closeShown(false);
    EXPECT_EQ(a.takeEvents(), Strings{"SCREEN_DISMISSED interstitial " + std::to_string(request)});
    EXPECT_FALSE(a.busy());
    a.waitMs(850);
    EXPECT_TRUE(a.onStage(AdMobAsV3::LOADING_NAME));
    a.waitMs(200);  // the 0.1 s fade from 900 ms
    EXPECT_FALSE(a.onStage(AdMobAsV3::LOADING_NAME));
    EXPECT_EQ(cover->alpha(), 1);
    a.waitMs(800);  // about 1.9 s after the dismissal: still up
    EXPECT_TRUE(a.onStage("transitionRec"));
    a.waitMs(200);
    EXPECT_FALSE(a.onStage("transitionRec"));
}

// The late clean-up of one request never touches the next request's clip, and a request made
// while another is under way joins it: one clip, one answer.
TEST(AdMobAsV3, TimersBelongToTheirRequestAndASecondRequestJoinsTheFirst) {
    Ready a;
    int first = a.ads->showInterstitialAd(true);
    a.ticks(10);
    EXPECT_EQ(a.ads->showInterstitialAd(true), first);
    EXPECT_EQ(a.r.stage().numChildren(), 2);  // the root and one loading clip
    a.ticks(81);
    a.closeShown(false);
    a.waitMs(1100);  // the first clip is gone, its black cover still up
    int second = a.ads->showInterstitialAd(true);
    EXPECT_NE(second, first);
    auto clip = a.onStage(AdMobAsV3::LOADING_NAME);
    ASSERT_TRUE(clip);
    a.waitMs(2000);  // past the first request's forced clean-up at 2.9 s
    EXPECT_EQ(a.onStage(AdMobAsV3::LOADING_NAME), clip);
    EXPECT_EQ(clip->alpha(), 1);
    a.ticks(30);
    a.closeShown(false);
    EXPECT_EQ(a.takeEvents(), (Strings{"SCREEN_PRESENTED interstitial " + std::to_string(first),
                                       "SCREEN_DISMISSED interstitial " + std::to_string(first),
                                       "SCREEN_PRESENTED interstitial " + std::to_string(second),
                                       "SCREEN_DISMISSED interstitial " + std::to_string(second)}));
    EXPECT_EQ(a.ads->interstitialsShown(), 2);
}

// At most eight interstitials in a run: the ninth request waits, then fails.
TEST(AdMobAsV3, TheNinthInterstitialRequestOfARunFails) {
    Ready a;
    for (int shown = 1; shown <= 8; ++shown) {
        a.ads->showInterstitialAd(true);
        a.ticks(90);
        EXPECT_TRUE(a.traced("[AdMob] interstitial " + std::to_string(shown) + " shown")) << shown;
        a.ticks(1);
        a.closeShown(false);
        a.waitMs(3000);  // the covers gone
    }
    EXPECT_EQ(a.ads->interstitialsShown(), 8);
    EXPECT_EQ(a.count("[AdMob] reached Maximum Interstitial Limit"), 1u);  // the preload after the 8th
    a.takeEvents();
    int ninth = a.ads->showInterstitialAd(true);
    EXPECT_EQ(a.count("[AdMob] reached Maximum Interstitial Limit"), 2u);
    EXPECT_EQ(a.takeEvents(), Strings{"FAILED_LOAD interstitial 0"});  // not the request's answer
    a.ticks(90);
    EXPECT_EQ(a.takeEvents(), (Strings{"FAILED_LOAD interstitial " + std::to_string(ninth),
                                       "TIMER_ENDED interstitial " + std::to_string(ninth)}));
    EXPECT_FALSE(a.traced("[AdMob] interstitial 9 shown"));
    EXPECT_EQ(a.ads->lastFailure(), "the run's interstitials are used up");
    a.waitMs(1100);
    EXPECT_FALSE(a.onStage(AdMobAsV3::LOADING_NAME));
}

// A load that failed is tried again when an interstitial is asked for, and that one shows.
TEST(AdMobAsV3, ARequestAfterAFailedLoadLoadsAgainAndShows) {
    Device dev;
    rt::platform::ads().scriptLoadOutcome("nofill");
    auto ads = dev.adverts();
    dev.waitMs(2500);
    EXPECT_TRUE(dev.traced("@ad failed-to-load interstitial"));
    EXPECT_EQ(dev.count("@ad load interstitial"), 1u);
    ads->showInterstitialAd(true);
    EXPECT_EQ(dev.count("@ad load interstitial"), 2u);
    ads->showInterstitialAd(true);  // joins: no second load
    EXPECT_EQ(dev.count("@ad load interstitial"), 2u);
    dev.ticks(90);
    EXPECT_TRUE(dev.traced("[AdMob] interstitial 1 shown"));
}

// Rewarded: opened, rewarded, closed, then the next one loads; a failed show does not keep the
// next load away.
TEST(AdMobAsV3, ARewardedAdvertAnswersWithItsEventsAndTheNextOneLoads) {
    Ready a;
    int request = a.ads->showRewardAd();
    a.ticks(1);
    EXPECT_FALSE(a.ads->didReceiveReward());
    a.closeShown(true);
    EXPECT_TRUE(a.ads->didReceiveReward());
    std::string n = " " + std::to_string(request);
    EXPECT_EQ(a.takeEvents(), (Strings{"REWARDED_OPENED rewarded" + n, "REWARDED_REWARDED rewarded" + n,
                                       "REWARDED_CLOSED rewarded" + n}));
    a.waitMs(400);
    EXPECT_EQ(a.takeEvents(), Strings{"REWARDED_RECEIVED rewarded 0"});
    // One show that fails uses the advert up; the next request fails and loads a new one.
    auto d = rt::platform::device();
    d.ads.showFails = true;
    rt::platform::setDevice(d);
    request = a.ads->showRewardAd();
    a.ticks(1);
    EXPECT_EQ(a.takeEvents(), Strings{"FAILED_LOAD rewarded " + std::to_string(request)});
    d.ads.showFails = false;
    rt::platform::setDevice(d);
    a.ads->showRewardAd();
    a.waitMs(400);
    a.ads->showRewardAd();
    a.ticks(1);
    EXPECT_TRUE(rt::platform::ads().showing());
}

// Without a reward advert loaded, offline: FAILED_LOAD first, then the no-network dialog.
TEST(AdMobAsV3, ARewardedRequestOfflineFailsThenShowsTheNoNetworkDialog) {
    Ready a;
    rt::platform::network().setReachable(false);
    a.ticks(1);
    a.ads->showRewardAd();  // the preloaded one still shows offline
    a.ticks(1);
    a.closeShown(false);
    a.waitMs(500);  // the reload fails offline
    a.takeEvents();
    bool dialogFirst = false;
    a.ads->on(AdMobAsV3::FAILED_LOAD, "order",
              [&](rt::Event&) { dialogFirst = game::NNetwork::INS() != nullptr; });
    int request = a.ads->showRewardAd();
    EXPECT_FALSE(dialogFirst);
    EXPECT_EQ(a.takeEvents().front(), "FAILED_LOAD rewarded " + std::to_string(request));
    ASSERT_TRUE(game::NNetwork::INS());
    EXPECT_EQ(game::NNetwork::INS()->dialog()->parent(), &a.r.stage());
}

// The lifecycle is followed from the initialisation on: every activation then sends
// ACTIVATE_ON, refuses adverts for 2000 ms, and answers the requests made while paused.
TEST(AdMobAsV3, ActivationsAfterTheInitialisationSendActivateOnAndEndPausedRequests) {
    Device dev;
    auto ads = dev.adverts();
    rt::platform::app().deactivate();
    rt::platform::app().activate();  // before consent: not followed
    EXPECT_TRUE(ads->showAds);
    dev.waitMs(2500);
    EXPECT_EQ(dev.takeEvents(), Strings{"REWARDED_RECEIVED rewarded 0"});
    rt::platform::app().deactivate();
    EXPECT_FALSE(ads->showAds);
    EXPECT_TRUE(ads->deactivateMode);
    int interstitial = ads->showInterstitialAd(true);
    int reward = ads->showRewardAd();
    dev.ticks(5);
    EXPECT_FALSE(dev.r.stage().getChildByName(AdMobAsV3::LOADING_NAME));
    EXPECT_TRUE(dev.takeEvents().empty());  // paused: no answer yet
    rt::platform::app().activate();
    EXPECT_EQ(dev.takeEvents(),
              (Strings{"ACTIVATE_ON", "FAILED_LOAD interstitial " + std::to_string(interstitial),
                       "FAILED_LOAD rewarded " + std::to_string(reward)}));
    EXPECT_EQ(ads->showRewardAd(), reward + 1);  // within 2000 ms of the activation
    EXPECT_EQ(ads->lastFailure(), "too soon after an activation");
    for (int i = 0; i < 2; ++i) {
        rt::platform::app().deactivate();
        rt::platform::app().activate();
    }
    EXPECT_EQ(dev.count("[AdMob] sent ACTIVATE_ON"), 3u);
}

// The loading wait stands still in the background and goes on after the return; ending
// within 2000 ms of it, the request fails although an interstitial is loaded.
TEST(AdMobAsV3, TheLoadingWaitStandsStillInTheBackground) {
    Ready a;
    int request = a.ads->showInterstitialAd(true);
    a.ticks(45);
    rt::platform::app().deactivate();
    a.ticks(200);
    auto bar = rt::child(rt::child(a.onStage(AdMobAsV3::LOADING_NAME).get(), "progress_bar").get(), "bar");
    EXPECT_DOUBLE_EQ(bar->scaleX(), 0.5);
    rt::platform::app().activate();
    a.takeEvents();
    a.ticks(45);
    EXPECT_EQ(a.takeEvents(), (Strings{"FAILED_LOAD interstitial " + std::to_string(request),
                                       "TIMER_ENDED interstitial " + std::to_string(request)}));
    EXPECT_EQ(a.ads->lastFailure(), "too soon after an activation");
}

TEST(AdMobAsV3, WithoutAdvertSupportTheWrapperStaysInert) {
    Device dev([](rt::platform::DeviceProfile& d) { d.ads.supported = false; });
    auto ads = dev.adverts();
    EXPECT_FALSE(ads->isSupported());
    EXPECT_EQ(dev.count("[AdMob] AdMob is not supported on this platform."), 1u);
    EXPECT_FALSE(game::BootUp::instance().hasEventListener(game::BootUp::CONSENT_ACQUIRE));
    dev.waitMs(2500);
    EXPECT_FALSE(dev.traced("@ad init"));
    ads->showInterstitialAd(true);
    EXPECT_EQ(dev.takeEvents(), Strings{"FAILED_LOAD interstitial 1"});
    EXPECT_FALSE(dev.r.stage().getChildByName(AdMobAsV3::LOADING_NAME));
}

// A wrapper made once consent is acquired starts at once; test mode takes the network's samples.
TEST(AdMobAsV3, AWrapperMadeAfterConsentInitialisesAtOnceAndTestModeUsesTheSamples) {
    Device dev;
    dev.ticks(3);
    ASSERT_TRUE(game::BootUp::instance().isInit());
    auto ads = dev.adverts(true);
    EXPECT_TRUE(dev.traced("[AdMob] AdMobAsV3 TESTS IDS ENABLED"));
    EXPECT_TRUE(dev.traced("[AdMob] consent acquired"));
    dev.waitMs(1000);
    EXPECT_TRUE(dev.traced("@ad create interstitial ca-app-pub-3940256099942544/1033173712"));
    EXPECT_TRUE(dev.traced("@ad create rewarded ca-app-pub-3940256099942544/5224354917"));
}
