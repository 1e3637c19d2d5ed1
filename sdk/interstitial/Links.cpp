/*
 * Reduces an address to its origin and decides from that whether the interstitial may fetch it as
 * a picture or open it as a store page. Both decisions go through originOf, which gives an empty
 * string for an address it refuses, so both treat empty as no. Nothing is kept between calls.
 */
#include "sdk/interstitial/Links.h"

#include <algorithm>
#include <cctype>

#include "sdk/Path.h"

namespace game {

namespace {

bool plain(const std::string& url) {
    return std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 0x20 && c < 0x7f; });
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The host of an origin, without its port.
std::string hostOf(const std::string& origin) {
    // localhost:8080 gives localhost. A bracketed IPv6 host such as [::1]:8080 is cut after its
    // bracket, since its own colons mark no port.
    size_t start = origin.find("://");
    if (start == std::string::npos) return {};
    std::string hostPort = origin.substr(start + 3);
    if (!hostPort.empty() && hostPort[0] == '[') return hostPort.substr(0, hostPort.find(']') + 1);
    return hostPort.substr(0, hostPort.find(':'));
}

}  // namespace

std::string originOf(const std::string& url) {
    if (!plain(url)) return {};
    size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return {};
    std::string scheme = lower(url.substr(0, sep));
    if (scheme != "http" && scheme != "https") return {};
    size_t end = url.find_first_of("/?#", sep + 3);
    std::string authority = url.substr(sep + 3, end == std::string::npos ? std::string::npos : end - sep - 3);
    if (authority.empty() || authority.find('@') != std::string::npos ||
        authority.find('\\') != std::string::npos)
        return {};
    return scheme + "://" + lower(authority);
}

bool isPublisherPicture(const std::string& url) {
    std::string origin = originOf(url);
    // The empty check is needed because two refused addresses would compare equal. The port counts
    // as part of the origin.
    return !origin.empty() && Path::allowed(url) && origin == originOf(Path::base());
}

bool isStoreLink(const std::string& url) {
    std::string origin = originOf(url);
    if (origin.rfind("https://", 0) != 0) return false;
    // The host must match whole, so a longer name that merely begins with a store's is refused.
    std::string host = hostOf(origin);
    for (const char* store : {"play.google.com", "apps.apple.com", "itunes.apple.com", "www.amazon.com",
                              "galaxystore.samsung.com", "appgallery.huawei.com"})
        if (host == store) return true;
    // The publisher's own pages, when the service itself is reached over https.
    std::string publisher = originOf(Path::base());
    return publisher.rfind("https://", 0) == 0 && host == hostOf(publisher);
}

}  // namespace game
