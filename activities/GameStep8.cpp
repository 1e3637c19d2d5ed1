/*
 * Brushes the horse with a tool that follows the pointer, dropping a hair at each stroke. The
 * per-frame tick tells the brush whether it is over the horse, and the brush's CHANGE event runs
 * stroke(), which adds the hair and the progress. m_hairIndex, not the bar, decides when the step
 * is over.
 */
#include "activities/GameStep8.h"

#include "activities/StepKit.h"
#include "engine/pet/PetHair.h"
#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "services/drag/CursorManager.h"
#include "services/drag/DragManager.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"

namespace game {

// --- brushing

void GameStep8::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed) return;
    GoldEffectGameStep::play(main);
    if (!main || !arm(m_brush = rt::child<Brush>(main, "brush"))) return;
    if (m_progressBar) m_progressBar->setTotal(hairMax);
    m_brush->on(rt::Event::CHANGE, this, &GameStep8::stroke);
    m_pet->on(rt::Event::ENTER_FRAME, this, &GameStep8::tick);
}

void GameStep8::tick() {
    if (!m_armed) return;
    m_brush->setIsMouseDown(true);
    m_brush->setHasTest(overHorse(*m_pet, stageOrigin(*m_brush)));
}

void GameStep8::stroke() {
    if (!m_armed) return;
    auto hair = rt::make<PetHair>();
    // The hair becomes a child of the horse, so the brush's stage position is converted to the
    // horse's coordinates first.
    rt::Point p = m_pet->globalToLocal(stageOrigin(*m_brush));
    hair->setX(p.x);
    hair->setY(p.y);
    m_pet->addChild(hair);
    m_hairIndex += 5;
    showProgessBar();
    if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 5);
    // Each stroke adds 5, so the 40th reaches 200. m_done keeps later strokes from calling
    // showNext() again.
    if (!m_done && m_hairIndex >= hairMax) {
        m_done = true;
        dropTool();
        m_brush->setVisible(false);
        showNext();
    }
}

void GameStep8::dispose() {
    GoldEffectGameStep::dispose();
    if (!disarm()) return;
    m_brush->off(rt::Event::CHANGE, this, &GameStep8::stroke);
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep8::tick);
}

}  // namespace game
