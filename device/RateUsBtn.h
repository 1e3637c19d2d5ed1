#pragma once
// The rate-us button (library symbol "RateUsBtn", placed as the title's rateus_btn). When it
// first comes on the stage it hides itself on the rate box's "didRate" and
// "reviewLimitReached" and sets its own visibility: with adverts supported, visible unless
// this version is rated or the review limit is reached; without, visible. A press asks the
// root's rate box for its dialog.
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class RateBoxExample;

class RateUsBtn : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "RateUsBtn";
    RateUsBtn();

  private:
    void addedToStage();
    void pressed();
    void hideSelf() { setVisible(false); }
    rt::Ref<RateBoxExample> rateBox() const;
    bool wired_ = false;
};

}  // namespace game
