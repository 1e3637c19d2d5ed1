/*
 * Changes display objects through their filter lists and computes filtered copies of bitmaps. The
 * glow runs as a chain: gradualGlow starts pulse, which makes sure a glow exists and tweens it,
 * and the finished tween starts the next pulse until the object dies or removeGradualGlow kills
 * the tweens. The bitmap functions read a const source and write to a clone or a new bitmap, so
 * pixels already written do not feed later ones. The distortion filters share remap and displace,
 * which differ in whether a formula or a map bitmap decides where a pixel comes from.
 */
#include "services/filters/DisplayObjectFilter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/core/Value.h"
#include "runtime/display/Filters.h"
#include "runtime/tween/Tween.h"

namespace game {

using Bitmap = DisplayObjectFilter::Bitmap;

// The three weights add up to 1, so white stays 255 and greys keep their level. Pure red (255, 0,
// 0) becomes about 78 in all three channels.
const DisplayObjectFilter::ColorMatrix DisplayObjectFilter::GRAY_SCALE_MATRIX = {
    0.3086, 0.6094, 0.082, 0, 0,  //
    0.3086, 0.6094, 0.082, 0, 0,  //
    0.3086, 0.6094, 0.082, 0, 0,  //
    0,      0,      0,     1, 0};
const DisplayObjectFilter::ColorMatrix DisplayObjectFilter::DIGITAL_NEGATIVE_MATRIX = {-1, 0,  0,  0, 255,  //
                                                                                       0,  -1, 0,  0, 255,  //
                                                                                       0,  0,  -1, 0, 255,  //
                                                                                       0,  0,  0,  1, 1};
// Meant for a picture that is already grey: a level of 200 becomes (188, 180, 160), a warm tint,
// and an opaque alpha of 255 drops to 204.
const DisplayObjectFilter::ColorMatrix DisplayObjectFilter::OLD_PICTURE_MATRIX = {0.94, 0,   0,   0,   0,  //
                                                                                  0,    0.9, 0,   0,   0,  //
                                                                                  0,    0,   0.8, 0,   0,  //
                                                                                  0,    0,   0,   0.8, 0};
// The entries add up to 0, so an evenly coloured area gives 0 and only differences between
// neighbours remain. SHARPEN_MATRIX adds up to 1 and therefore keeps even areas as they are.
const DisplayObjectFilter::Kernel DisplayObjectFilter::EDGE_DETECT_MATRIX = {0, -1, 0, -1, 4, -1, 0, -1, 0};
const DisplayObjectFilter::Kernel DisplayObjectFilter::SHARPEN_MATRIX = {0, -1, 0, -1, 5, -1, 0, -1, 0};

// The two value entries cancel out, so the sum is 1 for any value and even areas keep their
// brightness; a larger value only strengthens the diagonal contrast.
DisplayObjectFilter::Kernel DisplayObjectFilter::getEmbossMatrix(double value) {
    return {-value, -1, 0, -1, 1, 1, 0, 1, value};
}

namespace {

uint32_t red(uint32_t c) {
    return (c >> 16) & 0xFF;
}
uint32_t green(uint32_t c) {
    return (c >> 8) & 0xFF;
}
uint32_t blue(uint32_t c) {
    return c & 0xFF;
}
uint32_t alphaOf(uint32_t c) {
    return c >> 24;
}
// Clamping comes before the cast because a negative double cannot be converted to an unsigned
// type, and a value over 255 would spill into the neighbouring channel once shifted: 200 + 128
// gives 255 here, not 328.
uint32_t channel(double v) {
    return uint32_t(std::clamp(v, 0.0, 255.0));
}
uint32_t rgb(double r, double g, double b) {
    return (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

// Works in place, since the bitmap is both source and destination; callers pass a clone when the
// original must survive.
void applyMatrix(rt::BitmapData& bd, const DisplayObjectFilter::ColorMatrix& m) {
    bd.applyFilter(bd, bd.rect(), {0, 0}, rt::ColorMatrixFilter(m));
}

// --- the glow pulse

struct GlowLook {
    uint32_t color;
    double alpha, strength;
    bool inner;
};

// Writes index only when a glow is found, so callers must check the result before they use it.
std::shared_ptr<rt::GlowFilter> firstGlow(const rt::DisplayObject& obj, size_t* index = nullptr) {
    const rt::FilterList& list = obj.filters();
    for (size_t i = 0; i < list.size(); ++i) {
        if (auto g = std::dynamic_pointer_cast<rt::GlowFilter>(list[i])) {
            if (index) *index = i;
            return g;
        }
    }
    return nullptr;
}

// The inner flag cannot be tweened: it is set on the glow (made, faded in from nothing, when absent).
void prepareGlow(rt::DisplayObject& obj, const GlowLook& look) {
    rt::FilterList list = obj.filters();
    size_t index = 0;
    if (auto g = firstGlow(obj, &index)) {
        // Nothing to do when the flag already fits; colour, alpha, strength and blur are left to
        // the tween that pulse starts next.
        if (g->inner == look.inner) return;
        // The list is a copy, but its entries are shared pointers. Changing the found glow
        // directly would also change the one held by every other owner of that pointer, so a clone
        // takes its slot.
        auto copy = std::static_pointer_cast<rt::GlowFilter>(g->clone());
        copy->inner = look.inner;
        list[index] = copy;
    } else {
        list.push_back(std::make_shared<rt::GlowFilter>(look.color, 0, 0, 0, look.strength, 1, look.inner));
    }
    obj.setFilters(std::move(list));
}

void pulse(const rt::WeakRef<rt::DisplayObject>& weak, double to, double next, double seconds,
           GlowLook look) {
    // The chain holds the object weakly, so a waiting completion does not keep it alive; once it
    // is gone, the pulse ends here.
    auto obj = weak.lock();
    if (!obj) return;
    prepareGlow(*obj, look);
    rt::TweenOptions options;
    // Swaps the two blur targets for the next run. With blurMin 2 and blurMax 10 the calls go to
    // 10, then 2, then 10 again, and prepareGlow runs before each, so a glow that was dropped from
    // the list meanwhile is made anew.
    options.onComplete = [weak, to, next, look] { pulse(weak, next, to, 1, look); };
    rt::Tween::to(obj, seconds,
                  {{"glowBlur", to},
                   {"glowColor", double(look.color)},
                   {"glowAlpha", look.alpha},
                   {"glowStrength", look.strength}},
                  std::move(options));
}

// A position cut to a whole pixel and held inside a side of the picture.
int clampIndex(double v, int size) {
    // Needs a size of at least 1, as std::clamp requires its lower bound not to exceed the upper
    // one. For size 10, 12.7 gives 9 and -3 gives 0.
    return std::clamp(rt::toInt(v), 0, size - 1);
}

// Moves every pixel but those of the last row and column to the colour of a source point that
// lies at distance d(dx, dy) from the target along the same direction.
template <class Distance>
Bitmap remap(const rt::BitmapData& source, double targetX, double targetY, Distance distance) {
    auto out = source.clone();
    const int w = source.width(), h = source.height();
    for (int i = 0; i < h - 1; ++i) {
        for (int j = 0; j < w - 1; ++j) {
            double dx = j - targetX, dy = i - targetY;
            // At the target itself both differences are 0, for which atan2 gives 0 rather than an
            // error.
            double angle = std::atan2(dy, dx);
            double d = distance(dx, dy);
            // The offset is cut to whole pixels before the target is added, then the sum is cut
            // and clamped, so source points outside the picture repeat its edge pixels.
            int sx = clampIndex(rt::toInt(d * std::cos(angle)) + targetX, w);
            int sy = clampIndex(rt::toInt(d * std::sin(angle)) + targetY, h);
            out->setPixel(j, i, source.getPixel(sx, sy));
        }
    }
    return out;
}

Bitmap displace(const rt::BitmapData& source, std::shared_ptr<rt::BitmapData> map, double scaleX,
                double scaleY) {
    auto out = source.clone();
    rt::DisplacementMapFilter f;
    f.mapBitmap = std::move(map);
    f.mapPoint = {0, 0};
    // One channel drives both axes, so with equal scales a pixel shifts as far across as it does
    // down.
    f.componentX = f.componentY = rt::BitmapDataChannel::RED;
    f.scaleX = scaleX;
    f.scaleY = scaleY;
    // In this mode a point displaced from outside the picture takes the given colour and alpha,
    // here fully transparent, instead of wrapping round or repeating the edge.
    f.mode = "color";
    f.color = 0;
    f.alpha = 0;
    out->applyFilter(*out, out->rect(), {0, 0}, f);
    return out;
}

}  // namespace

// --- display objects

void DisplayObjectFilter::gray(rt::DisplayObject& souce) {
    souce.setFilters({std::make_shared<rt::ColorMatrixFilter>(GRAY_SCALE_MATRIX)});
}

void DisplayObjectFilter::gradualGlow(const rt::Ref<rt::DisplayObject>& source, double blurMin,
                                      double blurMax, uint32_t color, double alpha, double strength,
                                      bool inner) {
    if (!source) return;
    // The mask drops an alpha byte from the colour, so 0xFF00FF00 is tweened as 0x00FF00;
    // transparency comes from alpha alone.
    pulse(source, blurMax, blurMin, 0.1, {color & 0xFFFFFF, alpha, strength, inner});
}

void DisplayObjectFilter::removeGradualGlow(const rt::Ref<rt::DisplayObject>& source) {
    if (!source) return;
    // Must come before the fade: a pulse left running would start its next half on completion and
    // bring the glow back. It also happens when there is no glow to fade.
    rt::Tween::killTweensOf(source.get());
    if (!firstGlow(*source)) return;
    rt::WeakRef<rt::DisplayObject> weak = source;
    rt::TweenOptions options;
    options.onComplete = [weak] {
        auto obj = weak.lock();
        if (!obj) return;
        rt::FilterList list = obj->filters();
        size_t index = 0;
        // The glow is looked up again because the filter list may have changed during the fade.
        // Only the first glow is erased; other filters stay.
        if (!firstGlow(*obj, &index)) return;
        list.erase(list.begin() + long(index));
        obj->setFilters(std::move(list));
    };
    rt::Tween::to(source, 0.1, {{"glowBlur", 0}, {"glowAlpha", 0}}, std::move(options));
}

// --- bitmaps

Bitmap DisplayObjectFilter::mosaicFilter(const rt::BitmapData& source, int block) {
    auto out = source.clone();
    const int w = source.width(), h = source.height();
    block = std::max(block, 1);  // a block under one pixel would never advance
    for (int by = 0; by < h; by += block) {
        for (int bx = 0; bx < w; bx += block) {
            // Blocks at the right and bottom edges are cut to the picture: with a width of 12 and
            // blocks of 5, the last one covers columns 10 and 11.
            const int ex = std::min(bx + block, w), ey = std::min(by + block, h);
            // Colours weighted by alpha, so see-through pixels do not darken the block; on an
            // opaque picture this is the plain average.
            uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int y = by; y < ey; ++y) {
                for (int x = bx; x < ex; ++x) {
                    uint32_t c = source.getPixel32(x, y);
                    uint32_t ca = alphaOf(c);
                    r += red(c) * ca, g += green(c) * ca, b += blue(c) * ca, a += ca;
                    ++n;
                }
            }
            uint32_t argb = 0;
            // Alpha is averaged over all pixels of the block, colour over the alpha sum. One
            // opaque pixel of red 255 beside a fully transparent one gives alpha 127 and red 255.
            // A block with no alpha stays 0, which also avoids dividing by zero.
            if (a > 0)
                argb = uint32_t((a / n) << 24) | uint32_t((r / a) << 16) | uint32_t((g / a) << 8) |
                       uint32_t(b / a);
            out->fillRect({double(bx), double(by), double(ex - bx), double(ey - by)}, argb);
        }
    }
    return out;
}

Bitmap DisplayObjectFilter::mosaicFilter2(const rt::DisplayObject& source, double scale) {
    // Tested before the clamp, which would let NaN through and would turn positive infinity into
    // 1.
    if (!std::isfinite(scale)) scale = 0.0001;
    scale = std::clamp(scale, 0.0001, 1.0);
    const double w = source.width(), h = source.height();
    auto out = std::make_shared<rt::BitmapData>(rt::toInt(w), rt::toInt(h), true, 0);
    int sw = 1, sh = 1;
    // At the smallest scale the whole object shrinks into a single pixel. Otherwise sizes round up
    // so that the blocks cover the result: a width of 95 at scale 0.1 needs 10 small pixels, which
    // span 100 and are cut at 95.
    if (scale != 0.0001) sw = rt::toInt(std::ceil(w * scale)), sh = rt::toInt(std::ceil(h * scale));
    auto small = std::make_shared<rt::BitmapData>(sw, sh, true, 0);
    // The object's own scale and rotation, without its place in its parent: the picture starts
    // at the result's corner wherever the object stands.
    rt::Matrix m = source.matrix();
    m.tx = m.ty = 0;
    m.scale(scale, scale);
    small->draw(source, &m);
    // Each small pixel becomes a square block of the result.
    rt::Matrix up{1 / scale, 0, 0, 1 / scale, 0, 0};
    out->draw(*small, &up, nullptr, "", nullptr, false);
    small->dispose();
    return out;
}

Bitmap DisplayObjectFilter::noiseFilter(const rt::BitmapData& source, int degree) {
    auto out = source.clone();
    rt::Runtime& runtime = rt::Runtime::current();
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            // One offset serves all three channels, so the noise changes brightness rather than
            // hue, apart from clamping. A random number of 0.25 at degree 128 gives 64 - 128 =
            // -64.
            double n = rt::toInt(runtime.randomNumber() * degree * 2) - degree;
            uint32_t c = source.getPixel(x, y);
            out->setPixel(x, y, rgb(red(c) + n, green(c) + n, blue(c) + n));
        }
    }
    return out;
}

Bitmap DisplayObjectFilter::sketchFilter(const rt::BitmapData& source, int threshold) {
    auto out = source.clone();
    // Red serves as the grey level; the lower right neighbour is read from the untouched source.
    for (int y = 0; y < source.height() - 1; ++y) {
        // The last row and column have no lower right neighbour, so they are not compared and keep
        // the colours of the clone.
        for (int x = 0; x < source.width() - 1; ++x) {
            int here = int(red(source.getPixel(x, y)));
            int next = int(red(source.getPixel(x + 1, y + 1)));
            // The threshold itself counts as an edge: with 5, levels 100 and 105 give a dark
            // pixel, 100 and 104 a white one.
            out->setPixel(x, y, std::abs(here - next) >= threshold ? 0x222222 : 0xFFFFFF);
        }
    }
    return out;
}

Bitmap DisplayObjectFilter::waterColorFilter(const rt::BitmapData& source, double scaleX, double scaleY) {
    auto map = std::make_shared<rt::BitmapData>(source.width(), source.height(), true, 0x00FFFFFF);
    map->perlinNoise(3, 3, 1, 1, false, true, rt::BitmapDataChannel::RED, false);
    return displace(source, map, scaleX, scaleY);
}

Bitmap DisplayObjectFilter::diffuseFilter(const rt::BitmapData& source, double scaleX, double scaleY) {
    auto map = std::make_shared<rt::BitmapData>(source.width(), source.height(), true, 0x00FFFFFF);
    map->noise(888888, 0, 255,
               rt::BitmapDataChannel::RED | rt::BitmapDataChannel::GREEN | rt::BitmapDataChannel::BLUE,
               false);
    auto out = displace(source, map, scaleX, scaleY);
    // The map can go only now, because displace reads it while filtering.
    map->dispose();
    return out;
}

Bitmap DisplayObjectFilter::spherizeFilter(const rt::BitmapData& source, double targetX, double targetY) {
    // With the target at (100, 100), m is 100: a pixel 50 away takes its colour from 2500 / 100 =
    // 25 away, one 100 away stays put, and those further out read from still further.
    const double m = std::max(targetX, targetY);
    return remap(source, targetX, targetY, [m](double dx, double dy) { return (dx * dx + dy * dy) / m; });
}

Bitmap DisplayObjectFilter::pinchFilter(const rt::BitmapData& source, double targetX, double targetY,
                                        double degree) {
    // The distance is the square root of the pixel's own, times degree. At degree 16 a pixel 64
    // away reads from 8 * 16 = 128 away, and the two distances meet at 256.
    return remap(source, targetX, targetY,
                 [degree](double dx, double dy) { return std::sqrt(std::sqrt(dx * dx + dy * dy)) * degree; });
}

Bitmap DisplayObjectFilter::lightingFilter(const rt::BitmapData& source, double targetX, double targetY,
                                           double radius, double power) {
    auto out = source.clone();
    // Zero stands for the longer side, so a 300 by 200 picture gets a radius of 300. This also
    // keeps the division by radius below from being by zero.
    if (radius == 0) radius = std::max(source.width(), source.height());
    const double r2 = radius * radius;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            double dx = x - targetX, dy = y - targetY, d2 = dx * dx + dy * dy;
            if (!(d2 < r2)) continue;
            // The light falls off linearly: with power 128 and radius 100, a pixel 50 away gains
            // 64 per channel. A negative power darkens instead, and rgb holds the sums in range.
            double add = rt::toInt(power * (radius - std::sqrt(d2)) / radius);
            uint32_t c = source.getPixel(x, y);
            out->setPixel(x, y, rgb(red(c) + add, green(c) + add, blue(c) + add));
        }
    }
    return out;
}

Bitmap DisplayObjectFilter::thresholdFilter(const rt::BitmapData& source, int threshold) {
    const uint32_t t = uint32_t(std::clamp(threshold, 0, 255));
    // The threshold is repeated in each colour byte under full alpha, so 128 gives 0xFF808080.
    // Pixels are compared with it as whole numbers, where alpha weighs most, then red, green and
    // blue.
    const uint32_t level = 0xFF000000u + t * 0x10000u + t * 0x100u + t;
    auto out = std::make_shared<rt::BitmapData>(source.width(), source.height(), true, 0xFF000000);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            if (source.getPixel32(x, y) > level) out->setPixel32(x, y, 0x00FFFFFF);
    return out;
}

Bitmap DisplayObjectFilter::oilPaintingFilter(const rt::BitmapData& source, double brushSize,
                                              double coarseness) {
    // Intensities come from a grey copy that stays as it is; reading them from the picture being
    // painted would mix painted reds into the count and smear specks below and right of them.
    auto grey = source.clone();
    applyMatrix(*grey, GRAY_SCALE_MATRIX);
    auto work = grey->clone();
    const int w = source.width(), h = source.height();
    // Written as a negated test so that NaN also becomes 0, which makes the window the pixel
    // alone.
    if (!(brushSize > 0)) brushSize = 0;  // a negative brush would leave every window empty
    // Past 255 levels every grey has its own intensity, ordered as before: the winners stay the same.
    coarseness = std::clamp(coarseness, -255.0, 255.0);
    const int top = rt::toInt(coarseness);
    // A negative coarseness gives intensities from top to 0, so lo shifts them to start at index
    // 0. Both 32 and -32 need 33 buckets, and a grey of 128 lands in bucket 16 either way.
    const int lo = std::min(0, top), buckets = std::abs(top) + 1;
    struct Bucket {
        uint32_t count;
        double a, r, g, b;
    };
    std::vector<Bucket> bucket(static_cast<size_t>(buckets));
    for (int y = 0; y < h; ++y) {
        // The upper bound is exclusive, hence the + 1: a brush of 1 covers three rows, fewer at
        // the picture's edges.
        const int y0 = std::max(0, rt::toInt(y - brushSize)), y1 = std::min(h, rt::toInt(y + brushSize + 1));
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, rt::toInt(x - brushSize)),
                      x1 = std::min(w, rt::toInt(x + brushSize + 1));
            std::fill(bucket.begin(), bucket.end(), Bucket{0, 0, 0, 0, 0});
            for (int wy = y0; wy < y1; ++wy) {
                for (int wx = x0; wx < x1; ++wx) {
                    double g = red(grey->getPixel(wx, wy));
                    int k = std::clamp(rt::toInt(coarseness * g / 255) - lo, 0, buckets - 1);
                    uint32_t c = source.getPixel32(wx, wy);
                    Bucket& into = bucket[size_t(k)];
                    ++into.count;
                    into.a += alphaOf(c), into.r += red(c), into.g += green(c), into.b += blue(c);
                }
            }
            // The most counted intensity wins, the lowest on a tie.
            const Bucket* best = &bucket[0];
            for (const Bucket& k : bucket)
                if (k.count > best->count) best = &k;
            // Guards the division in avg; a pixel skipped here keeps its grey value from the
            // clone.
            if (best->count == 0) continue;
            auto avg = [n = best->count](double s) { return uint32_t(rt::toInt(s / n)); };
            work->setPixel32(
                x, y, (avg(best->a) << 24) | (avg(best->r) << 16) | (avg(best->g) << 8) | avg(best->b));
        }
    }
    return work;
}

Bitmap DisplayObjectFilter::oldPictureFilter(const rt::BitmapData& source) {
    auto out = source.clone();
    applyMatrix(*out, GRAY_SCALE_MATRIX);
    // Must follow the grey step, which would wipe out the tint if it came second.
    applyMatrix(*out, OLD_PICTURE_MATRIX);
    return out;
}

}  // namespace game
