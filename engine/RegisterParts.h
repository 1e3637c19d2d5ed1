#pragma once
// The engine's parts that the steps use: care props, pet components, the race actor, the dress
// item panel and the horse picker's clips, each registered under its library symbol
// (assets/library/engine-parts.json).
#include "runtime/timeline/ClassRegistry.h"

namespace game {

void registerEngineParts(rt::ClassRegistry& classes);

}  // namespace game
