#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>
#include <random>
#include <utility>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Pixels.h"
#include "runtime/time/Clock.h"

static_assert(std::endian::native == std::endian::little, "pixel byte order assumes a little-endian machine");

namespace rt {

namespace {

inline uint32_t over(uint32_t src, uint32_t dst) {  // premultiplied source over destination
    uint32_t sa = src >> 24;
    if (sa == 255) return src;
    if (sa == 0) return dst;
    uint32_t inv = 255 - sa, out = 0;
    for (int s = 0; s < 32; s += 8) {
        uint32_t v = ((src >> s) & 0xFF) + (((dst >> s) & 0xFF) * inv + 127) / 255;
        out |= std::min<uint32_t>(v, 255) << s;
    }
    return out;
}

// --- classic Perlin noise (gradient noise on a lattice with a seeded permutation)
struct Perlin {
    int perm[512];
    explicit Perlin(uint32_t seed) {
        int p[256];
        for (int i = 0; i < 256; ++i) p[i] = i;
        std::mt19937 gen(seed);
        for (int i = 255; i > 0; --i) std::swap(p[i], p[gen() % uint32_t(i + 1)]);
        for (int i = 0; i < 512; ++i) perm[i] = p[i & 255];
    }
    static double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
    static double grad(int h, double x, double y) {
        switch (h & 7) {
            case 0: return x + y;
            case 1: return -x + y;
            case 2: return x - y;
            case 3: return -x - y;
            case 4: return x;
            case 5: return -x;
            case 6: return y;
            default: return -y;
        }
    }
    // Lattice periods px, py > 0 make the noise tile (stitching); 0 leaves it unbounded.
    double noise(double x, double y, int px, int py) const {
        double fx = std::floor(x), fy = std::floor(y);
        int xi = int(int64_t(fx) & 0x7FFFFFFF), yi = int(int64_t(fy) & 0x7FFFFFFF);
        double xf = x - fx, yf = y - fy;
        auto wrap = [](int v, int p) { return p > 0 ? v % p : v; };
        int x0 = wrap(xi, px) & 255, x1 = wrap(xi + 1, px) & 255;
        int y0 = wrap(yi, py) & 255, y1 = wrap(yi + 1, py) & 255;
        double u = fade(xf), v = fade(yf);
        double n00 = grad(perm[perm[x0] + y0], xf, yf), n10 = grad(perm[perm[x1] + y0], xf - 1, yf);
        double n01 = grad(perm[perm[x0] + y1], xf, yf - 1), n11 = grad(perm[perm[x1] + y1], xf - 1, yf - 1);
        double a = n00 + u * (n10 - n00), b = n01 + u * (n11 - n01);
        return a + v * (b - a);  // about -1..1
    }
};

}  // namespace

// --- BitmapData

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fillColor)
    : width_(width), height_(height), transparent_(transparent) {
    checkSize(width, height);
    if (!transparent_) fillColor |= 0xFF000000;
    const uint32_t fill = premultiply(fillColor);
    if (fill == 0)
        pixels_.resize(size_t(width) * size_t(height));
    else
        fillWhenWanted(fill);
}

void BitmapData::fillWhenWanted(uint32_t premultiplied) {
    // Memory and filling come with the first use: a picture filled and then only drawn into
    // (a snapshot nobody looks at) costs neither.
    pending_ = [premultiplied](BitmapData& b) { std::fill(b.pixels_.begin(), b.pixels_.end(), premultiplied); };
    pendingDraw_ = false;
}

BitmapData::BitmapData(int width, int height, bool transparent, Waiting)
    : width_(width), height_(height), transparent_(transparent) {
    checkSize(width, height);  // the memory comes when the pixels are made
}

namespace {

// The pictures of the runtime whose pixels wait to be made, oldest first, and how long making a
// pixel has taken.
struct WaitingPictures {
    std::deque<std::weak_ptr<BitmapData>> pictures;
    double nsPerPixel = 10;
};


}  // namespace

std::shared_ptr<BitmapData> BitmapData::madeWhenWanted(int width, int height, bool transparent,
                                                       std::function<void(BitmapData&)> make) {
    std::shared_ptr<BitmapData> b(new BitmapData(width, height, transparent, Waiting{}));
    b->pending_ = std::move(make);
    b->waitInLine();
    return b;
}

void BitmapData::waitInLine() {
    auto self = weak_from_this();
    if (self.expired() || !Runtime::exists()) return;
    // Without a window nothing makes them in waits: those gone or made are let go as more come.
    auto& list = Runtime::current().state<WaitingPictures>().pictures;
    if (list.size() >= 64)
        std::erase_if(list, [](const std::weak_ptr<BitmapData>& w) {
            auto p = w.lock();
            return !p || p->pixelsReady();
        });
    list.push_back(std::move(self));
}

void BitmapData::makePending() const {
    // Taken first: a make that fails is not run again on every use, and what it draws with
    // sees the pixels as they are.
    auto make = std::move(pending_);
    pending_ = nullptr;
    auto& self = const_cast<BitmapData&>(*this);
    self.pendingDraw_ = false;
    pixels_.resize(size_t(width_) * size_t(height_));
    const uint64_t version = version_;
    making_ = true;
    absorb([&] { make(self); });
    making_ = false;
    self.version_ = version;  // the same picture as ever, only made now
}

std::shared_ptr<BitmapData> BitmapData::keptAsItIs() const {
    // A disposed picture stays as it is.
    if (disposed()) return std::const_pointer_cast<BitmapData>(weak_from_this().lock());
    if (hasKept_)
        if (auto k = kept_.lock(); k && keptVersion_ == version_) return k;
    keepBeforeChange();  // one kept at another version keeps that one's pixels
    std::shared_ptr<BitmapData> k(new BitmapData(width_, height_, transparent_, Waiting{}));
    // This picture outlives the wait: it makes k before it changes or goes.
    k->pending_ = [from = this](BitmapData& self) {
        const PixelVector& px = from->px();
        std::copy(px.begin(), px.end(), self.pixels_.begin());
    };
    kept_ = k;
    keptVersion_ = version_;
    hasKept_ = true;
    return k;
}

void BitmapData::keepBeforeChange() const {
    if (making_ || !hasKept_) return;
    hasKept_ = false;
    auto k = kept_.lock();
    kept_.reset();
    if (k && k->pending_) k->makePending();
}

void makeWaitingPictures(int64_t untilNs, int64_t longestNs) {
    if (!Runtime::exists()) return;
    auto& waiting = Runtime::current().state<WaitingPictures>();
    while (!waiting.pictures.empty()) {
        auto picture = waiting.pictures.front().lock();
        if (!picture || picture->pixelsReady()) {
            waiting.pictures.pop_front();
            continue;
        }
        // Begun only when twice the foretold time fits: the next frame is not kept waiting. A
        // longer one (a full-screen picture, decoded at 7 to 26 ns a pixel) is begun alone at
        // the start of a whole wait, when a quarter more than its time fits, rather than
        // decoded on the frame that first shows it. One longer still is left to be made when
        // wanted, so that it holds none of those after it.
        const double pixels = double(picture->width()) * picture->height();
        const double guess = pixels * waiting.nsPerPixel;
        if (guess > 0.75 * double(longestNs)) {
            waiting.pictures.pop_front();
            continue;
        }
        const int64_t now = steadyNs();
        const double left = double(untilNs - now);
        if (2 * guess > left && (left < 0.9 * double(longestNs) || 1.25 * guess > left)) return;
        waiting.pictures.pop_front();
        std::as_const(*picture).data();
        waiting.nsPerPixel = waiting.nsPerPixel * 0.5 + double(steadyNs() - now) / pixels * 0.5;
    }
}

BitmapData::~BitmapData() { keepBeforeChange(); }

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return unpremultiply(px()[size_t(y) * width_ + x]);
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t& p = px()[size_t(y) * width_ + x];
    p = premultiply((p & 0xFF000000) | (rgb & 0xFFFFFF));
    touch();
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000;
    px()[size_t(y) * width_ + x] = premultiply(argb);
    touch();
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
    PixelRect pr = pixelRect(r, width_, height_);
    if (pr.empty()) return;
    if (!transparent_) argb |= 0xFF000000;
    uint32_t v = premultiply(argb);
    if (!making_ && pr.x0 == 0 && pr.y0 == 0 && pr.x1 == width_ && pr.y1 == height_) {
        // Every pixel is written: what waits to be drawn would not show.
        keepBeforeChange();
        fillWhenWanted(v);
        touch();
        return;
    }
    for (int y = pr.y0; y < pr.y1; ++y) std::fill_n(px().data() + size_t(y) * width_ + pr.x0, pr.x1 - pr.x0, v);
    touch();
}

void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest, bool mergeAlpha) {
    PixelRect sr = pixelRect(srcRect, src.width_, src.height_);
    if (sr.empty() || !std::isfinite(dest.x) || !std::isfinite(dest.y)) return;
    // Where the source rectangle's corner lands; source pixels cut off the source stay put.
    int dx = int(std::floor(dest.x)) + (sr.x0 - int(std::floor(srcRect.x)));
    int dy = int(std::floor(dest.y)) + (sr.y0 - int(std::floor(srcRect.y)));
    PixelVector& pix = px();
    PixelVector copy;
    const uint32_t* sp = src.px().data();
    if (&src == this) {
        copy = pix;
        sp = copy.data();
    }
    for (int y = sr.y0; y < sr.y1; ++y) {
        int ty = dy + (y - sr.y0);
        if (ty < 0 || ty >= height_) continue;
        for (int x = sr.x0; x < sr.x1; ++x) {
            int tx = dx + (x - sr.x0);
            if (tx < 0 || tx >= width_) continue;
            uint32_t s = sp[size_t(y) * src.width_ + x];
            uint32_t& d = pix[size_t(ty) * width_ + tx];
            if (mergeAlpha) d = over(s, d);
            else d = transparent_ ? s : (unpremultiply(s) | 0xFF000000);
        }
    }
    touch();
}

void BitmapData::noise(int randomSeed, unsigned low, unsigned high, unsigned channelOptions, bool grayScale) {
    low = std::min(low, 255u);
    high = std::min(high, 255u);
    if (low > high) std::swap(low, high);
    std::mt19937 gen{uint32_t(randomSeed)};
    const unsigned span = high - low + 1;
    auto next = [&] { return low + gen() % span; };
    for (auto& p : px()) {
        uint32_t r = 0, g = 0, b = 0, a = 255;
        if (grayScale) {
            r = g = b = next();
        } else {
            if (channelOptions & BitmapDataChannel::RED) r = next();
            if (channelOptions & BitmapDataChannel::GREEN) g = next();
            if (channelOptions & BitmapDataChannel::BLUE) b = next();
        }
        if (transparent_ && (channelOptions & BitmapDataChannel::ALPHA)) a = next();
        p = premultiply((a << 24) | (r << 16) | (g << 8) | b);
    }
    touch();
}

void BitmapData::perlinNoise(double baseX, double baseY, unsigned numOctaves, int randomSeed, bool stitch,
                             bool fractalNoise, unsigned channelOptions, bool grayScale,
                             const std::vector<Point>& offsets) {
    PixelVector& pix = px();
    numOctaves = std::min(numOctaves, 16u);
    const bool wantAlpha = transparent_ && (channelOptions & BitmapDataChannel::ALPHA);
    // Channels that get their own noise: 0 red, 1 green, 2 blue, 3 alpha (grey uses 0 for all colours).
    std::vector<int> chans;
    if (grayScale) chans.push_back(0);
    else
        for (int c = 0; c < 3; ++c)
            if (channelOptions & (1u << c)) chans.push_back(c);
    if (wantAlpha) chans.push_back(3);
    std::vector<Perlin> gens;
    for (int c : chans) gens.emplace_back(uint32_t(randomSeed) * 4 + uint32_t(c));

    struct Octave {
        double fx, fy;
        int px, py;
        Point off;
        double amp;
    };
    std::vector<Octave> oct;
    double amp = 1, ampSum = 0;
    for (unsigned i = 0; i < numOctaves; ++i) {
        double scale = std::ldexp(1.0, int(i));
        double fx = (std::isfinite(baseX) && baseX > 0) ? scale / baseX : 0;
        double fy = (std::isfinite(baseY) && baseY > 0) ? scale / baseY : 0;
        int px = 0, py = 0;
        if (stitch) {  // whole lattice cells across the picture, so the edges meet
            if (fx > 0) px = std::max(1, int(std::lround(width_ * fx))), fx = double(px) / width_;
            if (fy > 0) py = std::max(1, int(std::lround(height_ * fy))), fy = double(py) / height_;
        }
        Point off = i < offsets.size() ? offsets[i] : Point{};
        oct.push_back({fx, fy, px, py, off, amp});
        ampSum += amp;
        amp *= 0.5;
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            uint32_t v[4] = {0, 0, 0, 255};
            for (size_t k = 0; k < chans.size(); ++k) {
                double sum = 0;
                for (auto& o : oct) {
                    double n = gens[k].noise((x + o.off.x) * o.fx, (y + o.off.y) * o.fy, o.px, o.py) * 1.41;
                    sum += (fractalNoise ? n : std::fabs(n)) * o.amp;
                }
                double t = ampSum > 0 ? sum / ampSum : 0;
                double level = fractalNoise ? (t + 1) * 127.5 : t * 255;
                v[chans[k]] = uint32_t(std::clamp(level, 0.0, 255.0));
            }
            if (grayScale) v[1] = v[2] = v[0];
            pix[size_t(y) * width_ + x] = premultiply((v[3] << 24) | (v[0] << 16) | (v[1] << 8) | v[2]);
        }
    }
    touch();
}

void BitmapData::colorTransform(const Rectangle& r, const ColorTransform& ct) {
    PixelRect pr = pixelRect(r, width_, height_);
    if (pr.empty() || ct.isIdentity()) return;
    PixelVector& pix = px();
    for (int y = pr.y0; y < pr.y1; ++y)
        for (int x = pr.x0; x < pr.x1; ++x) {
            uint32_t& p = pix[size_t(y) * width_ + x];
            uint32_t v = ct.apply(unpremultiply(p));
            if (!transparent_) v |= 0xFF000000;
            p = premultiply(v);
        }
    touch();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (disposed()) throw ArgumentError("Invalid BitmapData: it was disposed");
    std::shared_ptr<BitmapData> c(new BitmapData(width_, height_, transparent_, Waiting{}));
    c->pixels_ = px();
    return c;
}

void BitmapData::dispose() {
    keepBeforeChange();
    pending_ = nullptr;
    pendingDraw_ = false;
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
    touch();
}

void BitmapData::checkSize(int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) throw RangeError("Invalid BitmapData size " + std::to_string(w) + " x " + std::to_string(h));
    if (w > MAX_SIDE || h > MAX_SIDE || w * h > MAX_PIXELS)
        throw RangeError("BitmapData size " + std::to_string(w) + " x " + std::to_string(h) + " is over the limit");
}

}  // namespace rt
