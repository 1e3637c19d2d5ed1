// The settings reader keeps its built-in value for a malformed field; for the game key and
// the advert units that value is only a stand-in, so a malformed one switches its service off.
#include "shell/MainSettings.h"

#include <optional>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/core/Value.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/FileIO.h"

namespace game {

namespace {

constexpr uint64_t kMaxSettingsBytes = 1u << 20;

// The file as a JSON object, or null when it cannot be read as one.
rt::Value readSettingsFile(const std::string& path, bool& present) {
    present = false;
    std::optional<std::string> text;
    try {
        text = rt::fileio::readAll(path, kMaxSettingsBytes);
    } catch (const std::exception&) {
        present = true;
        return rt::null;
    }
    if (!text) return rt::null;
    present = true;
    try {
        rt::Value v = rt::Value::fromJson(*text);
        return v.isObject() ? v : rt::null;
    } catch (const std::exception&) {
        return rt::null;
    }
}

}  // namespace

ServiceSettings serviceSettings() {
    const auto& s = rt::platform::settings();
    ServiceSettings out{s.gameKey, s.bannerUnit, s.interstitialUnit, s.rewardedUnit};
    const std::string& path = rt::Runtime::current().options().settingsPath;
    bool present = false;
    rt::Value file = readSettingsFile(path, present);
    if (!present) return out;  // no file: the built-in values, as the settings reader traced
    auto off = [&](std::string& value, const std::string& field, const char* service) {
        value.clear();
        rt::traceError("settings " + path + ": " + field + " is malformed; " + service + " off");
    };
    if (file.isNull()) {
        off(out.gameKey, "the file", "the publisher SDK and adverts are");
        out.bannerUnit.clear();
        out.interstitialUnit.clear();
        out.rewardedUnit.clear();
        return out;
    }
    rt::Value key = file.get("gameKey");
    if (!key.isNullish() && !(key.isString() && rt::platform::isGameKey(key.str())))
        off(out.gameKey, "gameKey (32 lower-case hexadecimal digits)", "the publisher SDK is");
    rt::Value units = file.get("adUnits");
    if (units.isNullish()) return out;
    if (!units.isObject()) {
        off(out.bannerUnit, "adUnits", "adverts are");
        out.interstitialUnit.clear();
        out.rewardedUnit.clear();
        return out;
    }
    struct Unit {
        const char* field;
        std::string* value;
        const char* service;
    } rows[] = {{"banner", &out.bannerUnit, "the banner is"},
                {"interstitial", &out.interstitialUnit, "interstitial adverts are"},
                {"rewarded", &out.rewardedUnit, "rewarded adverts are"}};
    for (const auto& row : rows) {
        rt::Value unit = units.get(row.field);
        if (!unit.isNullish() && !(unit.isString() && rt::platform::isAdUnitId(unit.str())))
            off(*row.value, std::string("adUnits.") + row.field, row.service);
    }
    return out;
}

}  // namespace game
