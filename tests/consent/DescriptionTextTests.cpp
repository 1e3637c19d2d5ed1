// The description format and the command language's text, read without running: the names
// that a walk back from a quote or brace finds, blocks and their bounds, and how a command list
// is cut into pieces. Expected names were worked out by walking back by hand.
#include <gtest/gtest.h>

#include "consent/CommandText.h"
#include "consent/DescriptionText.h"
#include "tests/support/TestSupport.h"

using namespace game;

namespace {

std::string pairsOf(std::string_view text) {
    std::string out;
    for (auto& p : readPairs(text)) out += "[" + std::string(p.name) + "=" + std::string(p.value) + "]";
    return out;
}

std::string blocksOf(std::string_view text, bool* unterminated = nullptr) {
    std::string out;
    for (auto& b : parseObj(text, unterminated))
        out += "[" + std::string(b.name) + ":" + std::string(b.body) + "]";
    return out;
}

std::string piecesOf(std::string_view list) {
    auto split = splitCommandList(list);
    std::string out;
    for (auto p : split.pieces) out += "[" + std::string(p) + "]";
    if (!split.error.empty()) out += " error";
    return out;
}

}  // namespace

TEST(DescriptionText, PairsAreNamedByTheWalkBackFromTheirQuote) {
    struct Case {
        const char* text;
        const char* pairs;
    } cases[] = {
        {"x:'1', y:'2'", "[x=1][y=2]"},
        {"x:'1'y:'2'", "[x=1][x=2]"},                     // a name right after a quote is not found
        {"x:'1',\ny:'2'", "[x=1][\ny=2]"},                // a line break belongs to the name
        {"x:'1',\n y:'2'", "[x=1][y=2]"},                 // indented, the name is found
        {"x :'1'", "[=1]"},                               // nothing may stand before the colon
        {"a:b:'1'", "[a=1]"},                             // the name ends at the leftmost colon
        {"mc.frameS: as you like '2'", "[mc.frameS=2]"},  // text without a colon is passed over
        {"onStart:'a=1; b:2;', k:'v'", "[onStart=a=1; b:2;][k=v]"},
        {"k:'a{b}c' last:'unpaired", "[k=a{b}c]"},  // a last quote without partner is ignored
        {"'no name'", "[=no name]"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(pairsOf(c.text), c.pairs) << c.text;
}

TEST(DescriptionText, TheHeadEndsAtTheFirstPopupGroupEvenInsideAValue) {
    auto parts = splitDescription("a:'1', b:'see popup_group', popup_group:{p:{}}");
    EXPECT_EQ(parts.head, "a:'1', b:'see ");
    EXPECT_EQ(parts.group.substr(0, 11), "popup_group");
    EXPECT_EQ(pairsOf(parts.head), "[a=1]");  // b's value lost its closing quote
    EXPECT_TRUE(splitDescription("a:'1'").group.empty());
}

TEST(DescriptionText, BlocksCountTheirBracesAndAnUnclosedOneIsReported) {
    struct Case {
        const char* text;
        const char* blocks;
        bool unterminated;
    } cases[] = {
        {"popup_group:{p1:{ctrl_a:{x:'1'}}, p2:{}}", "[popup_group:p1:{ctrl_a:{x:'1'}}, p2:{}]", false},
        {"p1:{a}, p2:{b}", "[p1:a][p2:b]", false},
        {"} p1:{a}", "[p1:a]", false},         // a "}" at depth 0 is ignored
        {"p1:{ txt:'{' }, p2:{b}", "", true},  // quotes do not protect braces
        {"p1:{a}p2:{b}", "[p1:a][p1:b]", false},
    };
    for (const auto& c : cases) {
        bool unterminated = false;
        EXPECT_EQ(blocksOf(c.text, &unterminated), c.blocks) << c.text;
        EXPECT_EQ(unterminated, c.unterminated) << c.text;
    }
    EXPECT_EQ(elementPrefix("btn_ok"), "btn");
    EXPECT_EQ(elementPrefix("ctrl"), "ctrl");
}

TEST(CommandText, AListIsCutAtSemicolonsAndAfterBlocks) {
    struct Case {
        const char* list;
        const char* pieces;
    } cases[] = {
        {"a=1; b=2;", "[a=1;][ b=2;]"},
        {"a=1", ""},             // no ";": no piece
        {"a=1; b=2", "[a=1;]"},  // the tail is no piece
        {";a=1;", "[;][a=1;]"},
        {"a=1;;b=2;", "[a=1;][;b=2;]"},  // a piece's first character is not read
        {"if (x) [a=1; b=2;]; c=3;", "[if (x) [a=1; b=2;];][ c=3;]"},
        {"if (x) [a=1;]c=3;", "[if (x) [a=1;]c][=3;]"},  // the character after "]" is the block's
        {"[a=1;]", "[[a=1;]]"},                          // a "]" that ends the text ends the piece
        {"if (x) [a=1;", " error"},                      // no "]": the scan ends
        {"a=1; if (x) [b=1;", "[a=1;] error"},
    };
    for (const auto& c : cases) EXPECT_EQ(piecesOf(c.list), c.pieces) << c.list;

    std::string deep, deeper;
    for (int i = 0; i < kMaxBlockDepth; ++i) deep = "[" + deep + "]";
    deeper = "[" + deep + "]";
    EXPECT_TRUE(splitCommandList(deep + ";").error.empty());
    EXPECT_NE(splitCommandList(deeper + ";").error.find("deeper than 16"), std::string::npos);
}

TEST(CommandText, StatementsAndComparisonsTakeTheWordsNextToTheirOperator) {
    auto s = statementWords("  int_a \t=  str_x y;");
    EXPECT_TRUE(s.found);
    EXPECT_EQ(s.left, "int_a");
    EXPECT_EQ(s.right, "str_x");
    EXPECT_FALSE(statementWords("goto game;").found);

    struct Case {
        const char* condition;
        const char* op;
        const char* left;
        const char* right;
    } cases[] = {
        {"int_u >= 18", ">=", "int_u", "18"}, {"a<b", "<", "a", "b"},
        {"a > 1 and b == 2", "==", "b", "2"},  // "==" is tried first wherever it stands
        {"x != y", "!=", "x", "y"},           {"nothing", "", "", ""},
    };
    for (const auto& c : cases) {
        auto cmp = readComparison(c.condition);
        EXPECT_EQ(cmp.op, c.op) << c.condition;
        EXPECT_EQ(cmp.left, c.left) << c.condition;
        EXPECT_EQ(cmp.right, c.right) << c.condition;
    }
}
