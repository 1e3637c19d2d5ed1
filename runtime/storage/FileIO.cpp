#include "runtime/storage/FileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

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
}  // namespace

void writeAtomic(const fs::path& path, std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    fs::path tmp;
    Fd f;
    // A name that is taken (by a file or a link planted there) is passed over, never opened.
    for (int tries = 0; f.fd < 0; ++tries) {
        tmp = path;
        tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        f.fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (f.fd < 0 && (errno != EEXIST || tries >= 100)) throw IOError(reason(tmp, "cannot create"));
    }
    {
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
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string why = reason(path, "cannot replace");
        ::unlink(tmp.c_str());
        throw IOError(why);
    }
    // The rename itself is durable only once the folder is synced.
    Fd dir;
    dir.fd = ::open(path.parent_path().empty() ? "." : path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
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
    std::string out;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(f.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw IOError(reason(path, "cannot read"));
        if (n == 0) break;
        out.append(buf, size_t(n));
        if (out.size() > maxBytes) throw IOError(path.string() + " is too large");
    }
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
