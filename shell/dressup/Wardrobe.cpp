/*
 * Arms the item buttons of the page shown and turns a tap into a call on the root.
 * setVariable_func copies the page's ranges from the tables into the members, and start_func adds
 * listeners from those members, so the ranges must be set first. touch_function keeps the tapped
 * item in str, which applay_func reads later to put that item on.
 */
#include "shell/dressup/Wardrobe.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"

namespace game {

Wardrobe::Wardrobe() : figure_(figureOfExtra(symbol() ? symbol()->extra : rt::Value())) {
    auto plain = [this](const std::string& name, void (Wardrobe::*fn)()) {
        defineMember(name, [this, fn](const std::vector<rt::Value>&) {
            (this->*fn)();
            return rt::Value();
        });
    };
    plain(isHorse() ? "setVariable_func1" : "setVariable_func", &Wardrobe::setVariable_func);
    plain(isHorse() ? "applay_func1" : "applay_func", &Wardrobe::applay_func);
    plain("start_func", &Wardrobe::start_func);
    // Every entry of frame 1 (the screen's entry, or tab 1 pressed) arms the page a little later,
    // once the page clip has settled; the delay dies with the wardrobe.
    addFrameScript(1, [this] {
        stop();
        rt::Runtime::current().clock().setTimeout([this] { setVariable_func(); }, 10, this);
    });
}

rt::Ref<rt::MovieClip> Wardrobe::page() const {
    return rt::child<rt::MovieClip>(this, "p");
}

// When the page clip or its table row is missing, the ranges keep their old values and nothing is
// armed.
void Wardrobe::setVariable_func() {
    auto p = page();
    if (!p) return;
    const WardrobePage* row = tables().page(currentFrame(), p->currentFrame());
    if (!row) return;
    start_v = row->first;
    end_v = row->last;
    start_ad = row->firstAd;
    end_ad = row->lastAd;
    start_func();
}

void Wardrobe::start_func() {
    auto p = page();
    if (!p) return;
    for (int n = start_v; n <= end_v; ++n) {
        auto button = rt::child<rt::MovieClip>(p, "a" + std::to_string(n));
        if (!button) continue;
        button->buttonMode = true;
        button->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("touch_function", this),
                                 [this](rt::Event& e) { touch_function(e); });
    }
}

void Wardrobe::touch_function(rt::Event& e) {
    auto button = e.currentTargetAs<rt::DisplayObject>();
    if (!button || button->name().size() < 2) return;
    str = button->name().substr(1);
    int category = currentFrame();
    auto* r = root();
    if (!r) return;
    r->set("frame_var", category);
    double item = rt::parseInt(str.get());
    // NaN alone differs from itself, so a name with no number after its first letter counts as not
    // free. Button a17 gives item 17.
    if (item == item && tables().isFree(category, int(item))) {
        r->call(isHorse() ? "wearItem2" : "wearItem1", {category, int(item)});
    } else if (r->hasCallable("ad_panel_func")) {
        r->call("ad_panel_func");
    }
}

void Wardrobe::applay_func() {
    // There is no isFree test here: the studio calls this after an unlock, to wear an item that a
    // tap alone would have sent to the offer.
    double item = rt::parseInt(str.get());
    auto* r = root();
    if (!r || item != item) return;
    r->call(isHorse() ? "wearItem2" : "wearItem1", {currentFrame(), int(item)});
}

}  // namespace game
