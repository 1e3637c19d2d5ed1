/*
 * Reads the simulated device's profile and the program's settings from JSON, field by field, so
 * that a bad value costs only itself: it is traced and the default stays. The bytes come through
 * readFile, parseObject checks depth and syntax, and a Reader then checks kinds and ranges.
 * device() and settings() do this on first use and keep the result in the current Runtime's state,
 * where setDevice can replace the profile. The Capabilities methods answer from that same profile,
 * so they follow such a replacement at once.
 */
#include "runtime/platform/Device.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "runtime/core/Json.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/FileIO.h"

namespace rt::platform {

using nlohmann::json;

namespace {

// Reads typed fields of one JSON object; a wrong kind is traced and the default kept.
class Reader {
  public:
    // kind: "device" or "settings"; every message names the file and the field.
    Reader(std::string kind, std::string source) : kind_(std::move(kind)), source_(std::move(source)) {}
    // The Reader's messages give the field and what was expected but not the value found, so keys
    // and tokens from the files do not end up in the trace. Keep it that way when adding checks.
    void error(const std::string& path, const std::string& what) {
        rt::traceError(kind_ + " " + source_ + ": " + path + ": " + what + "; using the default");
    }
    // A field nobody reads is most likely a misspelt one: say so.
    void only(const json& o, const std::string& p, std::initializer_list<const char*> keys) {
        // Objects whose keys are free, such as preferences and consent.tcf, are not passed here;
        // their loops in parseDevice judge the values instead. A new field has to be added to its
        // section's key list as well as read, or it works but is traced as unknown.
        if (!o.is_object()) return;
        for (auto& [key, value] : o.items()) {
            (void)value;
            bool known = false;
            for (auto* k : keys) known = known || key == k;
            if (!known) rt::traceError(kind_ + " " + source_ + ": " + p + key + ": unknown field, ignored");
        }
    }
    // An explicit null counts as a missing field, so it keeps the default without a message. The
    // pointer leads into o and is valid only as long as o is.
    const json* field(const json& o, const std::string& /*prefix*/, const char* key) {
        if (!o.is_object()) return nullptr;
        auto it = o.find(key);
        if (it == o.end() || it->is_null()) return nullptr;
        return &*it;
    }
    void b(const json& o, const std::string& p, const char* key, bool& out) {
        if (auto* v = field(o, p, key)) {
            if (v->is_boolean())
                out = v->get<bool>();
            else
                error(p + key, "expected true or false");
        }
    }
    // Both bounds are allowed values. A value that is not a number becomes NAN, so the one finite
    // test below refuses it together with numbers out of range, and out is written only after the
    // checks pass.
    void num(const json& o, const std::string& p, const char* key, double& out, double lo, double hi) {
        if (auto* v = field(o, p, key)) {
            double d = v->is_number() ? v->get<double>() : NAN;
            if (std::isfinite(d) && d >= lo && d <= hi)
                out = d;
            else
                error(p + key, "expected a number from " + fmt(lo) + " to " + fmt(hi));
        }
    }
    // Checks the kind here and leaves the range to num. A number written with a fraction part is
    // refused even if it is whole: 1080 passes, 1080.0 does not.
    void i(const json& o, const std::string& p, const char* key, int& out, int lo, int hi) {
        double d = out;
        if (auto* v = field(o, p, key)) {
            if (!v->is_number_integer()) {
                error(p + key, "expected a whole number");
                return;
            }
        }
        // d starts as the current value, so when num refuses, the cast below writes the default
        // back. The range is tested on the double before the cast, so a huge integer cannot
        // overflow int as long as lo and hi fit in one.
        num(o, p, key, d, lo, hi);
        out = int(d);
    }
    // The base of the text readers: ok is called only for real strings, and what completes the
    // message after "expected". The overload without a check takes up to 512 bytes of printable
    // text, the empty text included.
    template <class Check>
    void s(const json& o, const std::string& p, const char* key, std::string& out, Check ok,
           const char* what) {
        if (auto* v = field(o, p, key)) {
            if (v->is_string() && ok(v->get_ref<const std::string&>()))
                out = v->get<std::string>();
            else
                error(p + key, std::string("expected ") + what);
        }
    }
    void s(const json& o, const std::string& p, const char* key, std::string& out) {
        s(
            o, p, key, out, [](const std::string& t) { return printable(t, 512); }, "a text");
    }
    void oneOf(const json& o, const std::string& p, const char* key, std::string& out,
               std::initializer_list<const char*> values) {
        // Joined up front for the error text, for example "expected one of rate, later, never".
        // The match itself is exact, including the case of letters.
        std::string all;
        for (auto* v : values) all += std::string(all.empty() ? "" : ", ") + v;
        s(
            o, p, key, out,
            [&](const std::string& t) {
                for (auto* v : values)
                    if (t == v) return true;
                return false;
            },
            ("one of " + all).c_str());
    }
    // Returns a reference into o, or to a shared empty object when the section is missing or of
    // the wrong kind. Callers can therefore read a section's fields without testing for it, and
    // each keeps its default; the parsed root must outlive the reference.
    const json& obj(const json& o, const std::string& p, const char* key) {
        static const json empty = json::object();
        if (auto* v = field(o, p, key)) {
            if (v->is_object()) return *v;
            error(p + key, "expected an object");
        }
        return empty;
    }
    // Counts and checks bytes, not characters. Control codes, tab and newline among them, are
    // refused, while the bytes of multi-byte UTF-8 letters pass because they are all 0x80 or
    // above.
    static bool printable(const std::string& t, size_t max) {
        if (t.size() > max) return false;
        for (unsigned char c : t)
            if (c < 0x20 || c == 0x7f) return false;
        return true;
    }
    // A stream prints a whole bound such as 16384 without the six decimals that std::to_string
    // would add to a double.
    static std::string fmt(double d) {
        std::ostringstream os;
        os << d;
        return os.str();
    }

  private:
    std::string kind_, source_;
};

// 1 MiB, the limit handed to readAll for the device and settings files alike.
constexpr uint64_t kMaxConfigBytes = 1u << 20;

// Gives an object or nothing, and traces the reason for nothing itself, so callers only choose
// their fallback. An empty object is a success: it simply sets no field.
std::optional<json> parseObject(std::string_view text, const std::string& source, const char* what) {
    if (!jsonDepthAtMost(text)) {
        rt::traceError(std::string(what) + " " + source + ": JSON nested deeper than " +
                       std::to_string(kMaxJsonDepth) + " levels; using the defaults");
        return std::nullopt;
    }
    // The last argument turns exceptions off; a syntax error comes back as a discarded value,
    // tested next.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        rt::traceError(std::string(what) + " " + source + ": not valid JSON; using the defaults");
        return std::nullopt;
    }
    if (!j.is_object()) {
        rt::traceError(std::string(what) + " " + source + ": expected a JSON object; using the defaults");
        return std::nullopt;
    }
    return j;
}

// Failures of every kind end as a trace and an empty result. The check for a regular file comes
// first, so a folder or a device node is named as such and never opened.
std::optional<std::string> readFile(const std::string& path, const char* what) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        rt::traceError(std::string(what) + " " + path + ": " +
                       (std::filesystem::exists(path, ec) ? "not a regular file" : "no such file") +
                       "; using the defaults");
        return std::nullopt;
    }
    try {
        auto text = fileio::readAll(path, kMaxConfigBytes);
        // The file can vanish between the check above and the read, so an empty result is still
        // handled, as a missing file.
        if (text) return text;
        rt::traceError(std::string(what) + " " + path + ": no such file; using the defaults");
    } catch (const std::exception& e) {
        rt::traceError(std::string(what) + " " + path + ": cannot be read (" + e.what() +
                       "); using the defaults");
    }
    return std::nullopt;
}

// One to 12 letters, digits, '-' or '_': "en" and "pt-BR" pass, "en.US" does not. The cast
// matters, since isalnum is undefined for a negative char.
bool isLanguage(const std::string& t) {
    if (t.empty() || t.size() > 12) return false;
    for (char c : t)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}

// The starting set of consent entries. parseDevice copies it into the profile and then lays the
// file's consent.tcf over it key by key.
json defaultTcf() {
    return json{{"IABTCF_CmpSdkID", 300},
                {"IABTCF_gdprApplies", 1},
                {"IABTCF_TCString", "CQSIMULATEDAAAAAAAAENAAAAAAAAAAAAAAAA.YAAAAAAAAAAA"},
                {"IABTCF_VendorConsents", "1"},
                {"IABTCF_VendorLegitimateInterests", "1"},
                {"IABTCF_PurposeConsents", "1111111111"},
                {"IABTCF_PurposeLegitimateInterests", "0111111111"},
                {"IABTCF_PublisherConsent", "1111111111"},
                {"IABTCF_PublisherLegitimateInterests", "1111111111"},
                {"IABTCF_SpecialFeaturesOptIns", "1"}};
}

}  // namespace

// Upper-case hexadecimal digits are refused too; the key is not converted.
bool isGameKey(std::string_view s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The length must be exactly 11 + 16 + 1 + 10 = 38, which is tested first so that the indexing
// below stays in range.
bool isAdUnitId(std::string_view s) {
    constexpr std::string_view prefix = "ca-app-pub-";
    if (s.size() != prefix.size() + 16 + 1 + 10 || s.substr(0, prefix.size()) != prefix) return false;
    for (size_t k = 0; k < s.size() - prefix.size(); ++k) {
        char c = s[prefix.size() + k];
        // Position 16 after the prefix is the slash between the 16 and the 10 digits; all others
        // must be digits.
        if (k == 16 ? c != '/' : !(c >= '0' && c <= '9')) return false;
    }
    return true;
}

// A check of form only; nothing is looked up. The scheme must be in lower case, and spaces,
// control codes and non-ASCII bytes are refused, so such characters have to arrive already
// encoded.
bool isServiceUrl(std::string_view s) {
    if (s.size() > 2048) return false;
    if (s.substr(0, 7) != "http://" && s.substr(0, 8) != "https://") return false;
    size_t hostStart = s.find("//") + 2;
    if (hostStart >= s.size() || s[hostStart] == '/') return false;
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return true;
}

bool isPackageId(std::string_view s) {
    // [A-Za-z][A-Za-z0-9_]*(\.[A-Za-z][A-Za-z0-9_]*)+: at least two parts, each starting with a letter
    if (s.empty() || s.size() > 255) return false;
    // partStart is true while the next character has to open a part. "a.b1" counts two parts and
    // passes; "a..b" fails at the second dot, "a.1b" at the digit.
    size_t parts = 0;
    bool partStart = true;
    for (char c : s) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        bool digit = c >= '0' && c <= '9';
        if (partStart) {
            if (!letter) return false;
            ++parts;
            partStart = false;
        } else if (c == '.') {
            partStart = true;
        } else if (!letter && !digit && c != '_') {
            return false;
        }
    }
    // A trailing dot leaves partStart set, so "a.b." is refused, and "game" fails with only one
    // part. What passes holds no slash and no "..", which dataFolder's callers rely on when an id
    // becomes a folder name.
    return !partStart && parts >= 2;
}

// The order is fixed: the platform is settled first, the defaults that depend on it are filled in
// next, and the file's other fields are read last so that they win. Reading a field above the
// platform block would let the block overwrite it.
DeviceProfile parseDevice(std::string_view text, const std::string& source) {
    DeviceProfile d;
    auto parsed = parseObject(text, source, "device");
    Reader r("device", source);
    // Text that could not be parsed goes on as an empty object instead of returning early, so the
    // defaults that follow the platform are still filled in.
    json root = parsed ? *parsed : json::object();
    r.only(root, "",
           {"platform", "manufacturer", "language", "applicationId", "versionNumber", "screen", "network",
            "ads", "consent", "preferences", "application", "adId", "push", "analytics", "rating", "appGroup",
            "orbtally", "print", "album"});

    r.oneOf(root, "", "platform", d.platform, {"AND", "IOS", "WIN", "MAC", "LNX"});
    // Defaults that follow the platform.
    static const std::map<std::string, std::string> makers = {{"AND", "Android Linux"},
                                                              {"IOS", "Adobe iOS"},
                                                              {"WIN", "Adobe Windows"},
                                                              {"MAC", "Adobe Macintosh"},
                                                              {"LNX", "Adobe Linux"}};
    // oneOf lets in only the five names that are keys here. A new platform needs an entry in both
    // places, and the profile's built-in default must be a key as well, because at throws for an
    // unknown one.
    d.manufacturer = makers.at(d.platform);
    bool mobile = d.mobile();
    // Only starting values: a desktop profile can still switch such a service on with "supported":
    // true in its section. Network and print are not set here and keep the defaults of
    // DeviceProfile.
    d.ads.supported = d.consent.supported = d.application.supported = d.adId.supported = mobile;
    d.push.supported = d.analytics.supported = d.rating.supported = d.appGroup.supported = mobile;
    d.orbtally.supported = d.album.supported = mobile;
    d.push.implementation = d.platform == "IOS" ? "iOS" : "FCM";
    // Empty on the desktop platforms; rating.store in the file replaces it on any platform.
    d.rating.store = d.platform == "AND" ? "com.android.vending" : d.platform == "IOS" ? "com.apple" : "";
    d.consent.tcf = defaultTcf();

    r.s(root, "", "manufacturer", d.manufacturer);
    r.s(root, "", "language", d.language, isLanguage, "a language code");
    r.s(
        root, "", "applicationId", d.applicationId, [](const std::string& t) { return isPackageId(t); },
        "an application id (letters, digits, '_' and '.')");
    r.s(
        root, "", "versionNumber", d.versionNumber,
        [](const std::string& t) { return !t.empty() && Reader::printable(t, 32) && t.find('/') == t.npos; },
        "a version number");
    // This and the sections below are references into root, the local copy of the parsed object,
    // so root has to stay unchanged until the end of the function.
    const json& screen = r.obj(root, "", "screen");
    r.only(screen, "screen.", {"width", "height", "dpi"});
    r.i(screen, "screen.", "width", d.screenWidth, 1, 16384);
    r.i(screen, "screen.", "height", d.screenHeight, 1, 16384);
    r.num(screen, "screen.", "dpi", d.dpi, 1, 2000);

    const json& net = r.obj(root, "", "network");
    r.only(net, "network.", {"supported", "reachable"});
    r.b(net, "network.", "supported", d.network.supported);
    r.b(net, "network.", "reachable", d.network.reachable);

    const json& ads = r.obj(root, "", "ads");
    const std::string a = "ads.";
    r.only(
        ads, a,
        {"supported", "interstitial", "rewarded", "rewardedInterstitial", "initDelayMs", "loadDelayMs",
         "fill", "showFails", "reward", "rewardAmount", "rewardType", "autoCloseMs", "deactivateWhileShown"});
    r.b(ads, a, "supported", d.ads.supported);
    r.b(ads, a, "interstitial", d.ads.interstitial);
    r.b(ads, a, "rewarded", d.ads.rewarded);
    r.b(ads, a, "rewardedInterstitial", d.ads.rewardedInterstitial);
    r.num(ads, a, "initDelayMs", d.ads.initDelayMs, 0, 600000);
    r.num(ads, a, "loadDelayMs", d.ads.loadDelayMs, 0, 600000);
    r.b(ads, a, "fill", d.ads.fill);
    r.b(ads, a, "showFails", d.ads.showFails);
    r.b(ads, a, "reward", d.ads.reward);
    r.i(ads, a, "rewardAmount", d.ads.rewardAmount, 0, 1000000);
    r.s(ads, a, "rewardType", d.ads.rewardType);
    r.num(ads, a, "autoCloseMs", d.ads.autoCloseMs, 0, 600000);
    r.b(ads, a, "deactivateWhileShown", d.ads.deactivateWhileShown);

    const json& con = r.obj(root, "", "consent");
    const std::string c = "consent.";
    r.only(con, c,
           {"supported", "updateFails", "errorCode", "errorMessage", "formAvailable", "status", "loadFails",
            "delayMs", "dismissAfterMs", "statusAfter", "consents", "tcf"});
    r.b(con, c, "supported", d.consent.supported);
    r.b(con, c, "updateFails", d.consent.updateFails);
    r.i(con, c, "errorCode", d.consent.errorCode, -1000000, 1000000);
    r.s(con, c, "errorMessage", d.consent.errorMessage);
    r.b(con, c, "formAvailable", d.consent.formAvailable);
    // The range 0 to 3 matches the STATUS_ constants of ConsentInformation, from unknown to
    // obtained; statusAfter below uses the same codes.
    r.i(con, c, "status", d.consent.status, 0, 3);
    r.b(con, c, "loadFails", d.consent.loadFails);
    r.num(con, c, "delayMs", d.consent.delayMs, 0, 600000);
    r.num(con, c, "dismissAfterMs", d.consent.dismissAfterMs, 0, 600000);
    r.i(con, c, "statusAfter", d.consent.statusAfter, 0, 3);
    r.b(con, c, "consents", d.consent.consents);
    // Changes the starting set instead of replacing it: null removes an entry, a valid value sets
    // or adds one, and a refused value leaves the entry as it was. With {"IABTCF_VendorConsents":
    // null, "IABTCF_gdprApplies": 0}, nine of the ten entries remain, one of them changed to 0.
    const json& tcf = r.obj(con, c, "tcf");
    for (auto& [key, value] : tcf.items()) {
        if (value.is_null())
            d.consent.tcf.erase(key);
        else if ((value.is_string() && Reader::printable(value.get<std::string>(), 4096)) ||
                 value.is_number_integer() || value.is_boolean())
            d.consent.tcf[key] = value;
        else
            r.error(c + "tcf." + key, "expected a text, a whole number or true/false");
    }
    // Takes the same kinds of value as consent.tcf, so fractions, lists and objects are refused. A
    // null, however, is reported as an error here, not taken as a removal.
    const json& prefs = r.obj(root, "", "preferences");
    for (auto& [key, value] : prefs.items()) {
        if ((value.is_string() && Reader::printable(value.get<std::string>(), 4096)) ||
            value.is_number_integer() || value.is_boolean())
            d.preferences[key] = value;
        else
            r.error("preferences." + key, "expected a text, a whole number or true/false");
    }

    const json& app = r.obj(root, "", "application");
    r.only(app, "application.", {"supported", "deviceId", "installedPackages"});
    r.b(app, "application.", "supported", d.application.supported);
    r.s(
        app, "application.", "deviceId", d.application.deviceId,
        [](const std::string& t) { return Reader::printable(t, 128); }, "a text of at most 128 characters");
    // Read with field because obj accepts objects only. Each entry is judged alone, so one bad id
    // is skipped and the rest are kept, in the file's order and with any duplicates.
    if (auto* list = r.field(app, "application.", "installedPackages")) {
        if (!list->is_array())
            r.error("application.installedPackages", "expected a list of package ids");
        else
            for (auto& p : *list) {
                if (p.is_string() && isPackageId(p.get<std::string>()))
                    d.application.installedPackages.push_back(p.get<std::string>());
                else
                    r.error("application.installedPackages", "skipped an entry that is no package id");
            }
    }

    const json& adid = r.obj(root, "", "adId");
    const std::string ai = "adId.";
    r.only(adid, ai,
           {"supported", "version", "status", "answer", "id", "nullId", "limited", "responds", "delayMs"});
    // Shared by status and answer, so both accept the same words; push has its own list below,
    // with shouldExplain in place of restricted.
    std::initializer_list<const char*> tracking = {"notDetermined", "authorised", "denied", "restricted"};
    r.b(adid, ai, "supported", d.adId.supported);
    r.s(adid, ai, "version", d.adId.version);
    r.oneOf(adid, ai, "status", d.adId.status, tracking);
    r.oneOf(adid, ai, "answer", d.adId.answer, tracking);
    r.s(adid, ai, "id", d.adId.id);
    r.b(adid, ai, "limited", d.adId.limited);
    r.b(adid, ai, "nullId", d.adId.nullId);
    r.b(adid, ai, "responds", d.adId.responds);
    r.num(adid, ai, "delayMs", d.adId.delayMs, 0, 600000);

    const json& push = r.obj(root, "", "push");
    const std::string pu = "push.";
    r.only(push, pu,
           {"supported", "implementation", "status", "answer", "token", "registerFails", "delayMs"});
    std::initializer_list<const char*> pushStatus = {"authorised", "shouldExplain", "notDetermined",
                                                     "denied"};
    r.b(push, pu, "supported", d.push.supported);
    r.s(push, pu, "implementation", d.push.implementation);
    r.oneOf(push, pu, "status", d.push.status, pushStatus);
    r.oneOf(push, pu, "answer", d.push.answer, pushStatus);
    r.s(push, pu, "token", d.push.token);
    r.b(push, pu, "registerFails", d.push.registerFails);
    r.num(push, pu, "delayMs", d.push.delayMs, 0, 600000);

    const json& analytics = r.obj(root, "", "analytics");
    r.only(analytics, "analytics.", {"supported"});
    r.b(analytics, "analytics.", "supported", d.analytics.supported);

    const json& rate = r.obj(root, "", "rating");
    r.only(rate, "rating.", {"supported", "store", "inAppReview", "answer", "delayMs"});
    r.b(rate, "rating.", "supported", d.rating.supported);
    r.s(rate, "rating.", "store", d.rating.store);
    r.b(rate, "rating.", "inAppReview", d.rating.inAppReview);
    r.oneOf(rate, "rating.", "answer", d.rating.answer, {"rate", "later", "never"});
    r.num(rate, "rating.", "delayMs", d.rating.delayMs, 0, 600000);

    const json& group = r.obj(root, "", "appGroup");
    r.only(group, "appGroup.", {"supported", "delayMs"});
    r.b(group, "appGroup.", "supported", d.appGroup.supported);
    r.num(group, "appGroup.", "delayMs", d.appGroup.delayMs, 0, 600000);

    const json& orb = r.obj(root, "", "orbtally");
    r.only(orb, "orbtally.", {"supported", "version"});
    r.b(orb, "orbtally.", "supported", d.orbtally.supported);
    r.s(orb, "orbtally.", "version", d.orbtally.version);

    const json& print = r.obj(root, "", "print");
    r.only(print, "print.", {"supported", "cancel"});
    r.b(print, "print.", "supported", d.print.supported);
    r.b(print, "print.", "cancel", d.print.cancel);

    const json& album = r.obj(root, "", "album");
    r.only(album, "album.", {"supported", "fails", "responds", "delayMs"});
    r.b(album, "album.", "supported", d.album.supported);
    r.b(album, "album.", "fails", d.album.fails);
    r.b(album, "album.", "responds", d.album.responds);
    r.num(album, "album.", "delayMs", d.album.delayMs, 0, 600000);
    return d;
}

// Returns plain defaults at once when the text is unusable, unlike parseDevice, because no default
// here depends on another field.
Settings parseSettings(std::string_view text, const std::string& source) {
    Settings s;
    auto parsed = parseObject(text, source, "settings");
    if (!parsed) return s;
    Reader r("settings", source);
    const json& root = *parsed;
    r.only(root, "",
           {"publisherUrl", "consentUrl", "gameKey", "adUnits", "oneSignalAppId", "appGroupSetupKey",
            "httpTimeoutMs", "httpMaxBytes"});
    auto url = [](const std::string& t) { return isServiceUrl(t); };
    r.s(root, "", "publisherUrl", s.publisherUrl, url, "an http or https URL");
    r.s(root, "", "consentUrl", s.consentUrl, url, "an http or https URL");
    r.s(
        root, "", "gameKey", s.gameKey, [](const std::string& t) { return isGameKey(t); },
        "32 lower-case hexadecimal digits");
    auto unit = [](const std::string& t) { return isAdUnitId(t); };
    // Only the rewarded interstitial unit may be given as an empty text; for the other three an
    // empty text is traced as an error.
    auto optionalUnit = [](const std::string& t) { return t.empty() || isAdUnitId(t); };
    const json& units = r.obj(root, "", "adUnits");
    r.only(units, "adUnits.", {"banner", "interstitial", "rewarded", "rewardedInterstitial"});
    const char* unitForm = "an advert unit id (ca-app-pub-<16 digits>/<10 digits>)";
    r.s(units, "adUnits.", "banner", s.bannerUnit, unit, unitForm);
    r.s(units, "adUnits.", "interstitial", s.interstitialUnit, unit, unitForm);
    r.s(units, "adUnits.", "rewarded", s.rewardedUnit, unit, unitForm);
    r.s(units, "adUnits.", "rewardedInterstitial", s.rewardedInterstitialUnit, optionalUnit, unitForm);
    r.s(
        root, "", "oneSignalAppId", s.oneSignalAppId,
        [](const std::string& t) { return Reader::printable(t, 64); }, "a text");
    r.s(
        root, "", "appGroupSetupKey", s.appGroupSetupKey,
        [](const std::string& t) {
            // Kept as text, so leading zeros survive: "00012345" passes and stays eight digits
            // long.
            if (t.size() != 8) return false;
            for (char ch : t)
                if (ch < '0' || ch > '9') return false;
            return true;
        },
        "8 decimal digits");
    return s;
}

DeviceProfile loadDevice(const std::string& path) {
    auto text = readFile(path, "device");
    // Parsing "{}" rather than returning a bare DeviceProfile runs the platform block, so a
    // missing file still gives the right manufacturer, supported flags and consent entries.
    return text ? parseDevice(*text, path) : parseDevice("{}", path);
}

Settings loadSettings(const std::string& path) {
    auto text = readFile(path, "settings");
    return text ? parseSettings(*text, path) : Settings{};
}

namespace {
// A null pointer means not loaded yet. The two halves load separately, so asking for the device
// never reads the settings file.
struct ConfigState {
    std::unique_ptr<DeviceProfile> device;
    std::unique_ptr<Settings> settings;
};
}  // namespace

const DeviceProfile& device() {
    auto& st = Runtime::current().state<ConfigState>();
    // Loads once: a file that failed leaves its defaults stored here, so it is neither read nor
    // traced again on later calls.
    if (!st.device)
        st.device = std::make_unique<DeviceProfile>(loadDevice(Runtime::current().options().devicePath));
    return *st.device;
}

const Settings& settings() {
    auto& st = Runtime::current().state<ConfigState>();
    if (!st.settings)
        st.settings = std::make_unique<Settings>(loadSettings(Runtime::current().options().settingsPath));
    return *st.settings;
}

// Frees the profile held before, so a reference taken earlier from device() is no longer valid
// after this call. The copy is made before the old one goes, which lets d be that very profile. If
// called before the first device(), the file is never read.
void setDevice(const DeviceProfile& d) {
    Runtime::current().state<ConfigState>().device = std::make_unique<DeviceProfile>(d);
}

}  // namespace rt::platform

namespace rt {

using platform::device;

std::string Capabilities::version() {
    return device().platform + " 32,0,0,0";
}

// Android and Linux both give "Linux", so this text cannot tell them apart; version() can, as it
// starts with the platform's short name.
std::string Capabilities::os() {
    const std::string& p = device().platform;
    if (p == "AND") return "Linux";
    if (p == "IOS") return "iPhone OS";
    if (p == "WIN") return "Windows";
    if (p == "MAC") return "Mac OS";
    return "Linux";
}

std::string Capabilities::manufacturer() {
    return device().manufacturer;
}
std::string Capabilities::language() {
    return device().language;
}
int Capabilities::screenResolutionX() {
    return device().screenWidth;
}
int Capabilities::screenResolutionY() {
    return device().screenHeight;
}
double Capabilities::screenDPI() {
    return device().dpi;
}

// The diagonal in pixels divided by dpi: 1200 by 1600 at 200 dpi is 2000 / 200 = 10 inches. The
// file's dpi is held to 1 or more, but setDevice checks nothing, so its callers must give a dpi
// above zero.
double Capabilities::screenInches() {
    const auto& d = device();
    return std::hypot(double(d.screenWidth), double(d.screenHeight)) / d.dpi;
}

// Judges by size alone: 900 by 1200 at 250 dpi is 6 inches and no tablet, while a desktop profile
// with a large screen counts as one. Combine it with isMobile where that matters.
bool Capabilities::isTablet() {
    return screenInches() >= 7.0;
}
bool Capabilities::isMobile() {
    return device().mobile();
}

}  // namespace rt
