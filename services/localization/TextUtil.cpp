/*
 * Walks UTF-8 text by code point and changes its case with glib. The walking functions share one
 * test, which tells a byte that continues a code point from one that begins it. The i letters of
 * Turkish and Azeri are settled before or beside the glib calls, which take no language argument.
 */
#include "services/localization/TextUtil.h"

#include <glib.h>

#include <memory>

namespace game::utf8 {

namespace {
// Continuation bytes have the top bits 10: in é (C3 A9), A9 & C0 is 80, while C3 & C0 is C0.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Strings allocated by glib have to be released with g_free, not delete.
struct GFree {
    void operator()(gchar* p) const { g_free(p); }
};

// Turkish and Azeri (with any region or script part) have a dotted and a dotless i.
bool dottedAndDotlessI(std::string_view lang) {
    // "tr" and "tr-TR" pass, but "tra" does not: a third character has to be a separator.
    if (lang.size() < 2 || (lang.size() > 2 && lang[2] != '-' && lang[2] != '_')) return false;
    char a = g_ascii_tolower(lang[0]), b = g_ascii_tolower(lang[1]);
    return (a == 't' && b == 'r') || (a == 'a' && b == 'z');
}

constexpr std::string_view kDottedCapitalI = "\u0130", kDotlessSmallI = "\u0131";

// The Turkish i letters mapped ahead of the default rules, which then leave them as they are:
// i -> İ before upper-casing, I -> ı and İ -> i before lower-casing.
std::string turkishI(std::string_view s, bool upper) {
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size(); ++i) {
        if (upper && s[i] == 'i') {
            out += kDottedCapitalI;
        } else if (!upper && s[i] == 'I') {
            out += kDotlessSmallI;
        } else if (!upper && s.substr(i, 2) == kDottedCapitalI) {
            out += 'i';
            // İ takes two bytes, so this steps over the second.
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// glib maps case for the whole of Unicode; invalid input is returned unchanged.
std::string mapCase(std::string_view s, bool upper, std::string_view lang) {
    if (s.empty() || !g_utf8_validate(s.data(), gssize(s.size()), nullptr)) return std::string(s);
    // Declared outside the block because s becomes a view of it and is read until the return.
    std::string turkish;
    if (dottedAndDotlessI(lang)) {
        turkish = turkishI(s, upper);
        s = turkish;
    }
    std::unique_ptr<gchar, GFree> out(upper ? g_utf8_strup(s.data(), gssize(s.size()))
                                            : g_utf8_strdown(s.data(), gssize(s.size())));
    return out ? std::string(out.get()) : std::string(s);
}
}  // namespace

size_t length(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += !continuation(c);
    return n;
}

size_t dropLast(std::string_view s) {
    if (s.empty()) return 0;
    // For "aé" (61 C3 A9) the walk starts at 2, steps back over A9 and returns 1, the length of
    // "a".
    size_t i = s.size() - 1;
    while (i > 0 && continuation(s[i])) --i;
    return i;
}

std::vector<size_t> starts(std::string_view s) {
    std::vector<size_t> out;
    out.reserve(s.size());
    // Offset 0 counts as a start even if its byte is a continuation, so the first piece begins at
    // the front of the text.
    for (size_t i = 0; i < s.size(); ++i)
        if (!continuation(s[i]) || i == 0) out.push_back(i);
    return out;
}

std::string toUpper(std::string_view s, std::string_view lang) {
    return mapCase(s, true, lang);
}
std::string toLower(std::string_view s, std::string_view lang) {
    return mapCase(s, false, lang);
}

std::string upFirstCase(std::string_view s, bool onlyFirst, std::string_view lang) {
    const bool turkish = dottedAndDotlessI(lang);
    std::string text = " " + std::string(s);
    if (!g_utf8_validate(text.data(), gssize(text.size()), nullptr)) return std::string(s);
    std::string out;
    out.reserve(text.size() + 8);
    auto pos = starts(text);
    bool done = false;
    for (size_t k = 0; k < pos.size(); ++k) {
        size_t b = pos[k], e = k + 1 < pos.size() ? pos[k + 1] : text.size();
        std::string_view ch(text.data() + b, e - b);
        bool afterBlank = k > 0 && text[pos[k - 1]] == ' ';
        // A blank after a blank is passed over, so with onlyFirst the one change is kept for the
        // first real character: "ab cd" gives "Ab cd", and "Ab Cd" without it.
        if (!done && afterBlank && ch != " ") {
            gunichar u = g_utf8_get_char(ch.data());
            char buf[8];
            // Maps one character to one, so ß stays ß here, where toUpper makes it SS.
            int n = g_unichar_to_utf8(turkish && u == 'i' ? 0x130 : g_unichar_toupper(u), buf);
            out.append(buf, size_t(n));
            if (onlyFirst) done = true;
        } else {
            out += ch;
        }
    }
    return out.substr(1);
}

}  // namespace game::utf8
