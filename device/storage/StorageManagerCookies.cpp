/*
 * Keeps the values as entries of one shared object, which setGameTitle must open first. Writes
 * pass through store, which flushes and puts the old value back when the flush does not succeed;
 * reads pass through stored, which gives undefined while no store is open. Pictures travel as
 * base64 text and are decoded by the base class.
 */
#include "device/storage/StorageManagerCookies.h"

#include <cstring>
#include <optional>

#include "runtime/core/Trace.h"

namespace game {

namespace {

const char* const B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const std::vector<uint8_t>& in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    for (size_t i = 0; i < in.size(); i += 3) {
        // Three bytes are packed into 24 bits and cut into four groups of six; missing bytes count
        // as zero and their signs become "=". The single byte 77 gives the groups 19 and 16, hence
        // "TQ==".
        uint32_t n = uint32_t(in[i]) << 16;
        if (i + 1 < in.size()) n |= uint32_t(in[i + 1]) << 8;
        if (i + 2 < in.size()) n |= in[i + 2];
        out += B64[n >> 18 & 63];
        out += B64[n >> 12 & 63];
        out += i + 1 < in.size() ? B64[n >> 6 & 63] : '=';
        out += i + 2 < in.size() ? B64[n & 63] : '=';
    }
    return out;
}

// Nothing when the text is no base64.
std::optional<std::vector<uint8_t>> fromBase64(const std::string& in) {
    if (in.size() % 4) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(in.size() / 4 * 3);
    uint32_t n = 0;
    int bits = 0;
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '=') {
            // Padding is accepted in the last two places only. The size is a multiple of four and
            // not zero here, so the subtraction cannot wrap.
            if (i < in.size() - 2) return std::nullopt;
            continue;
        }
        const char* at = std::strchr(B64, c);
        // strchr also finds the closing zero of the alphabet, so a zero byte in the text has to be
        // refused separately.
        if (!c || !at) return std::nullopt;
        // Old bits run off the top of n without harm, since only the lowest ones are still
        // waiting. "TQ==" brings 12 bits: eight make the byte 77 and the last four are dropped.
        n = n << 6 | uint32_t(at - B64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(n >> bits));
        }
    }
    return out;
}

}  // namespace

void StorageManagerCookies::setGameTitle(const std::string& title) {
    try {
        so_ = rt::SharedObject::getLocal(title);
    } catch (const std::exception& e) {
        // A failed change of title also lets go of the store opened before, so values of the new
        // title never land under the old one.
        so_ = nullptr;
        rt::traceError(std::string(TAG) + "no store for the title \"" + title + "\": " + e.what());
    }
}

rt::Value StorageManagerCookies::stored(const std::string& key) const {
    return so_ ? so_->data().get(key) : rt::Value();
}

void StorageManagerCookies::store(const std::string& key, rt::Value value) {
    if (!so_) return;
    // Kept so that a refused value can be undone; undefined means the key was new and is erased
    // again.
    rt::Value before = so_->data().get(key);
    so_->data().set(key, std::move(value));
    if (so_->flush() == "flushed") return;
    // The store is written whole: a value it cannot take would keep every other one unwritten.
    if (before.isUndefined())
        so_->data().obj().erase(key);
    else
        so_->data().set(key, before);
    // The second flush writes the other entries, now that the refused value is out of the data.
    so_->flush();
    rt::traceError(std::string(TAG) + key + " not stored in \"" + so_->name() + "\"");
}

void StorageManagerCookies::saveInt(int value, const std::string& name) {
    store(storageKey(name), value);
}

int StorageManagerCookies::loadInt(int defaultValue, const std::string& name) {
    rt::Value v = stored(storageKey(name));
    // Only a missing or null entry gives the default; one that holds something other than a whole
    // number can read 0.
    return v.isNullish() ? defaultValue : storedWholeNumber(v);
}

void StorageManagerCookies::saveArr(const rt::Value& list, const std::string& name) {
    rt::Array numbers;
    for (size_t i = 0; list.isArray() && i < list.length(); ++i)
        numbers.emplace_back(storedWholeNumber(list.at(i)));
    // A new array is stored, so later changes to the caller's list do not reach the store.
    store(storageKey(name), rt::Value::array(std::move(numbers)));
}

void StorageManagerCookies::loadArr(const rt::Value& target, const std::string& name) {
    rt::Value v = stored(storageKey(name));
    // A stored list without entries counts as nothing stored, and the target keeps what it holds.
    if (!v.isArray() || v.length() == 0 || !target.isArray()) return;
    rt::Array numbers;
    for (size_t i = 0; i < v.length(); ++i) numbers.emplace_back(storedWholeNumber(v.at(i)));
    target.arr() = std::move(numbers);
}

void StorageManagerCookies::storePicture(const rt::BitmapData& picture, const std::string& key) {
    try {
        // encodePNG runs before store is entered, so when it throws the earlier picture under this
        // key remains.
        store(key, toBase64(picture.encodePNG()));
    } catch (const std::exception& e) {
        rt::traceError(std::string(TAG) + key + " not stored: " + e.what());
    }
}

bool StorageManagerCookies::loadPicture(const std::string& key, OnLoaded onLoaded) {
    rt::Value v = stored(key);
    if (v.isNullish()) return true;
    // An entry of another type, such as a number under the same key, takes the same path as text
    // that is no base64.
    auto bytes = v.isString() ? fromBase64(v.str()) : std::nullopt;
    if (!bytes || bytes->empty()) {
        rt::traceError(std::string(TAG) + key + " holds no picture");
        return true;
    }
    decodePicture(*bytes, key, std::move(onLoaded));
    return false;
}

rt::Ref<rt::File> StorageManagerCookies::saveBmd(const rt::BitmapData& picture, const std::string& name) {
    storePicture(picture, storageKey(name));
    return nullptr;
}

bool StorageManagerCookies::loadBmd(const std::string& name, OnLoaded onLoaded) {
    return loadPicture(storageKey(name), std::move(onLoaded));
}

void StorageManagerCookies::saveBmdArr(int index, const std::string& name,
                                       const std::vector<rt::Ref<rt::BitmapData>>& pictures) {
    // An index outside the list or an empty place in it stores nothing and leaves an earlier
    // picture under that index alone.
    if (index < 0 || size_t(index) >= pictures.size() || !pictures[size_t(index)]) return;
    // One entry for each index: "bg.png" with index 2 is kept under "bgpng2Bhs". loadBmdArr must
    // build the same key.
    storePicture(*pictures[size_t(index)], storageKey(name) + std::to_string(index) + "Bhs");
}

void StorageManagerCookies::loadBmdArr(int index, const std::string& name, OnLoaded onLoaded) {
    // The answer of loadPicture is dropped, so for a missing picture the caller gets no sign but
    // that onLoaded is not called.
    loadPicture(storageKey(name) + std::to_string(index) + "Bhs", std::move(onLoaded));
}

}  // namespace game
