/*
 * Scrubs dirt spots off the teeth with a toothbrush that follows the pointer. play() arms the
 * brush at once, but setUp() collects the spots and starts the tick after a short delay. Each tick
 * adds foam where the brush touches the teeth and turns brisk movement over the dirt into a count,
 * which triggers scrub(). scrub() fades the spots it touches and ends the step when none is left
 * visible.
 */
#include "activities/GameStep9.h"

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

namespace {
// Positive values lose their fraction: 3.7 doubles to 7.4, is cut to 7 and shifts to 3. Negative
// ones go to the nearer whole number: -3.7 becomes -7 and then -4, while -3.2 becomes -6 and then
// -3.
double wholeUnits(double v) {
    return double(static_cast<long long>(v * 2) >> 1);
}
}  // namespace
// --- teeth

void GameStep9::play(const rt::Ref<rt::MovieClip>& main) {
    if (m_armed) return;
    GoldEffectGameStep::play(main);
    if (!main) return;
    if ((m_petHead = rt::child<rt::MovieClip>(main, "petHead"))) m_petHead->gotoAndStop(DataVo::petNo());
    if (!m_petHead || !arm(m_toothBrush = rt::child<ToothBrush>(main, "toothBrush"))) return;
    // the set-up ends a moment later; a step left before then never starts its tick
    m_delay = rt::setTimeout([this] { setUp(); }, 0.5);
    m_oldX = m_toothBrush->x();
    m_oldY = m_toothBrush->y();
}

void GameStep9::setUp() {
    m_delay = 0;
    if (!m_armed) return;
    m_toothDirt = rt::child(m_petHead, "toothDirt");
    m_toothGr = rt::child(m_petHead, "toothGr");
    m_toothDirtyList.clear();
    // Spots are named a1 to a5; a name the head doesn't have is skipped, and the bar's total
    // shrinks with it.
    for (int i = 1; i <= 5; ++i)
        if (auto spot = rt::child(m_petHead, "a" + std::to_string(i))) m_toothDirtyList.push_back(spot);
    if (m_progressBar) {
        m_progressBar->setValue(0);
        m_progressBar->setTotal(int(m_toothDirtyList.size()) * 5);
    }
    m_pet->on(rt::Event::ENTER_FRAME, this, &GameStep9::tick);
}

void GameStep9::tick() {
    if (!m_armed || m_done) return;
    m_toothBrush->setIsMouseDown(true);
    rt::Point p = stageOrigin(*m_toothBrush);
    if (m_toothGr && m_toothGr->hitTestPoint(p.x, p.y, true)) {
        auto foam = rt::make<FoamBubble>();
        rt::Point at = m_petHead->globalToLocal(p);
        foam->setX(at.x);
        foam->setY(at.y);
        m_petHead->addChild(foam);
        m_toothBrush->setHasTest(true);
    } else {
        m_toothBrush->setHasTest(false);
    }
    // Off the dirt, the old position and the count stay as they were, so the next contact measures
    // its distance from the last one.
    if (!m_toothDirt || !m_toothBrush->hitTestObject(*m_toothDirt)) return;
    double dx = m_toothBrush->x() - m_oldX, dy = m_toothBrush->y() - m_oldY;
    m_oldX = m_toothBrush->x();
    m_oldY = m_toothBrush->y();
    // A move of more than 10 units since the last contact, such as (8, 7) with 64 + 49 = 113, buys
    // four counting ticks. The count goes 5, 10, 15, which scrubs and resets it; the fourth tick
    // leaves 5, and a slow fifth clears it.
    if (dx * dx + dy * dy > 100) m_nIndex = 4;
    if (m_nIndex > 0) {
        --m_nIndex;
        m_count += 5;
    } else {
        m_count = 0;
    }
    if (m_count > 10) {
        m_count = 0;
        scrub();
    }
}

void GameStep9::scrub() {
    // The box serves as the contact area: it joins the brush's parent for the hit tests and is
    // removed again before this call returns.
    auto box = rt::Runtime::current().library().create("ToothBrushBox");
    auto* parent = m_toothBrush->parent();
    if (!box || !parent) return;
    box->setX(wholeUnits(m_toothBrush->x()));
    box->setY(wholeUnits(m_toothBrush->y()));
    parent->addChild(box);
    for (auto& spot : m_toothDirtyList) {
        if (spot->alpha() <= 0 || !box->hitTestObject(*spot)) continue;
        // Rounding to hundredths first absorbs small errors in the stored alpha: 0.502 becomes 0.5
        // and then exactly 0, where a remainder of 0.002 would keep the spot counted as dirty.
        spot->setAlpha(std::round(spot->alpha() * 100) / 100 - 0.5);
        showProgessBar();
        if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
    }
    parent->removeChild(box.get());
    // The end depends on the spots' alpha, not on the bar, so the step can finish before the bar
    // is full.
    for (auto& spot : m_toothDirtyList)
        if (spot->alpha() > 0) return;
    m_done = true;
    dropTool();
    m_toothBrush->setVisible(false);
    showNext();
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep9::tick);
    MusicController::getInstance().playSound(MusicNameDefined::VERY_NICE, 1);
}

void GameStep9::dispose() {
    GoldEffectGameStep::dispose();
    if (!disarm()) return;
    // The pending callback captures this step, so it must not outlive it; setUp() zeroes m_delay
    // once it has fired.
    if (m_delay) rt::clearTimeout(m_delay);
    m_delay = 0;
    m_pet->off(rt::Event::ENTER_FRAME, this, &GameStep9::tick);
}

}  // namespace game
