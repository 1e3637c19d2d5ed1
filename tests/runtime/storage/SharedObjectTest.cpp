/*
 * Plays runs of the program by creating and destroying runtimes on one data folder, and checks
 * both what the stores answer and which JSON files are left in its stores folder. getLocal is
 * given no runtime, so one has to be alive whenever a store is opened, and a second runtime on the
 * same folder shows what really reached the disk. Damaged files, links and folders are planted
 * before the store is opened, because getLocal itself reads the file. Trace lines are the evidence
 * for warnings and for flushes, which the return values alone do not show.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/core/Error.h"
#include "runtime/storage/SharedObject.h"
#include "Support.h"

namespace fs = std::filesystem;
using namespace testsupport;
using rt::SharedObject;
using rt::Value;

namespace {
// Paths come back relative to dir and sorted, since directory iteration has no fixed order and
// callers compare whole lists. Sub-folders are listed too, so a data folder yields the entry
// "stores" itself. Links to folders are listed but not entered.
std::vector<std::string> filesBelow(const fs::path& dir) {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(dir)) out.push_back(fs::relative(e.path(), dir).string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

TEST(SharedObject, FlushedDataComesBackInTheNextRun) {
    fs::path data = freshDir("so-roundtrip");
    {
        // Declared before the handles, so it is destroyed after them. The scope ends this run
        // before the next runtime opens the folder, which leaves the files as the way for the
        // values to come back.
        auto rt = runtimeOn(data);
        auto so = SharedObject::getLocal("PALFRY");
        so->data()["SCROE"] = 42;
        so->data()["LOCK"] = Value::array({1, 0, 1});
        auto wallet = SharedObject::getLocal("beauty-wallet", "/");
        wallet->data()["coins"] = 2.5;
        EXPECT_EQ(so->flush(), "flushed");
        EXPECT_EQ(wallet->flush(), "flushed");
        EXPECT_TRUE(traced(*rt, "@store flush PALFRY"));
        EXPECT_TRUE(traced(*rt, "@store flush beauty-wallet"));
    }
    auto rt = runtimeOn(data);
    auto so = SharedObject::getLocal("PALFRY");
    // The kind is checked apart from the value: 42 has to come back as an int, not as a floating
    // number that happens to equal 42.
    EXPECT_TRUE(so->data().get("SCROE").isInt());
    EXPECT_EQ(so->data().get("SCROE").toInt(), 42);
    EXPECT_EQ(so->data().get("LOCK").toJson(), "[1,0,1]");
    EXPECT_EQ(SharedObject::getLocal("beauty-wallet", "/")->data().get("coins").toNumber(), 2.5);
    // Another path is another store.
    EXPECT_TRUE(SharedObject::getLocal("beauty-wallet")->data().obj().empty());
}

// The handles themselves are compared, so equality means one shared object and not two with equal
// content. The key is name and path together: "log2" with the default path and "log2" with "/" are
// different stores.
TEST(SharedObject, SameObjectPerNameAndPath) {
    auto rt = runtimeOn(freshDir("so-same"));
    auto a = SharedObject::getLocal("log2");
    EXPECT_EQ(a, SharedObject::getLocal("log2"));
    EXPECT_EQ(SharedObject::getLocal("vorelune/installedList"), SharedObject::getLocal("vorelune/installedList"));
    EXPECT_NE(a, SharedObject::getLocal("log2", "/"));
    EXPECT_NE(a, SharedObject::getLocal("log3"));
    // Nothing is flushed here; the later getLocal sees x because it returns the object that is
    // already open.
    a->data()["x"] = 1;
    EXPECT_EQ(SharedObject::getLocal("log2")->data().get("x").toInt(), 1);
}

// Three runs on one folder. The first ends with shutdown and saves slot "a", the second changes it
// to "changed" but is merely destroyed, and the third must still read "a".
TEST(SharedObject, QuitWritesStoresThatWereNeverFlushed) {
    fs::path data = freshDir("so-quit");
    {
        auto rt = runtimeOn(data);
        SharedObject::getLocal("orbEU")->data()["level"] = Value::object({{"int_agree", 1}});
        SharedObject::getLocal("log2")->data()["slot"] = "a";
        rt->shutdown();
        EXPECT_FALSE(traced(*rt, "@store flush"));  // the quit write is not a flush
    }
    {
        auto rt = runtimeOn(data);
        EXPECT_EQ(SharedObject::getLocal("orbEU")->data().get("level").get("int_agree").toInt(), 1);
        EXPECT_EQ(SharedObject::getLocal("log2")->data().get("slot").str(), "a");
        SharedObject::getLocal("log2")->data()["slot"] = "changed";
        // Destroyed without a normal quit: nothing is written.
    }
    auto rt = runtimeOn(data);
    EXPECT_EQ(SharedObject::getLocal("log2")->data().get("slot").str(), "a");
}

TEST(SharedObject, DamagedFilesOpenEmptyAndAreKeptAside) {
    // Some of these contents are valid JSON, such as [1,2,3] and "text", but the root has to be an
    // object because data() holds named members. The deep case nests 50000 arrays, enough to
    // overflow the stack of a recursive parser that sets no depth limit.
    struct Case {
        const char* label;
        // A std::string and not a C string, because the binary case starts with a zero byte and
        // its length of 3 has to be given.
        std::string content;
    } cases[] = {
        {"not json", "{\"coins\": 12"},
        {"binary", std::string("\x00\xff\x13", 3)},
        {"an array", "[1,2,3]"},
        {"a huge number", "123456789012345678901234567890"},
        {"a string", "\"text\""},
        {"deep", std::string(50000, '[') + std::string(50000, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::path data = freshDir("so-bad");
        fs::path file = data / "stores" / "PALFRY.json";
        spit(file, c.content);
        auto rt = runtimeOn(data);
        auto so = SharedObject::getLocal("PALFRY");
        EXPECT_TRUE(so->data().isObject());
        EXPECT_TRUE(so->data().obj().empty());
        EXPECT_TRUE(traced(*rt, "@error")) << "no warning";
        EXPECT_TRUE(traced(*rt, "PALFRY"));
        // Appended with +=, as the / operator would add a path component instead of a suffix. The
        // kept copy must match the damaged content byte for byte.
        fs::path kept = file;
        kept += ".corrupt";
        EXPECT_EQ(slurp(kept), c.content);
        // The store works again after the damage.
        so->data()["SCROE"] = 1;
        EXPECT_EQ(so->flush(), "flushed");
        // Parses the file directly, because asking the open store would answer from memory.
        EXPECT_EQ(Value::fromJson(slurp(file)).get("SCROE").toInt(), 1);
    }
    // A second damage keeps the first damaged copy too.
    fs::path data = freshDir("so-bad-twice");
    fs::path file = data / "stores" / "PALFRY.json";
    // Each pass needs its own runtime: within one, the second getLocal would return the open
    // object and not read the new text. The first pass leaves PALFRY.json.corrupt, the second
    // finds that name taken and uses .corrupt-2.
    for (const char* text : {"first{", "second{"}) {
        spit(file, text);
        auto rt = runtimeOn(data);
        SharedObject::getLocal("PALFRY");
    }
    fs::path first = file, second = file;
    first += ".corrupt";
    second += ".corrupt-2";
    EXPECT_EQ(slurp(first), "first{");
    EXPECT_EQ(slurp(second), "second{");
}

TEST(SharedObject, AFifoInTheStoresPlaceOpensEmptyAtOnce) {
    fs::path data = freshDir("so-fifo");
    fs::path file = data / "stores" / "PALFRY.json";
    // mkfifo does not create parent folders, so the stores folder has to exist first.
    fs::create_directories(file.parent_path());
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    auto rt = runtimeOn(data);
    auto so = SharedObject::getLocal("PALFRY");  // blocking, this open would wait for a writer
    EXPECT_TRUE(so->data().obj().empty());
    EXPECT_TRUE(traced(*rt, "is not a file"));
    so->data()["SCROE"] = 3;
    EXPECT_EQ(so->flush(), "flushed");
    // The flush has to put a new file in place of the pipe; writing into the pipe would leave it a
    // pipe.
    EXPECT_TRUE(fs::is_regular_file(file));
}

// Links planted in the stores folder never lead a read or a write outside the data folder.
TEST(SharedObject, LinksInTheStoreFolderAreNeverFollowed) {
    fs::path outside = freshDir("so-outside");
    spit(outside / "victim.json", R"({"secret":1})");
    // Run after each block below. The content check catches a write through a link, and the exact
    // listing catches a file created or removed beside the victim.
    auto untouched = [&] {
        EXPECT_EQ(slurp(outside / "victim.json"), R"({"secret":1})");
        EXPECT_EQ(filesBelow(outside), std::vector<std::string>{"victim.json"});
    };

    // At the temporary names of the atomic write (each test runs in a fresh process, so the
    // counter in the names starts at 0).
    {
        fs::path data = freshDir("so-tmp-links");
        fs::create_directories(data / "stores");
        // Occupies the names for counter values 0 to 49, so the first temporary name the write
        // tries is already a link to the victim. The flush must still succeed without writing
        // through it.
        for (int n = 0; n < 50; ++n) {
            fs::path tmp = data / "stores" / ("PALFRY.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n));
            fs::create_symlink(outside / "victim.json", tmp);
        }
        auto rt = runtimeOn(data);
        auto so = SharedObject::getLocal("PALFRY");
        so->data()["SCROE"] = 7;
        EXPECT_EQ(so->flush(), "flushed");
        // Renaming a planted link into place would leave a link here, so the kind of the entry is
        // checked as well as its content.
        EXPECT_FALSE(fs::is_symlink(data / "stores" / "PALFRY.json"));
        EXPECT_EQ(slurp(data / "stores" / "PALFRY.json"), R"({"SCROE":7})");
        untouched();
    }
    // A stores folder that is a link: nothing is read, written or removed there.
    {
        fs::path data = freshDir("so-dir-link");
        fs::create_directory_symlink(outside, data / "stores");
        // Gives the linked folder a readable PALFRY.json, so that following the link would show up
        // as a store that is not empty.
        fs::copy_file(outside / "victim.json", outside / "PALFRY.json");
        auto rt = runtimeOn(data);
        auto so = SharedObject::getLocal("PALFRY");
        EXPECT_TRUE(so->data().obj().empty());
        EXPECT_TRUE(traced(*rt, "is not a folder of the data folder"));
        so->data()["SCROE"] = 7;
        EXPECT_EQ(so->flush(), "failed");
        // Clear could delete through the linked folder and shutdown could write through it, so
        // both run before the file is compared.
        so->clear();
        rt->shutdown();
        EXPECT_EQ(slurp(outside / "PALFRY.json"), R"({"secret":1})");
        // Removes the test's own copy, since the listing in untouched() expects victim.json alone.
        fs::remove(outside / "PALFRY.json");
        untouched();
    }
    // A store file that is a link is not read; the link is kept aside and a real file replaces it.
    {
        fs::path data = freshDir("so-file-link");
        fs::create_directories(data / "stores");
        fs::create_symlink(outside / "victim.json", data / "stores" / "PALFRY.json");
        auto rt = runtimeOn(data);
        auto so = SharedObject::getLocal("PALFRY");
        EXPECT_TRUE(so->data().obj().empty());
        EXPECT_TRUE(traced(*rt, "is a link"));
        // is_symlink looks at the entry and not its target, which shows that the link itself was
        // renamed and no copy of the victim was made.
        EXPECT_TRUE(fs::is_symlink(data / "stores" / "PALFRY.json.corrupt"));
        so->data()["SCROE"] = 7;
        EXPECT_EQ(so->flush(), "flushed");
        EXPECT_FALSE(fs::is_symlink(data / "stores" / "PALFRY.json"));
        untouched();
    }
}

TEST(SharedObject, StoresAreBoundedToWhatCanBeReadBack) {
    fs::path data = freshDir("so-size");
    fs::path file = data / "stores" / "PALFRY.json";
    // The wrapping {"s":""} adds 8 bytes, so this valid JSON is MAX_BYTES + 8 long and is refused
    // for its size alone.
    std::string big = R"({"s":")" + std::string(SharedObject::MAX_BYTES, 'x') + R"("})";
    spit(file, big);
    {
        auto rt = runtimeOn(data);
        auto so = SharedObject::getLocal("PALFRY");
        EXPECT_TRUE(so->data().obj().empty());
        EXPECT_TRUE(traced(*rt, "too large"));
        // Just under the limit is written; past it the write fails and the last file stays.
        so->data()["s"] = std::string(SharedObject::MAX_BYTES - 16, 'y');
        // In the compact form the file now has MAX_BYTES - 16 + 8 bytes, 8 below the limit.
        EXPECT_EQ(so->flush(), "flushed");
        // The second member adds 39 bytes, 32 letters and 7 of punctuation and name, which takes
        // the text to MAX_BYTES + 31.
        so->data()["t"] = std::string(32, 'z');
        EXPECT_EQ(so->flush(), "failed");
        EXPECT_TRUE(traced(*rt, "too large to be read back"));
    }
    auto rt = runtimeOn(data);
    // The length of s shows that the refused write neither cut short nor replaced the file of the
    // last good flush.
    EXPECT_EQ(SharedObject::getLocal("PALFRY")->data().get("s").str().size(), SharedObject::MAX_BYTES - 16);
}

TEST(SharedObject, HugeNumbersInsideAnObjectStayNumbers) {
    fs::path data = freshDir("so-num");
    // k does not fit in 32 bits, and m is the smallest double below zero. A number out of int
    // range inside an object must not make the file count as damaged, unlike a bare huge number at
    // the root.
    spit(data / "stores" / "PALFRY.json", R"({"n":1e300,"m":-5e-324,"k":99999999999})");
    auto rt = runtimeOn(data);
    auto so = SharedObject::getLocal("PALFRY");
    EXPECT_EQ(so->data().get("n").toNumber(), 1e300);
    EXPECT_EQ(so->data().get("k").toNumber(), 99999999999.0);
    EXPECT_FALSE(traced(*rt, "@error"));
}

TEST(SharedObject, HostileNamesStayInsideTheStoreFolder) {
    fs::path data = freshDir("so-names");
    {
        auto rt = runtimeOn(data);
        for (const std::string& name : std::vector<std::string>{"../../evil", "..", ".hidden", "a/../../../b", std::string(600, 'x')}) {
            // The path argument tries to climb out as well, so both parts that select the file
            // have to be made harmless.
            auto so = SharedObject::getLocal(name, "../up/");
            // Each store holds its own name, so reading it back shows that the name still leads to
            // its own data.
            so->data()["v"] = name;
            EXPECT_EQ(so->flush(), "flushed") << name;
        }
    }
    for (const auto& f : filesBelow(data)) {
        EXPECT_TRUE(f == "stores" || f.rfind("stores/", 0) == 0) << f;
        // Index 7 is the first character after "stores/", so a further slash would mean a
        // sub-folder. For the entry "stores", 7 is past the end and find returns npos.
        EXPECT_EQ(f.find('/', 7), std::string::npos) << "store file in a sub-folder: " << f;
        // Common Linux file systems limit a name to 255 bytes, so the name of 600 letters cannot
        // be used as it is.
        EXPECT_LT(fs::path(f).filename().string().size(), 255u);
    }
    auto rt = runtimeOn(data);
    EXPECT_EQ(SharedObject::getLocal("../../evil", "../up/")->data().get("v").str(), "../../evil");
    EXPECT_EQ(SharedObject::getLocal(std::string(600, 'x'), "../up/")->data().get("v").str(), std::string(600, 'x'));
}

TEST(SharedObject, NamesTheOriginalRefusedThrow) {
    auto rt = runtimeOn(freshDir("so-refused"));
    // A slash is not among the refused characters: "vorelune/installedList" opens normally in an
    // earlier test.
    for (const char* name : {"", "a b", "a~b", "a%b", "a&b", "a\\b", "a;b", "a:b", "a\"b", "a'b", "a,b", "a<b",
                             "a>b", "a?b", "a#b"})
        EXPECT_THROW(SharedObject::getLocal(name), rt::Error) << name;
    EXPECT_NO_THROW(SharedObject::getLocal("OrbTally_data"));
}

TEST(SharedObject, FailedWriteAnswersFailedAndClearRemovesTheFile) {
    fs::path data = freshDir("so-fail");
    auto rt = runtimeOn(data);
    auto so = SharedObject::getLocal("brindlecove");
    so->data()["h"] = 1;
    ASSERT_EQ(so->flush(), "flushed");
    fs::path file = data / "stores" / "brindlecove.json";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_GT(so->size(), 0u);

    // This copy refers to the same object as the store, so clear has to empty that object in
    // place; swapping in a new one would leave the old value here.
    Value held = so->data();
    so->clear();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(held.obj().empty());  // holders of the data object see it emptied

    // A folder where the file should be makes the write fail.
    fs::create_directories(file);
    // The clear above removed the file, which let a folder take its name. A file cannot be renamed
    // over a folder, so this flush has to fail.
    so->data()["h"] = 2;
    EXPECT_EQ(so->flush(), "failed");
    EXPECT_TRUE(traced(*rt, "@error"));
}

// flushSoon writes on the writer thread; every later read, clear and quit of the file waits for it.
TEST(SharedObject, FlushSoonLandsInOrderBeforeAnyLaterReadOrClear) {
    fs::path data = freshDir("so-soon");
    auto rt = runtimeOn(data);
    auto so = SharedObject::getLocal("localization");
    // Reads through a second, short-lived runtime on the same folder, so the answer comes from the
    // file and not from the object held in so.
    auto readBack = [&] {
        rt::RuntimeOptions o;
        o.dataDir = data.string();
        o.traceSink = [](std::string_view) {};
        rt::Runtime other(o);
        return SharedObject::getLocal("localization")->data().get("loc");
    };
    for (const char* code : {"FR", "DE", "JA"}) {
        so->data()["loc"] = code;
        EXPECT_EQ(so->flushSoon(), "flushed");
    }
    EXPECT_TRUE(traced(*rt, "@store flush localization"));
    EXPECT_EQ(readBack(), Value("JA"));  // the newest text, never an older one after it

    so->data()["loc"] = "KO";
    so->flushSoon();
    so->clear();  // the waiting write cannot bring the file back
    EXPECT_TRUE(readBack().isUndefined());
    EXPECT_FALSE(fs::exists(data / "stores" / "localization.json"));

    // A folder in the file's place: the answer is "flushed", the failure is traced at the next tick.
    fs::create_directories(data / "stores" / "localization.json");
    so->data()["loc"] = "ES";
    EXPECT_EQ(so->flushSoon(), "flushed");
    // Clear waits for the queued write, so the failure has already happened when tick collects it
    // for the trace. Without that wait the check below would depend on thread timing.
    so->clear();
    rt->tick();
    EXPECT_TRUE(traced(*rt, "store file localization.json not written"));
}

// A flushSoon that would write what the file already holds leaves the file alone; one whose file
// went away meanwhile writes it again.
TEST(SharedObject, FlushSoonOfUnchangedDataKeepsTheFile) {
    fs::path data = freshDir("so-soon-unchanged");
    fs::path file = data / "stores" / "localization.json";
    // Gives 0 for a missing file. A write puts a new file in place, so an unchanged number means
    // that nothing was written.
    auto inode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    auto settled = [&] {  // a read of the store waits for its writes
        rt::RuntimeOptions o;
        o.dataDir = data.string();
        o.traceSink = [](std::string_view) {};
        rt::Runtime other(o);
        return SharedObject::getLocal("localization")->data().get("loc");
    };
    auto rt = runtimeOn(data);
    auto so = SharedObject::getLocal("localization");
    so->data()["loc"] = "TR";
    so->flushSoon();
    EXPECT_EQ(settled(), Value("TR"));
    ino_t first = inode(file);
    // Rules out 0, as two missing files would otherwise pass the comparison below.
    ASSERT_NE(first, ino_t(0));

    so->flushSoon();  // the same language chosen again
    EXPECT_EQ(settled(), Value("TR"));
    EXPECT_EQ(inode(file), first);

    // The data still equals what was last written, so the file's presence on disk has to be
    // checked too before the write is skipped.
    fs::remove(file);
    so->flushSoon();
    EXPECT_EQ(settled(), Value("TR"));
    // Compared with 0 and not with first, because the file system may hand the freed inode number
    // out again.
    EXPECT_NE(inode(file), ino_t(0));

    so->data()["loc"] = "AZ";
    so->flushSoon();
    EXPECT_EQ(settled(), Value("AZ"));
}

TEST(SharedObject, QuitRewritesOnlyStoresThatChanged) {
    fs::path data = freshDir("so-quit-unchanged");
    fs::path kept = data / "stores" / "kept.json", changed = data / "stores" / "changed.json";
    auto inode = [](const fs::path& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    ino_t keptBefore = 0, changedBefore = 0;
    {
        auto rt = runtimeOn(data);
        SharedObject::getLocal("kept")->data()["a"] = 1;
        SharedObject::getLocal("kept")->flushSoon();
        SharedObject::getLocal("changed")->data()["a"] = 1;
        SharedObject::getLocal("changed")->flush();
        // Changed after its flush, so the file holds 1 until shutdown writes 2.
        SharedObject::getLocal("changed")->data()["a"] = 2;
        rt->shutdown();
        keptBefore = inode(kept);
        changedBefore = inode(changed);
    }
    {
        auto rt = runtimeOn(data);
        // data() also gives writable access, so a plain read through it must not count as a change
        // at shutdown.
        EXPECT_EQ(SharedObject::getLocal("changed")->data().get("a").toInt(), 2);
        // Opened so that shutdown has this store to consider; an unopened one would keep its file
        // without proving anything.
        SharedObject::getLocal("kept");
        rt->shutdown();
    }
    // A rewrite replaces the file (a new inode); a store read and left alone keeps its file.
    EXPECT_NE(keptBefore, ino_t(0));
    EXPECT_EQ(inode(kept), keptBefore);
    EXPECT_EQ(inode(changed), changedBefore);
}
