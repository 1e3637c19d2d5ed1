// The rate-us box and its button on the simulated rating service: the in-app review's sequence
// per installer store, the launch counted once a run, the per-version store and the button.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/RateBoxExample.h"
#include "device/RateUsBtn.h"
#include "device/Register.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Rating.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/timeline/Library.h"
#include "tests/device/DeviceTestSupport.h"

using devicetest::Device;
using game::RateBoxExample;

// Each row: what each of five calls shows ("i" the in-app review, "d" the service's dialog), the
// limit test after each, and after which call "reviewLimitReached" comes (0: never).
TEST(RateBoxExample, EachInstallerStoreHasItsSequenceOfReviewsAndDialogs) {
    struct Case {
        const char* store;
        const char* shows;
        const char* limit;
        int limitEventAfter;
        const char* implementation;
    } cases[] = {
        {"com.apple", "iiiid", "0001" "1", 4, "iOS"},
        {"com.android.vending", "iiddd", "11111", 0, "Android"},
        {"", "iiddd", "00000", 0, "iOS"},
        {"com.amazon.venezia", "ddddd", "00000", 0, "Android"},
    };
    for (const auto& c : cases) {
        Device dev([&](rt::platform::DeviceProfile& d) { d.rating.store = c.store; });
        auto box = rt::make<RateBoxExample>();
        EXPECT_EQ(box->implementation(), c.implementation) << c.store;
        int limitEventAt = 0;
        box->on(RateBoxExample::REVIEW_LIMIT_REACHED, "count", [&](rt::Event&) { limitEventAt = int(dev.count("in-app review requested")); });
        for (int i = 0; i < 5; ++i) {
            size_t reviews = dev.count("in-app review requested"), dialogs = dev.count("[RateBox] rate dialog");
            box->showRatingDialog();
            bool inApp = dev.count("in-app review requested") == reviews + 1;
            EXPECT_EQ(inApp ? 'i' : 'd', c.shows[i]) << c.store << " call " << i + 1;
            EXPECT_EQ(dev.count("[RateBox] rate dialog") == dialogs + 1, !inApp) << c.store << " call " << i + 1;
            EXPECT_EQ(box->isRatingControllerLimitReached(), c.limit[i] == '1') << c.store << " call " << i + 1;
            dev.waitMs(400);  // the service's answer to a dialog: later
        }
        EXPECT_EQ(limitEventAt, c.limitEventAfter) << c.store;
        EXPECT_FALSE(box->didRateCurrentVersion()) << c.store;
    }
}

// Two reviews within ten seconds: the flag holds until ten seconds after the second.
TEST(RateBoxExample, TheBusyFlagHoldsTenSecondsAfterTheLastReview) {
    Device dev;
    auto box = rt::make<RateBoxExample>();
    box->showRatingDialog();
    dev.waitMs(6000);
    box->showRatingDialog();
    dev.waitMs(5000);  // the first review's ten seconds are over
    EXPECT_TRUE(dev.busy());
    dev.waitMs(5100);
    EXPECT_FALSE(dev.busy());
    EXPECT_EQ(dev.holders(), 0);
}

namespace {

// One run of the game on a data folder that outlives it, so a later run finds its stores.
struct GameRun {
    std::vector<std::string> lines;
    rt::Runtime r;
    explicit GameRun(const std::filesystem::path& data, const std::string& version = "1.0.0",
                 const std::string& answer = "later")
        : r([&] {
              auto o = testsupport::quiet(&lines);
              o.dataDir = data.string();
              return o;
          }()) {
        rt::platform::DeviceProfile d = rt::platform::device();
        d.rating.store = "com.amazon.venezia";  // the service's own dialog on every call
        d.rating.answer = answer;
        d.versionNumber = version;
        rt::platform::setDevice(d);
        game::registerDeviceClasses(r.classes());
        r.library().loadBuiltIn();
    }
    void waitMs(double ms) { testsupport::ticks(r, int(ms * 30 / 1000) + 1); }
};

}  // namespace

// The launch counts once a run, at the first activation; the counts are the version's.
TEST(RateBoxExample, ALaunchCountsOnceARunAndTheConditionsNeedTwoAndAnEvent) {
    auto data = testsupport::freshDir("ratebox-launch");
    {
        GameRun run(data);
        auto box = rt::make<RateBoxExample>();
        for (int i = 0; i < 3; ++i) {
            rt::platform::app().deactivate();
            rt::platform::app().activate();
        }
        EXPECT_EQ(rt::platform::rating().launches(), 1);
        box->incrementEventCounter();
        EXPECT_FALSE(box->areRatingConditionsMet());
    }
    GameRun run(data);
    rt::platform::app().deactivate();  // a box made in the background counts at the activation
    auto box = rt::make<RateBoxExample>();
    EXPECT_EQ(rt::platform::rating().launches(), 1);
    rt::platform::app().activate();
    EXPECT_EQ(rt::platform::rating().launches(), 2);
    box->incrementEventCounter();
    EXPECT_TRUE(box->areRatingConditionsMet());
}

// Rating in the service's dialog: "didRate", stored for this version only; the button hides.
TEST(RateBoxExample, RatingIsKeptPerVersionAndHidesTheButton) {
    auto data = testsupport::freshDir("ratebox-rated");
    {
        GameRun run(data, "1.0.0", "rate");
        auto root = rt::make<rt::MovieClip>();
        run.r.stage().addChild(root);
        auto box = rt::make<RateBoxExample>();
        root->set("rateBox", box);
        auto btn = run.r.library().create(game::RateUsBtn::SYMBOL, "rateus_btn");
        root->addChild(btn);
        EXPECT_TRUE(btn->visible());  // no advert wrapper: always visible
        int rated = 0;
        box->on(RateBoxExample::DID_RATE, "count", [&](rt::Event&) { ++rated; });
        auto b = btn->getBounds(&run.r.stage());
        run.r.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        run.r.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
        run.waitMs(400);
        EXPECT_EQ(rated, 1);
        EXPECT_FALSE(btn->visible());
        EXPECT_TRUE(box->didRateCurrentVersion());
    }
    {
        GameRun run(data);
        EXPECT_TRUE(rt::make<RateBoxExample>()->didRateCurrentVersion());  // after a restart
    }
    GameRun run(data, "1.0.1");
    auto box = rt::make<RateBoxExample>();
    EXPECT_FALSE(box->didRateCurrentVersion());
    EXPECT_EQ(box->reviewCounter(), 0);
}
