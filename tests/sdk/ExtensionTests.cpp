// The SDK's native-extension wrapper: the native variant where the device has the extension,
// the default one elsewhere (never a hardware address as its id), and the native side's
// notices of removed packages.
#include <gtest/gtest.h>

#include "runtime/core/Runtime.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/OrbtallyPlugin.h"
#include "runtime/platform/Preferences.h"
#include "sdk/extension/Orbtally.h"
#include "sdk/extension/PackageManagerEvent.h"
#include "sdk/extension/Version.h"
#include "tests/support/TestSupport.h"

using game::extension::Orbtally;
using game::extension::PackageManagerEvent;

// The device JSON carries an "orbtally" object, which is what makes init succeed here. Its
// version, "2.0", comes back through nativeVersion(), while version() gives the wrapper's own
// constant.
TEST(OrbtallyExtension, NativeVariantAsksTheNativeSide) {
    rt::Runtime r(testsupport::quiet());
    rt::platform::setDevice(
        rt::platform::parseDevice(R"({"platform": "AND", "orbtally": {"version": "2.0"}})", "t"));
    Orbtally::init();
    Orbtally& o = Orbtally::service();
    EXPECT_TRUE(o.native());
    EXPECT_TRUE(Orbtally::isSupported());
    EXPECT_EQ(o.version(), game::extension::Version::VERSION);
    EXPECT_EQ(o.nativeVersion(), "2.0");
    EXPECT_EQ(o.implementation(), "Android");
    EXPECT_EQ(o.uniqueId(), rt::platform::application().deviceUniqueId());
    // The argument goes into the id: another string gives another id on the same device.
    EXPECT_NE(o.uniqueId("other"), o.uniqueId());
    o.dispose();
    // dispose() must also close the plugin's context, or native notices would go on reaching a
    // service that is done.
    EXPECT_FALSE(rt::platform::OrbtallyPlugin::opened());
}

TEST(OrbtallyExtension, WithoutTheExtensionInitFailsAndTheDefaultVariantAnswers) {
    std::vector<std::string> lines;
    rt::Runtime r(testsupport::quiet(&lines));
    rt::platform::setDevice(rt::platform::parseDevice(R"({"platform": "LNX"})", "t"));
    // init() is called by hand so that its error can be checked; service() afterwards must fall
    // back to the default variant without throwing.
    try {
        Orbtally::init();
        FAIL() << "init without the extension";
    } catch (const rt::Error& e) {
        EXPECT_STREQ(e.what(), "The native extension context could not be created");
    }
    Orbtally& o = Orbtally::service();
    EXPECT_FALSE(o.native());
    // True on this device as well, so isSupported() cannot tell the two variants apart; native()
    // does that.
    EXPECT_TRUE(Orbtally::isSupported());
    EXPECT_EQ(o.version(), "1");
    EXPECT_EQ(o.nativeVersion(), Orbtally::VERSION_DEFAULT);
    EXPECT_EQ(o.implementation(), "default");
    EXPECT_EQ(o.uniqueId(), "");  // no hardware address stands in for an id
    // A second call hands out the same object, so the failed init does not lead to a new service
    // at each call.
    EXPECT_EQ(&Orbtally::service(), &o);
}

TEST(OrbtallyExtension, NoticesOfTheNativeSideBecomeEvents) {
    std::vector<std::string> lines;
    rt::Runtime r(testsupport::quiet(&lines));
    rt::platform::setDevice(rt::platform::parseDevice(R"({"platform": "AND"})", "t"));
    Orbtally& o = Orbtally::service();
    ASSERT_TRUE(o.native());
    std::vector<std::string> removed, errors;
    o.listenForPackageRemovals(
        [&](rt::Event& e) { removed.push_back(static_cast<PackageManagerEvent&>(e).packageName); }, "test");
    // Native errors arrive on the service itself, with the notice's text as the event's data.
    o.on(Orbtally::ERROR, "test", [&](rt::Event& e) { errors.push_back(e.data.toString()); });
    EXPECT_TRUE(
        std::count(lines.begin(), lines.end(), "@orbtally addEventListener packagemanager:packageremoved"));
    using Plugin = rt::platform::OrbtallyPlugin;
    // Of the three removal notices two become events. Text that is not JSON gives none, while a
    // packageName that is a number still gives one, with an empty name.
    Plugin::notify("packagemanager:packageremoved", R"({"packageName": "com.pub.one"})");
    Plugin::notify("packagemanager:packageremoved", "not json");  // dropped
    Plugin::notify("packagemanager:packageremoved", R"({"packageName": 7})");
    Plugin::notify("extension:error", "level text");
    Plugin::notify("something:else", "");
    // The lists are compared after a frame, so the test does not rely on notify() delivering
    // before it returns.
    r.tick();
    EXPECT_EQ(removed, (std::vector<std::string>{"com.pub.one", ""}));
    EXPECT_EQ(errors, (std::vector<std::string>{"level text"}));
    // clone() has to give back a PackageManagerEvent with its package name, not just the type.
    PackageManagerEvent copy = PackageManagerEvent(PackageManagerEvent::PACKAGE_REMOVED, "a.b").clone();
    EXPECT_EQ(copy.packageName, "a.b");
    // Once disposed, the context hears nothing more.
    o.dispose();
    Plugin::notify("extension:error", "late");
    r.tick();
    EXPECT_EQ(errors.size(), 1u);
}
