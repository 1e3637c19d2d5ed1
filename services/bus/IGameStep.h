#pragma once
#include "runtime/core/Object.h"

namespace rt {
class MovieClip;
}

namespace game {

// One step of the horse game. A step object is started once; dispose() may run twice in a
// row (the Next button and then the controller), and the second call must change nothing.
class IGameStep {
  public:
    virtual ~IGameStep() = default;
    virtual void play(const rt::Ref<rt::MovieClip>& main) = 0;
    virtual void dispose() = 0;
};

}  // namespace game
