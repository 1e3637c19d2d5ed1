#pragma once
// Every class of the game's folders, registered into a runtime: what the executable, the soak
// and the benchmarks that run the whole game start with.
namespace rt {
class Runtime;
}

namespace game {

void registerGameClasses(rt::Runtime& runtime);

}  // namespace game
