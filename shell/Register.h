#pragma once
// What the shell adds to the runtime: the root clip "Main" and the clip classes of its
// screens (labels, home button, language-menu holder, transitions, sound clips) and of the
// dress-up studio. Other folders plug into the root through mainHooks()
// (shell/MainHooks.h), which their own register...Classes fill.
#include <string>

#include "runtime/timeline/ClassRegistry.h"

namespace game {

void registerShellClasses(rt::ClassRegistry& classes);

// The symbol of the game's root clip ("Main"), which the executable puts on the stage.
const std::string& rootClipSymbol();

}  // namespace game
