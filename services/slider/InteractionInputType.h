#pragma once
// How a control was worked: pointer or keyboard.
#include <string>

namespace game {

struct InteractionInputType {
    static inline const std::string MOUSE = "mouse";
    static inline const std::string KEYBOARD = "keyboard";
};

}  // namespace game
