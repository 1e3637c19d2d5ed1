#pragma once
// Small file helpers shared by the stores and the file classes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt::fileio {

// Writes the whole file so that a crash leaves either the old or the new content:
// a temporary file beside it, fsync, rename, then fsync of the folder.
// Throws rt::IOError with the reason.
void writeAtomic(const std::filesystem::path& path, std::string_view bytes);

// The whole file, or nothing when it does not exist. Throws rt::IOError when it
// cannot be read, is no regular file (a FIFO or device is refused at once, never waited
// on) or is larger than maxBytes.
std::optional<std::string> readAll(const std::filesystem::path& path, uint64_t maxBytes);

}  // namespace rt::fileio
