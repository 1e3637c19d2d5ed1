// Requests as values: form variables both ways, the address on the wire, schemes.
#include <gtest/gtest.h>

#include "runtime/core/Error.h"
#include "runtime/net/URLRequest.h"

namespace {

TEST(URLVariables, DecodesPairsRepeatsAndEscapes) {
    rt::URLVariables v("name=Glimmer+foal&emoji=%F0%9F%90%B4&tag=a&&tag=b&tag=c&odd=100%&empty=&=anon&");
    EXPECT_EQ(v.get("name").str(), "Glimmer foal");
    EXPECT_EQ(v.get("emoji").str(), "\xF0\x9F\x90\xB4");
    ASSERT_TRUE(v.get("tag").isArray());
    EXPECT_EQ(v.get("tag").arr().size(), 3u);
    EXPECT_EQ(v.get("odd").str(), "100%");  // a stray "%" stays
    EXPECT_EQ(v.get("empty").str(), "");
    EXPECT_EQ(v.get("").str(), "anon");
    EXPECT_TRUE(v.get("missing").isUndefined());
    // Back to text in the order first seen, each value of a repeated name on its own.
    EXPECT_EQ(v.toString(),
              "name=Glimmer%20foal&emoji=%F0%9F%90%B4&tag=a&tag=b&tag=c&odd=100%25&empty=&=anon");
    EXPECT_EQ(rt::URLVariables(v.toString()).toString(), v.toString());
}

TEST(URLVariables, TextWithoutPairsIsRefused) {
    for (const char* bad : {"justtext", "a=1&b", "<html>"})
        EXPECT_THROW(rt::URLVariables{bad}, rt::Error) << bad;
    EXPECT_NO_THROW(rt::URLVariables{""});
}

TEST(URLRequest, VariablesJoinTheAddressOnlyForGet) {
    rt::URLVariables vars;
    vars.set("a", "x y");
    vars.set("n", 3);
    struct Case {
        std::string url, method, want;
    } cases[] = {
        {"http://h/p", "GET", "http://h/p?a=x%20y&n=3"},
        {"http://h/p?k=v", "GET", "http://h/p?k=v&a=x%20y&n=3"},
        {"http://h/p?", "GET", "http://h/p?a=x%20y&n=3"},
        {"http://h/p#top", "GET", "http://h/p?a=x%20y&n=3#top"},
        {"http://h/p", "POST", "http://h/p"},
    };
    for (const auto& c : cases) {
        rt::URLRequest r(c.url);
        r.method = c.method;
        r.data = vars;
        EXPECT_EQ(r.effectiveUrl(), c.want) << c.url << " " << c.method;
        EXPECT_EQ(r.body(), c.method == "POST" ? "a=x%20y&n=3" : "");
    }
    EXPECT_EQ(rt::URLRequest("http://h/p").effectiveUrl(), "http://h/p");
}

TEST(URLRequest, SchemeOfAnAddress) {
    struct Case {
        const char* url;
        const char* scheme;
    } cases[] = {{"http://h/", "http"},      {"HTTPS://h/", "https"},
                 {"file:///etc", "file"},    {"javascript:x", "javascript"},
                 {"svn+ssh://h", "svn+ssh"}, {"//h/p", ""},
                 {"page.html", ""},          {":x", ""},
                 {"1http://h", ""},          {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(rt::urlScheme(c.url), c.scheme) << c.url;
}

}  // namespace

// No device id reaches the trace: the values of udid and device_id are masked, only where they
// stand as pairs of the query (or of a form body).
TEST(URLRequest, TracedAddressesAndBodiesHideTheDeviceIds) {
    struct Case {
        const char* url;
        const char* want;
    } urls[] = {
        {"http://h/index.php?r=getAuth/index&key=k&install=true&udid=AB-12&instantiate=true",
         "http://h/index.php?r=getAuth/index&key=k&install=true&udid=***&instantiate=true"},
        {"http://h/index.php?r=sendData/click&device_id=9f&master_id=3", "http://h/index.php?r=sendData/click&device_id=***&master_id=3"},
        {"http://h/p?udid=1&udid=2", "http://h/p?udid=***&udid=***"},
        {"http://h/p?device%5Fid=7", "http://h/p?device%5Fid=***"},  // a name spelled with escapes
        {"http://h/p?udid=&device_id=", "http://h/p?udid=&device_id="},  // nothing to hide
        {"http://h/p?xudid=1&udid2=2&sudid=3", "http://h/p?xudid=1&udid2=2&sudid=3"},
        {"http://h/udid=1/p", "http://h/udid=1/p"},              // not in the query
        {"http://h/p?a=1#udid=5", "http://h/p?a=1#udid=5"},      // nor in the fragment
        {"http://h/p?&udid=5&", "http://h/p?&udid=***&"},
        {"http://h/p", "http://h/p"},
    };
    for (const auto& c : urls) EXPECT_EQ(rt::detail::maskedUrl(c.url), c.want) << c.url;
    EXPECT_EQ(rt::detail::maskedPairs("id_game=12&device_id=abc&creative_id=4"),
              "id_game=12&device_id=***&creative_id=4");
    EXPECT_EQ(rt::detail::maskedPairs("udid=x"), "udid=***");
    EXPECT_EQ(rt::detail::maskedPairs("{\"udid\":\"x\"}"), "{\"udid\":\"x\"}");
}
