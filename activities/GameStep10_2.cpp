/*
 * Plays the cleaning clip from its first frame on a press, or when the pointer slides onto it.
 * Each tap reports a change, and a script on the clip's last frame reports completion.
 */
#include "activities/GameStep10_2.h"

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

// --- cleaning (hoof frame 2)

void GameStep10_2::play(const rt::Ref<rt::MovieClip>& main) {
    // m_disposed makes a disposed child final: it cannot be played again.
    if (m_run.active() || m_disposed || !main) return;
    m_run.begin();
    watchPresses(main);
    m_stepMC = rt::child<rt::MovieClip>(main, "stepMC");
    if (m_stepMC) m_stepMC->gotoAndStop(1);
    if ((m_hands = rt::child<rt::MovieClip>(main, "hands"))) {
        m_hands->setVisible(true);
        onPointer(m_hands);
    }
    rt::Mouse::hide();
    if (m_stepMC) {
        m_run.on(m_stepMC, rt::MouseEvent::MOUSE_DOWN, kTap, [this](rt::Event&) { tap(); });
        m_run.on(m_stepMC, rt::MouseEvent::ROLL_OVER, kOver, [this](rt::Event& e) {
            if (slidOnto(e)) tap();
        });
        m_lastFrame = m_stepMC->totalFrames();
        // The script is stored on the clip, so it holds the child weakly and tests the run; it
        // neither keeps the child alive nor completes one that has ended.
        rt::WeakRef<GameStep10_2> me = self<GameStep10_2>();
        m_stepMC->addFrameScript(m_lastFrame, [me] {
            auto step = me.lock();
            if (step && step->m_run.active()) step->notifyComplete();
        });
    }
    if (m_hands) CursorManager::getInstance().addHandsItem(m_hands);
}

void GameStep10_2::tap() {
    if (!m_run.active() || !m_stepMC) return;
    auto keep = self();
    if (m_hands) {
        stopDragOf(m_hands);
        m_hands->setVisible(false);
    }
    rt::Mouse::show();
    m_stepMC->gotoAndPlay(1);
    // Tested again because playing the clip may reach the last-frame script, whose listener can
    // dispose this child.
    if (m_run.active()) notifyChange();
}

void GameStep10_2::dispose() {
    m_disposed = true;
    if (!m_run.active()) return;
    m_run.end();
    // Takes the script off the frame it was put on, which is why play() remembers the number.
    if (m_stepMC) m_stepMC->addFrameScript(m_lastFrame, {});
    stopDragOf(m_hands);
    rt::Mouse::show();
    CursorManager::getInstance().addHandsItem(nullptr);
}

}  // namespace game
