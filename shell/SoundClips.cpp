/*
 * Frame scripts start each clip's sound and stop the clip, reaching the sounds through the Main at
 * its root.
 */
#include "shell/SoundClips.h"

#include "shell/Main.h"

namespace game {

namespace {
// Null when there is no object or its root is no Main; the callers then play nothing.
Main* mainOf(rt::DisplayObject* o) {
    return dynamic_cast<Main*>(o ? o->root() : nullptr);
}
}  // namespace

StarBurst::StarBurst() {
    addFrameScript(2, [this] {
        if (auto* m = mainOf(this)) m->playEffect(m->starSound);
    });
    addFrameScript(13, [this] { stop(); });
}

Sparkle::Sparkle() {
    addFrameScript(3, [this] {
        if (auto* m = mainOf(this)) m->playEffect(m->sparkSound);
    });
    addFrameScript(31, [this] { stop(); });
}

HorseReaction::HorseReaction(int sound) {
    addFrameScript(1, [this] { stop(); });
    addFrameScript(2, [this, sound] {
        // Any number but 3 gets horse4Sound.
        if (auto* m = mainOf(this)) m->playEffect(sound == 3 ? m->horse3Sound.get() : m->horse4Sound.get());
    });
}

}  // namespace game
