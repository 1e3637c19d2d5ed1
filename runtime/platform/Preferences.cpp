/*
 * Serves stored preferences, the device id, external files folders and app-group values for the
 * current runtime. The runtime's state object holds two JSON files, each opened on first use;
 * getters read the documents in memory, and setters change them there and then write the whole
 * file. Preferences live in two sections, and a switch on the extension decides which one the
 * plain getters and setters use. App-group values stay out of reach until setup() has passed its
 * checks and its delayed callback has run.
 */
#include "runtime/platform/Preferences.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Deliver.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/JsonFile.h"
#include "runtime/storage/FileIO.h"

namespace rt::platform {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Lives as long as the runtime's state, so the files are read once and the device id stays the
// same after its first request.
struct PrefState {
    ApplicationExtension ext;
    std::unique_ptr<JsonFile> file;  // {"app": {...}, "shared": {...}}
    std::string deviceId;
    Ref<AppGroup> group = std::make_shared<AppGroup>();
    std::unique_ptr<JsonFile> groupFile;
};

PrefState& st() {
    return Runtime::current().state<PrefState>();
}

JsonFile& prefsFile() {
    auto& s = st();
    if (!s.file) {
        s.file = std::make_unique<JsonFile>("preferences.json");
        auto& d = s.file->data();
        // Both sections are made objects here, which lets section() and lookup() index and search
        // them without checking again.
        for (const char* section : {"app", "shared"})
            if (!d.contains(section) || !d[section].is_object()) d[section] = json::object();
        // The device's preferences exist before the first start.
        if (!s.file->existed()) {
            for (auto& [k, v] : device().preferences.items()) d["shared"][k] = v;
            s.file->save();
        }
    }
    return *s.file;
}

json& section(bool shared) {
    return prefsFile().data()[shared ? "shared" : "app"];
}

// The pointer leads into the stored document, so use it before anything changes that section. Null
// means the key is absent; a stored JSON null still gives a pointer.
const json* lookup(bool shared, const std::string& key) {
    json& sec = section(shared);
    auto it = sec.find(key);
    return it == sec.end() ? nullptr : &*it;
}

// FNV-1a, for ids that follow the data folder and the seed and nothing else.
uint64_t fnv(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

bool isHexId(const std::string& s) {
    if (s.size() != 16) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

bool ApplicationExtension::isSupported() const {
    return device().application.supported;
}

// Affects later calls only: values already written stay in the section they went to.
void ApplicationExtension::setSharedDefaults(bool shared) {
    shared_ = shared;
    rt::trace(std::string("@prefs defaults ") + (shared ? "shared" : "app"));
}

// Values of other kinds are turned into text: true gives "true" and 7 gives "7". Fractions,
// arrays, objects and null give the fallback.
std::string ApplicationExtension::getString(const std::string& key, const std::string& fallback) {
    const json* v = lookup(shared_, key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_boolean()) return v->get<bool>() ? "true" : "false";
    if (v->is_number_integer()) return std::to_string(v->get<long long>());
    return fallback;
}

int ApplicationExtension::getInt(const std::string& key, int fallback) {
    const json* v = lookup(shared_, key);
    if (!v) return fallback;
    if (v->is_number_integer()) return int(v->get<long long>());
    if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
    if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        char* end = nullptr;
        long n = std::strtol(s.c_str(), &end, 10);
        // The whole text must be a number: "42" gives 42, while "42px" stops at the 'p' and gives
        // the fallback, as empty text does.
        if (!s.empty() && end && *end == 0) return int(n);
    }
    return fallback;
}

bool ApplicationExtension::getBool(const std::string& key, bool fallback) {
    const json* v = lookup(shared_, key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number_integer()) return v->get<long long>() != 0;
    // Text other than "true" and "1" counts as false; the fallback is not used for it.
    if (v->is_string()) return v->get<std::string>() == "true" || v->get<std::string>() == "1";
    return fallback;
}

bool ApplicationExtension::has(const std::string& key) {
    return lookup(shared_, key) != nullptr;
}

void ApplicationExtension::setString(const std::string& key, const std::string& value) {
    // The change is made in memory first and stays there for later reads even when the save fails.
    section(shared_)[key] = value;
    prefsFile().save();
}
void ApplicationExtension::setInt(const std::string& key, int value) {
    section(shared_)[key] = value;
    prefsFile().save();
}
void ApplicationExtension::setBool(const std::string& key, bool value) {
    section(shared_)[key] = value;
    prefsFile().save();
}
void ApplicationExtension::remove(const std::string& key) {
    section(shared_).erase(key);
    prefsFile().save();
}

// Writes to the shared section whatever setSharedDefaults() chose, so callers need not switch the
// section and back.
void ApplicationExtension::writeShared(const std::string& key, const json& value) {
    section(true)[key] = value;
    prefsFile().save();
}

void ApplicationExtension::writeShared(const json& entries) {
    if (!entries.is_object()) return;
    // All entries go in before the one save, so the file is written once and not once per key.
    for (auto& [key, value] : entries.items()) section(true)[key] = value;
    prefsFile().save();
}

// The sources are tried in order: the id already in use, the device profile's, the one stored in
// the platform folder, and last a new one. A stored id therefore wins over a newly computed one
// even if the seed has changed since.
std::string ApplicationExtension::deviceUniqueId() {
    auto& s = st();
    if (!s.deviceId.empty()) return s.deviceId;
    if (!device().application.deviceId.empty()) return s.deviceId = device().application.deviceId;
    std::string dir = platformDir();
    fs::path file = fs::path(dir) / "device-id";
    if (!dir.empty()) {
        try {
            auto text = fileio::readAll(file, 64, fileio::Links::Refuse);
            // Only the first line counts, which drops the newline written after the id. A missing
            // file gives empty text, which isHexId() rejects.
            std::string id = text ? text->substr(0, text->find('\n')) : std::string();
            if (isHexId(id)) return s.deviceId = id;
        } catch (const std::exception&) {
            // unreadable: a new id replaces it
        }
    }
    auto& rtm = Runtime::current();
    // Sixteen hex digits and the terminating zero. The padding with zeros keeps small hashes at
    // full length, so isHexId() accepts the id when it is read back.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx",
                  static_cast<unsigned long long>(
                      fnv(fs::absolute(rtm.dataDir()).string() + "#" + std::to_string(rtm.options().seed))));
    s.deviceId = buf;
    if (!dir.empty()) {
        try {
            fileio::writeAtomic(file, s.deviceId + "\n");
        } catch (const std::exception& e) {
            // A failed write is only traced: the same folder and seed give the same id again at
            // the next start.
            rt::traceError(std::string("device id: cannot be stored: ") + e.what());
        }
    }
    return s.deviceId;
}

std::string ApplicationExtension::externalFilesDir() {
    const auto& d = device();
    // Package ids were checked when the device was read: each is one plain path component.
    fs::path base = fs::path("external") / "Android" / "data";
    auto own = dataFolder(base / d.applicationId / "files");
    // Results for the other packages are dropped; only the game's own folder is returned, or empty
    // text if there is none.
    for (auto& pkg : d.application.installedPackages) dataFolder(base / pkg / "files");
    return own ? own->string() : std::string();
}

bool ApplicationExtension::packageFolderExists(const std::string& packageId) {
    // Checked before the id joins a path, so separators or ".." in it cannot lead out of the data
    // folder.
    if (!isPackageId(packageId)) return false;
    // Every part of the way must be a real folder: a link never counts as an installed app.
    fs::path p = Runtime::current().dataDir();
    for (const char* part : {"external", "Android", "data"}) {
        p /= part;
        std::error_code ec;
        // symlink_status() does not follow links, and with an error code it does not throw: a
        // missing or unreadable part simply answers false.
        if (fs::symlink_status(p, ec).type() != fs::file_type::directory) return false;
    }
    std::error_code ec;
    return fs::symlink_status(p / packageId, ec).type() == fs::file_type::directory;
}

ApplicationExtension& application() {
    return st().ext;
}

// --- App group

AppGroup& appGroup() {
    return *st().group;
}

bool AppGroup::isSupported() const {
    return device().appGroup.supported;
}

void AppGroup::setup(const std::string& setupKey, const std::string& groupId, const std::string& kind) {
    rt::trace("@appgroup setup " + groupId + " " + kind);
    group_ = groupId;
    if (!isSupported()) return;
    // The extension takes only its 8-digit key and a group id; anything else never initialises.
    bool keyOk = setupKey.size() == 8 && setupKey.find_first_not_of("0123456789") == std::string::npos;
    if (!keyOk || groupId.empty() || groupId.size() > 255) {
        rt::traceError(keyOk ? "app group: the group identifier must be 1 to 255 characters"
                             : "app group: the setup key must be 8 decimal digits");
        return;
    }
    deliver(
        device().appGroup.delayMs,
        [this] {
            // Two setup() calls can both have a callback waiting; the second one stops here, so
            // INITIALISED is sent once.
            if (initialised_) return;
            initialised_ = true;
            dispatchEvent(Event(INITIALISED));
        },
        this);
}

// Gives no value before initialisation, for an unknown group or key, and for a stored value that
// is not text.
std::optional<std::string> AppGroup::getKeyValue(const std::string& key) {
    if (!initialised_) return std::nullopt;
    auto& s = st();
    if (!s.groupFile) s.groupFile = std::make_unique<JsonFile>("appgroup.json");
    auto& d = s.groupFile->data();
    if (!d.contains(group_) || !d[group_].is_object()) return std::nullopt;
    auto it = d[group_].find(key);
    if (it == d[group_].end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

bool AppGroup::setKeyValue(const std::string& key, const std::string& value) {
    if (!initialised_) return false;
    auto& s = st();
    if (!s.groupFile) s.groupFile = std::make_unique<JsonFile>("appgroup.json");
    auto& d = s.groupFile->data();
    // The file keeps one object per group id, so equal keys in different groups do not collide. A
    // group's object is created by its first write.
    if (!d.contains(group_) || !d[group_].is_object()) d[group_] = json::object();
    d[group_][key] = value;
    // False means the value was not written to disk, though getKeyValue() still finds it in
    // memory.
    return s.groupFile->save();
}

}  // namespace rt::platform
