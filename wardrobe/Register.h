#pragma once
// What the wardrobe adds to the runtime: the design list and slot panel classes, the stage's
// outfit slot members and frame set-ups, and the dress and ending steps of the step list.
#include "runtime/timeline/ClassRegistry.h"

namespace game {

void registerWardrobeClasses(rt::ClassRegistry& classes);

}  // namespace game
