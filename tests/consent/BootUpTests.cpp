// The boot controller's first form: one controller per runtime, consent settled offline with
// the restrictive values of a child's device, CONSENT_ACQUIRE once, isInit only afterwards.
#include <gtest/gtest.h>

#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "consent/PrivacyPolicy.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Preferences.h"
#include "runtime/timeline/MovieClip.h"
#include "tests/support/TestSupport.h"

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

TEST(BootUp, ConsentIsAcquiredOnceOnTheFirstFrameWithRestrictiveValues) {
    std::vector<std::string> lines;
    rt::Runtime r(testsupport::quiet(&lines));
    auto root = rt::make<rt::MovieClip>();
    r.stage().addChild(root);
    auto boot = BootUp::init();
    root->addChild(boot);
    int heard = 0;
    bool initWhenHeard = true;
    boot->on(BootUp::CONSENT_ACQUIRE, "test", [&](rt::Event&) {
        ++heard;
        initWhenHeard = boot->isInit();
    });
    EXPECT_TRUE(PrivacyPolicy::INS().getGlobalValue("int_coppa").isNull());  // unset before
    r.tick();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(initWhenHeard);  // its listeners still read false
    EXPECT_TRUE(boot->isInit());
    testsupport::ticks(r, 5);
    EXPECT_EQ(heard, 1);

    auto& pp = PrivacyPolicy::INS();
    EXPECT_TRUE(pp.getGlobalValue("int_agree").isNull());
    EXPECT_TRUE(pp.getGlobalValue("int_coppa").isInt());
    EXPECT_TRUE(boot->isCoppa() && boot->isCoppaEU() && boot->isCoppaWR());
    EXPECT_FALSE(boot->isIBA());
    EXPECT_EQ(boot->getContentRating(), "G");
    EXPECT_EQ(boot->os(), "AND");
    EXPECT_EQ(boot->root(), root.get());
    EXPECT_FALSE(AdvertConsent::selectPersonalisedAdsSupported());
    EXPECT_FALSE(AdvertConsent::storageSupported());
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](auto& l) { return l.rfind("[BootUp]  +++[CONSENT_ACQUIRE]:!!!!", 0) == 0; }));
}

TEST(PrivacyPolicy, VariablesReadTypedByTheirPrefix) {
    rt::Runtime r(testsupport::quiet());
    auto& pp = PrivacyPolicy::INS();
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
        rt::Runtime r(testsupport::quiet());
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
