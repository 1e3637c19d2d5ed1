#pragma once
// Text runs, UTF-8 helpers and the small HTML subset of text fields.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/text/TextField.h"

namespace rt::text {

// A span of characters [begin, end) with one complete format.
struct Run {
    int begin = 0, end = 0;
    TextFormat format;
};

bool sameFormat(const TextFormat& a, const TextFormat& b);
// Joins neighbours of equal format and drops empty runs.
void normalizeRuns(std::vector<Run>& runs);

// Code points of valid UTF-8.
int utf8Length(std::string_view s);
// Valid UTF-8 with invalid sequences replaced by U+FFFD and NUL characters dropped.
std::string sanitizeUtf8(std::string_view s);
// Byte offset of every character, plus the end (size length + 1).
std::vector<int> charOffsets(std::string_view s);

struct ParsedHtml {
    std::string text;
    std::vector<Run> runs;
};
// Parses the subset (a, b, i, u, font, br, p, li, span, textformat; entities); other tags are
// ignored, the content of head, title, style and script is dropped. Never throws on bad input.
ParsedHtml parseHtml(std::string_view html, const TextFormat& base, const StyleSheet* sheet, bool multiline);
// The classic upper-case form: one P per paragraph, FONT, A, B, I, U. Parsed with the same
// multiline setting it gives back the same text.
std::string toHtml(const std::string& text, const std::vector<Run>& runs, bool multiline = true);

}  // namespace rt::text
