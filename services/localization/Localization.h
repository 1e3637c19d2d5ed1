#pragma once
// The game's localization engine: the shared engine plus the language menu it owns.
#include <string>

#include "runtime/core/Object.h"
#include "services/localization/LocalizationBase.h"

namespace game {

class McComboBox;

class Localization : public LocalizationBase {
  public:
    static inline const std::string VERSION_TRACE = "[Localization v1.73]";

    // The menu's number of columns and alignment (the game passes 2 and MENU_ALIGNMENT_LEFT).
    Localization(int flagColumnNum, const std::string& alignment);
    ~Localization() override;

    // Rewrites every field first, then gives the menu's clip (for the shell to place), its
    // buttons made.
    const rt::Ref<McComboBox>& mcComboBox();
    // The menu, its buttons made, without the rewrite.
    const rt::Ref<McComboBox>& menu() const;

  protected:
    void languageAdded(const std::shared_ptr<LocLanguage>& row) override;
    void languageChanged(const LocLanguage& row) override;

    rt::Ref<McComboBox> _mcComboBox;
};

}  // namespace game
