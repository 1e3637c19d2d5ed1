/*
 * Derives from the consent flags whether this is a child's session, and lets that answer decide
 * about the device id.
 */
#include "sdk/Privacy.h"

#include "consent/PrivacyPolicy.h"
#include "runtime/platform/Preferences.h"

namespace game::sdkprivacy {

bool isChild() {
    auto& pp = PrivacyPolicy::INS();
    for (const char* flag : {"int_coppa", "int_coppa_eu", "int_coppa_wr"}) {
        rt::Value v = pp.getGlobalValue(flag);
        // The unset test comes first, so a missing answer counts as a child's.
        if (v.isNullish() || v.toInt() != 0) return true;
    }
    return false;
}

std::optional<std::string> trackingId() {
    // Asked before the id is read, so a child's id is not even fetched.
    if (isChild()) return std::nullopt;
    auto& app = rt::platform::application();
    if (!app.isSupported()) return std::nullopt;
    std::string id = app.deviceUniqueId();
    if (id.empty()) return std::nullopt;
    return id;
}

}  // namespace game::sdkprivacy
