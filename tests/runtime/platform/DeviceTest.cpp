// Device facts and settings from their files: defaults, platform-dependent defaults, and every
// kind of bad file or field answered by a traced error and the default.
#include <sys/stat.h>

#include <filesystem>

#include "runtime/platform/Device.h"
#include "tests/runtime/platform/PlatformSupport.h"

namespace {

using namespace rt::platform;
using platformtest::PlatformTest;
namespace fs = std::filesystem;

using DeviceTest = PlatformTest;

// Checks how a device profile and the settings are read from JSON: good fields are taken, and bad
// ones are reported in the trace and replaced by defaults. The parse and load functions return a
// value and report through the current runtime's trace, so the tests need the fixture's runtime
// even when they look at nothing but the returned struct. A profile reaches rt::Capabilities once
// setDevice() has been called with it. Where an error must belong to one case, start() first
// replaces the runtime, so that traced() searches a new trace.
TEST_F(DeviceTest, TheShippedFilesAreValidAndQuiet) {
    std::string config = std::string(GLIM_SOURCE_DIR) + "/config/";
    DeviceProfile d = loadDevice(config + "device.json");
    Settings s = loadSettings(config + "settings.json");
    // The message is evaluated when the expectation fails, and then the trace holds at least one
    // line, so back() has an element to return. It shows the last line, which need not be the
    // error itself.
    EXPECT_FALSE(traced("@error")) << rt->traceLines().back();
    EXPECT_EQ(d.platform, "AND");
    EXPECT_TRUE(d.ads.supported);
    EXPECT_TRUE(isGameKey(s.gameKey));
    EXPECT_TRUE(isAdUnitId(s.interstitialUnit));
    EXPECT_TRUE(isAdUnitId(s.rewardedUnit));
    EXPECT_TRUE(isServiceUrl(s.publisherUrl));
}

TEST_F(DeviceTest, AnEmptyObjectIsAValidDeviceWhoseDefaultsFollowThePlatform) {
    struct Case {
        const char* platform;
        const char* manufacturer;
        bool mobile;
        const char* store;
        const char* push;
        const char* os;
    } cases[] = {
        {"AND", "Android Linux", true, "com.android.vending", "FCM", "Linux"},
        {"IOS", "Adobe iOS", true, "com.apple", "iOS", "iPhone OS"},
        {"WIN", "Adobe Windows", false, "", "FCM", "Windows"},
        {"MAC", "Adobe Macintosh", false, "", "FCM", "Mac OS"},
        {"LNX", "Adobe Linux", false, "", "FCM", "Linux"},
    };
    for (const auto& c : cases) {
        // The raw string stops inside the value's opening quote, so for "IOS" the pieces join to
        // {"platform": "IOS"}. Every other field is left out and must come from the platform's
        // defaults.
        DeviceProfile d = parseDevice(std::string(R"({"platform": ")") + c.platform + "\"}", "t");
        EXPECT_EQ(d.manufacturer, c.manufacturer);
        EXPECT_EQ(d.mobile(), c.mobile);
        // Ads, push and the app group are on by default just where mobile() is true, while the
        // network below is on for all five platforms.
        EXPECT_EQ(d.ads.supported, c.mobile);
        EXPECT_EQ(d.push.supported, c.mobile);
        EXPECT_EQ(d.appGroup.supported, c.mobile);
        EXPECT_EQ(d.rating.store, c.store);
        EXPECT_EQ(d.push.implementation, c.push);
        EXPECT_TRUE(d.network.supported);
        // Capabilities answers from the device that was set last, so this has to come before the
        // three expectations that follow.
        setDevice(d);
        EXPECT_EQ(rt::Capabilities::version(), std::string(c.platform) + " 32,0,0,0");
        EXPECT_EQ(rt::Capabilities::os(), c.os);
        EXPECT_EQ(rt::Capabilities::isMobile(), c.mobile);
    }
    // No start() runs inside the loop, so this one look at the trace covers all five parses.
    EXPECT_FALSE(traced("@error"));
    // A mobile platform with one service switched off.
    DeviceProfile d = parseDevice(R"({"platform": "IOS", "push": {"supported": false}})", "t");
    // The explicit false wins over the mobile default for push alone; ads keeps the value that IOS
    // gives it.
    EXPECT_FALSE(d.push.supported);
    EXPECT_TRUE(d.ads.supported);
}

TEST_F(DeviceTest, ScreenFacts) {
    setDevice(parseDevice(R"({"screen": {"width": 2048, "height": 1536, "dpi": 264}})", "t"));
    EXPECT_EQ(rt::Capabilities::screenResolutionX(), 2048);
    // The size is the diagonal in pixels over the dpi: the root of 2048² + 1536² is 2560, and 2560
    // / 264 is about 9.70 inches.
    EXPECT_NEAR(rt::Capabilities::screenInches(), 9.7, 0.05);
    EXPECT_TRUE(rt::Capabilities::isTablet());
    setDevice(parseDevice(R"({"screen": {"width": 1920, "height": 1080, "dpi": 420}})", "t"));
    // Here the diagonal is about 2203 pixels, and 2203 / 420 is about 5.2 inches. It has more
    // pixels along it than a phone of old but is too small for a tablet.
    EXPECT_FALSE(rt::Capabilities::isTablet());
}

TEST_F(DeviceTest, BadFieldsKeepTheirDefaultsWithATracedError) {
    struct Case {
        const char* json;
        const char* field;  // named in the error
    } cases[] = {
        {R"({"platform": "AMIGA"})", "platform"},
        {R"({"platform": 3})", "platform"},
        {R"({"language": "en us; rm"})", "language"},
        {R"({"applicationId": "../../etc"})", "applicationId"},
        {R"({"applicationId": "a..b"})", "applicationId"},
        {R"({"versionNumber": "1/2"})", "versionNumber"},
        {R"({"screen": {"width": 0}})", "screen.width"},
        {R"({"screen": {"width": 1.5}})", "screen.width"},
        {R"({"screen": {"dpi": "high"}})", "screen.dpi"},
        {R"({"screen": []})", "screen"},
        {R"({"ads": {"fill": "yes"}})", "ads.fill"},
        {R"({"ads": {"loadDelayMs": -1}})", "ads.loadDelayMs"},
        {R"({"ads": {"initDelayMs": 1e99}})", "ads.initDelayMs"},
        {R"({"consent": {"status": 4}})", "consent.status"},
        {R"({"consent": {"tcf": {"IABTCF_TCString": [1]}}})", "consent.tcf.IABTCF_TCString"},
        {R"({"adId": {"status": "maybe"}})", "adId.status"},
        {R"({"push": {"answer": "sure"}})", "push.answer"},
        {R"({"rating": {"answer": "yes"}})", "rating.answer"},
        {R"({"manufacturer": "a\nb"})", "manufacturer"},
        {R"({"preferences": {"k": {"nested": 1}}})", "preferences.k"},
        {R"({"adds": {}})", "adds: unknown field"},
        {R"({"ads": {"fil": false}})", "ads.fil: unknown field"},
    };
    // The defaults are parsed from an empty object instead of being written out, so the
    // comparisons below still hold when a default is changed.
    const DeviceProfile defaults = parseDevice("{}", "t");
    for (const auto& c : cases) {
        // Several rows name the same field, such as the two for "platform". Without a new runtime,
        // the error of the first would satisfy the search made for the second.
        start("{}");
        DeviceProfile d = parseDevice(c.json, "bad.json");
        EXPECT_TRUE(traced(std::string("@error device bad.json: ") + c.field)) << c.json;
        // The same eight fields are compared for each row, so a row also proves that its bad field
        // left the others alone. Rows for fields outside these eight, such as language or
        // screen.dpi, are checked through the error text.
        EXPECT_EQ(d.platform, defaults.platform) << c.json;
        EXPECT_EQ(d.applicationId, defaults.applicationId) << c.json;
        EXPECT_EQ(d.screenWidth, defaults.screenWidth) << c.json;
        EXPECT_EQ(d.ads.fill, defaults.ads.fill) << c.json;
        EXPECT_EQ(d.ads.loadDelayMs, defaults.ads.loadDelayMs) << c.json;
        EXPECT_EQ(d.consent.status, defaults.consent.status) << c.json;
        EXPECT_EQ(d.adId.status, defaults.adId.status) << c.json;
        EXPECT_EQ(d.manufacturer, defaults.manufacturer) << c.json;
    }
    // The good fields of a file with a bad one still count.
    start("{}");
    // Within one object the fields stand alone: the width of -5 falls back to 1920 while the
    // height of 800 beside it is kept.
    DeviceProfile d = parseDevice(R"({"language": "fr", "screen": {"width": -5, "height": 800}})", "t");
    EXPECT_EQ(d.language, "fr");
    EXPECT_EQ(d.screenWidth, 1920);
    EXPECT_EQ(d.screenHeight, 800);
}

TEST_F(DeviceTest, BadFilesGiveTheDefaults) {
    fs::path dir = data / "cfg";
    // This makes cfg and, inside it, a directory that bears a file's name, for the "not a regular
    // file" case.
    fs::create_directories(dir / "folder.json");
    ::mkfifo((dir / "fifo.json").c_str(), 0600);  // opening it blocking would wait for a writer
    // The sizes matter. The deep text is about 1.04 million bytes and must be refused for its
    // nesting, not its length, while the big one passes 2 MiB. The binary text is built with an
    // explicit length of 10 so that its two zero bytes are kept.
    struct Case {
        const char* name;
        std::string text;  // "" with no file written
        const char* says;
    } cases[] = {
        {"missing.json", "", "no such file"},
        {"folder.json", "", "not a regular file"},
        {"fifo.json", "", "not a regular file"},
        {"deep.json", "{\"a\": " + std::string(520000, '[') + std::string(520000, ']') + "}",
         "JSON nested deeper than 512 levels"},
        {"broken.json", R"({"platform": "IOS")", "not valid JSON"},
        {"list.json", R"(["IOS"])", "expected a JSON object"},
        {"big.json", "{\"language\": \"" + std::string(2u << 20, 'a') + "\"}", "too large"},
        {"binary.json", std::string("\x89PNG\r\n\x1a\n\0\0", 10), "not valid JSON"},
    };
    for (const auto& c : cases) {
        start("{}");
        if (!c.text.empty()) platformtest::spit(dir / c.name, c.text);
        std::string path = (dir / c.name).string();
        DeviceProfile d = loadDevice(path);
        // broken.json and list.json both mention "IOS", so "AND" here shows that nothing is
        // salvaged from a file that fails as a whole.
        EXPECT_EQ(d.platform, "AND") << c.name;
        EXPECT_EQ(d.language, "en") << c.name;
        EXPECT_TRUE(traced("@error device " + path)) << c.name;
        // This is asked before loadSettings() reads the same path, so the reason found must come
        // from loading the device.
        EXPECT_TRUE(traced(c.says)) << c.name;
        Settings s = loadSettings(path);
        EXPECT_EQ(s.gameKey, Settings{}.gameKey) << c.name;
        EXPECT_TRUE(traced("@error settings " + path)) << c.name;
    }
    // The runtime's device comes from its options' file; a bad one leaves the defaults.
    platformtest::spit(dir / "ios.json", R"({"platform": "IOS", "language": "de"})");
    // The runtime is built by hand because start() calls setDevice() with its own profile, which
    // would replace the one read from devicePath.
    rt.reset();
    rt::RuntimeOptions o;
    o.dataDir = data.string();
    o.devicePath = (dir / "ios.json").string();
    o.settingsPath = (dir / "broken.json").string();
    o.traceSink = [](std::string_view) {};
    rt = std::make_unique<rt::Runtime>(o);
    EXPECT_EQ(device().platform, "IOS");
    EXPECT_EQ(rt::Capabilities::language(), "de");
    EXPECT_EQ(settings().publisherUrl, Settings{}.publisherUrl);
    EXPECT_TRUE(traced("@error settings"));
}

TEST_F(DeviceTest, SettingsAreCheckedFieldByField) {
    Settings s = parseSettings(R"({
        "publisherUrl": "file:///etc/passwd",
        "consentUrl": "https://consent.example/api/",
        "gameKey": "5F1C0A7E9B3D4C2A8E6F0B1D3C5A7E9F",
        "adUnits": {"banner": "ca-app-pub-1/2", "interstitial": "ca-app-pub-1234567890123456/1234567890",
                    "rewardedInterstitial": ""},
        "oneSignalAppId": "id\u0007",
        "appGroupSetupKey": "1234"
    })",
                               "s.json");
    EXPECT_EQ(s.publisherUrl, Settings{}.publisherUrl);
    EXPECT_EQ(s.consentUrl, "https://consent.example/api/");
    EXPECT_EQ(s.gameKey, Settings{}.gameKey);  // upper case is not a game key
    EXPECT_EQ(s.bannerUnit, Settings{}.bannerUnit);
    EXPECT_EQ(s.interstitialUnit, "ca-app-pub-1234567890123456/1234567890");
    // An empty unit id ends up empty, and this field is not among the names whose errors are
    // looked for below.
    EXPECT_EQ(s.rewardedInterstitialUnit, "");
    // The JSON escape decodes to a control character, which makes the whole value unacceptable; it
    // is not stripped to "id".
    EXPECT_EQ(s.oneSignalAppId, "");
    EXPECT_EQ(s.appGroupSetupKey, "00000000");
    for (const char* f : {"publisherUrl", "gameKey", "adUnits.banner", "oneSignalAppId", "appGroupSetupKey"})
        EXPECT_TRUE(traced(std::string("@error settings s.json: ") + f)) << f;
    // The search covers the whole trace, so an accepted field must not be mentioned in it at all.
    EXPECT_FALSE(traced("consentUrl"));
}

TEST_F(DeviceTest, Checks) {
    for (const char* ok : {"http://127.0.0.1:9/", "https://a.example/x?y=1"})
        EXPECT_TRUE(isServiceUrl(ok)) << ok;
    // Refused are another scheme, a missing host, a space and a control character.
    for (const char* bad :
         {"ftp://x/", "http://", "http:///x", "https://a b/", "javascript:alert(1)", "http://a/\x7f"})
        EXPECT_FALSE(isServiceUrl(bad)) << bad;
    for (const char* ok : {"com.example.game_2", "A.b", "air.com.glimmerfoal.game"})
        EXPECT_TRUE(isPackageId(ok)) << ok;
    // An id needs at least two parts joined by single dots. Each part starts with a letter and
    // goes on with letters, digits or underscores, so "abc", "com.1x" and "a.b-c" fail.
    for (const char* bad :
         {"", ".a", "a.", "a..b", "a/b", "..", "a b", "abc", "com.1x", "com._x", "_a.b", "a.b-c"})
        EXPECT_FALSE(isPackageId(bad)) << bad;
    EXPECT_TRUE(isAdUnitId("ca-app-pub-0000000000000000/0000000001"));
    // The accepted form has 16 digits, a slash and 10 digits. In turn these have 15 digits, a dash
    // for the slash, a letter among the digits, and 11 digits at the end.
    for (const char* bad :
         {"ca-app-pub-000000000000000/0000000001", "ca-app-pub-0000000000000000-0000000001",
          "ca-app-pub-000000000000000a/0000000001", "ca-app-pub-0000000000000000/00000000011"})
        EXPECT_FALSE(isAdUnitId(bad)) << bad;
}

}  // namespace
