#include "runtime/display/BitmapData.h"

#include <png.h>
// jpeglib.h needs size_t and FILE first.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "runtime/core/Error.h"
#include "runtime/render/FilterEffects.h"
#include "runtime/render/Renderer.h"

static_assert(std::endian::native == std::endian::little, "pixel byte order assumes a little-endian machine");

namespace rt {

using render::premultiply;
using render::unpremultiply;

namespace {

void checkSize(int64_t w, int64_t h) {
    if (w <= 0 || h <= 0) throw RangeError("Invalid BitmapData size " + std::to_string(w) + " x " + std::to_string(h));
    if (w > BitmapData::MAX_SIDE || h > BitmapData::MAX_SIDE || w * h > BitmapData::MAX_PIXELS)
        throw RangeError("BitmapData size " + std::to_string(w) + " x " + std::to_string(h) + " is over the limit");
}

// A rectangle cut to whole pixels inside w x h: [x0, x1) x [y0, y1).
struct PixRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};
PixRect clipRect(const Rectangle& r, int w, int h) {
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) || !std::isfinite(r.height)) return {};
    auto cl = [](double v, int hi) { return int(std::clamp(std::floor(v), 0.0, double(hi))); };
    return {cl(r.x, w), cl(r.y, h), cl(r.x + r.width, w), cl(r.y + r.height, h)};
}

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

// --- JPEG through libjpeg: its errors longjmp back to the setjmp below, so the frames that call
// setjmp hold nothing with a destructor, and every value they keep lives behind a pointer.
struct JpegErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};
void jpegErrorExit(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegErr*>(c->err);
    (*c->err->format_message)(c, e->message);
    longjmp(e->jump, 1);
}
void jpegQuiet(j_common_ptr) {}

struct JpegDecodeJob {
    const uint8_t* data;
    size_t size;
    int width, height;
    uint32_t* out;  // null: read the header only
    JpegErr err;
    jpeg_decompress_struct cinfo;
};
bool jpegDecode(JpegDecodeJob* job) {
    job->cinfo.err = jpeg_std_error(&job->err.mgr);
    job->err.mgr.error_exit = jpegErrorExit;
    job->err.mgr.output_message = jpegQuiet;
    job->err.message[0] = 0;
    if (setjmp(job->err.jump)) {
        jpeg_destroy_decompress(&job->cinfo);
        return false;
    }
    jpeg_create_decompress(&job->cinfo);
    jpeg_mem_src(&job->cinfo, job->data, (unsigned long)job->size);
    jpeg_read_header(&job->cinfo, TRUE);
    job->width = int(job->cinfo.image_width);
    job->height = int(job->cinfo.image_height);
    if (job->out) {
        job->cinfo.out_color_space = JCS_EXT_BGRA;  // alpha byte 0xFF, the picture's own layout
        jpeg_start_decompress(&job->cinfo);
        if (int(job->cinfo.output_width) != job->width || int(job->cinfo.output_height) != job->height ||
            job->cinfo.output_components != 4) {
            std::strcpy(job->err.message, "unexpected output size");
            jpeg_destroy_decompress(&job->cinfo);
            return false;
        }
        while (job->cinfo.output_scanline < job->cinfo.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(job->out + size_t(job->cinfo.output_scanline) * job->width);
            jpeg_read_scanlines(&job->cinfo, &row, 1);
        }
        jpeg_finish_decompress(&job->cinfo);
    }
    jpeg_destroy_decompress(&job->cinfo);
    return true;
}

struct JpegEncodeJob {
    const uint8_t* rgb;  // 3 bytes a pixel
    int width, height, quality;
    unsigned char* out;
    unsigned long outSize;
    JpegErr err;
    jpeg_compress_struct cinfo;
};
bool jpegEncode(JpegEncodeJob* job) {
    job->cinfo.err = jpeg_std_error(&job->err.mgr);
    job->err.mgr.error_exit = jpegErrorExit;
    job->err.mgr.output_message = jpegQuiet;
    job->out = nullptr;
    job->outSize = 0;
    if (setjmp(job->err.jump)) {
        jpeg_destroy_compress(&job->cinfo);
        return false;
    }
    jpeg_create_compress(&job->cinfo);
    jpeg_mem_dest(&job->cinfo, &job->out, &job->outSize);
    job->cinfo.image_width = JDIMENSION(job->width);
    job->cinfo.image_height = JDIMENSION(job->height);
    job->cinfo.input_components = 3;
    job->cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&job->cinfo);
    jpeg_set_quality(&job->cinfo, job->quality, TRUE);
    jpeg_start_compress(&job->cinfo, TRUE);
    while (job->cinfo.next_scanline < job->cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(job->rgb + size_t(job->cinfo.next_scanline) * job->width * 3);
        jpeg_write_scanlines(&job->cinfo, &row, 1);
    }
    jpeg_finish_compress(&job->cinfo);
    jpeg_destroy_compress(&job->cinfo);
    return true;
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
    pixels_.assign(size_t(width) * size_t(height), premultiply(fillColor));
}

BitmapData::~BitmapData() = default;

uint32_t BitmapData::getPixel(int x, int y) const { return getPixel32(x, y) & 0xFFFFFF; }

uint32_t BitmapData::getPixel32(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    return unpremultiply(pixels_[size_t(y) * width_ + x]);
}

void BitmapData::setPixel(int x, int y, uint32_t rgb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint32_t& p = pixels_[size_t(y) * width_ + x];
    p = premultiply((p & 0xFF000000) | (rgb & 0xFFFFFF));
    touch();
}

void BitmapData::setPixel32(int x, int y, uint32_t argb) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    if (!transparent_) argb |= 0xFF000000;
    pixels_[size_t(y) * width_ + x] = premultiply(argb);
    touch();
}

void BitmapData::fillRect(const Rectangle& r, uint32_t argb) {
    PixRect pr = clipRect(r, width_, height_);
    if (pr.empty()) return;
    if (!transparent_) argb |= 0xFF000000;
    uint32_t v = premultiply(argb);
    for (int y = pr.y0; y < pr.y1; ++y) std::fill_n(pixels_.data() + size_t(y) * width_ + pr.x0, pr.x1 - pr.x0, v);
    touch();
}

void BitmapData::copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest, bool mergeAlpha) {
    PixRect sr = clipRect(srcRect, src.width_, src.height_);
    if (sr.empty() || !std::isfinite(dest.x) || !std::isfinite(dest.y)) return;
    // Where the source rectangle's corner lands; source pixels cut off the source stay put.
    int dx = int(std::floor(dest.x)) + (sr.x0 - int(std::floor(srcRect.x)));
    int dy = int(std::floor(dest.y)) + (sr.y0 - int(std::floor(srcRect.y)));
    std::vector<uint32_t> copy;
    const uint32_t* sp = src.pixels_.data();
    if (&src == this) {
        copy = pixels_;
        sp = copy.data();
    }
    for (int y = sr.y0; y < sr.y1; ++y) {
        int ty = dy + (y - sr.y0);
        if (ty < 0 || ty >= height_) continue;
        for (int x = sr.x0; x < sr.x1; ++x) {
            int tx = dx + (x - sr.x0);
            if (tx < 0 || tx >= width_) continue;
            uint32_t s = sp[size_t(y) * src.width_ + x];
            uint32_t& d = pixels_[size_t(ty) * width_ + tx];
            if (mergeAlpha) d = over(s, d);
            else d = transparent_ ? s : (unpremultiply(s) | 0xFF000000);
        }
    }
    touch();
}

namespace {
// Keeps an opaque picture opaque after drawing (an erase or alpha blend may have cut into it).
void forceOpaque(std::vector<uint32_t>& px) {
    for (auto& p : px) p |= 0xFF000000;
}

cairo_t* targetContext(BitmapData& bd, cairo_surface_t*& s, const Rectangle* clipRect) {
    s = surfaceFor(bd);
    cairo_t* cr = cairo_create(s);
    if (clipRect) {
        cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
        cairo_clip(cr);
    }
    return cr;
}

void finish(BitmapData& bd, cairo_t* cr, cairo_surface_t* s) {
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    bd.touch();
}

cairo_matrix_t cm(const Matrix* m) {
    cairo_matrix_t c;
    if (m) cairo_matrix_init(&c, m->a, m->b, m->c, m->d, m->tx, m->ty);
    else cairo_matrix_init_identity(&c);
    return c;
}
}  // namespace

void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* ct,
                      const std::string& blendMode, const Rectangle* clipRect, bool smoothing) {
    if (pixels_.empty()) return;
    Matrix m = matrix ? *matrix : Matrix{};
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    bool special = render::blendOperator(blendMode, op);
    cairo_surface_t* s;
    cairo_t* cr = targetContext(*this, s, clipRect);
    if (special || (ct && !ct->isIdentity())) {
        // Drawn apart first, so the colour transform and the blend act on the whole picture.
        BitmapData layer(width_, height_, true, 0);
        cairo_surface_t* ls = surfaceFor(layer);
        cairo_t* lcr = cairo_create(ls);
        renderObject(lcr, source, m, smoothing);
        cairo_destroy(lcr);
        cairo_surface_flush(ls);
        if (ct) render::applyColorTransform({layer.data(), width_, height_, width_}, *ct);
        cairo_surface_mark_dirty(ls);
        cairo_set_operator(cr, op);
        cairo_set_source_surface(cr, ls, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(ls);
    } else {
        renderObject(cr, source, m, smoothing);
    }
    finish(*this, cr, s);
    if (!transparent_) forceOpaque(pixels_);
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* ct,
                      const std::string& blendMode, const Rectangle* clipRect, bool smoothing) {
    if (pixels_.empty() || source.pixels_.empty()) return;
    std::shared_ptr<BitmapData> copy;
    const BitmapData* src = &source;
    if (src == this || (ct && !ct->isIdentity())) {
        copy = source.clone();
        if (ct) copy->colorTransform(copy->rect(), *ct);
        src = copy.get();
    }
    cairo_surface_t* s;
    cairo_t* cr = targetContext(*this, s, clipRect);
    cairo_matrix_t mm = cm(matrix);
    cairo_set_matrix(cr, &mm);
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    if (render::blendOperator(blendMode, op)) cairo_set_operator(cr, op);
    cairo_surface_t* ss = surfaceFor(*src);
    cairo_set_source_surface(cr, ss, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr, 0, 0, src->width_, src->height_);
    cairo_fill(cr);
    cairo_surface_destroy(ss);
    finish(*this, cr, s);
    if (!transparent_) forceOpaque(pixels_);
}

void BitmapData::noise(int randomSeed, unsigned low, unsigned high, unsigned channelOptions, bool grayScale) {
    low = std::min(low, 255u);
    high = std::min(high, 255u);
    if (low > high) std::swap(low, high);
    std::mt19937 gen{uint32_t(randomSeed)};
    const unsigned span = high - low + 1;
    auto next = [&] { return low + gen() % span; };
    for (auto& p : pixels_) {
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
            pixels_[size_t(y) * width_ + x] = premultiply((v[3] << 24) | (v[0] << 16) | (v[1] << 8) | v[2]);
        }
    }
    touch();
}

void BitmapData::applyFilter(const BitmapData& src, const Rectangle& srcRect, Point dest, const BitmapFilter& filter) {
    PixRect sr = clipRect(srcRect, src.width_, src.height_);
    if (sr.empty() || pixels_.empty() || !std::isfinite(dest.x) || !std::isfinite(dest.y)) return;
    int sw = sr.x1 - sr.x0, sh = sr.y1 - sr.y0;
    Rectangle grown = filter.grow({0, 0, double(sw), double(sh)});
    int gx = int(std::floor(std::min(0.0, grown.x))), gy = int(std::floor(std::min(0.0, grown.y)));
    int gw = int(std::ceil(std::max(double(sw), grown.right()))) - gx;
    int gh = int(std::ceil(std::max(double(sh), grown.bottom()))) - gy;
    if (int64_t(gw) * gh > MAX_PIXELS * 4) throw RangeError("filter area too large");
    std::vector<uint32_t> buf(size_t(gw) * gh, 0);
    for (int y = 0; y < sh; ++y)
        std::copy_n(src.pixels_.data() + size_t(sr.y0 + y) * src.width_ + sr.x0, sw,
                    buf.data() + size_t(y - gy) * gw + (-gx));
    render::applyFilterInPlace({buf.data(), gw, gh, gw}, filter, {double(-gx), double(-gy)});
    int ox = int(std::floor(dest.x)) + gx, oy = int(std::floor(dest.y)) + gy;
    for (int y = 0; y < gh; ++y) {
        int ty = oy + y;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < gw; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= width_) continue;
            uint32_t p = buf[size_t(y) * gw + x];
            pixels_[size_t(ty) * width_ + tx] = transparent_ ? p : (p | 0xFF000000);
        }
    }
    touch();
}

void BitmapData::colorTransform(const Rectangle& r, const ColorTransform& ct) {
    PixRect pr = clipRect(r, width_, height_);
    if (pr.empty() || ct.isIdentity()) return;
    for (int y = pr.y0; y < pr.y1; ++y)
        for (int x = pr.x0; x < pr.x1; ++x) {
            uint32_t& p = pixels_[size_t(y) * width_ + x];
            uint32_t v = ct.apply(unpremultiply(p));
            if (!transparent_) v |= 0xFF000000;
            p = premultiply(v);
        }
    touch();
}

std::shared_ptr<BitmapData> BitmapData::clone() const {
    if (pixels_.empty()) throw ArgumentError("Invalid BitmapData: it was disposed");
    auto c = std::make_shared<BitmapData>(width_, height_, transparent_, 0);
    c->pixels_ = pixels_;
    return c;
}

void BitmapData::dispose() {
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = height_ = 0;
    touch();
}

std::vector<uint8_t> BitmapData::encodePNG() const {
    if (pixels_.empty()) throw ArgumentError("Invalid BitmapData: it was disposed");
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width_);
    img.height = png_uint_32(height_);
    std::vector<uint8_t> straight;
    if (transparent_) {
        img.format = PNG_FORMAT_BGRA;
        straight.resize(pixels_.size() * 4);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            uint32_t p = unpremultiply(pixels_[i]);
            std::memcpy(&straight[i * 4], &p, 4);
        }
    } else {
        img.format = PNG_FORMAT_BGR;
        straight.resize(pixels_.size() * 3);
        for (size_t i = 0; i < pixels_.size(); ++i) {
            uint32_t p = pixels_[i];
            straight[i * 3] = uint8_t(p), straight[i * 3 + 1] = uint8_t(p >> 8), straight[i * 3 + 2] = uint8_t(p >> 16);
        }
    }
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, straight.data(), 0, nullptr))
        throw Error(std::string("PNG encoding failed: ") + img.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&img, out.data(), &size, 0, straight.data(), 0, nullptr))
        throw Error(std::string("PNG encoding failed: ") + img.message);
    out.resize(size);
    return out;
}

std::vector<uint8_t> BitmapData::encodeJPEG(int quality) const {
    if (pixels_.empty()) throw ArgumentError("Invalid BitmapData: it was disposed");
    std::vector<uint8_t> rgb(pixels_.size() * 3);
    for (size_t i = 0; i < pixels_.size(); ++i) {
        uint32_t p = unpremultiply(pixels_[i]);
        rgb[i * 3] = uint8_t(p >> 16), rgb[i * 3 + 1] = uint8_t(p >> 8), rgb[i * 3 + 2] = uint8_t(p);
    }
    auto job = std::make_unique<JpegEncodeJob>();
    job->rgb = rgb.data();
    job->width = width_;
    job->height = height_;
    job->quality = std::clamp(quality, 1, 100);
    bool ok = jpegEncode(job.get());
    std::vector<uint8_t> out;
    if (job->out) {
        if (ok) out.assign(job->out, job->out + job->outSize);
        std::free(job->out);
    }
    if (!ok) throw Error(std::string("JPEG encoding failed: ") + job->err.message);
    return out;
}

std::shared_ptr<BitmapData> BitmapData::decode(const std::vector<uint8_t>& bytes) {
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), pngSig, 8) == 0) {
        png_image img;
        std::memset(&img, 0, sizeof img);
        img.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
            throw Error(std::string("PNG decoding failed: ") + img.message);
        try {
            checkSize(img.width, img.height);
        } catch (...) {
            png_image_free(&img);
            throw;
        }
        bool alpha = (img.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        img.format = PNG_FORMAT_BGRA;
        auto bd = std::make_shared<BitmapData>(int(img.width), int(img.height), alpha, 0);
        if (!png_image_finish_read(&img, nullptr, bd->data(), 0, nullptr))
            throw Error(std::string("PNG decoding failed: ") + img.message);
        for (auto& p : bd->pixels_) p = premultiply(p);
        return bd;
    }
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        auto job = std::make_unique<JpegDecodeJob>();
        job->data = bytes.data();
        job->size = bytes.size();
        job->out = nullptr;
        if (!jpegDecode(job.get())) throw Error(std::string("JPEG decoding failed: ") + job->err.message);
        checkSize(job->width, job->height);
        auto bd = std::make_shared<BitmapData>(job->width, job->height, false, 0xFF000000);
        job->out = bd->data();
        if (!jpegDecode(job.get())) throw Error(std::string("JPEG decoding failed: ") + job->err.message);
        for (auto& p : bd->pixels_) p |= 0xFF000000;
        return bd;
    }
    throw Error(bytes.empty() ? "picture decoding failed: no data" : "picture decoding failed: not a PNG or JPEG");
}

}  // namespace rt
