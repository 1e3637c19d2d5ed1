#pragma once
// Pixel work of the bitmap filters, on premultiplied ARGB32 buffers (Cairo's layout).
#include <cstdint>

#include "runtime/display/Filters.h"

namespace rt::render {

struct PixelView {
    uint32_t* px = nullptr;
    int width = 0, height = 0;
    int stride = 0;  // in pixels
    uint32_t* row(int y) const { return px + int64_t(y) * stride; }
};

// Box-blur radius of one pass for a blur amount, and the passes for a quality.
int blurRadius(double amount);
int blurPasses(int quality);
// How far a blur of these settings spreads, in pixels.
int blurSpread(double amount, int quality);

// Applies one filter in place. origin is where the filtered content's own (0, 0) lies in the
// buffer (the displacement map is placed relative to it).
void applyFilterInPlace(const PixelView& buf, const BitmapFilter& f, Point origin = {});

// Box blur of all four channels (premultiplied, so colours stay right at soft edges).
void boxBlur(const PixelView& buf, double blurX, double blurY, int quality);

// A colour transform over every non-transparent pixel of a premultiplied buffer.
void applyColorTransform(const PixelView& buf, const ColorTransform& ct);

}  // namespace rt::render
