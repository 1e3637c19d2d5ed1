#pragma once
// Which part of a slider the player used.
#include <string>

namespace game {

struct SliderEventClickTarget {
    static inline const std::string THUMB = "thumb";
    static inline const std::string TRACK = "track";
};

}  // namespace game
