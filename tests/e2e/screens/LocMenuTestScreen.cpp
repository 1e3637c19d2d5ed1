/*
 * Creates its own localization object once, places that object's language menu on the screen, then
 * hands the text fields named in the symbol's "labels" data to locText.
 */
#include "tests/e2e/screens/LocMenuTestScreen.h"

#include "runtime/core/Trace.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/McComboBox.h"

namespace game {

void LocMenuTestScreen::afterConstruct() {
    rt::MovieClip::afterConstruct();
    // A repeated call ends here, so the menu is added once.
    if (loc_) return;
    loc_ = std::make_shared<LocalizationGAMETITLE>();
    rt::Ref<McComboBox> menu = loc_->mcComboBox();
    auto holder = rt::child<rt::DisplayObjectContainer>(this, "menuHolder");
    (holder ? holder.get() : static_cast<rt::DisplayObjectContainer*>(this))->addChild(menu);
    rt::Value labels = symbol() ? symbol()->extra.get("labels") : rt::Value();
    if (!labels.isObject()) return;
    for (const auto& [name, binding] : labels.obj()) {
        rt::absorb([&] {
            auto tf = rt::need<rt::TextField>(this, name);
            // A second entry that is no number gives 3 lines; a third that is no string gives
            // CASE_NO.
            int maxLine = binding.at(1).isNumber() ? binding.at(1).toInt() : 3;
            std::string toCase = binding.at(2).isString() ? binding.at(2).str() : LocalizationBase::CASE_NO;
            loc_->locText(tf, binding.at(0).toString(), maxLine, true, toCase);
        });
    }
}

}  // namespace game
