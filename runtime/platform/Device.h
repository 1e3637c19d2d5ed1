#pragma once
// The simulated device and the game's settings, read from JSON files (config/device.json,
// config/settings.json, or the files the options name). Every field has a default; a file
// that cannot be read or parsed is traced and leaves all defaults, a field of the wrong
// kind is traced and leaves that field's default.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rt::platform {

// Advertising-id authorisation and push authorisation statuses, as the services report them.
namespace TrackingStatus {
inline const std::string NOT_DETERMINED = "notDetermined", AUTHORISED = "authorised", DENIED = "denied",
                         RESTRICTED = "restricted";
}
namespace PushStatus {
inline const std::string AUTHORISED = "authorised", SHOULD_EXPLAIN = "shouldExplain",
                         NOT_DETERMINED = "notDetermined", DENIED = "denied";
}

struct DeviceProfile {
    std::string platform = "AND";  // AND, IOS, WIN, MAC, LNX
    std::string manufacturer;      // default from the platform ("Android Linux", "Adobe iOS", ...)
    std::string language = "en";
    std::string applicationId = "air.com.glimmerfoal.game";
    std::string versionNumber = "1.0.0";
    int screenWidth = 1920, screenHeight = 1080;
    double dpi = 420;

    struct Network {
        bool supported = true, reachable = true;
    } network;
    struct Ads {
        bool supported = true;
        bool interstitial = true, rewarded = true, rewardedInterstitial = true;
        double initDelayMs = 500, loadDelayMs = 300;
        bool fill = true;        // loads succeed unless the script says otherwise
        bool showFails = false;  // show answers failed-to-show
        bool reward = true;      // an advert that closes at its end grants the reward
        int rewardAmount = 1;
        std::string rewardType = "reward";
        double autoCloseMs = 0;             // > 0: a shown advert closes at its end after this long
        bool deactivateWhileShown = false;  // the application deactivates while an advert shows
    } ads;
    struct Consent {
        bool supported = true;
        bool updateFails = false;
        int errorCode = 2;
        std::string errorMessage = "consent information update failed";
        bool formAvailable = true;
        int status = 2;  // 0 unknown, 1 not required, 2 required, 3 obtained
        bool loadFails = false;
        double delayMs = 200;
        double dismissAfterMs = 500;  // headless: the shown form closes after this long
        int statusAfter = 3;          // status once the form was dismissed
        bool consents = true;         // headless: the player's answer in the form
        nlohmann::json tcf;           // IAB TCF keys written into the shared preferences at dismissal
    } consent;
    nlohmann::json preferences = nlohmann::json::object();  // shared preferences present at first start
    struct Application {
        bool supported = true;
        std::string deviceId;                        // "" = made once per data folder
        std::vector<std::string> installedPackages;  // other apps with an external files folder
    } application;
    struct AdId {
        bool supported = true;
        std::string version = "1.0.0";
        std::string status = TrackingStatus::AUTHORISED;
        std::string answer = TrackingStatus::AUTHORISED;  // answer to an authorisation request
        std::string id;                                   // "" = made from the device id
        bool limited = false;
        bool nullId = false;   // the identifier answer carries no identifier
        bool responds = true;  // false: the identifier answer never comes
        double delayMs = 200;
    } adId;
    struct Push {
        bool supported = true;
        std::string implementation;  // default "iOS" on IOS, else "FCM"
        std::string status = PushStatus::NOT_DETERMINED;
        std::string answer = PushStatus::AUTHORISED;
        std::string token;  // "" = made from the device id
        bool registerFails = false;
        double delayMs = 200;
    } push;
    struct Analytics {
        bool supported = true;
    } analytics;
    struct Rating {
        bool supported = true;
        std::string store;  // installer store; default "com.android.vending" (AND), "com.apple" (IOS), ""
        bool inAppReview = true;
        std::string answer = "later";  // rate, later, never: the player's choice in the rate dialog
        double delayMs = 300;
    } rating;
    struct AppGroup {
        bool supported = true;
        double delayMs = 100;
    } appGroup;
    struct Orbtally {
        bool supported = true;
        std::string version = "1.1.129";
    } orbtally;
    struct Print {
        bool supported = true;
        bool cancel = false;  // the user cancels the print dialog
    } print;
    struct Album {
        bool supported = true;
        bool fails = false;
        bool responds = true;  // false: neither completion nor error ever comes
        double delayMs = 200;
    } album;

    bool mobile() const { return platform == "AND" || platform == "IOS"; }
};

struct Settings {
    std::string publisherUrl = "http://127.0.0.1:9/";
    std::string consentUrl = "http://127.0.0.1:9/";
    std::string gameKey = "00000000000000000000000000000000";
    std::string bannerUnit = "ca-app-pub-0000000000000000/0000000001";
    std::string interstitialUnit = "ca-app-pub-0000000000000000/0000000002";
    std::string rewardedUnit = "ca-app-pub-0000000000000000/0000000003";
    std::string rewardedInterstitialUnit;  // optional
    std::string oneSignalAppId;            // optional
    std::string appGroupSetupKey = "00000000";
};

// Parsing; problems are traced as "@error device SOURCE: FIELD: ..." (or "@error settings ...")
// and defaults kept: a file that cannot be read or is no JSON object leaves every default,
// a field of the wrong kind or out of range leaves that field's, an unknown field is ignored.
DeviceProfile parseDevice(std::string_view text, const std::string& source);
Settings parseSettings(std::string_view text, const std::string& source);
DeviceProfile loadDevice(const std::string& path);
Settings loadSettings(const std::string& path);

// The current runtime's device and settings (read on first use from its options).
const DeviceProfile& device();
const Settings& settings();
// Replaces the current runtime's device (tests, tools).
void setDevice(const DeviceProfile& d);

// Checks of outside values.
bool isGameKey(std::string_view s);     // 32 lower-case hex digits
bool isAdUnitId(std::string_view s);    // ca-app-pub-<16 digits>/<10 digits>
bool isServiceUrl(std::string_view s);  // http(s)://, printable, no blanks
bool isPackageId(std::string_view s);   // a.b.c: two or more parts of letters, digits and '_', each led by a letter

}  // namespace rt::platform

namespace rt {

// Device facts as the game asks for them: static calls that answer from the device in use.
struct Capabilities {
    static std::string version();  // platform code + " 32,0,0,0"
    static std::string os();
    static std::string manufacturer();
    static std::string language();
    static int screenResolutionX();
    static int screenResolutionY();
    static double screenDPI();
    static double screenInches();  // the screen's diagonal
    static bool isTablet();        // a diagonal of 7 inches or more
    static bool isMobile();
};

}  // namespace rt
