/*
 * Labels the buttons after construction and makes each one a single click target. BtnRateUs and
 * BtnMoreGame post to the shared bus on a click, so they need no reference to the controller that
 * handles the events.
 */
#include "engine/commonLink/KitButtons.h"

#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"

namespace game {

void KitButton::afterConstruct() {
    rt::MovieClip::afterConstruct();
    // The text child is optional: without a txt field the button still gets its cursor and pointer
    // settings.
    if (auto txt = rt::child<rt::TextField>(this, "txt"))
        LocalizationGAMETITLE::INS()->lcTxt(txt, textKey_, 1, LocalizationGAMETITLE::CASE_UP);
    buttonMode = true;
    setMouseChildren(false);
}

BtnNext::BtnNext() : KitButton(LocalizationGAMETITLE::IDS_TR_NEXT) {
    addFrameScript(1, [this] { stop(); });
}

BtnRateUs::BtnRateUs() : KitButton(LocalizationGAMETITLE::IDS_TR_RATE_US) {
    on(rt::MouseEvent::CLICK, "rateUs", [](rt::Event&) { API::eventListener().send(GameType::RATE_US); });
}

BtnMoreGame::BtnMoreGame() : KitButton(LocalizationGAMETITLE::IDS_TR_MORE_GAMES) {
    on(rt::MouseEvent::CLICK, "moreGame", [](rt::Event&) { API::eventListener().send(GameType::MORE_GAME); });
}

}  // namespace game
