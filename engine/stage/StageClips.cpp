/*
 * Gives three kinds of stage clip their content at different moments: the horse clip jumps to the
 * chosen horse from its first frame's script, labels are filled once after construction, and
 * outfit layers redraw on each frame arrival.
 */
#include "engine/stage/StageClips.h"

#include "runtime/events/Event.h"
#include "services/store/DataVo.h"

namespace game {

PetCoat::PetCoat() {
    addFrameScript(1, [this] { gotoAndStop(DataVo::petNo()); });
}

}  // namespace game

#include <cmath>

#include "engine/stage/OutfitArt.h"
#include "runtime/display/Graphics.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "services/localization/LocalizationGAMETITLE.h"

namespace game {

const std::vector<std::string>& StageLabel::symbols() {
    static const std::vector<std::string> names = {
        "StartButton",          "MoreGamesButton",    "PrintButton",
        "ContinueButton",       "PanelButtonNext",    "PanelButtonMore",
        "PanelButtonPlayAgain", "PanelTitleGameOver", "PanelTitleWellDone",
        "SlotCloseButton",      "YesButton",          "NoButton",
        "OverwriteTitle",       "StepTitle"};
    return names;
}

void StageLabel::afterConstruct() {
    rt::MovieClip::afterConstruct();
    rt::Value extra = symbol() ? symbol()->extra : rt::Value();
    std::string key = extra.get("key").toString();
    if (auto txt = rt::child<rt::TextField>(this, "txt"); txt && extra.has("key"))
        LocalizationGAMETITLE::INS()->lcTxt(txt, key, 1, LocalizationGAMETITLE::CASE_UP);
    if (extra.get("button").toBool()) {
        buttonMode = true;
        // With its children out of mouse handling, the label itself is the click target, not its
        // text field.
        setMouseChildren(false);
    }
}

OutfitLayer::OutfitLayer() {
    onFrameArrived = [this](int frame) { draw(frame); };
}

void OutfitLayer::draw(int frame) {
    auto& g = graphics();
    // Clearing comes before the early return, so arriving at the last frame removes the design
    // drawn before.
    g.clear();
    if (frame >= totalFrames()) return;
    const std::string& which = name();
    // The instance name picks the kind, and any name other than c1, c2 or c3 gets leg wraps.
    OutfitKind kind = which == "c1"   ? OutfitKind::SaddleCloth
                      : which == "c2" ? OutfitKind::Hat
                      : which == "c3" ? OutfitKind::Bridle
                                      : OutfitKind::LegWraps;
    drawOutfit(g, kind, frame);
}

}  // namespace game
