/*
 * Each filter rewrites a caller's premultiplied pixel buffer in place, and a filter of an
 * unhandled type leaves it as it was. applyFilterInPlace picks the effect by the filter's dynamic
 * type. Glow and drop shadow go through glowComposite, which blurs a copy of the alpha and
 * composites a coloured layer from it, while blur runs the same box passes on all four channels.
 * Colour matrix and colour transform work pixel by pixel on straight colours and premultiply
 * again. The buffer never grows, so whatever a filter spreads past its edges is cut and the caller
 * must leave margin.
 */
#include "runtime/render/FilterEffects.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Pixels.h"

namespace rt {

namespace render {

namespace {

inline uint32_t A(uint32_t p) { return p >> 24; }
inline uint32_t R(uint32_t p) { return (p >> 16) & 0xFF; }
inline uint32_t G(uint32_t p) { return (p >> 8) & 0xFF; }
inline uint32_t B(uint32_t p) { return p & 0xFF; }
inline uint32_t pack(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
// Rounds to nearest after limiting to a byte: 254.5 gives 255, 0.4 gives 0.
inline uint32_t clamp255(double v) { return v <= 0 ? 0 : v >= 255 ? 255 : uint32_t(v + 0.5); }
inline double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// (sum + win / 2) / win by a multiply: exact for every sum a blur window of bytes can reach.
struct Divider {
    // 2^32 / win rounded up, so the shift by 32 gives the whole quotient. With win 3 it is
    // 1431655766, and a sum of 5 gives (5 + 1) * mul >> 32 = 2.
    uint64_t mul;
    uint32_t half;
    explicit Divider(uint32_t win) : mul(((uint64_t(1) << 32) + win - 1) / win), half(win / 2) {}
    uint8_t operator()(uint32_t sum) const { return uint8_t((uint64_t(sum + half) * mul) >> 32); }
};

// One pass of a running-sum box blur along every row, samples outside the row counting as 0.
template <int Channels>
void blurRows(uint8_t* data, int w, int h, int rowBytes, int r, std::vector<uint8_t>& line) {
    if (r <= 0 || w <= 0) return;
    const Divider div(uint32_t(2 * r + 1));
    // Rows are written in place, so the window must read from a copy: the pixels leaving it have
    // been overwritten already.
    line.resize(size_t(w) * Channels);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = data + int64_t(y) * rowBytes;
        std::copy_n(row, line.size(), line.data());
        const uint8_t* src = line.data();
        uint32_t sum[Channels] = {};
        // The window of pixel 0 reaches from -r to r, and only 0 to r lie in the row. A row
        // narrower than the radius is summed whole.
        for (int i = 0; i <= std::min(r, w - 1); ++i)
            for (int c = 0; c < Channels; ++c) sum[c] += src[i * Channels + c];
        for (int i = 0; i < w; ++i) {
            // The divisor stays 2r + 1 at the edges, so content touching them fades: with r = 1, a
            // row of 90, 90, 90 becomes 60, 90, 60.
            for (int c = 0; c < Channels; ++c) row[i * Channels + c] = div(sum[c]);
            // The window moves on after the write: for pixel i + 1 the sample at i + r + 1 enters
            // and the one at i - r leaves.
            int add = i + r + 1, sub = i - r;
            if (add < w)
                for (int c = 0; c < Channels; ++c) sum[c] += src[add * Channels + c];
            if (sub >= 0)
                for (int c = 0; c < Channels; ++c) sum[c] -= src[sub * Channels + c];
        }
    }
}

// The same down every column, a row at a time (one running sum per column keeps the memory
// walk in order).
template <int Channels>
void blurColumns(uint8_t* data, int w, int h, int rowBytes, int r, std::vector<uint8_t>& copy,
                 std::vector<uint32_t>& sums) {
    if (r <= 0 || h <= 0) return;
    const Divider div(uint32_t(2 * r + 1));
    const size_t n = size_t(w) * Channels;
    copy.resize(n * size_t(h));
    // The copy is packed without the rows' padding, so it is indexed by n while data is indexed by
    // rowBytes.
    for (int y = 0; y < h; ++y) std::copy_n(data + int64_t(y) * rowBytes, n, copy.data() + n * size_t(y));
    // Zeroed on each call, as the passes share this vector and it still holds the last pass's
    // sums.
    sums.assign(n, 0);
    for (int i = 0; i <= std::min(r, h - 1); ++i) {
        const uint8_t* src = copy.data() + n * size_t(i);
        for (size_t j = 0; j < n; ++j) sums[j] += src[j];
    }
    for (int i = 0; i < h; ++i) {
        uint8_t* out = data + int64_t(i) * rowBytes;
        for (size_t j = 0; j < n; ++j) out[j] = div(sums[j]);
        int add = i + r + 1, sub = i - r;
        if (add < h) {
            const uint8_t* src = copy.data() + n * size_t(add);
            for (size_t j = 0; j < n; ++j) sums[j] += src[j];
        }
        if (sub >= 0) {
            const uint8_t* src = copy.data() + n * size_t(sub);
            for (size_t j = 0; j < n; ++j) sums[j] -= src[j];
        }
    }
}

// Blurs a plane of Channels bytes per sample.
template <int Channels>
void blurPlane(uint8_t* data, int w, int h, int rowBytes, double bx, double by, int quality) {
    // A radius of 0 skips its direction and 0 passes skip the blur, leaving the plane as it is.
    int rx = blurRadius(bx), ry = blurRadius(by), passes = blurPasses(quality);
    std::vector<uint8_t> tmp;
    std::vector<uint32_t> sums;
    for (int p = 0; p < passes; ++p) {
        blurRows<Channels>(data, w, h, rowBytes, rx, tmp);
        blurColumns<Channels>(data, w, h, rowBytes, ry, tmp, sums);
    }
}

// The alpha plane of a buffer, shifted by (dx, dy) pixels and blurred.
std::vector<uint8_t> alphaPlane(const PixelView& buf, int dx, int dy, double bx, double by, int quality) {
    // Pixels whose source falls outside the buffer stay 0, and alpha shifted past an edge is lost
    // before the blur.
    std::vector<uint8_t> a(size_t(buf.width) * buf.height, 0);
    for (int y = 0; y < buf.height; ++y) {
        int sy = y - dy;
        if (sy < 0 || sy >= buf.height) continue;
        const uint32_t* src = buf.row(sy);
        for (int x = 0; x < buf.width; ++x) {
            int sx = x - dx;
            if (sx >= 0 && sx < buf.width) a[size_t(y) * buf.width + x] = uint8_t(A(src[sx]));
        }
    }
    blurPlane<1>(a.data(), buf.width, buf.height, buf.width, bx, by, quality);
    return a;
}

// Glow and drop shadow share one composite: a coloured layer made from the (shifted, blurred)
// alpha, put behind the object (outer) or on it (inner), with the object kept or knocked out.
void glowComposite(const PixelView& buf, uint32_t color, double alpha, double bx, double by, double strength,
                   int quality, bool inner, bool knockout, bool hideObject, int dx, int dy) {
    alpha = clamp01(alpha);
    strength = std::max(0.0, strength);
    auto plane = alphaPlane(buf, dx, dy, bx, by, quality);
    const double cr = R(color), cg = G(color), cb = B(color);
    // The layer's strength for each blurred alpha: outside the shape (outer) or in from its edge (inner).
    double layer[256];
    // Strength is limited to 1 before alpha scales it, so the layer never exceeds alpha. For a
    // blurred 51 with strength 2 and alpha 0.5, outer gives 0.2 * 2 * 0.5 = 0.2, and inner gives
    // 0.8 * 2, cut to 1, times 0.5 = 0.5.
    for (int v = 0; v < 256; ++v) layer[v] = clamp01((inner ? 1 - v / 255.0 : v / 255.0) * strength) * alpha;
    auto put = [](uint32_t& px, double a, double r, double g, double b) {
        uint32_t a8 = clamp255(a);
        // No premultiplied channel may exceed its alpha, so each is held to the alpha already
        // rounded.
        px = pack(a8, std::min(a8, clamp255(r)), std::min(a8, clamp255(g)), std::min(a8, clamp255(b)));
    };
    for (int y = 0; y < buf.height; ++y) {
        uint32_t* row = buf.row(y);
        const uint8_t* pl = plane.data() + size_t(y) * buf.width;
        for (int x = 0; x < buf.width; ++x) {
            uint32_t p = row[x];
            const uint32_t a = A(p);
            const double l = layer[pl[x]];
            if (inner) {
                if (a == 0) continue;  // nothing to glow on; the pixel is empty already
                double g = l * (a / 255.0);  // coverage of the coloured layer
                if (knockout) {
                    put(row[x], 255 * g, cr * g, cg * g, cb * g);
                } else {
                    // layer atop the object: its alpha stays, its colour mixes toward the glow
                    if (l == 0) continue;
                    double keep = 1 - l;
                    put(row[x], a, cr * g + R(p) * keep, cg * g + G(p) * keep, cb * g + B(p) * keep);
                }
            } else if (hideObject) {
                // The layer replaces the pixel even where the object was opaque. Knockout makes no
                // difference here.
                put(row[x], 255 * l, cr * l, cg * l, cb * l);
            } else {
                // The layer shows only through what the object leaves uncovered: pixel alpha 51
                // and l 0.5 give 0.5 * 0.8 = 0.4, and the sum below has alpha 51 + 102 = 153.
                double under = l * (1 - a / 255.0);
                if (knockout) {
                    // Under an opaque pixel this writes 0, which is what cuts the object out.
                    put(row[x], 255 * under, cr * under, cg * under, cb * under);
                } else {
                    if (under == 0) continue;  // an opaque pixel or no glow there: unchanged
                    put(row[x], a + 255 * under, R(p) + cr * under, G(p) + cg * under, B(p) + cb * under);
                }
            }
        }
    }
}

// Four rows of five: weights for red, green, blue and alpha, then an offset in byte units. An
// offset can make empty pixels visible (m[19] = 255 makes them opaque), so they are skipped only
// when there are none.
void colorMatrix(const PixelView& buf, const std::array<double, 20>& m) {
    const bool emptyStays = m[4] == 0 && m[9] == 0 && m[14] == 0 && m[19] == 0;  // no offsets: 0 maps to 0
    for (int y = 0; y < buf.height; ++y) {
        uint32_t* row = buf.row(y);
        for (int x = 0; x < buf.width; ++x) {
            if (emptyStays && row[x] == 0) continue;
            uint32_t s = unpremultiply(row[x]);
            double r = R(s), g = G(s), b = B(s), a = A(s);
            uint32_t nr = clamp255(m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4]);
            uint32_t ng = clamp255(m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9]);
            uint32_t nb = clamp255(m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14]);
            uint32_t na = clamp255(m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19]);
            row[x] = premultiply(pack(na, nr, ng, nb));
        }
    }
}

unsigned channelOf(uint32_t straight, unsigned channel) {
    switch (channel) {
        case BitmapDataChannel::RED: return R(straight);
        case BitmapDataChannel::GREEN: return G(straight);
        case BitmapDataChannel::BLUE: return B(straight);
        case BitmapDataChannel::ALPHA: return A(straight);
        default: return 128;  // no channel: no displacement
    }
}

void displacement(const PixelView& buf, const DisplacementMapFilter& f, Point origin) {
    const BitmapData* map = f.mapBitmap.get();
    // Without a map the buffer stays unchanged.
    if (!map || map->width() == 0 || map->height() == 0) return;
    // An unrecognised mode counts as wrap.
    enum { WRAP, CLAMP, IGNORE, COLOR } mode = f.mode == "clamp"    ? CLAMP
                                                : f.mode == "ignore" ? IGNORE
                                                : f.mode == "color"  ? COLOR
                                                                     : WRAP;
    // Pixels are fetched from anywhere in the buffer while rows are being overwritten, so they
    // come from this copy.
    std::vector<uint32_t> src(size_t(buf.width) * buf.height);
    for (int y = 0; y < buf.height; ++y) std::copy_n(buf.row(y), buf.width, src.data() + size_t(y) * buf.width);
    const uint32_t outside = premultiply((uint32_t(clamp255(clamp01(f.alpha) * 255)) << 24) | (f.color & 0xFFFFFF));
    // The buffer pixel where the map's top left corner lies; pixels the map does not cover are
    // left alone.
    const int mx0 = int(std::lround(origin.x + f.mapPoint.x)), my0 = int(std::lround(origin.y + f.mapPoint.y));
    const double sx = std::isfinite(f.scaleX) ? f.scaleX : 0, sy = std::isfinite(f.scaleY) ? f.scaleY : 0;
    for (int y = 0; y < buf.height; ++y) {
        uint32_t* row = buf.row(y);
        for (int x = 0; x < buf.width; ++x) {
            int mx = x - mx0, my = y - my0;
            if (mx < 0 || my < 0 || mx >= map->width() || my >= map->height()) continue;
            uint32_t mp = unpremultiply(map->data()[size_t(my) * map->width() + mx]);
            // A channel of 128 means no shift: with scale 64, 192 gives 64 * 64 / 256 = 16, so the
            // pixel shows what lay 16 to its right.
            double ox = (double(channelOf(mp, f.componentX)) - 128) * sx / 256;
            double oy = (double(channelOf(mp, f.componentY)) - 128) * sy / 256;
            // Halves round up for both signs (-1.5 gives -1), where lround would round away from
            // zero.
            int tx = x + int(std::floor(ox + 0.5)), ty = y + int(std::floor(oy + 0.5));
            bool in = tx >= 0 && ty >= 0 && tx < buf.width && ty < buf.height;
            if (!in) {
                if (mode == CLAMP) {
                    tx = std::clamp(tx, 0, buf.width - 1);
                    ty = std::clamp(ty, 0, buf.height - 1);
                } else if (mode == IGNORE) {
                    // Both axes fall back to the pixel's own place, even when only one left the
                    // buffer.
                    tx = x, ty = y;
                } else if (mode == COLOR) {
                    row[x] = outside;
                    continue;
                } else {
                    // The remainder of a negative number is negative, hence the added width: in a
                    // width of 10, -1 becomes 9.
                    tx = ((tx % buf.width) + buf.width) % buf.width;
                    ty = ((ty % buf.height) + buf.height) % buf.height;
                }
            }
            row[x] = src[size_t(ty) * buf.width + tx];
        }
    }
}

}  // namespace

int blurRadius(double amount) {
    // Amounts up to 1 and non-finite ones do not blur.
    if (!std::isfinite(amount) || amount <= 1) return 0;
    // The cap keeps the radius at 127 and the window at 255 samples; 4 and 5 both give radius 2.
    return int(std::min(amount, 255.0) / 2);
}

int blurPasses(int quality) { return std::clamp(quality, 0, 15); }

// Each pass reaches one radius further: amount 4 at quality 3 spreads 2 * 3 = 6 pixels to each
// side.
int blurSpread(double amount, int quality) { return blurRadius(amount) * blurPasses(quality); }

void applyColorTransform(const PixelView& buf, const ColorTransform& ct) {
    if (ct.isIdentity()) return;
    for (int y = 0; y < buf.height; ++y) {
        uint32_t* row = buf.row(y);
        for (int x = 0; x < buf.width; ++x) {
            if (row[x] == 0) continue;  // empty pixels stay empty: offsets tint the content only
            row[x] = premultiply(ct.apply(unpremultiply(row[x])));
        }
    }
}

void boxBlur(const PixelView& buf, double blurX, double blurY, int quality) {
    // The stride is in pixels and blurPlane wants bytes. Channel order does not matter, as every
    // byte is blurred alike.
    blurPlane<4>(reinterpret_cast<uint8_t*>(buf.px), buf.width, buf.height, buf.stride * 4, blurX, blurY, quality);
}

void applyFilterInPlace(const PixelView& buf, const BitmapFilter& f, Point origin) {
    if (buf.width <= 0 || buf.height <= 0) return;
    if (auto* g = dynamic_cast<const GlowFilter*>(&f)) {
        glowComposite(buf, g->color, g->alpha, g->blurX, g->blurY, g->strength, g->quality, g->inner, g->knockout,
                      false, 0, 0);
    } else if (auto* d = dynamic_cast<const DropShadowFilter*>(&f)) {
        double rad = d->angle * M_PI / 180.0;
        // Whole pixels only: distance 4 at 45 degrees is 2.83 each way, so the shadow moves by (3,
        // 3).
        int dx = int(std::lround(d->distance * std::cos(rad))), dy = int(std::lround(d->distance * std::sin(rad)));
        // An inner shadow needs the object to lie on, so hideObject is dropped for it.
        glowComposite(buf, d->color, d->alpha, d->blurX, d->blurY, d->strength, d->quality, d->inner, d->knockout,
                      d->hideObject && !d->inner, dx, dy);
    } else if (auto* b = dynamic_cast<const BlurFilter*>(&f)) {
        boxBlur(buf, b->blurX, b->blurY, b->quality);
    } else if (auto* c = dynamic_cast<const ColorMatrixFilter*>(&f)) {
        colorMatrix(buf, c->matrix);
    } else if (auto* m = dynamic_cast<const DisplacementMapFilter*>(&f)) {
        displacement(buf, *m, origin);
    }
}

}  // namespace render
}  // namespace rt
