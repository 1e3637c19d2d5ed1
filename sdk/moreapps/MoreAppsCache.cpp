/*
 * Reads and writes the panel's small files through two guarded helpers, readFile and writeFile,
 * which trace a failure and let the caller go on. Text files pass through decodeUtfFile and
 * encodeUtfFile; icon bytes go to disk as they are. A key becomes a folder by way of parseGameKey,
 * so a malformed key ends a read before a path is built. Reading a game back takes the list first,
 * then its record and icon by key.
 */
#include "sdk/moreapps/MoreAppsCache.h"

#include "consent/AdvertConsent.h"
#include "runtime/core/Error.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileIO.h"
#include "runtime/storage/FileStream.h"

namespace game {

namespace {

void error(const std::string& text) {
    rt::traceError("[ORBTALLY] [MoreGamesApp] " + text);
}

std::string folderOf(int campaign_id, int id_game) {
    return MoreAppsCache::FOLDER + "/" + std::to_string(campaign_id) + "/" + std::to_string(id_game);
}

std::optional<std::string> folderOf(const std::string& key) {
    auto ids = parseGameKey(key);
    if (!ids) return std::nullopt;
    return folderOf(ids->first, ids->second);
}

// The file's bytes; nothing when it is missing. Links are refused: the cache makes none.
std::optional<std::string> readFile(const std::string& relative, uint64_t maxBytes) {
    // Opening and reading may both throw, so both stand inside the try; the caller sees a failure
    // as a missing file.
    try {
        auto file = rt::File::applicationStorageDirectory()->resolvePath(relative);
        return rt::fileio::readAll(file->checkedPath(false), maxBytes, rt::fileio::Links::Refuse);
    } catch (const rt::Error& e) {
        error(relative + " could not be read (" + e.what() + "); going on without it");
    } catch (const std::exception& e) {
        error(relative + " could not be read (" + e.what() + "); going on without it");
    }
    return std::nullopt;
}

void writeFile(const std::string& relative, std::string_view bytes) {
    try {
        auto file = rt::File::applicationStorageDirectory()->resolvePath(relative);
        // The folder must exist before the write: the first record of a game is what creates its
        // campaign and game folders.
        file->parent()->createDirectory();
        rt::fileio::writeAtomic(file->checkedPath(true), bytes);
    } catch (const rt::Error& e) {
        error(relative + " not written: " + e.what());
    } catch (const std::exception& e) {
        error(relative + " not written: " + e.what());
    }
}

}  // namespace

// The count is big-endian: bytes 01 02 announce 258 bytes of text. The casts to uint8_t keep a
// byte above 0x7f from turning negative. A file shorter than its count gives nothing; bytes after
// the counted text are ignored.
std::optional<std::string> decodeUtfFile(const std::string& bytes) {
    if (bytes.size() < 2) return std::nullopt;
    size_t n = (size_t(uint8_t(bytes[0])) << 8) | uint8_t(bytes[1]);
    if (bytes.size() < 2 + n) return std::nullopt;
    return bytes.substr(2, n);
}

std::string encodeUtfFile(const std::string& text) {
    // This throws instead of cutting the text, since the two-byte prefix could not state the true
    // length. writeList and writeInfo catch it and leave the file on disk as it was.
    if (text.size() > rt::FileStream::MAX_UTF) throw rt::RangeError("the text is longer than a UTF string");
    std::string out;
    out += char((text.size() >> 8) & 0xff);
    out += char(text.size() & 0xff);
    return out + text;
}

bool MoreAppsCache::allowed() {
    return AdvertConsent::storageSupported();
}

std::vector<std::string> MoreAppsCache::readList() const {
    std::vector<std::string> keys;
    if (!allowed()) return keys;
    std::string name = FOLDER + "/list_" + gameKey_ + ".jsn";
    // The limit is the longest text plus its two count bytes.
    auto bytes = readFile(name, 2 + rt::FileStream::MAX_UTF);
    if (!bytes) return keys;
    auto text = decodeUtfFile(*bytes);
    if (!text) {
        error(name + " is no UTF string file; going on without it");
        return keys;
    }
    size_t start = 0;
    while (start < text->size()) {
        size_t comma = text->find(',', start);
        std::string key = text->substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // The start moves on before the checks below, so a skipped key cannot hold the loop in
        // place. "1_2,,3_4" gives 1_2 and 3_4.
        start = comma == std::string::npos ? text->size() : comma + 1;
        if (key.empty()) continue;
        auto ids = parseGameKey(key);
        if (!ids) {
            error("a key of " + name + " is no campaign and game id; it is left out");
            continue;
        }
        // The key is rebuilt from its numbers, the spelling GameInfo::key() is compared with
        // later. Duplicates stay in; MoreGamesApp::readCache passes over them.
        keys.push_back(gameKey(ids->first, ids->second));
    }
    return keys;
}

// An empty set is written too, as a count of zero, and reads back as no keys.
void MoreAppsCache::writeList(const std::vector<std::string>& keys) const {
    if (!allowed()) return;
    std::string text;
    for (const auto& k : keys) {
        if (!text.empty()) text += ',';
        text += k;
    }
    // writeFile handles its own failures; this catch is for encodeUtfFile, whose argument is built
    // before writeFile runs.
    try {
        writeFile(FOLDER + "/list_" + gameKey_ + ".jsn", encodeUtfFile(text));
    } catch (const rt::Error& e) {
        error("the list file not written: " + std::string(e.what()));
    }
}

std::optional<GameInfo> MoreAppsCache::readInfo(const std::string& key) const {
    if (!allowed()) return std::nullopt;
    auto folder = folderOf(key);
    if (!folder) return std::nullopt;
    auto bytes = readFile(*folder + "/info.jsn", 2 + rt::FileStream::MAX_UTF);
    // A missing or empty file is passed over in silence here, while a malformed one is traced
    // below.
    if (!bytes || bytes->empty()) return std::nullopt;
    auto text = decodeUtfFile(*bytes);
    std::optional<GameInfo> info = text ? GameInfo::fromJson(*text) : std::nullopt;
    if (!info) {
        error(*folder + "/info.jsn is no game record; the game is left out");
        return std::nullopt;
    }
    // The folder names the game: a record that claims another one is not taken.
    if (info->key() != key) {
        error(*folder + "/info.jsn names another game; the game is left out");
        return std::nullopt;
    }
    return info;
}

void MoreAppsCache::writeInfo(const GameInfo& info) const {
    if (!allowed()) return;
    try {
        writeFile(folderOf(info.campaign_id, info.id_game) + "/info.jsn", encodeUtfFile(info.toJson()));
    } catch (const rt::Error& e) {
        error("the record of " + info.key() + " not written: " + e.what());
    }
}

std::optional<std::vector<uint8_t>> MoreAppsCache::readIcon(const std::string& key) const {
    if (!allowed()) return std::nullopt;
    auto folder = folderOf(key);
    if (!folder) return std::nullopt;
    auto bytes = readFile(*folder + "/ico.ibm", MAX_ICON_BYTES);
    if (!bytes || bytes->empty()) return std::nullopt;
    return std::vector<uint8_t>(bytes->begin(), bytes->end());
}

// The view borrows the vector's memory without copying, so png must stay unchanged until writeFile
// returns.
void MoreAppsCache::writeIcon(const GameInfo& info, const std::vector<uint8_t>& png) const {
    if (!allowed()) return;
    writeFile(folderOf(info.campaign_id, info.id_game) + "/ico.ibm",
              std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
}

}  // namespace game
