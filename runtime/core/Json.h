#pragma once
// Limits on JSON read from outside (clip libraries, stores, device, settings and platform
// files, notifications): text nested deeper than kMaxJsonDepth is refused before it is parsed,
// since walking, copying or printing so deep a tree would exhaust the stack.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

constexpr size_t kMaxJsonDepth = 512;

// Whether the arrays and objects of the text nest at most `limit` deep (strings skipped), up to
// a NUL byte, past which the parsers read nothing. Exact for valid JSON and linear; invalid text
// is left for the parser to refuse.
bool jsonDepthAtMost(std::string_view text, size_t limit = kMaxJsonDepth);

// Length of the valid UTF-8 sequence at p (its first byte 0x80 or more) before end, or 0.
size_t utf8SequenceLength(const char* p, const char* end);

// Appends s to out as a JSON string, quoted and escaped; invalid UTF-8 becomes U+FFFD.
void appendJsonString(std::string& out, std::string_view s);

}  // namespace rt
