/*
 * Runs two clean-up games built the same way: sweeping piles with a broom that follows the
 * pointer, and swatting flies by dragging across them. play() fills m_list with the targets, a
 * listener tests a stage point against them, and a hit removes the target and moves the progress
 * bar on. Once the list is empty the step calls showNext(). Listeners are registered with m_run
 * under a name, which is also how they are taken off.
 */
#include "activities/SweepFlySteps.h"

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

namespace game {

namespace {
void sound(const std::string& name) {
    MusicController::getInstance().playSound(name, 1);
}
rt::Ref<rt::EventDispatcher> stageOf(const rt::Ref<rt::MovieClip>& main) {
    if (!main || !main->stage()) return nullptr;
    return main->stage()->self<rt::EventDispatcher>();
}
double random01() {
    return rt::Runtime::current().randomNumber();
}
}  // namespace

// --- sweeping

bool NewGameStep2::isPile(const rt::DisplayObject& o) {
    // The search is unanchored, so the pattern may sit anywhere in the name: hay3 and dung10
    // match, plain hay does not.
    static const std::regex pile("(hay|dung)[0-9]");
    return o.isMovieClip() && std::regex_search(o.name(), pile);
}

void NewGameStep2::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    m_run.begin();
    if (!main || !(m_broom = rt::child<rt::MovieClip>(main, "broom"))) return;
    m_broom->startDrag(true);
    m_broom->setMouseEnabled(false);
    m_broom->setMouseChildren(false);
    rt::Mouse::hide();
    for (int i = 0; i < main->numChildren(); ++i) {
        auto c = main->getChildAt(i);
        if (isPile(*c)) m_list.push_back(std::static_pointer_cast<rt::MovieClip>(c));
    }
    // A pile is worth 10, the same amount tick() adds: seven piles give a total of 70, reached as
    // the last one goes.
    if (m_progressBar) m_progressBar->setTotal(int(m_list.size()) * 10);
    ShakeHelp::getInstance().setShakeData(m_broom);
    CursorManager::getInstance().addHandsItem(m_broom);
    m_broom->set("oldX", m_broom->x());
    m_broom->set("oldY", m_broom->y());
    m_run.on(main, rt::Event::ENTER_FRAME, "sweep", [this](rt::Event&) { tick(); });
}

// The stored position is renewed before the distance test, so the threshold applies to one frame's
// movement and slow drift does not add up. The comparison is between squares: a move of 3 by 4
// gives 25 against MIN_MOVE2. Piles are then tested against the broom's origin, not its outline.
void NewGameStep2::tick() {
    if (!m_broom || m_swept) return;
    double dx = m_broom->x() - m_broom->get("oldX").toNumber();
    double dy = m_broom->y() - m_broom->get("oldY").toNumber();
    m_broom->set("oldX", m_broom->x());
    m_broom->set("oldY", m_broom->y());
    if (dx * dx + dy * dy < MIN_MOVE2) return;
    rt::Point p = m_broom->localToGlobal({0, 0});
    for (size_t i = 0; i < m_list.size();) {
        auto pile = m_list[i];
        if (!pile->hitTestPoint(p.x, p.y, true)) {
            ++i;
            continue;
        }
        showProgessBar();
        if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 10);
        sound(MusicNameDefined::BROOM);
        if (auto* parent = pile->parent()) parent->removeChild(pile.get());
        // The next pile slides into index i, so i stays put here; advancing would skip it.
        m_list.erase(m_list.begin() + long(i));
    }
    if (!m_list.empty()) return;
    m_swept = true;
    m_run.off(m_main, rt::Event::ENTER_FRAME, "sweep");
    ShakeHelp::getInstance().stop();
    rt::Mouse::show();
    m_broom->setVisible(false);
    m_broom->stopDrag();
    showNext();
}

void NewGameStep2::dispose() {
    GoldEffectGameStep::dispose();
    if (!m_run.active()) return;
    m_run.end();
    // The broom leaves the pointer with its step, whichever way the step ends.
    if (m_broom && m_broom->stage() && m_broom->stage()->dragging() == m_broom.get()) m_broom->stopDrag();
}

// --- fly swatting

void GameStep3::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    m_run.begin();
    if (!main || !m_pet) return;
    for (int i = 0; i < flyNum; ++i) {
        auto fly = rt::make<Flyer>();
        m_pet->addChild(fly);
        fly->setRandomWHC();
        fly->run();
        fly->setMouseChildren(false);
        // Positions are in the pet's own coordinates, centred on its origin: a random 0.5 gives 0,
        // and 0 gives -210.
        fly->setX(-210 + 420 * random01());
        fly->setY(-210 + 420 * random01());
        m_list.push_back(fly);
    }
    if (m_progressBar) m_progressBar->setTotal(flyNum);
    m_run.on(main, rt::MouseEvent::MOUSE_DOWN, "press", [this](rt::Event& e) { press(e); });
}

// m_prePt keeps the start of the stroke until the next press. Moves are listened for only between
// press and release, and the release is taken from the stage so that letting go outside the main
// clip still ends the stroke.
void GameStep3::press(rt::Event& e) {
    if (m_done) return;
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    m_prePt = me ? rt::Point{me->stageX, me->stageY} : rt::Point{};
    m_run.on(m_main, rt::MouseEvent::MOUSE_MOVE, "move", [this](rt::Event& ev) { move(ev); });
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
        // The effect is turned along the line from the press point to the hit: pressed at (100,
        // 100) and hit at (200, 200) gives 45 degrees.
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
    sound(MusicNameDefined::EXCELLENT);
}

void GameStep3::dispose() {
    GoldEffectGameStep::dispose();
    if (!m_run.active()) return;
    m_run.end();
    // The list is emptied before the flies are disposed, so nothing reached from their dispose()
    // can find them in it. Swatted flies already left the list in move().
    auto flies = std::move(m_list);
    m_list.clear();
    for (auto& fly : flies) fly->dispose();
}

}  // namespace game
