#include "activities/Register.h"

#include "activities/ChooserStep.h"
#include "activities/HintBox.h"
#include "activities/Register2.h"
#include "activities/StableStep.h"
#include "activities/carestage/CareStage.h"
#include "activities/SweepFlySteps.h"
#include "activities/WashSteps.h"
#include "engine/EngineHooks.h"

namespace game {

void registerActivitiesClasses(rt::ClassRegistry& classes) {
    registerActivities2(classes);
    registerCareStage(classes);
    classes.registerClass<HintBox>(HintBox::SYMBOL);
    auto& steps = engineHooks().steps;
    steps[1] = stepClass<NewGameStep1>("NewGameStep1");
    steps[2] = stepClass<GameStep1_2>("GameStep1_2");
    steps[3] = stepClass<NewGameStep2>("NewGameStep2");
    steps[4] = stepClass<GameStep3>("GameStep3");
    steps[5] = stepClass<NewGameStep4_1>("NewGameStep4_1");
    steps[6] = stepClass<NewGameStep5_1>("NewGameStep5_1");
}

}  // namespace game
