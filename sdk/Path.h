#pragma once
// The publisher service's addresses. Every request is Path::url(), its route, then its keys,
// each "&name=value". A value must be of its key's grammar (a game key, an integer, a content
// rating, ...) and is then percent-encoded, "," and "_" left as they are, so no value can add a
// key or cut the query; a value of another form is left out, key and all, with a trace line.
//   std::string url = Query("getAuth/index").add("key", key, Grammar::GameKey).url();
#include <string>
#include <string_view>

namespace game {

struct Path {
    // The publisher service base URL (the setting, ending in "/") and "index.php?r=".
    static std::string base();
    static std::string url();
    // A picture named by the service, under "images/uploads/"; the name percent-encoded but
    // for its "/".
    static std::string icon(const std::string& id);
    // Whether the SDK may talk to the address: https, or http to this machine's loopback
    // (the tests' fake service). Nothing of a child's game travels in the clear.
    static bool allowed(const std::string& url);
};

enum class Grammar {
    GameKey,         // 32 lower-case hexadecimal digits
    Integer,         // an optional "-" and 1 to 19 decimal digits
    Rating,          // G, PG, T, MA or empty
    InstalledGames,  // "null", or hexadecimal keys joined by "," (possibly none)
    CampaignList,    // integer "_" integer items joined by "," (possibly none)
    Flag,            // "true" or "false"
    DeviceId,        // 1 to 128 printable ASCII characters without spaces
};

const char* grammarName(Grammar g);
bool matches(std::string_view value, Grammar g);
// %XX for every byte outside [A-Za-z0-9-._~,], and the characters of `keep`.
std::string percentEncode(std::string_view value, std::string_view keep = {});

class Query {
  public:
    explicit Query(std::string route);
    // Adds "&name=value" when the value is of its grammar; otherwise leaves the key out and
    // traces that it did (the name only: a value may be an id).
    Query& add(const std::string& name, std::string_view value, Grammar g);
    Query& add(const std::string& name, int value);
    std::string url() const;
    const std::string& route() const { return route_; }
    // The keys left out for their form.
    int refused() const { return refused_; }

  private:
    std::string route_, keys_;
    int refused_ = 0;
};

}  // namespace game
