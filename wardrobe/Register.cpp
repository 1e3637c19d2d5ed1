#include "wardrobe/Register.h"

#include "engine/EngineHooks.h"
#include "engine/stage/McMainhourse.h"
#include "engine/steps/StepTable.h"
#include "wardrobe/DesignList.h"
#include "wardrobe/DressSteps.h"
#include "wardrobe/OutfitSlots.h"

namespace game {

void registerWardrobeClasses(rt::ClassRegistry& classes) {
    classes.registerClass<DesignList>(DesignList::SYMBOL);
    classes.registerClass<DesignItem>(DesignItem::SYMBOL);
    classes.registerClass<SlotPanel>(SlotPanel::SYMBOL);
    for (int k = 1; k <= DesignTab::TABS; ++k)
        classes.registerClass<DesignTab>(DesignTab::SYMBOL_PREFIX + std::to_string(k));
    auto& hooks = engineHooks();
    hooks.extendStage.push_back([](McMainhourse& stage) { OutfitSlots::extend(stage); });
    hooks.stageFrame[22].push_back([](McMainhourse& stage) { OutfitSlots::frame22(stage); });
    // A child who kept an outfit is likely to jump to the dress step to put it on again.
    hooks.likelyJump.push_back([](McMainhourse& stage) {
        return OutfitSlots::anyKept(stage) ? McMainhourse::DRESS_FRAME : 0;
    });
    useStep<GameStep22>("GameStep22");
    useStep<GameStep23>("GameStep23");
}

}  // namespace game
