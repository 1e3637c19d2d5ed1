#pragma once
// Small file helpers shared by the stores and the file classes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt::fileio {

// Writes the whole file so that a crash leaves either the old or the new content:
// a temporary file beside it ("NAME.tmp-PID-N"), fsync, rename, then fsync of the folder. The
// temporary file is created exclusively and never through a link, so nothing planted at its
// name is written. The first write into a folder in a process also removes the temporary files
// that writes of processes no longer running left there when they were killed.
// Throws rt::IOError with the reason.
void writeAtomic(const std::filesystem::path& path, std::string_view bytes);

// Writes the whole file under a new name in folder, "<stem>-0001.<ext>", the first number
// that is free, the same way: the file appears under its name only once it is complete, and
// an existing name, or a link in its place, is passed over and never written through.
// Returns the path; throws rt::IOError with the reason.
std::filesystem::path writeNumbered(const std::filesystem::path& folder, const std::string& stem,
                                    const std::string& ext, std::string_view bytes);

// Removes the temporary files of cut writes ("NAME.tmp-PID-N" whose process is no longer
// running) in folder; those of live processes, this one among them, and every other name stay.
// Returns how many were removed. writeAtomic and writeNumbered call it once per folder.
int removeStaleTemporaries(const std::filesystem::path& folder);

// A file's size and modification time (nanoseconds since the epoch): what shows it changed.
struct FileStamp {
    uint64_t size = 0;
    int64_t mtimeNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// Nothing when the file cannot be looked at or is no regular file.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);
// size bytes of the file from offset, read from the open file only while it still has the
// stamp; nothing when it has another, is no regular file or cannot be read so far.
std::optional<std::string> readRange(const std::filesystem::path& path, uint64_t offset, size_t size,
                                     const FileStamp& stamp);
// A regular file kept open for reads of its parts, whose bytes are checked otherwise (a
// checksum): one replaced meanwhile is still read as it was when opened.
class OpenFile {
public:
    explicit OpenFile(const std::filesystem::path& path);  // not ok() when it cannot be opened
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    bool ok() const { return fd_ >= 0; }
    // size bytes from offset; nothing when the file is shorter or cannot be read.
    std::optional<std::string> read(uint64_t offset, size_t size) const;

private:
    int fd_ = -1;
};

enum class Links { Follow, Refuse };

// The whole file, or nothing when it does not exist. Throws rt::IOError when it
// cannot be read, is no regular file (a FIFO or device is refused at once, never waited
// on), is a link and links are refused, or is larger than maxBytes.
std::optional<std::string> readAll(const std::filesystem::path& path, uint64_t maxBytes,
                                   Links links = Links::Follow);

// The folder `relative` below the data folder `root`, where every part on the way is a real
// folder (a link or a file in a folder's place is refused, so nothing reaches outside).
// Missing parts are made when `make` is set; otherwise a missing part gives nothing.
// Throws rt::IOError naming the part that is not a real folder.
std::optional<std::filesystem::path> realFolder(const std::filesystem::path& root,
                                                const std::filesystem::path& relative, bool make);

}  // namespace rt::fileio
