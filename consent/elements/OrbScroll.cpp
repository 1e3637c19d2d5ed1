/*
 * Turns presses and drags on a clip into a birth year from 100 years ago up to now. The clip
 * exists only once the element is added, which also hooks the frame, press and stage-release
 * listeners. A press sets the mode and clears the movement sum, an arrow also stepping at once.
 * The frame handler then feeds the sum and, past the threshold, asks for a step of one year, which
 * clamps the year and redraws the text. Disposal takes the same listeners off again.
 */
#include "consent/elements/OrbScroll.h"

#include <algorithm>

#include "consent/elements/ElementKeys.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/platform/Device.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

OrbScroll::OrbScroll() {
    currentYear_ = rt::Capabilities::year();
    yearUser = currentYear_ - ageAdult_;
    on(rt::Event::ADDED, this, &OrbScroll::added);
}

bool OrbScroll::setKey(const std::string& key, const rt::Value& value) {
    if (key == "ageAdult")
        setAgeAdult(intKey(value, key));
    else if (key == "yearUser")
        setYearUser(intKey(value, key));
    else if (key == "userAge" || key == "yearMoved")
        readOnlyKey(key);
    else
        return OrbEf::setKey(key, value);
    return true;
}

bool OrbScroll::getKey(const std::string& key, rt::Value& out) const {
    if (key == "yearUser")
        out = yearUser;
    else if (key == "yearMoved")
        out = yearMoved;
    else if (key == "userAge")
        out = userAge();
    else if (key == "ageAdult")
        writeOnlyKey(key);
    else
        return OrbEf::getKey(key, out);
    return true;
}

rt::Ref<rt::DisplayObject> OrbScroll::part(const std::string& name) const {
    return name == "mc" ? mc_ : nullptr;
}

// Added to the popup (ADDED also bubbles up from the clip's own children: only the element's
// own counts, once).
void OrbScroll::added(rt::Event& e) {
    if (e.target() != this || mc_ || disposed()) return;
    mc_ = elementClip("McScroll", "mc");
    addChild(mc_);
    on(rt::Event::ENTER_FRAME, this, &OrbScroll::tick);
    on(rt::MouseEvent::MOUSE_DOWN, this, &OrbScroll::downOnElement);
    // Heard on the stage, since the pointer may be released outside the element; a drag or a held
    // arrow would otherwise go on.
    rt::Runtime::current().stage().on(rt::MouseEvent::MOUSE_UP, this, &OrbScroll::upAnywhere);
    if (auto up = rt::child<rt::MovieClip>(mc_.get(), "btnUp")) {
        // The key with its owner lets dispose() find the lambda again. The lambda holds a bare
        // this, so it must not outlast the element.
        up->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("OrbScroll.up", this),
                             [this](rt::Event&) {
                                 mode_ = Mode::ArrowUp;
                                 sum_ = 0;
                                 yearMove(-1);
                             });
    }
    if (auto down = rt::child<rt::MovieClip>(mc_.get(), "btnDown")) {
        down->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("OrbScroll.down", this),
                               [this](rt::Event&) {
                                   mode_ = Mode::ArrowDown;
                                   sum_ = 0;
                                   yearMove(1);
                               });
    }
    currentYear_ = rt::Capabilities::year();
    yearUser = currentYear_ - ageAdult_;
    draw(true);
}

void OrbScroll::setAgeAdult(int age) {
    ageAdult_ = std::clamp(age, MIN_AGE_ADULT, MAX_AGE_ADULT);
    // A new age offers a new year: 16 in the year 2024 gives 2008, drawn as 2008, "---", 2009.
    yearUser = currentYear_ - ageAdult_;
    draw(true);
}

void OrbScroll::setYearUser(int year) {
    // In 2024 the range is 1924 to 2024, which keeps userAge() within 0 and 100.
    yearUser = std::clamp(year, currentYear_ - MAX_YEARS_BACK, currentYear_);
    draw(false);
}

void OrbScroll::yearMove(int step) {
    // Until the first step the offered year stands on the top line, so a step up only brings it to
    // the middle: 2008 stays 2008. A first step down does count and gives 2009.
    if (!yearMoved && step < 0) step = 0;
    yearMoved = true;
    setYearUser(yearUser + step);
}

// Three lines, each ended by a line break: the years before and after the chosen one, a line
// left empty for a year out of range. The first drawing offers the year on top, "---" below.
void OrbScroll::draw(bool first) {
    // The setters may run before there is a clip; added() draws once it is made.
    if (!mc_) return;
    auto txt = rt::child<rt::TextField>(mc_.get(), "txt");
    if (!txt) return;
    auto year = [&](int y) {
        return y >= currentYear_ - MAX_YEARS_BACK && y <= currentYear_ ? std::to_string(y) : std::string();
    };
    if (first)
        txt->setText(year(yearUser) + "\n---\n" + year(yearUser + 1) + "\n");
    else
        txt->setText(year(yearUser - 1) + "\n" + year(yearUser) + "\n" + year(yearUser + 1) + "\n");
}

void OrbScroll::downOnElement(rt::MouseEvent&) {
    // A press on an arrow has already set its mode when it bubbles up to here, and must not turn
    // into a drag.
    if (mode_ != Mode::Idle || disposed()) return;
    mode_ = Mode::Drag;
    sum_ = 0;
    anchor_ = pointerY();
}

void OrbScroll::upAnywhere() {
    mode_ = Mode::Idle;
}

// A pointer held away from the anchor adds its distance every tick, and every step anchors
// afresh: dragging upwards goes to earlier years.
void OrbScroll::tick() {
    switch (mode_) {
        case Mode::Idle:
            return;
        case Mode::Drag:
            // With the anchor at 300 and the pointer held at 290 the sum goes 10, 20, 30: the
            // third tick passes 21 and steps one year back.
            sum_ += anchor_ - pointerY();
            break;
        case Mode::ArrowUp:
            // Seven ticks make 21, which is not above STEP_SUM; the eighth makes 24 and steps.
            sum_ += ARROW_SPEED;
            break;
        case Mode::ArrowDown:
            sum_ -= ARROW_SPEED;
            break;
    }
    if (sum_ > STEP_SUM) {
        sum_ = 0;
        anchor_ = pointerY();
        yearMove(-1);
    } else if (sum_ < -STEP_SUM) {
        sum_ = 0;
        anchor_ = pointerY();
        yearMove(1);
    }
}

double OrbScroll::pointerY() const {
    return rt::Runtime::current().stage().mouseY();
}

void OrbScroll::dispose() {
    OrbEf::dispose();
    off(rt::Event::ENTER_FRAME, this, &OrbScroll::tick);
    off(rt::MouseEvent::MOUSE_DOWN, this, &OrbScroll::downOnElement);
    off(rt::Event::ADDED, this, &OrbScroll::added);
    // The stage outlives the element, so a listener left on it would call into a disposed
    // scroller.
    rt::Runtime::current().stage().off(rt::MouseEvent::MOUSE_UP, this, &OrbScroll::upAnywhere);
    if (mc_) {
        if (auto up = rt::child<rt::MovieClip>(mc_.get(), "btnUp")) up->removeListenersOf(this);
        if (auto down = rt::child<rt::MovieClip>(mc_.get(), "btnDown")) down->removeListenersOf(this);
        removeChild(mc_);
        mc_.reset();
    }
    mode_ = Mode::Idle;
}

}  // namespace game
