#pragma once
// The swat effect where a fly was hit: it plays its timeline and at frame 13 stops and takes
// itself off. Made by its class name through the library ("MouseEffect").
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class MouseEffect : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "MouseEffect";
    static constexpr int LAST_FRAME = 13;
    MouseEffect();
};

}  // namespace game
