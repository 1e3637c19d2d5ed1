#include "activities/Register.h"

#include "activities/BrushSteps.h"
#include "activities/ChooserStep.h"
#include "activities/GroomSteps.h"
#include "activities/HintBox.h"
#include "activities/HoofSteps.h"
#include "activities/PettingStep.h"
#include "activities/RaceStep.h"
#include "activities/StableStep.h"
#include "activities/SweepFlySteps.h"
#include "activities/TreatSteps.h"
#include "activities/WashSteps.h"
#include "activities/carestage/CareStage.h"
#include "engine/steps/StepTable.h"

namespace game {

void registerActivitiesClasses(rt::ClassRegistry& classes) {
    classes.registerClass<Heart>(Heart::SYMBOL);
    registerCareStage(classes);
    classes.registerClass<HintBox>(HintBox::SYMBOL);
    // every step of the horse game but the dress-up and the ending (wardrobe/)
    useStep<NewGameStep1>("NewGameStep1");
    useStep<GameStep1_2>("GameStep1_2");
    useStep<NewGameStep2>("NewGameStep2");
    useStep<GameStep3>("GameStep3");
    useStep<NewGameStep4_1>("NewGameStep4_1");
    useStep<NewGameStep5_1>("NewGameStep5_1");
    useStep<GameStep6>("GameStep6");
    useStep<GameStep7>("GameStep7");
    useStep<GameStep8>("GameStep8");
    useStep<GameStep9>("GameStep9");
    useStep<GameStep10>("GameStep10");
    useStep<GameStep14>("GameStep14");
    useStep<GameStep15>("GameStep15");
    useStep<GameStep19>("GameStep19");
    useStep<GameStep20>("GameStep20");
    useStep<GameStep21>("GameStep21");
    useStep<GameStep16>("GameStep16");
    useStep<GameStep17>("GameStep17");
    useStep<NewGameStep18>("NewGameStep18");
    useStep<GameStepRate>("GameStepRate");
}

}  // namespace game
