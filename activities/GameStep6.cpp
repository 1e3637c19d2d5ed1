/*
 * Wipes water stains and drips off the horse with a towel that follows the pointer. play() arms
 * the tool, collects the stains and drips among the horse's children and starts a per-frame tick.
 * Stains take repeated contact and feed the progress bar, while drips vanish at the first touch
 * and count for nothing. The bar decides the end: once it reports done, the towel is dropped and
 * hidden and showNext() is called.
 */
#include "activities/GameStep6.h"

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

// --- towel

void GameStep6::play(const rt::Ref<rt::MovieClip>& main) {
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
    // The bar asks for 90% of the possible wipes, so a few missed stains don't hold the step up:
    // 10 stains allow 20 wipes and need 18.
    if (m_progressBar) m_progressBar->setTotal(int(double(m_waterList.size()) * WASH_TIME * 0.9));
    m_pet->on(rt::Event::ENTER_FRAME, this, &GameStep6::tick);
}

void GameStep6::tick() {
    if (!m_armed) return;
    // The towel is told the mouse is down on every frame; no button is read, so moving it is
    // enough.
    m_towel->setIsMouseDown(true);
    auto inner = rt::child(m_towel, "innerCircle");
    for (size_t i = 0; i < m_waterList.size();) {
        auto& stain = m_waterList[i];
        if (inner && inner->hitTestObject(*stain)) {
            stain->washTime = stain->washTime + 1;
            stain->setAlpha(1 - stain->washTime / WASH_TIME);
            showProgessBar();
            if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
            // With WASH_TIME at 2, a stain yields two points, one per frame of contact, and leaves
            // the list when its alpha has come to 0. The reference into the list is not used after
            // the erase.
            if (stain->washTime >= WASH_TIME) {
                m_waterList.erase(m_waterList.begin() + long(i));
                continue;
            }
        }
        ++i;
    }
    for (size_t i = 0; i < m_dripList.size();) {
        // A copy of the reference, not an alias into the list, keeps the drip alive between the
        // erase and its removal from its parent.
        auto drip = m_dripList[i];
        if (m_towel->hitTestObject(*drip)) {
            m_dripList.erase(m_dripList.begin() + long(i));
            if (drip->parent()) drip->parent()->removeChild(drip.get());
            continue;
        }
        ++i;
    }
    m_towel->setHasTest(overHorse(*m_pet, stageOrigin(*m_towel)));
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

}  // namespace game
