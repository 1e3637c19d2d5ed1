/*
 * Fills numbered slots of the engine's step list with step classes, from the towel to the race,
 * and registers the heart clip.
 */
#include "activities/Register2.h"

#include "activities/BrushSteps.h"
#include "activities/GroomSteps.h"
#include "activities/HoofSteps.h"
#include "activities/PettingStep.h"
#include "activities/RaceStep.h"
#include "activities/TreatSteps.h"
#include "engine/EngineHooks.h"

namespace game {

void registerActivities2(rt::ClassRegistry& classes) {
    classes.registerClass<Heart>(Heart::SYMBOL);
    // A reference, so the assignments change the engine's own list.
    auto& steps = engineHooks().steps;
    // The slot is one less than the stage frame: petting, frame 20, has slot 19, and the race,
    // frame 21, slot 20. Slots 14 to 16 are not set here.
    steps[7] = stepClass<GameStep6>("GameStep6");
    steps[8] = stepClass<GameStep7>("GameStep7");
    steps[9] = stepClass<GameStep8>("GameStep8");
    steps[10] = stepClass<GameStep9>("GameStep9");
    steps[11] = stepClass<GameStep10>("GameStep10");
    steps[12] = stepClass<GameStep14>("GameStep14");
    steps[13] = stepClass<GameStep15>("GameStep15");
    steps[17] = stepClass<GameStep16>("GameStep16");
    steps[18] = stepClass<GameStep17>("GameStep17");
    steps[19] = stepClass<NewGameStep18>("NewGameStep18");
    steps[20] = stepClass<GameStepRate>("GameStepRate");
}

}  // namespace game
