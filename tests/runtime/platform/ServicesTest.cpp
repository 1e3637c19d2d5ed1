// The smaller simulated services: reachability, advertising id, push, Firebase, rating, the
// publisher SDK's extension and the application lifecycle.
#include "runtime/core/Error.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/platform/AdvertisingId.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/OrbtallyPlugin.h"
#include "runtime/platform/Preferences.h"
#include "runtime/platform/Push.h"
#include "runtime/platform/Rating.h"
#include "tests/runtime/platform/PlatformSupport.h"

namespace {

using namespace rt::platform;
using platformtest::PlatformTest;
using platformtest::Recorder;
using Seen = std::vector<std::string>;

using ServicesTest = PlatformTest;

// --- Reachability

TEST_F(ServicesTest, ReachabilityChangesSendOneNoticeEach) {
    Recorder r;
    r.listen(network(), {NetworkInfo::NETWORK_CHANGE});
    EXPECT_TRUE(network().isReachable());
    network().setReachable(false);
    EXPECT_FALSE(network().isReachable());  // at once; the notice follows between ticks
    EXPECT_TRUE(r.seen.empty());
    ticks(1);
    network().setReachable(false);  // no change, no notice
    network().setReachable(true);
    ticks(1);
    // Three calls to setReachable lie behind these two notices: the second false, sent while the
    // network was already off, adds none.
    EXPECT_EQ(r.count(NetworkInfo::NETWORK_CHANGE), 2u);
    EXPECT_TRUE(traced("@network off"));
    EXPECT_TRUE(traced("@network on"));

    start(R"({"network": {"supported": false, "reachable": false}})");
    // A new recorder, because r already holds two notices and the check at the end wants an empty
    // list.
    Recorder quiet;
    quiet.listen(network(), {NetworkInfo::NETWORK_CHANGE});
    EXPECT_FALSE(network().isSupported());
    EXPECT_FALSE(network().isReachable());  // answered all the same
    network().setReachable(true);
    ticks(2);
    EXPECT_TRUE(network().isReachable());
    // Without network support the state still changes and can be read, but no notice comes, so
    // code on such a device must ask rather than listen.
    EXPECT_TRUE(quiet.seen.empty());
}

// --- Advertising id

TEST_F(ServicesTest, AdvertisingIdAnswers) {
    // A row is a device description and what it must answer. In the third, the status starts at
    // notDetermined and the device answers "denied", so the request ends in denied, the zero id
    // and limited true, although the description never mentions limited.
    struct Case {
        const char* device;
        bool askFirst;  // request authorisation before the identifier
        const char* statusAfter;
        // Other text is taken as the id itself, as "abc-1" is.
        const char* id;  // "derived", "zero" or "null"
        bool limited;
    } cases[] = {
        {"{}", false, "authorised", "derived", false},
        {R"({"adId": {"id": "abc-1", "limited": true}})", false, "authorised", "abc-1", true},
        {R"({"adId": {"status": "notDetermined", "answer": "denied"}})", true, "denied", "zero", true},
        {R"({"adId": {"status": "notDetermined", "answer": "authorised"}})", true, "authorised", "derived",
         false},
        {R"({"adId": {"status": "denied", "answer": "authorised"}})", true, "denied", "zero",
         true},  // decided
        {R"({"adId": {"status": "restricted"}})", false, "restricted", "zero", true},
        {R"({"adId": {"nullId": true}})", false, "authorised", "null", false},
    };
    for (const auto& c : cases) {
        start(c.device);
        SCOPED_TRACE(c.device);
        Recorder r;
        r.listen(advertisingId(), {AdvertisingId::AUTHORISATION, AdvertisingId::IDENTIFIER});
        if (c.askFirst) {
            // Before the request the status is the one the device was given. In the row that
            // starts at denied it must still be denied afterwards, although the device would
            // answer "authorised": a decision once made is not asked about again.
            EXPECT_EQ(advertisingId().authorisationStatus(), device().adId.status);
            advertisingId().requestAuthorisation();
            waitMs(200);
            // ASSERT, not EXPECT, because data[0] is read next and must exist. A failure here
            // leaves the test, so the remaining rows do not run.
            ASSERT_EQ(r.seen, (Seen{AdvertisingId::AUTHORISATION}));
            EXPECT_EQ(r.data[0].get("status").toString(), c.statusAfter);
        }
        EXPECT_EQ(advertisingId().authorisationStatus(), c.statusAfter);
        advertisingId().requestIdentifier();
        waitMs(200);
        // Rows that asked first hold two events by now, so the identifier is counted by its type
        // and its data is read from the back of the list.
        ASSERT_EQ(r.count(AdvertisingId::IDENTIFIER), 1u);
        rt::Value id = r.data.back().get("id");
        std::string want = c.id;
        if (want == "derived") {
            // 36 is the length of a UUID as text, 32 digits and 4 hyphens, the same form as the
            // zero id below.
            EXPECT_EQ(id.toString().size(), 36u);
            EXPECT_EQ(id.toString(), advertisingId().identifier());
        } else if (want == "zero") {
            EXPECT_EQ(id.toString(), "00000000-0000-0000-0000-000000000000");
        } else if (want == "null") {
            // A null id still arrives in an event, so a listener has to test for it before using
            // the text.
            EXPECT_TRUE(id.isNull());
        } else {
            EXPECT_EQ(id.toString(), want);
        }
        EXPECT_EQ(r.data.back().get("limited").toBool(), c.limited);
        // The trace says whether an identifier came, never which.
        EXPECT_TRUE(traced(std::string("@adid identifier ") + (want == "null" ? "null" : "present")));
        // A null id has no text to look for, and the word null stands in the trace line checked
        // just above.
        if (!id.isNull()) {
            EXPECT_FALSE(traced(id.toString()));
        }
    }
}

TEST_F(ServicesTest, AdvertisingIdThatNeverAnswersAndIdsThatLastPerDataFolder) {
    start(R"({"adId": {"responds": false}})");
    Recorder r;
    r.listen(advertisingId(), {AdvertisingId::IDENTIFIER});
    advertisingId().requestIdentifier();
    // Thirty times the 200 ms in which the answers of the test above arrive, so a merely slow
    // answer would show up. The silence is not turned into an event either: code that waits needs
    // a time limit of its own.
    waitMs(6000);
    EXPECT_TRUE(r.seen.empty());
    // Read directly, the identifier is there even on a device that never answers a request. Both
    // ids are noted here to be compared after the next start.
    std::string id = advertisingId().identifier();
    std::string unique = application().deviceUniqueId();
    EXPECT_EQ(unique.size(), 16u);
    start("{}");
    EXPECT_EQ(advertisingId().identifier(), id);
    EXPECT_EQ(application().deviceUniqueId(), unique);
    // A damaged id file gives way to a fresh one; a given id wins over both.
    platformtest::spit(data / "platform" / "device-id", "not an id\n");
    start("{}");
    EXPECT_EQ(application().deviceUniqueId(), unique);  // the same folder makes the same id
    start(R"({"application": {"deviceId": "given-id"}})");
    EXPECT_EQ(application().deviceUniqueId(), "given-id");
}

TEST_F(ServicesTest, UnsupportedAdvertisingIdSaysNothing) {
    start(R"({"platform": "LNX"})");
    Recorder r;
    r.listen(advertisingId(), {AdvertisingId::AUTHORISATION, AdvertisingId::IDENTIFIER});
    EXPECT_FALSE(advertisingId().isSupported());
    // On a platform without the service both requests return quietly and no event follows, so
    // callers must look at isSupported() instead of waiting for a reply.
    advertisingId().requestAuthorisation();
    advertisingId().requestIdentifier();
    waitMs(500);
    EXPECT_TRUE(r.seen.empty());
}

// --- Push

struct PushTest : PlatformTest {
    Recorder rec;
    // Empties the recorder before listening again. Tests that start another device call this after
    // start(), so that events from the device before are not counted with the new ones.
    void listen() {
        rec = Recorder();
        rec.listen(push(), {PushNotifications::AUTHORISATION_CHANGED, PushNotifications::REGISTERING,
                            PushNotifications::REGISTER_SUCCESS, PushNotifications::REGISTER_FAILED,
                            PushNotifications::NOTIFICATION});
    }
    // With its small s this does not override the SetUp() that GoogleTest runs before a test, so a
    // test must call it itself. Until a service is set up, registering does nothing; with the
    // default argument it also waits for provideUserConsent(true).
    void setUp(bool consentRequired = true) {
        PushServiceConfig cfg;
        cfg.kind = "FCM";
        cfg.requiresUserConsent = consentRequired;
        push().setup(cfg);
    }
};

// Follows the order a registration needs: set up the service, give consent, get authorisation,
// register.
TEST_F(PushTest, AuthorisationThenRegistration) {
    listen();
    EXPECT_TRUE(push().isSupported());
    EXPECT_EQ(push().implementation(), "FCM");
    EXPECT_EQ(push().authorisationStatus(), PushStatus::NOT_DETERMINED);
    setUp();
    push().registerForNotifications();  // no consent yet: the service does nothing
    waitMs(300);
    EXPECT_TRUE(rec.seen.empty());
    EXPECT_TRUE(traced("@push register ignored: no user consent"));
    // Consent sends no event and does not take up the registration ignored above: the list checked
    // below holds the authorisation alone, and the test has to register again.
    push().provideUserConsent(true);
    push().requestAuthorisation();
    waitMs(200);
    EXPECT_EQ(rec.seen, (Seen{PushNotifications::AUTHORISATION_CHANGED}));
    EXPECT_EQ(rec.data[0].get("status").toString(), PushStatus::AUTHORISED);
    push().registerForNotifications();
    waitMs(200);
    EXPECT_EQ(rec.seen, (Seen{PushNotifications::AUTHORISATION_CHANGED, PushNotifications::REGISTERING,
                              PushNotifications::REGISTER_SUCCESS}));
    EXPECT_EQ(rec.data[2].get("token").toString(), push().token());
    EXPECT_EQ(push().token().size(), 32u);
    EXPECT_TRUE(push().registered());
}

TEST_F(PushTest, RegistrationFailures) {
    // Three reasons to fail that send the same two events, so a listener can tell them apart by
    // the message alone. The last device would register if it were online.
    struct Case {
        const char* device;
        bool offline;
        const char* why;
    } cases[] = {
        {R"({"push": {"status": "authorised", "registerFails": true}})", false, "registration failed"},
        {R"({"push": {"status": "denied"}})", false, "not authorised"},
        {R"({"push": {"status": "authorised"}})", true, "network unreachable"},
    };
    for (const auto& c : cases) {
        start(c.device);
        listen();
        // Consent is not required here. Were it missing, registering would be ignored without an
        // event and the row's own reason would never be reached.
        setUp(false);
        if (c.offline) network().setReachable(false);
        push().registerForNotifications();
        waitMs(200);
        EXPECT_EQ(rec.seen, (Seen{PushNotifications::REGISTERING, PushNotifications::REGISTER_FAILED}))
            << c.device;
        EXPECT_NE(rec.data.back().get("message").toString().find(c.why), std::string::npos) << c.device;
        EXPECT_FALSE(push().registered());
    }
    // Without a service set up nothing happens at all.
    start("{}");
    // setUp() is left out on purpose. Unlike the failures above, this sends not even REGISTERING.
    listen();
    push().registerForNotifications();
    waitMs(300);
    EXPECT_TRUE(rec.seen.empty());
}

TEST_F(PushTest, ShouldExplainIsAskedAndTheAnswerKept) {
    start(R"({"push": {"status": "shouldExplain", "answer": "denied"}})");
    listen();
    // No service is set up in this test: asking for authorisation works without one.
    push().requestAuthorisation();
    waitMs(200);
    push().requestAuthorisation();  // decided: the same answer again
    waitMs(200);
    // Two events for one decision: a request made after the answer is known still gets its event,
    // so a caller may wait for it.
    ASSERT_EQ(rec.count(PushNotifications::AUTHORISATION_CHANGED), 2u);
    EXPECT_EQ(rec.data[0].get("status").toString(), PushStatus::DENIED);
    EXPECT_EQ(rec.data[1].get("status").toString(), PushStatus::DENIED);
}

TEST_F(PushTest, PayloadsAreCheckedBeforeTheyReachTheGame) {
    listen();
    EXPECT_TRUE(push().receive(R"({"market_url": "https://example.com/app", "n": [1, 2]})"));
    EXPECT_TRUE(push().receive("not json at all"));  // the game decides; it gets the text
    EXPECT_TRUE(push().receive("[1,2]"));
    // One byte over the limit. Text that is not JSON is let through, as above, so the length is
    // what gets this one refused.
    EXPECT_FALSE(push().receive(std::string(PushNotifications::MAX_PAYLOAD + 1, ' ')));
    EXPECT_FALSE(push().receive(std::string("{\"a\": \"\xff\xfe\"}")));      // not UTF-8
    // The bytes C0 AF spell "/" (2F) in two bytes where one is enough. UTF-8 forbids such forms,
    // which would let a character pass under a second spelling.
    EXPECT_FALSE(push().receive(std::string("{\"a\": \"\xc0\xaf\"}")));      // an overlong form
    // The length is given because a string made from the literal alone stops at the NUL: it would
    // hold the 7 characters {"a":1} and be accepted. Nine takes in the NUL and one character after
    // it.
    EXPECT_FALSE(push().receive(std::string("{\"a\":1}\0{}", 9)));           // a NUL inside
    EXPECT_TRUE(push().receive("{\"t\": \"h\xc3\xa9 \xf0\x9f\x90\xb4\"}"));  // real UTF-8 passes
    EXPECT_TRUE(rec.seen.empty());                                           // delivered between ticks
    ticks(1);
    // Eight payloads were offered and four accepted. ASSERT, because the entries are read by index
    // below.
    ASSERT_EQ(rec.count(PushNotifications::NOTIFICATION), 4u);
    EXPECT_EQ(rec.data[0].get("json").get("market_url").toString(), "https://example.com/app");
    EXPECT_EQ(rec.data[0].get("payload").toString(),
              R"({"market_url": "https://example.com/app", "n": [1, 2]})");
    // When the text does not parse, json is undefined and payload holds the text whole, so a
    // listener must test json before reading from it.
    EXPECT_TRUE(rec.data[1].get("json").isUndefined());
    EXPECT_EQ(rec.data[1].get("payload").toString(), "not json at all");
    EXPECT_EQ(rec.data[2].get("json").length(), 2u);
    EXPECT_EQ(tracedCount("@error push:"), 5u);  // the text-only one and four dropped
    // A device without push receives nothing.
    start(R"({"push": {"supported": false}})");
    listen();
    EXPECT_FALSE(push().receive("{}"));
    ticks(1);
    EXPECT_TRUE(rec.seen.empty());
}

// --- Firebase, rating, the SDK's extension

TEST_F(ServicesTest, FirebaseSwitchesAreTracedOnly) {
    Firebase::initialise();
    Firebase::setCrashCollection(true);
    EXPECT_TRUE(Firebase::initialised());
    EXPECT_TRUE(Firebase::crashCollection());
    EXPECT_TRUE(traced("@firebase init"));
    EXPECT_TRUE(traced("@crashlytics collection on"));
    start(R"({"analytics": {"supported": false}})");
    Firebase::initialise();
    Firebase::setCrashCollection(true);
    // Both were true before the second start(), so false here also shows that nothing of the first
    // half is left over.
    EXPECT_FALSE(Firebase::initialised());
    EXPECT_FALSE(Firebase::crashCollection());
}

TEST_F(ServicesTest, InAppReviewAndTheRateDialog) {
    Recorder r;
    r.listen(rating(), {RatingService::DIALOG_SHOWN, RatingService::RATE, RatingService::LATER,
                        RatingService::NEVER, RatingService::REVIEW_COMPLETE});
    EXPECT_EQ(rating().installerStore(), "com.android.vending");
    EXPECT_TRUE(rating().inAppReviewSupported());
    rating().requestInAppReview();
    waitMs(300);
    EXPECT_EQ(r.seen, (Seen{RatingService::REVIEW_COMPLETE}));
    rating().showRateDialog({"Rate us", "Please", "Rate", "Later", "Never"});
    rating().showRateDialog({});  // one dialog at a time
    waitMs(300);
    // The device names no answer, so LATER is the default. A single DIALOG_SHOWN shows that the
    // second call was dropped, not queued.
    EXPECT_EQ(r.seen,
              (Seen{RatingService::REVIEW_COMPLETE, RatingService::DIALOG_SHOWN, RatingService::LATER}));
    rating().answer("rate");  // the dialog is gone: no second answer
    ticks(1);
    EXPECT_EQ(r.seen.size(), 3u);

    start(R"({"platform": "IOS", "rating": {"answer": "rate", "inAppReview": false}})");
    Recorder ios;
    ios.listen(rating(), {RatingService::RATE, RatingService::REVIEW_COMPLETE});
    EXPECT_EQ(rating().installerStore(), "com.apple");
    rating().requestInAppReview();
    rating().showRateDialog({});
    waitMs(300);
    // DIALOG_SHOWN is not listened for here, hence a list of one. The review request ends without
    // REVIEW_COMPLETE on a device that lacks it, so code must not wait for that event there.
    EXPECT_EQ(ios.seen, (Seen{RatingService::RATE}));
}

TEST_F(ServicesTest, RatingConditionsCountPerVersionAndLast) {
    rating().configure(2, -1, 1, 1);
    rating().applicationLaunched();
    // One launch and no significant event fall short of the conditions; the second launch and the
    // event that follow meet them.
    EXPECT_FALSE(rating().areConditionsMet());
    rating().applicationLaunched();
    rating().incrementSignificantEvent();
    EXPECT_TRUE(rating().areConditionsMet());
    start("{}");
    // The counts outlive start(), which stands for the game being opened again.
    EXPECT_EQ(rating().launches(), 2);
    EXPECT_EQ(rating().significantEvents(), 1);
    start(R"({"versionNumber": "1.0.1"})");  // a new version counts afresh
    EXPECT_EQ(rating().launches(), 0);
    start(R"({"platform": "WIN"})");
    rating().configure(0, -1, 1, 0);
    EXPECT_FALSE(rating().areConditionsMet());  // no rating service on the desktop
}

TEST_F(ServicesTest, PublisherExtension) {
    EXPECT_NO_THROW(OrbtallyPlugin::open());
    EXPECT_EQ(OrbtallyPlugin::nativeVersion(), "1.1.129");
    EXPECT_EQ(OrbtallyPlugin::implementation(), "Android");
    EXPECT_EQ(OrbtallyPlugin::deviceUniqueId(), application().deviceUniqueId());
    EXPECT_NE(OrbtallyPlugin::deviceUniqueId("other"), OrbtallyPlugin::deviceUniqueId());
    start(R"({"platform": "MAC"})");
    // Caught by hand instead of with EXPECT_THROW, because the message is checked too. ADD_FAILURE
    // covers the case where open() returns normally.
    try {
        OrbtallyPlugin::open();
        ADD_FAILURE() << "no extension on the desktop";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "The native extension context could not be created");
    }
    // After the failed open() these calls still answer, with fixed values in place of an error.
    EXPECT_EQ(OrbtallyPlugin::nativeVersion(), "0");
    EXPECT_EQ(OrbtallyPlugin::implementation(), "unknown");
}

// --- Lifecycle and device keys

TEST_F(ServicesTest, LifecycleSendsChangesOnlyAndQuitCanBePrevented) {
    Recorder r;
    r.listen(app(), {rt::Event::ACTIVATE, rt::Event::DEACTIVATE, rt::Event::EXITING});
    app().activate();  // already active
    app().deactivate();
    app().deactivate();
    app().activate();
    EXPECT_EQ(r.seen, (Seen{rt::Event::DEACTIVATE, rt::Event::ACTIVATE}));
    // The name "keep" is the handle by which off() finds this listener again. Left in place, it
    // would prevent the second quit as well.
    app().on(rt::Event::EXITING, std::string("keep"), [](rt::Event& e) { e.preventDefault(); });
    app().quit();
    EXPECT_FALSE(rt->exitRequested());
    app().off(rt::Event::EXITING, std::string("keep"));
    app().quit();
    EXPECT_TRUE(rt->exitRequested());
    // The prevented quit counts too: EXITING is sent first, and whether to exit is decided from
    // what the listeners did with it.
    EXPECT_EQ(r.count(rt::Event::EXITING), 2u);
    EXPECT_EQ(app().applicationId(), "air.com.glimmerfoal.game");
}

TEST_F(ServicesTest, BackQuitsUnlessAListenerPreventsIt) {
    Seen keys;
    // The listener holds this by reference, so changing it below changes what the same listener
    // does with later keys.
    bool prevent = true;
    rt->stage().on(rt::KeyboardEvent::KEY_DOWN, std::string("k"), [&](rt::Event& e) {
        keys.push_back(std::to_string(static_cast<rt::KeyboardEvent&>(e).keyCode));
        if (prevent) e.preventDefault();
    });
    // deviceKey answers false when a listener prevented the key and true otherwise. True does not
    // mean that something happened: Menu and Search give it below without any exit.
    EXPECT_FALSE(deviceKey(rt::Keyboard::BACK));
    EXPECT_FALSE(rt->exitRequested());
    prevent = false;
    EXPECT_TRUE(deviceKey(rt::Keyboard::MENU));
    EXPECT_TRUE(deviceKey(rt::Keyboard::SEARCH));
    EXPECT_FALSE(rt->exitRequested());  // only Back has a system action
    EXPECT_TRUE(deviceKey(rt::Keyboard::BACK));
    EXPECT_TRUE(rt->exitRequested());
    // Four presses, four entries: the prevented Back reached the listener as well.
    EXPECT_EQ(keys.size(), 4u);
}

}  // namespace
