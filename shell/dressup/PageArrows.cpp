/*
 * Wires the two arrow buttons to one shared page turn, which moves the parent wardrobe's clip p by
 * a frame, re-arms the page through setVariable_func and then calls the root's badge refresh for
 * that figure.
 */
#include "shell/dressup/PageArrows.h"

#include "runtime/core/Trace.h"
#include "shell/dressup/Wardrobe.h"

namespace game {

PageArrows::PageArrows() {
    addFrameScript(1, [this] {
        stop();
        for (const char* name : {"next_btn", "prev_btn"}) {
            auto button = rt::child(this, name);
            if (!button) continue;
            bool next = std::string(name) == "next_btn";
            button->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed(name, this),
                                     [this, next](rt::Event&) { next ? nextHandler() : prevHandler(); });
        }
    });
}

void PageArrows::nextHandler() {
    turn(1);
}

void PageArrows::prevHandler() {
    turn(-1);
}

// Only the sign of step counts. With 6 pages, a step forward from frame 6 goes to 1 and a step
// back from frame 1 goes to 6. Under any parent but a Wardrobe nothing happens.
void PageArrows::turn(int step) {
    auto* wardrobe = dynamic_cast<Wardrobe*>(parent());
    if (!wardrobe) return;
    rt::absorb([&] {
        auto p = rt::need<rt::MovieClip>(wardrobe, "p");
        int frame = p->currentFrame(), last = p->totalFrames();
        if (step > 0)
            p->gotoAndStop(frame < last ? frame + 1 : 1);
        else
            p->gotoAndStop(frame > 1 ? frame - 1 : last);
    });
    // Arming and the badge refresh run whatever happened to the page.
    wardrobe->setVariable_func();
    if (auto* r = root()) {
        std::string refresh = wardrobe->isHorse() ? "ad_call_aftr1" : "ad_call_aftr";
        if (r->hasCallable(refresh)) r->call(refresh);
    }
}

}  // namespace game
