#pragma once
#include <string>

namespace game {

// Class names of the library effect clips.
struct EffectType {
    static inline const std::string UNLOCK = "UnLock";
    static inline const std::string ADD_GOLD = "goldEffect";
};

}  // namespace game
