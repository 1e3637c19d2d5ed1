#pragma once
// Step 0, on stage frame 1: it hands on to the horse chooser at once. The NEXT_GAME it sends
// from play() disposes it and starts step 1 before play() returns.
#include "runtime/core/Object.h"
#include "services/bus/IGameStep.h"

namespace game {

class HomeGameStep : public rt::Object, public IGameStep {
  public:
    void play(const rt::Ref<rt::MovieClip>& main) override;
    void dispose() override {}  // it registers nothing
};

}  // namespace game
