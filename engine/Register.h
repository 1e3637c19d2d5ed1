#pragma once
// What the horse game engine adds to the runtime: the step controller (the root's frame 11
// makes one through mainHooks().createHorseGame), the stage clip and the clip classes of its
// buttons, dialogs and panels.
#include "runtime/timeline/ClassRegistry.h"

namespace game {

void registerEngineClasses(rt::ClassRegistry& classes);

}  // namespace game
