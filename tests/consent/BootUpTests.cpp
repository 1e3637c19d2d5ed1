// The boot controller as it starts the consent front: one controller per runtime, the app
// started when the popups end (or at once when consent was settled before), with the
// restrictive values of a child's device, CONSENT_ACQUIRE once, isInit only afterwards.
#include <gtest/gtest.h>

#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "consent/PrivacyPolicy.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Preferences.h"
#include "runtime/timeline/MovieClip.h"
#include "tests/consent/ConsentTestSupport.h"

using game::AdvertConsent;
using game::BootUp;
using game::PrivacyPolicy;

TEST(BootUp, OneControllerThatFailsBeforeInit) {
    rt::Runtime r(testsupport::quiet());
    EXPECT_FALSE(BootUp::created());
    try {
        BootUp::instance();
        FAIL() << "instance() before init()";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "Call init method first");
    }
    auto first = BootUp::init();
    EXPECT_EQ(BootUp::init(), first);
    EXPECT_EQ(&BootUp::instance(), first.get());
}

namespace {

struct Boot : consenttest::Consent {
    rt::Ref<BootUp> boot;
    rt::Ref<rt::MovieClip> bar = rt::make<rt::MovieClip>();
    int heard = 0;
    bool initWhenHeard = true;

    explicit Boot(const std::string& url = "http://127.0.0.1:9/", std::filesystem::path dir = {})
        : Consent(url, std::move(dir), [&](auto& d) { d.network.reachable = url != "http://127.0.0.1:9/"; }) {
        bar->setName("bar_content");
        root->addChild(bar);
        boot = BootUp::init();
        root->addChild(boot);
        boot->on(BootUp::CONSENT_ACQUIRE, "test", [this](rt::Event&) {
            ++heard;
            initWhenHeard = boot->isInit();
        });
    }
};

}  // namespace

TEST(BootUp, OfflineTheBuiltInEndsThePopupsAndTheAppStartsOnceWithRestrictiveValues) {
    Boot b;
    b.ticks(1);  // the controller's first tick: the front starts, the description is asked for
    auto& pp = PrivacyPolicy::INS();
    ASSERT_TRUE(pp.started());
    EXPECT_DOUBLE_EQ(pp.popupSize, 1.19);
    EXPECT_DOUBLE_EQ(pp.btnConfigSize, 0.75);
    EXPECT_EQ(pp.btnConfigBorder, -12);
    EXPECT_TRUE(pp.btnConfigMagnetCorner);
    EXPECT_EQ(pp.getGlobalValue("str_os").toString(), "AND");
    EXPECT_EQ(b.heard, 0);
    b.ticks(1);  // the error: the built-in runs and its goto=game starts the app
    EXPECT_EQ(b.heard, 1);
    EXPECT_FALSE(b.initWhenHeard);  // its listeners still read false
    EXPECT_TRUE(b.boot->isInit());
    b.ticks(160);
    EXPECT_EQ(b.heard, 1);
    EXPECT_EQ(b.count("loadDefaultGlobVar"), 1u);

    EXPECT_TRUE(pp.getGlobalValue("int_agree").isNull());
    EXPECT_TRUE(pp.getGlobalValue("int_coppa").isInt());
    EXPECT_TRUE(b.boot->isCoppa() && b.boot->isCoppaEU() && b.boot->isCoppaWR());
    EXPECT_FALSE(b.boot->isIBA());
    EXPECT_EQ(b.boot->getContentRating(), "G");
    EXPECT_EQ(b.boot->os(), "AND");
    EXPECT_EQ(b.boot->root(), b.root.get());
    EXPECT_FALSE(AdvertConsent::selectPersonalisedAdsSupported());
    EXPECT_FALSE(AdvertConsent::storageSupported());
    EXPECT_TRUE(b.bar->visible());
    EXPECT_TRUE(std::any_of(b.lines.begin(), b.lines.end(),
                            [](auto& l) { return l.rfind("[BootUp]  +++[CONSENT_ACQUIRE]:!!!!", 0) == 0; }));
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

TEST(BootUp, ConsentSettledBeforeStartsTheAppOnTheFirstTick) {
    auto dir = testsupport::freshDir("boot-agreed");
    testsupport::spit(dir / "stores" / "orbEU.json", R"({"level": {"int_agree": 1}})");
    Boot b("http://127.0.0.1:9/", dir);
    b.ticks(1);
    EXPECT_EQ(b.heard, 1);
    EXPECT_FALSE(b.traced("/consent.php"));  // the saved (here the built-in) description, no request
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

// The consent rights by zone, age and the publisher strings (purposes 1, 3, 4, 7).
TEST(AdvertConsent, RightsFollowTheZoneTheAgeAndThePublisherBits) {
    struct Case {
        const char* name;
        const char* country;  // nullptr: unset
        bool coppa;
        const char* consent;
        const char* interests;
        bool storage, create, select, measure;
    } cases[] = {
        {"outside the EU, of age", "US", false, "", "", true, true, true, true},
        {"outside the EU, a child", nullptr, true, "", "", true, true, true, false},
        {"EU, a child", "EU", true, "1111111111", "1111111111", false, false, false, false},
        {"EU, of age, all bits", "EU", false, "1111111111", "1111111111", true, true, true, true},
        {"EU, of age, purpose 1 only", "EU", false, "1000000000", "0000000000", true, false, false, false},
        {"EU, of age, no storage", "EU", false, "0000000000", "0011001000", false, false, false, false},
    };
    for (const auto& c : cases) {
        consenttest::Consent t;
        t.start();
        auto& pp = PrivacyPolicy::INS();
        if (c.country) pp.setGlobalValue("str_country", c.country);
        pp.setGlobalValue("int_coppa", c.coppa ? 1 : 0);
        auto& prefs = rt::platform::application();
        prefs.writeShared(
            {{"IABTCF_PublisherConsent", c.consent}, {"IABTCF_PublisherLegitimateInterests", c.interests}});
        EXPECT_EQ(AdvertConsent::storageSupported(), c.storage) << c.name;
        EXPECT_EQ(AdvertConsent::createPersonalisedAdsSupported(), c.create) << c.name;
        EXPECT_EQ(AdvertConsent::selectPersonalisedAdsSupported(), c.select) << c.name;
        EXPECT_EQ(AdvertConsent::measureAdPerformanceSupported(), c.measure) << c.name;
    }
}
