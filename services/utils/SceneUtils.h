#pragma once
// Small helpers that the game's scenes share: the run's seeded random number, the stage a clip
// stands on (the dispatcher of pointer moves and releases), an effect sound, the hand cursor.
//   double r = game::random01();   if (auto st = game::stageOf(m_main)) st->on(...);
#include <string>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/timeline/MovieClip.h"
#include "services/sound/MusicController.h"

namespace game {

// A number in [0, 1) from the runtime's seeded generator.
inline double random01() {
    return rt::Runtime::current().randomNumber();
}

// The stage the clip stands on, or null while it is off stage.
inline rt::Ref<rt::EventDispatcher> stageOf(const rt::Ref<rt::MovieClip>& clip) {
    if (!clip || !clip->stage()) return nullptr;
    return clip->stage()->self<rt::EventDispatcher>();
}

// The runtime's stage, whether or not a clip stands on it.
inline rt::Ref<rt::EventDispatcher> runtimeStage() {
    return rt::Runtime::current().stage().self<rt::EventDispatcher>();
}

// An effect sound, played once.
inline void effectSound(const std::string& name) {
    MusicController::getInstance().playSound(name, 1);
}

// The hand cursor over a sprite (on), or the arrow again (off); other objects are left alone.
inline void handCursor(const rt::Ref<rt::DisplayObject>& o, bool on = true) {
    if (auto* s = dynamic_cast<rt::Sprite*>(o.get())) s->buttonMode = on;
}

}  // namespace game
