#pragma once
// The more-games panel's disk cache, in "vorelune/moreApps" of the application's own storage
// (never the shared documents folder, where another app could plant records): the list file
// "list_KEY.jsn" (the keys of the last answer that changed the set), and per game the folder
// CAMPAIGN/GAME with "info.jsn" (the record) and "ico.ibm" (its icon as PNG). Folder names are
// always made from the two integers of a key, never taken from a file. Every operation asks
// the storage right first and does nothing without it; a file that cannot be read or written is
// traced and treated as missing.
//   MoreAppsCache cache(gameKey);
//   for (const auto& key : cache.readList()) if (auto info = cache.readInfo(key)) ...
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "sdk/moreapps/GameInfo.h"

namespace game {

class MoreAppsCache {
  public:
    static inline const std::string FOLDER = "vorelune/moreApps";
    static constexpr uint64_t MAX_ICON_BYTES = 2 * 1024 * 1024;

    explicit MoreAppsCache(std::string gameKey) : gameKey_(std::move(gameKey)) {}

    static bool allowed();  // the storage right, asked now

    // The keys of the list file in their order; keys that are not two positive integers are
    // left out (traced). Empty without a file or the right.
    std::vector<std::string> readList() const;
    void writeList(const std::vector<std::string>& keys) const;

    // The record of the key's info file, its ids those of the key.
    std::optional<GameInfo> readInfo(const std::string& key) const;
    void writeInfo(const GameInfo& info) const;

    // The icon file's bytes; nothing when missing, empty, too large or without the right.
    std::optional<std::vector<uint8_t>> readIcon(const std::string& key) const;
    void writeIcon(const GameInfo& info, const std::vector<uint8_t>& png) const;

  private:
    std::string gameKey_;
};

// A UTF string file's content: a two-byte big-endian byte count, then the text.
std::optional<std::string> decodeUtfFile(const std::string& bytes);
std::string encodeUtfFile(const std::string& text);

}  // namespace game
