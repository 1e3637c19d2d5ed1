#pragma once
// The dress-up studio's clip classes, registered under their library symbols
// (assets/library/dressup.json); called by registerShellClasses.
#include "runtime/timeline/ClassRegistry.h"

namespace game {

void registerDressUpClasses(rt::ClassRegistry& classes);

}  // namespace game
