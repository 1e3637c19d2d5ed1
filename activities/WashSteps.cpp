/*
 * Runs a soaping step and a shower step. In both, play() hangs a tool on the pointer, collects the
 * child clips to work on, sets the bar's total and hooks its listeners through m_run, so that
 * m_run.end() can release them together. A tick() per frame then compares the tool or pointer
 * position with those clips and moves the bar. Once enough is done, finish() frees and hides the
 * tool and calls showNext(), while the run itself stays open until dispose(). Both steps use the
 * layer named blankMC for foam, and the shower washes whatever bubbles it finds there.
 */
#include "activities/WashSteps.h"

#include <algorithm>

#include "engine/data/BubbleData.h"
#include "engine/pet/IBox.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "services/drag/CursorManager.h"
#include "services/drag/DragManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"

namespace game {

namespace {
double random01() {
    return rt::Runtime::current().randomNumber();
}
rt::Ref<rt::EventDispatcher> stageOf(const rt::Ref<rt::MovieClip>& main) {
    if (!main || !main->stage()) return nullptr;
    return main->stage()->self<rt::EventDispatcher>();
}
// A clip that is off the stage yields (0, 0), so callers need no null check.
rt::Point pointer(const rt::DisplayObject& o) {
    auto* stage = o.stage();
    return stage ? stage->pointer() : rt::Point{};
}
// Common set-up: the tool on the pointer, taking no pointer input, the system pointer hidden.
void takeTool(const rt::Ref<rt::MovieClip>& tool) {
    if (!tool) return;
    tool->setMouseEnabled(false);
    tool->setMouseChildren(false);
    DragManager::startDrag(tool, true);
    rt::Mouse::hide();
}
// The tool leaves the pointer (done or disposed); another step's drag is left alone.
void dropTool(const rt::Ref<rt::MovieClip>& tool) {
    if (tool && DragManager::isDraging() && DragManager::getDragMC() == tool) DragManager::stopDrag();
}
// A null layer, or one that is not a container, fails the cast and is left as it is.
void quiet(const rt::Ref<rt::DisplayObject>& layer) {
    if (auto* c = dynamic_cast<rt::DisplayObjectContainer*>(layer.get())) {
        c->setMouseEnabled(false);
        c->setMouseChildren(false);
    }
}
}  // namespace

rt::Ref<BmBuubble> newFoamBubble(const rt::Point& p) {
    auto b = rt::make<BmBuubble>();
    // A draw of 0.6 gives 1 + int(2.4) = 3 here; a separate draw of 0.6 below gives a scale of
    // 1.1, shared by both axes to keep the proportions.
    b->setShowNum(1 + int(random01() * 4));
    double s = 0.5 + random01();
    b->setScaleX(s);
    b->setScaleY(s);
    b->setX(p.x);
    b->setY(p.y);
    return b;
}

// --- soaping

void NewGameStep4_1::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    // Begun before the null check, so dispose() finds an active run and cleans up even if main was
    // null.
    m_run.begin();
    if (!main) return;
    m_sponge = rt::child<rt::MovieClip>(main, "sponge");
    takeTool(m_sponge);
    if (m_pet) m_tail = rt::child<rt::MovieClip>(m_pet, "tail");
    m_blankMC = rt::child<rt::DisplayObjectContainer>(main, "blankMC");
    quiet(m_blankMC);
    // The assignment in the condition keeps the clip for tick(), which hit-tests it although alpha
    // 0 makes it invisible.
    if (m_pet && (m_gr = rt::child(m_pet, "gr"))) m_gr->setAlpha(0);
    if (m_pet)
        for (int i = 0; i < m_pet->numChildren(); ++i) {
            auto c = m_pet->getChildAt(i);
            if (!dynamic_cast<IBox*>(c.get())) continue;
            c->setAlpha(0);
            m_boxList.push_back(c);
        }
    // Four fifths of the boxes, rounded down, are enough: 10 boxes need 8, 7 need 5.
    m_boxLen = int(double(m_boxList.size()) * 0.8);
    if (m_progressBar) m_progressBar->setTotal(m_boxLen);
    if (m_sponge) {
        CursorManager::getInstance().addHandsItem(m_sponge);
        ShakeHelp::getInstance().setShakeData(m_sponge);
    }
    // With fewer than two boxes there is nothing to reach: the goal of 0 is met at once.
    if (m_boxLen <= 0) {
        finish();
        return;
    }
    if (m_pet) m_run.on(m_pet, rt::Event::ENTER_FRAME, "soap", [this](rt::Event&) { tick(); });
}

void NewGameStep4_1::tick() {
    if (m_done || !m_pet) return;
    rt::Point p = pointer(*m_pet);
    // Foam is added on each tick spent over m_gr, whether or not a box is reached; the bar's value
    // moves with boxes alone.
    if (m_gr && m_gr->hitTestPoint(p.x, p.y, true)) {
        if (m_progressBar) m_progressBar->show();
        if (m_blankMC) m_blankMC->addChild(newFoamBubble(m_blankMC->globalToLocal(p)));
        endTest();
        if (m_done) return;
    }
    for (size_t i = 0; i < m_boxList.size(); ++i) {
        auto box = m_boxList[i];
        // The pointer is taken into the box's own coordinates, where the box spans 0 to width and
        // 0 to height; points exactly on an edge do not count.
        rt::Point local = box->globalToLocal(p);
        if (!(local.x > 0 && local.y > 0 && local.x < box->width() && local.y < box->height())) continue;
        if (dynamic_cast<TailBox*>(box.get()) && m_tail) m_tail->gotoAndStop(m_tail->totalFrames() - 1);
        // The local box reference keeps the clip alive past the erase. The loop then breaks, so a
        // tick takes at most one box, and overlapping boxes need one tick each.
        m_boxList.erase(m_boxList.begin() + long(i));
        ++m_boxIndex;
        if (m_progressBar) m_progressBar->setValue(m_boxIndex);
        endTest();
        break;
    }
}

void NewGameStep4_1::endTest() {
    if (m_boxIndex >= m_boxLen) finish();
}

void NewGameStep4_1::finish() {
    if (m_done) return;
    // Set before the rest, so that a further tick() or finish() returns at once and the sound
    // plays once.
    m_done = true;
    dropTool(m_sponge);
    if (m_sponge) m_sponge->setVisible(false);
    showNext();
    m_run.off(m_pet, rt::Event::ENTER_FRAME, "soap");
    MusicController::getInstance().playSound(MusicNameDefined::EXCELLENT, 1);
}

void NewGameStep4_1::dispose() {
    GoldEffectGameStep::dispose();
    // The base dispose() runs on every call, but this guard stops a second one from resetting the
    // shared cursor and shake helpers, which another step may be using by then.
    if (!m_run.active()) return;
    CursorManager::getInstance().addHandsItem(nullptr);
    m_run.end();
    ShakeHelp::getInstance().stop();
    dropTool(m_sponge);
}

// --- shower

void NewGameStep5_1::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    m_run.begin();
    if (!main) return;
    m_shower = rt::child<Shower>(main, "shower");
    takeTool(m_shower);
    auto layer = rt::child<rt::DisplayObjectContainer>(main, "blankMC");
    quiet(layer);
    if (layer) {
        const size_t L = BubbleData::getPtList().size();
        // Foam is topped up when the layer holds under a fifth as many children as there are
        // points. With 100 points, 19 children lead to 90 new bubbles, while 20 lead to none.
        if (double(layer->numChildren()) < double(L) * 0.2) {
            auto list = BubbleData::getPtList();
            const int n = int(double(L) * 0.9);
            for (int k = 0; k < n && !list.empty(); ++k) {
                // The min keeps the index valid even for a draw of 1. Each chosen point is erased
                // from the local copy, so no list entry is used twice.
                size_t at = std::min(list.size() - 1, size_t(double(list.size()) * random01()));
                rt::Point pt = list[at];
                list.erase(list.begin() + long(at));
                layer->addChild(newFoamBubble(pt));
            }
        }
    }
    if (m_pet)
        for (int i = 0; i < m_pet->numChildren(); ++i) {
            auto c = m_pet->getChildAt(i);
            if (auto stain = std::dynamic_pointer_cast<Waterstain>(c)) {
                stain->setAlpha(0);
                m_waterList.push_back(stain);
            } else if (auto drip = std::dynamic_pointer_cast<Drip>(c)) {
                m_dripList.push_back(drip);
            }
        }
    if (layer)
        for (int i = 0; i < layer->numChildren(); ++i)
            if (auto b = std::dynamic_pointer_cast<BmBuubble>(layer->getChildAt(i))) {
                // This loop must follow the top-up so that old and new bubbles are both listed.
                // Resetting washTime makes each worth exactly WASH_TIME on the bar, which matches
                // the total set below.
                b->setAlpha(1);
                b->washTime = 0;
                m_bubbleList.push_back(b);
            }
    if (m_progressBar) m_progressBar->setTotal(int(m_bubbleList.size()) * BmBuubble::WASH_TIME);
    if (m_shower) CursorManager::getInstance().addHandsItem(m_shower);
    if (auto stage = stageOf(main)) m_run.on(stage, rt::MouseEvent::MOUSE_DOWN, "down", [this](rt::Event&) { down(); });
}

void NewGameStep5_1::down() {
    if (m_done) return;
    // Washing is hooked on press and unhooked in up(), so tick() runs only while the button is
    // held.
    if (m_pet) m_run.on(m_pet, rt::Event::ENTER_FRAME, "wash", [this](rt::Event&) { tick(); });
    if (auto stage = stageOf(m_main)) m_run.on(stage, rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { up(); });
    if (m_shower) m_shower->setIsMouseDown(true);
}

void NewGameStep5_1::up() {
    m_run.off(stageOf(m_main), rt::MouseEvent::MOUSE_UP, "up");
    m_run.off(m_pet, rt::Event::ENTER_FRAME, "wash");
    if (m_shower) m_shower->setIsMouseDown(false);
}

void NewGameStep5_1::tick() {
    if (m_done) return;
    if (m_shower && m_shower->canWash()) {
        for (size_t i = 0; i < m_waterList.size();) {
            auto& stain = m_waterList[i];
            // The spray is tested against the clip's origin, not its whole area. After an erase
            // the next entry slides into place i, so i advances only when nothing was removed.
            if (!m_shower->wash(stain->localToGlobal({0, 0}))) {
                ++i;
                continue;
            }
            stain->washTime = stain->washTime + 1;
            stain->setAlpha(stain->washTime / WASH_TIME);
            if (stain->washTime == 1) stain->show();
            if (stain->washTime >= WASH_TIME) m_waterList.erase(m_waterList.begin() + long(i));
            else ++i;
        }
        for (size_t i = 0; i < m_dripList.size();) {
            auto& drip = m_dripList[i];
            if (!m_shower->wash(drip->localToGlobal({0, 0}))) {
                ++i;
                continue;
            }
            drip->setAlpha(1);
            drip->show();
            m_dripList.erase(m_dripList.begin() + long(i));
        }
        for (size_t i = 0; i < m_bubbleList.size();) {
            auto& b = m_bubbleList[i];
            if (!m_shower->wash(b->localToGlobal({0, 0}))) {
                ++i;
                continue;
            }
            b->washTime = b->washTime + 1;
            if (b->washTime <= BmBuubble::WASH_TIME) {
                showProgessBar();
                if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
                // Opacity falls with each hit but stops at 0.4, reached after 60% of WASH_TIME, so
                // a bubble stays visible until it is removed.
                b->setAlpha(std::max(0.4, 1.0 - double(b->washTime) / BmBuubble::WASH_TIME));
            }
            if (b->washTime >= BmBuubble::WASH_TIME) {
                // b refers to the list's own entry, so the clip must be removed before the erase
                // below ends that reference.
                b->remove();
                m_bubbleList.erase(m_bubbleList.begin() + long(i));
            } else {
                ++i;
            }
        }
    }
    // Up to two bubbles may remain, so the bar can end short of its total: with 90 bubbles, the
    // step may finish after 88.
    if (m_bubbleList.size() <= 2) finish();
}

void NewGameStep5_1::finish() {
    if (m_done) return;
    m_done = true;
    dropTool(m_shower);
    if (m_shower) m_shower->setVisible(false);
    showNext();
    m_run.off(m_pet, rt::Event::ENTER_FRAME, "wash");
    MusicController::getInstance().playSound(MusicNameDefined::VERY_NICE, 1);
    m_run.off(stageOf(m_main), rt::MouseEvent::MOUSE_DOWN, "down");
}

void NewGameStep5_1::dispose() {
    GoldEffectGameStep::dispose();
    if (!m_run.active()) return;
    // Also releases the "up" and "wash" listeners when the step is disposed with the button still
    // down.
    m_run.end();
    dropTool(m_shower);
    if (m_shower) m_shower->dispose();
}

}  // namespace game
