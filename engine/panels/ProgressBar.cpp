#include "engine/panels/ProgressBar.h"

#include "runtime/tween/Tween.h"

namespace game {

void ProgressBar::afterConstruct() {
    rt::MovieClip::afterConstruct();
    if (auto m = mask()) m->setScaleX(0);
}

rt::Ref<rt::DisplayObject> ProgressBar::mask() const {
    return rt::child(this, "mcMask");
}

void ProgressBar::setTotal(int n) {
    m_value = 0;
    m_total = n;
}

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
    setVisible(true);
    setScaleX(0);
    rt::TweenOptions o;
    o.ease = rt::Eases::elasticOut();
    rt::Tween::to(self<rt::DisplayObject>(), 10.0 / 24, {{"scaleX", 1}}, o);
}

void ProgressBar::hide() {
    setVisible(true);
    setScaleX(1);
    m_hasShow = false;
    rt::TweenOptions o;
    o.ease = rt::Eases::quadOut();
    rt::WeakRef<ProgressBar> weak = self<ProgressBar>();
    o.onComplete = [weak] {
        if (auto bar = weak.lock()) bar->setValue(0);
    };
    rt::Tween::to(self<rt::DisplayObject>(), 10.0 / 24, {{"scaleX", 0}}, o);
}

bool ProgressBar::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "total") return out = rt::Value(m_total), true;
    if (prop == "value") return out = rt::Value(m_value), true;
    return rt::MovieClip::getProperty(prop, out);
}

}  // namespace game
