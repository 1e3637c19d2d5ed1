#pragma once
// The publisher panel's copy of the localization engine: the same engine, store and files'
// format, without a language menu.
#include <string>

#include "services/localization/LocalizationBase.h"

namespace game {

class LocalizationOrb : public LocalizationBase {
  public:
    static inline const std::string VERSION_TRACE = "[LocalizationOrb v1.73]";

    // The arguments are those of the game's engine; this copy has no menu and ignores them.
    explicit LocalizationOrb(int flagColumnNum = 3, const std::string& alignment = MENU_ALIGNMENT_CENTER);
};

}  // namespace game
