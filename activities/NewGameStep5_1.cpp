/*
 * Keeps three work lists, bubbles, stains and drips, that play() fills from the foam layer and the
 * pet, and that tick() empties as the spray reaches their members. A press on the stage ties
 * tick() to the pet's ENTER_FRAME and the release unties it, so rinsing advances only while the
 * button is held. Members leave their list when they are finished with, and the length of the
 * bubble list alone decides when finish() runs. finish() closes the step for the player, while
 * endWork() ends the listeners and disposes of the shower.
 */
#include "activities/NewGameStep5_1.h"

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

// --- shower

void NewGameStep5_1::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    if (!main) return;
    m_shower = rt::child<Shower>(main, "shower");
    takeTool(m_shower);
    auto layer = rt::child<rt::DisplayObjectContainer>(main, "blankMC");
    quiet(layer);
    if (layer) {
        const size_t L = BubbleData::getPtList().size();
        // Tops up a layer that has little foam on it. With 100 points in the list, fewer than 20
        // children lead to 90 new bubbles; 20 or more leave the layer as it is.
        if (double(layer->numChildren()) < double(L) * 0.2) {
            // A copy, so the erase below uses up points without changing the shared list. Taking
            // each drawn point out keeps two new bubbles from getting the same list entry.
            auto list = BubbleData::getPtList();
            const int n = int(double(L) * 0.9);
            for (int k = 0; k < n && !list.empty(); ++k) {
                // The min keeps the index inside the list should the random factor reach 1.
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
    // Runs after the top-up, so old and new bubbles alike start opaque with their wash count at
    // zero.
    if (layer)
        for (int i = 0; i < layer->numChildren(); ++i)
            if (auto b = std::dynamic_pointer_cast<BmBuubble>(layer->getChildAt(i))) {
                b->setAlpha(1);
                b->washTime = 0;
                m_bubbleList.push_back(b);
            }
    // One unit per bubble and wash tick. The step ends with up to two bubbles left, so the bar
    // need not reach this total.
    if (m_progressBar) m_progressBar->setTotal(int(m_bubbleList.size()) * BmBuubble::WASH_TIME);
    if (m_shower) CursorManager::getInstance().addHandsItem(m_shower);
    if (auto stage = stageOf(main))
        m_run.on(stage, rt::MouseEvent::MOUSE_DOWN, "down", [this](rt::Event&) { down(); });
}

void NewGameStep5_1::down() {
    if (m_done) return;
    if (m_pet) m_run.on(m_pet, rt::Event::ENTER_FRAME, "wash", [this](rt::Event&) { tick(); });
    if (auto stage = stageOf(m_main))
        m_run.on(stage, rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { up(); });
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
        // The index moves on only when the entry stays: after an erase the next stain already
        // stands at i. The reference names the slot, not the stain, so it must not be used once
        // the slot is erased.
        for (size_t i = 0; i < m_waterList.size();) {
            auto& stain = m_waterList[i];
            if (!m_shower->wash(stain->localToGlobal({0, 0}))) {
                ++i;
                continue;
            }
            stain->washTime = stain->washTime + 1;
            stain->setAlpha(stain->washTime / WASH_TIME);
            if (stain->washTime == 1) stain->show();
            if (stain->washTime >= WASH_TIME)
                m_waterList.erase(m_waterList.begin() + long(i));
            else
                ++i;
        }
        for (size_t i = 0; i < m_dripList.size();) {
            auto& drip = m_dripList[i];
            if (!m_shower->wash(drip->localToGlobal({0, 0}))) {
                ++i;
                continue;
            }
            // One touch of the spray is enough for a drip, unlike stains and bubbles, which count
            // ticks.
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
                // Fades in step with the washing but stops at 0.4: a quarter of the way gives
                // 0.75, and from 60 percent on the bubble stays at 0.4 until it is removed.
                b->setAlpha(std::max(0.4, 1.0 - double(b->washTime) / BmBuubble::WASH_TIME));
            }
            if (b->washTime >= BmBuubble::WASH_TIME) {
                b->remove();
                m_bubbleList.erase(m_bubbleList.begin() + long(i));
            } else {
                ++i;
            }
        }
    }
    // Stands outside the canWash() test, so a layer that starts with two bubbles or fewer finishes
    // on the first tick after a press.
    if (m_bubbleList.size() <= 2) finish();
}

void NewGameStep5_1::finish() {
    if (m_done) return;
    // Set first, because down() and tick() check it. The "up" listener is left on, so the release
    // still to come clears the shower's pressed state.
    m_done = true;
    dropTool(m_shower);
    if (m_shower) m_shower->setVisible(false);
    showNext();
    m_run.off(m_pet, rt::Event::ENTER_FRAME, "wash");
    MusicController::getInstance().playSound(MusicNameDefined::VERY_NICE, 1);
    m_run.off(stageOf(m_main), rt::MouseEvent::MOUSE_DOWN, "down");
}

void NewGameStep5_1::endWork() {
    m_run.end();
    dropTool(m_shower);
    if (m_shower) m_shower->dispose();
}

}  // namespace game
