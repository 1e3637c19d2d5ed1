#pragma once
// The device folder's test fixture: a runtime on the simulated device services with the
// built-in library, a root that holds the localization and records the sound calls, the boot
// controller on it, and an advert wrapper whose events are recorded.
#include <functional>
#include <string>
#include <vector>

#include "consent/BootUp.h"
#include "device/AdMobAsV3.h"
#include "device/Register.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "tests/support/TestSupport.h"

namespace devicetest {

// A runtime with the built-in library, a root that holds the localization and records sound
// calls, and the boot controller on it.
struct Device {
    std::vector<std::string> lines;
    rt::Runtime r{testsupport::quiet(&lines)};
    rt::Ref<rt::MovieClip> root = rt::make<rt::MovieClip>();
    rt::Ref<game::LocalizationGAMETITLE> loc;
    std::vector<bool> sound;  // activateSound calls
    std::vector<std::string> events;

    explicit Device(const std::function<void(rt::platform::DeviceProfile&)>& tweak = {}) {
        rt::platform::DeviceProfile d = rt::platform::device();
        d.ads.autoCloseMs = 0;
        if (tweak) tweak(d);
        rt::platform::setDevice(d);
        game::registerDeviceClasses(r.classes());
        r.library().loadBuiltIn();
        r.stage().addChild(root);
        loc = rt::make<game::LocalizationGAMETITLE>();
        root->defineMember("locTx", [this](const std::vector<rt::Value>& a) {
            loc->locText(a.at(0).as<rt::TextField>(), a.at(1).toString(), a.at(2).toInt(), a.at(3).toBool(),
                         a.at(4).toString(), a.at(5).toBool());
            return rt::Value();
        });
        root->defineMember("activateSound", [this](const std::vector<rt::Value>& a) {
            sound.push_back(a.at(0).toBool());
            return rt::Value();
        });
        root->set("preloaderActive", false);
        root->addChild(game::BootUp::init());
    }
    rt::Ref<game::AdMobAsV3> adverts() {
        auto ads = rt::make<game::AdMobAsV3>(
            &r.stage(), "ca-app-pub-0000000000000000/0000000001", "ca-app-pub-0000000000000000/0000000002",
            "", "", 1280, 768, false, false, true, "", "ca-app-pub-0000000000000000/0000000003", "");
        for (const auto* type : {&game::AdMobAsV3::SCREEN_DISMISSED, &game::AdMobAsV3::FAILED_LOAD,
                                 &game::AdMobAsV3::REWARDED_CLOSED})
            ads->on(*type, "record:" + *type, [this, type](rt::Event& e) {
                events.push_back(*type + (e.data.isString() ? " " + e.data.str() : ""));
            });
        return ads;
    }
    void ticks(int n) { testsupport::ticks(r, n); }
    void waitMs(double ms) { ticks(int(ms * 30 / 1000) + 1); }
};

}  // namespace devicetest
