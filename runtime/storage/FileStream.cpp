/*
 * Keeps a cursor and a known file size of its own over one descriptor, and does all reading and
 * writing through two primitives, readExact and writeRaw. The byte, text and length-prefixed calls
 * only shape buffers around them. A successful open must come first: the primitives check the
 * descriptor and the mode's read or write right, and throw IOError otherwise. Reads are bounded by
 * the size taken at open plus what this stream has written since, so the file is not asked again.
 */
#include "runtime/storage/FileStream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/core/Error.h"
#include "runtime/storage/File.h"

namespace rt {
namespace fs = std::filesystem;

FileStream::~FileStream() { close(); }

void FileStream::open(const File& file, const std::string& mode) {
    // The previous file is given up first, so a failed open leaves the stream closed, not on the
    // old file.
    close();
    bool read = mode == FileMode::READ || mode == FileMode::UPDATE;
    bool write = mode == FileMode::WRITE || mode == FileMode::APPEND || mode == FileMode::UPDATE;
    if (!read && !write) throw ArgumentError("Error #2008: unknown file mode \"" + mode + "\"");
    fs::path p = file.checkedPath(write);
    int flags = O_CLOEXEC;
    if (mode == FileMode::READ) flags |= O_RDONLY;
    if (mode == FileMode::WRITE) flags |= O_WRONLY | O_CREAT | O_TRUNC;
    if (mode == FileMode::APPEND) flags |= O_WRONLY | O_CREAT | O_APPEND;
    if (mode == FileMode::UPDATE) flags |= O_RDWR | O_CREAT;
    if (write) {
        std::error_code ec;
        // The error code is not looked at: if the folder is still missing, the open below fails
        // and reports it.
        fs::create_directories(p.parent_path(), ec);
    }
    // A folder opens read-only on Linux; refuse it before it looks like an empty file.
    std::error_code ec;
    if (fs::is_directory(p, ec)) throw IOError("Error #3003: is a folder: " + file.relativePath());
    // Non-blocking, so that a FIFO in the file's place is refused instead of waited on.
    int fd = ::open(p.c_str(), flags | O_NONBLOCK, 0644);
    if (fd < 0) {
        // ENXIO is what a non-blocking, write-only open of a FIFO without a reader gives.
        std::string why = errno == ENXIO ? "not a file" : std::strerror(errno);
        throw IOError("Error #3003: cannot open " + file.relativePath() + ": " + why);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IOError("Error #3003: not a file: " + file.relativePath());
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Members are set only once every check has passed.
    fd_ = fd;
    read_ = read;
    write_ = write;
    append_ = mode == FileMode::APPEND;
    size_ = uint64_t(st.st_size);
    position_ = append_ ? size_ : 0;
}

void FileStream::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    read_ = write_ = append_ = false;
    position_ = size_ = 0;
}

uint64_t FileStream::bytesAvailable() const {
    if (fd_ < 0 || !read_) return 0;
    // setPosition may put the cursor past the end, where the unsigned subtraction would wrap.
    return position_ < size_ ? size_ - position_ : 0;
}

void FileStream::needRead() const {
    if (fd_ < 0) throw IOError("Error #2029: the file stream is not open");
    if (!read_) throw IOError("Error #2029: the file stream is not open for reading");
}

void FileStream::needWrite() const {
    if (fd_ < 0) throw IOError("Error #2029: the file stream is not open");
    if (!write_) throw IOError("Error #2029: the file stream is not open for writing");
}

void FileStream::readExact(void* out, size_t n) {
    needRead();
    if (bytesAvailable() < n) throw IOError("Error #2030: End of file");
    size_t done = 0;
    auto* dst = static_cast<char*>(out);
    while (done < n) {
        ssize_t got = ::pread(fd_, dst + done, n - done, off_t(position_ + done));
        if (got < 0 && errno == EINTR) continue;
        // Zero here means the file shrank after its size was taken; position_ has not moved yet.
        if (got <= 0) throw IOError("Error #2030: End of file");
        done += size_t(got);
    }
    position_ += n;
}

void FileStream::writeRaw(const void* data, size_t n) {
    needWrite();
    size_t done = 0;
    const auto* src = static_cast<const char*>(data);
    while (done < n) {
        ssize_t put = append_ ? ::write(fd_, src + done, n - done)
                              : ::pwrite(fd_, src + done, n - done, off_t(position_ + done));
        if (put < 0 && errno == EINTR) continue;
        if (put < 0) throw IOError(std::string("Error #2038: write failed: ") + std::strerror(errno));
        done += size_t(put);
    }
    // Appended bytes land at the end whatever the cursor was: with size 100, position 20 and 10
    // bytes, append ends at 110, while update ends at 30 and keeps size 100.
    position_ = append_ ? size_ + n : position_ + n;
    if (position_ > size_) size_ = position_;
}

std::vector<uint8_t> FileStream::readBytes(size_t length) {
    needRead();
    if (length == 0) length = size_t(bytesAvailable());
    std::vector<uint8_t> out(length);
    if (length) readExact(out.data(), length);
    return out;
}

void FileStream::writeBytes(const std::vector<uint8_t>& bytes, size_t offset, size_t length) {
    if (offset > bytes.size()) throw RangeError("Error #2006: offset past the end of the bytes");
    // Zero or too much means the rest: 10 bytes, offset 4, length 20 writes 6. Subtracting avoids
    // an overflow in offset + length.
    if (length == 0 || length > bytes.size() - offset) length = bytes.size() - offset;
    writeRaw(bytes.data() + offset, length);
}

std::string FileStream::readUTFBytes(size_t length) {
    std::string out(length, '\0');
    if (length) readExact(out.data(), length);
    return out;
}

void FileStream::writeUTFBytes(std::string_view text) { writeRaw(text.data(), text.size()); }

std::string FileStream::readUTF() {
    needRead();
    uint64_t start = position_;
    unsigned char len[2];
    readExact(len, 2);
    // High byte first: 0x01 0x2C gives 256 + 44 = 300.
    size_t n = size_t(len[0]) << 8 | len[1];
    try {
        return readUTFBytes(n);
    } catch (...) {
        position_ = start;  // a cut-off string reads nothing
        throw;
    }
}

void FileStream::writeUTF(std::string_view text) {
    if (text.size() > MAX_UTF) throw RangeError("Error #2006: UTF string longer than 65535 bytes");
    needWrite();
    std::string buf;
    buf.reserve(text.size() + 2);
    buf += char(text.size() >> 8);
    buf += char(text.size() & 0xff);
    buf += text;
    // Prefix and text go out as one buffer, so the cursor moves past both or, on a throw, past
    // neither.
    writeRaw(buf.data(), buf.size());
}

}  // namespace rt
