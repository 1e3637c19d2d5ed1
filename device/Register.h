#pragma once
// What device/ adds to the runtime: the clip classes of the rate-us button ("RateUsBtn"), the
// advert loading clip ("Loading") and the leave dialog ("LeaveUi"), and how the
// boot controller makes its network watcher (BootUp::setNetworkStateFactory).
#include "runtime/timeline/ClassRegistry.h"

namespace game {

// Call with the current runtime's registry (app/main.cpp's registerGame hook, tests).
void registerDeviceClasses(rt::ClassRegistry& classes);

}  // namespace game
