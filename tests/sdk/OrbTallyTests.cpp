// The SDK facade's first form: init only keeps its data, initByEvent starts it once (with a
// valid game key), and once started it sees Back and Menu before the game and always holds
// off the system's Back.
#include <gtest/gtest.h>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/NativeApplication.h"
#include "sdk/OrbTally.h"
#include "tests/support/TestSupport.h"

using game::OrbTally;

TEST(OrbTally, InitKeepsItsDataAndInitByEventStartsOnce) {
    std::vector<std::string> lines;
    rt::Runtime r(testsupport::quiet(&lines));
    auto root = rt::make<rt::Sprite>();
    r.stage().addChild(root);
    OrbTally::init(root.get(), "5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f");
    EXPECT_EQ(OrbTally::container(), root.get());
    EXPECT_FALSE(OrbTally::inited());
    EXPECT_TRUE(rt::platform::deviceKey(rt::Keyboard::MENU));  // not started: the key goes on
    OrbTally::initByEvent();
    OrbTally::initByEvent();
    EXPECT_TRUE(OrbTally::inited());
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "[OrbTally] started, content rating none"), 1);
    EXPECT_FALSE(rt::platform::deviceKey(rt::Keyboard::BACK));
    EXPECT_TRUE(rt::platform::deviceKey(rt::Keyboard::MENU));
    // With no service data nothing shows and nothing is dispatched.
    int events = 0;
    for (const auto* type : {&OrbTally::MOREAPPS_DISMISSED, &OrbTally::INTERSTITIAL_DISPLAYED})
        OrbTally::DISPACHER().on(*type, "count", [&](rt::Event&) { ++events; });
    OrbTally::showMoreGamesApp(root.get());
    OrbTally::showInterstitialAds(root.get());
    testsupport::ticks(r, 5);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(OrbTally::moreGamesOpen());
}

TEST(OrbTally, WithoutAValidGameKeyTheSdkStaysOff) {
    for (const char* key :
         {"", "5F1C0A7E9B3D4C2A8E6F0B1D3C5A7E9F", "5f1c0a7e9b3d4c2a", "zz1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f"}) {
        std::vector<std::string> lines;
        rt::Runtime r(testsupport::quiet(&lines));
        OrbTally::init(nullptr, key);
        OrbTally::initByEvent();
        EXPECT_TRUE(rt::platform::deviceKey(rt::Keyboard::MENU)) << key;
        EXPECT_FALSE(std::any_of(lines.begin(), lines.end(), [](auto& l) {
            return l.find("started") != std::string::npos;
        })) << key;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](auto& l) {
            return l.rfind("@error [OrbTally] no valid game key", 0) == 0;
        })) << key;
    }
}
