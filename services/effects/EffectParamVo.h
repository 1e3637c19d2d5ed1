#pragma once
#include <functional>
#include <string>

#include "runtime/core/Object.h"

namespace game {

// What the bus event EFFECT carries (as its data): which effect clip to play and how.
class EffectParamVo : public rt::Object {
  public:
    std::string effectName;  // class name of a library effect clip
    std::string musicName;   // a library sound, or empty for none
    int goldType = -1;       // the effect clip's frame to show, -1 for none
    std::function<void()> callback;
};

}  // namespace game
