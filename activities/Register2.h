#pragma once
#include "runtime/timeline/ClassRegistry.h"

namespace game {

// The grooming, feeding and petting steps (towel to petting) put into the step list.
void registerActivities2(rt::ClassRegistry& classes);

}  // namespace game
