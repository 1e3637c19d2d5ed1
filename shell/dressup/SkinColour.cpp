/*
 * Stops on frame 1, then jumps to the coat's frame: coat 3 shows frame 3.
 */
#include "shell/dressup/SkinColour.h"

namespace game {

SkinColour::SkinColour() {
    addFrameScript(1, [this] {
        stop();
        auto* r = root();
        int coat = r ? r->get("personArray2").at(2).toInt() : 0;
        if (coat >= 1) gotoAndStop(coat);
    });
}

}  // namespace game
