#pragma once
// A screen for trying the language menu on its own (glimmerfoal_screens --root LocMenuTestScreen
// with localization_menu.json beside it): its own localization object, the menu placed in the
// child `menuHolder`, and the text fields that the symbol's extra data binds to keys:
//   "extra": {"labels": {"FIELD": ["KEY", maxLine, "caseMode"], ...}}
#include <memory>

#include "runtime/timeline/MovieClip.h"

namespace game {

class LocalizationGAMETITLE;

class LocMenuTestScreen : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "LocMenuTestScreen";
    void afterConstruct() override;
    const std::shared_ptr<LocalizationGAMETITLE>& localization() const { return loc_; }

  private:
    std::shared_ptr<LocalizationGAMETITLE> loc_;
};

}  // namespace game
