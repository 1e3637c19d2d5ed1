// The advert network's consent form and the four consent rights: the rights as one table of
// publisher strings, zones and ages (worked out from the purposes each right reads: storage
// purpose 1 from either string, create 3, select 4 and measure 7 from the legitimate-interest
// string alone, never for a child), then every end a form request can have.
#include <gtest/gtest.h>

#include "consent/PrivacyPolicy.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/Network.h"
#include "tests/consent/BootTestSupport.h"

using consenttest::Boot;
using game::AdvertConsent;

TEST(AdvertConsent, RightsFromThePublisherStringsTheZoneAndTheAge) {
    // want: storage, create, select, measure; " refused" when a string is no TCF purpose string
    // (one traced error).
    struct Row {
        const char* name;
        const char* country;  // nullptr: unset
        const char* coppa;    // the three flags: "000" of age, "100" one raised, "" none settled
        const char* consent;  // IABTCF_PublisherConsent
        const char* interests;
        bool analytics;  // int_unique_id_analytics_allowed
        const char* want;
    } rows[] = {
        {"outside the EU, of age", "US", "000", "", "", false, "1111"},
        {"outside the EU, a coppa flag", "US", "100", "1111111111", "1111111111", true, "1000"},
        {"outside the EU, no flag settled", nullptr, "", "", "", false, "1000"},
        {"EU, a coppa flag", "EU", "001", "1111111111", "1111111111", true, "0000"},
        {"EU, purpose consent 1 only", "EU", "000", "1", "", false, "1000"},
        {"EU, seven legitimate interests", "EU", "000", "", "1111111", false, "1111"},
        {"EU, purpose 3 without 4", "EU", "000", "1", "0010000", false, "1100"},
        {"EU, purpose 4 without 3", "EU", "000", "1", "0001000", false, "1010"},
        {"EU, purpose 7 alone", "EU", "000", "1", "0000001", false, "1001"},
        {"EU, purposes 3 4 7 in consent only", "EU", "000", "1011001", "1000000", false, "1000"},
        {"EU, interests without storage", "EU", "000", "0", "0011001", false, "0000"},
        {"EU, unique-id analytics", "EU", "000", "", "", true, "0001"},
        {"EU, a short string", "EU", "000", "", "111", false, "1100"},
        {"EU, characters after the tenth ignored", "EU", "000", "", "000000000011", false, "0000"},
        {"EU, a damaged consent string", "EU", "000", "1x", "", false, "0000 refused"},
        {"EU, an overlong interest string", "EU", "000", "", "1111111111111111111111111", false,
         "0000 refused"},
    };
    Boot b(Boot::Stored{"{}"});
    ASSERT_TRUE(b.acquired());
    auto& pp = b.front();
    auto& ac = AdvertConsent::instance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        pp.setGlobalValue("str_country", row.country ? rt::Value(row.country) : rt::Value(rt::null));
        const char* names[] = {"int_coppa", "int_coppa_eu", "int_coppa_wr"};
        for (int i = 0; i < 3; ++i)
            pp.setGlobalValue(names[i], *row.coppa ? rt::Value(row.coppa[i] - '0') : rt::Value(rt::null));
        pp.setGlobalValue("int_unique_id_analytics_allowed", row.analytics ? 1 : 0);
        rt::platform::application().writeShared({{"IABTCF_PublisherConsent", row.consent},
                                                 {"IABTCF_PublisherLegitimateInterests", row.interests}});
        size_t errorsBefore = b.errors("[AdvertConsent]");
        ac.settleBaseFlags();
        ac.loadTFCSettings();
        ac.loadTFCSettings();  // read again: a damaged value is traced once
        size_t refused = b.errors("[AdvertConsent]") - errorsBefore;
        EXPECT_EQ(consenttest::rightsBits() + (refused == 1 ? " refused"
                                               : refused    ? " refused more"
                                                            : ""),
                  row.want);
        EXPECT_TRUE(AdvertConsent::basicAdsSupported());
    }
}

// The advert network's form refuses personalised adverts unless its purpose consents grant
// storage, a profile and its use (purposes 1, 3 and 4); nothing written refuses nothing. Read
// at every age and zone, as the rights of outside the EU ignore the strings.
TEST(AdvertConsent, TheFormsPurposeConsentsRefusePersonalisedAdverts) {
    struct Row {
        const char* purposes;  // IABTCF_PurposeConsents
        bool refused;
    } rows[] = {
        {"", false},           {"1111111111", false}, {"1011", false},     {"0000000000", true},
        {"1101111111", true},  {"1110111111", true},  {"0111111111", true}, {"111", true},
    };
    Boot b(Boot::Stored{"{}"});
    ASSERT_TRUE(b.acquired());
    auto& ac = AdvertConsent::instance();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.purposes);
        rt::platform::application().writeShared({{"IABTCF_PurposeConsents", row.purposes}});
        ac.loadTFCSettings();
        EXPECT_EQ(AdvertConsent::personalisedAdsRefused(), row.refused);
    }
}

TEST(AdvertConsent, APurposeListTakesTheFirstTenCharactersAndOnlyOnesCount) {
    using P = AdvertConsent::Purposes;
    EXPECT_EQ(AdvertConsent::purposes(""), P{});
    EXPECT_EQ(AdvertConsent::purposes("101"), (P{true, false, true}));
    EXPECT_EQ(AdvertConsent::purposes("11111111110"),
              (P{true, true, true, true, true, true, true, true, true, true}));
    EXPECT_EQ(AdvertConsent::purposes("0000000001"),
              (P{false, false, false, false, false, false, false, false, false, true}));
}

// Every end of a request dispatches COMPLETED once, clears the busy flag and leaves no timer.
TEST(AdvertConsent, EveryEndOfAFormRequestCompletesOnce) {
    struct Row {
        const char* name;
        consenttest::Tweak tweak;
        bool offline;
        bool shown;
        bool agreed;        // int_agree 1 after it
        bool reread;        // the strings were read again
        const char* error;  // the traced error, or nullptr
    } rows[] = {
        {"dismissed", {}, false, true, true, true, nullptr},
        {"status other than asked", [](auto& d) { d.consent.status = 3; }, false, false, false, true,
         nullptr},
        {"no form available", [](auto& d) { d.consent.formAvailable = false; }, false, false, false, true,
         nullptr},
        {"update fails",
         [](auto& d) {
             d.consent.updateFails = true;
             d.consent.errorCode = 7;
             d.consent.errorMessage = "no";
         },
         false, false, false, false, "[AdvertConsent] ERROR: [7] no"},
        {"offline", {}, true, false, false, false, "[AdvertConsent] ERROR: [2] network unreachable"},
        {"load fails", [](auto& d) { d.consent.loadFails = true; }, false, false, false, false,
         "[AdvertConsent] the consent form could not be loaded: [1]"},
        {"show fails", [](auto& d) { d.consent.showFails = true; }, false, false, false, true,
         "[AdvertConsent] the consent form could not be shown: [3]"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // An adult in the EU who has settled consent before without the form; the strings in the
        // preferences grant nothing at the start.
        Boot b(Boot::Stored{consenttest::adultEU(R"("int_fundingchoice": 2)")}, [&](auto& d) {
            d.preferences = {{"IABTCF_PublisherConsent", "0"}};
            if (row.tweak) row.tweak(d);
        });
        ASSERT_TRUE(b.acquired());
        if (row.offline) rt::platform::network().setReachable(false);
        auto& ac = AdvertConsent::instance();
        std::vector<bool> storageAtCompleted;
        AdvertConsent::addEventListener(
            AdvertConsent::COMPLETED, rt::ListenerId::keyed("test"),
            [&](rt::Event&) { storageAtCompleted.push_back(AdvertConsent::storageSupported()); });
        b.front().setGlobalValue("int_agree", rt::null);
        // Written behind the lists' back: only a re-read at the end of the request sees it.
        rt::platform::application().writeShared("IABTCF_PublisherConsent", "1");
        ac.loadConsent();
        EXPECT_TRUE(ac.requestRunning());
        b.waitMs(1500);
        ASSERT_EQ(storageAtCompleted.size(), 1u);
        EXPECT_EQ(b.traced("@consent dismissed"), row.shown);
        EXPECT_EQ(b.var("int_agree").toInt() == 1, row.agreed);
        EXPECT_EQ(storageAtCompleted[0], row.reread);
        EXPECT_FALSE(ac.requestRunning());
        EXPECT_FALSE(b.busy());
        EXPECT_EQ(b.errors("[AdvertConsent]"), row.error ? 1u : 0u);
        if (row.error) {
            EXPECT_TRUE(b.traced(std::string("@error ") + row.error));
        }
        b.waitMs(500);
        EXPECT_FALSE(b.busy());
        EXPECT_EQ(storageAtCompleted.size(), 1u);
    }
}

TEST(AdvertConsent, WithoutTheAdvertExtensionEveryRequestCompletesAtOnce) {
    Boot b(Boot::Stored{consenttest::adultEU(R"("int_fundingchoice": 1, "int_skip_fundingchoice": 0)")},
           [](auto& d) {
               d.ads.supported = false;
               d.adId.supported = false;
           });
    int completedInsideInit = -1;
    AdvertConsent::addEventListener(AdvertConsent::COMPLETED, rt::ListenerId::keyed("test"), [&](rt::Event&) {
        if (completedInsideInit < 0) completedInsideInit = AdvertConsent::created() ? 1 : 0;
    });
    b.ticks(1);  // the whole chain runs in the controller's first tick
    EXPECT_EQ(b.heard, 1);
    EXPECT_EQ(completedInsideInit, 1);  // the instance was valid while its creation reported
    EXPECT_FALSE(b.traced("@consent"));
    int completed = 0;
    AdvertConsent::addEventListener(AdvertConsent::COMPLETED, rt::ListenerId::keyed("count"),
                                    [&](rt::Event&) { ++completed; });
    AdvertConsent::instance().loadConsent(3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(AdvertConsent::instance().showStatus(), 3);
}
