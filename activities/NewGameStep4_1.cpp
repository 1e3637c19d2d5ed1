/*
 * Soaps the pet by moving the sponge over hidden boxes that split it into areas. play() collects
 * the boxes and sets the goal, tick() follows the pointer, adds foam and removes each box reached,
 * and endTest() calls finish() at the goal. endWork() takes the tool off the pointer however the
 * step ends.
 */
#include "activities/NewGameStep4_1.h"

#include <algorithm>

#include "activities/StepKit.h"
#include "engine/data/BubbleData.h"
#include "engine/pet/IBox.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "services/drag/CursorManager.h"
#include "services/drag/DragManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

rt::Ref<BmBuubble> newFoamBubble(const rt::Point& p) {
    auto b = rt::make<BmBuubble>();
    // With random01() at 0.5, setShowNum() gets 3 and the scale is 1.0.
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
    if (!main) return;
    m_sponge = rt::child<rt::MovieClip>(main, "sponge");
    takeTool(m_sponge);
    if (m_pet) m_tail = rt::child<rt::MovieClip>(m_pet, "tail");
    m_blankMC = rt::child<rt::DisplayObjectContainer>(main, "blankMC");
    quiet(m_blankMC);
    // Made transparent but not hidden, because tick() still uses its shape to decide where foam
    // may appear.
    if (m_pet && (m_gr = rt::child(m_pet, "gr"))) m_gr->setAlpha(0);
    if (m_pet)
        for (int i = 0; i < m_pet->numChildren(); ++i) {
            auto c = m_pet->getChildAt(i);
            if (!dynamic_cast<IBox*>(c.get())) continue;
            c->setAlpha(0);
            m_boxList.push_back(c);
        }
    // Four fifths of the boxes, rounded down, are enough: 10 boxes need 8, two need 1, and a
    // single box gives 0.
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
    rt::Point p = pointerOf(*m_pet);
    // Foam and progress are separate: a bubble is added on each tick over this shape, while the
    // bar moves when a box is reached.
    if (m_gr && m_gr->hitTestPoint(p.x, p.y, true)) {
        if (m_progressBar) m_progressBar->show();
        if (m_blankMC) m_blankMC->addChild(newFoamBubble(m_blankMC->globalToLocal(p)));
        endTest();
        if (m_done) return;
    }
    for (size_t i = 0; i < m_boxList.size(); ++i) {
        auto box = m_boxList[i];
        rt::Point local = box->globalToLocal(p);
        // The edges don't count: a point at exactly 0 or at the full width is outside.
        if (!(local.x > 0 && local.y > 0 && local.x < box->width() && local.y < box->height())) continue;
        if (dynamic_cast<TailBox*>(box.get()) && m_tail) m_tail->gotoAndStop(m_tail->totalFrames() - 1);
        // A reached box leaves the list, so rubbing the same spot again gains nothing. The break
        // below limits progress to one box a tick, even where boxes overlap.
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
    // Set before the rest, so neither a second finish() nor a later tick() repeats the ending.
    m_done = true;
    dropTool(m_sponge);
    if (m_sponge) m_sponge->setVisible(false);
    showNext();
    m_run.off(m_pet, rt::Event::ENTER_FRAME, "soap");
    MusicController::getInstance().playSound(MusicNameDefined::EXCELLENT, 1);
}

void NewGameStep4_1::endWork() {
    CursorManager::getInstance().addHandsItem(nullptr);
    m_run.end();
    ShakeHelp::getInstance().stop();
    dropTool(m_sponge);
}

}  // namespace game
