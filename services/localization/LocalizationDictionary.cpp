/*
 * Parses KEY=text lines into a map that each parse replaces whole, and answers lookups from it,
 * passing a key without text on to a reserve dictionary of the same class.
 */
#include "services/localization/LocalizationDictionary.h"

#include "runtime/core/Trace.h"
#include "services/localization/TextUtil.h"

namespace game {

std::string LocalizationDictionary::getTxt(const std::string& key) const {
    auto it = _dic.find(key);
    // An empty text counts as absent, so a line such as "PLAY=" falls through to the reserve; the
    // chain ends with "" at a dictionary that has no reserve.
    if (it != _dic.end() && !it->second.empty()) return it->second;
    rt::trace(errMsg + "::getTxt text is absent: " + key);
    return _reserveDictionary ? _reserveDictionary->getTxt(key) : std::string();
}

void LocalizationDictionary::parseAndFillDic(std::string_view text) {
    _dic.clear();
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t lf = text.find('\n', start);
        size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::string_view line = text.substr(start, end - start);
        ++number;
        start = end + 1;
        // Short lines (the CR counts) and comments are skipped silently.
        if (utf8::length(line) > 4 && line[0] != '/' && line[0] != ' ') {
            size_t eq = line.find('=');
            if (eq == std::string_view::npos) {
                rt::trace(errMsg + "sign '=' not exist in line:" + std::to_string(number));
            } else {
                // The line's last character is its CR; a later "=" belongs to the text.
                std::string_view body = line.substr(eq + 1);
                // The last character goes whatever it is, so each line needs its CR, the file's
                // last line too: "PLAY=Go" without one would store "G".
                body = body.substr(0, utf8::dropLast(body));
                std::string value(body);
                for (char& c : value)
                    if (c == '\\') c = '\n';
                // A key that comes twice keeps its later text.
                _dic[std::string(line.substr(0, eq))] = std::move(value);
            }
        }
        if (lf == std::string_view::npos) break;
    }
}

void LocalizationDictionary::setReserveDictionary(std::string_view text) {
    if (!_reserveDictionary) _reserveDictionary = std::make_unique<LocalizationDictionary>();
    _reserveDictionary->parseAndFillDic(text);
}

}  // namespace game
