/*
 * Runs three grooming steps in which a tool follows the pointer over the horse, along with the
 * arming logic they share. A step's play() finds its tool and hands it to arm(), which starts the
 * drag; the step's own listeners are added only if that succeeds. Frame ticks, and for the brush
 * its CHANGE event, then turn contact into progress until m_done is set and showNext() is called.
 * dispose() relies on disarm() to tell whether there are listeners to take off, so m_armed governs
 * a step's whole life.
 */
#include "activities/GroomSteps.h"

#include "engine/pet/PetHair.h"
#include "runtime/core/Make.h"
#include "runtime/display/Stage.h"
#include "services/drag/CursorManager.h"
#include "services/drag/DragManager.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"

namespace game {

namespace {
// A tool or a piece of fur is located by this single point, its own (0, 0) in stage coordinates,
// and not by its outline.
rt::Point origin(const rt::DisplayObject& o) {
    return o.localToGlobal(rt::Point{0, 0});
}
bool overShape(const rt::DisplayObject& target, const rt::Point& stagePoint) {
    return target.hitTestPoint(stagePoint.x, stagePoint.y, true);
}
}  // namespace

// Tests the point against the horse with its fallen hairs hidden for the length of the call. Only
// hairs that were visible are collected, so showing them again can't reveal one that was hidden
// before. The plain pointers are enough because no child is removed in between.
bool overHorse(rt::MovieClip& horse, const rt::Point& stagePoint) {
    // The hairs the brushes knock off lie on the horse clip: counted as horse, a hair dropped
    // under the brush would let it go on stroking (and dropping hairs) anywhere off the horse.
    std::vector<rt::DisplayObject*> hairs;
    for (int i = 0; i < horse.numChildren(); ++i) {
        auto c = horse.getChildAt(i);
        if (c->visible() && dynamic_cast<FallingHair*>(c.get())) hairs.push_back(c.get());
    }
    for (auto* h : hairs) h->setVisible(false);
    bool over = overShape(horse, stagePoint);
    for (auto* h : hairs) h->setVisible(true);
    return over;
}

// --- shared

bool ToolStep::arm(const rt::Ref<rt::MovieClip>& tool) {
    // A true result promises the caller that both the tool and m_pet exist, which is why the
    // play() methods use them afterwards without checks. On false nothing has been changed.
    if (m_armed || !tool || !m_pet) return false;
    m_armed = true;
    m_tool = tool;
    // the grooming horses wear the chosen coat on their child coat
    if (auto coat = rt::child<rt::MovieClip>(m_pet, "coat")) coat->gotoAndStop(DataVo::petNo());
    // The tool lies under the pointer all the time; left enabled, it would become the target of
    // mouse events meant for whatever is beneath it.
    tool->setMouseEnabled(false);
    tool->setMouseChildren(false);
    DragManager::startDrag(tool, true);
    rt::Mouse::hide();
    CursorManager::getInstance().addHandsItem(tool);
    return true;
}

void ToolStep::dropTool() {
    // The drag manager is shared, so the drag is stopped only if it still carries this step's
    // tool; a drag begun by something else goes on.
    if (m_tool && DragManager::isDraging() && DragManager::getDragMC() == m_tool) DragManager::stopDrag();
}

bool ToolStep::disarm() {
    // Returns true once per successful arm(), so a repeated dispose(), or one after a play() that
    // never armed, removes no listeners.
    if (!m_armed) return false;
    m_armed = false;
    dropTool();
    return true;
}

// --- towel

void GameStep6::play(const rt::Ref<rt::MovieClip>& main) {
    // A second play() would otherwise collect the same stains and drips again and start a second
    // drag.
    if (m_armed) return;
    GoldEffectGameStep::play(main);
    if (!main || !arm(m_towel = rt::child<Towel>(main, "towel"))) return;
    for (int i = 0; i < m_pet->numChildren(); ++i) {
        auto c = m_pet->getChildAt(i);
        if (auto stain = std::dynamic_pointer_cast<Waterstain>(c)) {
            stain->setAlpha(1);
            stain->washTime = 0;
            m_waterList.push_back(stain);
        } else if (auto drip = std::dynamic_pointer_cast<Drip>(c)) {
            // This frame's horse is a fresh clip, its drops made hidden and still: they are
            // the drops the shower left running, so they show and run as the shower showed them.
            drip->setAlpha(1);
            drip->show();
            m_dripList.push_back(drip);
        }
    }
    // The fraction is cut off: 3 stains allow 6 wipes, 90% of that is 5.4, and the bar asks for 5.
    if (m_progressBar) m_progressBar->setTotal(int(double(m_waterList.size()) * WASH_TIME * 0.9));
    m_pet->on(rt::Event::ENTER_FRAME, this, &GameStep6::tick);
}

void GameStep6::tick() {
    if (!m_armed) return;
    m_towel->setIsMouseDown(true);
    auto inner = rt::child(m_towel, "innerCircle");
    // The index stays put after an erase because the next stain has moved into that slot. Stains
    // are tested against the towel's inner circle, drips further down against the whole towel.
    for (size_t i = 0; i < m_waterList.size();) {
        auto& stain = m_waterList[i];
        if (inner && inner->hitTestObject(*stain)) {
            stain->washTime = stain->washTime + 1;
            stain->setAlpha(1 - stain->washTime / WASH_TIME);
            showProgessBar();
            if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
            if (stain->washTime >= WASH_TIME) {
                m_waterList.erase(m_waterList.begin() + long(i));
                continue;
            }
        }
        ++i;
    }
    for (size_t i = 0; i < m_dripList.size();) {
        auto drip = m_dripList[i];
        if (m_towel->hitTestObject(*drip)) {
            m_dripList.erase(m_dripList.begin() + long(i));
            if (drip->parent()) drip->parent()->removeChild(drip.get());
            continue;
        }
        ++i;
    }
    // Tells the towel whether its origin is over the horse; this affects the towel alone and plays
    // no part in the scoring above.
    m_towel->setHasTest(overHorse(*m_pet, origin(*m_towel)));
    // The finish is read from the bar, so without a progress bar this step doesn't end by itself.
    if (!m_done && m_progressBar && m_progressBar->hasDone()) {
        m_done = true;
        dropTool();
        m_towel->setVisible(false);
        showNext();
    }
}

void GameStep6::dispose() {
    GoldEffectGameStep::dispose();
    if (!disarm()) return;
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep6::tick);
}

// --- blow-drying

void GameStep7::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed) return;
    GoldEffectGameStep::play(main);
    if (!main || !main->stage() || !arm(m_dry = rt::child<Dryer>(main, "dryer"))) return;
    for (int i = 0; i < m_pet->numChildren(); ++i)
        if (auto fur = std::dynamic_pointer_cast<Fur>(m_pet->getChildAt(i))) {
            // The fur starts out invisible, and the tick brings it into play through setShowDry().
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
    // The release is caught on the stage, so the button may be let go anywhere, and the listener
    // exists only from a press onwards.
    m_stage->on(rt::MouseEvent::MOUSE_UP, this, &GameStep7::up);
    m_dry->setIsMouseDown(true);
}

void GameStep7::up() {
    if (!m_armed) return;
    m_stage->off(rt::MouseEvent::MOUSE_UP, this, &GameStep7::up);
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep7::tick);
    for (auto& fur : m_furList) fur->setShowDry(false);
    m_dry->setIsMouseDown(false);
}

void GameStep7::tick() {
    if (!m_armed || m_done) return;
    auto circle = rt::child(m_dry, "circle");
    for (auto& fur : m_furList) {
        // Fur counts as reached when its origin lies within the circle; an edge that merely
        // overlaps does not count.
        if (circle && overShape(*circle, origin(*fur))) {
            showProgessBar();
            fur->setShowDry(true);
            // Drying goes on for as long as the fur is under the circle, but the score goes up
            // only when hasFly() is still false.
            if (!fur->hasFly()) {
                fur->setHasFly(true);
                ++m_flyIndex;
                if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
            }
        } else {
            fur->setShowDry(false);
        }
    }
    // The same 70% product as the bar's total, but not cut to a whole number, so the bar can be
    // full one piece of fur before the step ends.
    if (double(m_flyIndex) >= double(m_furList.size()) * Fur::MULTI_TIME * 0.7) {
        m_done = true;
        dropTool();  // the dryer stays where it is, in sight
        showNext();
        // No new press can start the tick again, while the release listener stays so that up() can
        // still reset the fur and the dryer.
        m_stage->off(rt::MouseEvent::MOUSE_DOWN, this, &GameStep7::down);
        m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep7::tick);
        MusicController::getInstance().playSound(MusicNameDefined::GREAT_JOB, 1);
    }
}

void GameStep7::dispose() {
    GoldEffectGameStep::dispose();
    if (!disarm()) return;
    m_stage->off(rt::MouseEvent::MOUSE_DOWN, this, &GameStep7::down);
    // The button may still be held when the step is left, so the listeners that down() added are
    // taken off too.
    m_stage->off(rt::MouseEvent::MOUSE_UP, this, &GameStep7::up);
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep7::tick);
}

// --- brushing

void GameStep8::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed) return;
    GoldEffectGameStep::play(main);
    if (!main || !arm(m_brush = rt::child<Brush>(main, "brush"))) return;
    if (m_progressBar) m_progressBar->setTotal(hairMax);
    // Strokes are driven by the brush's own CHANGE event; the tick below only keeps the brush
    // informed.
    m_brush->on(rt::Event::CHANGE, this, &GameStep8::stroke);
    m_pet->on(rt::Event::ENTER_FRAME, this, &GameStep8::tick);
}

void GameStep8::tick() {
    if (!m_armed) return;
    m_brush->setIsMouseDown(true);
    // overHorse() ignores fallen hairs, which matters here because stroke() keeps adding hairs to
    // the horse under the brush.
    m_brush->setHasTest(overHorse(*m_pet, origin(*m_brush)));
}

void GameStep8::stroke() {
    if (!m_armed) return;
    auto hair = rt::make<PetHair>();
    rt::Point p = m_pet->globalToLocal(origin(*m_brush));
    hair->setX(p.x);
    hair->setY(p.y);
    m_pet->addChild(hair);
    // Five points per stroke against a hairMax of 200 make 40 strokes. The same 5 goes to the bar,
    // so the two must be changed together.
    m_hairIndex += 5;
    showProgessBar();
    if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 5);
    if (!m_done && m_hairIndex >= hairMax) {
        m_done = true;
        dropTool();
        m_brush->setVisible(false);
        showNext();
    }
}

void GameStep8::dispose() {
    GoldEffectGameStep::dispose();
    // Both listeners were added after arm() succeeded, so they are removed only when disarm()
    // confirms that it had.
    if (!disarm()) return;
    m_brush->off(rt::Event::CHANGE, this, &GameStep8::stroke);
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep8::tick);
}

}  // namespace game
