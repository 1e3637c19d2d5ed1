#pragma once
// What the care games add to the runtime: their root members, plugged into the root clip
// through game::mainHooks().extendRoot. Their clips are plain library clips (care.json) that
// call the root back by name.
#include "runtime/timeline/ClassRegistry.h"

namespace game {

void registerCareClasses(rt::ClassRegistry& classes);

}  // namespace game
