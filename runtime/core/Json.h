#pragma once
// Limits on JSON read from outside (clip libraries, stores, device, settings and platform
// files, notifications): text nested deeper than kMaxJsonDepth is refused before it is parsed,
// since walking, copying or printing so deep a tree would exhaust the stack.
#include <cstddef>
#include <string_view>

namespace rt {

constexpr size_t kMaxJsonDepth = 512;

// Whether the arrays and objects of the text nest at most `limit` deep (strings skipped).
// Exact for valid JSON and linear; invalid text is left for the parser to refuse.
bool jsonDepthAtMost(std::string_view text, size_t limit = kMaxJsonDepth);

}  // namespace rt
