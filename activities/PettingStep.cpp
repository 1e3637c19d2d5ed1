/*
 * Turns strokes of the dragged hand into progress on the heart bar. play() arms the step, picks
 * the circles and hooks tick() to the main clip's frames; tick() measures how far the hand moved
 * and whether it is over a circle. An emptied circle list is the signal that the bar is full, on
 * which filled() stops the stroking and starts the delay before Next. m_armed guards both ends:
 * play() does nothing while it is set, and dispose() undoes the arming once.
 */
#include "activities/PettingStep.h"

#include <cmath>

#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "services/drag/CursorManager.h"
#include "services/drag/DragManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/ArrayUtils.h"

namespace game {

Heart::Heart() {
    // The script sits on the last wanted frame, so the clip halts there and takes itself off
    // whatever parent it was given.
    addFrameScript(LAST_FRAME, [this] {
        stop();
        if (parent()) parent()->removeChild(this);
    });
}

void NewGameStep18::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed) return;
    GoldEffectGameStep::play(main);
    // Without a "hands" clip the step stays unarmed, and dispose() then does no more than the base
    // class.
    if (!main || !(m_hands = rt::child<rt::MovieClip>(main, "hands"))) return;
    m_armed = true;
    // The hand stays under the pointer while dragged, so it must not catch the mouse events
    // itself.
    m_hands->setMouseEnabled(false);
    m_hands->setMouseChildren(false);
    DragManager::startDrag(m_hands, true);
    rt::Mouse::hide();
    getCircle();
    if (m_progressBar) {
        m_progressBar->setTotal(total);
        m_progressBar->show();
    }
    // The starting point for the first tick's distance.
    m_oldX = m_hands->x();
    m_oldY = m_hands->y();
    ShakeHelp::getInstance().setShakeData(m_hands);
    CursorManager::getInstance().addHandsItem(m_hands);
    // A frame without love circles has nothing to stroke: Next at once.
    if (m_circleList.empty()) {
        m_hands->setVisible(false);
        DragManager::stopDrag();
        showNext();
        return;
    }
    m_main->on(rt::Event::ENTER_FRAME, this, &NewGameStep18::tick);
}

void NewGameStep18::getCircle() {
    std::vector<rt::Ref<PetLoveCircle>> all;
    for (int i = 0; i < m_main->numChildren(); ++i)
        if (auto c = std::dynamic_pointer_cast<PetLoveCircle>(m_main->getChildAt(i))) {
            // Visibility and alpha do different jobs: the circles drawn below become visible again
            // for the hit test, yet alpha 0 keeps them unseen.
            c->setVisible(false);
            c->setAlpha(0);
            all.push_back(c);
        }
    // as many as there are, up to three
    m_circleList = ArrayUtils::getRandomList(all, std::min<int>(CIRCLES, int(all.size())));
    for (auto& c : m_circleList) c->setVisible(true);
}

void NewGameStep18::tick() {
    if (!m_armed) return;
    rt::Point p = m_hands->localToGlobal({0, 0});
    double dx = m_hands->x() - m_oldX, dy = m_hands->y() - m_oldY;
    // Distance since the last tick; it must exceed MOVE, so a hand that rests or creeps gains
    // nothing. A shift of 3 by 4 gives exactly 5 and does not count.
    double move = std::sqrt(dx * dx + dy * dy);
    m_oldX = m_hands->x();
    m_oldY = m_hands->y();
    for (size_t i = 0; i < m_circleList.size(); ++i) {
        auto& c = m_circleList[i];
        rt::Point o = c->localToGlobal({0, 0});
        // The circles are tested one by one without stopping at the first, so overlapping ones add
        // GAIN each in the same tick. With single hits, 33 of them make 99 of 100 and the 34th
        // fills the bar.
        if (move > MOVE && std::hypot(p.x - o.x, p.y - o.y) < circleRadius && c->hitTestPoint(p.x, p.y, true) &&
            m_progressBar)
            m_progressBar->setValue(m_progressBar->value() + GAIN);
        if (m_progressBar && m_progressBar->hasDone()) {
            MusicController::getInstance().playSound(MusicNameDefined::LOVE, 1);
            // Clearing the list invalidates c and ends the stroking, so the loop must break before
            // it touches either again.
            m_circleList.clear();
            if (m_pet) {
                auto heart = rt::make<Heart>();
                // The heart becomes a child of the pet, so the hand's stage position is converted
                // to the pet's coordinates.
                rt::Point at = m_pet->globalToLocal(p);
                heart->setX(at.x);
                heart->setY(at.y);
                m_pet->addChild(heart);
                heart->gotoAndPlay(1);
            }
            break;
        }
    }
    if (m_circleList.empty()) filled();
}

void NewGameStep18::filled() {
    m_main->off(rt::Event::ENTER_FRAME, this, &NewGameStep18::tick);
    m_hands->setVisible(false);
    rt::Mouse::show();
    // Ends the drag only if it is still the hand's, leaving a drag of something else alone.
    if (DragManager::isDraging() && DragManager::getDragMC() == m_hands) DragManager::stopDrag();
    if (m_delay) return;
    m_delay = rt::setTimeout(
        [this] {
            // Zeroed first, so nextPending() turns false and dispose() does not clear a timer that
            // has already fired.
            m_delay = 0;
            if (m_armed) showNext();
        },
        NEXT_DELAY_MS);
}

void NewGameStep18::dispose() {
    GoldEffectGameStep::dispose();
    if (!m_armed) return;
    m_armed = false;
    // the pending Next dies with the step: it would act on the next frame's button
    if (m_delay) rt::clearTimeout(m_delay);
    m_delay = 0;
    m_main->off(rt::Event::ENTER_FRAME, this, &NewGameStep18::tick);
    if (DragManager::isDraging() && DragManager::getDragMC() == m_hands) DragManager::stopDrag();
}

}  // namespace game
