#pragma once
// The boot controller on a root clip with its loading clip, the consent front behind it, and a
// simulated device of the test's choosing: a start from a fresh folder (the built-in or the
// consent service's description), or from consent variables stored by an earlier run.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "consent/AdId.h"
#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "runtime/platform/AdvertisingId.h"
#include "runtime/platform/Preferences.h"
#include "tests/consent/ConsentTestSupport.h"

namespace consenttest {

using Tweak = std::function<void(rt::platform::DeviceProfile&)>;

// A data folder whose "orbEU" holds these variables (a JSON object) as an earlier run left
// them, with a saved description that changes nothing. int_agree is added as 1 unless given.
inline std::filesystem::path storedConsent(const std::string& level) {
    auto dir = testsupport::freshDir("boot");
    std::string table = level;
    if (table.find("\"int_agree\"") == std::string::npos)
        table.insert(1, table.find(':') == std::string::npos ? "\"int_agree\": 1" : "\"int_agree\": 1, ");
    testsupport::spit(dir / "stores" / "orbEU.json",
                      "{\"level\": " + table + ", \"defaultSettingsData\": \"btnMainConsent.scaleX:'0'\"}");
    return dir;
}

// The variables of a player of age in the EU, with these further ones (JSON members).
inline std::string adultEU(const std::string& more = "") {
    return R"({"str_country": "EU", "int_coppa": 0, "int_coppa_eu": 0, "int_coppa_wr": 0)" +
           (more.empty() ? "" : ", " + more) + "}";
}

// The four rights as "1"/"0": storage, create, select, measure.
inline std::string rightsBits() {
    using game::AdvertConsent;
    std::string bits;
    for (bool r :
         {AdvertConsent::storageSupported(), AdvertConsent::createPersonalisedAdsSupported(),
          AdvertConsent::selectPersonalisedAdsSupported(), AdvertConsent::measureAdPerformanceSupported()})
        bits += r ? '1' : '0';
    return bits;
}

struct Boot : Consent {
    rt::Ref<game::BootUp> boot;
    rt::Ref<rt::MovieClip> bar = rt::make<rt::MovieClip>();
    int heard = 0;
    bool initWhenHeard = true;

    // A first start: the consent service at url (offline when it is the default, which
    // answers nothing).
    explicit Boot(const std::string& url = kNowhere, const Tweak& tweak = {})
        : Boot(url, {}, tweak, url != kNowhere) {}
    // A later start from consent variables an earlier run stored (no description request).
    struct Stored {
        std::string level;
        std::string url = "http://127.0.0.1:9/";  // the consent service
    };
    explicit Boot(const Stored& stored, const Tweak& tweak = {})
        : Boot(stored.url, storedConsent(stored.level), tweak, true) {}

    // Ticks until CONSENT_ACQUIRE (at most ten seconds of the headless clock).
    bool acquired() {
        for (int i = 0; i < 300 && heard == 0; ++i) runtime->tick();
        return heard > 0;
    }
    void waitMs(double ms) { ticks(int(ms * 30 / 1000) + 1); }

    rt::Value var(const std::string& name) { return front().getGlobalValue(name); }
    bool busy() { return root->get("preloaderActive").toBool(); }
    // Error lines of one component ("[AdId]", "[AdvertConsent]", "[BootUp]").
    size_t errors(const std::string& tag) const { return count("@error " + tag); }
    // Neither the device id nor the advertising id appears in any trace line.
    bool noIdentifierTraced() {
        std::string device = rt::platform::application().deviceUniqueId();
        std::string advertising = rt::platform::advertisingId().identifier();
        return !traced(device) && !traced(advertising);
    }

  private:
    static inline const std::string kNowhere = "http://127.0.0.1:9/";
    Boot(const std::string& url, std::filesystem::path dir, const Tweak& tweak, bool online)
        : Consent(url, std::move(dir), [&tweak, online](auto& d) {
              d.network.reachable = online;
              if (tweak) tweak(d);
          }) {
        bar->setName("bar_content");
        root->addChild(bar);
        root->set("preloaderActive", false);
        boot = game::BootUp::init();
        root->addChild(boot);
        boot->on(game::BootUp::CONSENT_ACQUIRE, "test", [this](rt::Event&) {
            ++heard;
            initWhenHeard = boot->isInit();
        });
    }
};

}  // namespace consenttest
