// The device clock's year: the host's unless the profile names one, so that what depends on the
// year (a birth-year question) traces the same in every year.
#include "runtime/platform/Device.h"
#include "tests/runtime/platform/PlatformSupport.h"

namespace {

using namespace rt::platform;
using DeviceClockTest = platformtest::PlatformTest;

TEST_F(DeviceClockTest, TheYearIsTheHostsUnlessTheProfileNamesOne) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    setDevice(parseDevice("{}", "t"));
    EXPECT_EQ(rt::Capabilities::year(), local.tm_year + 1900);
    setDevice(parseDevice(R"({"clock": {"year": 2031}})", "t"));
    EXPECT_EQ(rt::Capabilities::year(), 2031);
    EXPECT_FALSE(traced("@error"));
    for (const char* bad : {R"({"clock": {"year": "soon"}})", R"({"clock": {"year": 20311}})",
                            R"({"clock": {"year": 2031.5}})", R"({"clock": {"month": 2}})"}) {
        DeviceProfile d = parseDevice(bad, "bad.json");
        EXPECT_EQ(d.clock.year, local.tm_year + 1900) << bad;
        EXPECT_TRUE(traced("@error device bad.json: clock.")) << bad;
    }
}

}  // namespace
