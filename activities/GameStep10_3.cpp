/*
 * Has the shoe dragged to the bowl's position and then its nails driven in. press() starts the
 * drag; release() either sends the shoe back or fits it and calls startHammer(), which arms the
 * nails; hit() counts them and completes the child on the last. m_dragging and m_placed keep these
 * phases apart. The shoe gives one change and each nail another, so seven nails make eight units.
 */
#include "activities/GameStep10_3.h"

#include <cmath>

#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

// --- shoe and nails (hoof frame 3)

void GameStep10_3::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_run.active() || m_disposed || !main) return;
    m_run.begin();
    m_main = main;
    watchPresses(main);
    m_horseShoe = rt::child<rt::MovieClip>(main, "horseShoe");
    m_bowl = rt::child(main, "bowl");
    m_hammer = rt::child<rt::MovieClip>(main, "hammer");
    if (m_hammer) m_hammer->setVisible(false);
    if (!m_horseShoe) return;
    handCursor(m_horseShoe);
    m_horseShoe->setMouseEnabled(true);
    // Until it is fitted the shoe takes the mouse as one piece, nails included; release() turns
    // its children on again.
    m_horseShoe->setMouseChildren(false);
    m_initX = m_horseShoe->x();
    m_initY = m_horseShoe->y();
    m_run.on(m_horseShoe, rt::MouseEvent::MOUSE_DOWN, kTap, [this](rt::Event&) { press(); });
    m_run.on(m_horseShoe, rt::MouseEvent::ROLL_OVER, kOver, [this](rt::Event& e) {
        if (slidOnto(e)) press();
    });
    // The target is the bowl's origin in stage coordinates, taken once here and compared with the
    // shoe's origin on release.
    if (m_bowl) m_bowlGp = m_bowl->localToGlobal({0, 0});
    for (int i = 0; i < m_horseShoe->numChildren(); ++i) {
        auto c = m_horseShoe->getChildAt(i);
        // rfind with position 0 is a prefix test: "tack3" is taken, "oldtack" is not. Names are
        // kept, and startHammer() looks the clips up again after the hoof has changed frame.
        if (c->isMovieClip() && c->name().rfind("tack", 0) == 0) m_horseTackList.push_back(c->name());
    }
}

void GameStep10_3::press() {
    if (!m_run.active() || m_dragging || m_placed) return;
    auto stage = stageOf(m_main);
    if (!stage) return;
    m_dragging = true;
    // Watched on the stage, so letting go away from the shoe still ends the drag.
    m_run.on(stage, rt::MouseEvent::MOUSE_UP, kRelease, [this](rt::Event&) { release(); });
    m_horseShoe->setMouseEnabled(false);
    m_horseShoe->startDrag(false);
    ShakeHelp::getInstance().setShakeData(m_horseShoe);
}

void GameStep10_3::release() {
    if (!m_run.active() || !m_dragging) return;
    auto keep = self();
    m_dragging = false;
    m_run.off(stageOf(m_main), rt::MouseEvent::MOUSE_UP, kRelease);
    m_horseShoe->setMouseEnabled(true);
    stopDragOf(m_horseShoe);
    ShakeHelp::getInstance().stop();
    // The distance is measured from origin to origin: 27 across and 36 down is exactly 45 and
    // counts as placed, while 30 and 40 make 50 and send the shoe back.
    rt::Point at = m_horseShoe->localToGlobal({0, 0});
    // the origin has come through the stage's transforms: a drop right at the reach must not
    // miss by a rounding error
    if (std::hypot(at.x - m_bowlGp.x, at.y - m_bowlGp.y) > REACH + 1e-6) {
        m_horseShoe->setX(m_initX);
        m_horseShoe->setY(m_initY);
        return;
    }
    // Set before the listeners hear of it, so press() refuses a new drag from here on.
    m_placed = true;
    notifyChange();
    if (!m_run.active()) return;
    rt::Point fit{FIT_X, FIT_Y};
    // The fitted place is given in m_main's coordinates. A shoe that sits in another parent needs
    // it converted by way of the stage.
    if (auto* parent = m_horseShoe->parent(); parent && parent != m_main.get())
        fit = parent->globalToLocal(m_main->localToGlobal(fit));
    m_horseShoe->setX(fit.x);
    m_horseShoe->setY(fit.y);
    m_horseShoe->setMouseChildren(true);
    // The shoe's own handlers must go before the nails are armed, or a press on a nail could also
    // reach press().
    m_run.off(m_horseShoe, rt::MouseEvent::MOUSE_DOWN, kTap);
    m_run.off(m_horseShoe, rt::MouseEvent::ROLL_OVER, kOver);
    startHammer();
}

void GameStep10_3::startHammer() {
    m_main->nextFrame();
    m_main->stop();
    // A frame change can run scripts that end this child, so the run is tested before anything new
    // is armed.
    if (!m_run.active()) return;
    if (m_hammer) {
        m_hammer->setVisible(true);
        onPointer(m_hammer);
    }
    for (const auto& name : m_horseTackList) {
        auto nail = rt::child<rt::MovieClip>(m_horseShoe, name);
        if (!nail) continue;
        rt::WeakRef<rt::MovieClip> weak = nail;
        m_run.on(nail, rt::MouseEvent::MOUSE_DOWN, kTap, [this, weak](rt::Event&) {
            if (auto n = weak.lock()) hit(n);
        });
        m_run.on(nail, rt::MouseEvent::ROLL_OVER, kOver, [this, weak](rt::Event& e) {
            if (!slidOnto(e)) return;
            if (auto n = weak.lock()) hit(n);
        });
        handCursor(nail);
        nail->setMouseEnabled(true);
        nail->setMouseChildren(false);
    }
    if (m_hammer) {
        ShakeHelp::getInstance().setShakeData(m_hammer);
        CursorManager::getInstance().addHandsItem(m_hammer);
    }
}

void GameStep10_3::hit(const rt::Ref<rt::MovieClip>& nail) {
    if (!m_run.active()) return;
    auto keep = self();
    // each nail reacts once
    m_run.off(nail, rt::MouseEvent::MOUSE_DOWN, kTap);
    // Both ways of hitting go at once, so a nail that was pressed is not counted again when the
    // pointer slides over it.
    m_run.off(nail, rt::MouseEvent::ROLL_OVER, kOver);
    nail->setMouseEnabled(false);
    if (m_hammer) m_hammer->gotoAndPlay(1);
    nail->gotoAndPlay(1);
    MusicController::getInstance().playSound(MusicNameDefined::HORSE_SHOE, 1);
    notifyChange();
    if (!m_run.active()) return;
    ++m_tolLen;
    // With seven names listed, the first six hits return here and the seventh goes on to complete
    // the child.
    if (m_tolLen != int(m_horseTackList.size())) return;
    if (m_hammer) {
        stopDragOf(m_hammer);
        m_hammer->setVisible(false);
    }
    notifyComplete();
}

void GameStep10_3::dispose() {
    m_disposed = true;
    // ShakeHelp and CursorManager are shared, so a child that is not running must leave them as
    // they are.
    if (!m_run.active()) return;
    ShakeHelp::getInstance().stop();
    m_run.end();
    m_dragging = false;
    stopDragOf(m_horseShoe);
    stopDragOf(m_hammer);
    CursorManager::getInstance().addHandsItem(nullptr);
}

}  // namespace game
