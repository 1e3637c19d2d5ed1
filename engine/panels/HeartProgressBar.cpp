#include "engine/panels/HeartProgressBar.h"

#include <algorithm>

#include "runtime/events/Event.h"
#include "runtime/tween/Tween.h"

namespace game {

HeartProgressBar::HeartProgressBar() {
    on(rt::Event::ENTER_FRAME, this, &HeartProgressBar::spring);
}

void HeartProgressBar::afterConstruct() {
    rt::MovieClip::afterConstruct();
    if (auto m = mask()) m->setScaleX(0);
}

rt::Ref<rt::DisplayObject> HeartProgressBar::mask() const {
    return rt::child(this, "mcMask");
}

void HeartProgressBar::setTotal(int n) {
    m_value = 0;
    m_total = n;
}

void HeartProgressBar::setValue(int d) {
    m_value = d;
    if (d == 0)
        if (auto m = mask()) m->setScaleX(0);
}

double HeartProgressBar::target() const {
    // With no goal yet the share means nothing; aiming at it would fill the spring with NaN
    // for good.
    return m_total != 0 ? 100.0 * m_value / m_total : 0.0;
}

void HeartProgressBar::spring() {
    auto m = mask();
    if (!m) return;
    double sx = m->scaleX();
    m_speed = m_speed * DAMPING + (std::max(0.1, target()) - sx * 100) * GAIN;
    m->setScaleX(sx + m_speed / 100);
}

void HeartProgressBar::show() {
    if (m_hasShow) return;
    m_hasShow = true;
    setVisible(true);
    setScaleX(0);
    rt::TweenOptions o;
    o.ease = rt::Eases::elasticOut();
    rt::Tween::to(self<rt::DisplayObject>(), 10.0 / 24, {{"scaleX", 1}}, o);
}

void HeartProgressBar::hide() {
    setVisible(true);
    setScaleX(1);
    rt::TweenOptions o;
    o.ease = rt::Eases::quadOut();
    rt::Tween::to(self<rt::DisplayObject>(), 10.0 / 24, {{"scaleX", 0}}, o);
}

bool HeartProgressBar::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "total") return out = rt::Value(m_total), true;
    if (prop == "value") return out = rt::Value(m_value), true;
    return rt::MovieClip::getProperty(prop, out);
}

}  // namespace game
