/*
 * Holds JsonTree to the behaviour of nlohmann's reader and checks what its nodes add. A text is
 * parsed by the constructor, which throws a ParseError when it refuses it; the nodes are then read
 * from root(). Beyond the comparison, the tests pin down text order, repeated keys, number types,
 * the wording of errors and the nesting limit.
 */
#include "runtime/core/JsonTree.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using rt::JsonTree;

// The tree accepts exactly what nlohmann's reader accepts, and holds the same values: its dump
// reads back equal to nlohmann's own reading of the text.
TEST(JsonTree, AcceptsAndReadsWhatJsonParseDoes) {
    // The two groups only help the reader; the verdict comes from nlohmann's accept(). Strings
    // with a NUL carry an explicit length, since a plain literal would end there. A NUL after the
    // value ends the text, even with junk behind it, but inside the array it is an error. 1e-400
    // may sink to zero, while 1e400 has no finite double and is refused.
    const std::vector<std::string> texts = {
        // accepted
        "{}", "[]", "0", "-0", "null", "true", " \t\r\n[1, 2.5, -3e2, 1E+2, 0.5e-3]\n",
        R"({"a": {"b": [{"c": null}]}, "d": "e"})",
        R"(["\" \\ \/ \b \f \n \r \t", "\u00e9\u4e2d\uD83D\uDE00", "\u0000x", "é中😀", "\u007f"])",
        "9223372036854775807", "9223372036854775808", "18446744073709551616", "1e-400", "123456789012345678901234567890",
        "\xEF\xBB\xBF{\"bom\": 1}", R"({"k": 1, "k": 2})", std::string("[1]\0", 4), std::string("[1] \0junk", 9),
        // refused
        "", " ", "{", "[1,]", "[,1]", "{\"a\":1,}", "{,}", "{1: 2}", "{\"a\" 1}", "01", "1.", ".5", "+1", "-", "1e", "1e+",
        "0x10", "nul", "truex", "[1] 2", "'a'", "\"abc", "\"a\tb\"", "\"\\x\"", "\"\\u12\"", "\"\\uD800\"", "\"\\uDC00\"",
        "\"\\uD800\\u0041\"", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"", "\"\xE2\x82\"", "\xEF\xBB{}",
        "1e400", "-1e400", std::string("[1\0]", 4), std::string("\0", 1), "[1] // note", "/* c */ 1", "NaN", "[Infinity]",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        bool theirs = nlohmann::json::accept(text);
        std::string dumped;
        bool ours = true;
        try {
            JsonTree tree(text);
            dumped = tree.root().dump();
        } catch (const JsonTree::ParseError& e) {
            ours = false;
            // None of these texts is nested deeply, so a refusal must be about the syntax and name
            // a line.
            EXPECT_FALSE(e.tooDeep);
            EXPECT_EQ(std::string(e.what()).rfind("line ", 0), 0u) << e.what();
        }
        ASSERT_EQ(ours, theirs);
        if (ours) {
            // Both sides are compared as parsed values, because the dump may differ from the text
            // in blanks and escapes.
            EXPECT_EQ(nlohmann::json::parse(dumped), nlohmann::json::parse(text)) << dumped;
        }
    }
}

TEST(JsonTree, NodesKeepTextOrderAndTheirTypes) {
    JsonTree tree(R"({"z": 1, "a": [true, "s\n", 2.50, -7, 18446744073709551615], "z": {"x": null}})");
    const auto& root = tree.root();
    ASSERT_TRUE(root.isObject());
    // Both entries named "z" are kept and counted; only the lookup by name settles on the last
    // one.
    ASSERT_EQ(root.size(), 3u);
    EXPECT_EQ(root[size_t(0)].key(), "z");
    EXPECT_EQ(root[size_t(1)].key(), "a");
    EXPECT_TRUE(root["z"].isObject()) << "of repeated keys the last holds";
    EXPECT_TRUE(root["z"]["x"].isNull());
    // A missing key reads as null, just like a real null, so contains() is needed to tell them
    // apart.
    EXPECT_TRUE(root["missing"].isNull());
    EXPECT_FALSE(root.contains("missing"));
    const auto& a = root["a"];
    ASSERT_EQ(a.size(), 5u);
    EXPECT_TRUE(a[size_t(0)].isBool() && a[size_t(0)].boolean());
    EXPECT_EQ(a[1].str(), "s\n");
    EXPECT_TRUE(a[2].isNumber() && !a[2].isInteger());
    EXPECT_EQ(a[2].number(), 2.5);
    EXPECT_TRUE(a[3].isInteger());
    EXPECT_EQ(a[3].integer(), -7);
    EXPECT_FALSE(a[4].isInteger()) << "past int64";
    EXPECT_EQ(a[4].number(), 18446744073709551615.0);
    // Numbers are written as they stood in the text: 2.50 keeps its zero, and the last one keeps
    // digits a double could not hold.
    EXPECT_EQ(a.dump(), R"([true,"s\n",2.50,-7,18446744073709551615])");
}

TEST(JsonTree, RefusedTextNamesWhereAndTooDeepComesFirst) {
    try {
        JsonTree tree("{\n  \"a\": [1,\n  2 3]}");
        FAIL();
    } catch (const JsonTree::ParseError& e) {
        // The third line is "  2 3]}"; its fifth character is the 3, where a comma or bracket
        // should be.
        EXPECT_STREQ(e.what(), "line 3, column 5: expected ',' or ']'");
    }
    // Deeper than the limit, even where the text goes wrong before reaching it.
    for (const std::string& text : {std::string(600, '[') + std::string(600, ']'), std::string(600, '{') + "}"}) {
        // The second text is wrong from its second brace on, as a key should follow the first; the
        // depth must still be what is reported.
        try {
            JsonTree tree(text);
            FAIL();
        } catch (const JsonTree::ParseError& e) {
            EXPECT_TRUE(e.tooDeep);
            EXPECT_STREQ(e.what(), "JSON nested deeper than 512 levels");
        }
    }
    // Exactly 512 levels are still accepted, so the limit itself is inside the range.
    EXPECT_NO_THROW(JsonTree(std::string(512, '[') + std::string(512, ']')));
}

}  // namespace
