/*
 * Provides simple stand-alone steps and puts them in the order the game walks through. The chooser
 * and dress-up steps arm their own buttons and send the bus event on a click, while the care, tool
 * and race steps build on the shared step base and its Next button. Each step that adds its own
 * listeners removes them in dispose(), and the ending only traces its print click.
 */
#include "engine/steps/LeastSteps.h"

#include "engine/commonLink/DialogWin.h"
#include "engine/steps/HomeGameStep.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"

namespace game {

namespace {
void click() {
    MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}
}  // namespace

void LeastChooserStep::play(const rt::Ref<rt::MovieClip>& main) {
    if ((m_start = rt::child(main, "btnNext1")))
        m_start->on(rt::MouseEvent::CLICK, this, &LeastChooserStep::start);
    if ((m_more = rt::child(main, "btnMoreGame1")))
        m_more->on(rt::MouseEvent::CLICK, this, &LeastChooserStep::moreGame);
}

void LeastChooserStep::start() {
    // The send can make the controller drop this step while its own click handler is still
    // running, so a reference is held until the end.
    auto keep = self();
    click();
    API::eventListener().send(GameType::NEXT_GAME);
}

void LeastChooserStep::moreGame() {
    API::eventListener().send(GameType::MORE_GAME);
}

void LeastChooserStep::dispose() {
    // The same event, object and method as in play() are needed to find the listener again; a
    // button that was not on the frame is skipped.
    if (m_start) m_start->off(rt::MouseEvent::CLICK, this, &LeastChooserStep::start);
    if (m_more) m_more->off(rt::MouseEvent::CLICK, this, &LeastChooserStep::moreGame);
}

void LeastCareStep::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    // Has to follow the base's play(), which finds Next and hides it when the frame has a progress
    // bar.
    showNext();
}

void LeastRaceStep::play(const rt::Ref<rt::MovieClip>& main) {
    GoldEffectGameStep::play(main);
    auto scene = rt::child(main, "stepMC");
    auto dialog = scene ? rt::child<DialogWin>(scene, "dialogMC") : nullptr;
    if (!dialog) return;
    // The handler captures nothing from the step, so it neither keeps the step alive nor depends
    // on it.
    dialog->goFrame(DialogWin::FRAME_WIN, [](rt::Event& e) {
        auto* target = dynamic_cast<rt::DisplayObject*>(e.target());
        auto named = [target](const std::string& name) {
            // A click may land on a direct child of the button, so the parent's name counts too;
            // deeper descendants do not match.
            return target &&
                   (target->name() == name || (target->parent() && target->parent()->name() == name));
        };
        if (named("btnMore"))
            API::eventListener().send(GameType::MORE_GAME);
        else if (named("btnNext"))
            API::eventListener().send(GameType::NEXT_GAME);
    });
}

void LeastDressStep::play(const rt::Ref<rt::MovieClip>& main) {
    // A frame without the button leaves the step idle, and dispose() then has nothing to undo.
    if (!(m_show = rt::child(main, "btnShow"))) return;
    m_show->setVisible(true);
    m_show->on(rt::MouseEvent::CLICK, this, &LeastDressStep::show);
}

void LeastDressStep::show() {
    auto keep = self();
    click();
    API::eventListener().send(GameType::NEXT_GAME);
}

void LeastDressStep::dispose() {
    if (m_show) m_show->off(rt::MouseEvent::CLICK, this, &LeastDressStep::show);
}

void LeastEndStep::play(const rt::Ref<rt::MovieClip>& main) {
    if ((m_print = rt::child(main, "btnPrint")))
        m_print->on(rt::MouseEvent::CLICK, this, &LeastEndStep::print);
}

void LeastEndStep::print() {
    click();
    rt::trace("[GameStep23] print");
}

void LeastEndStep::dispose() {
    if (m_print) m_print->off(rt::MouseEvent::CLICK, this, &LeastEndStep::print);
}

std::vector<StepClass> leastStepList() {
    // A step's position in the list is its index, so the order of the pushes matters: 2 opening
    // steps, 18 from the loop and 3 closing ones make 23.
    std::vector<StepClass> list;
    list.push_back(stepClass<HomeGameStep>("HomeGameStep"));
    list.push_back(stepClass<LeastChooserStep>("NewGameStep1"));
    const char* care[] = {"GameStep1_2", "NewGameStep2", "GameStep3",    "NewGameStep4_1", "NewGameStep5_1",
                          "GameStep6",   "GameStep7",    "GameStep8",    "GameStep9",      "GameStep10",
                          "GameStep14",  "GameStep15",   "GameStep19",   "GameStep20",     "GameStep21",
                          "GameStep16",  "GameStep17",   "NewGameStep18"};
    for (int i = 0; i < 18; ++i) {
        int index = i + 2;
        // Indices 14 to 16 take care[12] to care[14], GameStep19 to GameStep21; their class does
        // not show Next by itself, unlike the care steps round them.
        if (index >= 14 && index <= 16)
            list.push_back(stepClass<LeastToolStep>(care[i]));
        else
            list.push_back(stepClass<LeastCareStep>(care[i]));
    }
    list.push_back(stepClass<LeastRaceStep>("GameStepRate"));
    list.push_back(stepClass<LeastDressStep>("GameStep22"));
    list.push_back(stepClass<LeastEndStep>("GameStep23"));
    return list;
}

EngineHooks::EngineHooks() : steps(leastStepList()) {}

}  // namespace game
