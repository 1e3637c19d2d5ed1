// The start in each consent state a description can leave: the advert network's form or not,
// the advertising id or not, the interest-based flag, the publisher strings forced for the old
// method, the device id, and the four rights they add up to; then the faults of a start that
// the design leaves open (an id that never answers, a second answer, the busy flag, consent
// withdrawn later, a missing extension) and what the publisher SDK plugs in.
#include <gtest/gtest.h>

#include "consent/CtrlEU.h"
#include "consent/PrivacyPolicy.h"
#include "runtime/platform/Device.h"
#include "tests/consent/BootTestSupport.h"

using consenttest::adultEU;
using consenttest::Boot;
using consenttest::Tweak;
using game::AdId;
using game::AdvertConsent;
using game::BootUp;

namespace {

Tweak publisherStrings(const char* consent, const char* interests) {
    return [=](rt::platform::DeviceProfile& d) {
        d.preferences = {{"IABTCF_PublisherConsent", consent},
                         {"IABTCF_PublisherLegitimateInterests", interests}};
    };
}

}  // namespace

TEST(BootStates, EachConsentStateGivesItsFormIdsFlagsAndRights) {
    const std::string childEU =
        R"({"str_country": "EU", "int_coppa": 0, "int_coppa_eu": 1, "int_coppa_wr": 0, "int_fundingchoice": 1,
            "int_skip_fundingchoice": 0, "int_iba": 1})";
    // update: the form's under-age tag ("-": no form request); shown: the form showed; adid: the
    // identifier requests; forced: the old method's publisher strings; id: a device id is held;
    // rights: storage, create, select, measure.
    struct Row {
        const char* name;
        std::string level;
        Tweak tweak;
        const char* want;
    } rows[] = {
        {"adult in the EU, form asked, consent required",
         adultEU(R"("int_fundingchoice": 1, "int_skip_fundingchoice": 0, "int_iba": 1)"),
         {},
         "update=0 shown=1 adid=1 iba=1 forced=- id=1 rights=1111"},
        {"adult in the EU, form asked, consent obtained before",
         adultEU(R"("int_fundingchoice": 1, "int_iba": 1)"),
         [](auto& d) {
             d.consent.status = 3;
             publisherStrings("1", "")(d);
         },
         "update=0 shown=0 adid=1 iba=1 forced=- id=1 rights=1000"},
        {"under age in the EU: the form is tagged, no id",
         childEU,
         {},
         "update=1 shown=1 adid=0 iba=0 forced=- id=0 rights=0000"},
        {"adult in the EU, old method, id limited", adultEU(R"("int_fundingchoice": 0, "int_iba": 1)"),
         [](auto& d) { d.adId.limited = true; }, "update=- shown=0 adid=1 iba=0 forced=NPA id=1 rights=0000"},
        {"adult in the EU, old method",
         adultEU(R"("int_iba": 1)"),
         {},
         "update=- shown=0 adid=1 iba=1 forced=IBA id=1 rights=1111"},
        {"adult in the EU, int_fundingchoice 2: no form, nothing forced",
         adultEU(R"("int_fundingchoice": 2, "int_iba": 1)"), publisherStrings("1", "0010000"),
         "update=- shown=0 adid=1 iba=1 forced=- id=1 rights=1100"},
        {"adult in the EU, form skipped",
         adultEU(R"("int_fundingchoice": 1, "int_skip_fundingchoice": 1, "int_iba": 1)"),
         publisherStrings("", "0001000"), "update=- shown=0 adid=1 iba=1 forced=- id=1 rights=0000"},
        {"adult outside the EU",
         R"({"str_country": "US", "int_coppa": 0, "int_coppa_eu": 0, "int_coppa_wr": 0, "int_iba": 1})",
         {},
         "update=- shown=0 adid=1 iba=1 forced=- id=1 rights=1111"},
        {"no coppa flag settled, outside the EU: a child",
         R"({"str_country": "US", "int_iba": 1})",
         {},
         "update=- shown=0 adid=0 iba=0 forced=- id=0 rights=1000"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Boot b(Boot::Stored{row.level}, row.tweak);
        ASSERT_TRUE(b.acquired());
        std::string update = "-";
        for (const char* tag : {"0", "1"})
            if (b.traced(std::string("@consent update underAge=") + tag)) update = tag;
        std::string forced = "-";
        for (const char* kind : {"IBA", "NPA"})
            if (b.traced(std::string("[BootUp] WE FORCE OLD CONFIG ") + kind)) forced = kind;
        auto bit = [](bool v) { return v ? "1" : "0"; };
        EXPECT_EQ("update=" + update + " shown=" + bit(b.traced("@consent show-form")) +
                      " adid=" + std::to_string(b.count("@adid identifier request")) +
                      " iba=" + bit(b.boot->isIBA()) + " forced=" + forced +
                      " id=" + bit(b.boot->trackingId().has_value()) + " rights=" + consenttest::rightsBits(),
                  row.want);
        EXPECT_FALSE(b.traced("@adid authorisation request"));  // no prompt off iOS
        EXPECT_EQ(b.var("int_iba").toInt(), b.boot->isIBA() ? 1 : 0);
        EXPECT_EQ(b.boot->advertiserId().has_value(), b.traced("@adid identifier present"));
        b.waitMs(6000);  // nothing more comes: no second start, no stray guard
        EXPECT_EQ(b.heard, 1);
        EXPECT_EQ(b.count("+++[CONSENT_ACQUIRE]"), 1u);
        EXPECT_EQ(b.count("@error [A"), 0u);  // neither [AdId] nor [AdvertConsent]
        EXPECT_TRUE(b.noIdentifierTraced());
    }
}

// The first form of a player in the EU: asked when the description's popups end, dismissed,
// int_agree 1 and the strings read again before COMPLETED, then one advertising-id request.
TEST(BootStates, TheFormsDismissalSetsTheAnswerAndReadsTheStringsBeforeCompleted) {
    consenttest::ConsentServer server;
    server.description.body =
        "onStart:' str_country=str_EU; int_coppa=0; int_coppa_eu=0; int_coppa_wr=0; int_fundingchoice=1; "
        "int_skip_fundingchoice=0; int_iba=1; goto=game;'";
    Boot b(server.base(), [](auto& d) { d.consent.tcf["IABTCF_PublisherLegitimateInterests"] = "1000000"; });
    std::vector<std::string> order;
    AdvertConsent::addEventListener(AdvertConsent::COMPLETED, rt::ListenerId::keyed("test"), [&](rt::Event&) {
        auto& ac = AdvertConsent::instance();
        order.push_back("completed agree=" + b.var("int_agree").toString() +
                        " li0=" + std::to_string(ac.publisherLegitimateInterest()[0]) +
                        " li2=" + std::to_string(ac.publisherLegitimateInterest()[2]));
    });
    ASSERT_TRUE(b.tickUntil([&] { return b.traced("@consent show-form"); }));
    EXPECT_TRUE(b.traced("@consent update underAge=0"));
    EXPECT_TRUE(b.busy());  // the request holds the flag while the form shows
    EXPECT_TRUE(b.var("int_agree").isNull());
    EXPECT_FALSE(b.traced("@adid"));
    ASSERT_TRUE(b.acquired());
    EXPECT_EQ(order, (std::vector<std::string>{"completed agree=1 li0=1 li2=0"}));
    EXPECT_FALSE(b.busy());
    EXPECT_EQ(b.count("@adid identifier request"), 1u);
    EXPECT_TRUE(b.boot->isIBA());
    EXPECT_EQ(consenttest::rightsBits(), "1000") << "after the form";
    EXPECT_TRUE(b.noIdentifierTraced());
}

TEST(BootStates, AnAdvertisingIdThatNeverAnswersEndsAfterFiveSecondsAndALaterAnswerChangesNothing) {
    Boot b(Boot::Stored{adultEU(R"("int_iba": 1)")}, [](auto& d) { d.adId.responds = false; });
    b.ticks(145);  // 4.8 s
    EXPECT_EQ(b.heard, 0);
    ASSERT_TRUE(b.acquired());
    EXPECT_EQ(b.errors("[AdId] Timer triggered, IDFA is still NULL FORCE DISPATCH event"), 1u);
    EXPECT_FALSE(b.boot->advertiserId().has_value());
    EXPECT_FALSE(b.boot->isIBA());
    EXPECT_EQ(b.var("int_iba").toInt(), 0);

    // The same request answered once more, now with an id: the start stays as it was.
    auto d = rt::platform::device();
    d.adId.responds = true;
    rt::platform::setDevice(d);
    int events = 0;
    AdId::addEventListener(AdId::IDFA_RECEIVED, rt::ListenerId::keyed("test"), [&](rt::Event&) { ++events; });
    AdId::instance().loadIDFA();
    b.waitMs(400);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(AdId::instance().id().has_value());
    EXPECT_FALSE(b.boot->advertiserId().has_value());
    EXPECT_FALSE(b.boot->isIBA());
    EXPECT_EQ(b.heard, 1);
    EXPECT_TRUE(b.noIdentifierTraced());
}

// The form request owns the busy flag: set while it waits, cleared at COMPLETED, so the
// resume dialog works again; requests from the consent button that overlap run one after the
// other, and no busy timer outlives its request.
TEST(BootStates, EveryFormRequestClearsTheBusyFlagAtItsEndAndOverlappingOnesFollowEachOther) {
    Boot b(Boot::Stored{adultEU(R"("int_fundingchoice": 1, "int_skip_fundingchoice": 0, "int_iba": 1)")});
    b.ticks(1);
    EXPECT_TRUE(b.busy());
    ASSERT_TRUE(b.acquired());
    EXPECT_FALSE(b.busy());

    int completed = 0;
    AdvertConsent::addEventListener(AdvertConsent::COMPLETED, rt::ListenerId::keyed("test"),
                                    [&](rt::Event&) { ++completed; });
    auto* engine = game::PrivacyPolicy::INS().engine();
    engine->showSettings();  // the consent button: the form again, for status 3
    engine->showSettings();  // pressed again before the form is up
    EXPECT_TRUE(b.traced("[AdvertConsent] a consent form request is on its way: this one follows it"));
    b.waitMs(300);
    EXPECT_TRUE(b.busy());
    b.waitMs(3000);
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(b.count("@consent show-form"), 3u);  // start-up, then both requests (status 3 now)
    EXPECT_FALSE(AdvertConsent::instance().requestRunning());
    EXPECT_FALSE(b.busy());
    b.waitMs(1000);
    EXPECT_FALSE(b.busy());  // no orphaned timer sets it again
    EXPECT_EQ(b.count("rights reloaded"), 2u);
    EXPECT_EQ(b.heard, 1);
}

// Popups opened later from the consent button that end with other values take effect at once.
TEST(BootStates, ConsentChangedLaterTakesEffectWithoutARestart) {
    Boot b(Boot::Stored{adultEU(R"("int_iba": 1)")});
    ASSERT_TRUE(b.acquired());
    EXPECT_TRUE(b.boot->isIBA());
    EXPECT_EQ(consenttest::rightsBits(), "1111") << "at start";
    auto* engine = game::PrivacyPolicy::INS().engine();

    b.front().setGlobalValue("int_iba", 0);
    engine->toGame();
    EXPECT_FALSE(b.boot->isIBA());
    EXPECT_EQ(b.count("[BootUp] WE FORCE OLD CONFIG NPA"), 1u);
    EXPECT_EQ(consenttest::rightsBits(), "0000") << "personalised adverts withdrawn";

    b.front().setGlobalValue("int_iba", 1);
    engine->toGame();
    EXPECT_TRUE(b.boot->isIBA());
    EXPECT_EQ(consenttest::rightsBits(), "1111") << "given again";

    b.front().setGlobalValue("int_coppa", 1);
    engine->toGame();
    EXPECT_FALSE(AdvertConsent::instance().ageToConsent());
    // Nothing of the ids stays with a child, and int_iba 1 no longer personalises adverts.
    EXPECT_FALSE(b.boot->trackingId().has_value());
    EXPECT_FALSE(b.boot->advertiserId().has_value());
    EXPECT_FALSE(AdvertConsent::instance().getTrackingId().has_value());
    EXPECT_FALSE(b.boot->isIBA());
    EXPECT_EQ(b.var("int_iba").toInt(), 0);
    EXPECT_EQ(consenttest::rightsBits(), "0000") << "a child now";
    EXPECT_EQ(b.heard, 1);
    EXPECT_EQ(b.count("requestIDFA from BootUp"), 1u);
}

TEST(BootStates, WhatThePublisherSdkPlugsInIsCalledOnlyWhereItMay) {
    struct Row {
        const char* name;
        std::string level;
        const char* platform;
        bool scanned;
    } rows[] = {
        {"adult on Android", adultEU(R"("str_app_ids": "a,b", "str_keys": "k1,k2")"), "AND", true},
        {"adult on iOS", adultEU(R"("str_app_ids": "a,b", "str_keys": "k1,k2")"), "IOS", false},
        {"a child", R"({"str_app_ids": "a,b", "str_keys": "k1,k2"})", "AND", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Boot b(Boot::Stored{row.level}, [&](auto& d) { d.platform = row.platform; });
        std::vector<std::string> calls;
        auto& sdk = BootUp::sdkHooks();
        sdk.appGroupInit = [&] {
            calls.push_back(std::string("appGroup started=") + (b.front().started() ? "1" : "0"));
        };
        sdk.scanInstalledGames = [&](const std::string& ids, const std::string& keys) {
            calls.push_back("scan " + ids + " " + keys);
        };
        sdk.inited = [] { return true; };
        game::CtrlEU::hooks().reloadStorageRights = [&] {
            calls.push_back("reload");
            return true;
        };
        ASSERT_TRUE(b.acquired());
        std::vector<std::string> want{"appGroup started=0"};
        if (row.level.find("int_coppa") != std::string::npos) want.push_back("reload");  // after the forcing
        if (row.scanned) want.push_back("scan a,b k1,k2");
        EXPECT_EQ(calls, want);
    }
}

TEST(BootStates, WithoutTheApplicationExtensionThereIsNoDeviceIdAndNoStringIsRead) {
    Boot b(Boot::Stored{adultEU(R"("int_fundingchoice": 1, "int_skip_fundingchoice": 1, "int_iba": 1)")},
           [](auto& d) {
               d.application.supported = false;
               publisherStrings("1111111111", "1111111111")(d);
           });
    ASSERT_TRUE(b.acquired());
    EXPECT_EQ(b.errors("[BootUp] the application extension is not supported"), 1u);
    EXPECT_FALSE(b.boot->trackingId().has_value());
    EXPECT_FALSE(b.traced("IAB TCF:"));
    EXPECT_EQ(consenttest::rightsBits(), "0000") << "no strings read in the EU";
    EXPECT_TRUE(b.noIdentifierTraced());
}
