/*
 * Keeps each value in a file of its own. Numbers and lists become decimal text and go through
 * writeText and readText, which put a two-byte length before the text and check it on the way
 * back; pictures skip that pair and are stored as bare PNG bytes. Exceptions end in the method
 * that meets them, as a trace line or a plain default.
 */
#include "device/storage/StorageManagerAir.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/FileIO.h"
#include "runtime/storage/FileStream.h"

namespace game {

namespace {

// The folder itself must be a real folder of the data folder: a link in its place would take
// every file somewhere else.
rt::Ref<rt::File> fileOf(const std::string& name) {
    // Checked again for each file, since the folder can change between two calls. It throws on
    // failure, so callers use fileOf inside their try.
    rt::fileio::realFolder(rt::Runtime::current().dataDir(), "app-storage", true);
    return rt::File::applicationStorageDirectory()->resolvePath(name);
}

void failed(const std::string& what, const std::string& name, const std::exception& e) {
    rt::traceError(std::string(IStorageManager::TAG) + name + " " + what + ": " + e.what());
}

}  // namespace

void StorageManagerAir::writeText(const std::string& text, const std::string& name) {
    try {
        // Two bytes can announce no more than 65535, so a longer text is refused before anything
        // is written.
        if (text.size() > rt::FileStream::MAX_UTF)
            throw rt::RangeError("the text is " + std::to_string(text.size()) +
                                 " bytes, a UTF string file holds 65535");
        std::string bytes;
        bytes.reserve(text.size() + 2);
        // The high byte comes first: a text of 300 bytes starts with 1 and 44, as 1 * 256 + 44 =
        // 300. readText puts them together in the same order.
        bytes += char(text.size() >> 8);
        bytes += char(text.size() & 0xff);
        bytes += text;
        rt::fileio::writeAtomic(fileOf(name)->checkedPath(true), bytes);
    } catch (const std::exception& e) {
        failed("not written", name, e);
    }
}

std::optional<std::string> StorageManagerAir::readText(const std::string& name) {
    try {
        // The limit is the longest file writeText can make: the length bytes and a full text.
        auto bytes = rt::fileio::readAll(fileOf(name)->checkedPath(false), 2 + rt::FileStream::MAX_UTF);
        if (!bytes) return std::nullopt;
        if (bytes->size() < 2) throw rt::IOError("cut off before its length");
        // The bytes go through unsigned char because a plain char may be signed, and a length byte
        // above 127 would then turn negative.
        size_t n =
            size_t(static_cast<unsigned char>((*bytes)[0])) << 8 | static_cast<unsigned char>((*bytes)[1]);
        // Fewer bytes than announced is an error; bytes beyond the announced length are left out
        // by the substr below.
        if (bytes->size() - 2 < n) throw rt::IOError("cut off: " + std::to_string(n) + " bytes announced");
        return bytes->substr(2, n);
    } catch (const std::exception& e) {
        failed("not read", name, e);
        return std::nullopt;
    }
}

void StorageManagerAir::saveInt(int value, const std::string& name) {
    writeText(std::to_string(value), name);
}

int StorageManagerAir::loadInt(int defaultValue, const std::string& name) {
    auto text = readText(name);
    // The default stands in for a missing, unreadable or empty text only. A text that is there but
    // is no whole number, such as "abc", reads 0.
    if (!text || text->empty()) return defaultValue;
    return storedWholeNumber(rt::Value(*text));
}

void StorageManagerAir::saveArr(const rt::Value& list, const std::string& name) {
    std::string text;
    // Each element as its whole number, so an element's own commas cannot add entries.
    for (size_t i = 0; list.isArray() && i < list.length(); ++i)
        text += (i ? "," : "") + std::to_string(storedWholeNumber(list.at(i)));
    // An empty list, or a value that is no array, is written as empty text, which loadArr treats
    // as nothing stored.
    writeText(text, name);
}

void StorageManagerAir::loadArr(const rt::Value& target, const std::string& name) {
    auto text = readText(name);
    if (!text || text->empty() || !target.isArray()) return;
    rt::Array parts;
    size_t from = 0;
    while (true) {
        size_t comma = text->find(',', from);
        // For the last entry comma is npos, and the huge count makes substr take the rest.
        // "3,0,12" gives 3, 0 and 12; an empty entry, as in "3,,5", gives 0.
        parts.emplace_back(storedWholeNumber(rt::Value(text->substr(from, comma - from))));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    target.arr() = std::move(parts);
}

rt::Ref<rt::File> StorageManagerAir::saveBmd(const rt::BitmapData& picture, const std::string& name) {
    try {
        auto file = fileOf(name);
        // Encoded before the write starts, so a picture that cannot be encoded leaves an earlier
        // file untouched.
        auto png = picture.encodePNG();
        rt::fileio::writeAtomic(file->checkedPath(true),
                                std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
        return file;
    } catch (const std::exception& e) {
        failed("not written", name, e);
        return nullptr;
    }
}

bool StorageManagerAir::loadBmd(const std::string& name, OnLoaded onLoaded) {
    try {
        auto bytes = rt::fileio::readAll(fileOf(name)->checkedPath(false), MAX_PICTURE_BYTES);
        if (!bytes || bytes->empty()) return true;
        decodePicture(std::vector<uint8_t>(bytes->begin(), bytes->end()), name, std::move(onLoaded));
        return false;
    } catch (const std::exception& e) {
        failed("not read", name, e);
        return true;
    }
}

bool StorageManagerAir::fileExist(const std::string& name) {
    try {
        auto file = fileOf(name);
        // An empty file counts as absent, as it does in loadBmd. The file of an empty list still
        // holds its two length bytes and so counts as present.
        return file->exists() && !file->isDirectory() && file->size() > 0;
    } catch (const std::exception&) {
        return false;  // a name outside the folder holds nothing
    }
}

}  // namespace game
