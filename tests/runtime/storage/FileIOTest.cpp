// Whole-file writes: the temporary files that killed writers left are removed at the next
// store write, and numbered files (printed pages, album pictures) appear under their name
// only whole, never over a name that is taken.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/storage/FileIO.h"
#include "runtime/storage/SharedObject.h"
#include "Support.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// The pid of a process that has ended (and been reaped).
long deadPid() {
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return long(child);
}

std::string tmpName(const std::string& file, long pid, int n) {
    return file + ".tmp-" + std::to_string(pid) + "-" + std::to_string(n);
}

}  // namespace

TEST(FileIO, AStoreWriteRemovesTheTemporariesOfKilledWritersOnly) {
    fs::path data = freshDir("fileio-stale");
    fs::create_directories(data / "stores");
    long dead = deadPid();
    const std::vector<std::string> stale = {tmpName("log2.json", dead, 3), tmpName("PALFRY.json", dead, 0)};
    const std::vector<std::string> kept = {
        tmpName("log2.json", long(::getpid()), 9),   // this process may be writing it now
        tmpName("log2.json", long(::getppid()), 1),  // a process that still runs
        "notes.tmp-x-1", "log2.json.tmp-", "log2.json.tmp-12", "log2.json.corrupt"};
    for (const auto& name : stale) spit(data / "stores" / name, "{\"cut");
    for (const auto& name : kept) spit(data / "stores" / name, "{}");
    fs::create_directory(data / "stores" / tmpName("dir.json", dead, 1));  // never a folder
    auto rt = runtimeOn(data);
    auto so = rt::SharedObject::getLocal("beauty-wallet", "/");
    so->data()["coins"] = 6;
    ASSERT_EQ(so->flush(), "flushed");
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(data / "stores" / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(data / "stores" / name)) << name;
    EXPECT_TRUE(fs::is_directory(data / "stores" / tmpName("dir.json", dead, 1)));
}

TEST(FileIO, NumberedFilesAppearWholeUnderTheFirstFreeName) {
    fs::path dir = freshDir("fileio-numbered");
    spit(dir / "page-0001.pdf", "old page");
    spit(dir / "outside.txt", "not to be written");
    fs::create_symlink(dir / "outside.txt", dir / "page-0002.pdf");
    spit(dir / tmpName("page.pdf", deadPid(), 4), "%PDF-1.5 cut");  // a print killed mid-way
    std::string page = "%PDF-1.5 whole page %%EOF";
    fs::path out = rt::fileio::writeNumbered(dir, "page", "pdf", page);
    EXPECT_EQ(out, dir / "page-0003.pdf");
    EXPECT_EQ(slurp(out), page);
    EXPECT_EQ(slurp(dir / "page-0001.pdf"), "old page");
    EXPECT_EQ(slurp(dir / "outside.txt"), "not to be written") << "never written through a link";
    EXPECT_EQ(rt::fileio::writeNumbered(dir, "page", "pdf", "next"), dir / "page-0004.pdf");
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}
