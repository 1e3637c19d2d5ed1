// The picture saver's storage managers: files of the application storage and the local store
// named after the game title, their formats, what they read from damaged or edited values, and
// that no name leads a file out of the data folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/storage/Platform.h"
#include "device/storage/StorageManagerAir.h"
#include "device/storage/StorageManagerCookies.h"
#include "runtime/core/Runtime.h"
#include "runtime/net/Loader.h"
#include "runtime/storage/SharedObject.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using game::StorageManagerAir;
using game::StorageManagerCookies;

namespace {

// Each test gets its own runtime over an empty data folder, so files and stores written by one are
// not found by the next. The order of the members matters: the runtime's options take the folder's
// path and a pointer to the trace lines, so both must be built before it and outlive it.
struct Storage : ::testing::Test {
    fs::path data = testsupport::freshDir("storage");
    std::vector<std::string> lines;
    rt::Runtime r{[this] {
        auto o = testsupport::quiet(&lines);
        o.dataDir = data.string();
        return o;
    }()};
    fs::path appStorage() const { return data / "app-storage"; }

    // A UTF string file: two bytes of length, then the text.
    static std::string utf(const std::string& text) {
        // The high byte comes first: "41" becomes 00 02 34 31. The braces matter too, since with
        // parentheses the two values would be taken as a count and a character. Two bytes can
        // state a length of at most 65535.
        return std::string{char(text.size() >> 8), char(text.size() & 0xff)} + text;
    }
    // Elements are compared as the integers they read as, so a list holding "2" and one holding 2
    // look the same here.
    static std::vector<int> ints(const rt::Value& list) {
        std::vector<int> out;
        for (size_t i = 0; i < list.length(); ++i) out.push_back(list.at(i).toInt());
        return out;
    }
    // A picture with a few distinct pixels.
    static rt::Ref<rt::BitmapData> picture() {
        // The second distinct pixel is the last one of the 40 by 30 picture, so a picture cut
        // short or with shifted rows shows up.
        auto p = std::make_shared<rt::BitmapData>(40, 30, false, 0xFF204080);
        p->setPixel32(3, 4, 0xFFFF0000);
        p->setPixel32(39, 29, 0xFF00FF00);
        return p;
    }
    // Runs ticks until the load answers; the loaded picture, or null.
    rt::Ref<rt::BitmapData> loaded(const std::function<void(game::IStorageManager::OnLoaded)>& start) {
        // A load may answer inside start or some ticks later; the loop ends at the first picture
        // and gives up after 30 ticks. A failed load therefore shows only as null, after all the
        // ticks have run.
        rt::Ref<rt::BitmapData> got;
        start([&](rt::Event& e) {
            auto* info = dynamic_cast<rt::LoaderInfo*>(e.target());
            if (info && info->content()) got = info->content()->bitmapData();
        });
        for (int i = 0; i < 30 && !got; ++i) r.tick();
        return got;
    }
};

TEST_F(Storage, AListOfThreeNumbersIsAnEightByteFileReadBackInOrder) {
    auto air = rt::make<StorageManagerAir>();
    air->saveArr(rt::Value::array({3, 0, 12}), "saveFile.svf");
    // The literal is split because "\63" would be read as one octal escape, the character 3, and
    // the length byte would be lost. The explicit 8 is needed since the first byte is zero, which
    // would otherwise end the string at once.
    EXPECT_EQ(testsupport::slurp(appStorage() / "saveFile.svf"), std::string("\0\6"
                                                                             "3,0,12",
                                                                             8));
    // The target starts longer than the saved list, which shows that loading replaces its
    // contents: four nines become three numbers, with no nine left at the end.
    rt::Value target = rt::Value::array({9, 9, 9, 9});
    air->loadArr(target, "saveFile.svf");
    EXPECT_EQ(ints(target), (std::vector<int>{3, 0, 12}));
}

TEST_F(Storage, AnEmptyListLeavesTheTargetAsItWasOnBothManagers) {
    auto air = rt::make<StorageManagerAir>();
    auto cookies = rt::make<StorageManagerCookies>();
    cookies->setGameTitle("Glimmerfoal2");
    for (game::IStorageManager* m : std::vector<game::IStorageManager*>{air.get(), cookies.get()}) {
        m->saveArr(rt::Value::array({1, 2}), "saveFile.svf");
        // Saving the empty list must also replace the earlier 1, 2. If the old list survived, the
        // load below would put it into the target instead of leaving 7, 8.
        m->saveArr(rt::Value::array(), "saveFile.svf");
        rt::Value target = rt::Value::array({7, 8});
        m->loadArr(target, "saveFile.svf");
        EXPECT_EQ(ints(target), (std::vector<int>{7, 8})) << m->className();
        m->loadArr(target, "missing.svf");
        EXPECT_EQ(ints(target), (std::vector<int>{7, 8})) << m->className();
    }
}

TEST_F(Storage, ACounterFileReadsOnlyAsTheDecimalNumberThatWasWritten) {
    auto air = rt::make<StorageManagerAir>();
    air->saveInt(41, "screenNum.svf");
    EXPECT_EQ(testsupport::slurp(appStorage() / "screenNum.svf"), utf("41"));
    EXPECT_EQ(air->loadInt(5, "screenNum.svf"), 41);
    EXPECT_EQ(air->loadInt(5, "missing.svf"), 5);
    struct Case {
        std::string bytes;
        int want;
    };
    // Worked out by hand from the file format: a missing or cut-off string is no value at all
    // (the default, 5); a string that is not a 32-bit decimal number reads 0.
    const Case cases[] = {
        {utf(""), 5},
        {utf("abc"), 0},
        {utf("-5"), -5},
        {utf(" 7 "), 7},
        {utf("+8"), 8},
        {utf("1e3"), 0},
        {utf("0x10"), 0},
        {utf("12abc"), 0},
        {utf("../../x"), 0},
        {utf("99999999999999999999"), 0},
        {utf("2147483647"), 2147483647},
        {std::string(1, '\0'), 5},
        {std::string("\0\x10"
                     "12",
                     4),
         5},
        {std::string(), 5},
        {std::string(70000, '1'), 5},
    };
    // One manager reads every case from the same name, so it has to go back to the file each time.
    // The four-byte case states 16 characters but holds two, hence the default. The 70000 ones
    // exceed the 65537 bytes that a length and its text can fill, and also give 5 rather than 0.
    for (const auto& c : cases) {
        testsupport::spit(appStorage() / "screenNum.svf", c.bytes);
        EXPECT_EQ(air->loadInt(5, "screenNum.svf"), c.want) << "file of " << c.bytes.size() << " bytes";
    }
}

TEST_F(Storage, TheLocalStoreKeepsValuesUnderKeysWithoutTheDot) {
    const std::pair<const char*, const char*> keys[] = {{"screenNum.svf", "screenNumsvf"},
                                                        {"saveFile.svf", "saveFilesvf"},
                                                        {"bg1.png", "bg1png"},
                                                        {"a.b.c", "ab.c"},
                                                        {"dir/x.png", "dirxpng"},
                                                        {"a/b/c", "ab/c"}};
    // Only the first dot and the first slash are dropped: "a.b.c" keeps its second dot and "a/b/c"
    // its second slash.
    for (auto [name, key] : keys) EXPECT_EQ(game::storageKey(name), key) << name;

    auto cookies = rt::make<StorageManagerCookies>();
    cookies->saveInt(3, "screenNum.svf");  // no title yet: nothing is stored
    EXPECT_EQ(cookies->loadInt(-1, "screenNum.svf"), -1);
    cookies->setGameTitle("Glimmerfoal2");
    cookies->saveInt(3, "screenNum.svf");
    cookies->saveArr(rt::Value::array({4, 5}), "saveFile.svf");
    // This is the store the manager itself uses, so values set through it below are what loadInt
    // and loadArr read next.
    auto so = rt::SharedObject::getLocal("Glimmerfoal2");
    EXPECT_EQ(so->data().get("screenNumsvf").toInt(), 3);
    EXPECT_EQ(so->data().get("saveFilesvf").toJson(), "[4,5]");
    EXPECT_NE(testsupport::slurp(data / "stores" / "Glimmerfoal2.json").find("\"screenNumsvf\":3"),
              std::string::npos)
        << "written at once";

    // Values edited in the store file: only whole numbers within 32 bits count.
    const std::pair<rt::Value, int> stored[] = {
        {rt::null, -1}, {"abc", 0}, {7.9, 7}, {1e20, 0}, {true, 1}, {" 12", 12}, {rt::Value::array(), 0}};
    // A stored null counts as no value and gives the default, -1. Something present but unusable,
    // such as "abc", 1e20 or a list, gives 0, and 7.9 loses its fraction.
    for (const auto& [v, want] : stored) {
        so->data().set("screenNumsvf", v);
        EXPECT_EQ(cookies->loadInt(-1, "screenNum.svf"), want) << v.toJson();
    }
    so->data().set("saveFilesvf", rt::Value::array({"2", 3.5, "x"}));
    rt::Value target = rt::Value::array();
    cookies->loadArr(target, "saveFile.svf");
    EXPECT_EQ(ints(target), (std::vector<int>{2, 3, 0}));
}

TEST_F(Storage, PicturesComeBackAsTheyWereSaved) {
    auto pic = picture();
    auto air = rt::make<StorageManagerAir>();
    EXPECT_FALSE(air->fileExist("bg1.png"));
    testsupport::spit(appStorage() / "bg1.png", "");
    EXPECT_FALSE(air->fileExist("bg1.png")) << "an empty file holds nothing";
    // The result of loadBmd is true when there is nothing to load and false when a load was
    // started, so the null callback is not needed here.
    EXPECT_TRUE(air->loadBmd("bg1.png", nullptr)) << "nothing to load";
    auto file = air->saveBmd(*pic, "bg1.png");
    ASSERT_TRUE(file);
    EXPECT_TRUE(air->fileExist("bg1.png"));
    // Unlike the number and list files, a picture file has no length bytes in front.
    EXPECT_EQ(testsupport::slurp(file->nativePath()).substr(0, 8), "\x89PNG\r\n\x1a\n")
        << "nothing before the PNG";

    auto cookies = rt::make<StorageManagerCookies>();
    cookies->setGameTitle("Glimmerfoal2");
    // The store answers true even for a name never saved, so only the result of loadBmd tells
    // whether a picture is there.
    EXPECT_TRUE(cookies->fileExist("anything"));
    // No file here does not mean failure: the picture is stored and is loaded back below.
    EXPECT_FALSE(cookies->saveBmd(*pic, "bg1.png")) << "a store gives no file";
    // The number becomes part of the key, and loading needs the same one. Both pictures have equal
    // pixels, so the check below does not tell which of them comes back.
    cookies->saveBmdArr(1, "thumb.png", {picture(), pic});
    EXPECT_TRUE(rt::SharedObject::getLocal("Glimmerfoal2")->data().has("thumbpng1Bhs"));

    for (const auto& got : {loaded([&](auto cb) { EXPECT_FALSE(air->loadBmd("bg1.png", cb)); }),
                            loaded([&](auto cb) { EXPECT_FALSE(cookies->loadBmd("bg1.png", cb)); }),
                            loaded([&](auto cb) { cookies->loadBmdArr(1, "thumb.png", cb); })}) {
        ASSERT_TRUE(got);
        EXPECT_EQ(got->width(), 40);
        EXPECT_EQ(got->getPixel32(3, 4), 0xFFFF0000u);
        EXPECT_EQ(got->getPixel32(39, 29), 0xFF00FF00u);
        EXPECT_EQ(got->getPixel32(10, 10), 0xFF204080u);
    }
    // Bytes that are no picture: nothing is loaded, one line says why.
    testsupport::spit(appStorage() / "bg1.png", "not a picture");
    EXPECT_FALSE(loaded([&](auto cb) { air->loadBmd("bg1.png", cb); }));
    EXPECT_NE(testsupport::joined(lines).find("[StorageManager] bg1.png is no picture"), std::string::npos);
    // For a stored value that is no picture the answer is true at once, the same as for nothing
    // stored.
    rt::SharedObject::getLocal("Glimmerfoal2")->data().set("bg1png", "%%%");
    EXPECT_TRUE(cookies->loadBmd("bg1.png", nullptr));
}

TEST_F(Storage, ATextTooLongForAUtfStringFileIsNotStoredAndTheOldOneStays) {
    auto air = rt::make<StorageManagerAir>();
    air->saveArr(rt::Value::array({1}), "saveFile.svf");
    rt::Value big = rt::Value::array();
    // 12000 numbers of five digits and 11999 commas make 71999 bytes, more than the 65535 a
    // two-byte length can state.
    for (int i = 0; i < 12000; ++i) big.push(12345);  // 71999 bytes of text
    air->saveArr(big, "saveFile.svf");
    EXPECT_EQ(testsupport::slurp(appStorage() / "saveFile.svf"), utf("1"));
    EXPECT_NE(testsupport::joined(lines).find("saveFile.svf not written"), std::string::npos);
}

TEST_F(Storage, APictureTooLargeForTheStoreLeavesTheOtherValuesStored) {
    auto cookies = rt::make<StorageManagerCookies>();
    cookies->setGameTitle("Glimmerfoal2");
    cookies->saveInt(6, "screenNum.svf");
    auto noise = std::make_shared<rt::BitmapData>(1024, 1024, false);
    noise->noise(7);  // a megabyte and more of PNG
    cookies->saveBmd(*noise, "bg1.png");
    // The save after the picture is the real check: the file would still show 6 if the refused
    // picture stopped later writes.
    cookies->saveInt(7, "screenNum.svf");
    auto text = testsupport::slurp(data / "stores" / "Glimmerfoal2.json");
    EXPECT_NE(text.find("\"screenNumsvf\":7"), std::string::npos) << text.substr(0, 200);
    EXPECT_EQ(text.find("bg1png"), std::string::npos);
    EXPECT_TRUE(cookies->loadBmd("bg1.png", nullptr)) << "nothing stored";
}

TEST_F(Storage, NoNameOrLinkLeadsAFileOutOfTheDataFolder) {
    fs::path outside = testsupport::freshDir("outside");
    auto air = rt::make<StorageManagerAir>();
    // From the application storage this name would resolve to outside.svf directly in the data
    // folder, where the exists check below looks.
    air->saveInt(1, "../outside.svf");
    air->saveInt(1, "a/../../../outside.svf");
    // An absolute name needs its own case, because joining it to a folder with the filesystem
    // library's slash drops the folder altogether.
    EXPECT_FALSE(air->saveBmd(*picture(), "/tmp/x.png"));
    EXPECT_EQ(air->loadInt(9, "../outside.svf"), 9);
    EXPECT_FALSE(air->fileExist("../../etc/passwd"));
    EXPECT_FALSE(fs::exists(data / "outside.svf"));

    // The folder itself replaced by a link: nothing is written through it.
    fs::remove_all(appStorage());
    // The old folder has to be removed first, since a link cannot be created under a name that
    // exists.
    fs::create_directory_symlink(outside, appStorage());
    air->saveInt(2, "screenNum.svf");
    EXPECT_FALSE(air->saveBmd(*picture(), "bg1.png"));
    // The link's target being empty covers both saves above, the number and the picture.
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_NE(testsupport::joined(lines).find("screenNum.svf not written"), std::string::npos);

    // There the platform offers no file storage, and the local store is used instead.
    game::Platform platform;
    // The platform object is made only now, with the link already in place, so it finds no usable
    // application storage.
    EXPECT_FALSE(platform.application);
    EXPECT_EQ(platform.makeStorageManager()->className(), "StorageManagerCookies");
    EXPECT_NE(testsupport::joined(lines).find("[Platform]   NO FILE STORAGE, MOBILE, AND"),
              std::string::npos);
}

}  // namespace
