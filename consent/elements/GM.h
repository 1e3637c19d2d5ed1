#pragma once
// The colour tint of the popup elements: a colour 0xRRGGBB becomes the target's red, green and
// blue multipliers, each to two decimals, so white leaves a picture as it is. The colour offsets
// and the alpha multiplier stay as they were. (The design's GM also holds helpers for random
// choices, distances, fades and hues; nothing here uses them.)
//   game::GM::setColorHex(*picture, game::GM::colourOf("#FF9715"));  // 1, 0.59, 0.08
#include <cstdint>

#include "runtime/core/Value.h"

namespace rt {
class DisplayObject;
}

namespace game {

struct GM {
    static void setColorHex(rt::DisplayObject& target, uint32_t colour);
    // The colour a description writes: a leading "#" stands for "0x"; text that is no number
    // gives 0, black. Only the low 24 bits count.
    static uint32_t colourOf(const rt::Value& v);
};

}  // namespace game
