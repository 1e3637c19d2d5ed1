#include "engine/steps/StepTable.h"

#include "engine/steps/HomeGameStep.h"
#include "runtime/core/Error.h"

namespace game {

int stepIndex(std::string_view name) {
    for (size_t i = 0; i < kHorseGameSteps.size(); ++i)
        if (kHorseGameSteps[i] == name) return int(i);
    return -1;
}

void useStep(StepClass step) {
    int index = stepIndex(step.name);
    if (index < 0) throw rt::Error("the horse game has no step " + step.name);
    engineHooks().steps[size_t(index)] = std::move(step);
}

// Every step by its name; a step no folder has built yet has no class (the controller says so
// when it reaches it). The opening step is the engine's own.
EngineHooks::EngineHooks() {
    for (auto name : kHorseGameSteps) steps.push_back({std::string(name), nullptr});
    steps[0] = stepClass<HomeGameStep>("HomeGameStep");
}

}  // namespace game
