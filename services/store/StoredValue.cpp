/*
 * Turns a stored value into a short phrase by its type; arrays and objects are told by their size
 * alone, so their contents are never walked.
 */
#include "services/store/StoredValue.h"

namespace game {

namespace {

constexpr size_t kTextShown = 24;

// The first characters of a text, cut on a character's boundary, control bytes shown as '?'.
std::string shortText(const std::string& s) {
    // The limit counts bytes, so the cut may fall inside a UTF-8 character: if a two-byte one
    // starts at byte 23, s[24] is a continuation byte and end steps back to 23.
    size_t end = std::min(s.size(), kTextShown);
    while (end > 0 && end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    std::string out = s.substr(0, end);
    // Quotes are masked too, so the closing quote stays clear.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '"') c = '?';
    return "the text \"" + out + (end < s.size() ? "...\"" : "\"");
}

}  // namespace

std::string describeStored(const rt::Value& v) {
    switch (v.type()) {
        case rt::Value::Type::Undefined:
        case rt::Value::Type::Null: return "null";
        case rt::Value::Type::Bool: return v.toBool() ? "true" : "false";
        case rt::Value::Type::Int:
        case rt::Value::Type::Number: return v.toString();
        case rt::Value::Type::String: return shortText(v.str());
        case rt::Value::Type::Array: return "an array of " + std::to_string(v.length()) + " items";
        case rt::Value::Type::Object: return "an object of " + std::to_string(v.obj().size()) + " keys";
        default: return "an object";
    }
}

}  // namespace game
