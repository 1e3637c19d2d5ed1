/*
 * Puts service addresses together as text: the base setting, a route, then keys whose values
 * passed a grammar check and were percent-encoded. Query::add asks matches() first, and a refusal
 * is only counted and traced, so a chain of adds goes on without that key. The base is read when
 * url() is called, not when the Query is made. Nothing is sent from here, and Path::allowed is a
 * separate test that Query does not run.
 */
#include "sdk/Path.h"

#include "runtime/core/Trace.h"
#include "runtime/net/URLRequest.h"
#include "runtime/platform/Device.h"

namespace game {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The sign comes off before the length test, so "-" alone fails and "-5" passes. The limit is on
// digits, not on the value: 9999999999999999999 passes although it does not fit a signed 64-bit
// integer.
bool isInteger(std::string_view s) {
    if (!s.empty() && s[0] == '-') s.remove_prefix(1);
    if (s.empty() || s.size() > 19) return false;
    for (char c : s)
        if (!isDigit(c)) return false;
    return true;
}

// Items joined by ",", each accepted by item; the empty text is a list of none.
template <class F>
bool isListOf(std::string_view s, F item) {
    // Without this the loop would hand item one empty piece, which both list grammars refuse.
    if (s.empty()) return true;
    size_t start = 0;
    while (true) {
        size_t comma = s.find(',', start);
        std::string_view piece =
            s.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        // An empty piece reaches item too, so "ab,,cd" and "ab," are refused by the item tests in
        // use.
        if (!item(piece)) return false;
        if (comma == std::string_view::npos) return true;
        start = comma + 1;
    }
}

}  // namespace

std::string Path::base() {
    std::string b = rt::platform::settings().publisherUrl;
    // The empty test must come first, since back() on an empty string is undefined. An empty
    // setting becomes "/", and allowed() refuses an address built on that.
    if (b.empty() || b.back() != '/') b += '/';
    return b;
}

std::string Path::url() {
    return base() + "index.php?r=";
}

std::string Path::icon(const std::string& id) {
    return base() + "images/uploads/" + percentEncode(id, "/");
}

bool Path::allowed(const std::string& url) {
    if (url.rfind("https://", 0) == 0) return true;
    for (const char* loopback : {"http://127.0.0.1/", "http://127.0.0.1:", "http://localhost/",
                                 "http://localhost:", "http://[::1]/", "http://[::1]:"})
        if (url.rfind(loopback, 0) == 0) return true;
    return false;
}

// The texts end the trace line of Query::add, after "it is not".
const char* grammarName(Grammar g) {
    switch (g) {
        case Grammar::GameKey:
            return "a game key";
        case Grammar::Integer:
            return "an integer";
        case Grammar::Rating:
            return "a content rating";
        case Grammar::InstalledGames:
            return "a list of game keys";
        case Grammar::CampaignList:
            return "a list of campaign and game ids";
        case Grammar::Flag:
            return "true or false";
        case Grammar::DeviceId:
            return "a device id";
    }
    return "";
}

bool matches(std::string_view v, Grammar g) {
    switch (g) {
        case Grammar::GameKey:
            return rt::platform::isGameKey(v);
        case Grammar::Integer:
            return isInteger(v);
        case Grammar::Rating:
            return v.empty() || v == "G" || v == "PG" || v == "T" || v == "MA";
        case Grammar::InstalledGames:
            // "null" is no hexadecimal text, so it needs its own test. Keys in this list may have
            // any length above zero and either case.
            return v == "null" || isListOf(v, [](std::string_view k) {
                       if (k.empty()) return false;
                       for (char c : k)
                           if (!isHex(c)) return false;
                       return true;
                   });
        case Grammar::CampaignList:
            return isListOf(v, [](std::string_view item) {
                // The first "_" splits the item: "12_34" gives 12 and 34, while "12_3_4" leaves
                // "3_4", which is no integer.
                size_t u = item.find('_');
                return u != std::string_view::npos && isInteger(item.substr(0, u)) &&
                       isInteger(item.substr(u + 1));
            });
        case Grammar::Flag:
            return v == "true" || v == "false";
        case Grammar::DeviceId:
            if (v.empty() || v.size() > 128) return false;
            for (unsigned char c : v)
                if (c <= 0x20 || c >= 0x7f) return false;
            return true;
    }
    return false;
}

std::string percentEncode(std::string_view value, std::string_view keep) {
    // The form encoding's escape between the characters left as they are: "," and `keep`.
    std::string out;
    out.reserve(value.size());
    size_t from = 0;
    // The loop runs one step past the end so that the last run is escaped by the same code. "a
    // b,c" escapes "a b" at the comma, then "c" at the end, and gives "a%20b,c".
    for (size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != ',' && keep.find(value[i]) == std::string_view::npos) continue;
        out += rt::URLVariables::escape(value.substr(from, i - from));
        if (i < value.size()) out += value[i];
        from = i + 1;
    }
    return out;
}

Query::Query(std::string route) : route_(std::move(route)) {}

Query& Query::add(const std::string& name, std::string_view value, Grammar g) {
    if (!matches(value, g)) {
        ++refused_;
        rt::trace("[ORBTALLY] [OrbTally] " + route_ + ": " + name + " left out, it is not " + grammarName(g));
        return *this;
    }
    // Only the value is checked and encoded; the name, like the route, goes in as it stands and
    // must already fit a query.
    keys_ += '&';
    keys_ += name;
    keys_ += '=';
    keys_ += percentEncode(value);
    return *this;
}

Query& Query::add(const std::string& name, int value) {
    return add(name, std::to_string(value), Grammar::Integer);
}

std::string Query::url() const {
    return Path::url() + route_ + keys_;
}

}  // namespace game
