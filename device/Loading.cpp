/*
 * Holds the clip at frame 1 and writes its two texts from the game's localization object when that
 * frame's script runs.
 */
#include "device/Loading.h"

#include "runtime/core/Trace.h"
#include "runtime/text/TextField.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/Register.h"

namespace game {

Loading::Loading() {
    addFrameScript(1, [this] { frame1(); });
}

void Loading::frame1() {
    stop();
    LocalizationClass = localizationClassInstance(LocalizationGAMETITLE::CLASS_NAME);
    // The clip has already stopped, so without a localization object it stays here with both
    // fields as they were.
    if (!LocalizationClass) return;
    rt::absorb([&] {
        LocalizationClass->locText(rt::need<rt::TextField>(this, "loading"),
                                   LocalizationGAMETITLE::IDS_TR_LOADING, 1, true, "caseUp");
    });
    rt::absorb([&] {
        LocalizationClass->locText(rt::need<rt::TextField>(this, "wait"),
                                   LocalizationGAMETITLE::IDS_TR_PLEASE_WAIT, 1);
    });
}

}  // namespace game
