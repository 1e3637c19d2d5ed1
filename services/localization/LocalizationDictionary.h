#pragma once
// The language-file parser and the dictionary of the current language, with an English
// reserve dictionary behind it.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/core/Object.h"

namespace game {

class LocalizationDictionary : public rt::Object {
  public:
    LocalizationDictionary() = default;

    static inline const std::string errMsg = "[!!!LOCALISATION ERROR!!!] ";

    // The key's text in the current language, else the reserve's; "" when neither has it.
    std::string getTxt(const std::string& key) const;
    // Empties the dictionary and fills it from a decoded language file.
    void parseAndFillDic(std::string_view text);
    // Makes the reserve dictionary when there is none and parses the file into it.
    void setReserveDictionary(std::string_view text);
    const LocalizationDictionary* reserveDictionary() const { return _reserveDictionary.get(); }

    const std::unordered_map<std::string, std::string>& dictionary() const { return _dic; }

  protected:
    std::unordered_map<std::string, std::string> _dic;
    std::unique_ptr<LocalizationDictionary> _reserveDictionary;
};

}  // namespace game
