#include "consent/AdvertConsent.h"

#include "consent/PrivacyPolicy.h"
#include "runtime/core/Runtime.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/platform/Preferences.h"

namespace game {

namespace {

bool flagSet(const char* name) {
    rt::Value v = PrivacyPolicy::INS().getGlobalValue(name);
    return !v.isNull() && v.toInt() != 0;
}

// The purpose's bit (1-based) of one of the publisher strings, "0"/"1" per purpose.
bool publisherBit(const char* key, int purpose) {
    auto& prefs = rt::platform::application();
    bool wasShared = prefs.sharedDefaults();
    prefs.setSharedDefaults(true);
    std::string bits = prefs.getString(key);
    prefs.setSharedDefaults(wasShared);
    return int(bits.size()) >= purpose && bits[size_t(purpose - 1)] == '1';
}

bool euRight(int purpose) {
    if (!AdvertConsent::userOfAge() || !AdvertConsent::storageSupported()) return false;
    return publisherBit("IABTCF_PublisherLegitimateInterests", purpose);
}

}  // namespace

rt::EventDispatcher& AdvertConsent::events() {
    return rt::Runtime::current().staticDispatcher("AdvertConsent");
}

bool AdvertConsent::inEuZone() {
    rt::Value c = PrivacyPolicy::INS().getGlobalValue("str_country");
    return !c.isNull() && c.toString() == "EU";
}

bool AdvertConsent::userOfAge() {
    return !flagSet("int_coppa") && !flagSet("int_coppa_eu") && !flagSet("int_coppa_wr");
}

bool AdvertConsent::storageSupported() {
    if (!inEuZone()) return true;
    return userOfAge() && (publisherBit("IABTCF_PublisherConsent", 1) ||
                           publisherBit("IABTCF_PublisherLegitimateInterests", 1));
}

bool AdvertConsent::createPersonalisedAdsSupported() {
    return !inEuZone() || euRight(3);
}

bool AdvertConsent::selectPersonalisedAdsSupported() {
    return !inEuZone() || euRight(4);
}

bool AdvertConsent::measureAdPerformanceSupported() {
    if (flagSet("int_unique_id_analytics_allowed")) return true;
    return inEuZone() ? euRight(7) : userOfAge();
}

}  // namespace game
