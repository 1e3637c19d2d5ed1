/*
 * Builds the race's lost and win panels: the constructors add the stop script, and afterConstruct
 * fills in the localized texts through the shared label helper.
 */
#include "engine/commonLink/ResultPanels.h"

#include <utility>
#include <vector>

#include "runtime/text/TextField.h"
#include "services/localization/LocalizationGAMETITLE.h"

namespace game {

namespace {
// Each pair is a child's instance name and a text key. The text field sits one level deeper, as
// the holder's own txt child, so "btnNext" leads to btnNext.txt. A missing holder or field is
// passed over and the remaining pairs are still labelled.
void label(rt::DisplayObject* panel, const std::vector<std::pair<const char*, std::string>>& keys) {
    for (const auto& [name, key] : keys) {
        auto holder = rt::child(panel, name);
        if (auto txt = holder ? rt::child<rt::TextField>(holder, "txt") : nullptr)
            LocalizationGAMETITLE::INS()->lcTxt(txt, key, 1, LocalizationGAMETITLE::CASE_UP);
    }
}
}  // namespace

WinGameOver::WinGameOver() {
    addFrameScript(12, [this] { stop(); });
}

void WinGameOver::afterConstruct() {
    rt::MovieClip::afterConstruct();
    label(this, {{"bs", LocalizationGAMETITLE::IDS_TR_GAME_OVER},
                 {"btnPlayAgain", LocalizationGAMETITLE::IDS_TR_PLAY_AGAIN},
                 {"btnNext", LocalizationGAMETITLE::IDS_TR_NEXT},
                 {"btnMore", LocalizationGAMETITLE::IDS_TR_MORE_GAMES}});
}

WinWellDone::WinWellDone() {
    addFrameScript(30, [this] { stop(); });
}

void WinWellDone::afterConstruct() {
    rt::MovieClip::afterConstruct();
    label(this, {{"bs", LocalizationGAMETITLE::IDS_TR_WELL_DONE},
                 {"btnNext", LocalizationGAMETITLE::IDS_TR_NEXT},
                 {"btnMore", LocalizationGAMETITLE::IDS_TR_MORE_GAMES}});
}

}  // namespace game
