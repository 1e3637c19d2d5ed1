/*
 * Lays hairs on the horse along the path of the brush. play() arms the tool and hooks tick() to
 * the pet's ENTER_FRAME; each tick that finds the brush over the horse and far enough from the
 * last hair adds one hair and one unit on the bar. At hairMax the brush is dropped and hidden, and
 * the tick is unhooked.
 */
#include "activities/GameStep14.h"

#include <cmath>

#include "activities/StepKit.h"
#include "engine/pet/FoamBubble.h"
#include "engine/pet/PetHair.h"
#include "runtime/core/Make.h"
#include "runtime/core/Runtime.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"

namespace game {

// --- little brush

void GameStep14::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed) return;
    GoldEffectGameStep::play(main);
    if (!main || !arm(m_brush = rt::child<LittleBrush>(main, "littleBrush"))) return;
    if (m_progressBar) m_progressBar->setTotal(hairMax);
    m_pet->on(rt::Event::ENTER_FRAME, this, &GameStep14::tick);
}

void GameStep14::tick() {
    if (!m_armed || m_done) return;
    m_brush->setIsMouseDown(true);
    rt::Point p = stageOrigin(*m_brush);
    // An axis still at 0 counts as 30 away, so the first hair passes. After one at (100, 100),
    // moving to (120, 125) lays nothing, while (130, 100) does: 30 on one axis is enough.
    double dx = lastPointX == 0 ? 30 : std::abs(lastPointX - p.x);
    double dy = lastPointY == 0 ? 30 : std::abs(lastPointY - p.y);
    if (!overHorse(*m_pet, p) || (dx < 30 && dy < 30)) {
        m_brush->setHasTest(false);
        return;
    }
    auto hair = rt::make<LittlePetHair>();
    // Spacing is measured in stage coordinates, but the hair becomes a child of the pet and needs
    // the pet's own.
    rt::Point at = m_pet->globalToLocal(p);
    hair->setX(at.x);
    hair->setY(at.y);
    m_pet->addChild(hair);
    // Moved only when a hair is laid, so slow strokes add up until they reach the spacing.
    lastPointX = p.x;
    lastPointY = p.y;
    ++m_hairIndex;
    showProgessBar();
    if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
    if (m_hairIndex >= hairMax) {
        m_done = true;
        dropTool();
        m_brush->setVisible(false);
        showNext();
        m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep14::tick);
        MusicController::getInstance().playSound(MusicNameDefined::GREAT_JOB, 1);
    }
    m_brush->setHasTest(true);
}

void GameStep14::dispose() {
    GoldEffectGameStep::dispose();
    if (!disarm()) return;
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep14::tick);
}

}  // namespace game
