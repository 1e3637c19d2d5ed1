#pragma once
// One game of the more-games panel, found by its key "campaign_id_id_game", and the rules that
// make a record from outside data (a list answer, a cached file): ids must be positive, a title
// is plain text of at most 60 characters, and a newer icon stamp is decided digit by digit.
//   auto info = game::GameInfo::fromEntry(entry);  // none for an entry without its ids
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/Value.h"
#include "sdk/Answers.h"

namespace rt {
class BitmapData;
}

namespace game {

struct GameInfo : MoreGamesEntry {
    static constexpr size_t MAX_TITLE = 60;  // characters

    std::shared_ptr<rt::BitmapData> icon_bmp;  // absent until it arrives
    int icon_load_try = 0;
    int icon_load_timer = 0;  // frames until the next download try

    std::string key() const;

    // A record of an answer entry (or of a cached one): nothing when an id is missing or not
    // positive; a title with control characters or longer than MAX_TITLE is cleaned (traced).
    static std::optional<GameInfo> fromEntry(const MoreGamesEntry& entry);
    // A record of a cached info file's JSON object; nothing when it is none.
    static std::optional<GameInfo> fromJson(std::string_view text);
    // Every member but the picture, with icon_loaded true: what the info file holds.
    std::string toJson() const;
};

// "12_34" gives 12 and 34; anything else (a sign, a space, a third part, digits past 32 bits,
// 0) gives nothing, so a key read from a file never names a folder of its own making.
std::optional<std::pair<int, int>> parseGameKey(std::string_view key);
std::string gameKey(int campaign_id, int id_game);

// Whether the stamp `next` is newer than `stored`: compared position by position over next's
// length, each character as its digit (a non-digit or a missing one counts 0); the first
// difference decides; equal is not newer.
bool newerStamp(std::string_view next, std::string_view stored);

// Control characters become spaces, and the text is cut at `limit` characters (UTF-8 aware).
std::string plainText(std::string_view text, size_t limit, bool* changed = nullptr);

}  // namespace game
