// A lazy load with the library's index: trusted for a file while its size and time hold, each
// span checked again when read, and a file the index no longer fits read whole and skimmed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/LibraryIndex.h"

namespace {

namespace fs = std::filesystem;

class LibraryIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("GLIM_TEST_TMP");
        dir_ = fs::path(tmp ? tmp : fs::temp_directory_path().string()) /
               ("library-index-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "library");
        options_.assetsDir = dir_.string();
        options_.traceSink = [](std::string_view) {};
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Writes a library file an hour old (the index leaves out files changed just now), or, with
    // `keepTime`, with the time it had: a change the size and time do not show.
    void write(const std::string& name, const std::string& text, bool keepTime = false) {
        fs::path p = dir_ / "library" / name;
        auto time = keepTime ? fs::last_write_time(p) : fs::file_time_type::clock::now() - std::chrono::hours(1);
        std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
        fs::last_write_time(p, time);
    }
    std::string makeIndex() {
        std::string path = (dir_ / "library.index").string();
        const rt::LibraryIndexFiles made = rt::makeLibraryIndex((dir_ / "library").string());
        std::ofstream(rt::preparedPathOf(path), std::ios::binary) << made.prepared;
        std::ofstream(path, std::ios::binary) << made.index;
        return path;
    }

    fs::path dir_;
    rt::RuntimeOptions options_;
};

std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// An up-to-date index is trusted: a damage the file's size and time do not show goes unseen
// until the file is read whole, where the read-ahead's reading of it reports it.
TEST_F(LibraryIndexTest, TrustedWhileSizeAndTimeHoldAndTheReadAheadStillReadsEveryFileWhole) {
    write("a.json", R"({"symbols": {"A": {"children": [{"symbol": "B"}]}, "A": {"kind": "sprite"}, "Z": {}}})");
    write("b.json", R"({"symbols": {"B": {"kind": "sound", "sound": {"notes": [[440, 10]]}}}})");
    std::string index = makeIndex();
    // Same size, same time, no longer JSON: only a skim of the whole would see it.
    write("a.json", R"({"symbols": {"A": {"children": [{"symbol": "B"}]}, "A": {"kind": "sprite"}, "Z": {} })", true);

    rt::Runtime runtime(options_);
    rt::Library& lib = runtime.library();
    lib.useIndex("");
    EXPECT_NE(errorOf([&] { lib.loadBuiltIn(rt::Library::Reading::Lazy); }), "(no error)");

    rt::Runtime again(options_);
    rt::Library& indexed = again.library();
    indexed.useIndex(index);
    indexed.loadBuiltIn(rt::Library::Reading::Lazy);
    EXPECT_EQ(indexed.names(), (std::vector<std::string>{"A", "B", "Z"}));
    ASSERT_TRUE(indexed.find("A"));
    EXPECT_EQ(indexed.find("A")->kind, "sprite");  // the last of a repeated name holds
    int sounds = 0;
    indexed.forEachSound([&](const std::string& name, const rt::SoundDef&) { sounds += name == "B"; });
    EXPECT_EQ(sounds, 1);
    std::string message = errorOf([&] {
        while (!indexed.readAhead(1)) {
        }
    });
    EXPECT_NE(message.find("a.json: not valid JSON"), std::string::npos) << message;
}

// The read-ahead takes a trusted file's symbols as the start does, from their prepared forms,
// and reads the file whole only once every symbol is in: what it reads ahead is what reading
// on demand would have given, and no slice of it parses JSON.
TEST_F(LibraryIndexTest, TheReadAheadTakesPreparedFormsAndReadsTheFilesWholeLast) {
    write("a.json", R"({"symbols": {"A": {"kind": "sprite"}, "B": {}}})");
    write("b.json", R"({"symbols": {"C": {"kind": "sprite"}}})");
    std::string index = makeIndex();
    write("a.json", R"({"symbols": {"A": {"kind": "button"}, "B": {}}})", true);  // unseen by size and time

    rt::Runtime runtime(options_);
    rt::Library& lib = runtime.library();
    lib.useIndex(index);
    lib.loadBuiltIn(rt::Library::Reading::Lazy);
    EXPECT_FALSE(lib.readAhead(1));  // A, from its prepared form
    EXPECT_EQ(lib.unreadCount(), 2u);
    while (!lib.readAhead(1)) {
    }
    EXPECT_EQ(lib.unreadCount(), 0u);
    ASSERT_TRUE(lib.find("A"));
    EXPECT_EQ(lib.find("A")->kind, "sprite");
    EXPECT_EQ(lib.find("C")->kind, "sprite");
}

// A file whose size or time has changed is skimmed anew; one whose symbols moved under the
// same size and time is read whole when a span no longer holds its symbol.
TEST_F(LibraryIndexTest, AFileTheIndexNoLongerFitsIsReadWhole) {
    write("a.json", R"({"symbols": {"A": {}, "B": {"kind": "sprite"}}})");
    write("c.json", R"({"symbols": {"C": {}}})");
    std::string index = makeIndex();
    write("a.json", R"({"symbols": {"B": {"kind": "sprite"}, "A": {}}})", true);  // moved, same size
    write("c.json", R"({"symbols": {"C": {}, "New": {"kind": "sprite"}}})");
    fs::remove(rt::preparedPathOf(index));  // the spans alone

    rt::Runtime runtime(options_);
    rt::Library& lib = runtime.library();
    lib.useIndex(index);
    lib.loadBuiltIn(rt::Library::Reading::Lazy);
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"A", "B", "C", "New"}));
    ASSERT_TRUE(lib.find("B"));
    EXPECT_EQ(lib.find("B")->kind, "sprite");
    EXPECT_EQ(lib.unreadCount(), 3u);  // A, now in memory with B's file; C and New, skimmed
    ASSERT_TRUE(lib.find("New"));
    EXPECT_NO_THROW(lib.validate());
}

// A symbol's prepared form is taken while its file keeps the indexed size and time, without its
// text; a form that is damaged is not used, and the symbol is read from its file.
TEST_F(LibraryIndexTest, APreparedFormIsTakenWhileItsFileHoldsAndNotWhenDamaged) {
    write("a.json", R"({"symbols": {"A": {"kind": "sprite", "art": [{"path": "M0 0 C 5 5 10 5 10 0 Z"}]}}})");
    std::string index = makeIndex();
    // The same size and time, another kind: only the file's text says so.
    write("a.json", R"({"symbols": {"A": {"kind": "button", "art": [{"path": "M0 0 C 5 5 10 5 10 0 Z"}]}}})", true);
    auto kindOfA = [&] {
        rt::Runtime runtime(options_);
        runtime.library().useIndex(index);
        runtime.library().loadBuiltIn(rt::Library::Reading::Lazy);
        const rt::SymbolDef* a = runtime.library().find("A");
        EXPECT_TRUE(a && a->art.size() == 1 && a->art[0].path.size() == 3);
        return a ? a->kind : "";
    };
    EXPECT_EQ(kindOfA(), "sprite");
    std::fstream prepared(rt::preparedPathOf(index), std::ios::in | std::ios::out | std::ios::binary);
    prepared.seekp(-3, std::ios::end);
    prepared.put('\x7f');
    prepared.close();
    EXPECT_EQ(kindOfA(), "button");
}

// A file's stamp is looked at once a tick: a file changed after the start is read from its text
// at the next tick, whatever its prepared form says.
TEST_F(LibraryIndexTest, AFileChangedAfterTheStartIsReadFromItsTextAtTheNextTick) {
    write("a.json", R"({"symbols": {"A": {"kind": "sprite"}, "B": {"kind": "sprite"}}})");
    std::string index = makeIndex();
    rt::Runtime runtime(options_);
    rt::Library& lib = runtime.library();
    lib.useIndex(index);
    lib.loadBuiltIn(rt::Library::Reading::Lazy);
    ASSERT_TRUE(lib.find("A"));
    EXPECT_EQ(lib.find("A")->kind, "sprite");
    write("a.json", R"({"symbols": {"A": {"kind": "sprite"}, "B": {"kind": "button"}}})");  // a new time
    runtime.tick();
    ASSERT_TRUE(lib.find("B"));
    EXPECT_EQ(lib.find("B")->kind, "button");
}

// A name two indexed files define is refused at once, as when the files are skimmed.
TEST_F(LibraryIndexTest, ANameDefinedInTwoIndexedFilesIsRefused) {
    write("a.json", R"({"symbols": {"A": {}, "M": {}}})");
    write("b.json", R"({"symbols": {"B": {}, "M": {}, "Z": {}}})");
    std::string index = makeIndex();
    rt::Runtime runtime(options_);
    runtime.library().useIndex(index);
    std::string message = errorOf([&] { runtime.library().loadBuiltIn(rt::Library::Reading::Lazy); });
    EXPECT_NE(message.find("b.json: symbol \"M\": already defined in "), std::string::npos) << message;
    EXPECT_NE(message.find("a.json"), std::string::npos) << message;
}

// An index cut short, with a span outside its file, or made for another folder is not used: the
// files are skimmed, and the skim sees a damage the size and time do not show.
TEST_F(LibraryIndexTest, ABrokenIndexOrOneOfAnotherFolderIsNotUsed) {
    const std::string good = R"({"symbols": {"A": {}, "B": {"kind": "sprite"}}})";
    write("a.json", good);
    std::string index = makeIndex();
    std::string text;
    {
        std::ifstream in(index, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    write("a.json", std::string(good).replace(good.size() - 1, 1, " "), true);
    const std::string header = "glimmerfoal library index 1\n";
    const std::string files = text.substr(text.find("\nfile ") + 1);
    std::string outside = text;
    outside.replace(outside.rfind("\n", outside.size() - 2) + 1, std::string::npos, "14 19 99 0 B\n");
    for (const std::string& broken : {text, text.substr(0, text.size() - 3), outside,
                                      header + "folder /elsewhere\n" + files}) {
        std::ofstream(index, std::ios::binary | std::ios::trunc) << broken;
        rt::Runtime runtime(options_);
        runtime.library().useIndex(index);
        std::string message = errorOf([&] { runtime.library().loadBuiltIn(rt::Library::Reading::Lazy); });
        if (broken == text)
            EXPECT_EQ(message, "(no error)");
        else
            EXPECT_NE(message.find("a.json: not valid JSON"), std::string::npos) << broken << message;
    }
}

}  // namespace
