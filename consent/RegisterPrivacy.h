#pragma once
// Binds the library symbols of the privacy text viewer, the privacy bottom bar, the settings
// button and the privacy holder to their classes.
#include "runtime/timeline/ClassRegistry.h"

namespace game {

void registerPrivacyClasses(rt::ClassRegistry& registry);

}  // namespace game
