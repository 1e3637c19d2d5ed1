/*
 * Collects a typed age in entry_ and derives the number, the validity flag and the display from
 * it. Being added to the popup builds the clip and wires its buttons; a press then changes entry_
 * and calls updAge, which recomputes the rest. The set-up of the buttons and the shown text are
 * virtual, so a derived keypad reuses the same path.
 */
#include "consent/elements/OrbAge9Btn.h"

#include <algorithm>

#include "consent/elements/ElementKeys.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

OrbAge9Btn::OrbAge9Btn() {
    on(rt::Event::ADDED, this, &OrbAge9Btn::added);
}

bool OrbAge9Btn::setKey(const std::string& key, const rt::Value& value) {
    if (key == "ageAdult") {
        ageAdult_ = std::clamp(intKey(value, key), MIN_AGE_ADULT, MAX_AGE_ADULT);
        updAge();
    } else if (key == "yearUser" || key == "userAge" || key == "correctValue") {
        readOnlyKey(key);
    } else {
        return OrbEf::setKey(key, value);
    }
    return true;
}

bool OrbAge9Btn::getKey(const std::string& key, rt::Value& out) const {
    if (key == "yearUser" || key == "userAge")
        out = yearUser;
    else if (key == "correctValue")
        out = correctValue;
    else if (key == "ageAdult")
        writeOnlyKey(key);
    else
        return OrbEf::getKey(key, out);
    return true;
}

rt::Ref<rt::DisplayObject> OrbAge9Btn::part(const std::string& name) const {
    return name == "mc" ? mc_ : nullptr;
}

// Added to the popup (ADDED also bubbles up from the clip's children: only the element's own
// counts, once).
void OrbAge9Btn::added(rt::Event& e) {
    if (e.target() != this || mc_ || disposed()) return;
    // Made here and not in the constructor, where the call to symbol() would not reach a derived
    // class's override.
    mc_ = elementClip(symbol(), "mc");
    addChild(mc_);
    setUpButtons();
    updAge();
}

void OrbAge9Btn::setUpButtons() {
    for (char d = '9'; d >= '0'; --d) {
        auto button = rt::child<rt::MovieClip>(mc_.get(), std::string("b") + d);
        // Without a b7, for example, b9 and b8 work, b6 to b0 stay unwired and bb is still wired.
        if (!button) break;  // the set-up ends at the first button missing
        wire(button, std::string(1, d), [this, d] { type(d); });
    }
    if (auto bb = rt::child<rt::MovieClip>(mc_.get(), "bb")) wire(bb, "\u2190", [this] { back(); });
}

void OrbAge9Btn::wire(const rt::Ref<rt::MovieClip>& button, const std::string& label,
                      std::function<void()> press) {
    if (auto txt = rt::child<rt::TextField>(button.get(), "txt")) {
        txt->setText(label);
        txt->setMouseEnabled(false);
    }
    // Registered with this as owner, which is how dispose finds it again through
    // removeListenersOf.
    button->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("OrbAge.press", this),
                             [this, press = std::move(press)](rt::Event&) {
                                 if (!disposed()) press();
                             });
}

void OrbAge9Btn::type(char digit) {
    if (entry_.size() >= 2) return;
    entry_ += digit;
    updAge();
}

void OrbAge9Btn::back() {
    if (entry_.empty()) return;
    entry_.pop_back();
    updAge();
}

void OrbAge9Btn::updAge() {
    // With at most two digits stoi stays in range: "07" gives 7 and is valid, "00" gives 0 and is
    // wrong, and an empty entry gives 0 without being wrong.
    yearUser = entry_.empty() ? 0 : std::stoi(entry_);
    correctValue = 0;
    bool wrong = !entry_.empty() && (yearUser < 1 || yearUser > 99);
    if (!entry_.empty() && !wrong) correctValue = 1;
    if (!mc_) return;
    if (auto txt = rt::child<rt::TextField>(mc_.get(), "txt_age")) {
        txt->setText(shown());
        txt->setTextColor(wrong ? WRONG_COLOUR : TYPED_COLOUR);
    }
}

void OrbAge9Btn::dispose() {
    OrbEf::dispose();
    off(rt::Event::ADDED, this, &OrbAge9Btn::added);
    if (mc_) {
        // The press listeners sit on the clip's direct children; resetting mc_ afterwards lets a
        // second call skip this block.
        for (int i = 0; i < mc_->numChildren(); ++i) mc_->getChildAt(i)->removeListenersOf(this);
        removeChild(mc_);
        mc_.reset();
    }
}

}  // namespace game
