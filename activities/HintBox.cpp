/*
 * Builds the hint picture from the library, holds its animation on the last frame and lets a press
 * replay it together with the picture's osv clip.
 */
#include "activities/HintBox.h"

#include "runtime/core/Runtime.h"
#include "runtime/events/Event.h"
#include "runtime/timeline/Library.h"

namespace game {

void HintBox::afterConstruct() {
    rt::MovieClip::afterConstruct();
    mc = std::dynamic_pointer_cast<rt::MovieClip>(rt::Runtime::current().library().create(PICTURES));
    if (mc) addChild(mc);
    on(rt::MouseEvent::MOUSE_DOWN, this, &HintBox::press);
    show();
}

void HintBox::show() {
    if (!mc) return;
    if (mc->frameOfLabel(name()) == 0) return;  // no hint of that name: nothing to show
    mc->gotoAndStop(name());
    anim = mc->numChildren() > 0 ? std::dynamic_pointer_cast<rt::MovieClip>(mc->getChildAt(0)) : nullptr;
    if (anim) anim->gotoAndStop(anim->totalFrames());
    playOsv();
}

void HintBox::press() {
    // With 40 frames a press is ignored before frame 30; a clip of ten frames or fewer can restart
    // at any moment.
    if (!anim || anim->currentFrame() < anim->totalFrames() - REPLAY_FRAMES) return;
    anim->gotoAndPlay(1);
    playOsv();
}

void HintBox::playOsv() {
    if (auto osv = mc ? rt::child<rt::MovieClip>(mc, "osv") : nullptr) osv->gotoAndPlay(1);
}

}  // namespace game
