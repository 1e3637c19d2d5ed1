/*
 * Decides whether a link may be opened: first tests on the text, then the host cut out by hostOf,
 * compared with the stores and last with the publisher's host from the setting.
 */
#include "sdk/StoreLink.h"

#include <array>

#include "sdk/Path.h"

namespace game {

namespace {

// Compared whole, so a subdomain needs its own entry.
constexpr std::array<const char*, 6> kStoreHosts = {"play.google.com",       "apps.apple.com",
                                                    "itunes.apple.com",      "www.amazon.com",
                                                    "appgallery.huawei.com", "apps.microsoft.com"};

// The host of an http(s) address, lower case; empty when it has a user part or none.
std::string hostOf(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return {};
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return {};
    if (size_t colon = authority.find(':'); colon != std::string::npos) authority.resize(colon);
    // tolower is undefined for negative values, hence the cast.
    for (auto& c : authority) c = char(std::tolower(static_cast<unsigned char>(c)));
    return authority;
}

}  // namespace

bool storeLinkAllowed(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    std::string host = hostOf(url);
    if (host.empty()) return false;
    for (const char* store : kStoreHosts)
        if (host == store) return true;
    std::string publisher = hostOf(Path::base());
    // Without a setting base() is "/", which has no host, so only the stores remain.
    return !publisher.empty() && host == publisher;
}

}  // namespace game
