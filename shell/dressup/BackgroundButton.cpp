/*
 * Each press on bg_btn moves the background one frame on and records the new frame in the DressUp
 * state that the screens draw from.
 */
#include "shell/dressup/BackgroundButton.h"

#include "runtime/events/Event.h"
#include "shell/Main.h"
#include "shell/dressup/DressUp.h"

namespace game {

BackgroundButton::BackgroundButton() {
    addFrameScript(1, [this] {
        stop();
        if (auto button = rt::child(this, "bg_btn"))
            button->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("bgHandler", this),
                                     [this](rt::Event&) { bgHandler(); });
    });
}

void BackgroundButton::bgHandler() {
    auto* r = dynamic_cast<Main*>(root());
    if (!r) return;
    auto save = rt::need(r, "save_mc");
    auto bg = rt::need<rt::MovieClip>(save, "bg_mc");
    // With 5 frames, 4 goes to 5 and 5 wraps to 1.
    bg->gotoAndStop(bg->currentFrame() < bg->totalFrames() ? bg->currentFrame() + 1 : 1);
    auto& dress = r->dressUp();
    // A flag left set could make initFigure bring back that slot's background over the one chosen
    // here.
    for (int n = 1; n <= 4; ++n) {
        dress.la[n] = false;
        dress.pa[n] = false;
    }
    dress.bgFlag = bg->currentFrame();
    auto stand = rt::need(rt::need(rt::need(save, "person_mc"), "st_mc"), "yy_mc");
    if (auto* clip = dynamic_cast<rt::MovieClip*>(stand.get())) clip->gotoAndStop(dress.bgFlag.get());
}

}  // namespace game
