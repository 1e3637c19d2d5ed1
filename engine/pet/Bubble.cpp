/*
 * Picks a foam bubble's face by sending its child clip to the frame of that number and holding it
 * there.
 */
#include "engine/pet/Bubble.h"

#include "runtime/display/DisplayObjectContainer.h"

namespace game {

Bubble::Bubble() {
    addFrameScript(1, [this] {
        setMouseEnabled(false);
        setMouseChildren(false);
    });
}

void Bubble::setShowNum(int n) {
    num_ = n;
    rt::need<rt::MovieClip>(this, "content")->gotoAndStop(n);
}

void Bubble::remove() {
    if (parent()) parent()->removeChild(this);
}

}  // namespace game
