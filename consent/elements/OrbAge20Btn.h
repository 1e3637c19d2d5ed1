#pragma once
// The element of prefix "agebtns20": the age buttons. Its clip mc (the library's McAge20) has the
// buttons b0 to b19 that it holds, the back key bb and the display txt_age; the button bN offers
// the age 19 - N, and 18 is offered as "18+", so b1 to b18 offer 18+ down to 1. A press takes the
// button's age, the back key clears it; the display and the fields are the keypad's (OrbAge9Btn),
// with "+" shown after 18.
//   agebtns20_age:{ x:'-290', y:'-170' }
#include <string>

#include "consent/elements/OrbAge9Btn.h"

namespace game {

class OrbAge20Btn : public OrbAge9Btn {
  public:
    std::string className() const override { return "OrbAge20Btn"; }

  protected:
    std::string symbol() const override { return "McAge20"; }
    void setUpButtons() override;
    void back() override;
    std::string shown() const override { return entry_ == "18" ? entry_ + "+" : entry_; }
};

}  // namespace game
