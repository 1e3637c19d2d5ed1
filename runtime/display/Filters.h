/*
 * Describes filters as plain data with three shared operations: copying, naming their kind and
 * enlarging a rectangle to cover their result. Lists hold shared pointers, so copying a list still
 * shares its filters; clone is what separates them, and the drawing copy of a display object
 * relies on that.
 */
#pragma once
// Bitmap filters as plain values; the renderer applies them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

// A forward declaration is enough, because the bitmap is held only through a shared_ptr.
class BitmapData;

struct BitmapFilter {
    virtual ~BitmapFilter() = default;
    virtual std::shared_ptr<BitmapFilter> clone() const = 0;
    virtual std::string kind() const = 0;
    // How far the filter's result reaches past the source bounds.
    virtual Rectangle grow(const Rectangle& r) const { return r; }
};
using FilterRef = std::shared_ptr<BitmapFilter>;
using FilterList = std::vector<FilterRef>;

// An outer glow grows each side by half of blur times quality, rounded up, with quality held to
// 1..15: blur 6 gives 3 at quality 1 and 9 at quality 3. An inner glow leaves the bounds as they
// are.
struct GlowFilter : BitmapFilter {
    uint32_t color = 0xFF0000;
    double alpha = 1, blurX = 6, blurY = 6, strength = 2;
    int quality = 1;
    bool inner = false, knockout = false;
    GlowFilter() = default;
    GlowFilter(uint32_t color, double alpha = 1, double blurX = 6, double blurY = 6, double strength = 2,
               int quality = 1, bool inner = false, bool knockout = false)
        : color(color), alpha(alpha), blurX(blurX), blurY(blurY), strength(strength), quality(quality),
          inner(inner), knockout(knockout) {}
    FilterRef clone() const override { return std::make_shared<GlowFilter>(*this); }
    std::string kind() const override { return "glow"; }
    Rectangle grow(const Rectangle& r) const override;
};

// The angle is in degrees. With the defaults, a 10 by 10 box at the origin spreads by 2 on each
// side and shifts by about 2.83 on both axes; joined with the box itself, it covers 0 to about
// 14.83. With hideObject or knockout the shadow's rectangle is returned alone, and with inner the
// source rectangle.
struct DropShadowFilter : BitmapFilter {
    double distance = 4, angle = 45;
    uint32_t color = 0;
    double alpha = 1, blurX = 4, blurY = 4, strength = 1;
    int quality = 1;
    bool inner = false, knockout = false, hideObject = false;
    DropShadowFilter() = default;
    DropShadowFilter(double distance, double angle = 45, uint32_t color = 0, double alpha = 1, double blurX = 4,
                     double blurY = 4, double strength = 1, int quality = 1, bool inner = false,
                     bool knockout = false, bool hideObject = false)
        : distance(distance), angle(angle), color(color), alpha(alpha), blurX(blurX), blurY(blurY),
          strength(strength), quality(quality), inner(inner), knockout(knockout), hideObject(hideObject) {}
    FilterRef clone() const override { return std::make_shared<DropShadowFilter>(*this); }
    std::string kind() const override { return "dropShadow"; }
    Rectangle grow(const Rectangle& r) const override;
};

// Each axis grows by its own blur; a blur that is zero, negative or not finite adds nothing on its
// axis.
struct BlurFilter : BitmapFilter {
    double blurX = 4, blurY = 4;
    int quality = 1;
    BlurFilter() = default;
    BlurFilter(double bx, double by, int q = 1) : blurX(bx), blurY(by), quality(q) {}
    FilterRef clone() const override { return std::make_shared<BlurFilter>(*this); }
    std::string kind() const override { return "blur"; }
    Rectangle grow(const Rectangle& r) const override;
};

// 4 x 5 matrix over (r, g, b, a, 1), offsets in 0..255.
struct ColorMatrixFilter : BitmapFilter {
    // Starts as the identity, with ones at indices 0, 6, 12 and 18; every fifth entry is an
    // offset.
    std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};
    ColorMatrixFilter() = default;
    explicit ColorMatrixFilter(const std::array<double, 20>& m) : matrix(m) {}
    // Accepts a list of any length: missing entries stay identity and extra ones are ignored. The
    // array constructor takes its values unchanged.
    explicit ColorMatrixFilter(const std::vector<double>& m);
    FilterRef clone() const override { return std::make_shared<ColorMatrixFilter>(*this); }
    std::string kind() const override { return "colorMatrix"; }
};

struct DisplacementMapFilter : BitmapFilter {
    std::shared_ptr<BitmapData> mapBitmap;
    Point mapPoint;
    unsigned componentX = 1, componentY = 1;  // BitmapDataChannel: 1 red, 2 green, 4 blue, 8 alpha
    double scaleX = 0, scaleY = 0;
    std::string mode = "wrap";  // wrap, clamp, ignore, color
    uint32_t color = 0;
    double alpha = 0;
    // Copies the pointer, not the pixels, so the clone reads the same map bitmap. DisplayObject's
    // copier swaps in a kept version of the map for this reason.
    FilterRef clone() const override { return std::make_shared<DisplacementMapFilter>(*this); }
    std::string kind() const override { return "displacementMap"; }
    Rectangle grow(const Rectangle& r) const override;
};

namespace BitmapDataChannel {
// Values for componentX and componentY, whose defaults equal RED.
inline constexpr unsigned RED = 1, GREEN = 2, BLUE = 4, ALPHA = 8;
}

}  // namespace rt
