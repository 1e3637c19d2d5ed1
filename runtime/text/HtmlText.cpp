/*
 * Converts between the small HTML subset and plain UTF-8 text with format runs. Parsing makes the
 * input valid UTF-8 first, then walks it once with a stack of open elements whose top entry holds
 * the format in force, and every piece of text passes through one function that appends it and
 * extends or adds a run. Run positions count characters while strings are cut by bytes, so writing
 * markup translates positions through a table of byte offsets. Paragraphs are separated by '\r',
 * and the writer emits just the forms that the parser turns back into the same text.
 */
#include "runtime/text/HtmlText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include <glib.h>

namespace rt::text {

// The members are optionals, so an unset one differs from one set to a default: no size and size
// 12 are not the same format. A member left out here would let neighbouring runs merge and lose
// the second run's value.
bool sameFormat(const TextFormat& a, const TextFormat& b) {
    return a.font == b.font && a.size == b.size && a.color == b.color && a.bold == b.bold &&
           a.italic == b.italic && a.underline == b.underline && a.align == b.align && a.leading == b.leading &&
           a.letterSpacing == b.letterSpacing && a.leftMargin == b.leftMargin && a.rightMargin == b.rightMargin &&
           a.indent == b.indent && a.url == b.url;
}

// Expects the runs in text order. Only runs that touch are joined, so a gap stays a gap. With
// formats A, B, A, the runs [0,3), [3,3), [3,5) become one run [0,5): the empty B run is skipped
// before the neighbours are compared.
void normalizeRuns(std::vector<Run>& runs) {
    std::vector<Run> out;
    out.reserve(runs.size());
    for (auto& r : runs) {
        if (r.end <= r.begin) continue;
        if (!out.empty() && out.back().end == r.begin && sameFormat(out.back().format, r.format)) {
            out.back().end = r.end;
        } else {
            out.push_back(std::move(r));
        }
    }
    runs = std::move(out);
}

// Counts the bytes that are not continuation bytes (10xxxxxx), so the two bytes C3 A9 count as one
// character. This equals the number of code points only when the input is valid.
int utf8Length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string sanitizeUtf8(std::string_view s) {
    std::string clean;
    // NULs go first because g_utf8_validate refuses them when given a length, and the result below
    // is read as a NUL-terminated string. The view s then points into clean, which is declared
    // outside this block so that it lives long enough.
    if (s.find('\0') != std::string_view::npos) {
        clean.reserve(s.size());
        for (char c : s)
            if (c != '\0') clean += c;
        s = clean;
    }
    if (g_utf8_validate(s.data(), gssize(s.size()), nullptr)) return std::string(s);
    // GLib allocates the repaired string, so it is copied and then released with g_free.
    gchar* valid = g_utf8_make_valid(s.data(), gssize(s.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

// Character k takes the bytes from off[k] up to off[k + 1]. One ASCII letter followed by a
// two-byte character gives {0, 1, 3}, and an empty string gives {0}, so the result is never empty.
std::vector<int> charOffsets(std::string_view s) {
    std::vector<int> off;
    off.reserve(s.size() + 1);
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) off.push_back(int(i));
    off.push_back(int(s.size()));
    return off;
}

namespace {

// Zero, surrogates and values above the Unicode range become U+FFFD, so a reference such as &#0;
// cannot bring back the NULs that sanitizeUtf8 removed or make the text invalid. The six bytes are
// what g_unichar_to_utf8 may need.
void appendUtf8(std::string& out, uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    char buf[6];
    int n = g_unichar_to_utf8(cp, buf);
    out.append(buf, size_t(n));
}

// Works byte by byte; the cast is needed because tolower is undefined for negative char values.
std::string lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// "fontWeight", "font-weight" and "FONTWEIGHT" name the same style property.
std::string styleKey(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != '-' && c != '_') r += char(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Accepts hex digits with an optional "#" or "0x" and leading spaces. Anything else, trailing
// spaces included, gives no colour, and the callers then keep the inherited one.
std::optional<uint32_t> parseColor(std::string_view v) {
    std::string s(v);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.erase(s.begin());
    if (!s.empty() && s[0] == '#') s.erase(0, 1);
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.erase(0, 2);
    // Eight digits at most keep the value within 32 bits. The final mask drops the top byte, so
    // "80FF0000" gives FF0000.
    if (s.empty() || s.size() > 8) return std::nullopt;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    uint32_t c = uint32_t(std::strtoul(s.c_str(), nullptr, 16));
    // Three digits are shorthand in which each digit is doubled: "f80" gives FF0000 + 8800 + 00 =
    // FF8800.
    if (s.size() == 3) c = ((c >> 8 & 0xF) * 0x110000) | ((c >> 4 & 0xF) * 0x1100) | ((c & 0xF) * 0x11);
    return c & 0xFFFFFF;
}

// Reads the leading number and ignores what follows, so "12px" gives 12. strtod also accepts words
// such as "inf" and overflows to infinity, which the finite check turns into no value.
std::optional<double> parseNumber(std::string_view v) {
    std::string s(v);
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Declared ahead because attribute values and running text share it. On success it appends the
// character and moves i past the ';'; on failure it changes neither, so the caller can copy the
// '&' as it stands.
bool decodeEntity(std::string_view h, size_t& i, std::string& out);

// Attribute values hold entities too: the generated form writes a face or link with '"' as &quot;.
std::string decodeEntities(const std::string& v) {
    if (v.find('&') == std::string::npos) return v;
    std::string out;
    for (size_t i = 0; i < v.size();) {
        // An '&' that starts no known entity is copied literally, so a link ending in "?a=1&b=2"
        // survives. Decoded output is not scanned again: "&amp;lt;" becomes "&lt;", not "<".
        if (v[i] == '&' && decodeEntity(v, i, out)) continue;
        out += v[i++];
    }
    return out;
}

struct Tag {
    std::string name;  // lower case
    bool closing = false, selfClosing = false;
    std::vector<std::pair<std::string, std::string>> attrs;  // names lower case
    // Returns the first of several attributes with the same name, or null when there is none. The
    // pointer refers into this Tag, so it must not outlive it.
    const std::string* attr(const std::string& n) const {
        for (auto& a : attrs)
            if (a.first == n) return &a.second;
        return nullptr;
    }
};

// Parses the inside of <...>; the caller found the closing '>'.
Tag parseTag(std::string_view in) {
    Tag t;
    size_t i = 0;
    auto skipWs = [&] {
        while (i < in.size() && std::isspace(static_cast<unsigned char>(in[i]))) ++i;
    };
    skipWs();
    if (i < in.size() && in[i] == '/') {
        t.closing = true;
        ++i;
    }
    size_t s = i;
    while (i < in.size() && (std::isalnum(static_cast<unsigned char>(in[i])) || in[i] == ':' || in[i] == '-')) ++i;
    t.name = lower(in.substr(s, i - s));
    while (i < in.size()) {
        skipWs();
        if (i >= in.size()) break;
        // A slash between attributes marks the tag as self-closing wherever it stands, as in "br/"
        // or "br /".
        if (in[i] == '/') {
            t.selfClosing = true;
            ++i;
            continue;
        }
        s = i;
        while (i < in.size() && !std::isspace(static_cast<unsigned char>(in[i])) && in[i] != '=' && in[i] != '/') ++i;
        std::string name = lower(in.substr(s, i - s));
        // The name is empty only when a stray '=' stands here. Stepping over it keeps the loop
        // moving forward.
        if (name.empty()) {
            ++i;
            continue;
        }
        skipWs();
        std::string value;
        if (i < in.size() && in[i] == '=') {
            ++i;
            skipWs();
            if (i < in.size() && (in[i] == '"' || in[i] == '\'')) {
                char q = in[i++];
                s = i;
                while (i < in.size() && in[i] != q) ++i;
                value = std::string(in.substr(s, i - s));
                if (i < in.size()) ++i;
            } else {
                // An unquoted value ends only at a space, so slashes stay part of it: href=a/b
                // gives "a/b".
                s = i;
                while (i < in.size() && !std::isspace(static_cast<unsigned char>(in[i]))) ++i;
                value = std::string(in.substr(s, i - s));
            }
        }
        // An attribute without '=' is stored with an empty value, so attr finds it and the caller
        // decides what empty means.
        t.attrs.emplace_back(std::move(name), decodeEntities(value));
    }
    return t;
}

// Where the '>' closing a tag that starts at `from` is; quotes may hold '>'.
size_t tagEnd(std::string_view h, size_t from) {
    // Holds the quote character that is open, or 0 outside quotes. Only the same character closes
    // it, so an apostrophe inside a double-quoted value is plain content.
    char q = 0;
    for (size_t i = from; i < h.size(); ++i) {
        char c = h[i];
        if (q) {
            if (c == q) q = 0;
        } else if (c == '"' || c == '\'') {
            // A quote only opens inside an attribute value (after '=').
            size_t j = i;
            while (j > from && std::isspace(static_cast<unsigned char>(h[j - 1]))) --j;
            // Spaces before the quote were stepped over, so href = "a>b" still hides its '>'. An
            // apostrophe that follows no '=' is ignored and cannot swallow the end of the tag.
            if (j > from && h[j - 1] == '=') q = c;
        } else if (c == '>') {
            return i;
        } else if (c == '<') {
            return std::string_view::npos;  // a stray '<' in text
        }
    }
    // Reached when no '>' follows or a quote stays open; run then writes the '<' as ordinary text.
    return std::string_view::npos;
}

bool decodeEntity(std::string_view h, size_t& i, std::string& out) {
    size_t semi = h.find(';', i + 1);
    // The ';' must lie within 12 bytes of the '&'. This keeps a lone '&' in a sentence from
    // pairing with a semicolon much further on.
    if (semi == std::string_view::npos || semi - i > 12) return false;
    std::string_view name = h.substr(i + 1, semi - i - 1);
    uint32_t cp = 0;
    // For "&#x41;" the name is "#x41", so the digits are "41" read as hex, giving 65, the letter
    // A. The digits are checked one by one first because strtoul would also accept signs and
    // spaces.
    if (!name.empty() && name[0] == '#') {
        bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        std::string digits(name.substr(hex ? 2 : 1));
        if (digits.empty()) return false;
        for (char c : digits)
            if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
                return false;
        unsigned long v = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        // A value too large for unsigned long comes back from strtoul as its maximum, so it lands
        // on U+FFFD here as well.
        cp = v > 0x10FFFF ? 0xFFFD : uint32_t(v);
    } else {
        static const std::pair<const char*, uint32_t> named[] = {
            {"amp", '&'},     {"lt", '<'},      {"gt", '>'},      {"quot", '"'},    {"apos", '\''},
            {"nbsp", 0xA0},   {"copy", 0xA9},   {"reg", 0xAE},    {"laquo", 0xAB},  {"raquo", 0xBB},
            {"ndash", 0x2013}, {"mdash", 0x2014}, {"hellip", 0x2026}, {"rsquo", 0x2019}, {"lsquo", 0x2018},
            {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"euro", 0x20AC}, {"bull", 0x2022}};
        std::string n = lower(name);
        for (auto& [k, v] : named)
            if (n == k) cp = v;
        // No entry in the table is zero, so zero means the name is unknown and the reference is
        // refused.
        if (!cp) return false;
    }
    appendUtf8(out, cp);
    i = semi + 1;
    return true;
}

// Writes only the properties present in the map, over what f already holds. A bad colour, number
// or alignment keeps the inherited value, while weight, style and decoration are always assigned,
// so an unknown word there switches them off. Two spellings of one property are applied in map
// order and the later one wins.
void applyStyle(TextFormat& f, const std::map<std::string, std::string>& style) {
    for (auto& [k, v] : style) {
        std::string key = styleKey(k), val = lower(v);
        if (key == "color") {
            if (auto c = parseColor(v)) f.color = *c;
        } else if (key == "fontweight") {
            // Numeric weights count as bold from 600 up: "700" is bold, while "normal" reads as 0
            // and is not.
            f.bold = val == "bold" || val == "bolder" || (std::atoi(val.c_str()) >= 600);
        } else if (key == "fontstyle") {
            f.italic = val == "italic" || val == "oblique";
        } else if (key == "textdecoration") {
            f.underline = val.find("underline") != std::string::npos;
        } else if (key == "fontsize") {
            if (auto n = parseNumber(v); n && *n > 0) f.size = *n;
        } else if (key == "fontfamily") {
            // Uses v, not the lowered val, so that the font name keeps its case.
            if (!v.empty()) f.font = v;
        } else if (key == "textalign") {
            if (val == "left" || val == "right" || val == "center" || val == "justify") f.align = val;
        } else if (key == "leading") {
            if (auto n = parseNumber(v)) f.leading = *n;
        } else if (key == "letterspacing") {
            if (auto n = parseNumber(v)) f.letterSpacing = *n;
        } else if (key == "marginleft") {
            if (auto n = parseNumber(v)) f.leftMargin = *n;
        } else if (key == "marginright") {
            if (auto n = parseNumber(v)) f.rightMargin = *n;
        } else if (key == "textindent") {
            if (auto n = parseNumber(v)) f.indent = *n;
        }
    }
}

// Serves one parse only, because run moves the result out. The stack is never empty, and the runs
// cover the text so far without gaps.
class Parser {
public:
    Parser(const TextFormat& base, const StyleSheet* sheet, bool multiline)
        : sheet_(sheet), multiline_(multiline) {
        // The bottom entry carries the base format under an empty name. Closing tags never remove
        // it, so cur() has something to return even with unbalanced markup.
        stack_.push_back({"", base});
    }

    // Expects valid UTF-8. Text is cut only at ASCII bytes, so no multi-byte character is ever
    // split between two pieces.
    ParsedHtml run(std::string_view h) {
        size_t i = 0;
        while (i < h.size()) {
            char c = h[i];
            if (c == '<') {
                // Handled before the search for a tag's end, because a comment may itself hold
                // '>'. One that is never closed takes the rest of the input with it.
                if (h.compare(i, 4, "<!--") == 0) {
                    size_t e = h.find("-->", i + 4);
                    i = e == std::string_view::npos ? h.size() : e + 3;
                    continue;
                }
                // A tag starts with a name, '/', '!' or '?' right after the '<'; else it is text.
                char n = i + 1 < h.size() ? h[i + 1] : ' ';
                bool opens = std::isalpha(static_cast<unsigned char>(n)) || n == '/' || n == '!' || n == '?';
                // In "2 < 3" a space follows the '<', so nothing is searched for and the '<'
                // becomes text.
                size_t e = opens ? tagEnd(h, i + 1) : std::string_view::npos;
                if (e == std::string_view::npos) {
                    text("<");
                    ++i;
                    continue;
                }
                std::string_view inside = h.substr(i + 1, e - i - 1);
                i = e + 1;
                if (!inside.empty() && (inside[0] == '!' || inside[0] == '?')) continue;  // doctype, xml
                Tag t = parseTag(inside);
                if (t.name.empty()) continue;
                if (!t.closing && !t.selfClosing && isDropped(t.name)) {
                    // Skip to the matching close; without one the tag is ignored.
                    std::string close = "</" + t.name;
                    // The tag name was lowered by parseTag, so the search ignores case to find a
                    // close written in capitals.
                    size_t at = findNoCase(h, close, i);
                    if (at != std::string_view::npos) {
                        size_t ce = h.find('>', at);
                        i = ce == std::string_view::npos ? h.size() : ce + 1;
                    }
                    continue;
                }
                tag(t);
            } else if (c == '&') {
                std::string dec;
                if (decodeEntity(h, i, dec)) {
                    text(dec);
                } else {
                    text("&");
                    ++i;
                }
            } else if (c == '\r' || c == '\n') {
                // "\r\n" counts as one break, not two.
                if (c == '\r' && i + 1 < h.size() && h[i + 1] == '\n') ++i;
                ++i;
                lineBreak();
            } else {
                size_t s = i;
                while (i < h.size() && h[i] != '<' && h[i] != '&' && h[i] != '\r' && h[i] != '\n') ++i;
                text(h.substr(s, i - s));
            }
        }
        normalizeRuns(out_.runs);
        // The explicit move is needed because a member is not moved on return by itself; it leaves
        // the parser spent.
        return std::move(out_);
    }

private:
    static bool isDropped(const std::string& n) {
        return n == "head" || n == "title" || n == "style" || n == "script";
    }
    static size_t findNoCase(std::string_view h, const std::string& needle, size_t from) {
        auto it = std::search(h.begin() + long(from), h.end(), needle.begin(), needle.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
        return it == h.end() ? std::string_view::npos : size_t(it - h.begin());
    }

    // The reference points into the stack and dies when an element is pushed or popped. tag
    // therefore copies it before changing the stack.
    const TextFormat& cur() const { return stack_.back().second; }

    // The single place that adds text or runs, which keeps chars_ equal to the end of the last
    // run. A two-byte character after three others moves chars_ from 3 to 4 while the text grows
    // by two bytes.
    void emit(std::string_view s, const TextFormat& f) {
        if (s.empty()) return;
        int begin = chars_;
        chars_ += utf8Length(s);
        out_.text.append(s);
        if (!out_.runs.empty() && out_.runs.back().end == begin && sameFormat(out_.runs.back().format, f)) {
            out_.runs.back().end = chars_;
        } else {
            out_.runs.push_back({begin, chars_, f});
        }
        atLineStart_ = out_.text.back() == '\r';
    }
    void text(std::string_view s) {
        if (s.empty()) return;
        // More text has arrived, so the break held back by paragraphEnd is now really needed and
        // must come before it.
        if (pendingBreak_) {
            pendingBreak_ = false;
            emit("\r", pendingFormat_);
        }
        emit(s, cur());
    }
    void lineBreak() {
        // A single-line field drops its breaks altogether: "a\nb" becomes "ab".
        if (!multiline_) return;
        // A held-back paragraph break and an explicit one both count, so a P holding "a", then a
        // newline and "b", gives "a\r\rb".
        if (pendingBreak_) {
            pendingBreak_ = false;
            emit("\r", pendingFormat_);
        }
        emit("\r", cur());
    }
    // Ends the paragraph: the break is written only when more text follows.
    void paragraphEnd() {
        // Nothing is added when the line is already empty, so a P holding just a BR yields one
        // '\r' and not two.
        if (!multiline_ || out_.text.empty() || atLineStart_) return;
        pendingBreak_ = true;
        // The format is saved now because later tags may change it. tag has already popped the
        // element, so this is the format of what encloses the paragraph.
        pendingFormat_ = cur();
    }
    // Writes at most one break between paragraphs: two P elements holding "a" and "b" give "a\rb",
    // and text directly before a P is also separated from it.
    void paragraphStart() {
        if (pendingBreak_) {
            pendingBreak_ = false;
            emit("\r", pendingFormat_);
        } else if (multiline_ && !out_.text.empty() && !atLineStart_) {
            emit("\r", cur());
        }
    }

    // The element's own style comes first and the class second, so the class wins where both set a
    // property. tag calls this after reading the attributes, so the sheet also overrides those.
    void styled(TextFormat& f, const Tag& t) {
        if (!sheet_) return;
        auto it = sheet_->styles.find(t.name);
        if (it != sheet_->styles.end()) applyStyle(f, it->second);
        if (auto* cls = t.attr("class")) {
            auto c = sheet_->styles.find("." + *cls);
            if (c != sheet_->styles.end()) applyStyle(f, c->second);
        }
    }

    void tag(const Tag& t) {
        const std::string& n = t.name;
        if (n == "br") {
            if (!t.closing) lineBreak();
            return;
        }
        if (t.closing) {
            // Closes the nearest open element of this name together with everything opened inside
            // it. With b and i open, closing b ends both. The loop stops at index 1 to keep the
            // base entry, and a close that matches nothing leaves the stack alone.
            for (size_t k = stack_.size(); k-- > 1;) {
                if (stack_[k].first == n) {
                    stack_.resize(k);
                    break;
                }
            }
            if (n == "p" || n == "li" || n == "div") paragraphEnd();
            return;
        }
        // Every element handled below must be listed here. Others return before the push, so their
        // closing tags find nothing to pop.
        static const char* known[] = {"a", "b", "strong", "i", "em", "u", "font", "p", "span", "li", "div", "textformat"};
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return n == k; }) ==
            std::end(known))
            return;  // html, body, img and the rest: no effect on the text
        TextFormat f = cur();
        if (n == "b" || n == "strong") f.bold = true;
        else if (n == "i" || n == "em") f.italic = true;
        else if (n == "u") f.underline = true;
        else if (n == "a") {
            // An A without href clears the link inherited from an outer one.
            f.url = t.attr("href") ? *t.attr("href") : std::string();
        } else if (n == "font") {
            if (auto* c = t.attr("color")) {
                if (auto col = parseColor(*c)) f.color = *col;
            }
            if (auto* s = t.attr("size")) {
                if (auto v = parseNumber(*s)) {
                    // A signed size is relative to the current one: with 12 in force "+2" gives 14
                    // and "-2" gives 10, while "20" is taken as it is. A result of zero or less is
                    // ignored.
                    double size = (!s->empty() && ((*s)[0] == '+' || (*s)[0] == '-')) ? f.size.value_or(12) + *v : *v;
                    if (size > 0) f.size = size;
                }
            }
            if (auto* face = t.attr("face"); face && !face->empty()) f.font = *face;
            if (auto* ls = t.attr("letterspacing")) {
                if (auto v = parseNumber(*ls)) f.letterSpacing = *v;
            }
        } else if (n == "textformat") {
            // An absent or unreadable attribute leaves the inherited value in place.
            auto num = [&](const char* a, std::optional<double>& dst) {
                if (auto* v = t.attr(a))
                    if (auto d = parseNumber(*v)) dst = *d;
            };
            num("leading", f.leading);
            num("indent", f.indent);
            num("leftmargin", f.leftMargin);
            num("rightmargin", f.rightMargin);
        }
        if (n == "p" || n == "div" || n == "li") {
            // Must run before the push so that the break takes the surrounding format and not the
            // new paragraph's.
            paragraphStart();
            if (auto* a = t.attr("align")) {
                std::string v = lower(*a);
                if (v == "left" || v == "right" || v == "center" || v == "justify") f.align = v;
            }
        }
        styled(f, t);
        // A self-closing element can still have written a paragraph break above, but its format
        // applies to nothing.
        if (t.selfClosing) return;
        stack_.push_back({n, f});
        // emit can be called directly because paragraphStart has already written any pending
        // break.
        if (n == "li") emit("\xE2\x80\xA2 ", f);  // the bullet of a list item
    }

    // Borrowed for the length of the parse; may be null.
    const StyleSheet* sheet_;
    bool multiline_;
    // Open elements, innermost last, each with its complete format.
    std::vector<std::pair<std::string, TextFormat>> stack_;
    ParsedHtml out_;
    int chars_ = 0;
    // pendingBreak_ marks a paragraph end whose '\r' is not written yet. atLineStart_ starts true
    // so that the first paragraph gets no break in front.
    bool pendingBreak_ = false, atLineStart_ = true;
    TextFormat pendingFormat_;
};

// Escapes quotes too, since the result is also placed inside attribute values.
std::string escape(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '&': r += "&amp;"; break;
            case '<': r += "&lt;"; break;
            case '>': r += "&gt;"; break;
            case '"': r += "&quot;"; break;
            default: r += c;
        }
    }
    return r;
}

std::string upper(std::string s) {
    for (auto& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// "%g" drops needless zeros: 12.0 is written as "12" and 12.5 as "12.5".
std::string num(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

}  // namespace

ParsedHtml parseHtml(std::string_view html, const TextFormat& base, const StyleSheet* sheet, bool multiline) {
    // Must outlive the run, because the parser reads it through views. The result holds its own
    // copies.
    std::string clean = sanitizeUtf8(html);
    return Parser(base, sheet, multiline).run(clean);
}

std::string toHtml(const std::string& text, const std::vector<Run>& runs, bool multiline) {
    std::vector<int> off = charOffsets(text);
    int n = int(off.size()) - 1;
    std::string out;
    // What parses back to the same text: paragraphs only at '\r' of a multiline field, an empty one
    // holding a BR, and every other line break written as a character reference.
    auto endsParagraph = [&](int ch) { return multiline && text[size_t(off[size_t(ch)])] == '\r'; };
    // Finds the first run that ends after ch: for [0,3) and [3,5), character 3 falls in the
    // second. Past the end it falls back to the last run, which gives a final empty paragraph an
    // alignment; without runs it returns null.
    auto runAt = [&](int ch) -> const Run* {
        auto it = std::upper_bound(runs.begin(), runs.end(), ch, [](int c, const Run& r) { return c < r.end; });
        return it == runs.end() ? (runs.empty() ? nullptr : &runs.back()) : &*it;
    };
    int p = 0;
    // p may equal n, so empty text still yields one paragraph and "a\r" yields two, the second one
    // empty. Reading that second P is what restores the trailing '\r'.
    while (p <= n) {
        int e = p;
        while (e < n && !endsParagraph(e)) ++e;
        const Run* first = runAt(p);
        std::string align = first ? first->format.align.value_or("left") : "left";
        out += "<P ALIGN=\"" + upper(align) + "\">";
        // The parser adds no break for a paragraph that left the line empty, so the BR supplies
        // the '\r'. The last paragraph gets none, as no '\r' follows it.
        if (p == e && e < n) out += "<BR>";
        int c = p;
        while (c < e) {
            const Run* r = runAt(c);
            // A run is cut at the paragraph's end and continues in the next one. Taking at least
            // one character guarantees progress even when runAt fell back to a run that ends
            // earlier.
            int stop = r ? std::min(e, std::max(r->end, c + 1)) : e;
            const TextFormat f = r ? r->format : TextFormat{};
            out += "<FONT FACE=\"" + escape(f.font.value_or("Noto Sans")) + "\" SIZE=\"" + num(f.size.value_or(12)) +
                   "\" COLOR=\"#";
            char col[8];
            // Six digits with leading zeros, so 255 becomes "0000FF"; the buffer holds these and
            // the terminator.
            std::snprintf(col, sizeof col, "%06X", unsigned(f.color.value_or(0) & 0xFFFFFF));
            out += col;
            out += "\" LETTERSPACING=\"" + num(f.letterSpacing.value_or(0)) + "\" KERNING=\"0\">";
            bool link = f.url && !f.url->empty();
            if (link) out += "<A HREF=\"" + escape(*f.url) + "\" TARGET=\"\">";
            if (f.bold.value_or(false)) out += "<B>";
            if (f.italic.value_or(false)) out += "<I>";
            if (f.underline.value_or(false)) out += "<U>";
            // The character range is turned into a byte range through off before it is cut and
            // escaped.
            for (char ch : escape(std::string_view(text).substr(size_t(off[size_t(c)]), size_t(off[size_t(stop)] - off[size_t(c)])))) {
                // A raw break would go through the parser's line break handling, which turns '\n'
                // into '\r' or drops it in a single-line field. A decoded reference is added as
                // plain text and stays what it was.
                if (ch == '\r') out += "&#xD;";
                else if (ch == '\n') out += "&#xA;";
                else out += ch;
            }
            if (f.underline.value_or(false)) out += "</U>";
            if (f.italic.value_or(false)) out += "</I>";
            if (f.bold.value_or(false)) out += "</B>";
            if (link) out += "</A>";
            out += "</FONT>";
            c = stop;
        }
        out += "</P>";
        p = e + 1;
        if (e == n) break;
    }
    return out;
}

}  // namespace rt::text
