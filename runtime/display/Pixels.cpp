/*
 * Floors both edges of a rectangle and clamps them to the picture: x 1.7 with width 2 gives x0 1,
 * x1 3.
 */
#include "runtime/display/Pixels.h"

#include <algorithm>
#include <cmath>

namespace rt {

PixelRect pixelRect(const Rectangle& r, int w, int h) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height))
        return {};
    auto cl = [](double v, int hi) { return int(std::clamp(std::floor(v), 0.0, double(hi))); };
    return {cl(r.x, w), cl(r.y, h), cl(r.x + r.width, w), cl(r.y + r.height, h)};
}

}  // namespace rt
