#pragma once
// The 23 steps of the horse game, in the order of the stage clip's frames: the step at index
// i runs on frame i + 1. This is the one list of their names; the folders that build a step
// put its class in the list by name (useStep), and the controller makes the class of an index.
//   game::useStep<GameStep6>("GameStep6");   // index 7, stage frame 8
#include <array>
#include <string>
#include <string_view>

#include "engine/EngineHooks.h"

namespace game {

inline constexpr std::array<std::string_view, 23> kHorseGameSteps = {
    "HomeGameStep",   "NewGameStep1",  "GameStep1_2",  "NewGameStep2", "GameStep3",  "NewGameStep4_1",
    "NewGameStep5_1", "GameStep6",     "GameStep7",    "GameStep8",    "GameStep9",  "GameStep10",
    "GameStep14",     "GameStep15",    "GameStep19",   "GameStep20",   "GameStep21", "GameStep16",
    "GameStep17",     "NewGameStep18", "GameStepRate", "GameStep22",   "GameStep23"};

// The index of a step's name, or -1.
int stepIndex(std::string_view name);

// Puts class T in the step list of the current runtime at the index of its name; a name the
// list does not hold throws rt::Error.
void useStep(StepClass step);
template <class T>
void useStep(const std::string& name) {
    useStep(stepClass<T>(name));
}

}  // namespace game
