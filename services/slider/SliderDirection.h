#pragma once
// Slider directions. The slider itself always works horizontally.
#include <string>

namespace game {

struct SliderDirection {
    static inline const std::string HORIZONTAL = "horizontal";
    static inline const std::string VERTICAL = "vertical";
};

}  // namespace game
