#pragma once
// The device folder's test fixture: a runtime on the simulated device services with the
// built-in library, a root that holds the localization and records the sound calls, the boot
// controller on it, and an advert wrapper whose events are recorded.
#include <functional>
#include <string>
#include <utility>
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
    // The wrapper as the root makes it, every event it sends recorded as "TYPE KIND REQUEST"
    // ("FAILED_LOAD rewarded 0": a load in the background).
    rt::Ref<game::AdMobAsV3> adverts(bool testMode = false) {
        auto ads = rt::make<game::AdMobAsV3>(
            &r.stage(), "ca-app-pub-0000000000000000/0000000001", "ca-app-pub-0000000000000000/0000000002",
            "", "", 1280, 768, false, testMode, true, "", "ca-app-pub-0000000000000000/0000000003", "");
        using A = game::AdMobAsV3;
        for (const auto* type : {&A::FAILED_LOAD, &A::TIMER_ENDED, &A::SCREEN_PRESENTED, &A::SCREEN_DISMISSED,
                                 &A::REWARDED_RECEIVED, &A::REWARDED_OPENED, &A::REWARDED_REWARDED,
                                 &A::REWARDED_CLOSED, &A::ACTIVATE_ON})
            ads->on(*type, "record:" + *type, [this, type](rt::Event& e) {
                std::string line = *type;
                if (e.data.isObject())
                    line += " " + e.data.get("kind").toString() + " " + e.data.get("request").toString();
                events.push_back(line);
            });
        return ads;
    }
    // The events recorded since the last call.
    std::vector<std::string> takeEvents() { return std::exchange(events, {}); }
    bool busy() const { return root->get("preloaderActive").toBool(); }
    int holders() const { return root->get("preloaderHolders").toInt(); }
    size_t count(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    bool traced(const std::string& part) const { return count(part) > 0; }
    void ticks(int n) { testsupport::ticks(r, n); }
    void waitMs(double ms) { ticks(int(ms * 30 / 1000) + 1); }
};

}  // namespace devicetest
