#pragma once
#include "runtime/core/Object.h"

namespace rt {
class DisplayObjectContainer;
class Sprite;
}  // namespace rt

namespace game {

class BusEvent;

// Plays a library effect clip in the middle of the stage when the game bus carries EFFECT,
// with an invisible blocker over the container while it plays.
class EffectManager {
  public:
    // Keeps the container, subscribes to EFFECT (after the bus was reset) and builds a new
    // blocker of the stage's current size.
    static void init(const rt::Ref<rt::DisplayObjectContainer>& container);
    static void playEffectHandler(BusEvent& e);

    static rt::Ref<rt::DisplayObjectContainer> container();
    static rt::Ref<rt::Sprite> blocker();
};

}  // namespace game
