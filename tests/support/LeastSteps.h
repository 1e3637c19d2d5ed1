#pragma once
// Test doubles of the horse game's steps, for the tests that run the engine without the
// activities or the wardrobe: each shows its frame, arms the frame's way on and moves the
// game on through the game bus with the events the real step sends, so the whole game can be
// walked. fillLeastSteps() puts them in every index of the step list that has no class yet.
//   game::registerEngineClasses(classes);  testsupport::fillLeastSteps();
#include <string>

#include "engine/EngineHooks.h"
#include "engine/commonLink/DialogWin.h"
#include "engine/steps/GoldEffectGameStep.h"
#include "engine/steps/StepTable.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"

namespace testsupport {

using namespace game;

// The horse chooser (index 1): Start `btnNext1` sends NEXT_GAME, `btnMoreGame1` MORE_GAME.
class LeastChooserStep : public rt::Object, public IGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

  private:
    void start();
    void moreGame();
    rt::Ref<rt::DisplayObject> m_start, m_more;
};

// A care step (indices 2 to 19): its Next is armed and shown at once.
class LeastCareStep : public GoldEffectGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
};

// A tool frame (indices 14 to 16): the frame's own tool clip `bgclip` shows Next when done.
class LeastToolStep : public GoldEffectGameStep {};

// The race (index 20): the race scene's dialog shows its win page; Next sends NEXT_GAME,
// More sends MORE_GAME.
class LeastRaceStep : public GoldEffectGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
};

// Dress-up (index 21): Show `btnShow` sends NEXT_GAME once the figure is dressed; until the
// design list is built the figure counts as dressed at once.
class LeastDressStep : public rt::Object, public IGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

  private:
    void show();
    rt::Ref<rt::DisplayObject> m_show;
};

// The ending (index 22): arms the print button; sends nothing.
class LeastEndStep : public rt::Object, public IGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override;

  private:
    void print();
    rt::Ref<rt::DisplayObject> m_print;
};

inline void leastClick() {
    MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

inline void LeastChooserStep::play(const rt::Ref<rt::MovieClip>& main) {
    if ((m_start = rt::child(main, "btnNext1")))
        m_start->on(rt::MouseEvent::CLICK, this, &LeastChooserStep::start);
    if ((m_more = rt::child(main, "btnMoreGame1")))
        m_more->on(rt::MouseEvent::CLICK, this, &LeastChooserStep::moreGame);
}

inline void LeastChooserStep::start() {
    auto keep = self();
    leastClick();
    API::eventListener().send(GameType::NEXT_GAME);
}

inline void LeastChooserStep::moreGame() {
    API::eventListener().send(GameType::MORE_GAME);
}

inline void LeastChooserStep::dispose() {
    if (m_start) m_start->off(rt::MouseEvent::CLICK, this, &LeastChooserStep::start);
    if (m_more) m_more->off(rt::MouseEvent::CLICK, this, &LeastChooserStep::moreGame);
}

inline void LeastCareStep::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    showNext();
}

inline void LeastRaceStep::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    auto scene = rt::child(main, "stepMC");
    auto dialog = scene ? rt::child<DialogWin>(scene, "dialogMC") : nullptr;
    if (!dialog) return;
    dialog->goFrame(DialogWin::FRAME_WIN, [](rt::Event& e) {
        auto* target = dynamic_cast<rt::DisplayObject*>(e.target());
        auto named = [target](const std::string& name) {
            return target &&
                   (target->name() == name || (target->parent() && target->parent()->name() == name));
        };
        if (named("btnMore"))
            API::eventListener().send(GameType::MORE_GAME);
        else if (named("btnNext"))
            API::eventListener().send(GameType::NEXT_GAME);
    });
}

inline void LeastDressStep::play(const rt::Ref<rt::MovieClip>& main) {
    if (!(m_show = rt::child(main, "btnShow"))) return;
    m_show->setVisible(true);
    m_show->on(rt::MouseEvent::CLICK, this, &LeastDressStep::show);
}

inline void LeastDressStep::show() {
    auto keep = self();
    leastClick();
    API::eventListener().send(GameType::NEXT_GAME);
}

inline void LeastDressStep::dispose() {
    if (m_show) m_show->off(rt::MouseEvent::CLICK, this, &LeastDressStep::show);
}

inline void LeastEndStep::play(const rt::Ref<rt::MovieClip>& main) {
    if ((m_print = rt::child(main, "btnPrint")))
        m_print->on(rt::MouseEvent::CLICK, this, &LeastEndStep::print);
}

inline void LeastEndStep::print() {
    leastClick();
    rt::trace("[GameStep23] print");
}

inline void LeastEndStep::dispose() {
    if (m_print) m_print->off(rt::MouseEvent::CLICK, this, &LeastEndStep::print);
}

// Every index of the current runtime's step list without a class gets its double: the
// chooser (1), a care step (2 to 19, tool frames 14 to 16), the race (20), dress-up (21) and
// the ending (22).
inline void fillLeastSteps() {
    auto& steps = engineHooks().steps;
    for (size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].make) continue;
        const std::string& name = steps[i].name;
        if (i == 1)
            steps[i] = stepClass<LeastChooserStep>(name);
        else if (i >= 14 && i <= 16)
            steps[i] = stepClass<LeastToolStep>(name);
        else if (i <= 19)
            steps[i] = stepClass<LeastCareStep>(name);
        else if (i == 20)
            steps[i] = stepClass<LeastRaceStep>(name);
        else if (i == 21)
            steps[i] = stepClass<LeastDressStep>(name);
        else
            steps[i] = stepClass<LeastEndStep>(name);
    }
}

}  // namespace testsupport
