// The simulated advert network: initialisation, loads, shows, rewards and dismissals, the
// request configuration, and what the script makes the network do next.
#include "runtime/core/Error.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "tests/runtime/platform/PlatformSupport.h"

namespace {

using namespace rt::platform;
using platformtest::PlatformTest;
using platformtest::Recorder;

// The two units go with the kinds in loaded(): the first for an interstitial, the second for both
// rewarded kinds. The load table below adds "probe-unit" and an empty unit, which are answered
// with ERROR_INVALID_REQUEST.
const std::string kInterstitialUnit = "ca-app-pub-0000000000000000/0000000002";
const std::string kRewardUnit = "ca-app-pub-0000000000000000/0000000003";

// One recorder serves all adverts made through make(), so a test with two adverts sees their
// events in one list, in the order they came. Entry i of rec.data belongs to entry i of rec.seen.
struct AdvertsTest : PlatformTest {
    Recorder rec;
    rt::Ref<AdObject> make(AdKind kind, const std::string& unit) {
        auto ad = ads().createAd(kind, unit);
        rec.listen(*ad, {AdObject::LOADED, AdObject::FAILED_TO_LOAD, AdObject::SHOWN,
                         AdObject::FAILED_TO_SHOW, AdObject::DISMISSED, AdObject::REWARD});
        return ad;
    }
    // Loads by the device's own loadDelayMs, so it follows whatever JSON start() was given. Both
    // lists are emptied at the end, which drops the LOADED event and lets a test's expected list
    // begin with SHOWN. It also drops what earlier adverts recorded, so load every advert before
    // showing the first.
    rt::Ref<AdObject> loaded(AdKind kind = AdKind::RewardedInterstitial) {
        auto ad = make(kind, kind == AdKind::Interstitial ? kInterstitialUnit : kRewardUnit);
        ad->load();
        waitMs(device().ads.loadDelayMs);
        EXPECT_TRUE(ad->isLoaded());
        rec.seen.clear();
        rec.data.clear();
        return ad;
    }
    using Seen = std::vector<std::string>;
};

TEST_F(AdvertsTest, InitialisationNoticeComesAfterTheDeviceDelay) {
    start(R"({"ads": {"initDelayMs": 400}})");
    Recorder r;
    r.listen(ads(), {Adverts::INITIALISED});
    ads().setAdvertPlatform("AdMob");
    ads().initialise();
    EXPECT_FALSE(ads().initialised());
    // A tick is a thirtieth of a second. Eleven ticks stay short of the 400 ms delay, and two more
    // bring the total to about 433 ms, just past it.
    ticks(11);  // 366 ms
    EXPECT_EQ(r.count(Adverts::INITIALISED), 0u);
    ticks(2);
    EXPECT_EQ(r.count(Adverts::INITIALISED), 1u);
    EXPECT_TRUE(ads().initialised());
    EXPECT_TRUE(traced("@ad platform AdMob"));
    EXPECT_TRUE(traced("@ad initialised"));
}

TEST_F(AdvertsTest, UnsupportedDevicesNeverInitialise) {
    start(R"({"platform": "WIN"})");
    EXPECT_FALSE(ads().isSupported());
    EXPECT_FALSE(ads().isKindSupported(AdKind::Interstitial));
    Recorder r;
    r.listen(ads(), {Adverts::INITIALISED});
    ads().initialise();
    // The wait gives a notice time to arrive, so the empty list below means that none was sent and
    // not that it was checked too soon.
    waitMs(2000);
    EXPECT_TRUE(r.seen.empty());
    EXPECT_FALSE(consent().isSupported());
}

TEST_F(AdvertsTest, LoadOutcomes) {
    // What a load answers, from the device, the script, the network and the unit.
    struct Case {
        const char* device;
        // The loop looks at the first character, so "" queues nothing and the device's own fill
        // decides. A queued outcome outranks the device: with fill false, "fill" still loads.
        const char* script;  // the script's next outcome, or ""
        bool networkOff;
        const char* unit;
        AdKind kind;
        // The loop takes a negative number as success, so zero would still be compared as an error
        // code.
        int code;  // -1: loaded
    } cases[] = {
        {"{}", "", false, kRewardUnit.c_str(), AdKind::RewardedInterstitial, -1},
        {R"({"ads": {"fill": false}})", "", false, kRewardUnit.c_str(), AdKind::Rewarded,
         AdObject::ERROR_NO_FILL},
        {R"({"ads": {"fill": false}})", "fill", false, kRewardUnit.c_str(), AdKind::Rewarded, -1},
        {"{}", "nofill", false, kInterstitialUnit.c_str(), AdKind::Interstitial, AdObject::ERROR_NO_FILL},
        {"{}", "fail", false, kInterstitialUnit.c_str(), AdKind::Interstitial, AdObject::ERROR_INTERNAL},
        {"{}", "", true, kInterstitialUnit.c_str(), AdKind::Interstitial, AdObject::ERROR_NETWORK},
        {R"({"ads": {"rewardedInterstitial": false}})", "", false, kRewardUnit.c_str(),
         AdKind::RewardedInterstitial, AdObject::ERROR_INVALID_REQUEST},
        {"{}", "", false, "probe-unit", AdKind::Interstitial, AdObject::ERROR_INVALID_REQUEST},
        {"{}", "", false, "", AdKind::Rewarded, AdObject::ERROR_INVALID_REQUEST},
    };
    for (const auto& c : cases) {
        // Each row gets its own start, recorder and advert, so that an outcome queued or a network
        // switched off by one row does not decide the next.
        start(c.device);
        Recorder r;
        auto ad = ads().createAd(c.kind, c.unit);
        r.listen(*ad, {AdObject::LOADED, AdObject::FAILED_TO_LOAD});
        if (*c.script) ads().scriptLoadOutcome(c.script);
        if (c.networkOff) network().setReachable(false);
        ad->load();
        // load() only marks the advert as loading; the answer comes after loadDelayMs. The outcome
        // and the network are therefore set before the call, and the flag is checked on both sides
        // of the wait.
        EXPECT_TRUE(ad->isLoading());
        waitMs(device().ads.loadDelayMs);
        EXPECT_FALSE(ad->isLoading());
        SCOPED_TRACE(std::string(c.device) + " script " + c.script + " unit " + c.unit);
        // An ASSERT, because the lines below index the first entry of both lists. A size of
        // exactly one also rules out a second answer to the same load.
        ASSERT_EQ(r.seen.size(), 1u);
        if (c.code < 0) {
            EXPECT_EQ(r.seen[0], AdObject::LOADED);
            EXPECT_TRUE(ad->isLoaded());
        } else {
            EXPECT_EQ(r.seen[0], AdObject::FAILED_TO_LOAD);
            EXPECT_EQ(r.data[0].get("errorCode").toInt(), c.code);
            EXPECT_FALSE(r.data[0].get("message").toString().empty());
            EXPECT_FALSE(ad->isLoaded());
        }
    }
}

TEST_F(AdvertsTest, TheScriptsOutcomesAreTakenInOrderAndSurviveAnOfflineLoad) {
    auto ad = make(AdKind::Interstitial, kInterstitialUnit);
    // The queue holds nofill, then fill. The offline load fails with ERROR_NETWORK and takes
    // nothing from it, the second load takes nofill, the third takes fill, and the fourth finds it
    // empty.
    ads().scriptLoadOutcome("nofill");
    ads().scriptLoadOutcome("fill");
    network().setReachable(false);
    ad->load();
    waitMs(400);
    network().setReachable(true);
    ad->load();
    waitMs(400);
    ad->load();
    waitMs(400);
    ad->load();  // the queue is empty: the device's fill
    waitMs(400);
    ASSERT_EQ(rec.seen.size(), 4u);
    EXPECT_EQ(rec.data[0].get("errorCode").toInt(), AdObject::ERROR_NETWORK);
    EXPECT_EQ(rec.data[1].get("errorCode").toInt(), AdObject::ERROR_NO_FILL);
    EXPECT_EQ(rec.seen[2], AdObject::LOADED);
    EXPECT_EQ(rec.seen[3], AdObject::LOADED);
}

TEST_F(AdvertsTest, ANewerLoadReplacesOneOnItsWay) {
    auto ad = make(AdKind::Interstitial, kInterstitialUnit);
    ad->load();
    ticks(3);
    // The first load is three ticks old, about 100 ms, and still unanswered. The wait after this
    // call is long enough for both answers, so the single LOADED shows that the first was given up
    // and not merely late.
    ad->load();
    waitMs(400);
    EXPECT_EQ(rec.seen, (Seen{AdObject::LOADED}));
}

TEST_F(AdvertsTest, RewardedAdvertThroughRewardAndDismissal) {
    auto ad = loaded(AdKind::RewardedInterstitial);
    ad->show();
    EXPECT_TRUE(ad->isShowing());
    EXPECT_FALSE(ad->isLoaded());  // a shown advert must be loaded again
    EXPECT_EQ(ads().showing(), ad);
    // show() changes the advert's state at once, but its events are delivered on a later tick, so
    // the state is checked before this tick and the events after it.
    ticks(1);
    EXPECT_EQ(rec.seen, (Seen{AdObject::SHOWN}));
    ads().scriptShownAction("reward");
    ads().scriptShownAction("reward");  // one reward per showing
    ticks(1);
    ads().scriptShownAction("dismiss");
    ticks(1);
    EXPECT_EQ(rec.seen, (Seen{AdObject::SHOWN, AdObject::REWARD, AdObject::DISMISSED}));
    // Index 1 is the REWARD event: loaded() emptied both lists, so SHOWN has index 0. The second
    // "reward" above added no entry, or DISMISSED would not come third.
    EXPECT_EQ(rec.data[1].get("amount").toInt(), 1);
    EXPECT_EQ(rec.data[1].get("type").toString(), "reward");
    EXPECT_FALSE(ad->isShowing());
    EXPECT_FALSE(ads().showing());
}

// "close" lets the advert run to its end and "dismiss" cuts it short. For a rewarded advert on the
// default device, "close" thus gives SHOWN, REWARD, DISMISSED, while "dismiss" leaves the reward
// out.
TEST_F(AdvertsTest, ShownActions) {
    // What the player (or the script) does while the advert is up, per kind and device.
    struct Case {
        AdKind kind;
        const char* device;
        const char* action;
        std::vector<std::string> events;  // after SHOWN
    } cases[] = {
        {AdKind::Rewarded, "{}", "close", {AdObject::REWARD, AdObject::DISMISSED}},  // played to its end
        {AdKind::Rewarded, "{}", "dismiss", {AdObject::DISMISSED}},                  // closed early
        {AdKind::Rewarded, R"({"ads": {"reward": false}})", "close", {AdObject::DISMISSED}},
        {AdKind::Interstitial, "{}", "close", {AdObject::DISMISSED}},  // no reward for an interstitial
        {AdKind::Interstitial, "{}", "reward", {}},                    // nothing to earn; it stays up
    };
    for (const auto& c : cases) {
        start(c.device);
        // The fixture's recorder is shared by all rows, so it is replaced after each start;
        // otherwise the events of the row before would stand in front of this row's SHOWN.
        rec = Recorder();
        auto ad = loaded(c.kind);
        ad->show();
        ticks(1);
        ads().scriptShownAction(c.action);
        ticks(2);
        std::vector<std::string> want{AdObject::SHOWN};
        want.insert(want.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(rec.seen, want) << c.action << " " << c.device;
    }
}

TEST_F(AdvertsTest, ActionsGivenBeforeTheShowingApplyToTheNextAdvert) {
    auto ad = loaded(AdKind::Rewarded);
    ads().scriptShownAction("reward");
    // With no advert up, the actions are kept in order and send no events during the three ticks.
    // The next showing takes both, and a single tick then delivers SHOWN, REWARD and DISMISSED.
    ads().scriptShownAction("dismiss");
    ticks(3);
    EXPECT_TRUE(rec.seen.empty());
    ad->show();
    ticks(1);
    EXPECT_EQ(rec.seen, (Seen{AdObject::SHOWN, AdObject::REWARD, AdObject::DISMISSED}));
}

TEST_F(AdvertsTest, ShowFailures) {
    {
        auto ad = make(AdKind::Interstitial, kInterstitialUnit);
        ad->show();  // nothing loaded
        ticks(1);
        EXPECT_EQ(rec.seen, (Seen{AdObject::FAILED_TO_SHOW}));
    }
    start(R"({"ads": {"showFails": true}})");
    rec = Recorder();
    auto ad = loaded(AdKind::Interstitial);
    ad->show();
    ticks(1);
    EXPECT_EQ(rec.seen, (Seen{AdObject::FAILED_TO_SHOW}));
    EXPECT_FALSE(ad->isLoaded());  // the failed showing used the advert up
    // Only one advert shows at a time.
    start("{}");
    rec = Recorder();
    // Both adverts are loaded before either is shown, since loaded() clears the recorder and would
    // wipe the first one's SHOWN.
    auto first = loaded(AdKind::Interstitial);
    auto second = loaded(AdKind::Rewarded);
    first->show();
    second->show();
    ticks(1);
    EXPECT_EQ(rec.seen, (Seen{AdObject::SHOWN, AdObject::FAILED_TO_SHOW}));
    // An advert refused because another is up keeps its load and can be shown later, unlike one
    // whose showing the device made fail, which has to be loaded again.
    EXPECT_TRUE(second->isLoaded());
}

TEST_F(AdvertsTest, AnAdvertPlaysToItsEndAfterTheDevicesTimeButOnlyThatShowing) {
    // The first showing runs 500 ms and the reload takes 300 ms more, so the first timer falls due
    // about 200 ms into the second showing. The 18 ticks pass that moment with the advert still
    // up. The second showing's own end comes at 1000 ms, within the last wait.
    start(R"({"ads": {"autoCloseMs": 1000}})");
    auto ad = loaded(AdKind::Rewarded);
    ad->show();
    ticks(15);  // 500 ms
    ads().scriptShownAction("dismiss");
    ad->load();
    waitMs(300);
    ad->show();  // the first showing's end would come 500 ms into this one
    // Drops the events of the first showing and of the reload. The second SHOWN is not lost,
    // because it is delivered on a tick after show() has returned.
    rec.seen.clear();
    ticks(18);  // 600 ms
    EXPECT_TRUE(ad->isShowing());
    EXPECT_EQ(rec.seen, (Seen{AdObject::SHOWN}));
    waitMs(500);
    EXPECT_EQ(rec.seen, (Seen{AdObject::SHOWN, AdObject::REWARD, AdObject::DISMISSED}));
}

TEST_F(AdvertsTest, DestroyClosesTheShowingAndLaterLoadsThrow) {
    auto ad = loaded(AdKind::Interstitial);
    ad->show();
    // The state clears at once, while the events wait for the ticks below. SHOWN is still reported
    // before DISMISSED, although no tick passed between show() and destroy(), so listeners get a
    // complete pair.
    ad->destroy();
    EXPECT_FALSE(ad->isShowing());
    EXPECT_FALSE(ads().showing());
    EXPECT_THROW(ad->load(), rt::Error);
    ticks(2);
    EXPECT_EQ(rec.seen, (Seen{AdObject::SHOWN, AdObject::DISMISSED}));
}

TEST_F(AdvertsTest, AnswersToADroppedAdvertReachNobody) {
    {
        auto ad = ads().createAd(AdKind::Interstitial, kInterstitialUnit);
        ad->load();
    }
    waitMs(400);  // the load's answer finds its advert gone
    // The trace is checked because the advert is gone and leaves no object to listen to.
    EXPECT_FALSE(traced("@ad loaded"));
}

TEST_F(AdvertsTest, RequestConfigurationAndNonPersonalisedRequestsAreTraced) {
    RequestConfiguration cfg;
    cfg.maxAdContentRating = AdContentRating::PG;
    cfg.tagForUnderAgeOfConsent = true;
    cfg.testDeviceIds = {"A", "B", "c"};
    ads().setRequestConfiguration(cfg);
    EXPECT_EQ(ads().requestConfiguration().maxAdContentRating, "PG");
    // In the trace a tag that was not set prints as "-" and one set to true as 1, so "not said"
    // can be told from a given value. The test devices appear as a count, not by id.
    EXPECT_TRUE(traced("@ad config rating=PG underAge=1 childDirected=- testDevices=3"));
    auto ad = make(AdKind::Interstitial, kInterstitialUnit);
    AdRequest npa;
    npa.nonPersonalised = true;
    ad->load(npa);
    EXPECT_TRUE(ad->lastRequestNonPersonalised());
    EXPECT_TRUE(traced("@ad load interstitial " + kInterstitialUnit + " npa=1 rating=PG"));
    // A new configuration replaces the whole of the old one: the PG rating and the under-age tag
    // are gone from the trace, not merged with the child-directed tag.
    cfg = RequestConfiguration();
    cfg.tagForChildDirectedTreatment = true;
    ads().setRequestConfiguration(cfg);
    // The non-personalised flag belongs to one request. A load without an AdRequest goes back to
    // npa=0, even on an advert whose last load had set it.
    ad->load();
    EXPECT_TRUE(traced("@ad config rating=- underAge=- childDirected=1 testDevices=0"));
    EXPECT_TRUE(traced("@ad load interstitial " + kInterstitialUnit + " npa=0 rating=-"));
}

TEST_F(AdvertsTest, ADeviceThatGoesToTheBackgroundWhileAnAdvertShows) {
    start(R"({"ads": {"deactivateWhileShown": true}})");
    Recorder life;
    // The app's own life-cycle events go to a separate recorder, so the advert's SHOWN and
    // DISMISSED do not mix with them. DEACTIVATE comes with the showing, and ACTIVATE follows once
    // the advert is closed.
    life.listen(app(), {rt::Event::ACTIVATE, rt::Event::DEACTIVATE});
    auto ad = loaded(AdKind::Interstitial);
    ad->show();
    ticks(1);
    EXPECT_EQ(life.seen, (Seen{rt::Event::DEACTIVATE}));
    EXPECT_FALSE(app().active());
    ad->close(true);
    ticks(1);
    EXPECT_EQ(life.seen, (Seen{rt::Event::DEACTIVATE, rt::Event::ACTIVATE}));
}

}  // namespace
