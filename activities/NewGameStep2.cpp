/*
 * Puts the broom on the pointer, gathers the piles from the stage frame and tests them against the
 * broom's origin on each frame tick. Swept piles leave both the display list and m_list; when
 * m_list is empty, tick() gives the pointer back and calls showNext().
 */
#include "activities/NewGameStep2.h"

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

// --- sweeping

bool NewGameStep2::isPile(const rt::DisplayObject& o) {
    // The search isn't tied to the start or end of the name: "hay1" and "oldhay12" match, "hay"
    // alone doesn't.
    static const std::regex pile("(hay|dung)[0-9]");
    return o.isMovieClip() && std::regex_search(o.name(), pile);
}

void NewGameStep2::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    if (!main || !(m_broom = rt::child<rt::MovieClip>(main, "broom"))) return;
    m_broom->startDrag(true);
    m_broom->setMouseEnabled(false);
    m_broom->setMouseChildren(false);
    rt::Mouse::hide();
    for (int i = 0; i < main->numChildren(); ++i) {
        auto c = main->getChildAt(i);
        if (isPile(*c)) m_list.push_back(std::static_pointer_cast<rt::MovieClip>(c));
    }
    // Ten points a pile, matching the step in tick(): five piles make a total of 50.
    if (m_progressBar) m_progressBar->setTotal(int(m_list.size()) * 10);
    ShakeHelp::getInstance().setShakeData(m_broom);
    CursorManager::getInstance().addHandsItem(m_broom);
    m_broom->set("oldX", m_broom->x());
    m_broom->set("oldY", m_broom->y());
    m_run.on(main, rt::Event::ENTER_FRAME, "sweep", [this](rt::Event&) { tick(); });
}

void NewGameStep2::tick() {
    if (!m_broom || m_swept) return;
    double dx = m_broom->x() - m_broom->get("oldX").toNumber();
    double dy = m_broom->y() - m_broom->get("oldY").toNumber();
    // Stored before the distance test, so slow moves don't add up. A tick of (6, 8) gives 100 and
    // sweeps; one of (5, 8) gives 89 and doesn't.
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
        effectSound(MusicNameDefined::BROOM);
        if (auto* parent = pile->parent()) parent->removeChild(pile.get());
        // The next pile slides into index i, so i stays put here and grows just on a miss.
        m_list.erase(m_list.begin() + long(i));
    }
    // Also true when the frame had no piles: the first long enough move then ends the step.
    if (!m_list.empty()) return;
    m_swept = true;
    m_run.off(m_main, rt::Event::ENTER_FRAME, "sweep");
    ShakeHelp::getInstance().stop();
    rt::Mouse::show();
    m_broom->setVisible(false);
    m_broom->stopDrag();
    showNext();
}

void NewGameStep2::endWork() {
    m_run.end();
    // The broom leaves the pointer with its step, whichever way the step ends.
    if (m_broom && m_broom->stage() && m_broom->stage()->dragging() == m_broom.get()) m_broom->stopDrag();
}

}  // namespace game
