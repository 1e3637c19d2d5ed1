#pragma once
// One row of the language table: its decoded file, flag label, code and native name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct LocLanguage {
    std::string strFile;    // the whole decoded language file
    std::string iconLabel;  // locale label, also the frame label of its flag picture
    std::string short_;     // two-letter code: what is stored and what keys the size corrections
    std::string long_;      // native name shown in the menu
    std::string language;   // the text language (a BCP 47 tag) for fields and case rules
};

// The text language of a row's locale label: "es_ar" -> "es-ar", "br" (Brazil) -> "pt-br",
// "en_uk" -> "en-gb", "zh" -> "zh-cn" (the game's Chinese is simplified).
std::string textLanguageOf(std::string_view iconLabel);

// The 27 rows both key classes add, in this order.
struct LanguageRow {
    const char* iconLabel;
    const char* code;
    const char* nativeName;
    const char* fileSuffix;
};
const std::vector<LanguageRow>& languageTable();

// Reads a packaged language file (assets/lang/NAME through the application folder) as raw
// bytes, once a run: the bytes read are kept for the next asking. A missing, unreadable or
// oversized file gives "" with a traced error, and is looked for again when asked again.
std::string readLanguageFile(const std::string& name);
inline constexpr size_t kMaxLanguageFileBytes = 1 << 20;

// Decodes a language file: drops a leading byte-order mark; a line that is not valid UTF-8
// is emptied (so its keys come from the reserve) and the damage is traced once per file.
std::string decodeLanguageFile(std::string_view bytes, const std::string& what = "language file");

}  // namespace game
