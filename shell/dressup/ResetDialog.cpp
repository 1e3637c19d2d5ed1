/*
 * Answers a yes/no question: the frame 1 script wires both buttons, and each answer removes its
 * own listener and plays the parent container on from CLOSE_FRAME.
 */
#include "shell/dressup/ResetDialog.h"

#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "services/localization/RootText.h"
#include "shell/Main.h"
#include "shell/dressup/DressUp.h"

namespace game {

namespace {
// Shared ids let yesGame and noGame remove exactly the listener that the frame script added.
const rt::ListenerId kYes = rt::ListenerId::keyed("yesGame"), kNo = rt::ListenerId::keyed("noGame");
}

ResetDialog::ResetDialog() {
    addFrameScript(1, [this] {
        stop();
        if (auto yes = rt::child<rt::Sprite>(this, "yes_btn")) {
            yes->buttonMode = true;
            yes->addEventListener(rt::MouseEvent::MOUSE_DOWN, kYes, [this](rt::Event&) { yesGame(); });
        }
        if (auto no = rt::child<rt::Sprite>(this, "no_btn")) {
            no->buttonMode = true;
            no->addEventListener(rt::MouseEvent::MOUSE_DOWN, kNo, [this](rt::Event&) { noGame(); });
        }
        rootLocText(root(), this, "txt", "IDS_TR_RESET", 2, true, "caseUp");
    });
}

rt::MovieClip* ResetDialog::container() const {
    return dynamic_cast<rt::MovieClip*>(parent());
}

void ResetDialog::yesGame() {
    // The root's label picks the record to reset. On a label other than PERSON or HORSE nothing is
    // reset, yet the box still closes.
    if (auto* r = dynamic_cast<Main*>(root())) {
        if (r->currentFrameLabel() == Main::PERSON)
            r->dressUp().resetGame11();
        else if (r->currentFrameLabel() == Main::HORSE)
            r->dressUp().resetGame21();
    }
    if (auto yes = rt::child(this, "yes_btn")) yes->removeEventListener(rt::MouseEvent::MOUSE_DOWN, kYes);
    if (auto* box = container()) box->gotoAndPlay(CLOSE_FRAME);
}

void ResetDialog::noGame() {
    rt::absorb([this] {
        auto* box = container();
        // Off the open frame the press is dropped before the listener is removed, so No still
        // answers once frame 16 is reached.
        if (!box || box->currentFrame() != OPEN_FRAME) return;
        if (auto no = rt::child(this, "no_btn")) no->removeEventListener(rt::MouseEvent::MOUSE_DOWN, kNo);
        box->gotoAndPlay(CLOSE_FRAME);
    });
}

}  // namespace game
