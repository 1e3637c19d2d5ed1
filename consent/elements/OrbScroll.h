#pragma once
// The element of prefix "scroll": the birth-year scroller. Its clip mc (the library's McScroll:
// the arrows btnUp and btnDown and the three-line text txt) shows the year before, the chosen
// year and the year after. The up arrow and dragging upwards go to earlier years, the down arrow
// and dragging downwards to later ones; a held arrow steps every 8 ticks. The first step up only
// brings the offered year (current year - ageAdult) into the middle line. The year stays within
// the last 100 years up to the current one (the device clock's, rt::Capabilities::year()).
// Fields a description reads: yearUser (also written), yearMoved, userAge; ageAdult (13..21) is
// write only. The clip is made when the element is added to the popup, before its keys apply.
//   scroll_year:{ ageAdult:'16', x:'-130', y:'-120' }
#include <string>

#include "consent/elements/OrbEf.h"

namespace rt {
class MovieClip;
class MouseEvent;
}  // namespace rt

namespace game {

class OrbScroll : public OrbEf {
  public:
    static constexpr int STEP_SUM = 21;    // the movement sum that makes one step
    static constexpr int ARROW_SPEED = 3;  // what a held arrow adds to the sum each tick
    static constexpr int MAX_YEARS_BACK = 100;
    static constexpr int MIN_AGE_ADULT = 13, MAX_AGE_ADULT = 21;

    OrbScroll();
    std::string className() const override { return "OrbScroll"; }

    bool setKey(const std::string& key, const rt::Value& value) override;
    bool getKey(const std::string& key, rt::Value& out) const override;
    rt::Ref<rt::DisplayObject> part(const std::string& name) const override;

    int yearUser = 0;
    bool yearMoved = false;
    int userAge() const { return currentYear_ - yearUser; }
    void setAgeAdult(int age);
    void setYearUser(int year);
    // A step of -1 (an earlier year) or +1 (a later one).
    void yearMove(int step);
    const rt::Ref<rt::MovieClip>& mc() const { return mc_; }

    void dispose() override;

  private:
    enum class Mode { Idle, Drag, ArrowUp, ArrowDown };
    void added(rt::Event& e);
    void draw(bool first);
    void tick();
    void downOnElement(rt::MouseEvent& e);
    void upAnywhere();
    double pointerY() const;

    rt::Ref<rt::MovieClip> mc_;
    int currentYear_ = 0;
    int ageAdult_ = 18;
    Mode mode_ = Mode::Idle;
    double sum_ = 0, anchor_ = 0;
};

}  // namespace game
