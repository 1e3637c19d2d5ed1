/*
 * Puts five flies on the horse and removes each one that the pointer passes through while the
 * mouse button is held. A press records the starting point and adds the move and release
 * listeners, so moving without a press swats nothing. move() does the hit tests, the progress and
 * the swat effects, and ends the step once m_list is empty. endWork() stops the listeners first
 * and then disposes of the flies still alive.
 */
#include "activities/GameStep3.h"

#include <cmath>
#include <regex>

#include "engine/pet/MouseEffect.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/Library.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/SceneUtils.h"

namespace game {

// --- fly swatting

void GameStep3::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    if (!main || !m_pet) return;
    for (int i = 0; i < flyNum; ++i) {
        auto fly = rt::make<Flyer>();
        m_pet->addChild(fly);
        fly->setRandomWHC();
        fly->run();
        fly->setMouseChildren(false);
        // Flies are children of the horse, so this is a spot in its coordinates: a random value of
        // 0.25 gives -210 + 105 = -105.
        fly->setX(-210 + 420 * random01());
        fly->setY(-210 + 420 * random01());
        m_list.push_back(fly);
    }
    if (m_progressBar) m_progressBar->setTotal(flyNum);
    m_run.on(main, rt::MouseEvent::MOUSE_DOWN, "press", [this](rt::Event& e) { press(e); });
}

void GameStep3::press(rt::Event& e) {
    if (m_done) return;
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    m_prePt = me ? rt::Point{me->stageX, me->stageY} : rt::Point{};
    m_run.on(m_main, rt::MouseEvent::MOUSE_MOVE, "move", [this](rt::Event& ev) { move(ev); });
    // Listened for on the stage, so that letting the button go outside the clip still ends the
    // swipe.
    if (auto stage = stageOf(m_main))
        m_run.on(stage, rt::MouseEvent::MOUSE_UP, "release", [this](rt::Event&) { release(); });
}

void GameStep3::release() {
    m_run.off(m_main, rt::MouseEvent::MOUSE_MOVE, "move");
    m_run.off(stageOf(m_main), rt::MouseEvent::MOUSE_UP, "release");
}

void GameStep3::move(rt::Event& e) {
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    if (!me || m_done) return;
    rt::Point p{me->stageX, me->stageY};
    // The index moves on only after a miss: erasing a swatted fly shifts the next one into slot i,
    // and stepping on would skip it.
    for (size_t i = 0; i < m_list.size();) {
        auto fly = m_list[i];
        if (!fly->hitTestPoint(p.x, p.y, true)) {
            ++i;
            continue;
        }
        showProgessBar();
        if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
        fly->die();
        m_list.erase(m_list.begin() + long(i));
        // The angle runs from the point of the press, not from the previous move. A press at (100,
        // 100) and a hit at (200, 200) turn the effect by 45 degrees.
        double a = std::atan2(p.y - m_prePt.y, p.x - m_prePt.x) * 180.0 / M_PI;
        if (m_pet) {
            auto effect = rt::Runtime::current().library().create(MouseEffect::SYMBOL);
            if (effect) {
                rt::Point local = m_pet->globalToLocal(p);
                effect->setX(local.x);
                effect->setY(local.y);
                effect->setRotation(a);
                m_pet->addChild(effect);
            }
        }
    }
    if (!m_list.empty()) return;
    m_done = true;
    rt::Mouse::show();
    showNext();
    m_run.off(m_main, rt::MouseEvent::MOUSE_DOWN, "press");
    release();
    effectSound(MusicNameDefined::EXCELLENT);
}

void GameStep3::endWork() {
    m_run.end();
    // The flies are moved to a local list first, so m_list is already empty while they are being
    // disposed of.
    auto flies = std::move(m_list);
    m_list.clear();
    for (auto& fly : flies) fly->dispose();
}

}  // namespace game
