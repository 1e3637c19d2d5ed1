#pragma once
// The consent command language's text, read without running anything: the splitter that cuts
// a command list into pieces, the bracket block and the condition of a piece, the two words of
// a statement and of a comparison. A word is a run of characters without space, tab or ";".
// Blocks nest at most kMaxBlockDepth deep; a "[" or "(" without its partner, or deeper
// nesting, ends the scan (the caller reports it).
//   auto split = game::splitCommandList("a=1; b=2;");  // pieces "a=1;" and " b=2;"
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr int kMaxBlockDepth = 16;

struct CommandSplit {
    std::vector<std::string_view> pieces;
    std::string error;  // why the scan ended early ("" when it read the whole list)
};

// The pieces of a command list: a ";" ends a piece; a "[" takes the block to its matching "]"
// and the character after it. The first character of every piece but the first is not looked
// at, and text after the last piece is not a piece.
CommandSplit splitCommandList(std::string_view list);

// The position of the partner of the bracket at `open` (text[open] is "[" or "("), counting
// nested ones; npos when there is none or the nesting passes kMaxBlockDepth (*tooDeep set).
size_t matchBracket(std::string_view text, size_t open, bool* tooDeep = nullptr);

// The first bracket block of a piece: the text inside it and the positions of its brackets.
struct BracketGroup {
    bool found = false;    // the piece holds the opening bracket
    bool matched = false;  // ... and its partner
    bool tooDeep = false;
    size_t open = 0, close = 0;
    std::string_view inside;
};
BracketGroup firstGroup(std::string_view piece, char opening);

// The words on the two sides of the first "=" of a statement (spaces and tabs around it
// skipped); found is false without "=".
struct StatementWords {
    bool found = false;
    std::string_view left, right;
};
StatementWords statementWords(std::string_view statement);

// The comparison of a condition: its operator (the first of "==", "!=", ">=", "<=", ">", "<"
// that occurs) and the words next to it. op is empty when none occurs.
struct Comparison {
    std::string_view op, left, right;
};
Comparison readComparison(std::string_view condition);

bool isWordSeparator(char c);

}  // namespace game
