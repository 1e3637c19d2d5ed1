#include "runtime/storage/SharedObject.h"

#include <filesystem>
#include <map>
#include <optional>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/FileIO.h"

namespace rt {
namespace fs = std::filesystem;

namespace {


struct OpenStores {
    std::map<std::pair<std::string, std::string>, Ref<SharedObject>> byKey;
};

// The runtime's table of open stores; the quit hook sees it only while it lives.
struct StoreTable {
    std::shared_ptr<OpenStores> open = std::make_shared<OpenStores>();
    bool hooked = false;
};

// Every character outside [A-Za-z0-9._-] becomes %XX, so no name can make a
// folder separator, and a leading dot is encoded too (no "..", no hidden files).
std::string encode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || (c == '.' && i > 0);
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// File names stay below the usual 255-byte limit: a long one keeps its start and
// gets a hash of the whole.
std::string fitName(std::string stem) {
    constexpr size_t kMax = 200;
    if (stem.size() <= kMax) return stem;
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : stem) h = (h ^ c) * 1099511628211ull;
    static const char* hex = "0123456789abcdef";
    std::string tail = "~";
    for (int i = 15; i >= 0; --i) tail += hex[(h >> (i * 4)) & 15];
    return stem.substr(0, kMax) + tail;
}

std::string storeFileName(const std::string& name, const std::string& path) {
    std::string stem = path.empty() ? encode(name) : encode(path) + "@" + encode(name);
    return fitName(stem) + ".json";
}

// The stores folder, a real folder of the data folder (no link or file on the way), made when
// `make` is set; nothing when it is missing and not made. Throws IOError otherwise.
std::optional<fs::path> storesFolder(bool make) {
    return fileio::realFolder(Runtime::current().dataDir(), "stores", make);
}

void checkName(const std::string& name) {
    // A store name may hold none of these characters, no space and no control character.
    static const std::string refused = "~%&\\;:\"',<>?# ";
    bool bad = name.empty();
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || refused.find(char(c)) != std::string::npos) bad = true;
    if (bad) throw Error("Error #2134: Cannot create SharedObject \"" + name + "\"");
}

void writeStore(const SharedObject& so) {
    if (!so.data().isObject()) throw TypeError("store data is not an object");
    std::string text;
    try {
        text = so.data().toJson(SharedObject::MAX_BYTES);
    } catch (const RangeError&) {
        throw IOError("the store's text would be larger than " + std::to_string(SharedObject::MAX_BYTES) +
                      " bytes, too large to be read back");
    }
    fs::path dir = *storesFolder(true);
    fileio::writeAtomic(dir / storeFileName(so.name(), so.path()), text);
}

// Reads the store's file; damage gives an empty store and keeps the bad file aside.
Value readStore(const std::string& name, const std::string& path) {
    std::optional<fs::path> dir;
    try {
        dir = storesFolder(false);
    } catch (const Error& e) {
        // Nothing is read through, moved or written in a folder that is not the data folder's own.
        traceError("store \"" + name + "\" could not be read (" + e.what() + "); opened empty");
        return Value::object();
    }
    if (!dir) return Value::object();
    fs::path file = *dir / storeFileName(name, path);
    std::string problem;
    try {
        auto text = fileio::readAll(file, SharedObject::MAX_BYTES, fileio::Links::Refuse);
        if (!text) return Value::object();
        Value v = Value::fromJson(*text);
        if (v.isObject()) return v;
        problem = "not an object";
    } catch (const Error& e) {
        problem = e.what();
    }
    // An earlier damaged copy is kept too: the next free name.
    fs::path kept = file;
    kept += ".corrupt";
    std::error_code ec;
    for (int n = 2; fs::symlink_status(kept, ec).type() != fs::file_type::not_found && n < 1000; ++n) {
        kept = file;
        kept += ".corrupt-" + std::to_string(n);
    }
    fs::rename(file, kept, ec);
    std::string where = ec ? "the file could not be kept aside (" + ec.message() + ") and will be replaced"
                           : "file kept as " + kept.filename().string();
    traceError("store \"" + name + "\" could not be read (" + problem + "); opened empty, " + where);
    return Value::object();
}

}  // namespace

SharedObject::SharedObject(std::string name, std::string path) : name_(std::move(name)), path_(std::move(path)) {}

Ref<SharedObject> SharedObject::getLocal(const std::string& name, const std::string& localPath) {
    checkName(name);
    Runtime& rt = Runtime::current();
    auto& table = rt.state<StoreTable>();
    if (!table.hooked) {
        table.hooked = true;
        // Every open store is written when the game quits, flushed or not.
        rt.shutdownHooks().push_back([weak = std::weak_ptr<OpenStores>(table.open)] {
            auto open = weak.lock();
            if (!open) return;
            for (auto& [key, so] : open->byKey) {
                try {
                    writeStore(*so);
                } catch (const std::exception& e) {
                    traceError("store \"" + so->name() + "\" not written at quit: " + e.what());
                }
            }
        });
    }
    auto key = std::make_pair(name, localPath);
    auto it = table.open->byKey.find(key);
    if (it != table.open->byKey.end()) return it->second;
    auto so = make<SharedObject>(name, localPath);
    so->data_ = readStore(name, localPath);
    table.open->byKey.emplace(key, so);
    return so;
}

std::string SharedObject::flush(int minDiskSpace) {
    (void)minDiskSpace;
    trace("@store flush " + name_);
    try {
        writeStore(*this);
        return "flushed";
    } catch (const std::exception& e) {
        traceError("store \"" + name_ + "\" not written: " + e.what());
        return "failed";
    }
}

void SharedObject::clear() {
    // The same data object stays in use, only emptied, so holders of it see the change.
    if (data_.isObject())
        data_.obj().clear();
    else
        data_ = Value::object();
    try {
        if (auto dir = storesFolder(false)) {
            std::error_code ec;
            fs::remove(*dir / storeFileName(name_, path_), ec);
        }
    } catch (const Error& e) {
        traceError("store \"" + name_ + "\" not cleared on the device: " + e.what());
    }
}

size_t SharedObject::size() const {
    try {
        return data_.toJson().size();
    } catch (const Error&) {
        return 0;
    }
}

}  // namespace rt
