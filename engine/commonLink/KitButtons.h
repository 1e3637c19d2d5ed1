#pragma once
// The horse game's small localized buttons, placed on the stage clip by instance name. Each
// labels its child text field `txt` once, when it is made (one line, upper case, in the
// language of the shared localization object), shows the hand cursor and takes the pointer
// for its whole content. Only BtnRateUs and BtnMoreGame react by themselves: they post their
// event on the game bus; the others are wired by the code that uses them.
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "services/localization/LocalizationGAMETITLE.h"

namespace game {

class KitButton : public rt::MovieClip {
  public:
    explicit KitButton(std::string textKey) : textKey_(std::move(textKey)) {}
    void afterConstruct() override;
    const std::string& textKey() const { return textKey_; }

  private:
    std::string textKey_;
};

class BtnNext : public KitButton {
  public:
    static inline const std::string SYMBOL = "BtnNext";
    BtnNext();  // its timeline stops each time it enters frame 1
};

class BtnReplay : public KitButton {
  public:
    static inline const std::string SYMBOL = "BtnReplay";
    BtnReplay() : KitButton(LocalizationGAMETITLE::IDS_TR_REPLAY) {}
};

class BtnShow : public KitButton {
  public:
    static inline const std::string SYMBOL = "BtnShow";
    BtnShow() : KitButton(LocalizationGAMETITLE::IDS_TR_SHOW) {}
};

class Load_btn1 : public KitButton {
  public:
    static inline const std::string SYMBOL = "Load_btn1";
    Load_btn1() : KitButton(LocalizationGAMETITLE::IDS_TR_LOAD) {}
};

class Save_btn1 : public KitButton {
  public:
    static inline const std::string SYMBOL = "Save_btn1";
    Save_btn1() : KitButton(LocalizationGAMETITLE::IDS_TR_SAVE) {}
};

class BtnRateUs : public KitButton {
  public:
    static inline const std::string SYMBOL = "BtnRateUs";
    BtnRateUs();
};

class BtnMoreGame : public KitButton {
  public:
    static inline const std::string SYMBOL = "BtnMoreGame";
    BtnMoreGame();
};

}  // namespace game
