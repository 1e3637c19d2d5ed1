/*
 * Cuts command text into views without running any of it. splitCommandList walks a list once and
 * uses matchBracket to take a whole block in one step; firstGroup uses the same matcher on one
 * piece. statementWords and readComparison find an operator first, then read one word outwards on
 * each side with wordBefore and wordAfter. Results point into the caller's text, which must
 * outlive them.
 */
#include "consent/CommandText.h"

#include <array>

namespace game {

bool isWordSeparator(char c) {
    return c == ' ' || c == '\t' || c == ';';
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The word that ends at `end` (exclusive), blanks before `end` skipped first.
std::string_view wordBefore(std::string_view text, size_t end) {
    while (end > 0 && isBlank(text[end - 1])) --end;
    size_t begin = end;
    while (begin > 0 && !isWordSeparator(text[begin - 1])) --begin;
    return text.substr(begin, end - begin);
}

// The word that begins at `begin`, blanks skipped first.
std::string_view wordAfter(std::string_view text, size_t begin) {
    while (begin < text.size() && isBlank(text[begin])) ++begin;
    size_t end = begin;
    while (end < text.size() && !isWordSeparator(text[end])) ++end;
    return text.substr(begin, end - begin);
}

}  // namespace

// Counts brackets of the opening kind alone, so in "[a(]" the "(" is ignored and the "]" matches.
// The seventeenth nested opening ends the scan with npos.
size_t matchBracket(std::string_view text, size_t open, bool* tooDeep) {
    const char opening = text[open], closing = opening == '[' ? ']' : ')';
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        if (text[i] == opening) {
            if (++depth > kMaxBlockDepth) {
                if (tooDeep) *tooDeep = true;
                return std::string_view::npos;
            }
        } else if (text[i] == closing && --depth == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

CommandSplit splitCommandList(std::string_view list) {
    CommandSplit out;
    const size_t n = list.size();
    size_t start = 0;
    for (size_t i = 0; i < n;) {
        if (i == start && !out.pieces.empty()) {
            ++i;  // a piece's first character neither ends nor opens anything
            continue;
        }
        if (list[i] == ';') {
            out.pieces.push_back(list.substr(start, i + 1 - start));
            start = i = i + 1;
        } else if (list[i] == '[') {
            // The block is the first "[" of the piece, which may be its unread first character.
            size_t open = list[start] == '[' ? start : i;
            bool tooDeep = false;
            size_t close = matchBracket(list, open, &tooDeep);
            if (close == std::string_view::npos) {
                out.error = tooDeep ? "blocks nested deeper than " + std::to_string(kMaxBlockDepth)
                                    : "a \"[\" without its \"]\"";
                return out;
            }
            // The character after "]" goes with the block whatever it is: "(c)[a=1;];b=2;" gives
            // "(c)[a=1;];" and then "b=2;". A "]" that ends the list has nothing after it to take.
            size_t last = close + 1 < n ? close + 1 : close;
            out.pieces.push_back(list.substr(start, last + 1 - start));
            start = i = last + 1;
        } else {
            ++i;
        }
    }
    return out;
}

BracketGroup firstGroup(std::string_view piece, char opening) {
    BracketGroup g;
    size_t open = piece.find(opening);
    if (open == std::string_view::npos) return g;
    g.found = true;
    g.open = open;
    size_t close = matchBracket(piece, open, &g.tooDeep);
    if (close == std::string_view::npos) return g;
    g.matched = true;
    g.close = close;
    g.inside = piece.substr(open + 1, close - open - 1);
    return g;
}

StatementWords statementWords(std::string_view statement) {
    // The first "=" splits, and one word is kept per side: "str_x = hello world" gives "str_x" and
    // "hello".
    size_t eq = statement.find('=');
    if (eq == std::string_view::npos) return {};
    return {true, wordBefore(statement, eq), wordAfter(statement, eq + 1)};
}

Comparison readComparison(std::string_view condition) {
    // Order matters, as the search goes operator by operator, not by position. With ">" ahead of
    // ">=", "int_a>=3" would split into "int_a" and "=3".
    static constexpr std::array<std::string_view, 6> kOperators = {"==", "!=", ">=", "<=", ">", "<"};
    for (std::string_view op : kOperators) {
        size_t at = condition.find(op);
        if (at == std::string_view::npos) continue;
        return {op, wordBefore(condition, at), wordAfter(condition, at + op.size())};
    }
    return {};
}

}  // namespace game
