#pragma once
// Small file helpers shared by the stores and the file classes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt::fileio {

// Writes the whole file so that a crash leaves either the old or the new content:
// a temporary file beside it, fsync, rename, then fsync of the folder. The temporary file is
// created exclusively and never through a link, so nothing planted at its name is written.
// Throws rt::IOError with the reason.
void writeAtomic(const std::filesystem::path& path, std::string_view bytes);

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
