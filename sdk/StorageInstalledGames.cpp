/*
 * Keeps a list of game keys in memory and mirrors it to stored copies. The constructor sets the
 * order: rights, probe of the shared folders, load, then this game's key. Loading merges the
 * copies into one list and saving writes that list to them, so they grow alike. Each load or save
 * uses either the app group or the files and local store, not both. Later keys come from the scan,
 * through add(), which saves after each one.
 */
#include "sdk/StorageInstalledGames.h"

#include <algorithm>
#include <map>

#include "consent/AdvertConsent.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/Preferences.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileIO.h"
#include "runtime/storage/FileStream.h"
#include "runtime/storage/SharedObject.h"
#include "sdk/AppGroup.h"
#include "sdk/Privacy.h"

namespace game {

namespace {

void log(const std::string& line) {
    rt::trace("[StorageInstalledGames] " + line);
}

// Yields at least one piece, and keeps empty ones: "a,,b" gives three. The scan relies on this to
// pair ids and keys by position; merge() drops the empty pieces through isGameKeyPiece.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

struct Place {
    const char* name;
    // A function, so the folder is looked up at each use and not when the constants below are
    // built.
    rt::Ref<rt::File> (*root)();
};
const Place kApp{"the application storage copy", &rt::File::applicationStorageDirectory};
const Place kDocuments{"the documents copy", &rt::File::documentsDirectory};
const Place kUser{"the user folder copy", &rt::File::userDirectory};

rt::Ref<rt::File> listFile(const Place& place) {
    return place.root()->resolvePath(StorageInstalledGames::DIRECTORY + "/" +
                                     StorageInstalledGames::FILE_NAME);
}

// The UTF string of the place's file; nothing when it is missing or cannot be read as one.
std::optional<std::string> readPlace(const Place& place) {
    // A failure counts as a missing copy, so one unreadable file does not keep load() from merging
    // the others.
    try {
        auto file = listFile(place);
        if (!file->exists()) return std::nullopt;
        rt::FileStream in;
        in.open(*file, rt::FileMode::READ);
        std::string text = in.readUTF();
        in.close();
        return text;
    } catch (const rt::Error& e) {
        log(std::string(place.name) + " could not be read (" + e.what() + "); going on without it");
        return std::nullopt;
    }
}

// Written whole (old or new content, never part of one), as a UTF string file.
bool writePlace(const Place& place, const std::string& text) {
    try {
        // The length goes into two bytes below; a longer text would get a wrong length and be read
        // back cut.
        if (text.size() > rt::FileStream::MAX_UTF)
            throw rt::RangeError("the list is longer than a UTF string");
        auto file = listFile(place);
        file->parent()->createDirectory();
        std::string bytes;
        // readUTF expects a 16-bit length, high byte first, before the text. A full list of 64
        // keys of 64 digits with 63 commas has 4159 bytes, so the prefix is 0x10, 0x3f.
        bytes += char((text.size() >> 8) & 0xff);
        bytes += char(text.size() & 0xff);
        bytes += text;
        rt::fileio::writeAtomic(file->checkedPath(true), bytes);
        return true;
    } catch (const rt::Error& e) {
        rt::traceError("[StorageInstalledGames] " + std::string(place.name) + " not written: " + e.what());
        return false;
    }
}

rt::Ref<rt::SharedObject> store() {
    return rt::SharedObject::getLocal(StorageInstalledGames::DIRECTORY);
}

bool appleDevice() {
    std::string maker = rt::Capabilities::manufacturer();
    return maker.find("Mac") != std::string::npos || maker.find("iOS") != std::string::npos;
}

}  // namespace

// An accepted key holds no comma, so joining and splitting the list gives the same keys back. Case
// is kept: "AB1" and "ab1" are two entries.
bool StorageInstalledGames::isGameKeyPiece(std::string_view piece) {
    if (piece.size() < 3 || piece.size() > 64) return false;
    return std::all_of(piece.begin(), piece.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
}

StorageInstalledGames::StorageInstalledGames(const std::string& gameKey) {
    // The order matters: the probe depends on write_, and load() on external_ and appGroup_.
    loadStorageRights();
    settleExternalCopies();
    if (read_) load();
    // With the write right but not the read right, the key enters only the list in memory: loaded_
    // is false and save() refuses.
    if (write_ && isGameKeyPiece(gameKey) && std::find(list_.begin(), list_.end(), gameKey) == list_.end()) {
        if (list_.size() >= MAX_GAMES) list_.pop_back();  // this game's own key always has its place
        list_.push_back(gameKey);
        save();
    }
    log("created: " + std::to_string(list_.size()) + " games, write " + (write_ ? "on" : "off") + ", read " +
        (read_ ? "on" : "off") +
        (appGroup_   ? ", app group"
         : external_ ? ", shared folders"
                     : ""));
}

void StorageInstalledGames::loadStorageRights() {
    // Once set, app group mode stays on for this object; later calls do not clear it.
    if (!appGroup_ && AppGroup::created() && AppGroup::instance().isEnabled()) appGroup_ = true;
    // A child's session neither writes nor reads the list, whatever the rights say.
    bool child = sdkprivacy::isChild();
    // Withdrawing a right leaves list_ as it is, but without write_ nothing more is added or
    // saved.
    write_ = !child && AdvertConsent::createPersonalisedAdsSupported();
    read_ = !child && AdvertConsent::selectPersonalisedAdsSupported();
}

void StorageInstalledGames::settleExternalCopies() {
    external_ = false;
    // external_ stays false without the write right, so a session that may only read uses just the
    // app's own copies. It is settled at creation, and loadStorageRights() does not renew it.
    if (!write_ || appleDevice()) return;
    try {
        auto probe = rt::File::documentsDirectory()->resolvePath(DIRECTORY + "/" + PROBE_FILE);
        rt::FileStream out;
        // Opening for writing is the test itself. Only the documents folder is tried, but the
        // answer stands for the user folder too; an error there is caught by readPlace or
        // writePlace.
        out.open(*probe, rt::FileMode::WRITE);
        out.close();
        external_ = true;
    } catch (const rt::Error&) {
        // no shared folders: only the app's own copies are used
    }
}

void StorageInstalledGames::load() {
    list_.clear();
    if (appGroup_) {
        if (auto text = AppGroup::instance().getKeyValue(FILE_NAME_APP_GROUP)) merge(*text);
    } else {
        // Earlier places win when the list fills up, because merge() stops at MAX_GAMES.
        for (const Place* place : {&kApp, &kDocuments, &kUser}) {
            if (place != &kApp && !external_) continue;
            if (auto text = readPlace(*place)) merge(*text);
        }
        rt::Value stored = store()->data().get(STORE_KEY);
        if (stored.isString()) merge(stored.str());
    }
    loaded_ = true;
}

void StorageInstalledGames::merge(const std::string& text) {
    if (text.empty()) return;
    auto pieces = split(text);
    // Runs from the end, so with one place left "a1b,c2d,e3f" gives only e3f, the key appended
    // last. With room for all, the order becomes e3f, c2d, a1b, so it can change between sessions
    // and nothing should depend on it.
    for (auto it = pieces.rbegin(); it != pieces.rend() && list_.size() < MAX_GAMES; ++it) {
        if (!isGameKeyPiece(*it) || std::find(list_.begin(), list_.end(), *it) != list_.end()) continue;
        list_.push_back(*it);
    }
}

bool StorageInstalledGames::add(const std::string& key) {
    if (!write_ || !isGameKeyPiece(key) || std::find(list_.begin(), list_.end(), key) != list_.end())
        return false;
    // Unlike the constructor, which drops the last key for this game's own, a full list here
    // refuses the new one.
    if (list_.size() >= MAX_GAMES) {
        log("full: " + std::to_string(MAX_GAMES) + " games, no more are added");
        return false;
    }
    list_.push_back(key);
    save();
    return true;
}

void StorageInstalledGames::save() {
    if (!write_) return;
    // Copies that were not read hold the keys of the publisher's other games: never replace them.
    if (!loaded_) {
        log("not saved: the stored copies were not read first");
        return;
    }
    std::string text = istalledGames();
    if (appGroup_) {
        if (!AppGroup::instance().setKeyValue(FILE_NAME_APP_GROUP, text))
            rt::traceError("[StorageInstalledGames] the app group's copy not written");
        return;
    }
    // Each copy is written by itself: a failure is traced in writePlace and the rest are still
    // tried.
    for (const Place* place : {&kApp, &kDocuments, &kUser})
        if (place == &kApp || external_) writePlace(*place, text);
    auto so = store();
    so->data().set(STORE_KEY, text);
    if (so->flush() != "flushed") rt::traceError("[StorageInstalledGames] the store copy not written");
}

void StorageInstalledGames::retrieveInstalledGamesFromExternalFilesDir(const std::string& currentKey,
                                                                       const std::string& appIds,
                                                                       const std::string& appKeys) {
    if (!write_ || !read_) {
        log("scan skipped: it needs both rights");
        return;
    }
    auto ids = split(appIds), keys = split(appKeys);
    std::map<std::string, std::string> table;  // game key -> package id; a later pair replaces
    // Pairs go by position up to the shorter list: three ids and two keys give two pairs.
    for (size_t i = 0; i < std::min(ids.size(), keys.size()); ++i) table[keys[i]] = ids[i];
    // The scan goes on only when the lists name this game, whose package is then checked against
    // the real folder.
    auto own = table.find(currentKey);
    if (own == table.end() || !rt::platform::isPackageId(own->second)) {
        log("scan: this game is not in the lists");
        return;
    }
    // The external files folder is <parent>/<this package>/files: the last such part marks it.
    std::string path = rt::platform::application().externalFilesDir();
    if (path.rfind("/" + own->second + "/files") == std::string::npos) {
        log("scan: this app's package is not in its external files folder");
        return;
    }
    int found = 0;
    for (const auto& [key, package] : table) {
        if (!rt::platform::isPackageId(package)) {
            log("scan: skipped an entry that is no package id");
            continue;
        }
        // The folder test comes first, so add() and its save run only for games present. Keys
        // already listed are not counted in found.
        if (rt::platform::application().packageFolderExists(package) && add(key)) ++found;
    }
    log("scan: " + std::to_string(found) + " games added");
}

std::string StorageInstalledGames::istalledGames() const {
    std::string out;
    for (const auto& key : list_) {
        // A listed key is never empty, so an empty out means the first key, and no comma leads the
        // list.
        if (!out.empty()) out += ',';
        out += key;
    }
    return out;
}

}  // namespace game
