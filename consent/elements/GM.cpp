/*
 * Reduces a colour value to 24 bits and applies it as one multiplier per channel, changing nothing
 * else in the transform it read from the target.
 */
#include "consent/elements/GM.h"

#include <cmath>

#include "consent/PopupKeys.h"
#include "runtime/display/DisplayObject.h"

namespace game {

namespace {

double multiplier(uint32_t channel) {
    // Channel 0x97 is 151: 151 * 100 / 255 is about 59.2, rounded to 59, which gives 0.59.
    return std::round(channel * 100.0 / 255.0) / 100.0;
}

}  // namespace

void GM::setColorHex(rt::DisplayObject& target, uint32_t colour) {
    rt::ColorTransform ct = target.colorTransform();
    ct.redMultiplier = multiplier((colour >> 16) & 0xFF);
    ct.greenMultiplier = multiplier((colour >> 8) & 0xFF);
    ct.blueMultiplier = multiplier(colour & 0xFF);
    target.setColorTransform(ct);
}

uint32_t GM::colourOf(const rt::Value& v) {
    double n;
    if (v.isString()) {
        std::string text = v.str();
        if (!text.empty() && text[0] == '#') text = "0x" + text.substr(1);
        n = keyNumber(text);
    } else {
        n = keyNumber(v);
    }
    // NaN and infinity have to stop here, as neither can be converted to an integer. A negative
    // number wraps: -1 becomes 0xFFFFFF.
    if (!std::isfinite(n)) return 0;
    // An unsigned integer: the number's whole part, wrapped to 32 bits.
    return uint32_t(int64_t(std::fmod(std::trunc(n), 4294967296.0))) & 0xFFFFFF;
}

}  // namespace game
