#include "runtime/display/Filters.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// Each blur pass spreads half the box width on each side.
double reach(double blur, int quality) {
    if (!std::isfinite(blur) || blur <= 0) return 0;
    return std::ceil(blur * std::clamp(quality, 1, 15) / 2.0);
}
Rectangle grown(const Rectangle& r, double dx, double dy) {
    Rectangle g = r;
    g.inflate(dx, dy);
    return g;
}
}  // namespace

Rectangle GlowFilter::grow(const Rectangle& r) const {
    if (inner) return r;
    return grown(r, reach(blurX, quality), reach(blurY, quality));
}

Rectangle DropShadowFilter::grow(const Rectangle& r) const {
    if (inner) return r;
    Rectangle shadow = grown(r, reach(blurX, quality), reach(blurY, quality));
    double rad = (std::isfinite(angle) ? angle : 0) * M_PI / 180.0;
    double dist = std::isfinite(distance) ? distance : 0;
    shadow.x += dist * std::cos(rad);
    shadow.y += dist * std::sin(rad);
    // The object itself still takes its place unless it is hidden.
    if (hideObject || knockout) return shadow;
    double l = std::min(r.x, shadow.x), t = std::min(r.y, shadow.y);
    double rr = std::max(r.right(), shadow.right()), b = std::max(r.bottom(), shadow.bottom());
    return {l, t, rr - l, b - t};
}

Rectangle BlurFilter::grow(const Rectangle& r) const {
    return grown(r, reach(blurX, quality), reach(blurY, quality));
}

// Each pixel takes its colour from a displaced source pixel, so the picture keeps its area;
// what falls outside the source follows the filter's mode.
Rectangle DisplacementMapFilter::grow(const Rectangle& r) const { return r; }

ColorMatrixFilter::ColorMatrixFilter(const std::vector<double>& m) {
    // Entries past the given ones keep the identity; non-finite entries count as 0.
    for (size_t i = 0; i < matrix.size() && i < m.size(); ++i) matrix[i] = std::isfinite(m[i]) ? m[i] : 0;
}

}  // namespace rt
