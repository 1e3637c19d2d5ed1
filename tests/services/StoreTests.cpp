/*
 * Checks the key-value store that keeps the game's saved data on disk, and the DataVo values that
 * live in memory for one runtime. Each test works in a new temporary folder, so no saved data
 * passes between tests. The runtime has to exist before the store is asked for anything. Some
 * tests go past the store and read or write its JSON file directly, to tell what is in memory from
 * what is on the device.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "runtime/core/Runtime.h"
#include "runtime/storage/SharedObject.h"
#include "services/store/DataVo.h"
#include "services/store/SaveType.h"
#include "services/store/ShareObjectManager.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// An unset or empty GLIM_TEST_TMP falls back to the system's temporary folder.
fs::path freshDir() {
    const char* base = std::getenv("GLIM_TEST_TMP");
    fs::path root = base && *base ? base : fs::temp_directory_path();
    fs::create_directories(root);
    std::string tmpl = (root / "store-XXXXXX").string();
    // mkdtemp creates the folder and writes its unique name over the six X's in this same buffer,
    // so tmpl is the real path afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    return tmpl;
}

rt::RuntimeOptions on(const fs::path& data) {
    rt::RuntimeOptions o;
    o.dataDir = data.string();
    o.traceSink = [](std::string_view) {};
    return o;
}

// Gives the raw text of the store file, or an empty string when there is no file yet.
std::string storeText(const fs::path& data) {
    std::ifstream in(data / "stores" / "PALFRY.json", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class StoreTest : public ::testing::Test {
  protected:
    // Members are set up in this order: the folder first, the runtime on that folder next, the
    // store last.
    fs::path data = freshDir();
    rt::Runtime runtime{on(data)};
    ShareObjectManager& store = ShareObjectManager::getInstance();
};

TEST_F(StoreTest, PresenceFollowsLooseNullness) {
    struct Case {
        const char* key;
        rt::Value value;
        bool has;
    };
    // 0, an empty text and false count as present; a key holding null counts as absent, just like
    // one that was never set.
    for (const auto& c : {Case{"SCROE", 0, true}, Case{"LOCK_PET", "", true}, Case{"flag", false, true},
                          Case{"gone", rt::null, false}, Case{"never", rt::undefined, false}}) {
        SCOPED_TRACE(c.key);
        if (std::string(c.key) != "never") store.setShareData(c.key, c.value);
        EXPECT_EQ(store.hasShareData(c.key), c.has);
    }
    EXPECT_TRUE(store.getShareData(SaveType::SCROE).isInt());
    EXPECT_EQ(store.getShareData(SaveType::SCROE).toInt(), 0);
    EXPECT_TRUE(store.getShareData("gone").isNull());
    // A key that was never set reads as null, not as undefined.
    EXPECT_TRUE(store.getShareData("never").isNull());
    // Names of built-in members are keys like any other.
    for (auto key : {"toString", "hasOwnProperty", "constructor", "__proto__"}) {
        EXPECT_TRUE(store.getShareData(key).isNull()) << key;
        EXPECT_FALSE(store.hasShareData(key)) << key;
    }
}

TEST_F(StoreTest, EverySetIsOnTheDeviceWhenItReturns) {
    // Both keys are checked from the second runtime while the first is still running, so neither
    // set may wait for a shutdown to be written.
    store.setShareData(SaveType::SCROE, 25);
    store.setShareData(SaveType::LOCK_DRESS, rt::Value::object({{"p1_26", true}}));
    {
        // Another runtime on the same folder reads what is on the device now.
        rt::Runtime next(on(data));
        auto& again = ShareObjectManager::getInstance();
        EXPECT_EQ(again.getShareData("SCROE").toInt(), 25);
        EXPECT_TRUE(again.getShareData("LOCK_DRESS").get("p1_26").toBool());
    }
}

TEST_F(StoreTest, DeleteIsAtOnceInMemoryAndWrittenWithTheNextSet) {
    store.setShareData("LOCK", 1);
    EXPECT_FALSE(store.deleteSharedData("absent"));
    // The result tells whether the key was there, so the second delete of the same key gives
    // false.
    EXPECT_TRUE(store.deleteSharedData("LOCK"));
    EXPECT_FALSE(store.hasShareData("LOCK"));
    EXPECT_FALSE(store.deleteSharedData("LOCK"));
    // This looks for the bare text LOCK, which LOCK_PET or LOCK_DRESS would match too; no such key
    // may be set in this test.
    EXPECT_NE(storeText(data).find("LOCK"), std::string::npos);  // not written yet
    store.setShareData(SaveType::SCROE, 3);
    EXPECT_EQ(storeText(data).find("LOCK"), std::string::npos);
}

TEST_F(StoreTest, WholeNumbersReadSafelyWhateverTheStoreHolds) {
    struct Case {
        rt::Value value;
        int expected;
    };
    // Whole numbers pass, also as the text "17" or the double -3.0. The fallback 9 comes back for
    // fractions, other texts, booleans, null, lists, and 1e12, which does not fit an int.
    for (const auto& c :
         {Case{42, 42}, Case{"17", 17}, Case{-3.0, -3}, Case{"lots", 9}, Case{2.5, 9}, Case{"", 9},
          Case{true, 9}, Case{rt::null, 9}, Case{1e12, 9}, Case{rt::Value::array({1}), 9}}) {
        store.setShareData(SaveType::SCROE, c.value);
        EXPECT_EQ(store.getShareInt(SaveType::SCROE, 9), c.expected) << c.value.toJson();
    }
    EXPECT_EQ(store.getShareInt("never", 4), 4);
}

TEST(StoreFile, ADamagedStoreOpensEmpty) {
    fs::path data = freshDir();
    fs::create_directories(data / "stores");
    // The temporary stream closes at the end of this statement, so the cut-off JSON is on disk
    // before the runtime starts.
    std::ofstream(data / "stores" / "PALFRY.json") << "{\"SCROE\": ";
    rt::Runtime runtime(on(data));
    auto& store = ShareObjectManager::getInstance();
    EXPECT_FALSE(store.hasShareData("SCROE"));
    EXPECT_EQ(store.getShareInt("SCROE"), 0);
    store.setShareData("SCROE", 1);
    EXPECT_EQ(store.getShareInt("SCROE"), 1);
}

TEST_F(StoreTest, OtherCodeReplacingTheStoreDataIsNoCrash) {
    rt::SharedObject::getLocal(ShareObjectManager::GAME_NAME)->data() = "not an object";
    EXPECT_TRUE(store.getShareData("SCROE").isNull());
    // A set has to replace the stray text with a usable store again, and not merely survive it.
    store.setShareData("SCROE", 2);
    EXPECT_EQ(store.getShareData("SCROE").toInt(), 2);
}

TEST(DataVoTest, LivesForOneRuntime) {
    {
        rt::Runtime runtime(on(freshDir()));
        EXPECT_EQ(DataVo::petNo(), 1);
        EXPECT_TRUE(DataVo::data().empty());
        DataVo::reset();  // nothing to reset
        EXPECT_TRUE(DataVo::data().empty());
        DataVo::petNo() = 7;
        DataVo::data()["p1"] = 26;
        DataVo::data()["p2New3"] = 4;
        // Resetting puts the entries that exist back to 1 and keeps their keys; petNo stays 7.
        DataVo::reset();
        EXPECT_EQ(DataVo::data(), (std::map<std::string, int>{{"p1", 1}, {"p2New3", 1}}));
        EXPECT_EQ(DataVo::petNo(), 7);
    }
    // The first runtime is gone by now, and both values start from their defaults again.
    rt::Runtime next(on(freshDir()));
    EXPECT_EQ(DataVo::petNo(), 1);
    EXPECT_TRUE(DataVo::data().empty());
}

}  // namespace
