#pragma once
// UTF-8 and case helpers of the localization.
#include <string>
#include <string_view>
#include <vector>

namespace game::utf8 {

// Code points in s (s is expected to be valid UTF-8; a stray byte counts as one).
size_t length(std::string_view s);
// Byte length of s without its last code point.
size_t dropLast(std::string_view s);
// Byte offsets where each code point of s begins.
std::vector<size_t> starts(std::string_view s);

// Case changes in the rules of a language (a tag such as "tr" or "en-us"; empty: the default
// rules). Turkish and Azeri keep dotted and dotless i apart: i <-> İ, ı <-> I.
std::string toUpper(std::string_view s, std::string_view lang = {});
std::string toLower(std::string_view s, std::string_view lang = {});
// Upper-cases the first character after each blank (only the first one when onlyFirst); a
// blank is put in front of the text for the walk, so the text's first character counts too.
std::string upFirstCase(std::string_view s, bool onlyFirst, std::string_view lang = {});

}  // namespace game::utf8
