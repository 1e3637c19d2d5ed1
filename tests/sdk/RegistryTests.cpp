// The installed-games registry: its places in their order, the merge that takes each source
// reversed, the rights, the child rule, the cap and the scan of the publisher's package ids.
#include <gtest/gtest.h>

#include "consent/PrivacyPolicy.h"
#include "runtime/core/Runtime.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/Preferences.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileStream.h"
#include "runtime/storage/SharedObject.h"
#include "sdk/AppGroup.h"
#include "sdk/StorageInstalledGames.h"
#include "tests/sdk/SdkSupport.h"
#include "tests/support/TestSupport.h"

using game::StorageInstalledGames;
using sdktest::Player;

namespace {

// Each key here consists of hex digits and has at least three characters, so the merge and the
// scan accept them all. Keys are compared as text, case included.
const std::string kOwn = "5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f";
const std::string kA = "aaa111", kB = "bbb222", kC = "ccc333";

// The data folder outlives the runtime: calling start again gives a new runtime over the files and
// shared object that the previous one left, as a second launch of the game would.
class RegistryTest : public ::testing::Test {
  protected:
    std::filesystem::path data = testsupport::freshDir("registry");
    std::unique_ptr<rt::Runtime> runtime;
    std::vector<std::string> lines;
    // Declared after the runtime, so it is released before it when a test ends; start keeps the
    // same order by hand.
    rt::Ref<rt::Sprite> consentRoot;

    void SetUp() override { start(R"({"platform": "AND"})"); }

    // The order matters. The old sprite goes first, then the old runtime, and only then is the new
    // one built. The device is set before the consent front starts, and the player comes last
    // because the front's built-in description leaves a child's values behind, which would
    // otherwise replace the chosen ones.
    void start(const std::string& device, Player p = Player::AdultOutsideEu) {
        consentRoot.reset();
        runtime.reset();
        rt::RuntimeOptions o = testsupport::quiet(&lines);
        o.dataDir = data.string();
        runtime = std::make_unique<rt::Runtime>(o);
        rt::platform::setDevice(rt::platform::parseDevice(device, "test-device"));
        consentRoot = rt::make<rt::Sprite>();
        runtime->stage().addChild(consentRoot);
        sdktest::startConsentFront(*runtime, consentRoot.get());
        sdktest::setPlayer(p);
    }

    std::filesystem::path fileOf(const char* root) {
        return data / root / "vorelune/installedList/installedGames.str";
    }
    // A UTF string file as the registry writes one.
    void writeUtf(const char* root, const std::string& text) {
        // The text follows its length as two bytes, high byte first: "aaa111" is preceded by 00
        // 06, and a list of 799 bytes by 03 1F. Two bytes can count no more than 65535.
        std::string bytes{char(text.size() >> 8), char(text.size() & 0xff)};
        testsupport::spit(fileOf(root), bytes + text);
    }
    std::string readUtf(const char* root) {
        std::string bytes = testsupport::slurp(fileOf(root));
        // The length bytes are cut off without being compared to the text. Content too short to
        // hold them reads as "(none)", which no list of keys can equal.
        return bytes.size() < 2 ? "(none)" : bytes.substr(2);
    }
    // The fourth place beside the three files: the same list, kept as plain text under "list" in a
    // shared object.
    void storeList(const std::string& text) {
        auto so = rt::SharedObject::getLocal("vorelune/installedList");
        so->data().set("list", text);
        so->flush();
    }
    std::string storedList() {
        return rt::SharedObject::getLocal("vorelune/installedList")->data().get("list").toString();
    }
    void everywhere(const std::string& text) {
        for (const char* root : {"app-storage", "documents", "user"}) writeUtf(root, text);
        storeList(text);
    }
};

}  // namespace

// All four places hold A,B,C. The first one read enters as C,B,A, the other three add only
// duplicates, and this game's own key goes to the end. The result is then written back to all four
// places.
TEST_F(RegistryTest, EachSourceEntersReversedAndEveryPlaceIsRewritten) {
    everywhere(kA + "," + kB + "," + kC);
    StorageInstalledGames reg(kOwn);
    std::string want = kC + "," + kB + "," + kA + "," + kOwn;
    EXPECT_EQ(reg.istalledGames(), want);
    EXPECT_TRUE(reg.externalCopies());
    for (const char* root : {"app-storage", "documents", "user"}) EXPECT_EQ(readUtf(root), want) << root;
    EXPECT_EQ(storedList(), want);
}

// One row per input: what the places hold before, what the list reads afterwards.
TEST_F(RegistryTest, MergeTable) {
    // The app text goes into the application storage file and the store text into the shared
    // object; an empty one means that place isn't created at all.
    struct Row {
        const char* name;
        std::string app, store;
        std::string want;
    } rows[] = {
        {"short and empty pieces skipped", ",ab,abc,", "", "abc," + kOwn},
        {"a key in two places keeps its first place", kA + "," + kB, kC + "," + kA,
         kB + "," + kA + "," + kC + "," + kOwn},
        {"pieces that are no hex key skipped", "zzz9,a&b,abc#d," + kA, "", kA + "," + kOwn},
        {"case counts", "ABC111,abc111", "", "abc111,ABC111," + kOwn},
        {"this game's key keeps its place", kOwn + "," + kA, "", kA + "," + kOwn},
    };
    for (const auto& row : rows) {
        // Building a registry saves its list, so without an empty folder each row would also merge
        // the result of the row before.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        start(R"({"platform": "AND"})");
        if (!row.app.empty()) writeUtf("app-storage", row.app);
        if (!row.store.empty()) storeList(row.store);
        // In the second row the file A,B enters as B,A. The store C,A then offers A, already
        // present, and C, which gives B,A,C and finally the own key.
        StorageInstalledGames reg(kOwn);
        EXPECT_EQ(reg.istalledGames(), row.want) << row.name;
    }
}

TEST_F(RegistryTest, AtMost64KeysAndThisGamesOwnAmongThem) {
    std::string many;
    // The comma goes before each piece but the first, giving abc1000 to abc1099 with no empty
    // piece. With 64 places and one of them kept for the own key, 63 of these hundred fit.
    for (int i = 0; i < 100; ++i) many += (many.empty() ? "" : ",") + ("abc" + std::to_string(1000 + i));
    writeUtf("app-storage", many);
    StorageInstalledGames reg(kOwn);
    // An assertion that ends the test, since back and front must not be called on an empty list.
    ASSERT_EQ(reg.games().size(), StorageInstalledGames::MAX_GAMES);
    EXPECT_EQ(reg.games().back(), kOwn);
    EXPECT_EQ(reg.games().front(), "abc1099");  // the last piece of the file came first
}

TEST_F(RegistryTest, WithoutTheRightsOrForAChildNothingIsReadOrWritten) {
    everywhere(kA);
    // Inside the EU without publisher strings: neither right. Outside it, a child's session.
    start(R"({"platform": "AND", "preferences": {}})", Player::Child);
    {
        StorageInstalledGames reg(kOwn);
        EXPECT_FALSE(reg.enabledWrite());
        EXPECT_FALSE(reg.enabledRead());
        // Without either right even the own key stays out of the list, unlike the case with only
        // the write right, where it is held in memory.
        EXPECT_EQ(reg.istalledGames(), "");
    }
    auto& pp = game::PrivacyPolicy::INS();
    // Only the country changes here; int_coppa is still 1 from the child set at the start, and
    // that alone keeps both rights off.
    pp.setGlobalValue("str_country", "US");  // create and select hold outside the EU, but not for a child
    StorageInstalledGames reg(kOwn);
    EXPECT_FALSE(reg.enabledWrite() || reg.enabledRead());
    // The id and the key form a matching pair for this game itself, so it is the missing rights
    // that stop the scan, not its input.
    reg.retrieveInstalledGamesFromExternalFilesDir(kOwn, "air.com.glimmerfoal.game", kOwn);
    EXPECT_EQ(reg.istalledGames(), "");
    EXPECT_EQ(readUtf("app-storage"), kA);  // untouched
    EXPECT_FALSE(std::filesystem::exists(data / "documents/vorelune/installedList/support.tss"));
}

// The first save would replace copies that hold the publisher's other games: it waits for a read.
TEST_F(RegistryTest, WritingWithoutReadingNeverReplacesTheStoredCopies) {
    everywhere(kA + "," + kB);
    auto& pp = game::PrivacyPolicy::INS();
    // The fixture's adult was set up in the US with int_coppa 0. Moving only the country to the EU
    // makes the publisher strings decide the rights.
    pp.setGlobalValue("str_country", "EU");
    rt::platform::application().writeShared(
        {{"IABTCF_PublisherConsent", "1"}, {"IABTCF_PublisherLegitimateInterests", "1111111111"}});
    // EU adult with the create right (purpose 3) but not the select right (purpose 4).
    rt::platform::application().writeShared({{"IABTCF_PublisherLegitimateInterests", "1110111111"}});
    StorageInstalledGames reg(kOwn);
    ASSERT_TRUE(reg.enabledWrite());
    ASSERT_FALSE(reg.enabledRead());
    EXPECT_EQ(reg.istalledGames(), kOwn);  // in memory only
    // Saving the in-memory list now would leave just the own key in these places and lose A and B.
    EXPECT_EQ(readUtf("app-storage"), kA + "," + kB);
    EXPECT_EQ(storedList(), kA + "," + kB);
}

TEST_F(RegistryTest, AFailedSaveIsReportedAndTheOtherPlacesAreStillWritten) {
    // A folder of that name makes opening the file for writing fail, whatever the permissions of
    // the account running the test.
    std::filesystem::create_directories(fileOf("app-storage"));  // a folder where the file should be
    StorageInstalledGames reg(kOwn);
    // Finding the text at position 0 makes this a prefix check, so whatever detail follows in the
    // line doesn't matter. The failure is only traced: the constructor still completes.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](auto& l) {
        return l.rfind("@error [StorageInstalledGames] the application storage copy not written", 0) == 0;
    }));
    EXPECT_EQ(readUtf("documents"), kOwn);
    EXPECT_EQ(storedList(), kOwn);
}

TEST_F(RegistryTest, AnAppleDeviceHasNoSharedFolderCopiesAndUsesTheAppGroupOnceItIsUp) {
    start(R"({"platform": "IOS", "appGroup": {"delayMs": 0}})");
    // Seeded to show that this platform neither reads the copy, so A is missing from the list, nor
    // overwrites it.
    writeUtf("documents", kA);
    {
        StorageInstalledGames reg(kOwn);  // before the app group is up: the app's own copies only
        EXPECT_FALSE(reg.externalCopies());
        EXPECT_FALSE(reg.appGroupMode());
        EXPECT_EQ(reg.istalledGames(), kOwn);
    }
    EXPECT_EQ(readUtf("documents"), kA);
    game::AppGroup::init();
    // With a delay of 0 the group is up after init and one tick.
    runtime->tick();
    ASSERT_TRUE(game::AppGroup::instance().isEnabled());
    // The group's value is set before the second registry is built, because that is when the
    // stored list is merged. B,C enters reversed, as from the other places.
    ASSERT_TRUE(game::AppGroup::instance().setKeyValue("installedGames", kB + "," + kC));
    StorageInstalledGames reg(kOwn);
    EXPECT_TRUE(reg.appGroupMode());
    EXPECT_EQ(reg.istalledGames(), kC + "," + kB + "," + kOwn);
    EXPECT_EQ(game::AppGroup::instance().getKeyValue("installedGames"), reg.istalledGames());
    EXPECT_EQ(readUtf("app-storage"), kOwn);  // the files are left as the first run wrote them
}

TEST_F(RegistryTest, AnAndroidDeviceNeverEnablesTheAppGroup) {
    // The settings claim support on purpose, so only the platform can be what keeps the group off.
    // init still creates the instance.
    start(R"({"platform": "AND", "appGroup": {"supported": true, "delayMs": 0}})");
    game::AppGroup::init();
    testsupport::ticks(*runtime, 2);
    EXPECT_FALSE(game::AppGroup::instance().isEnabled());
    EXPECT_TRUE(game::AppGroup::created());
}

TEST_F(RegistryTest, TheScanAddsTheKeysOfPackagesWhoseFoldersExist) {
    start(R"({"platform": "AND", "application": {"installedPackages": ["com.pub.one", "com.pub.two"]}})");
    StorageInstalledGames reg(kOwn);
    // The rows run against one registry, so each expected list includes what earlier rows added:
    // A, taken in the second row, stays in all the later ones. Reordering rows changes the
    // results.
    struct Row {
        const char* name;
        std::string ids, keys, want;
    } rows[] = {
        {"without this game's key nothing", "com.pub.one", kA, kOwn},
        {"fewer keys than ids: only the pairs", "air.com.glimmerfoal.game,com.pub.one,com.pub.two",
         kOwn + "," + kA, kOwn + "," + kA},
        {"no folder, no key", "air.com.glimmerfoal.game,com.pub.absent", kOwn + "," + kC, kOwn + "," + kA},
        {"ids outside the package grammar are never looked up",
         "air.com.glimmerfoal.game,../../documents,com..x", kOwn + "," + kC + ",ddd444", kOwn + "," + kA},
        {"a key that is no hex key is not taken", "air.com.glimmerfoal.game,com.pub.two", kOwn + ",zz&x",
         kOwn + "," + kA},
        {"the second package", "air.com.glimmerfoal.game,com.pub.two", kOwn + "," + kB,
         kOwn + "," + kA + "," + kB},
    };
    for (const auto& row : rows) {
        // Ids and keys pair up by position. In the second row com.pub.one gets A, while
        // com.pub.two has a folder but no third key and adds nothing. The first row adds nothing
        // because the own key isn't among the keys.
        reg.retrieveInstalledGamesFromExternalFilesDir(kOwn, row.ids, row.keys);
        EXPECT_EQ(reg.istalledGames(), row.want) << row.name;
    }
    EXPECT_EQ(readUtf("app-storage"), kOwn + "," + kA + "," + kB);  // each addition saved at once
    // Withdrawing the write right (a child from now on) makes later scans do nothing.
    sdktest::setPlayer(Player::Child);
    // The registry is told to load its rights again after the player changes.
    reg.loadStorageRights();
    // This pair would be accepted with the right in place, as the folder exists and C is a hex
    // key. The list keeps its earlier keys; losing the right doesn't empty it.
    reg.retrieveInstalledGamesFromExternalFilesDir(kOwn, "air.com.glimmerfoal.game,com.pub.one",
                                                   kOwn + "," + kC);
    EXPECT_EQ(reg.istalledGames(), kOwn + "," + kA + "," + kB);
}
