#include "engine/Register.h"

#include "engine/Horse_GameMain.h"
#include "engine/RegisterParts.h"
#include "engine/commonLink/DialogWin.h"
#include "engine/commonLink/KitButtons.h"
#include "engine/commonLink/ResultPanels.h"
#include "engine/commonLink/SkipBtn.h"
#include "engine/panels/HeartProgressBar.h"
#include "engine/panels/ProgressBar.h"
#include "engine/panels/SkipStepPanel.h"
#include "engine/race/PetItem.h"
#include "engine/stage/McMainhourse.h"
#include "engine/stage/StageClips.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Foresight.h"
#include "runtime/timeline/Library.h"
#include "services/store/DataVo.h"
#include "shell/Main.h"
#include "shell/MainHooks.h"

namespace game {

void registerEngineClasses(rt::ClassRegistry& classes) {
    registerEngineParts(classes);
    classes.registerClass<Horse_GameMain>(Horse_GameMain::SYMBOL);
    classes.registerClass<McMainhourse>(McMainhourse::SYMBOL);
    classes.registerClass<BtnNext>(BtnNext::SYMBOL);
    classes.registerClass<BtnReplay>(BtnReplay::SYMBOL);
    classes.registerClass<BtnShow>(BtnShow::SYMBOL);
    classes.registerClass<Load_btn1>(Load_btn1::SYMBOL);
    classes.registerClass<Save_btn1>(Save_btn1::SYMBOL);
    classes.registerClass<BtnRateUs>(BtnRateUs::SYMBOL);
    classes.registerClass<BtnMoreGame>(BtnMoreGame::SYMBOL);
    classes.registerClass<SkipBtn>(SkipBtn::SYMBOL);
    classes.registerClass<DialogWin>(DialogWin::SYMBOL);
    classes.registerClass<WinGameOver>(WinGameOver::SYMBOL);
    classes.registerClass<WinWellDone>(WinWellDone::SYMBOL);
    classes.registerClass<ProgressBar>(ProgressBar::SYMBOL);
    classes.registerClass<HeartProgressBar>(HeartProgressBar::SYMBOL);
    classes.registerClass<SkipStepPanel>(SkipStepPanel::SYMBOL);
    classes.registerClass<PetCoat>(PetCoat::SYMBOL);
    classes.registerClass<OutfitLayer>(OutfitLayer::SYMBOL);
    for (const auto& symbol : StageLabel::symbols()) classes.registerClass<StageLabel>(symbol);
    mainHooks().createHorseGame = [](Main&) -> rt::Ref<rt::DisplayObject> {
        return rt::Runtime::current().library().create(Horse_GameMain::SYMBOL, "mn3");
    };
    // The root's game frame makes the controller, and the controller its stage clip, by code:
    // told to the renderer's foresight, the game's first screens are drawn ahead while the
    // level menu waits for a tap, as a game preloads its next level.
    mainHooks().extendRoot.push_back([](Main&) {
        rt::Foresight& foresight = rt::Runtime::current().foresight();
        foresight.addedByCode(Main::SYMBOL, Main::GAME2_PLAY, Horse_GameMain::SYMBOL, rt::Matrix{});
        foresight.addedByCode(Horse_GameMain::SYMBOL, "", McMainhourse::SYMBOL,
                              rt::Matrix::fromProperties(Horse_GameMain::STAGE_X, Horse_GameMain::STAGE_Y, 1, 1, 0));
        // Every coat of the horse shows the horse the child chose, and so does the player's
        // horse in the race (the rivals' coats are drawn as the race starts).
        for (const std::string* coat : {&PetCoat::SYMBOL, &PetItem::COAT_SYMBOL})
            foresight.shownByCode(*coat, [](const std::string&) { return DataVo::petNo(); });
    });
}

}  // namespace game
