#pragma once
// Pixel arithmetic shared by BitmapData and the renderer: premultiplied ARGB32 (Cairo's layout)
// to and from straight colour, and rectangles cut to whole pixels of a picture.
#include <algorithm>
#include <cstdint>

#include "runtime/display/Geometry.h"

namespace rt {

// Inline: the filters call these for every pixel.
inline uint32_t premultiply(uint32_t argb) {
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto m = [a, argb](int shift) { return (((argb >> shift) & 0xFF) * a + 127) / 255 << shift; };
    return (a << 24) | m(16) | m(8) | m(0);
}

inline uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto u = [a, p](int shift) {
        return std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
    };
    return (a << 24) | u(16) | u(8) | u(0);
}

// [x0, x1) x [y0, y1): a rectangle cut to whole pixels inside a width x height picture; empty for
// a rectangle that is not finite.
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
PixelRect pixelRect(const Rectangle& r, int width, int height);

}  // namespace rt
