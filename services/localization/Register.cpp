/*
 * Ties the menu's two clip classes to their library symbols and finds the localization object by
 * its class name.
 */
#include "services/localization/Register.h"

#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/McComboBox.h"

namespace game {

void registerLocalizationClasses(rt::ClassRegistry& classes) {
    classes.registerClass<McComboBox>(McComboBox::SYMBOL);
    classes.registerClass<LocBtnMc>(McComboBox::BUTTON_SYMBOL);
}

bool hasLocalizationClass(std::string_view name) {
    return name == LocalizationGAMETITLE::CLASS_NAME;
}

// The name is tested first, so a wrong one does not cause the shared object to be made.
LocalizationGAMETITLE* localizationClassInstance(std::string_view name) {
    return hasLocalizationClass(name) ? LocalizationGAMETITLE::instance().get() : nullptr;
}

}  // namespace game
