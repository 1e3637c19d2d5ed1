// Shared preferences, the application extension's folders and the app group: values, their
// files in the data folder, and damaged or hostile files.
#include <filesystem>

#include "runtime/platform/JsonFile.h"
#include "runtime/platform/Preferences.h"
#include "tests/runtime/platform/PlatformSupport.h"

namespace {

using namespace rt::platform;
using platformtest::PlatformTest;
using platformtest::Recorder;
namespace fs = std::filesystem;

using PreferencesTest = PlatformTest;

// Checks the stores that outlive a run: the app's own and shared preferences, the external files
// folders and the app group's values. Each test writes through the service or plants files in the
// data folder, then calls start() to restart on that same folder and reads again. Services are
// fetched anew after a restart, and the choice of the shared store and the app group's set-up have
// to be repeated. Damaged files and links that lead out of the data folder must cost the stored
// values at most, with nothing written outside.
TEST_F(PreferencesTest, ValuesByKindWithConversionsAndDefaults) {
    auto& p = application();
    EXPECT_EQ(p.getString("absent"), "");  // an absent key reads as the empty text
    EXPECT_EQ(p.getString("absent", "x"), "x");
    EXPECT_EQ(p.getInt("absent", 7), 7);
    p.setString("s", "42");
    p.setInt("i", -3);
    p.setBool("b", true);
    // Values convert when read: the text "42" gives 42, the number -3 gives "-3", true gives
    // "true" or 1, and a number other than zero gives true.
    EXPECT_EQ(p.getInt("s"), 42);
    EXPECT_EQ(p.getString("i"), "-3");
    EXPECT_EQ(p.getString("b"), "true");
    EXPECT_EQ(p.getInt("b"), 1);
    EXPECT_TRUE(p.getBool("i"));
    p.setString("t", "4x");
    EXPECT_EQ(p.getInt("t", 9), 9);  // not a number: the default
    EXPECT_TRUE(p.has("t"));
    p.remove("t");
    EXPECT_FALSE(p.has("t"));
    // Shared defaults are a store of their own; both last.
    p.setSharedDefaults(true);
    // The switch changes which store the same calls reach, so "s" is absent here although the
    // app's own store has it.
    EXPECT_FALSE(p.has("s"));
    p.setString("s", "shared");
    start("{}");
    // A new runtime begins with the app's own store, which is why the shared value needs the
    // switch again below.
    EXPECT_EQ(application().getString("s"), "42");
    application().setSharedDefaults(true);
    EXPECT_EQ(application().getString("s"), "shared");
}

TEST_F(PreferencesTest, TheDevicesPreferencesExistBeforeTheFirstStartOnly) {
    start(R"({"preferences": {"IABTCF_gdprApplies": 0, "IABTCF_PurposeConsents": "11"}})");
    auto& p = application();
    p.setSharedDefaults(true);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(p.getInt("IABTCF_gdprApplies", -1), 0);
    p.setString("IABTCF_PurposeConsents", "00");
    // The device still says "11", but a store already exists by now, so the profile's values are
    // not applied again.
    start(R"({"preferences": {"IABTCF_PurposeConsents": "11"}})");
    application().setSharedDefaults(true);
    EXPECT_EQ(application().getString("IABTCF_PurposeConsents"), "00");  // what the app wrote stays
}

TEST_F(PreferencesTest, DamagedFilesOpenEmptyAndAreKeptAside) {
    // Nested this deep, the file would parse but overflow the stack when written back.
    std::string deep = "{\"app\": {\"d\": " + std::string(1u << 20, '[') + std::string(1u << 20, ']') + "}}";
    // The cases cover text cut off midway, valid JSON that is not an object, an object whose two
    // stores are of the wrong kind, nesting about a million deep, and an empty file.
    struct Case {
        std::string text;
    } cases[] = {
        {"{\"app\": {\"k\": "}, {"[1, 2]"}, {"\"text\""}, {"{\"app\": [1], \"shared\": 5}"}, {deep}, {""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        // Clearing the folder removes the .bad file of the previous round too, so the one found
        // after the loop belongs to the last case.
        fs::remove_all(data / "platform");
        platformtest::spit(data / "platform" / "preferences.json", c.text);
        start("{}");
        EXPECT_EQ(application().getString("k", "none"), "none");
        application().setString("k", "v");
        // The second restart proves that a readable file has taken the damaged one's place, not
        // just that the value was held in memory.
        start("{}");
        EXPECT_EQ(application().getString("k"), "v");
    }
    // The last damaged file (the empty one) is kept for inspection.
    EXPECT_TRUE(fs::exists(data / "platform" / "preferences.json.bad"));
    // A file too large to be preferences is refused, not read.
    fs::remove_all(data / "platform");
    // Just ten bytes over the limit, and all spaces, so the size is what rules it out before the
    // content matters.
    platformtest::spit(data / "platform" / "preferences.json", std::string(JsonFile::MAX_BYTES + 10, ' '));
    start("{}");
    EXPECT_EQ(application().getString("k", "none"), "none");
    EXPECT_TRUE(traced("platform store platform/preferences.json"));
    EXPECT_TRUE(fs::exists(data / "platform" / "preferences.json.bad"));
}

TEST_F(PreferencesTest, APlatformFolderThatLeadsOutOfTheDataFolderIsNeverWritten) {
    auto outside = platformtest::freshDir("outside");
    fs::remove_all(data / "platform");
    fs::create_directory_symlink(outside, data / "platform");
    start("{}");
    application().setString("k", "v");  // kept in memory only
    EXPECT_EQ(application().getString("k"), "v");
    std::string id = application().deviceUniqueId();
    // An id is still given out when it has nowhere to be stored.
    EXPECT_EQ(id.size(), 16u);
    EXPECT_TRUE(traced("is not a folder of the data folder"));
    EXPECT_TRUE(fs::is_empty(outside));

    // A file of the platform folder that links outside is not read either.
    fs::remove(data / "platform");
    fs::create_directories(data / "platform");
    platformtest::spit(outside / "prefs.json", R"({"app": {"k": "secret"}})");
    fs::create_symlink(outside / "prefs.json", data / "platform" / "preferences.json");
    start("{}");
    EXPECT_EQ(application().getString("k", "none"), "none");
    EXPECT_TRUE(traced("is a link"));
}

TEST_F(PreferencesTest, ExternalFilesFoldersForThisAndTheInstalledApps) {
    start(R"({"applicationId": "air.com.glimmerfoal.game",
              "application": {"installedPackages": ["com.other.one", "../escape", "a/b", "com.other.two"]}})");
    std::string own = application().externalFilesDir();
    // The service returns a resolved path, so the data folder is resolved as well before
    // comparing; otherwise a link higher up would make equal folders differ.
    EXPECT_EQ(fs::path(own),
              fs::canonical(data) / "external" / "Android" / "data" / "air.com.glimmerfoal.game" / "files");
    EXPECT_TRUE(fs::is_directory(own));
    fs::path base = data / "external" / "Android" / "data";
    EXPECT_TRUE(fs::is_directory(base / "com.other.one" / "files"));
    EXPECT_TRUE(fs::is_directory(base / "com.other.two" / "files"));
    // "../escape" put after external/Android/data would land exactly here.
    EXPECT_FALSE(fs::exists(data / "external" / "Android" / "escape"));
    EXPECT_TRUE(traced("application.installedPackages"));  // the two bad entries were skipped
    // A link on the way is refused.
    auto outside = platformtest::freshDir("outside");
    fs::remove_all(data / "external");
    fs::create_directories(data / "external");
    // The link replaces a folder in the middle of the path, so checking the last folder alone
    // would not notice it.
    fs::create_directory_symlink(outside, data / "external" / "Android");
    start(R"({"application": {"installedPackages": ["com.other.one"]}})");
    EXPECT_EQ(application().externalFilesDir(), "");
    EXPECT_TRUE(fs::is_empty(outside));
}

// Only ids of the package grammar are looked up, and only real folders count as installed apps.
TEST_F(PreferencesTest, PackageFoldersBesideThisAppsOwn) {
    start(R"({"application": {"installedPackages": ["com.pub.one"]}})");
    // Called for its effect: it creates the folders of this app and of the installed packages.
    application().externalFilesDir();
    fs::path base = data / "external" / "Android" / "data";
    // This package is not in the profile and has no files folder inside; a real folder with a
    // valid name is enough to count.
    fs::create_directories(base / "com.pub.two");
    fs::create_directory_symlink(platformtest::freshDir("elsewhere"), base / "com.pub.link");
    for (const char* yes : {"com.pub.one", "com.pub.two", "air.com.glimmerfoal.game"})
        EXPECT_TRUE(application().packageFolderExists(yes)) << yes;
    // "com.pub.one/files" does exist as a folder but is no package id, and "com.pub.link" is a
    // valid id but a link.
    for (const char* no :
         {"com.pub.link", "com.pub.absent", "..", "com.pub.one/files", "com", "1com.pub", "com._x", ""})
        EXPECT_FALSE(application().packageFolderExists(no)) << no;
}

TEST_F(PreferencesTest, AppGroupNeedsItsSetUpBeforeValues) {
    Recorder r;
    r.listen(appGroup(), {AppGroup::INITIALISED});
    // Before the set-up has been answered, a write reports false and a read gives no value.
    EXPECT_FALSE(appGroup().setKeyValue("k", "v"));
    EXPECT_FALSE(appGroup().getKeyValue("k"));
    appGroup().setup("12345678", "group.vorelune", "contentProvider");
    EXPECT_FALSE(appGroup().initialised());
    // 100 ms at 30 ticks a second is 3 ticks, and waitMs() adds one for the posted answer, making
    // 4.
    waitMs(100);
    EXPECT_EQ(r.count(AppGroup::INITIALISED), 1u);
    EXPECT_FALSE(appGroup().getKeyValue("installedGames"));  // never written: null
    EXPECT_TRUE(appGroup().setKeyValue("installedGames", "a,b"));
    start("{}");
    // The values last across a restart but the set-up does not, so it is repeated with the same
    // group to reach them.
    appGroup().setup("12345678", "group.vorelune", "contentProvider");
    waitMs(100);
    EXPECT_EQ(appGroup().getKeyValue("installedGames").value_or("?"), "a,b");
    // Another group shares nothing with this one.
    start("{}");
    appGroup().setup("12345678", "group.other", "contentProvider");
    waitMs(100);
    EXPECT_FALSE(appGroup().getKeyValue("installedGames"));
}

TEST_F(PreferencesTest, AppGroupRefusesABadSetUp) {
    // One digit short, a letter after seven digits, and empty.
    for (const char* key : {"1234567", "1234567a", ""}) {
        start("{}");
        // Created after start(), because it has to listen to the new runtime's service.
        Recorder r;
        r.listen(appGroup(), {AppGroup::INITIALISED});
        appGroup().setup(key, "group.vorelune", "contentProvider");
        // Three times the wait that a good set-up is given above, so the silence is not merely a
        // late answer.
        waitMs(300);
        EXPECT_TRUE(r.seen.empty()) << key;
        EXPECT_TRUE(traced("app group: the setup key must be 8 decimal digits")) << key;
    }
    // The key is valid this time; on a device without app groups the request simply gets no
    // answer.
    start(R"({"appGroup": {"supported": false}})");
    Recorder r;
    r.listen(appGroup(), {AppGroup::INITIALISED});
    appGroup().setup("12345678", "group.vorelune", "contentProvider");
    waitMs(300);
    EXPECT_TRUE(r.seen.empty());
}

}  // namespace
