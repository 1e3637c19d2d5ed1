/*
 * Builds the address and body of a request from its parts, and encodes and decodes form variables.
 * URLVariables keeps a list of pairs with unique names; its text form feeds URLRequest, which puts
 * it in the query for GET or in the body for POST. The helpers at the end read an address's scheme
 * and prepare addresses and bodies for the trace by masking id values and escaping control
 * characters.
 */
#include "runtime/net/URLRequest.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/core/Error.h"

namespace rt {

// Works byte by byte, so a UTF-8 character becomes several escapes: the bytes C3 A9 give "%C3%A9".
// A space gives "%20", not "+".
std::string URLVariables::escape(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char shifted right would index outside the hex table.
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Reverses escape(). "%2B" gives 2 * 16 + 11 = 43, a plus sign, which is not turned into a space
// because the decoded byte is not looked at again. "%4" at the end has too few digits and is
// copied as it stands.
std::string URLVariables::unescape(std::string_view s) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && digit(s[i + 1]) >= 0 && digit(s[i + 2]) >= 0) {
            out += char(digit(s[i + 1]) * 16 + digit(s[i + 2]));
            i += 2;
        } else {
            out += s[i];  // a stray "%" stays as it is
        }
    }
    return out;
}

// Adds to the pairs already held instead of replacing them. When a part without "=" throws, the
// pairs before it stay added: "a=1&b" leaves "a" set.
void URLVariables::decode(std::string_view source) {
    // Names found by a table, so that an answer of many names decodes in linear time.
    std::unordered_map<std::string, size_t> index;
    index.reserve(entries_.size());
    // Seeded with the present entries, so that a name set earlier gathers further values instead
    // of appearing twice.
    for (size_t i = 0; i < entries_.size(); ++i) index.emplace(entries_[i].first, i);
    size_t start = 0;
    // Start may equal the size, as after a trailing "&"; the empty part found there ends the loop.
    // Empty parts in the middle, as in "a=1&&b=2", are skipped.
    while (start <= source.size()) {
        size_t amp = source.find('&', start);
        if (amp == std::string_view::npos) amp = source.size();
        std::string_view part = source.substr(start, amp - start);
        start = amp + 1;
        if (part.empty()) {
            if (amp == source.size()) break;
            continue;
        }
        size_t eq = part.find('=');
        if (eq == std::string_view::npos)
            throw Error(
                "Error #2101: The String passed to URLVariables.decode() must be a URL-encoded query "
                "string containing name/value pairs.");
        // Split at the first "=", so "a=b=c" gives the name "a" and the value "b=c". Splitting
        // comes before unescaping, so an escaped "=" or "&" stays inside its name or value.
        std::string name = unescape(part.substr(0, eq));
        Value value = unescape(part.substr(eq + 1));
        auto [at, added] = index.emplace(name, entries_.size());
        if (added) {
            entries_.emplace_back(std::move(name), std::move(value));
            continue;
        }
        // The second value turns the held one into an array and later ones are pushed:
        // "a=1&a=2&a=3" ends as one entry with three values.
        Value& held = entries_[at->second].second;
        if (held.isArray())
            held.push(value);
        else
            held = Value::array({held, value});
    }
}

std::string URLVariables::toString() const {
    std::string out;
    auto add = [&](const std::string& name, const Value& v) {
        if (!out.empty()) out += '&';
        out += escape(name) + "=" + escape(v.toString());
    };
    for (const auto& [name, v] : entries_) {
        // An array is written as one pair per element under the same name, which decode() gathers
        // again. An empty array writes nothing.
        if (v.isArray()) {
            for (const auto& e : v.arr()) add(name, e);
        } else {
            add(name, v);
        }
    }
    return out;
}

// Replaces the whole value, including an array gathered by decode(), and keeps the entry's place
// in the order.
void URLVariables::set(const std::string& name, Value value) {
    for (auto& e : entries_)
        if (e.first == name) {
            e.second = std::move(value);
            return;
        }
    entries_.emplace_back(name, std::move(value));
}

Value URLVariables::get(const std::string& name) const {
    for (const auto& e : entries_)
        if (e.first == name) return e.second;
    return Value();
}

bool URLVariables::has(const std::string& name) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](auto& e) { return e.first == name; });
}

void URLVariables::remove(const std::string& name) {
    std::erase_if(entries_, [&](auto& e) { return e.first == name; });
}

Value URLVariables::toObject() const {
    Value o = Value::object();
    for (const auto& [name, v] : entries_) o.obj()[name] = v;
    return o;
}

bool URLRequest::isPost() const {
    // The comparison is case-sensitive. A method other than "POST" has its data put in the query,
    // and startRequest() sends it as GET.
    return method == URLRequestMethod::POST;
}

namespace {
// Text and bytes are used exactly as given; form variables are the one kind escaped here. Unset
// data gives an empty string.
std::string dataText(const URLRequest& r) {
    if (auto* s = std::get_if<std::string>(&r.data)) return *s;
    if (auto* v = std::get_if<URLVariables>(&r.data)) return v->toString();
    if (auto* b = std::get_if<std::vector<uint8_t>>(&r.data)) return std::string(b->begin(), b->end());
    return {};
}
}  // namespace

// "/p?x=1#top" with the data "a=2" becomes "/p?x=1&a=2#top".
std::string URLRequest::effectiveUrl() const {
    if (isPost()) return url;
    std::string query = dataText(*this);
    if (query.empty()) return url;
    // The query goes before any fragment.
    std::string base = url, fragment;
    size_t hash = base.find('#');
    if (hash != std::string::npos) {
        fragment = base.substr(hash);
        base.resize(hash);
    }
    char joiner = base.find('?') == std::string::npos ? '?' : '&';
    // An address that already ends in "?" or "&" needs no joiner; adding one would leave an empty
    // pair.
    if (!base.empty() && (base.back() == '?' || base.back() == '&')) return base + query + fragment;
    return base + joiner + query + fragment;
}

std::string URLRequest::body() const {
    return isPost() ? dataText(*this) : std::string();
}

// The first character must be a letter, and one character that is not allowed before the colon
// means no scheme: "HTTP:" gives "http", while "/a:b" gives "".
std::string urlScheme(std::string_view url) {
    size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        char c = url[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                  (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return scheme;
}

// A line feed becomes "%0A". Bytes from 0x80 up and existing "%" signs pass through, so the result
// is meant for reading and cannot be decoded back reliably.
std::string detail::traceable(std::string_view s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

namespace {
// Masks the id pairs among the &-separated pairs of text[begin, end).
std::string maskIds(std::string_view text, size_t begin, size_t end) {
    // Text before begin and from end onwards is copied untouched.
    std::string out(text.substr(0, begin));
    while (begin <= end) {
        size_t amp = text.find('&', begin);
        if (amp == std::string_view::npos || amp > end) amp = end;
        std::string_view part = text.substr(begin, amp - begin);
        size_t eq = part.find('=');
        // The name is unescaped before it is compared, so "%75did=5" is masked like "udid=5". The
        // output keeps the name as it was written.
        std::string name = eq == std::string_view::npos ? "" : URLVariables::unescape(part.substr(0, eq));
        if ((name == "udid" || name == "device_id") && eq + 1 < part.size())
            out.append(part.substr(0, eq + 1)).append("***");
        else
            out.append(part);
        if (amp == end) break;
        out += '&';
        begin = amp + 1;
    }
    out.append(text.substr(end));
    return out;
}
}  // namespace

// The query runs from the first "?" to the next "#" or the end: "/p?udid=7&x=1#a" becomes
// "/p?udid=***&x=1#a".
std::string detail::maskedUrl(std::string_view url) {
    size_t q = url.find('?');
    if (q == std::string_view::npos) return std::string(url);
    size_t hash = url.find('#', q);
    return maskIds(url, q + 1, hash == std::string_view::npos ? url.size() : hash);
}

std::string detail::maskedPairs(std::string_view pairs) { return maskIds(pairs, 0, pairs.size()); }

}  // namespace rt
