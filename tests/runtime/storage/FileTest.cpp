/*
 * Drives file objects and byte streams against a fresh data folder per test, and checks both the
 * results and the kind of error thrown. Each test starts a runtime on its folder first, because
 * the root directories resolve below it. Paths are then resolved from a root, streams are opened
 * on the results, and the disk is inspected through the same objects or directly. Errors fall into
 * three main groups: SecurityError for leaving a root or changing a protected one, IOError for
 * failed disk or stream operations, and ArgumentError for malformed input. The save dialogs answer
 * through events, which arrive only when the runtime ticks.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "runtime/core/Error.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileStream.h"
#include "Support.h"

namespace fs = std::filesystem;
using namespace testsupport;
using rt::File;
namespace FileMode = rt::FileMode;
using rt::FileStream;

namespace {
std::vector<uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// Writes the bytes of the text with no length prefix, so the file size equals the text size. The
// default mode replaces what the file held; pass APPEND to keep it.
void writeText(const File& f, const std::string& text, const std::string& mode = FileMode::WRITE) {
    FileStream s;
    s.open(f, mode);
    s.writeUTFBytes(text);
    s.close();
}
}  // namespace

TEST(File, RootsMapBelowTheDataFolder) {
    fs::path data = freshDir("file-roots");
    auto rt = runtimeOn(data);
    auto f = File::applicationStorageDirectory()->resolvePath("privacyPolicyVorelune/agree.ptx");
    EXPECT_EQ(f->nativePath(), (data / "app-storage/privacyPolicyVorelune/agree.ptx").string());
    EXPECT_EQ(f->url(), "app-storage:/privacyPolicyVorelune/agree.ptx");
    EXPECT_EQ(f->name(), "agree.ptx");
    EXPECT_EQ(f->extension(), "ptx");
    // Climbing from agree.ptx gives its folder, then the root, then null, so a loop over parents
    // ends at nullptr and not at the data folder.
    EXPECT_EQ(f->parent()->name(), "privacyPolicyVorelune");
    EXPECT_TRUE(f->parent()->parent()->isRoot());
    EXPECT_EQ(f->parent()->parent()->parent(), nullptr);
    EXPECT_EQ(File::documentsDirectory()->nativePath(), (data / "documents").string());
    EXPECT_EQ(File::userDirectory()->nativePath(), (data / "user").string());
    // Picture cache names keep their odd characters.
    auto pic = File::documentsDirectory()->resolvePath("orbtally/interstitialAds/images/http@##a$b$com#x$jpg");
    EXPECT_EQ(pic->name(), "http@##a$b$com#x$jpg");
    // The name holds no dot, only '$' before "jpg", so there is no extension to report.
    EXPECT_EQ(pic->extension(), "");
    // Resolving works on the path text and does not care that f names a file: ".." drops
    // agree.ptx, "." vanishes, and x/y lands in privacyPolicyVorelune.
    EXPECT_EQ(f->resolvePath("../x/./y")->relativePath(), "privacyPolicyVorelune/x/y");
}

TEST(File, PathsLeavingTheRootAreRefused) {
    auto rt = runtimeOn(freshDir("file-escape"));
    auto root = File::applicationStorageDirectory();
    // Depth counts along the whole path: "a/../../x" goes down one and up two, so it leaves the
    // root even though it starts inside. Backslashes separate like slashes, and absolute or drive
    // paths are refused on every platform.
    for (const char* p : {"..", "../x", "a/../../x", "a/b/../../../x", "/etc/passwd", "\\etc\\passwd", "..\\x",
                          "C:\\x"})
        EXPECT_THROW(root->resolvePath(p), rt::SecurityError) << p;
    // The explicit length 3 keeps the NUL inside the string; built from a plain literal it would
    // end after "a" and resolve without an error.
    EXPECT_THROW(root->resolvePath(std::string("a\0b", 3)), rt::ArgumentError);
    // Going up inside the root is fine.
    EXPECT_EQ(root->resolvePath("a/b/../c")->relativePath(), "a/c");
}

TEST(File, SymbolicLinksOutOfTheRootAreRefused) {
    fs::path data = freshDir("file-link");
    fs::path outside = freshDir("file-outside");
    auto rt = runtimeOn(data);
    auto root = File::applicationStorageDirectory();
    root->resolvePath("in")->createDirectory();
    // Three kinds of link: to an existing folder outside, to an outside file that does not exist,
    // and to a folder inside the root. The dangling one matters because opening it for writing
    // could create its target.
    fs::create_directory_symlink(outside, data / "app-storage/out");
    fs::create_symlink(outside / "missing.txt", data / "app-storage/dangling");
    fs::create_directory_symlink(data / "app-storage/in", data / "app-storage/inner");

    for (const char* p : {"out", "out/x.txt", "dangling", "dangling/x"}) {
        SCOPED_TRACE(p);
        // Resolving a path through a link does not throw, since the text stays inside the root.
        // The refusal comes from the calls that touch the disk, and even exists() throws where it
        // might have answered false.
        auto f = root->resolvePath(p);
        FileStream s;
        EXPECT_THROW(s.open(*f, FileMode::WRITE), rt::SecurityError);
        EXPECT_THROW(f->exists(), rt::SecurityError);
        EXPECT_THROW(f->createDirectory(), rt::SecurityError);
    }
    EXPECT_TRUE(fs::is_empty(outside)) << "something was written outside the root";

    // A link that stays inside the root works.
    writeText(*root->resolvePath("inner/ok.txt"), "ok");
    EXPECT_TRUE(root->resolvePath("in/ok.txt")->exists());
}

TEST(File, ApplicationFolderIsReadOnly) {
    auto rt = runtimeOn(freshDir("file-app"));
    auto app = File::applicationDirectory();
    ASSERT_TRUE(app->isDirectory());
    auto listing = app->getDirectoryListing();
    // Stops the test here if the folder is empty, because front() is called on the listing below.
    ASSERT_FALSE(listing.empty());
    auto f = app->resolvePath("new.txt");
    FileStream s;
    for (const auto& mode : {FileMode::WRITE, FileMode::APPEND, FileMode::UPDATE})
        EXPECT_THROW(s.open(*f, mode), rt::SecurityError) << mode;
    EXPECT_THROW(app->resolvePath("dir")->createDirectory(), rt::SecurityError);
    // The entry really exists, so the error comes from the read-only root and not from a missing
    // file.
    EXPECT_THROW(listing.front()->deleteFile(), rt::SecurityError);
    EXPECT_THROW(app->resolvePath(".."), rt::SecurityError);
    EXPECT_EQ(f->url(), "app:/new.txt");
}

TEST(File, FoldersListAndDelete) {
    auto rt = runtimeOn(freshDir("file-dirs"));
    auto root = File::documentsDirectory();
    auto dir = root->resolvePath("vorelune/moreApps");
    dir->createDirectory();
    EXPECT_TRUE(dir->isDirectory());
    writeText(*dir->resolvePath("b.jsn"), "b");
    writeText(*dir->resolvePath("a.jsn"), "aa");
    dir->resolvePath("sub")->createDirectory();
    std::vector<std::string> names;
    // b.jsn was written before a.jsn, yet a.jsn is expected first: the listing is sorted by name,
    // with files and folders in one list.
    for (auto& f : dir->getDirectoryListing()) names.push_back(f->name());
    EXPECT_EQ(names, (std::vector<std::string>{"a.jsn", "b.jsn", "sub"}));
    EXPECT_EQ(dir->resolvePath("a.jsn")->size(), 2u);

    EXPECT_THROW(dir->resolvePath("missing")->size(), rt::IOError);
    EXPECT_THROW(dir->resolvePath("missing")->deleteFile(), rt::IOError);
    EXPECT_THROW(dir->resolvePath("sub")->deleteFile(), rt::IOError);
    EXPECT_THROW(dir->resolvePath("a.jsn")->getDirectoryListing(), rt::IOError);
    EXPECT_THROW(dir->deleteDirectory(false), rt::IOError);  // not empty
    // A root cannot be deleted even with the recursive flag, and the error is SecurityError,
    // unlike the IOError for a folder that is merely not empty.
    EXPECT_THROW(root->deleteDirectory(true), rt::SecurityError);

    dir->resolvePath("b.jsn")->deleteFile();
    EXPECT_FALSE(dir->resolvePath("b.jsn")->exists());
    // Removes the tree with a.jsn and sub still in it; the root above must survive.
    root->resolvePath("vorelune")->deleteDirectory(true);
    EXPECT_FALSE(dir->exists());
    EXPECT_TRUE(root->exists());
}

TEST(FileStream, UtfStringsUpToTheLimitAndNoFurther) {
    auto rt = runtimeOn(freshDir("fs-utf"));
    auto f = File::applicationStorageDirectory()->resolvePath("privacyPolicyVorelune/privacypolicy.ptx");
    // 65535 is the largest length that the two-byte prefix of writeUTF can hold.
    std::string longest(65535, 'x');
    longest.replace(0, 2, "\xc3\xa9");  // multi-byte text counts in bytes
    {
        FileStream s;
        s.open(*f, FileMode::WRITE);  // makes the missing folder
        s.writeUTF(longest);
        s.writeUTF("");
        s.writeUTF("tail");
        EXPECT_THROW(s.writeUTF(std::string(65536, 'y')), rt::RangeError);
        // Each string costs two bytes of length plus its text: 65537 for the longest, 2 for the
        // empty one and 6 for "tail", 65545 in all. The refused string must add nothing, not even
        // its prefix, or later reads would lose their place.
        EXPECT_EQ(s.position(), 2u + 65535 + 2 + 2 + 4);
    }
    EXPECT_EQ(f->size(), 2u + 65535 + 2 + 2 + 4) << "the refused string wrote something";

    FileStream s;
    s.open(*f, FileMode::READ);
    EXPECT_EQ(s.readUTF(), longest);
    EXPECT_EQ(s.readUTF(), "");
    EXPECT_EQ(s.readUTF(), "tail");
    EXPECT_EQ(s.bytesAvailable(), 0u);
    // Caught by hand because the message is checked as well as the type.
    try {
        s.readUTF();
        ADD_FAILURE() << "read past the end";
    } catch (const rt::IOError& e) {
        EXPECT_NE(std::string(e.what()).find("End of file"), std::string::npos);
    }
}

TEST(FileStream, CutOffDataReadsNothing) {
    auto rt = runtimeOn(freshDir("fs-cut"));
    auto f = File::applicationStorageDirectory()->resolvePath("screenNum.svf");
    {
        FileStream s;
        s.open(*f, FileMode::WRITE);
        s.writeBytes({0x00, 0x0a, 'a', 'b', 'c'});  // says 10 bytes, holds 3
    }
    FileStream s;
    s.open(*f, FileMode::READ);
    EXPECT_THROW(s.readUTF(), rt::IOError);
    // The two length bytes had been read when the text proved too short, so the failed call has to
    // put the position back to 0.
    EXPECT_EQ(s.position(), 0u);
    EXPECT_THROW(s.readBytes(6), rt::IOError);
    // Without a count, readBytes takes all that is left. Getting all five bytes shows that neither
    // failed read consumed anything.
    EXPECT_EQ(s.readBytes(), (std::vector<uint8_t>{0x00, 0x0a, 'a', 'b', 'c'}));
    // From position 1 only four bytes remain, so asking for five fails although the file holds
    // five.
    s.setPosition(1);
    EXPECT_THROW(s.readUTFBytes(5), rt::IOError);
}

TEST(FileStream, ModesWriteAppendUpdateRead) {
    auto rt = runtimeOn(freshDir("fs-modes"));
    auto f = File::applicationStorageDirectory()->resolvePath("saveFile.svf");
    writeText(*f, "hello world");
    writeText(*f, "!", FileMode::APPEND);
    {
        FileStream s;
        s.open(*f, FileMode::UPDATE);
        // The file is "hello world!", 12 bytes. Five bytes written at 6 end at 11 and leave the
        // "!" alone; reading five from 0 then leaves 12 - 5 = 7.
        s.setPosition(6);
        s.writeUTFBytes("WORLD");
        EXPECT_EQ(s.position(), 11u);
        s.setPosition(0);
        EXPECT_EQ(s.readUTFBytes(5), "hello");
        EXPECT_EQ(s.bytesAvailable(), 7u);
    }
    {
        FileStream s;
        s.open(*f, FileMode::READ);
        EXPECT_EQ(s.readUTFBytes(size_t(s.bytesAvailable())), "hello WORLD!");
        EXPECT_THROW(s.writeUTFBytes("x"), rt::IOError);
    }
    writeText(*f, "new");  // write empties the file
    EXPECT_EQ(f->size(), 3u);
    {
        FileStream s;
        s.open(*f, FileMode::APPEND);
        EXPECT_THROW(s.readBytes(), rt::IOError);
        // Offset 2 and length 3 pick "ABC" out of the buffer.
        s.writeBytes(bytesOf("xxABCxx"), 2, 3);
        s.close();
        EXPECT_THROW(s.writeUTF("closed"), rt::IOError);
    }
    FileStream s;
    s.open(*f, FileMode::READ);
    EXPECT_EQ(s.readUTFBytes(6), "newABC");

    // One stream serves all the failing opens, so a refused open must leave it fit for the next
    // try.
    FileStream bad;
    EXPECT_THROW(bad.open(*f->parent()->resolvePath("missing.svf"), FileMode::READ), rt::IOError);
    EXPECT_THROW(bad.open(*f->parent(), FileMode::READ), rt::IOError);
    EXPECT_THROW(bad.open(*f, "sideways"), rt::ArgumentError);
    // A FIFO is refused at once in every mode, never waited on.
    auto fifo = f->parent()->resolvePath("pipe.svf");
    // Nothing holds the other end of the pipe, so a plain blocking open for reading or writing
    // would hang the test.
    ASSERT_EQ(::mkfifo(fifo->nativePath().c_str(), 0600), 0);
    for (const std::string& mode : {FileMode::READ, FileMode::WRITE, FileMode::APPEND, FileMode::UPDATE})
        EXPECT_THROW(bad.open(*fifo, mode), rt::IOError) << mode;
}

TEST(File, DesktopSaveWritesIntoTheSavedFolder) {
    fs::path data = freshDir("file-save");
    auto rt = runtimeOn(data);
    std::vector<std::string> events;
    auto f = rt::make<File>(File::Root::Documents, "");
    for (const auto& type : {rt::Event::SELECT, rt::Event::COMPLETE})
        f->on(type, std::string("test"), [&events](rt::Event& e) { events.push_back(e.type()); });
    f->save(bytesOf("JPEG"), "Glimmerfoal2_1.jpg");
    f->save(bytesOf("JPEG2"), "Glimmerfoal2_1.jpg");  // the same name is not overwritten
    f->save(bytesOf("X"), "../../../evil.jpg");
    EXPECT_TRUE(events.empty()) << "answers come between ticks";
    rt->tick();
    // One tick delivers the answers of all three saves in call order, each as select followed by
    // complete.
    EXPECT_EQ(events, (std::vector<std::string>{"select", "complete", "select", "complete", "select", "complete"}));
    EXPECT_EQ(slurp(data / "saved/Glimmerfoal2_1.jpg"), "JPEG");
    // A taken name gets "-2" before its extension, and the first file keeps its content.
    EXPECT_EQ(slurp(data / "saved/Glimmerfoal2_1-2.jpg"), "JPEG2");
    // Only the last part of the suggested name is used, so the "../" steps cannot move the file
    // out of the saved folder.
    EXPECT_EQ(slurp(data / "saved/evil.jpg"), "X");
    EXPECT_TRUE(traced(*rt, "@file save Glimmerfoal2_1.jpg"));

    // browseForSave points the file into the saved folder, where a stream writes it.
    auto g = File::documentsDirectory()->resolvePath("picture.jpg");
    bool selected = false;
    // The handler opens g itself, so g must already point into the saved folder when SELECT is
    // dispatched.
    g->on(rt::Event::SELECT, std::string("test"), [&](rt::Event&) {
        FileStream s;
        s.open(*g, FileMode::WRITE);
        s.writeUTFBytes("pic");
        selected = true;
    });
    g->browseForSave("Save picture");
    rt->tick();
    EXPECT_TRUE(selected);
    EXPECT_EQ(slurp(data / "saved/picture.jpg"), "pic");
}
