/*
 * Lets the player drag m_hands onto m_bowl and, on a hit, swaps it for a clip that plays through
 * while the progress bar fills. play() finds the clips and sets up the drag, handler() takes the
 * drag's result and starts the clip, and tick() follows it to its last frame before calling
 * showNext(). The frame listener keyed "drink" doubles as state: drinking() asks whether it is
 * armed, which tells endWork() if the sound still has to be stopped.
 */
#include "activities/GameStep17.h"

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

// --- drinking

void GameStep17::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_run.active()) return;
    GoldEffectGameStep::play(main);
    if (!main) return;
    m_movie = rt::child<rt::MovieClip>(main, "movie");
    m_hands = rt::child<rt::MovieClip>(main, "hands");
    m_bowl = rt::child<rt::MovieClip>(main, "bowl");
    if (!m_movie || !m_hands || !m_bowl) return;
    m_movie->gotoAndStop(1);
    m_movie->setVisible(false);
    m_hands->buttonMode = true;
    m_help = rt::make<DragHelp>();
    m_help->setData(m_hands, m_bowl, [this](bool hit, const std::string& name) { handler(hit, name); });
    if (m_progressBar) m_progressBar->setTotal(TOTAL);
}

void GameStep17::handler(bool hasHit, const std::string&) {
    if (!hasHit || !m_run.active()) return;
    m_help->dispose();
    if (m_progressBar) m_progressBar->show();
    // The hit is worth 10 of the 72 points at once; tick() then adds one per frame.
    addValue(m_progressBar, HIT_GAIN);
    m_hands->setVisible(false);
    m_movie->setVisible(true);
    m_movie->gotoAndPlay(1);
    m_run.on(m_movie, rt::Event::ENTER_FRAME, "drink", [this](rt::Event&) { tick(); });
    auto& music = MusicController::getInstance();
    if (!music.isActive(MusicNameDefined::PET_DRINK)) music.play(MusicNameDefined::PET_DRINK, 2);
}

void GameStep17::tick() {
    addValue(m_progressBar, 1);
    if (m_movie->currentFrame() < m_movie->totalFrames()) return;
    MusicController::getInstance().stop(MusicNameDefined::PET_DRINK);
    m_run.off(m_movie, rt::Event::ENTER_FRAME, "drink");
    m_movie->stop();
    // The clip's length need not match the 62 points left after the hit, so the bar is filled
    // outright here.
    if (m_progressBar) m_progressBar->setValue(m_progressBar->total());
    m_movie->setVisible(false);
    showNext();
}

void GameStep17::endWork() {
    stopDragOf(m_help, m_hands);
    // left while drinking: its sound ends with it
    if (drinking()) MusicController::getInstance().stop(MusicNameDefined::PET_DRINK);
}

}  // namespace game
