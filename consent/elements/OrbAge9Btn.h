#pragma once
// The element of prefix "agebtns9": the age keypad. Its clip mc (the library's McAge9) has the
// digit buttons b0 to b9, the back key bb and the display txt_age. An age of at most two digits
// is typed; the display shows it in grey, or in red when it is no age from 1 to 99. Fields a
// description reads: yearUser and userAge (the typed number, 0 while nothing is typed) and
// correctValue (1 for an age from 1 to 99); ageAdult (13..21) is write only and only checks the
// entry again. The clip is made when the element is added to the popup, before its keys apply.
//   agebtns9_age:{ x:'-170', y:'-160' }
#include <cstdint>
#include <functional>
#include <string>

#include "consent/elements/OrbEf.h"

namespace rt {
class MovieClip;
}

namespace game {

class OrbAge9Btn : public OrbEf {
  public:
    static constexpr uint32_t TYPED_COLOUR = 0xCBCBCB, WRONG_COLOUR = 0xFF0000;
    static constexpr int MIN_AGE_ADULT = 13, MAX_AGE_ADULT = 21;

    OrbAge9Btn();
    std::string className() const override { return "OrbAge9Btn"; }

    bool setKey(const std::string& key, const rt::Value& value) override;
    bool getKey(const std::string& key, rt::Value& out) const override;
    rt::Ref<rt::DisplayObject> part(const std::string& name) const override;

    int yearUser = 0;
    int correctValue = 0;
    int userAge() const { return yearUser; }
    const std::string& entry() const { return entry_; }
    const rt::Ref<rt::MovieClip>& mc() const { return mc_; }

    void dispose() override;

  protected:
    virtual std::string symbol() const { return "McAge9"; }
    // Labels the buttons and wires their presses.
    virtual void setUpButtons();
    virtual void back();
    // The entry as the display shows it.
    virtual std::string shown() const { return entry_; }
    // Checks the entry: the number, its colour on the display and correctValue.
    void updAge();
    void wire(const rt::Ref<rt::MovieClip>& button, const std::string& label, std::function<void()> press);

    std::string entry_;

  private:
    void added(rt::Event& e);
    void type(char digit);

    rt::Ref<rt::MovieClip> mc_;
    int ageAdult_ = 18;
};

}  // namespace game
