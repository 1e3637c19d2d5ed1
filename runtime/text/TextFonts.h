#pragma once
// The font configuration text is laid out with: the families the game's languages need, out of
// the system's font folders, instead of everything fontconfig's own configuration finds.
#include <fontconfig/fontconfig.h>

#include <string_view>
#include <vector>

namespace rt::text {

// The families the game lays out with: the base face, its styles' companions and one face per
// script of the shipped languages (Latin, Greek and Cyrillic are in the base face).
const std::vector<std::string_view>& gameFontFamilies();

// The process's font configuration, made once and made fontconfig's current one before the
// first font map: only gameFontFamilies() from the system's font folders (their caches read as
// fontconfig keeps them), with the synthetic italic and bold of the system's configuration.
// Null when FONTCONFIG_FILE or FONTCONFIG_PATH names a configuration of its own, or when the
// folders hold no "Noto Sans": then fontconfig's own configuration is used.
FcConfig* gameFontConfig();

}  // namespace rt::text
