/*
 * Makes the activities known to the program in one call: clip classes go into the class registry
 * passed in, step classes are handed to useStep() under their names. It builds no step itself.
 */
#include "activities/Register.h"

#include "activities/ChooserStep.h"
#include "activities/GameStep10.h"
#include "activities/GameStep14.h"
#include "activities/GameStep15.h"
#include "activities/GameStep16.h"
#include "activities/GameStep17.h"
#include "activities/GameStep3.h"
#include "activities/GameStep6.h"
#include "activities/GameStep7.h"
#include "activities/GameStep8.h"
#include "activities/GameStep9.h"
#include "activities/HintBox.h"
#include "activities/NewGameStep2.h"
#include "activities/NewGameStep4_1.h"
#include "activities/NewGameStep5_1.h"
#include "activities/PettingStep.h"
#include "activities/RaceStep.h"
#include "activities/StableStep.h"
#include "activities/carestage/CareStage.h"
#include "engine/steps/StepTable.h"

namespace game {

void registerActivitiesClasses(rt::ClassRegistry& classes) {
    // Registered under its SYMBOL, "Heart". The petting step makes its own heart directly with
    // rt::make and does not go through this entry.
    classes.registerClass<Heart>(Heart::SYMBOL);
    registerCareStage(classes);
    classes.registerClass<HintBox>(HintBox::SYMBOL);
    // every step of the horse game but the dress-up and the ending (wardrobe/)
    useStep<NewGameStep1>("NewGameStep1");
    // The name string repeats the class name, so a renamed class needs both changed. The class
    // itself comes from StableStep.h.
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
    // 19 to 21 stand between 15 and 16 on purpose of sequence, not number: the slots in
    // Register2.cpp leave the same gap of three there, 14 to 16.
    useStep<GameStep19>("GameStep19");
    useStep<GameStep20>("GameStep20");
    useStep<GameStep21>("GameStep21");
    useStep<GameStep16>("GameStep16");
    useStep<GameStep17>("GameStep17");
    useStep<NewGameStep18>("NewGameStep18");
    useStep<GameStepRate>("GameStepRate");
}

}  // namespace game
