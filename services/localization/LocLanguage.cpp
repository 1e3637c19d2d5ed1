/*
 * Supplies the table of languages, derives text language tags from icon labels, and loads language
 * files in two separate steps. readLanguageFile returns raw bytes, cached per runtime, and
 * decodeLanguageFile turns such bytes into text that holds only valid UTF-8. File trouble is
 * traced and answered with an empty string, and bad text costs just the lines it is on.
 */
#include "services/localization/LocLanguage.h"

#include <cctype>
#include <exception>
#include <unordered_map>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/File.h"
#include "runtime/storage/FileStream.h"

namespace game {

const std::vector<LanguageRow>& languageTable() {
    static const std::vector<LanguageRow> rows = {
        {"en_us", "EN", "english", "EN"},   {"en_uk", "EN", "english", "UK"},
        {"ru", "RU", "русский", "RU"},      {"fr", "FR", "français", "FR"},
        {"es_ar", "AR", "español", "AR"},   {"es_mx", "MX", "español", "MX"},
        {"br", "BR", "português", "BR"},    {"pt", "PT", "português", "PT"},
        {"nl", "NL", "nederlands", "NL"},   {"zh", "ZH", "中文", "ZH"},
        {"de", "DE", "deutsch", "DE"},      {"es", "ES", "español", "ES"},
        {"it", "IT", "italiano", "IT"},     {"ja", "JA", "日本語", "JA"},
        {"pl", "PL", "język polsk", "PL"},  {"sv", "SV", "svenska", "SV"},
        {"tr", "TR", "türkçe", "TR"},       {"ko", "KO", "한국어", "KO"},
        {"ar", "AR", "العربية", "ARA"},     {"ms", "MS", "bahasa Melayu", "MS"},
        {"th", "TH", "ไทย", "TH"},          {"da", "DA", "dansk", "DA"},
        {"fi", "FI", "suomi", "FI"},        {"hu", "HU", "magyar", "HU"},
        {"nb", "NB", "norsk bokmål", "NB"}, {"hi", "HI", "हिन्दी, हिंदी", "HI"},
        {"cs", "CS", "čeština", "CS"},
    };
    return rows;
}

// Normalises first and then maps the special cases, which are therefore compared in lower case
// with hyphens. "EN_UK" becomes "en-uk" and then "en-gb", "ES_MX" becomes "es-mx", and an empty
// label gives an empty tag.
std::string textLanguageOf(std::string_view iconLabel) {
    std::string tag;
    for (char c : iconLabel) {
        if (c == '_') c = '-';
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-')
            tag += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (tag == "br") return "pt-br";
    if (tag == "en-uk") return "en-gb";
    if (tag == "zh") return "zh-cn";
    return tag;
}

namespace {

// The language files a run has read, by name: the title's engine and the game's dialog texts
// each read the same 27 files at the start.
struct ReadLanguageFiles {
    std::unordered_map<std::string, std::string> bytes;
};

std::string readLanguageFileNow(const std::string& name) {
    std::string where = "lang/" + name;
    try {
        auto file = rt::File::applicationDirectory()->resolvePath(where);
        // Opened once, so its path is checked once; the size is the open file's, the one read.
        rt::FileStream in;
        try {
            in.open(*file, rt::FileMode::READ);
        } catch (const rt::IOError&) {
            // A failed open counts as missing only if the file is not there; any other failure is
            // rethrown so that it is not reported under the wrong cause.
            if (file->exists()) throw;
            rt::traceError("localization: " + where + " is missing");
            return {};
        }
        uint64_t n = in.bytesAvailable();
        // Checked before reading, so an oversized file is never loaded into memory.
        if (n > kMaxLanguageFileBytes) {
            rt::traceError("localization: " + where + " is larger than " +
                           std::to_string(kMaxLanguageFileBytes) + " bytes; not read");
            return {};
        }
        std::string bytes = in.readUTFBytes(size_t(n));
        in.close();
        return bytes;
    } catch (const std::exception& e) {
        rt::traceError("localization: " + where + " cannot be read: " + e.what());
        return {};
    }
}

}  // namespace

std::string readLanguageFile(const std::string& name) {
    auto& read = rt::Runtime::current().state<ReadLanguageFiles>().bytes;
    if (auto it = read.find(name); it != read.end()) return it->second;
    // An empty result may mean a missing, unreadable, oversized or truly empty file; callers
    // cannot tell these apart, and none of them is cached.
    std::string bytes = readLanguageFileNow(name);
    // Only what was read is kept: a file missing or unreadable now is looked for again.
    if (!bytes.empty()) read.emplace(name, bytes);
    return bytes;
}

namespace {

// Length of the valid UTF-8 sequence at s[i], or 0 when it is not one (overlong forms,
// surrogates and code points past U+10FFFF included).
size_t validSequence(std::string_view s, size_t i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) return 1;
    size_t n;
    uint32_t cp;
    // C0 and C1 could only start overlong forms, so two-byte leads begin at C2. For the bytes C3
    // A9, cp starts as 3 and ends as (3 << 6) | 0x29 = 0xE9.
    if (c >= 0xC2 && c <= 0xDF)
        n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4, cp = c & 0x07;
    else
        return 0;
    // A sequence cut off by the end of the text is invalid; the check also keeps the loop below
    // inside the view.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 would decode to 0, and ED A0 80 to the
    // surrogate D800.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool validLine(std::string_view line) {
    for (size_t i = 0; i < line.size();) {
        size_t n = validSequence(line, i);
        if (!n) return false;
        i += n;
    }
    return true;
}

}  // namespace

// Splitting into lines before validating is sound because the byte 0x0A never occurs inside a
// valid multi-byte sequence. One broken character drops its whole line.
std::string decodeLanguageFile(std::string_view bytes, const std::string& what) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::string out;
    out.reserve(bytes.size());
    int bad = 0, firstBad = 0, lineNo = 0;
    size_t start = 0;
    // The bound is inclusive so that the empty rest after a final newline is handled as a last
    // line, which adds nothing to the output.
    while (start <= bytes.size()) {
        size_t lf = bytes.find('\n', start);
        size_t end = lf == std::string_view::npos ? bytes.size() : lf;
        std::string_view line = bytes.substr(start, end - start);
        ++lineNo;
        if (validLine(line)) {
            out += line;
        } else if (!bad++) {
            firstBad = lineNo;
        }
        if (lf == std::string_view::npos) break;
        // Added for dropped lines too, so line numbers in the output match the file: a bad second
        // line of three leaves an empty line between the others.
        out += '\n';
        start = lf + 1;
    }
    if (bad)
        rt::traceError("localization: " + what + ": " + std::to_string(bad) +
                       " line(s) are not UTF-8 (first: line " + std::to_string(firstBad) +
                       "); their texts are left out");
    return out;
}

}  // namespace game
