/*
 * Dries the horse's fur with a dryer that follows the pointer and works while the mouse button is
 * held. play() arms the tool, makes the fur transparent and listens for a press on the stage.
 * down() and up() add and remove the per-frame tick, which marks the fur under the dryer's circle
 * and counts it in m_flyIndex. When the count reaches its threshold, the tick ends the step
 * itself.
 */
#include "activities/GameStep7.h"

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

// --- blow-drying

void GameStep7::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed) return;
    GoldEffectGameStep::play(main);
    // The stage is checked before arm(), because arm() already starts the drag and hides the
    // pointer, and the listeners below need a stage.
    if (!main || !main->stage() || !arm(m_dry = rt::child<Dryer>(main, "dryer"))) return;
    for (int i = 0; i < m_pet->numChildren(); ++i)
        if (auto fur = std::dynamic_pointer_cast<Fur>(m_pet->getChildAt(i))) {
            fur->setAlpha(0);
            m_furList.push_back(fur);
        }
    if (m_progressBar) m_progressBar->setTotal(int(double(m_furList.size()) * Fur::MULTI_TIME * 0.7));
    m_stage = main->stage()->self<rt::EventDispatcher>();
    m_stage->on(rt::MouseEvent::MOUSE_DOWN, this, &GameStep7::down);
}

void GameStep7::down() {
    if (!m_armed || m_done) return;
    m_pet->on(rt::Event::ENTER_FRAME, this, &GameStep7::tick);
    m_stage->on(rt::MouseEvent::MOUSE_UP, this, &GameStep7::up);
    m_dry->setIsMouseDown(true);
}

void GameStep7::up() {
    if (!m_armed) return;
    m_stage->off(rt::MouseEvent::MOUSE_UP, this, &GameStep7::up);
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep7::tick);
    // Fur that was under the circle at the last tick would otherwise stay in its drying state,
    // since no further tick comes to clear it.
    for (auto& fur : m_furList) fur->setShowDry(false);
    m_dry->setIsMouseDown(false);
}

void GameStep7::tick() {
    if (!m_armed || m_done) return;
    auto circle = rt::child(m_dry, "circle");
    for (auto& fur : m_furList) {
        if (circle && overShape(*circle, stageOrigin(*fur))) {
            showProgessBar();
            fur->setShowDry(true);
            // hasFly() keeps a piece of fur that stays under the circle from scoring again on each
            // frame.
            if (!fur->hasFly()) {
                fur->setHasFly(true);
                ++m_flyIndex;
                if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
            }
        } else {
            fur->setShowDry(false);
        }
    }
    // Compared without rounding, while the bar's total is cut to a whole number: a product of 6.3
    // gives a bar of 6 but needs a count of 7. With no fur at all, the first tick ends the step.
    if (double(m_flyIndex) >= double(m_furList.size()) * Fur::MULTI_TIME * 0.7) {
        m_done = true;
        dropTool();  // the dryer stays where it is, in sight
        showNext();
        // MOUSE_UP stays registered here, so releasing the button afterwards still runs up() and
        // switches the dryer off.
        m_stage->off(rt::MouseEvent::MOUSE_DOWN, this, &GameStep7::down);
        m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep7::tick);
        MusicController::getInstance().playSound(MusicNameDefined::GREAT_JOB, 1);
    }
}

void GameStep7::dispose() {
    GoldEffectGameStep::dispose();
    if (!disarm()) return;
    m_stage->off(rt::MouseEvent::MOUSE_DOWN, this, &GameStep7::down);
    m_stage->off(rt::MouseEvent::MOUSE_UP, this, &GameStep7::up);
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep7::tick);
}

}  // namespace game
