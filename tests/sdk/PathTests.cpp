// Values enter the publisher's URLs only in the form their key allows, percent-encoded, so no
// value from a shared file, the consent service or an answer can add a key or cut the query.
#include <gtest/gtest.h>

#include "runtime/core/Runtime.h"
#include "sdk/Path.h"
#include "tests/support/TestSupport.h"

using game::Grammar;
using game::Query;

// An empty value is not the same as a refused one: an empty rating gives "&v=" while "R" drops the
// key. A list is refused whole if one item is wrong, as "12_34,5" is for its last item without an
// underscore and "abc,,def" for its empty one.
TEST(Path, EachValueIsCheckedAgainstItsGrammarThenEncoded) {
    rt::Runtime r(testsupport::quiet());
    struct Row {
        const char* value;
        Grammar grammar;
        const char* keys;  // what follows the route; "" when the key is left out
    } rows[] = {
        {"5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f", Grammar::GameKey, "&v=5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f"},
        {"5F1C0A7E9B3D4C2A8E6F0B1D3C5A7E9F", Grammar::GameKey, ""},
        {"5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f&x=1", Grammar::GameKey, ""},
        {"", Grammar::Rating, "&v="},
        {"G", Grammar::Rating, "&v=G"},
        {"MA", Grammar::Rating, "&v=MA"},
        {"PG&install=true", Grammar::Rating, ""},
        {"R", Grammar::Rating, ""},
        {"-12", Grammar::Integer, "&v=-12"},
        {"12#frag", Grammar::Integer, ""},
        {"1e5", Grammar::Integer, ""},
        {"null", Grammar::InstalledGames, "&v=null"},
        {"", Grammar::InstalledGames, "&v="},
        {"abc,5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f", Grammar::InstalledGames,
         "&v=abc,5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f"},
        {"abc,&age=MA", Grammar::InstalledGames, ""},
        {"abc,,def", Grammar::InstalledGames, ""},
        {"12_34,5_6", Grammar::CampaignList, "&v=12_34,5_6"},
        {"12_34,5", Grammar::CampaignList, ""},
        {"true", Grammar::Flag, "&v=true"},
        {"yes", Grammar::Flag, ""},
        {"a1b2-c3d4", Grammar::DeviceId, "&v=a1b2-c3d4"},
        {"id+/=:%", Grammar::DeviceId, "&v=id%2B%2F%3D%3A%25"},
        {"id with space", Grammar::DeviceId, ""},
    };
    for (const auto& row : rows) {
        // A new Query for each row, so the count of refusals starts at zero.
        Query q("route/x");
        q.add("v", row.value, row.grammar);
        EXPECT_EQ(q.url(), "http://127.0.0.1:9/index.php?r=route/x" + std::string(row.keys)) << row.value;
        // *row.keys is the first character of the expected text. An empty text begins with the
        // terminating zero, so one refusal is expected; otherwise none.
        EXPECT_EQ(q.refused(), *row.keys ? 0 : 1) << row.value;
    }
}

TEST(Path, EncodingLeavesOnlyUnreservedCharactersCommaAndUnderscore) {
    EXPECT_EQ(game::percentEncode("aZ09-._~,_"), "aZ09-._~,_");
    // A space becomes %20 and not '+', and the two UTF-8 bytes of é are encoded one by one as
    // %C3%A9.
    EXPECT_EQ(game::percentEncode("a&b#c d?e=f/g\xC3\xA9"), "a%26b%23c%20d%3Fe%3Df%2Fg%C3%A9");
}

TEST(Path, ARefusedValueLeavesItsKeyOutAndTracesOnlyTheKeyName) {
    std::vector<std::string> lines;
    rt::Runtime r(testsupport::quiet(&lines));
    Query q("getAuth/index");
    // add() can be chained, and a refusal does not stop the chain: the good key before the two bad
    // values is still in the URL.
    q.add("key", "5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f", Grammar::GameKey)
        .add("udid", "secret id", Grammar::DeviceId)
        .add("age", "G&x=1", Grammar::Rating);
    EXPECT_EQ(q.url(), "http://127.0.0.1:9/index.php?r=getAuth/index&key=5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f");
    // One line per refusal, in the order of the calls; the accepted key traces nothing.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "[ORBTALLY] [OrbTally] getAuth/index: udid left out, it is not a device id");
    EXPECT_EQ(lines[1].find("G&x"), std::string::npos);
    for (const auto& l : lines) EXPECT_EQ(l.find("secret"), std::string::npos);
}

// Plain http is allowed for the loopback only, and the whole host has to match: a name that merely
// begins with the loopback address or with "localhost" is a different host. Another scheme is
// refused even on the loopback.
TEST(Path, OnlyHttpsOrTheLoopbackIsReached) {
    for (const char* yes : {"https://publisher.example/index.php?r=x", "http://127.0.0.1:8080/index.php",
                            "http://localhost/x", "http://[::1]:9/"})
        EXPECT_TRUE(game::Path::allowed(yes)) << yes;
    for (const char* no : {"http://publisher.example/index.php", "http://127.0.0.1.example.com/",
                           "ftp://127.0.0.1/", "http://localhost.evil/", ""})
        EXPECT_FALSE(game::Path::allowed(no)) << no;
}
