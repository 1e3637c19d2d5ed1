/*
 * Fills one runtime's class registry by passing runtime.classes() to the register function of each
 * game folder in turn, localization first and wardrobe last. It keeps no state of its own. The
 * executable hands it to the app as a hook, while the boot benchmark calls it directly before
 * loading the library.
 */
#include "app/GameClasses.h"

#include "activities/Register.h"
#include "care/Register.h"
#include "consent/RegisterPrivacy.h"
#include "device/Register.h"
#include "engine/Register.h"
#include "runtime/core/Runtime.h"
#include "runtime/timeline/ClassRegistry.h"
#include "sdk/Register.h"
#include "services/localization/Register.h"
#include "services/slider/RegisterSlider.h"
#include "shell/Register.h"
#include "wardrobe/Register.h"

namespace game {

void registerGameClasses(rt::Runtime& runtime) {
    registerLocalizationClasses(runtime.classes());
    registerSliderClasses(runtime.classes());
    registerPrivacyClasses(runtime.classes());
    registerDeviceClasses(runtime.classes());
    registerSdkClasses(runtime.classes());
    registerShellClasses(runtime.classes());
    registerEngineClasses(runtime.classes());
    registerActivitiesClasses(runtime.classes());
    registerCareClasses(runtime.classes());
    registerWardrobeClasses(runtime.classes());
}

}  // namespace game
