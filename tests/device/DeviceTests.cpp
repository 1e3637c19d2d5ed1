// The rate box and the busy flag it shares on the simulated device services, with
// a stand-in root that records what they ask of it.
#include <gtest/gtest.h>

#include "consent/BootUp.h"
#include "device/AdMobAsV3.h"
#include "device/AdvertRequest.h"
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

// The busy flag is shared: an advert answered while the rate box's review still holds the flag
// leaves it set, and it clears when the last holder lets go.
TEST(RateBoxExample, AnAdvertEndingWithinTheReviewsTenSecondsLeavesTheFlagSet) {
    Device dev;
    auto ads = dev.adverts();
    dev.waitMs(2500);
    auto box = rt::make<game::RateBoxExample>();
    box->showRatingDialog();  // in-app review: ten seconds
    game::AdvertRequest request;
    int answers = 0;
    request.rewarded(ads, [&](const game::AdvertOutcome&) { ++answers; });
    EXPECT_EQ(dev.holders(), 2);
    dev.ticks(1);
    rt::platform::ads().showing()->close(true);
    dev.ticks(2);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(dev.busy());  // the review's hold
    EXPECT_EQ(dev.holders(), 1);
    dev.waitMs(10000);
    EXPECT_FALSE(dev.busy());
    EXPECT_EQ(dev.holders(), 0);
}
