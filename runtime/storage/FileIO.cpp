#include "runtime/storage/FileIO.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "runtime/core/Error.h"

namespace rt::fileio {
namespace fs = std::filesystem;

namespace {

std::string reason(const fs::path& p, const char* what) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// "NAME.tmp-PID-N": the pid, or 0 when the name is not of this pattern.
long temporaryPid(const std::string& name) {
    size_t at = name.rfind(".tmp-");
    if (at == std::string::npos || at == 0) return 0;
    size_t dash = name.find('-', at + 5);
    if (dash == std::string::npos || dash == at + 5 || dash + 1 == name.size()) return 0;
    auto digits = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (name[i] < '0' || name[i] > '9') return false;
        return to - from <= 12;
    };
    if (!digits(at + 5, dash) || !digits(dash + 1, name.size())) return 0;
    return std::stol(name.substr(at + 5, dash - at - 5));
}

bool running(long pid) {
    return pid == long(::getpid()) || ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// Once per folder and process: the leftovers of killed writers go before the first write.
// The record is never destroyed: the store writer's thread may still write while the
// process's statics are torn down.
void tidyOnce(const fs::path& folder) {
    static auto* m = new std::mutex;
    static auto* tidied = new std::set<std::string>;
    {
        std::lock_guard lock(*m);
        if (!tidied->insert(folder.string()).second) return;
    }
    removeStaleTemporaries(folder);
}

// A new temporary file beside path, created exclusively: a name that is taken (by a file or a
// link planted there) is passed over, never opened.
void createTemporary(const fs::path& path, fs::path& tmp, Fd& f) {
    static std::atomic<unsigned> counter{0};
    for (int tries = 0; f.fd < 0; ++tries) {
        tmp = path;
        tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        f.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (f.fd < 0 && (errno != EEXIST || tries >= 100)) throw IOError(reason(tmp, "cannot create"));
    }
}

// The bytes into the open temporary file, synced and closed; the file is removed on failure.
void fill(const fs::path& tmp, Fd& f, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            std::string why = reason(tmp, "cannot write");
            ::unlink(tmp.c_str());
            throw IOError(why);
        }
        done += size_t(n);
    }
    if (::fsync(f.fd) != 0) {
        std::string why = reason(tmp, "cannot sync");
        ::unlink(tmp.c_str());
        throw IOError(why);
    }
    ::close(f.fd);
    f.fd = -1;
}

// The rename itself is durable only once the folder is synced.
void syncFolder(const fs::path& path) {
    Fd dir;
    dir.fd = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
}

}  // namespace

int removeStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        long pid = temporaryPid(name);
        if (pid <= 0 || running(pid)) continue;
        std::error_code rm;
        auto st = it->symlink_status(rm);
        if (rm || !(fs::is_regular_file(st) || fs::is_symlink(st))) continue;  // never a folder
        if (fs::remove(it->path(), rm)) ++removed;
    }
    return removed;
}

void writeAtomic(const fs::path& path, std::string_view bytes) {
    tidyOnce(path.parent_path().empty() ? fs::path(".") : path.parent_path());
    fs::path tmp;
    Fd f;
    createTemporary(path, tmp, f);
    fill(tmp, f, bytes);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = reason(path, "cannot replace");
        ::unlink(tmp.c_str());
        throw IOError(why);
    }
    syncFolder(path);
}

fs::path writeNumbered(const fs::path& folder, const std::string& stem, const std::string& ext,
                       std::string_view bytes) {
    tidyOnce(folder);
    fs::path tmp;
    Fd f;
    createTemporary(folder / (stem + "." + ext), tmp, f);
    fill(tmp, f, bytes);
    // A bound keeps a folder full of files (or of links) from turning into a long search.
    for (int n = 1; n <= 99999; ++n) {
        char name[96];
        std::snprintf(name, sizeof name, "%s-%04d.%s", stem.c_str(), n, ext.c_str());
        fs::path p = folder / name;
        // Never over a name that is taken: a file or a link there counts as taken.
        if (::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, p.c_str(), RENAME_NOREPLACE) == 0) {
            syncFolder(p);
            return p;
        }
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {
            // A file system without the no-replace rename: a link that fails on a taken name.
            if (::link(tmp.c_str(), p.c_str()) == 0) {
                ::unlink(tmp.c_str());
                syncFolder(p);
                return p;
            }
            if (errno == EEXIST) continue;
        }
        std::string why = reason(p, "cannot create");
        ::unlink(tmp.c_str());
        throw IOError(why);
    }
    ::unlink(tmp.c_str());
    throw IOError("no free file name left in " + folder.string());
}

namespace {
std::optional<FileStamp> stampOf(const struct stat& st) {
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return FileStamp{uint64_t(st.st_size), int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}
}  // namespace

std::optional<FileStamp> stampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return stampOf(st);
}

namespace {

std::optional<std::string> preadAll(int fd, uint64_t offset, size_t size) {
    std::string out(size, '\0');
    size_t have = 0;
    while (have < size) {
        ssize_t n = ::pread(fd, out.data() + have, size - have, off_t(offset + have));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        have += size_t(n);
    }
    return out;
}

}  // namespace

std::optional<std::string> readRange(const fs::path& path, uint64_t offset, size_t size, const FileStamp& stamp) {
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || stampOf(st) != stamp) return std::nullopt;
    return preadAll(f.fd, offset, size);
}

OpenFile::OpenFile(const fs::path& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
}

OpenFile::~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> OpenFile::read(uint64_t offset, size_t size) const {
    if (fd_ < 0) return std::nullopt;
    return preadAll(fd_, offset, size);
}

std::optional<std::string> readAll(const fs::path& path, uint64_t maxBytes, Links links) {
    Fd f;
    // Non-blocking, so that a FIFO or a device in the file's place cannot hold the game at open.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    f.fd = ::open(path.c_str(), flags);
    if (f.fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        if (errno == ELOOP && links == Links::Refuse) throw IOError(path.string() + " is a link");
        throw IOError(reason(path, "cannot open"));
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) throw IOError(reason(path, "cannot stat"));
    if (!S_ISREG(st.st_mode)) throw IOError(path.string() + " is not a file");
    if (uint64_t(st.st_size) > maxBytes) throw IOError(path.string() + " is too large");
    // Read straight into a string of the file's size: growing it as the bytes come would copy
    // a large file several times over into freshly mapped memory. One byte more than the size
    // lets a read see the end without growing; a file that grows meanwhile is still read whole.
    std::string out(size_t(st.st_size) + 1, '\0');
    size_t have = 0;
    for (;;) {
        if (have == out.size()) out.resize(out.size() * 2);
        ssize_t n = ::read(f.fd, out.data() + have, out.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw IOError(reason(path, "cannot read"));
        if (n == 0) break;
        have += size_t(n);
        if (have > maxBytes) throw IOError(path.string() + " is too large");
    }
    out.resize(have);
    return out;
}

std::optional<fs::path> realFolder(const fs::path& root, const fs::path& relative, bool make) {
    std::error_code ec;
    fs::path walk = fs::canonical(root, ec);
    if (ec) throw IOError("the data folder " + root.string() + " is not available");
    for (const auto& part : relative) {
        if (part.empty() || part == "." || part == ".." || part.is_absolute() || part == "/")
            throw IOError("refused the folder \"" + relative.string() + "\"");
        walk /= part;
        auto st = fs::symlink_status(walk, ec);
        if (!fs::exists(st)) {
            if (!make) return std::nullopt;
            if (!fs::create_directory(walk, ec) && ec)
                throw IOError("cannot make the folder " + walk.string() + ": " + ec.message());
            st = fs::symlink_status(walk, ec);
        }
        if (fs::is_symlink(st) || !fs::is_directory(st))
            throw IOError(walk.string() + " is not a folder of the data folder (a link or a file)");
    }
    return walk;
}

}  // namespace rt::fileio
