#pragma once
#include "runtime/display/DisplayObjectContainer.h"
#include "services/bus/IDispose.h"

namespace game {

// A white screen over everything in FadeScreenHelp::stage() that fades out over 1.5 s.
class FadeScreenHelp : public IDispose {
  public:
    // The container that receives the white screen (the step controller sets itself).
    static rt::Ref<rt::DisplayObjectContainer> stage();
    static void setStage(const rt::Ref<rt::DisplayObjectContainer>& container);

    void start();
    void dispose() override {}
};

}  // namespace game
