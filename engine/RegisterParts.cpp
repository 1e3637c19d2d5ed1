/*
 * Links the library symbols of the care props, pet components, race actor and dress panel to their
 * classes, and adds two hooks for the horse picker. registerEngineClasses calls it before it
 * registers the controller, the stage clip and the buttons. The hooks are only stored here and run
 * later, when a McMainhourse is passed to them. Because push_back appends, a second call on the
 * same engineHooks() would leave each hook in its list twice.
 */
#include "engine/RegisterParts.h"

#include "engine/EngineHooks.h"
#include "engine/dress/HorseDressControllerPanel2.h"
#include "engine/pet/BmBuubble.h"
#include "engine/pet/Bubble.h"
#include "engine/pet/Drip.h"
#include "engine/pet/Flyer.h"
#include "engine/pet/FoamBubble.h"
#include "engine/pet/Fur.h"
#include "engine/pet/IBox.h"
#include "engine/pet/MouseEffect.h"
#include "engine/pet/PetHair.h"
#include "engine/pet/PetLoveCircle.h"
#include "engine/picker/HorsePicker.h"
#include "engine/props/Tools.h"
#include "engine/props/Waterstain.h"
#include "engine/race/PetItem.h"
#include "engine/stage/McMainhourse.h"

namespace game {

void registerEngineParts(rt::ClassRegistry& classes) {
    // care props
    classes.registerClass<Brush>(Brush::SYMBOL);
    classes.registerClass<LittleBrush>(LittleBrush::SYMBOL);
    classes.registerClass<Towel>(Towel::SYMBOL);
    classes.registerClass<ToothBrush>(ToothBrush::SYMBOL);
    classes.registerClass<Sponge>(Sponge::SYMBOL);
    classes.registerClass<Dryer>(Dryer::SYMBOL);
    classes.registerClass<Shower>(Shower::SYMBOL);
    classes.registerClass<Waterstain>(Waterstain::SYMBOL);
    // pet components
    classes.registerClass<RubBox>(RubBox::SYMBOL);
    classes.registerClass<TailBox>(TailBox::SYMBOL);
    classes.registerClass<BmBuubble>(BmBuubble::SYMBOL);
    classes.registerClass<Bubble>(Bubble::SYMBOL);
    classes.registerClass<Drip>(Drip::SYMBOL);
    classes.registerClass<FoamBubble>(FoamBubble::SYMBOL);
    classes.registerClass<Fur>(Fur::SYMBOL);
    classes.registerClass<Flyer>(Flyer::SYMBOL);
    classes.registerClass<PetLoveCircle>(PetLoveCircle::SYMBOL);
    classes.registerClass<PetHair>(PetHair::SYMBOL);
    classes.registerClass<LittlePetHair>(LittlePetHair::SYMBOL);
    classes.registerClass<MouseEffect>(MouseEffect::SYMBOL);
    // race
    classes.registerClass<PetItem>(PetItem::SYMBOL);
    // dress item panel
    classes.registerClass<HorseDressControllerPanel2>(HorseDressControllerPanel2::SYMBOL);
    // the horse picker: its members stand on every stage clip (the design list of frame 22
    // calls them), its set-up runs on each arrival at frame 2
    engineHooks().extendStage.push_back([](McMainhourse& stage) { HorsePicker::of(stage); });
    // Both hooks capture nothing and find the picker through HorsePicker::of(stage), so they serve
    // whichever stage clip is passed in.
    engineHooks().stageFrame[2].push_back([](McMainhourse& stage) { HorsePicker::of(stage)->frame2(); });
}

}  // namespace game
