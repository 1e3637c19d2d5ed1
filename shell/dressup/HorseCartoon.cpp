/*
 * Runs each of the two stops as the same cycle: wait() halts the timeline and arms the item,
 * pickUp() starts the drag, letGo() starts the flight, and arrive() puts the item back and plays
 * on. The public handlers only bind these steps to the carrot or the apple. The item's starting
 * place and scale pass from wait() to arrive() as dynamic properties on the item itself.
 */
#include "shell/dressup/HorseCartoon.h"

#include "runtime/core/Trace.h"
#include "runtime/tween/Tween.h"
#include "shell/Main.h"

namespace game {

namespace {
// Keyed ids let letGo() remove the very listeners that wait() added as lambdas.
const rt::ListenerId kDown = rt::ListenerId::keyed("cartoonDown"), kUp = rt::ListenerId::keyed("cartoonUp");
}

HorseCartoon::HorseCartoon() {
    addFrameScript(FIRST_STOP,
                   [this] { wait(kCarrot, &HorseCartoon::cHandler1, &HorseCartoon::upHandler1); });
    addFrameScript(SECOND_STOP, [this] { wait(kApple, &HorseCartoon::sHandler1, &HorseCartoon::upHandler); });
}

void HorseCartoon::wait(const Piece& piece, void (HorseCartoon::*down)(), void (HorseCartoon::*up)()) {
    if (auto* r = dynamic_cast<Main*>(root())) r->playEffect(r->horse2Sound.get());
    stop();
    auto item = rt::child<rt::MovieClip>(this, piece.item);
    if (!item) return;
    // Saved before any drag, because the drag and the flight overwrite position and scale and
    // arrive() needs the old values.
    item->set("x1", item->x());
    item->set("y1", item->y());
    item->set("sx1", item->scaleX());
    item->set("sy1", item->scaleY());
    item->setVisible(true);
    item->buttonMode = true;
    item->gotoAndStop(1);
    if (auto hint = rt::child(item, "jt_mc")) hint->setVisible(true);
    item->addEventListener(rt::MouseEvent::MOUSE_DOWN, kDown, [this, down](rt::Event&) { (this->*down)(); });
    item->addEventListener(rt::MouseEvent::MOUSE_UP, kUp, [this, up](rt::Event&) { (this->*up)(); });
}

void HorseCartoon::cHandler1() {
    pickUp(kCarrot.item);
}
void HorseCartoon::sHandler1() {
    pickUp(kApple.item);
}
void HorseCartoon::upHandler1() {
    letGo(kCarrot, &HorseCartoon::okFun);
}
void HorseCartoon::upHandler() {
    letGo(kApple, &HorseCartoon::okFun1);
}
void HorseCartoon::okFun() {
    arrive(kCarrot);
}
void HorseCartoon::okFun1() {
    arrive(kApple);
}

void HorseCartoon::pickUp(const char* name) {
    auto item = rt::child<rt::MovieClip>(this, name);
    if (!item) return;
    item->startDrag();
    if (auto hint = rt::child(item, "jt_mc")) hint->setVisible(false);
    item->gotoAndStop(2);
    if (auto* r = dynamic_cast<Main*>(root())) r->soundHandler();
    item->setCacheAsBitmap(true);
    // The last child is drawn on top, so the dragged item passes over everything else in the
    // cartoon.
    setChildIndex(item, numChildren() - 1);
}

void HorseCartoon::letGo(const Piece& piece, void (HorseCartoon::*done)()) {
    auto item = rt::child<rt::MovieClip>(this, piece.item);
    auto spot = rt::child(this, piece.spot);
    if (!item || !spot) return;
    item->stopDrag();
    // One flight per pick-up: the item answers no pointer until it is home again.
    item->removeEventListener(rt::MouseEvent::MOUSE_DOWN, kDown);
    item->removeEventListener(rt::MouseEvent::MOUSE_UP, kUp);
    item->buttonMode = false;
    rt::TweenOptions o;
    o.ease = rt::Eases::backOut();
    // The tween lasts a second and must not keep the clip alive or call into a dead one, so a late
    // completion finds the weak reference empty and does nothing.
    rt::WeakRef<HorseCartoon> self = this->self<HorseCartoon>();
    o.onComplete = [self, done] {
        if (auto me = self.lock()) (me.get()->*done)();
    };
    rt::Tween::to(
        item, 1.0,
        {{"x", spot->x()}, {"y", spot->y()}, {"scaleX", spot->scaleX()}, {"scaleY", spot->scaleY()}},
        std::move(o));
}

void HorseCartoon::arrive(const Piece& piece) {
    rt::absorb([&] {
        auto item = rt::need<rt::MovieClip>(this, piece.item);
        item->gotoAndStop(1);
        item->setVisible(false);
        item->setCacheAsBitmap(false);
        // Back to the place and scale held before the pick-up, while the item is already hidden.
        item->setX(item->get("x1").toNumber());
        item->setY(item->get("y1").toNumber());
        item->setScaleX(item->get("sx1").toNumber());
        item->setScaleY(item->get("sy1").toNumber());
        rt::need<rt::MovieClip>(this, piece.joy)->gotoAndPlay(2);
    });
    play();
}

}  // namespace game
