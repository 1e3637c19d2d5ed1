/*
 * Plays the drip from frame 1 on each call, so showing again restarts it.
 */
#include "engine/props/Waterstain.h"

#include "runtime/display/DisplayObjectContainer.h"

namespace game {

void Waterstain::show() {
    auto outer = rt::need<rt::DisplayObjectContainer>(this, "a");
    rt::need<rt::MovieClip>(outer, "a")->gotoAndPlay(1);
}

}  // namespace game
