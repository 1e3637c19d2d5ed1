#pragma once
// What sdk/ plugs into the start-up: the app-group set-up, whether the SDK has started and its
// installed-games scan (BootUp::sdkHooks), and the registry's re-read of its rights when the
// consent changes (CtrlEU::hooks). The start-up skips each with a traced line until this runs.
#include "runtime/timeline/ClassRegistry.h"

namespace game {

// Call with the current runtime's registry (app/GameClasses.cpp, tests).
void registerSdkClasses(rt::ClassRegistry& classes);

}  // namespace game
