/*
 * Turns the service's game entries into checked GameInfo records and converts them to and from
 * JSON. fromJson only gathers the fields and hands them to fromEntry, so stored and fresh entries
 * meet the same rules for ids and titles. A game is identified by its campaign and game ids
 * together, joined by gameKey and taken apart by parseGameKey. Failure is reported as an empty
 * optional, not as an exception.
 */
#include "sdk/moreapps/GameInfo.h"

#include <charconv>
#include <climits>

#include "runtime/core/Error.h"
#include "runtime/core/Trace.h"

namespace game {

namespace {

void log(const std::string& text) {
    rt::trace("[ORBTALLY] [MoreGamesApp] " + text);
}

// A positive decimal of at most 10 digits that fits 32 bits, without sign or leading zero.
std::optional<int> positiveId(std::string_view s) {
    // Ten digits at most keep the sum far inside a long long, so the limit can be tested
    // afterwards: 2147483647 passes, 2147483648 does not.
    if (s.empty() || s.size() > 10 || s[0] == '0') return std::nullopt;
    long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v > INT_MAX) return std::nullopt;
    return int(v);
}

int member(const rt::Value& o, const char* name) {
    return o.get(name).toInt();
}

std::string text(const rt::Value& o, const char* name) {
    rt::Value v = o.get(name);
    // A null member becomes an empty string here and never reaches toString.
    return v.isNullish() ? std::string() : v.toString();
}

}  // namespace

std::string gameKey(int campaign_id, int id_game) {
    return std::to_string(campaign_id) + "_" + std::to_string(id_game);
}

std::string GameInfo::key() const {
    return gameKey(campaign_id, id_game);
}

// Accepts only the form gameKey gives for positive ids: 12_34 gives 12 and 34, while 012_34 and
// 12_34_5 are refused, the last because the second part still holds an underscore.
std::optional<std::pair<int, int>> parseGameKey(std::string_view key) {
    size_t u = key.find('_');
    if (u == std::string_view::npos) return std::nullopt;
    auto c = positiveId(key.substr(0, u));
    auto g = positiveId(key.substr(u + 1));
    if (!c || !g) return std::nullopt;
    return std::pair{*c, *g};
}

// Compares digit by digit from the left, and the first difference decides: 12:30 is newer than
// 12:29 because 3 beats 2 at the fourth place. Anything but a digit, or a place past the end,
// counts as 0. Both stamps need the same zero-padded layout; equal ones are not newer.
bool newerStamp(std::string_view next, std::string_view stored) {
    auto digit = [](std::string_view s, size_t i) {
        return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
    };
    for (size_t i = 0; i < next.size(); ++i) {
        int a = digit(next, i), b = digit(stored, i);
        if (a != b) return a > b;
    }
    return false;
}

std::string plainText(std::string_view in, size_t limit, bool* changed) {
    std::string out;
    out.reserve(in.size());
    size_t chars = 0;
    bool cut = false;
    for (size_t i = 0; i < in.size();) {
        unsigned char c = in[i];
        // The lead byte gives the length of a UTF-8 character, so the limit counts characters and
        // a cut never splits one. A stray byte counts as one character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > in.size()) len = in.size() - i;
        // Reached only while input remains, so a text of exactly limit characters is not reported
        // as changed.
        if (chars == limit) {
            cut = true;
            break;
        }
        if (c < 0x20 || c == 0x7f) {
            out += ' ';
            cut = true;
        } else {
            out.append(in.substr(i, len));
        }
        i += len;
        ++chars;
    }
    if (changed) *changed = cut;
    return out;
}

std::optional<GameInfo> GameInfo::fromEntry(const MoreGamesEntry& entry) {
    if (entry.campaign_id <= 0 || entry.id_game <= 0) {
        log("a game without its campaign and game ids is left out (" +
            gameKey(entry.campaign_id, entry.id_game) + ")");
        return std::nullopt;
    }
    GameInfo info;
    // Copies the inherited fields in one go; the title is then replaced by its plain form, and
    // key() already works for the log.
    static_cast<MoreGamesEntry&>(info) = entry;
    bool changed = false;
    info.title = plainText(entry.title, MAX_TITLE, &changed);
    if (changed)
        log("the title of " + info.key() + " is cut to " + std::to_string(MAX_TITLE) + " plain characters");
    return info;
}

std::optional<GameInfo> GameInfo::fromJson(std::string_view textIn) {
    rt::Value o;
    try {
        o = rt::Value::fromJson(textIn);
    } catch (const rt::Error&) {
        return std::nullopt;
    }
    if (!o.isObject()) return std::nullopt;
    MoreGamesEntry e;
    e.campaign_id = member(o, "campaign_id");
    e.id_game = member(o, "id_game");
    e.title = text(o, "title");
    e.icon_url = text(o, "icon_url");
    e.icon_last_update = text(o, "icon_last_update");
    e.market_url = text(o, "market_url");
    e.priority = member(o, "priority");
    e.featured = member(o, "featured");
    rt::Value loaded = o.get("icon_loaded");
    // Only a real boolean true counts; a number or a string reads as false.
    e.icon_loaded = loaded.isBool() && loaded.toBool();
    return fromEntry(e);
}

std::string GameInfo::toJson() const {
    rt::Value o = rt::Value::object();
    o.set("campaign_id", campaign_id);
    o.set("id_game", id_game);
    o.set("title", title);
    o.set("icon_url", icon_url);
    o.set("icon_last_update", icon_last_update);
    o.set("market_url", market_url);
    o.set("priority", priority);
    o.set("featured", featured);
    o.set("icon_loaded", true);
    o.set("icon_bmp", rt::null);
    return o.toJson();
}

}  // namespace game
