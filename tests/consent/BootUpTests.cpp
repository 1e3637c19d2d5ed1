// The boot controller's start-up: the consent front started one tick after creation, the app
// started when the popups end (or at once when consent was settled before), the advert
// network's form where the variables ask for it, the advertising id, CONSENT_ACQUIRE once and
// isInit only afterwards; and the child rule over all of it.
#include <gtest/gtest.h>

#include "consent/CtrlEU.h"
#include "consent/PrivacyPolicy.h"
#include "runtime/platform/Device.h"
#include "tests/consent/BootTestSupport.h"

using consenttest::adultEU;
using consenttest::Boot;
using game::AdId;
using game::AdvertConsent;
using game::BootUp;
using game::PrivacyPolicy;

TEST(BootUp, EachSingletonFailsBeforeItsInitAndInitReturnsTheSameOne) {
    rt::Runtime r(testsupport::quiet());
    EXPECT_FALSE(BootUp::created());
    for (const auto& instance : std::vector<std::function<void()>>{
             [] { BootUp::instance(); }, [] { AdvertConsent::instance(); }, [] { AdId::instance(); }}) {
        try {
            instance();
            FAIL() << "instance() before init()";
        } catch (const rt::Error& e) {
            EXPECT_STREQ(e.what(), "Call init method first");
        }
    }
    auto first = BootUp::init();
    EXPECT_EQ(BootUp::init(), first);
    EXPECT_EQ(&BootUp::instance(), first.get());
    AdId::init();
    AdId* adId = &AdId::instance();
    AdId::init();
    EXPECT_EQ(&AdId::instance(), adId);
}

TEST(BootUp, OfflineTheBuiltInStartsAChildsAppOnceWithoutAnyId) {
    Boot b;
    b.ticks(1);  // the controller's first tick: the front starts, the description is asked for
    auto& pp = PrivacyPolicy::INS();
    ASSERT_TRUE(pp.started());
    EXPECT_DOUBLE_EQ(pp.popupSize, 1.19);
    EXPECT_DOUBLE_EQ(pp.btnConfigSize, 0.75);
    EXPECT_EQ(pp.btnConfigBorder, -12);
    EXPECT_TRUE(pp.btnConfigMagnetCorner);
    EXPECT_EQ(b.var("str_os").toString(), "AND");
    EXPECT_EQ(b.heard, 0);
    b.ticks(1);  // the error: the built-in runs and its goto=game starts the app, in this tick
    EXPECT_EQ(b.heard, 1);
    EXPECT_FALSE(b.initWhenHeard);  // its listeners still read false
    EXPECT_TRUE(b.boot->isInit());
    b.ticks(200);
    EXPECT_EQ(b.heard, 1);
    EXPECT_EQ(b.count("loadDefaultGlobVar"), 1u);

    // The built-in's values, as "orbEU" keeps them.
    rt::Value level = b.stored("level");
    EXPECT_EQ(level.get("int_coppa").toInt(), 1);
    EXPECT_EQ(level.get("int_fundingchoice").toInt(), 1);
    EXPECT_EQ(level.get("int_skip_fundingchoice").toInt(), 1);
    EXPECT_TRUE(level.get("int_agree").isNull());
    EXPECT_TRUE(b.boot->isChild());
    EXPECT_FALSE(b.boot->isIBA());
    EXPECT_FALSE(b.boot->approximativeRegion().has_value());
    EXPECT_EQ(b.boot->getContentRating(), "");
    EXPECT_EQ(b.boot->root(), b.root.get());
    // A child: nothing asked of the advertising id, no device id, no form.
    EXPECT_FALSE(b.traced("@adid"));
    EXPECT_FALSE(b.traced("@consent"));
    EXPECT_FALSE(b.boot->trackingId().has_value());
    EXPECT_FALSE(b.boot->advertiserId().has_value());
    EXPECT_FALSE(AdvertConsent::instance().getTrackingId().has_value());
    EXPECT_FALSE(AdvertConsent::selectPersonalisedAdsSupported());
    EXPECT_FALSE(AdvertConsent::measureAdPerformanceSupported());
    EXPECT_TRUE(b.bar->visible());
    EXPECT_TRUE(b.traced("[BootUp]  +++[CONSENT_ACQUIRE]:!!!! int_iba=0 str_country=null int_agree=null"));
    EXPECT_TRUE(b.noIdentifierTraced());
}

TEST(BootUp, TheAppWaitsForTheDownloadedPopupsAndSendsTheCallbackWhenTheyEnd) {
    consenttest::ConsentServer server;
    server.description.body = "popup_group:{p1:{ctrl_ok:{onPress:'int_agree=1; goto=game;'}}}";
    Boot b(server.base());
    auto& pp = PrivacyPolicy::INS();
    ASSERT_TRUE(b.tickUntil([&] { return pp.started() && pp.engine()->popupShown(); }));
    EXPECT_FALSE(b.bar->visible());  // the answer hid the loading clip
    b.ticks(200);
    EXPECT_EQ(b.heard, 0);
    auto ok = pp.engine()->curPopUp->getChildByName("ctrl_ok");
    rt::MouseEvent down(rt::MouseEvent::MOUSE_DOWN, true);
    ok->dispatchEvent(down);
    EXPECT_EQ(b.heard, 1);
    EXPECT_TRUE(b.bar->visible());
    ASSERT_TRUE(b.tickUntil([&] { return server.callbacks().size() == 1; }));
    EXPECT_NE(server.callbacks()[0].find("int_agree=1&int_callback=1"), std::string::npos);
    ASSERT_TRUE(b.tickUntil([&] { return pp.getGlobalValue("int_callback").toInt() == 0; }));
}

TEST(BootUp, ConsentSettledBeforeStartsOnTheFirstTickWithoutARequest) {
    Boot b(Boot::Stored{"{}"});
    b.ticks(1);
    EXPECT_EQ(b.heard, 1);
    EXPECT_FALSE(b.traced("/consent.php"));  // the saved (here the built-in) description, no request
}

// With int_agree set but not 1 the start does not wait for the description; its late answer
// must not hide the loading clip that startApp has shown.
TEST(BootUp, ALateAnswerLeavesTheLoadingClipShown) {
    consenttest::ConsentServer server;
    server.description.body = "onStart:' int_bootup=2;'";
    server.hold();
    Boot b(Boot::Stored{R"({"int_agree": 0})", server.base()});
    b.ticks(1);
    EXPECT_EQ(b.heard, 1);  // a child's start: at once
    EXPECT_TRUE(b.bar->visible());
    server.release();
    ASSERT_TRUE(b.tickUntil([&] { return b.var("int_bootup").toInt() == 2; }));
    EXPECT_TRUE(b.bar->visible());
    EXPECT_TRUE(b.traced("[BootUp] the consent service answered after the start: the loading clip stays"));
}

TEST(PrivacyPolicy, VariablesReadTypedByTheirPrefixOnceTheFrontHasStarted) {
    consenttest::Consent t;
    auto& pp = PrivacyPolicy::INS();
    pp.setGlobalValue("int_bootup", 3);
    EXPECT_TRUE(pp.getGlobalValue("int_bootup").isNull());  // nothing before init
    t.start();
    pp.setGlobalValue("int_bootup", "3");
    pp.setGlobalValue("num_scale", "1.5");
    pp.setGlobalValue("bol_shown", 1);
    pp.setGlobalValue("str_country", "EU");
    EXPECT_EQ(pp.getGlobalValue("int_bootup").toInt(), 3);
    EXPECT_TRUE(pp.getGlobalValue("int_bootup").isInt());
    EXPECT_DOUBLE_EQ(pp.getGlobalValue("num_scale").toNumber(), 1.5);
    EXPECT_TRUE(pp.getGlobalValue("bol_shown").isBool());
    EXPECT_EQ(pp.getGlobalValue("str_country").toString(), "EU");
    EXPECT_TRUE(pp.getGlobalValue("int_never_set").isNull());
}
