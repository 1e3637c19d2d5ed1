#pragma once
#include <string>

namespace game {

// Keys of the horse game's save store.
struct SaveType {
    static inline const std::string SCROE = "SCROE";            // int: the player's gold
    static inline const std::string LOCK_PET = "LOCK_PET";      // text, empty at first
    static inline const std::string LOCK_DRESS = "LOCK_DRESS";  // object: "p1_26" -> true per locked item
    static inline const std::string LOCK = "LOCK";              // unused
};

}  // namespace game
