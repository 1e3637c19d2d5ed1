/*
 * Tweens a button's scale up when the pointer enters and back when it leaves. setData() lets go of
 * the previous button before it takes the next, and both listeners end in tweenTo(), which does
 * nothing once the button is gone.
 */
#include "services/drag/ElasticBtnHelps.h"

#include "runtime/core/Error.h"
#include "runtime/display/Sprite.h"
#include "runtime/tween/Tween.h"

namespace game {

namespace {
const char* kOver = "ElasticBtnHelps.over";
const char* kOut = "ElasticBtnHelps.out";
}  // namespace

void ElasticBtnHelps::setData(const rt::Ref<rt::DisplayObject>& btn) {
    dispose();
    if (!btn) return;
    auto me = self<ElasticBtnHelps>();
    if (!me) throw rt::Error("ElasticBtnHelps is made with rt::make");
    m_btn = btn;
    m_initScaleX = btn->scaleX();
    m_initScaleY = btn->scaleY();
    // The goal is worked out from the stored scale, not the current one, so repeated entries do
    // not add up: a button registered at 0.5 grows to 0.55 each time.
    btn->addEventListener(rt::MouseEvent::MOUSE_OVER, rt::ListenerId::keyed(kOver, this),
                          [me](rt::Event&) { me->tweenTo(me->m_initScaleX * 1.1, me->m_initScaleY * 1.1); });
    btn->addEventListener(rt::MouseEvent::MOUSE_OUT, rt::ListenerId::keyed(kOut, this),
                          [me](rt::Event&) { me->tweenTo(me->m_initScaleX, me->m_initScaleY); });
    // Only a sprite has a button mode; another kind of display object gets the scaling alone.
    if (auto* sprite = dynamic_cast<rt::Sprite*>(btn.get())) sprite->buttonMode = true;
}

void ElasticBtnHelps::tweenTo(double sx, double sy) {
    auto btn = m_btn.lock();
    if (!btn) return;
    rt::TweenOptions o;
    o.ease = rt::Eases::elasticOut();
    rt::Tween::to(btn, 1, {{"scaleX", sx}, {"scaleY", sy}}, o);
}

void ElasticBtnHelps::dispose() {
    auto btn = m_btn.lock();
    if (!btn) return;
    btn->removeEventListener(rt::MouseEvent::MOUSE_OVER, rt::ListenerId::keyed(kOver, this));
    btn->removeEventListener(rt::MouseEvent::MOUSE_OUT, rt::ListenerId::keyed(kOut, this));
    m_btn.reset();
}

}  // namespace game
