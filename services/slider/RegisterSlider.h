#pragma once
// Binds the slider's library symbol "Slider" to its class.
#include "runtime/timeline/ClassRegistry.h"

namespace game {

void registerSliderClasses(rt::ClassRegistry& registry);

}  // namespace game
