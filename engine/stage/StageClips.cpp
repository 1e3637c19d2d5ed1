#include "engine/stage/StageClips.h"

#include "runtime/events/Event.h"
#include "services/store/DataVo.h"

namespace game {

PetCoat::PetCoat() {
    addFrameScript(1, [this] { gotoAndStop(DataVo::petNo()); });
}

}  // namespace game

#include <cmath>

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
        setMouseChildren(false);
    }
}

OutfitLayer::OutfitLayer() {
    onFrameArrived = [this](int frame) { draw(frame); };
}

void OutfitLayer::draw(int frame) {
    auto& g = graphics();
    g.clear();
    if (frame >= totalFrames()) return;
    // One colour per design, spread round the colour wheel.
    double hue = std::fmod(frame * 47.0, 360.0) / 60.0;
    auto channel = [hue](double shift) {
        double h = std::fmod(hue + shift, 6.0);
        double v = h < 1 ? h : h < 3 ? 1 : h < 4 ? 4 - h : 0;
        return int(80 + 160 * v);
    };
    uint32_t colour = uint32_t(channel(2) << 16 | channel(0) << 8 | channel(4));
    std::string which = name();
    g.lineStyle(2, 0x333333);
    g.beginFill(colour);
    if (which == "c1")
        g.drawRoundRect(-70, -40, 120, 50, 20);  // saddle cloth
    else if (which == "c2")
        g.drawEllipse(80, -130, 60, 40);  // hat
    else if (which == "c3")
        g.drawRect(60, -70, 30, 60);  // bridle and neck band
    else
        for (double x : {-80.0, -55.0, 20.0, 45.0}) g.drawRect(x, 80, 26, 18);  // leg wraps
    g.endFill();
}

}  // namespace game
