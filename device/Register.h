#pragma once
// What device/ adds to the runtime: the rate-us button's clip class ("RateUsBtn"), and how the
// boot controller makes its network watcher (BootUp::setNetworkStateFactory).
#include "runtime/timeline/ClassRegistry.h"

namespace game {

// Call with the current runtime's registry (app/main.cpp's registerGame hook, tests).
void registerDeviceClasses(rt::ClassRegistry& classes);

}  // namespace game
