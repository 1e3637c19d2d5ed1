#include "engine/panels/ProgressBar.h"

#include "runtime/tween/Tween.h"

namespace game {

void ProgressBar::setValue(int d) {
    m_value = d;
    auto m = mask();
    if (!m) return;
    if (d == 0) {
        rt::Tween::killTweensOf(m.get());
        m->setScaleX(0);
        return;
    }
    // A goal of 0 has no share to show: the bar stands full once anything is done.
    double share = m_total > 0 ? double(d) / m_total : 1.0;
    rt::TweenOptions o;
    o.ease = rt::Eases::elasticOut();
    rt::Tween::to(m, 0.2, {{"scaleX", share}}, o);
}

void ProgressBar::show() {
    if (m_hasShow) return;
    m_hasShow = true;
    growIn();
}

void ProgressBar::hide() {
    m_hasShow = false;
    rt::WeakRef<ProgressBar> weak = self<ProgressBar>();
    shrinkAway([weak] {
        if (auto bar = weak.lock()) bar->setValue(0);
    });
}

}  // namespace game
