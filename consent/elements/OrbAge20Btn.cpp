/*
 * Turns the digit keypad into one where a button gives a whole age; the inherited check and
 * display still follow a change.
 */
#include "consent/elements/OrbAge20Btn.h"

#include "runtime/timeline/MovieClip.h"

namespace game {

void OrbAge20Btn::setUpButtons() {
    for (int n = 19; n >= 0; --n) {
        auto button = rt::child<rt::MovieClip>(mc().get(), "b" + std::to_string(n));
        if (!button) continue;  // the buttons the clip lacks are skipped
        std::string label = std::to_string(19 - n) + (19 - n == 18 ? "+" : "");
        wire(button, label, [this, label] {
            // Replaces the entry, and the cut to two characters turns "18+" into "18".
            entry_ = label.substr(0, 2);
            updAge();
        });
    }
    if (auto bb = rt::child<rt::MovieClip>(mc().get(), "bb")) wire(bb, "\u2190", [this] { back(); });
}

void OrbAge20Btn::back() {
    if (entry_.empty()) return;
    entry_.clear();
    updAge();
}

}  // namespace game
