/*
 * Has glasses carried to the bowl one at a time and plays a clip for each one fed. pickUp() starts
 * a carry from a press or from rolling on with the button down. release() puts the glass back at
 * its start and, if the pointer was over the bowl, hides it and plays the clip. The clip's last
 * frame calls endMovie(), which counts it and ends the step at GLASSES. isDraging covers the carry
 * and m_isEating the clip, and pickUp() refuses while either is set.
 */
#include "activities/GameStep16.h"

#include "activities/StepKit.h"
#include "runtime/core/Make.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

// --- feeding

void GameStep16::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_run.active()) return;
    GoldEffectGameStep::play(main);
    if (!main) return;
    m_bowl = rt::child<rt::MovieClip>(main, "bowl");
    m_movie = rt::child<rt::MovieClip>(main, "movie");
    if (!m_bowl || !m_movie) return;
    for (int i = 1; i <= GLASSES; ++i) {
        auto glass = rt::child<rt::MovieClip>(main, "glass" + std::to_string(i));
        if (!glass) continue;
        glass->setMouseEnabled(true);
        glass->setMouseChildren(false);
        glass->buttonMode = true;
        // The handler is registered on the glass itself, so a strong reference in it could keep
        // the glass alive through its own listener.
        rt::WeakRef<rt::MovieClip> weak = glass;
        m_run.on(glass, rt::MouseEvent::MOUSE_DOWN, "feed.down", [this, weak](rt::Event&) {
            if (auto g = weak.lock()) pickUp(g, false, true);
        });
        m_run.on(glass, rt::MouseEvent::ROLL_OVER, "feed.over", [this, weak](rt::Event& e) {
            // An event that is no MouseEvent counts as button up, and pickUp() then ignores the
            // roll.
            auto* m = dynamic_cast<rt::MouseEvent*>(&e);
            if (auto g = weak.lock()) pickUp(g, true, m && m->buttonDown);
        });
    }
    m_movie->setVisible(false);
    m_movie->gotoAndStop(1);
    m_movie->addFrameScript(m_movie->totalFrames(), m_run.guard([this] { endMovie(); }));
    rt::Point corner = m_bowl->localToGlobal({0, 0});
    rt::Rectangle size = m_bowl->getBounds(m_main.get());
    m_highRect = {corner.x, corner.y, size.width, size.height};
    if (m_progressBar) m_progressBar->setTotal(GLASSES);
}

void GameStep16::pickUp(const rt::Ref<rt::MovieClip>& glass, bool rolledOver, bool buttonDown) {
    if (!m_run.active() || m_isEating) return;
    if (rolledOver && !buttonDown) return;
    // One glass at a time, pressed or rolled onto: a second press while one is carried (a
    // second finger) would leave the first stuck on the pointer, never to be fed.
    if (isDraging) return;
    m_currentGlass = glass;
    // Remembered for release(), which returns the glass here whether or not it was fed.
    m_initX = glass->x();
    m_initY = glass->y();
    glass->setMouseEnabled(false);
    glass->startDrag(true);
    isDraging = true;
    if (auto shadow = shadowOf(glass)) shadow->setVisible(false);
    ShakeHelp::getInstance().setShakeData(glass);
    CursorManager::getInstance().addHandsItem(glass);
    m_run.on(runtimeStage(), rt::MouseEvent::MOUSE_UP, "feed.up", [this](rt::Event& e) { release(e); });
}

void GameStep16::release(rt::Event& e) {
    // Taken off before the tests, so the watch goes even when there is no carry to end.
    m_run.off(runtimeStage(), rt::MouseEvent::MOUSE_UP, "feed.up");
    if (!m_run.active() || !isDraging || !m_currentGlass) return;
    auto glass = m_currentGlass;
    isDraging = false;
    ShakeHelp::getInstance().stop();
    glass->stopDrag();
    glass->setMouseEnabled(true);
    glass->setX(m_initX);
    glass->setY(m_initY);
    auto* m = dynamic_cast<rt::MouseEvent*>(&e);
    // The event's own stage position is preferred; the current pointer serves only when the event
    // carries none.
    rt::Point pt = m ? rt::Point{m->stageX, m->stageY} : stagePointer();
    if (!isBetween(pt, m_highRect)) {
        // A missed glass stands at its place again and gets its shadow back. After a hit the
        // shadow stays hidden along with the glass.
        if (auto shadow = shadowOf(glass)) shadow->setVisible(true);
        return;
    }
    MusicController::getInstance().playSound(MusicNameDefined::GLASS, 1);
    showProgessBar();
    addValue(m_progressBar, 1);
    m_movie->setVisible(true);
    m_movie->gotoAndPlay(1);
    // Blocks the next pick-up until endMovie(), so two feedings cannot share the clip and lose a
    // count.
    m_isEating = true;
    glass->setVisible(false);
    CursorManager::getInstance().addHandsItem(nullptr);
}

bool GameStep16::isBetween(const rt::Point& pt, const rt::Rectangle& rect) {
    // The edges are outside: with x 100 and width 50, the points 100 and 150 miss while 101 and
    // 149 can hit.
    return pt.x > rect.x && pt.x < rect.x + rect.width && pt.y > rect.y && pt.y < rect.y + rect.height;
}

void GameStep16::endMovie() {
    // Counted when the clip ends, not at the drop, so the next button waits for the last glass to
    // be finished.
    m_isEating = false;
    m_movie->setVisible(false);
    m_movie->gotoAndStop(1);
    if (++m_tol == GLASSES) {
        showNext();
        MusicController::getInstance().playSound(MusicNameDefined::VERY_NICE, 1);
    }
}

void GameStep16::endWork() {
    // Covers a step that ends in mid-carry, when release() has not run to stop the drag.
    if (isDraging && m_currentGlass) {
        m_currentGlass->stopDrag();
        m_currentGlass->setMouseEnabled(true);
    }
    isDraging = false;
}

rt::Ref<rt::MovieClip> GameStep16::shadowOf(const rt::Ref<rt::MovieClip>& glass) const {
    // The shadow is found by name beside the glass: "glass2" belongs with "glass2_shadow". Callers
    // test the result, so a glass without one still works.
    return m_main ? rt::child<rt::MovieClip>(m_main, glass->name() + "_shadow") : nullptr;
}

}  // namespace game
