#include "consent/PrivacyText.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "runtime/text/HtmlText.h"

namespace game::privacytext {

size_t length(std::string_view text) {
    return size_t(std::count_if(text.begin(), text.end(),
                                [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool isText(std::string_view text) {
    return text.find('\0') == std::string_view::npos && rt::text::sanitizeUtf8(text) == text;
}

// --- the cleaning

namespace {

constexpr int kRounds = 500;

// The text as a list of its characters, so that taking some out costs only their own count.
// Nodes keep their places' order (a node's index grows along the text), which lets each
// pattern keep a cursor before which it is known not to occur.
class CharList {
  public:
    explicit CharList(std::string_view s) : text_(s), n_(uint32_t(s.size())) {
        next_.resize(n_ + 2);
        prev_.resize(n_ + 2);
        alive_.assign(n_ + 2, 1);
        for (uint32_t i = 0; i <= n_; ++i) next_[i] = i + 1;  // 0 heads, n + 1 ends the list
        for (uint32_t i = 1; i <= n_ + 1; ++i) prev_[i] = i - 1;
    }
    uint32_t first() const { return next_[0]; }
    uint32_t end() const { return n_ + 1; }
    uint32_t next(uint32_t i) const { return next_[i]; }
    uint32_t prev(uint32_t i) const { return prev_[i]; }
    bool alive(uint32_t i) const { return alive_[i] != 0; }

    bool matches(uint32_t i, std::string_view p) const {
        for (char c : p) {
            if (i == end() || text_[i - 1] != c) return false;
            i = next_[i];
        }
        return true;
    }
    uint32_t find(uint32_t from, std::string_view p) const {
        for (uint32_t i = from; i != end(); i = next_[i])
            if (matches(i, p)) return i;
        return end();
    }
    // Takes out count nodes from i on; gives the node that now follows the gap.
    uint32_t erase(uint32_t i, size_t count) {
        uint32_t before = prev_[i];
        while (count-- && i != end()) {
            alive_[i] = 0;
            i = next_[i];
        }
        next_[before] = i;
        prev_[i] = before;
        return i;
    }
    std::string str() const {
        std::string out;
        out.reserve(n_);
        for (uint32_t i = first(); i != end(); i = next_[i]) out += text_[i - 1];
        return out;
    }

  private:
    std::string_view text_;
    uint32_t n_;
    std::vector<uint32_t> next_, prev_;
    std::vector<uint8_t> alive_;
};

}  // namespace

std::string clean(std::string_view page) {
    struct Pattern {
        std::string_view text;
        size_t keep;  // characters of a match that stay: "<br /><br />" becomes "<br />"
    };
    static constexpr std::array<Pattern, 4> patterns{
        {{"  ", 0}, {"\t", 0}, {"<br /><br />", 6}, {"<br />", 0}}};
    CharList list(page);
    // Each pattern keeps a cursor: its first occurrence (or the end), or, while `scan` is set, a
    // node before which it does not occur. Taking text out makes a new occurrence only across
    // the gap, so after an edit each pattern looks at the few nodes just before the gap, and
    // only a pattern whose own occurrence the edit touched scans on from there. Every cursor
    // so goes forward but for those few nodes, and the whole costs linear time.
    std::array<uint32_t, patterns.size()> cursor;
    std::array<bool, patterns.size()> scan;
    cursor.fill(list.first());
    scan.fill(true);
    for (int round = 0; round < kRounds; ++round) {
        bool changed = false;
        for (size_t k = 0; k < patterns.size(); ++k) {
            const Pattern& p = patterns[k];
            if (scan[k]) cursor[k] = list.find(cursor[k], p.text);
            scan[k] = false;
            uint32_t at = cursor[k];
            if (at == list.end()) continue;
            changed = true;
            uint32_t from = at;
            for (size_t s = 0; s < p.keep; ++s) from = list.next(from);
            uint32_t gap = list.erase(from, p.text.size() - p.keep);
            for (size_t q = 0; q < patterns.size(); ++q) {
                std::string_view t = patterns[q].text;
                uint32_t back = gap;
                for (size_t s = 1; s < t.size() && list.prev(back) != 0; ++s) back = list.prev(back);
                bool lost =
                    !list.alive(cursor[q]) || (cursor[q] != list.end() && !list.matches(cursor[q], t));
                if (q == k || scan[q] || lost) {
                    cursor[q] = list.alive(cursor[q]) ? std::min(cursor[q], back) : back;
                    scan[q] = true;
                    continue;
                }
                for (uint32_t n = back; n != gap && n < cursor[q]; n = list.next(n)) {
                    if (list.matches(n, t)) {
                        cursor[q] = n;
                        break;
                    }
                }
            }
        }
        if (!changed) break;  // every later round would find nothing as well
    }
    std::string text = list.str();
    size_t begin = text.find("<body>");
    if (begin == std::string::npos) begin = 0;
    size_t end = text.find("</body>", begin);
    end = end == std::string::npos ? text.size() : end + 7;
    return text.substr(begin, end - begin);
}

// --- the safe form

bool isHttpsLink(std::string_view url) {
    if (url.size() <= 8 || url.size() > 2048) return false;
    std::string head(url.substr(0, 8));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (head != "https://") return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7F || ch == '"' || ch == '\'' || ch == '<' || ch == '>' || ch == '\\' ||
               ch == '`';
    });
}

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Where needle (lower case) first occurs in s from `from` on, in any case; npos when nowhere.
size_t findCaseless(std::string_view s, size_t from, const std::string& needle) {
    for (size_t i = s.find('<', from); i != std::string_view::npos; i = s.find('<', i + 1)) {
        if (s.size() - i < needle.size()) return std::string_view::npos;
        bool same = true;
        for (size_t k = 0; k < needle.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(s[i + k])) == needle[k];
        if (same) return i;
    }
    return std::string_view::npos;
}

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':' || c == '_';
}

// Tags whose content is never shown.
bool dropsContent(const std::string& name) {
    static const char* const names[] = {"script", "style",  "head",  "title",    "iframe",   "object",
                                        "embed",  "svg",    "math",  "template", "noscript", "textarea",
                                        "select", "canvas", "video", "audio",    "xml",      "frameset"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// The name a kept tag is written with ("" when the tag is left out).
std::string keptName(const std::string& name) {
    static const char* const kept[] = {"p", "br", "b",    "strong", "i",    "em",
                                       "u", "li", "span", "div",    "font", "a"};
    if (std::any_of(std::begin(kept), std::end(kept), [&](const char* n) { return name == n; })) return name;
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') return "p";  // in bold
    return {};
}

struct Tag {
    std::string name;  // lower case
    bool closing = false;
    std::map<std::string, std::string> attrs;  // names lower case, values as written
};

// A tag is read only this far: a "<" whose ">" lies further on opens no tag, so a page of
// unclosed tags costs linear time.
constexpr size_t kMaxTag = 4096;
// Openings kept track of at most (the kept ones are MAX_DEPTH at most).
constexpr size_t kMaxOpens = 256;

// Reads the tag that starts at s[at] == '<'; gives the index after its '>', or npos when it
// is no tag (then the '<' is text).
size_t readTag(std::string_view whole, size_t at, Tag& tag) {
    std::string_view s = whole.substr(0, std::min(whole.size(), at + kMaxTag));
    size_t i = at + 1;
    if (i < s.size() && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t nameStart = i;
    if (i >= s.size() || !std::isalpha(static_cast<unsigned char>(s[i]))) return std::string_view::npos;
    while (i < s.size() && isNameChar(s[i])) ++i;
    tag.name = lower(s.substr(nameStart, i - nameStart));
    while (i < s.size()) {
        char c = s[i];
        if (c == '>') return i + 1;
        if (std::isspace(static_cast<unsigned char>(c)) || c == '/') {
            ++i;
            continue;
        }
        size_t an = i;
        while (i < s.size() && s[i] != '=' && s[i] != '>' && s[i] != '/' &&
               !std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        std::string attr = lower(s.substr(an, i - an));
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        std::string value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                char q = s[i++];
                size_t v = i;
                while (i < s.size() && s[i] != q) ++i;
                if (i >= s.size()) return std::string_view::npos;
                value = std::string(s.substr(v, i - v));
                ++i;
            } else {
                size_t v = i;
                while (i < s.size() && s[i] != '>' && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
                value = std::string(s.substr(v, i - v));
            }
        }
        if (!attr.empty() && tag.attrs.size() < 16) tag.attrs.emplace(attr, value);
    }
    return std::string_view::npos;
}

bool isColour(std::string_view v) {
    if (v.size() != 4 && v.size() != 7) return false;
    if (v[0] != '#') return false;
    return std::all_of(v.begin() + 1, v.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

bool isFontSize(std::string_view v) {
    if (v.empty() || v.size() > 3) return false;
    size_t i = (v[0] == '+' || v[0] == '-') ? 1 : 0;
    return i < v.size() && std::all_of(v.begin() + long(i), v.end(),
                                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The opening tag as written out, with the attributes that are kept; "" when the tag itself
// is left out (a link to anything but https).
std::string openTag(const std::string& name, const Tag& tag) {
    auto attr = [&](const char* a) -> std::string {
        auto it = tag.attrs.find(a);
        return it == tag.attrs.end() ? std::string() : it->second;
    };
    std::string out = "<" + name;
    if (name == "a") {
        std::string href = attr("href");
        if (!isHttpsLink(href)) return {};
        out += " href=\"" + href + "\"";
    } else if (name == "p" && tag.name == "p") {
        std::string align = lower(attr("align"));
        if (align == "left" || align == "right" || align == "center" || align == "justify")
            out += " align=\"" + align + "\"";
    } else if (name == "font") {
        std::string color = attr("color"), size = attr("size");
        if (isColour(color)) out += " color=\"" + color + "\"";
        if (isFontSize(size)) out += " size=\"" + size + "\"";
    }
    return out + ">";
}

// Where a text of at most `room` bytes may be cut: at a character's start, never inside an
// entity ("&...;").
size_t cutPoint(std::string_view text, size_t room) {
    size_t cut = std::min(room, text.size());
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    size_t amp = text.substr(0, cut).rfind('&');
    if (amp != std::string_view::npos && text.substr(amp, cut - amp).find(';') == std::string_view::npos)
        cut = amp;
    return cut;
}

class Writer {
  public:
    explicit Writer(size_t maxBytes) : max_(maxBytes) {}

    // False once the cap is reached: nothing more is written.
    bool text(std::string_view t) {
        if (full_) return false;
        std::string clean;
        clean.reserve(t.size());
        for (char c : t) {
            auto u = static_cast<unsigned char>(c);
            if (u < 0x20 && c != '\n' && c != '\r' && c != '\t') continue;
            clean += c;
        }
        size_t room = roomLeft();
        if (clean.size() > room) {
            clean.resize(cutPoint(clean, room));
            full_ = true;
        }
        if (!hasText_)
            hasText_ = std::any_of(clean.begin(), clean.end(),
                                   [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
        out_ += clean;
        return !full_;
    }
    bool raw(std::string_view t, const std::string& opens = {}) {
        if (full_) return false;
        size_t closer = opens.empty() ? 0 : opens.size() + 3;
        if (t.size() + closer > roomLeft()) {
            full_ = true;
            return false;
        }
        out_ += t;
        if (!opens.empty()) stack_.push_back(opens);
        return true;
    }
    bool open(const std::string& name, const std::string& tagText) { return raw(tagText, name); }
    // Closes the innermost open tag of that name and those inside it; false when none is open.
    bool close(const std::string& name) {
        auto it = std::find(stack_.rbegin(), stack_.rend(), name);
        if (it == stack_.rend()) return false;
        size_t keep = size_t(stack_.rend() - it) - 1;
        while (stack_.size() > keep) {
            out_ += "</" + stack_.back() + ">";
            stack_.pop_back();
        }
        return true;
    }
    size_t depth() const { return stack_.size(); }
    SafeHtml finish() {
        while (!stack_.empty()) {
            out_ += "</" + stack_.back() + ">";
            stack_.pop_back();
        }
        return {std::move(out_), hasText_, full_};
    }

  private:
    // Room for more, keeping what closing every open tag will take.
    size_t roomLeft() const {
        size_t closers = 0;
        for (const auto& n : stack_) closers += n.size() + 3;
        size_t used = out_.size() + closers;
        return used >= max_ ? 0 : max_ - used;
    }

    size_t max_;
    std::string out_;
    std::vector<std::string> stack_;
    bool hasText_ = false, full_ = false;
};

}  // namespace

SafeHtml safeHtml(std::string_view input, size_t maxBytes) {
    const std::string valid = rt::text::sanitizeUtf8(input);
    std::string_view s = valid;
    Writer w(maxBytes);
    // Every opening met, kept or left out (too deep, a refused link), so that a closing tag
    // ends the one it belongs to.
    struct Open {
        std::string name;
        bool kept;
    };
    std::vector<Open> opens;
    size_t i = 0;
    while (i < s.size()) {
        size_t lt = s.find('<', i);
        if (!w.text(s.substr(i, (lt == std::string_view::npos ? s.size() : lt) - i))) break;
        if (lt == std::string_view::npos) break;
        i = lt;
        if (s.substr(i, 4) == "<!--") {
            size_t endComment = s.find("-->", i + 4);
            i = endComment == std::string_view::npos ? s.size() : endComment + 3;
            continue;
        }
        if (s.substr(i, 2) == "<!" || s.substr(i, 2) == "<?") {
            size_t gt = s.find('>', i);
            i = gt == std::string_view::npos ? s.size() : gt + 1;
            continue;
        }
        Tag tag;
        size_t after = readTag(s, i, tag);
        if (after == std::string_view::npos) {
            if (!w.raw("&lt;")) break;
            ++i;
            continue;
        }
        i = after;
        if (!tag.closing && dropsContent(tag.name)) {
            // Everything up to its own closing tag goes; one never closed is only left out.
            size_t close = findCaseless(s, i, "</" + tag.name);
            if (close != std::string_view::npos) {
                size_t gt = s.find('>', close);
                i = gt == std::string_view::npos ? s.size() : gt + 1;
            }
            continue;
        }
        std::string name = keptName(tag.name);
        if (name.empty()) continue;
        if (name == "br") {
            if (!tag.closing && !w.raw("<br>")) break;
            continue;
        }
        if (tag.closing) {
            auto it =
                std::find_if(opens.rbegin(), opens.rend(), [&](const Open& o) { return o.name == name; });
            if (it == opens.rend()) continue;  // nothing of that name is open
            size_t at = size_t(opens.rend() - it) - 1;
            while (opens.size() > at) {
                if (opens.back().kept) w.close(opens.back().name);
                opens.pop_back();
            }
            continue;
        }
        std::string opening = w.depth() < MAX_DEPTH ? openTag(name, tag) : std::string();
        if (opening.empty()) {
            if (opens.size() < kMaxOpens) opens.push_back({name, false});
            continue;
        }
        if (!w.open(name, opening)) break;
        opens.push_back({name, true});
        if (tag.name != name && name == "p" && w.depth() < MAX_DEPTH) {  // a heading: a bold paragraph
            if (!w.open("b", "<b>")) break;
            opens.push_back({"b", true});
        }
    }
    return w.finish();
}

}  // namespace game::privacytext
