#pragma once
#include "runtime/timeline/ClassRegistry.h"

namespace game {

// The activities' clip classes, and their step classes put into the horse game's step list.
void registerActivitiesClasses(rt::ClassRegistry& classes);

}  // namespace game
