#include "engine/panels/HeartProgressBar.h"

#include <algorithm>

#include "runtime/events/Event.h"

namespace game {

HeartProgressBar::HeartProgressBar() {
    on(rt::Event::ENTER_FRAME, this, &HeartProgressBar::spring);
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
    growIn();
}

}  // namespace game
