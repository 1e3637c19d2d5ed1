/*
 * Value arithmetic on rectangles, matrices and colour transforms, with no shared state; setColor
 * is the one method here that changes its object. Degenerate input yields a defined value, not an
 * error: an empty rectangle, the identity matrix, or a colour channel held to 0..255.
 */
#include "runtime/display/Geometry.h"

#include <algorithm>

namespace rt {

Rectangle Rectangle::intersection(const Rectangle& o) const {
    double l = std::max(x, o.x), t = std::max(y, o.y);
    double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Rectangles that only touch count as apart: x 0..10 against x 10..20 gives l = r = 10, so the
    // zero rectangle comes back.
    if (r <= l || b <= t) return {};
    return {l, t, r - l, b - t};
}

Rectangle Rectangle::unite(const Rectangle& o) const {
    if (isEmpty()) return o;
    if (o.isEmpty()) return *this;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
}

Matrix Matrix::inverted() const {
    double det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) return {};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is the inverse linear part applied to (-tx, -ty): a scale of 2 with tx 10
    // inverts to a scale of 0.5 with tx -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rectangle Matrix::transformRect(const Rectangle& r) const {
    Point p[4] = {transform({r.x, r.y}), transform({r.right(), r.y}), transform({r.x, r.bottom()}),
                  transform({r.right(), r.bottom()})};
    double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
    for (int i = 1; i < 4; ++i) {
        l = std::min(l, p[i].x);
        rr = std::max(rr, p[i].x);
        t = std::min(t, p[i].y);
        bb = std::max(bb, p[i].y);
    }
    return {l, t, rr - l, bb - t};
}

Matrix Matrix::fromProperties(double x, double y, double scaleX, double scaleY, double rotationDeg) {
    double cs = 1, sn = 0;
    if (rotationDeg != 0) {
        // Quarter turns exactly, so that right angles give clean axis-aligned matrices.
        double r = std::fmod(rotationDeg, 360.0);
        // fmod keeps the sign, so -90 becomes 270 here and takes the exact branch.
        if (r < 0) r += 360;
        if (r == 90) {
            cs = 0, sn = 1;
        } else if (r == 180) {
            cs = -1, sn = 0;
        } else if (r == 270) {
            cs = 0, sn = -1;
        } else {
            double rad = rotationDeg * M_PI / 180.0;
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
    }
    return {scaleX * cs, scaleX * sn, -scaleY * sn, scaleY * cs, x, y};
}

namespace {
uint32_t channel(double v) {
    // Negated so that NaN gives 0 too. Both bounds come before the cast, which is undefined for a
    // double out of range.
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return uint32_t(v + 0.5);
}
}  // namespace

uint32_t ColorTransform::color() const {
    return (channel(redOffset) << 16) | (channel(greenOffset) << 8) | channel(blueOffset);
}

void ColorTransform::setColor(uint32_t rgb) {
    redMultiplier = greenMultiplier = blueMultiplier = 0;
    redOffset = (rgb >> 16) & 0xFF;
    greenOffset = (rgb >> 8) & 0xFF;
    blueOffset = rgb & 0xFF;
}

ColorTransform ColorTransform::concat(const ColorTransform& in) const {
    ColorTransform r;
    r.redMultiplier = redMultiplier * in.redMultiplier;
    r.greenMultiplier = greenMultiplier * in.greenMultiplier;
    r.blueMultiplier = blueMultiplier * in.blueMultiplier;
    r.alphaMultiplier = alphaMultiplier * in.alphaMultiplier;
    // The inner offset passes through the outer multiplier: 100 inside, then times 0.5 plus 10,
    // gives 60.
    r.redOffset = in.redOffset * redMultiplier + redOffset;
    r.greenOffset = in.greenOffset * greenMultiplier + greenOffset;
    r.blueOffset = in.blueOffset * blueMultiplier + blueOffset;
    r.alphaOffset = in.alphaOffset * alphaMultiplier + alphaOffset;
    return r;
}

// Clamping comes last, so a concat keeps what two applications in a row lose: 200 doubled then
// halved stays 200, but step by step it is 255, then 128.
uint32_t ColorTransform::apply(uint32_t argb) const {
    double a = (argb >> 24) & 0xFF, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (channel(a * alphaMultiplier + alphaOffset) << 24) | (channel(r * redMultiplier + redOffset) << 16) |
           (channel(g * greenMultiplier + greenOffset) << 8) | channel(b * blueMultiplier + blueOffset);
}

}  // namespace rt
