#pragma once
// What the localization adds to the runtime: its clip classes, and the look-up of the game's
// localization class by name.
#include <string_view>

#include "runtime/timeline/ClassRegistry.h"

namespace game {

class LocalizationGAMETITLE;

// Binds the language menu's clips, "LocComboBoxMc" (McComboBox) and "LocBtnMc" (LocBtnMc).
void registerLocalizationClasses(rt::ClassRegistry& classes);

// Code that reaches the localization by class name: only "LocalizationGAMETITLE" is defined.
bool hasLocalizationClass(std::string_view name);
// The shared instance of the class of that name (made on first use), or null for any other name.
LocalizationGAMETITLE* localizationClassInstance(std::string_view name);

}  // namespace game
