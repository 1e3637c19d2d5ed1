/*
 * Runs the shared life of a step: play() finds the frame's children and arms Next, a derived step
 * calls showNext() when its activity is done, and the click disposes the step and then asks the
 * game to move on. The run opened in play() marks whether there is still work for dispose() to
 * end.
 */
#include "engine/steps/AbstractGameStep.h"

#include "engine/steps/SOData.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"

namespace game {

void AbstractGameStep::play(const rt::Ref<rt::MovieClip>& main) {
    // Begun before the null check, so dispose() has a run to end even when no clip was given.
    m_run.begin();
    m_main = main;
    if (!m_main) return;
    if ((m_pet = rt::child<rt::MovieClip>(m_main, "pet"))) m_pet->gotoAndStop(DataVo::petNo());
    if ((m_nextBtn = rt::child(m_main, "btnNext"))) {
        m_nextBtn->on(rt::MouseEvent::CLICK, this, &AbstractGameStep::nextClick);
        CursorManager::getInstance().addDynamic(m_nextBtn);
    }
    if (auto bar = std::dynamic_pointer_cast<IProgressBar>(rt::child(m_main, progressBarName()))) {
        m_progressBar = bar;
        bar->setIsVisible(false);
        bar->init();
        // Next is hidden only on frames with a progress bar; elsewhere it keeps the visibility it
        // had.
        if (m_nextBtn) m_nextBtn->setVisible(false);
    }
    m_nowGold = SOData::gold();
    if (auto txt = rt::child<rt::TextField>(m_main, "txtGold")) txt->setText(std::to_string(m_nowGold));
}

void AbstractGameStep::nextClick() {
    auto keep = self();  // the controller drops this step inside the send below
    if (m_nextBtn) m_nextBtn->off(rt::MouseEvent::CLICK, this, &AbstractGameStep::nextClick);
    MusicController::getInstance().playSound(MusicNameDefined::btn_hide, 1);
    // Disposing first means this step's work has ended before the send can start the next one.
    dispose();
    API::eventListener().send(GameType::MID_LOADING, rt::null, {}, GameType::NEXT_GAME);
}

void AbstractGameStep::showProgessBar() {
    if (m_nextShown || !m_progressBar || m_isShowProgressBar) return;
    m_isShowProgressBar = true;
    m_progressBar->show();
    m_progressBar->setValue(0);
}

void AbstractGameStep::showNext() {
    // Nothing sets this flag back, so a step object reveals Next once.
    if (m_nextShown) return;
    m_nextShown = true;
    rt::Mouse::show();
    if (m_progressBar) m_progressBar->hide();
    if (m_nextBtn) {
        m_nextBtn->setVisible(true);
        if (auto* clip = dynamic_cast<rt::MovieClip*>(m_nextBtn.get())) clip->gotoAndPlay(1);
        MusicController::getInstance().playSound(MusicNameDefined::BTN_show, 1);
    }
}

void AbstractGameStep::dispose() {
    if (m_nextBtn) m_nextBtn->off(rt::MouseEvent::CLICK, this, &AbstractGameStep::nextClick);
    auto& cursor = CursorManager::getInstance();
    cursor.clearAllDynamic();
    cursor.addHandsItem(nullptr);
    ShakeHelp::getInstance().stop();
    rt::Mouse::show();
    // The clean-up above may be repeated harmlessly, but endWork() must run once per run.
    if (!m_run.active()) return;
    endWork();
    m_run.end();
}

}  // namespace game
