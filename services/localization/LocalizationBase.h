#pragma once
// The localization engine shared by the game's copy (Localization, with its language menu)
// and the publisher panel's copy (LocalizationOrb): the language rows, the language choice
// and change, and the writing of fitted texts into text fields, which it remembers so that a
// language change rewrites them all.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/text/TextField.h"
#include "services/localization/LocLanguage.h"
#include "services/localization/LocalizationDictionary.h"

namespace game {

class LocalizationBase : public LocalizationDictionary {
  public:
    ~LocalizationBase() override;

    // Case modes.
    static inline const std::string CASE_UP = "caseUp";
    static inline const std::string CASE_LOW = "caseLow";
    static inline const std::string CASE_NO = "caseNo";
    static inline const std::string CASE_UP_FIRST = "caseUpFirst";
    static inline const std::string CASE_UP_FIRST_ALL = "caseUpFirstAll";
    // Menu alignments (the game's menu is left-aligned).
    static inline const std::string MENU_ALIGNMENT_LEFT = "menuAlignmentLeft";
    static inline const std::string MENU_ALIGNMENT_CENTER = "menuAlignmentCenter";
    static inline const std::string MENU_ALIGNMENT_RIGHT = "menuAlignmentRight";
    // The store both copies share. `loc` holds the code, as the publisher panel reads it;
    // `locRow` the row it came from, since two rows may share a code.
    static inline const std::string STORE_NAME = "localization";
    static inline const std::string STORE_KEY = "loc";
    static inline const std::string STORE_ROW_KEY = "locRow";

    // Adds a row; `file` is the raw language file (decoded here).
    void addLanguage(std::string_view file, const std::string& iconLabel, const std::string& shortCode,
                     const std::string& longName);
    // The stored row (when it agrees with the stored code), else the stored code, else the
    // device language, else row 0; then the language change to it.
    void loadCookiesOrUseOSlangOrSetDefault();

    // Writes the localized, fitted text of dicKey into tf; the first call binds the field.
    void locText(const rt::Ref<rt::TextField>& tf, const std::string& dicKey, int maxLine = 3,
                 bool setY = true, const std::string& toCase = CASE_NO, bool toCenter = true);
    void lcTxt(const rt::Ref<rt::TextField>& tf, const std::string& dicKey, int maxLine = 3,
               const std::string& toCase = CASE_NO) {
        locText(tf, dicKey, maxLine, true, toCase, true);
    }
    // Fits a plain text into tf: bold, shrinking from `size` (-1: the field's own size) and
    // breaking at blanks until it fits the field's box in at most maxLine lines, but never
    // below MIN_FIT_SIZE.
    static constexpr int MIN_FIT_SIZE = 6;
    void writeInArea(const rt::Ref<rt::TextField>& tf, const std::string& str, int maxLine = 1, int size = -1,
                     bool toCenter = true, bool setY = true, bool fromLoc = false);
    void redrawTextFieldsText();
    void redrawAreas();

    // What callers and tests read.
    const LocLanguage* langNow() const { return _langNow.get(); }
    int langNowIndex() const;
    const std::vector<std::shared_ptr<LocLanguage>>& languages() const { return _arrLang; }
    double dSclX() const { return _dSclX; }
    int sizeCorrection(const std::string& code) const;
    size_t boundFieldCount() const { return _redrawList.order.size(); }
    size_t areaFieldCount() const { return _redrawListAreas.order.size(); }
    // The case mode in the rules of a language (a tag: "tr", "en-us"; empty: the default rules).
    static std::string applyCase(const std::string& text, const std::string& toCase,
                                 const std::string& lang = "");

  protected:
    LocalizationBase();
    void changeLang(const std::shared_ptr<LocLanguage>& row);
    // Hooks of the copies: a row was added; the language changed (after the rewrite).
    virtual void languageAdded(const std::shared_ptr<LocLanguage>& row) { (void)row; }
    virtual void languageChanged(const LocLanguage& row) { (void)row; }

    struct Binding {
        std::string key;
        int middle = 0;
        int maxLine = 3;
        std::string toCase;
        int startSize = 0;
        bool toCenter = true;
    };
    struct AreaRecord {
        double middle = 0;
        int maxLine = 1;
        int startSize = 0;
        bool toCenter = true;
    };
    // A remembered field. The engine never keeps a field alive: a field that has gone is
    // dropped at the next redraw pass.
    template <class Rec>
    struct Entry {
        rt::WeakRef<rt::TextField> field;
        const rt::TextField* raw = nullptr;
        std::optional<Rec> rec;
    };
    template <class Rec>
    struct FieldList {
        std::vector<std::shared_ptr<Entry<Rec>>> order;
        std::unordered_map<const rt::TextField*, std::shared_ptr<Entry<Rec>>> byField;
        std::shared_ptr<Entry<Rec>> find(const rt::TextField* f);
        std::shared_ptr<Entry<Rec>> add(const rt::Ref<rt::TextField>& f);
        void drop(size_t index);
    };

    std::vector<std::shared_ptr<LocLanguage>> _arrLang;
    std::shared_ptr<LocLanguage> _langNow;
    FieldList<Binding> _redrawList;          // with _redrawListParam: the bindings
    FieldList<AreaRecord> _redrawListAreas;  // with _redrawListParamAreas: the area records
    std::map<std::string, int> _langSizeAdditive;
    double _dSclX = 1;

  private:
    int claclLen(rt::TextField& tf, const rt::TextFormat& fmt, int maxLine);
    size_t guessFirstTooWide(const rt::TextField& tf, size_t lineChars, size_t most, int wc) const;
};

}  // namespace game
