/*
 * Runs the child steps in turn on the frames of the hoof clip. setGameStep() drops the old child,
 * stops the clip on the wanted frame, then makes and starts the child for it. The child answers
 * through two events: childChange() adds one to the bar, and childComplete() asks for the next
 * frame or, on the clip's last one, ends the step. Both a change of frame and dispose() go through
 * dropChild(), which unhooks the child before disposing it.
 */
#include "activities/GameStep10.h"

#include <cmath>

#include "activities/GameStep10_1.h"
#include "activities/GameStep10_2.h"
#include "activities/GameStep10_3.h"
#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

// --- the host

GameStep10::GameStep10() {
    // The order is the link to the clip: entry 0 serves hoof frame 1, entry 2 serves frame 3.
    m_clzList = {{"GameStep10_1", [] { return rt::Ref<HoofChildStep>(rt::make<GameStep10_1>()); }},
                 {"GameStep10_2", [] { return rt::Ref<HoofChildStep>(rt::make<GameStep10_2>()); }},
                 {"GameStep10_3", [] { return rt::Ref<HoofChildStep>(rt::make<GameStep10_3>()); }}};
}

void GameStep10::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_started) return;  // a step object is started once
    m_started = m_playing = true;
    GoldEffectGameStep::play(main);
    if (!main || !(m_petMouth = rt::child<rt::MovieClip>(main, "petMouth"))) return;
    m_petMouth->gotoAndStop(1);
    if (m_progressBar) m_progressBar->setTotal(TOTAL);
    setGameStep(1);
}

void GameStep10::dropChild() {
    if (!m_currentStep) return;
    // The member is emptied before the child is disposed, so a nested call finds nothing to drop,
    // while the local reference keeps the child alive until its dispose() has returned.
    auto child = std::move(m_currentStep);
    m_currentStep = nullptr;
    child->removeEventListener(rt::Event::CHANGE, this, &GameStep10::childChange);
    child->removeEventListener(rt::Event::COMPLETE, this, &GameStep10::childComplete);
    child->dispose();
}

void GameStep10::setGameStep(int frame) {
    dropChild();
    if (!m_playing || !m_petMouth) return;
    m_petMouth->gotoAndStop(frame);
    // a hoof with more frames than children has nothing more to run
    if (frame < 1 || frame > int(m_clzList.size())) return;
    auto child = m_clzList[size_t(frame - 1)].make();
    m_currentStep = child;
    // Listening starts before play(), because a child can complete inside it: GameStep10_1 does so
    // when it finds no stones.
    child->addEventListener(rt::Event::CHANGE, this, &GameStep10::childChange);
    child->addEventListener(rt::Event::COMPLETE, this, &GameStep10::childComplete);
    child->play(m_petMouth);
}

void GameStep10::childChange() {
    if (!m_playing) return;
    showProgessBar();
    if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
}

void GameStep10::childComplete() {
    if (!m_playing || m_finished || !m_petMouth) return;
    auto keep = self();
    if (m_petMouth->currentFrame() >= m_petMouth->totalFrames()) {
        m_finished = true;
        showNext();
        MusicController::getInstance().playSound(MusicNameDefined::GREAT, 1);
        return;
    }
    setGameStep(m_petMouth->currentFrame() + 1);
}

void GameStep10::dispose() {
    GoldEffectGameStep::dispose();
    // Cleared before the child is dropped, so that a late event is ignored and setGameStep() can
    // start no further child.
    m_playing = false;
    dropChild();
}

}  // namespace game
