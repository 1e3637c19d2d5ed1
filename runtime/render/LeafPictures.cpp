// The kept pictures of shapes' and text fields' own drawings (see RenderContext.h).
//
// New vector art is drawn once, into its picture, layer by layer (each path's fill and line
// alone), and composited from that picture on the frame it first appears. Where two of its
// layers are partly transparent on one pixel, the picture remembers their values, so that its
// first showing gives exactly what drawing the layers straight onto the frame gives; later
// frames composite the picture as it is. Its box and its opaque box come from the art's
// geometry, not from its pixels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Foresight.h"
#include "runtime/display/Stage.h"
#include "runtime/render/PreparedArt.h"
#include "runtime/render/RenderContext.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"

namespace rt::render {

KeptArt::~KeptArt() {
    for (auto& t : tiles)
        if (t.surface) cairo_surface_destroy(t.surface);
    if (counted) *counted -= pixels;
}

RenderCache::~RenderCache() {
    for (auto& [k, e] : entries) cairo_surface_destroy(e.surface);
    leaves.clear();
    arts.clear();
    if (coverageCr) cairo_destroy(coverageCr);
}

cairo_t* RenderCache::coverageScratch(int w, int h) {
    if (coverageCr) {
        cairo_surface_t* s = cairo_get_target(coverageCr);
        if (cairo_image_surface_get_width(s) >= w && cairo_image_surface_get_height(s) >= h) return coverageCr;
        w = std::max(w, cairo_image_surface_get_width(s));
        h = std::max(h, cairo_image_surface_get_height(s));
        cairo_destroy(coverageCr);
        coverageCr = nullptr;
    }
    // Cleared by Cairo when made, and kept clear.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, std::max(w, 256), std::max(h, 256));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    coverageCr = cairo_create(s);
    cairo_surface_destroy(s);  // the context holds it
    return coverageCr;
}

void RenderCache::prune() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.life.expired() || frame - it->second.lastUsed > 90) {
            cairo_surface_destroy(it->second.surface);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    // Leaves and art are looked over every few frames: a picture goes within a few frames of
    // its time either way.
    if (frame % 4 != 0) {
        pool.endFrame();
        scanBudget = SCAN_BUDGET;
        return;
    }
    for (auto it = leaves.begin(); it != leaves.end();) {
        if (it->second.life.expired() || frame - it->second.lastUsed > 30)
            it = leaves.erase(it);
        else
            ++it;
    }
    const uint64_t tick = Runtime::exists() ? Runtime::current().tickCount() : 0;
    for (auto it = seenOnce.begin(); it != seenOnce.end();) {
        if (tick - it->second > SEEN_AGAIN)
            it = seenOnce.erase(it);
        else
            ++it;
    }
    for (auto it = arts.begin(); it != arts.end();) {
        // Art drawn ahead stays until its room is wanted: what it foretells may come much later.
        if (it->second.use_count() == 1 && !it->second->ahead && frame - it->second->lastUsed > ART_KEPT) {
            // Drawn ahead again when its screen is planned again.
            ahead.tried.erase(it->first);
            it = arts.erase(it);
        } else {
            ++it;
        }
    }
    pool.endFrame();
    scanBudget = SCAN_BUDGET;
}

bool RenderCache::roomFor(int64_t more) {
    // One look over the art makes room for many pictures to come: an eighth of the budget to spare.
    return dropUnused(more, LEAF_BUDGET, LEAF_BUDGET / 8, 0);
}

bool RenderCache::roomAhead(int64_t more, bool told) {
    // What may come next before what went a while ago: only art unshown for a few seconds goes.
    return dropUnused(more, AHEAD_PIXELS, 0, told ? 1 : AHEAD_OVER + 1);
}

bool RenderCache::dropUnused(int64_t more, int64_t limit, int64_t spare, uint64_t minAge) {
    if (leafPixels + more <= limit) return true;
    // The art no leaf shows, oldest first; art drawn ahead (or foretold again) and not shown yet
    // goes last: it is what comes next.
    std::vector<std::tuple<bool, uint64_t, uint64_t>> unused;  // (ahead, last used or drawn, key)
    for (auto& [key, art] : arts)
        if (art.use_count() == 1 && art->pixels > 0 && frame - art->lastUsed >= minAge)
            unused.emplace_back(art->ahead || art->foretold, art->lastUsed, key);
    std::sort(unused.begin(), unused.end());
    for (auto& [isAhead, used, key] : unused) {
        if (leafPixels + more + spare <= limit) break;
        ahead.tried.erase(key);
        arts.erase(key);
    }
    return leafPixels + more <= limit;
}

KeptStats keptStats() {
    KeptStats k;
    RenderCache* c = currentCache();
    if (!c) return k;
    k.pixels = c->leafPixels;
    k.arts = c->arts.size();
    std::vector<const KeptArt*> seen;
    auto count = [&](const KeptArt* a) {
        if (!a || std::find(seen.begin(), seen.end(), a) != seen.end()) return;
        seen.push_back(a);
        for (auto& t : a->tiles) k.tiles += t.surface != nullptr;
    };
    for (auto& [key, a] : c->arts) count(a.get());
    for (auto& [o, e] : c->leaves) count(e.art.get());
    k.reused = c->pool.reused();
    k.fresh = c->pool.fresh();
    k.drawnOnFrames = c->drawnOnFrames;
    k.drawnOnFramesNs = c->drawnOnFramesNs;
    k.drawnAhead = c->drawnAhead;
    k.aheadShown = c->aheadShown;
    k.prepared = c->prepared;
    return k;
}

RenderCache* currentCache() { return Runtime::exists() ? &Runtime::current().state<RenderCache>() : nullptr; }

namespace {

// One leaf: up to about three screens in one picture; larger art is tiled and only what comes
// into view is drawn, up to the budget.
constexpr int64_t LEAF_MAX = int64_t(Stage::DESIGN_WIDTH * Stage::DESIGN_HEIGHT) * 3;
constexpr int64_t TILED_MAX = int64_t(1) << 25;

// The smallest box holding every pixel that is not fully transparent (tw 0: none).
void inkBox(const Pixels& p, int& tx0, int& ty0, int& tw, int& th) {
    int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
    for (int y = 0; y < p.h; ++y) {
        const uint32_t* row = p.row(y);
        int first = 0;
        while (first < p.w && row[first] == 0) ++first;
        if (first == p.w) continue;
        int last = p.w - 1;
        while (row[last] == 0) --last;
        x0 = std::min(x0, first), x1 = std::max(x1, last);
        if (y0 == p.h) y0 = y;
        y1 = y;
    }
    if (x1 < 0) {
        tx0 = ty0 = tw = th = 0;
        return;
    }
    tx0 = x0, ty0 = y0, tw = x1 - x0 + 1, th = y1 - y0 + 1;
}

// A copy of a few pixels saves nothing over blending them.
Box worthCopying(Box b) { return b.area() < 4096 ? Box{} : b; }

// Whole pixels holding a device-space rectangle.
Box pixelsHolding(const Rectangle& r) {
    double x0 = std::floor(r.x), y0 = std::floor(r.y), x1 = std::ceil(r.right()), y1 = std::ceil(r.bottom());
    if (!(x0 > -1e7 && y0 > -1e7 && x1 < 1e7 && y1 < 1e7)) return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

// The pixels a path covers whole when it is one axis-aligned rectangle under m (empty otherwise).
Box rectPixels(const GraphicsPath& path, const Matrix& m) {
    if (m.b != 0 || m.c != 0 || path.contours.size() != 1) return {};
    const auto& c = path.contours[0];
    size_t n = c.size();
    if (n == 5 && c[4] == c[0]) n = 4;
    if (n != 4) return {};
    double xs[2] = {c[0].x, c[0].x}, ys[2] = {c[0].y, c[0].y};
    for (size_t i = 0; i < 4; ++i) {
        // Every side runs along an axis: each corner shares x with one neighbour and y with the other.
        const Point& p = c[i];
        const Point& q = c[(i + 1) % 4];
        if (p.x != q.x && p.y != q.y) return {};
        xs[0] = std::min(xs[0], p.x), xs[1] = std::max(xs[1], p.x);
        ys[0] = std::min(ys[0], p.y), ys[1] = std::max(ys[1], p.y);
    }
    double x0 = std::ceil(m.a * (m.a > 0 ? xs[0] : xs[1]) + m.tx), x1 = std::floor(m.a * (m.a > 0 ? xs[1] : xs[0]) + m.tx);
    double y0 = std::ceil(m.d * (m.d > 0 ? ys[0] : ys[1]) + m.ty), y1 = std::floor(m.d * (m.d > 0 ? ys[1] : ys[0]) + m.ty);
    if (!(x1 > x0 && y1 > y0) || !(std::abs(x0) < 1e7 && std::abs(y0) < 1e7 && std::abs(x1) < 1e7 && std::abs(y1) < 1e7))
        return {};
    return {int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
}

}  // namespace

Box seeThroughBox(const Graphics& g, const Matrix& m, const ColorTransform& ct) {
    if (g.paths().size() != 1) return {};
    const GraphicsPath& path = g.paths()[0];
    if (!path.fill || path.fill->gradient || path.line) return {};
    const double alpha = drawnAlpha(path.fill->alpha, ct);
    if (!(alpha > 0 && alpha < 1)) return {};
    const Box b = rectPixels(path, m);
    if (b.empty()) return {};
    // Its edges on whole pixels: the rectangle covers its box and nothing more.
    const Rectangle dev = m.transformRect(g.pathBounds(0));
    return dev.x == b.x && dev.y == b.y && dev.width == b.w && dev.height == b.h ? b : Box{};
}

namespace {

// The pixels a fill covers whole when it is one axis-aligned rectangle of an opaque colour
// (empty otherwise): such pixels are opaque, whatever is drawn over them.
Box opaqueRect(const GraphicsPath& path, const Matrix& m, const ColorTransform& ct) {
    if (!path.fill || path.fill->gradient) return {};
    if (drawnAlpha(path.fill->alpha, ct) < 1) return {};
    return rectPixels(path, m);
}

// The pixels a fill leaves opaque whatever lay below: one axis-aligned rectangle of an opaque
// colour or of a gradient whose every stop is opaque (empty otherwise).
Box settlingRect(const GraphicsPath& path, const Matrix& m, const ColorTransform& ct) {
    if (!path.fill || !path.fill->gradient) return opaqueRect(path, m, ct);
    const auto& grad = *path.fill->gradient;
    if (!gradientDrawable(grad) || drawnAlpha(1, ct) < 1) return {};
    for (double a : grad.alphas)
        if (!(a >= 1)) return {};
    return rectPixels(path, m);
}

// A path's work, in the units drawing ahead learns the rate of (about a nanosecond each on the
// game's art): each fill's and line's own set-up, the pixels of its box, and its points. A line
// costs most (its outline is built point by point, round joins the more the thicker it is); a
// gradient, or a colour seen through, is blended pixel by pixel with the layers below it.
double layerWork(const Graphics& g, size_t i, const Matrix& sm, const ColorTransform& ct, const Box& all) {
    const GraphicsPath& path = g.paths()[i];
    Rectangle dev = sm.transformRect(g.pathBounds(i));
    dev.inflate(3, 3);
    const double area = double(pixelsHolding(dev).intersect(all).area());
    double points = 0;
    for (auto& c : path.contours) points += double(c.size());
    double work = 0;
    if (path.fill) {
        double perPixel = drawnAlpha(path.fill->alpha, ct) < 1 ? 2 : 1;
        if (const auto& grad = path.fill->gradient) {
            bool clear = drawnAlpha(1, ct) < 1;
            for (double a : grad->alphas) clear = clear || a < 1;
            // The first layer goes straight into the picture; a see-through one over others is
            // blended pixel by pixel with what it meets.
            perPixel = i == 0 ? 2 : clear ? 15 : 6;
        }
        work += 5'000 + area * perPixel + points * 300;
    }
    if (path.line) {
        const double width = std::max(1.0, path.line->thickness * std::sqrt(std::abs(sm.a * sm.d - sm.b * sm.c)));
        work += 15'000 + area * 0.8 + points * (300 + 330 * width);
    }
    return work;
}

// Which of drawing ahead's rates a path's work goes at: what costs it most.
int workKind(const GraphicsPath& path) {
    if (path.line) return Ahead::LINES;
    return path.fill && path.fill->gradient ? Ahead::GRADIENTS : Ahead::COLOURS;
}

}  // namespace

// A tile of vector art being drawn layer by layer into its picture: all at once for a leaf, or
// a few layers a frame when drawn ahead (own: with scratch of its own, which the frames drawn
// in between do not touch). sm places the art in the tile's pixels. With keepMixed the tile
// remembers what its first showing needs to be exact.
class TileDrawing {
public:
    TileDrawing(RenderCache& cache, const Graphics& g, const Matrix& sm, const ColorTransform& ct, Tile& tile,
                bool keepMixed, bool own)
        : cache_(cache), g_(g), sm_(sm), ct_(ct), tile_(tile), keepMixed_(keepMixed), own_(own),
          w_(tile.box.w), h_(tile.box.h), all_{0, 0, tile.box.w, tile.box.h} {
        pic_ = cache.pool.take(w_, h_);
        if (!pic_) return;
        // Cairo draws the first layer of a large picture into the picture itself when that blends
        // the same whether or not it knows the picture is clear (as it would know one it made
        // itself): an opaque colour or a pattern.
        const bool large = tile.box.area() >= 256 * 1024;
        pcr_ = large ? cairo_create(pic_) : nullptr;
        // A layer is drawn alone into scratch pixels that are all clear between layers: each layer
        // is drawn inside its box and its pixels there are cleared as they are merged. Colours need
        // only their coverage, a byte a pixel; patterns are drawn as they are. Art wholly inside its
        // one picture is drawn into the cache's lasting scratch (Cairo cuts nothing of it there
        // either); a tile, whose edges cut the art, into scratch of exactly its size.
        whole_ = tile.box.w == tile.whole.w && tile.box.h == tile.whole.h;
        if (whole_) {
            ccr_ = cache.coverageScratch(w_, h_);
            if (!ccr_) {
                if (pcr_) cairo_destroy(pcr_);
                pcr_ = nullptr;
                cairo_surface_destroy(pic_);
                pic_ = nullptr;
                return;
            }
            // Held: the cache may make its scratch anew, larger, between two slices.
            cairo_reference(ccr_);
            cs_ = cairo_get_target(ccr_);
        } else {
            const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, w_);
            const size_t cn = size_t(stride) * size_t(h_);
            std::vector<uint8_t>& coverage = own_ ? ownCoverage_ : cache.coverage;
            if (coverage.size() < cn) coverage.resize(cn);
            cs_ = cairo_image_surface_create_for_data(coverage.data(), CAIRO_FORMAT_A8, w_, h_, stride);
            ccr_ = cairo_create(cs_);
        }
        cdata_ = cairo_image_surface_get_data(cs_);
        cstride_ = cairo_image_surface_get_stride(cs_);
        stack_.emplace(Pixels::of(pic_), own_ ? ownScratch_ : cache.layerScratch);
    }
    TileDrawing(const TileDrawing&) = delete;
    TileDrawing& operator=(const TileDrawing&) = delete;
    ~TileDrawing() {
        release();
        if (pic_) cairo_surface_destroy(pic_);
    }
    bool ok() const { return pic_ != nullptr; }

    // Draws layers until every one is drawn (true) or the steady clock reaches untilNs (0: never).
    // With rates (nanoseconds per unit of work of each kind, learnt as it goes), a layer is begun
    // only when it is likely to end in time; one guessed longer than maxNs only at the start of
    // a slice of about maxNs, and past twice maxNs (or with no such slice for long) it gives the
    // whole drawing up (gaveUp).
    bool step(int64_t untilNs, double* rates = nullptr, int64_t maxNs = 0) {
        const auto& paths = g_.paths();
        int64_t now = untilNs ? steadyNs() : 0;
        if (rates && !touch(untilNs, now)) return false;
        bool first = true;
        for (; next_ < paths.size(); ++next_) {
            if (rates) {
                double* rate = &rates[workKind(paths[next_])];
                // A layer's own cost, and its pixels' and points' at the rate measured on large layers.
                const double units = work(next_);
                const double guess = 20'000 + units * *rate;
                if (guess > double(maxNs)) {
                    // Guessed longer than any slice. A long layer's guess runs high (its rate is
                    // learnt mostly on smaller layers: the screens' large gradients took 12 to 16
                    // ms, guessed at 21 to 30), and given up it costs its frame all of it: it is
                    // begun alone at the start of a slice of the longest kind. Guessed past twice
                    // that, or with no such slice for a while, it is given up.
                    constexpr int LONG_WAITS = 90;
                    if (guess > 2.0 * double(maxNs) || ++longWaits_ > LONG_WAITS) {
                        gaveUp_ = true;
                        return false;
                    }
                    if (!first || double(untilNs - now) < 0.85 * double(maxNs)) return false;
                } else if (double(now) + (first ? 1 : 2) * guess > double(untilNs)) {
                    // Begun only if it ends within the slice, with room for a guess that falls
                    // short (a layer's cost is foretold only roughly): the next frame is not
                    // kept waiting. The first of a slice needs no more than its guess: the slice
                    // ends a few milliseconds before the frame is due, room enough for a long
                    // layer's error.
                    return false;
                }
                first = false;
                path(next_);
                const int64_t then = steadyNs();
                if (units >= 65'536) *rate = *rate * 0.8 + double(then - now) / units * 0.2;
                now = then;
            } else {
                if (untilNs && now >= untilNs) return false;
                path(next_);
                if (untilNs) now = steadyNs();
            }
        }
        return true;
    }
    bool gaveUp() const { return gaveUp_; }

    // New picture memory is mapped by the system page by page as it is first written: a large
    // picture's first layer would wait for all of its pages. Touched in slices first instead.
    bool touch(int64_t untilNs, int64_t& now) {
        const size_t picBytes = size_t(cairo_image_surface_get_stride(pic_)) * size_t(h_);
        const size_t coverageBytes = size_t(cstride_) * size_t(h_);
        if (touched_ >= picBytes + coverageBytes) return true;
        size_t picDone = std::min(touched_, picBytes), coverageDone = touched_ - picDone;
        const bool done = faultIn(cairo_image_surface_get_data(pic_), picBytes, picDone, untilNs) &&
                          faultIn(cdata_, coverageBytes, coverageDone, untilNs);
        touched_ = picDone + coverageDone;
        now = steadyNs();
        return done;
    }

    double work(size_t i) const { return layerWork(g_, i, sm_, ct_, all_); }

    // The picture, once every layer is in, goes to the tile.
    void finish() {
        release();
        tile_.drawn = true;
        if (stack_->blank()) return;
        cairo_surface_mark_dirty(pic_);
        tile_.surface = std::exchange(pic_, nullptr);
        tile_.solid = worthCopying(solid_);
        if (keepMixed_) {
            Mixed mixed = stack_->finish();
            if (!mixed.empty()) tile_.mixed = std::make_shared<const Mixed>(std::move(mixed));
        }
    }

private:
    void release() {
        if (ccr_) cairo_destroy(ccr_);
        if (!whole_ && cs_) cairo_surface_destroy(cs_);
        ccr_ = nullptr, cs_ = nullptr;
        if (lcr_) {
            cairo_destroy(lcr_);
            cairo_surface_destroy(ls_);
        }
        lcr_ = nullptr, ls_ = nullptr;
        if (pcr_) cairo_destroy(pcr_);
        pcr_ = nullptr;
        if (scr_) cairo_destroy(scr_);
        scr_ = nullptr;
    }

    cairo_t* patternLayer() {
        if (!lcr_) {
            const size_t n = size_t(w_) * size_t(h_);
            std::vector<uint32_t>& pixels = own_ ? ownLayer_ : cache_.layer;
            if (pixels.size() < n) pixels.resize(n);
            ls_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                      CAIRO_FORMAT_ARGB32, w_, h_, w_ * 4);
            lcr_ = cairo_create(ls_);
            layer_ = {pixels.data(), w_, w_, h_};
        }
        return lcr_;
    }

    // Each layer alone onto cleared pixels, inside the box its path can reach. The first one,
    // unless a see-through colour, is drawn by Cairo straight into the clear picture.
    template <class Draw>
    void layerOf(const GraphicsPath& path, const Rectangle& local, bool line, LayerPaint paint, Draw&& draw) {
        const bool hair = line && !(path.line->thickness > 0);
        Rectangle dev = sm_.transformRect(local);
        dev.inflate(hair ? 3 : 2, hair ? 3 : 2);
        Box b = pixelsHolding(dev).intersect(all_);
        // A colour clear to Cairo draws nothing at all.
        if (b.empty() || (paint.colour && paint.pixel == 0)) return;
        if (pcr_ && paint.onClear && (!paint.colour || paint.opaque)) {
            draw(pcr_, false);
            cairo_surface_flush(pic_);
            stack_->addDrawn(b, paint);
            return;
        }
        // Over pixels an earlier layer left opaque, the picture and drawing straight agree: a
        // layer wholly over them (a backdrop's hills and clouds on its sky) is drawn by Cairo
        // straight into the picture. (Cut by a clip, Cairo would blend some soft edges otherwise.)
        if (settled_.contains(b)) {
            if (!scr_) scr_ = pcr_ ? cairo_reference(pcr_) : cairo_create(pic_);
            cairo_surface_mark_dirty(pic_);  // the layers merged so far were written past Cairo
            draw(scr_, false);
            cairo_surface_flush(pic_);
            return;
        }
        if (paint.colour) {
            draw(ccr_, true);
            cairo_surface_flush(cs_);
            stack_->addCoverage(cdata_, cstride_, b, paint);
        } else {
            draw(patternLayer(), false);
            cairo_surface_flush(ls_);
            stack_->add(layer_, b, paint);
        }
    }

    // Whether Cairo draws anything at all for a layer (and so no longer takes the picture as clear).
    static bool counts(const GraphicsPath& path, bool line, const LayerPaint& paint) {
        if (paint.colour && (paint.pixel >> 24) == 0 && !paint.opaque) return false;
        if (line) return true;
        for (auto& c : path.contours)
            if (c.size() >= 2) return true;
        return false;
    }

    void path(size_t i) {
        const GraphicsPath& path = g_.paths()[i];
        const Matrix& sm = sm_;
        const ColorTransform& ct = ct_;
        Rectangle local = g_.pathBounds(i);
        if (path.fill) {
            const auto& grad = path.fill->gradient;
            // A gradient whose matrix cannot be inverted is not drawn.
            const bool drawable = !grad || gradientDrawable(*grad);
            LayerPaint paint = grad ? LayerPaint::ofPattern() : colourPaint(path.fill->color, path.fill->alpha, ct);
            if (drawable && counts(path, false, paint)) paint.onClear = std::exchange(clear_, false);
            // Colours are drawn as coverage alone; gradients as they are.
            if (drawable && !local.isEmpty())
                layerOf(path, local, false, paint,
                        [&](cairo_t* to, bool coverage) { drawPathFill(to, path, sm, ct, coverage); });
            Box r = opaqueRect(path, sm, ct).intersect(all_);
            if (r.area() > solid_.area()) solid_ = r;
            if (drawable) {
                Box settling = settlingRect(path, sm, ct).intersect(all_);
                if (settling.area() > settled_.area()) settled_ = settling;
            }
        }
        if (path.line && std::isfinite(path.line->thickness)) {
            LayerPaint paint = colourPaint(path.line->color, path.line->alpha, ct);
            if (counts(path, true, paint)) paint.onClear = std::exchange(clear_, false);
            if (!local.isEmpty())
                layerOf(path, local, true, paint,
                        [&](cairo_t* to, bool coverage) { drawPathLine(to, path, sm, ct, coverage); });
        }
    }

    RenderCache& cache_;
    const Graphics& g_;
    const Matrix sm_;
    const ColorTransform ct_;
    Tile& tile_;
    const bool keepMixed_, own_;
    const int w_, h_;
    const Box all_;
    cairo_surface_t* pic_ = nullptr;
    cairo_t* pcr_ = nullptr;
    bool whole_ = false;
    cairo_surface_t* cs_ = nullptr;
    cairo_t* ccr_ = nullptr;
    unsigned char* cdata_ = nullptr;
    int cstride_ = 0;
    cairo_surface_t* ls_ = nullptr;
    cairo_t* lcr_ = nullptr;
    Pixels layer_;
    std::vector<uint8_t> ownCoverage_;
    std::vector<uint32_t> ownLayer_;
    LayerScratch ownScratch_;
    std::optional<LayerStack> stack_;
    Box solid_;
    Box settled_;            // pixels an earlier layer left opaque (kept whole by every later one)
    cairo_t* scr_ = nullptr;  // drawing straight into the picture
    bool clear_ = true;
    size_t next_ = 0;
    size_t touched_ = 0;  // bytes of the picture's and the coverage's memory mapped so far
    bool gaveUp_ = false;
    int longWaits_ = 0;  // slices a layer longer than any waited through for one of the longest
};

namespace {

// Draws a tile of vector art layer by layer into its picture, all at once.
bool drawVectorTile(RenderCache& cache, const Graphics& g, const Matrix& sm, const ColorTransform& ct, Tile& tile,
                    bool keepMixed) {
    TileDrawing d(cache, g, sm, ct, tile, keepMixed, false);
    if (!d.ok()) return false;
    d.step(0);
    d.finish();
    return true;
}

// A text field's drawing into its picture, cut to the pixels actually drawn (a label fills a
// small part of its box).
bool drawTextTile(Ctx& c, const Graphics* g, const TextField* tf, const Matrix& sm, const ColorTransform& ct,
                  Tile& tile) {
    RenderCache& cache = *c.cache;
    cairo_surface_t* surf = cache.pool.take(tile.box.w, tile.box.h);
    if (!surf) return false;
    cairo_t* sub = cairo_create(surf);
    // Known to Cairo as clear, as a picture it makes itself is: its first drawing blends so.
    cairo_set_operator(sub, CAIRO_OPERATOR_CLEAR);
    cairo_paint(sub);
    cairo_set_operator(sub, CAIRO_OPERATOR_OVER);
    Ctx sc{sub, nullptr, false, c.forceSmooth, nullptr, {}, {}};
    drawVectorAndText(sc, g, tf, sm, ct);
    cairo_destroy(sub);
    cairo_surface_flush(surf);
    tile.drawn = true;
    Pixels px = Pixels::of(surf);
    int tx0 = 0, ty0 = 0, tw = 0, th = 0;
    inkBox(px, tx0, ty0, tw, th);
    if (tw == 0) {
        cairo_surface_destroy(surf);
        return true;
    }
    if (tw < tile.box.w || th < tile.box.h) {
        if (cairo_surface_t* cut = cache.pool.take(tw, th)) {
            Pixels cp = Pixels::of(cut);
            for (int y = 0; y < th; ++y) std::memcpy(cp.row(y), px.row(ty0 + y) + tx0, size_t(tw) * 4);
            cairo_surface_mark_dirty(cut);
            cairo_surface_destroy(surf);
            surf = cut;
            px = cp;
            tile.box = {tile.box.x + tx0, tile.box.y + ty0, tw, th};
        }
    }
    tile.surface = surf;
    tile.solid = worthCopying(opaqueBox(px));
    tile.scanned = true;
    return true;
}

}  // namespace

// What a graphics draws: its paths, their styles and points.
uint64_t contentOf(const Graphics& g) {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    auto mix = [&h](uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    };
    auto num = [&mix](double d) {
        uint64_t v;
        std::memcpy(&v, &d, sizeof v);
        mix(v);
    };
    for (const auto& p : g.paths()) {
        mix(uint64_t(p.evenOdd) | uint64_t(p.fill.has_value()) << 1 | uint64_t(p.line.has_value()) << 2);
        if (p.fill) {
            mix(p.fill->color), num(p.fill->alpha);
            if (const auto& gr = p.fill->gradient) {
                mix(gr->radial), mix(gr->colors.size());
                for (auto c : gr->colors) mix(c);
                for (auto a : gr->alphas) num(a);
                for (auto r : gr->ratios) num(r);
                num(gr->matrix.a), num(gr->matrix.b), num(gr->matrix.c), num(gr->matrix.d);
                num(gr->matrix.tx), num(gr->matrix.ty);
            }
        }
        if (p.line) {
            num(p.line->thickness), mix(p.line->color), num(p.line->alpha);
            mix(uint64_t(p.line->cap) | uint64_t(p.line->join) << 8);
        }
        for (const auto& c : p.contours) {
            mix(c.size());
            for (const auto& pt : c) num(pt.x), num(pt.y);
        }
    }
    return h;
}

namespace {
Hash shapeHash(uint64_t content, const Graphics& g, const Matrix& m, const ColorTransform& ct) {
    Hash k;
    k.add(content), k.add(g.paths().size()), k.add(m.a), k.add(m.b), k.add(m.c), k.add(m.d), k.add(ct);
    return k;
}
}  // namespace

uint64_t artKey(uint64_t content, const Graphics& g, const Matrix& m, const ColorTransform& ct) {
    Hash k = shapeHash(content, g, m, ct);
    k.add(m.tx - std::floor(m.tx)), k.add(m.ty - std::floor(m.ty));
    return k.h | 1;
}

uint64_t shapeKey(uint64_t content, const Graphics& g, const Matrix& m, const ColorTransform& ct) {
    return shapeHash(content, g, m, ct).h | 1;
}

namespace {

// The matrix that places art drawn under m in the pixels of one of its tiles.
Matrix tileMatrix(const KeptArt& art, const Matrix& m, const Tile& t) {
    Matrix sm = m;
    sm.tx = art.mtx - double(art.ix + t.box.x);
    sm.ty = art.mty - double(art.iy + t.box.y);
    return sm;
}

// Lays out a new art's picture: its box, and its tiles for art much larger than the view.
std::shared_ptr<KeptArt> setUpArt(const Ctx& c, const Graphics* g, const TextField* tf, const Matrix& m, double ix,
                                  double iy) {
    // The device box of the drawing: hairlines and antialiasing reach a little past the bounds.
    Rectangle local = g ? g->bounds() : Rectangle{};
    if (tf) local = local.unite(tf->contentBounds());
    Rectangle box = m.transformRect(local);
    if (local.isEmpty() || !std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) ||
        !std::isfinite(box.height))
        return nullptr;
    box.inflate(2, 2);
    double bx0 = std::floor(box.x), by0 = std::floor(box.y);
    double bw = std::ceil(box.right()) - bx0, bh = std::ceil(box.bottom()) - by0;
    const bool tiled = !tf && (bw > RenderCache::TILED_FROM || bh > RenderCache::TILED_FROM);
    if (!(bw > 0 && bh > 0) || bw * bh > double(tiled ? TILED_MAX : LEAF_MAX)) return nullptr;
    auto e = std::make_shared<KeptArt>();
    e->fx = m.tx - ix, e->fy = m.ty - iy, e->mtx = m.tx, e->mty = m.ty, e->ix = int(ix), e->iy = int(iy);
    e->ox = int(bx0 - ix), e->oy = int(by0 - iy), e->w = int(bw), e->h = int(bh);
    if (!tiled) {
        Tile t;
        t.box = t.whole = {e->ox, e->oy, e->w, e->h};
        e->tiles.push_back(std::move(t));
        return e;
    }
    // The view cuts the art where the grid does: the tile in view is drawn as the frame itself
    // would draw the art.
    const Box view = c.area.empty() ? Box{e->ix, e->iy, int(Stage::DESIGN_WIDTH), int(Stage::DESIGN_HEIGHT)} : c.area;
    const int gx = view.x - e->ix, gy = view.y - e->iy;  // a grid line, from the origin
    auto firstLine = [](int line, int from, int step) { return line - int(std::ceil(double(line - from) / step)) * step; };
    for (int y = firstLine(gy, e->oy, view.h); y < e->oy + e->h; y += view.h)
        for (int x = firstLine(gx, e->ox, view.w); x < e->ox + e->w; x += view.w) {
            Tile t;
            int x0 = std::max(x, e->ox), y0 = std::max(y, e->oy);
            t.box = {x0, y0, std::min(x + view.w, e->ox + e->w) - x0, std::min(y + view.h, e->oy + e->h) - y0};
            t.whole = {e->ox, e->oy, e->w, e->h};
            if (!t.box.empty()) e->tiles.push_back(std::move(t));
        }
    return e;
}

}  // namespace

namespace {

// The picture drawn ahead of o's art at rest, when o is in a figure on its way there.
std::shared_ptr<KeptArt> onItsWay(RenderCache& cache, const DisplayObject& o, const Graphics& g, const Matrix& m,
                                  const ColorTransform& ct, uint64_t content) {
    if (!Runtime::exists() || !Runtime::current().foresight().onItsWay(o)) return nullptr;
    const uint64_t shape = shapeKey(content, g, m, ct);
    for (auto& [key, art] : cache.arts)
        if (art->ahead && art->shape == shape && art->tiles.size() == 1) return art;
    return nullptr;
}

}  // namespace

bool drawLeafCached(Ctx& c, const DisplayObject& o, const Graphics* g, const TextField* tf, const Matrix& m,
                    const ColorTransform& ct) {
    if (!c.cache || c.maskMode) return false;
    double ix = std::floor(m.tx), iy = std::floor(m.ty);
    if (!(std::abs(ix) < 1e6 && std::abs(iy) < 1e6)) return false;
    const double fx = m.tx - ix, fy = m.ty - iy;
    Hash hs;
    hs.add(m.a), hs.add(m.b), hs.add(m.c), hs.add(m.d), hs.add(ct);
    if (g) hs.add(g->version());
    if (tf) {
        // The version follows the text, its formats and its box; the colours of the box are plain members.
        hs.add(o.renderVersion()), hs.add(tf->background), hs.add(tf->backgroundColor), hs.add(tf->border);
        hs.add(tf->borderColor), hs.add(tf->multiline);
    }
    RenderCache& cache = *c.cache;
    auto [it, fresh] = cache.leaves.try_emplace(&o);
    LeafEntry& e = it->second;
    e.lastUsed = cache.frame;
    const uint64_t tick = Runtime::current().tickCount();
    // Moving by parts of a pixel since the tick before: drawn from its picture at the nearest
    // whole pixel until it comes to rest, where the picture is made again for its exact place.
    const bool moving = e.seenTick + 1 >= tick && (fx != e.seenFx || fy != e.seenFy);
    e.seenTick = tick, e.seenFx = fx, e.seenFy = fy;
    // The key of vector art under this matrix at this part of a pixel (text and huge art keep their own).
    auto keyOf = [&]() -> uint64_t {
        if (tf || !g) return 0;
        if (e.contentVersion != g->version()) e.contentHash = contentOf(*g), e.contentVersion = g->version();
        return artKey(e.contentHash, *g, m, ct);
    };
    // Showing this drawing for the first time: exactly as drawing it straight would.
    bool exact = false;
    uint64_t key = 0;
    if (fresh || e.life.expired() || e.signature != hs.h) {
        // New art, or art changed after standing still, is drawn once into its picture and shown
        // from it now; art that changes frame after frame is drawn straight until it rests,
        // unless its picture is kept already.
        const bool settled = fresh || e.life.expired() || cache.frame - e.signedFrame > 1;
        if (e.life.expired()) e.contentVersion = ~uint64_t(0);  // another object at the same address
        e.art.reset();
        e.life = o.lifeToken();
        e.signature = hs.h;
        e.signedFrame = cache.frame;
        if (tf || !g) return false;
        exact = true;
        key = keyOf();
        if (auto found = cache.arts.find(key); found != cache.arts.end()) {
            e.art = found->second;
        } else if (auto rest = c.ops ? onItsWay(cache, o, *g, m, ct, e.contentHash) : nullptr) {
            // A figure coming in to rest, first seen on its way: from its picture at rest, at the
            // nearest whole pixel, as on the rest of its way.
            e.art = std::move(rest);
            exact = false;
            ix = std::round(m.tx - e.art->fx);
            iy = std::round(m.ty - e.art->fy);
        } else if (!settled) {
            return false;
        }
    } else if (e.art && (fx != e.art->fx || fy != e.art->fy)) {
        if (moving) {
            ix = std::round(m.tx - e.art->fx);
            iy = std::round(m.ty - e.art->fy);
        } else {
            e.art.reset();
        }
    }
    if (!e.art) {
        if (!key) key = keyOf();
        if (auto found = key ? cache.arts.find(key) : cache.arts.end(); found != cache.arts.end()) {
            e.art = found->second;
        } else {
            // Off the stage, art is most often drawn once (a picture made at start) or seldom (a
            // snapshot of the screen now and then): a kept picture would only be drawn, copied and
            // dropped. Kept when drawn again soon after.
            if (!c.ops && key) {
                auto [seen, first] = cache.seenOnce.try_emplace(key, tick);
                const bool soon = !first && tick - seen->second <= RenderCache::SEEN_AGAIN;
                seen->second = tick;
                if (!soon) return false;
            }
            e.art = setUpArt(c, g, tf, m, ix, iy);
            if (!e.art) return false;
            e.art->counted = &cache.leafPixels;
            // Tiled art keeps its own grid: it is not shared.
            if (key && e.art->tiles.size() == 1) {
                e.art->key = key;
                cache.arts.emplace(key, e.art);
            }
        }
    }
    KeptArt& art = *e.art;
    art.lastUsed = cache.frame;
    art.foretold = false;
    if (art.tiles.size() > 1 && c.ops) e.g = g, e.m = m, e.ct = ct, e.x0 = int(ix), e.y0 = int(iy);
    if (art.ahead) {
        // Shown for the first time: from here on as if drawn now.
        art.ahead = false;
        cache.aheadShown += art.pixels;
        for (auto& t : art.tiles) t.drawnFrame = cache.frame;
    }
    // The tiles in view; those not drawn yet are drawn now, within the budget.
    const int x0 = int(ix), y0 = int(iy);
    auto deviceBox = [&](const Tile& t) { return Box{x0 + t.box.x, y0 + t.box.y, t.box.w, t.box.h}; };
    std::vector<Tile*>& shown = cache.shown;
    shown.clear();
    int64_t toDraw = 0;
    for (auto& t : art.tiles) {
        if (!c.area.empty() && deviceBox(t).intersect(c.area).empty()) continue;
        shown.push_back(&t);
        if (!t.drawn) toDraw += t.box.area();
    }
    if (exact) {
        // Shown exactly only where the renderer writes the pixels itself.
        for (Tile* t : shown)
            if (!c.target.direct(deviceBox(*t))) return false;
    }
    if (toDraw && !cache.roomFor(toDraw)) return false;
    for (Tile* t : shown) {
        if (t->drawn) continue;
        const Matrix sm = tileMatrix(art, m, *t);
        const int64_t began = c.ops ? steadyNs() : 0;
        // Art the build drew already (a start's first screen) is read, not drawn.
        const bool prepared = !tf && art.key && art.tiles.size() == 1 && takePreparedArt(cache, art, *t);
        bool ok = prepared || (tf ? drawTextTile(c, g, tf, sm, ct, *t) : drawVectorTile(cache, *g, sm, ct, *t, true));
        if (!ok) return false;
        if (!tf && !prepared && c.ops) {
            cache.drawnOnFrames += t->box.area();
            cache.drawnOnFramesNs += steadyNs() - began;
        }
        t->drawnFrame = cache.frame;
        if (t->surface) {
            art.pixels += t->box.area();
            cache.leafPixels += t->box.area();
        }
    }
    for (Tile* t : shown) {
        if (!t->surface) continue;  // nothing visible to draw
        if (!t->scanned && t->drawnFrame != cache.frame && cache.scanBudget > 0) {
            // Art of any shape hides what lies under it where it is opaque: its own box, found
            // once it has stood a frame.
            t->scanned = true;
            if (t->box.area() >= RenderCache::SCANNED_FROM) {
                cache.scanBudget -= t->box.area();
                Box own = worthCopying(opaqueBox(Pixels::of(t->surface)));
                if (own.area() > t->solid.area()) t->solid = own;
            }
        }
        Box at = deviceBox(*t);
        Op op{cairo_surface_reference(t->surface), at, {}, {}, exact ? t->mixed : nullptr};
        if (!t->solid.empty()) op.solid = {at.x + t->solid.x, at.y + t->solid.y, t->solid.w, t->solid.h};
        if (c.ops) {
            c.ops->push_back(std::move(op));
        } else {
            drawPictureNow(c, op);
            cairo_surface_destroy(op.picture);
        }
    }
    return true;
}

bool continueAhead(RenderCache& cache, int64_t untilNs) {
    auto& pending = cache.ahead.pending;
    if (!pending) return true;
    // Without an end (the last moment there is), drawn whole, whatever the layers cost.
    const bool whole = untilNs == std::numeric_limits<int64_t>::max();
    if (!(whole ? pending->drawing->step(0) : pending->drawing->step(untilNs, cache.ahead.rate, RenderCache::AHEAD_LAYER_NS))) {
        // A layer too long for any frame: the art is drawn when it is shown, as new art is.
        if (!pending->drawing->gaveUp()) return false;
        pending.reset();
        return true;
    }
    Tile& t = pending->art->tiles[pending->tiles.front()];
    // A scenery tile that came into view meanwhile was drawn by its frame.
    if (t.drawn) {
        pending.reset();
        return true;
    }
    pending->drawing->finish();
    t.drawnFrame = cache.frame;
    pending->tiles.erase(pending->tiles.begin());
    cache.drawnAhead += t.box.area();
    pending->art->counted = &cache.leafPixels;
    if (t.surface) {
        pending->art->pixels += t.box.area();
        cache.leafPixels += t.box.area();
    }
    if (!pending->tiles.empty()) {
        // Scenery: its next tile on the page, in this slice or the next.
        Tile& next = pending->art->tiles[pending->tiles.front()];
        pending->drawing = std::make_shared<TileDrawing>(cache, *pending->g, tileMatrix(*pending->art, pending->m, next),
                                                         pending->ct, next, true, true);
        if (!pending->drawing->ok()) {
            pending.reset();
            return true;
        }
        return continueAhead(cache, untilNs);
    }
    auto art = std::move(pending->art);
    const uint64_t key = pending->key;
    pending.reset();
    if (!key) return true;  // a tile of a leaf's own scenery: the leaf holds it
    art->key = key;
    art->ahead = true;
    art->lastUsed = cache.frame;
    // A leaf that showed it meanwhile drew it itself.
    cache.arts.emplace(key, std::move(art));
    return true;
}

namespace {

// The picture drawn ahead from now on: tiles (indices into art's) of g drawn under m and ct,
// layer by layer over the waits, kept under key when done (0: a tile of a leaf's own scenery,
// which the leaf holds). False when its drawing cannot begin.
bool beginAhead(RenderCache& cache, const Graphics& g, const Matrix& m, const ColorTransform& ct,
                std::shared_ptr<KeptArt> art, std::vector<size_t> tiles, uint64_t key) {
    auto pending = std::make_shared<Ahead::Pending>();
    pending->key = key;
    pending->g = std::make_shared<Graphics>(g);
    pending->m = m;
    pending->ct = ct;
    pending->tiles = std::move(tiles);
    Tile& t = art->tiles[pending->tiles.front()];
    pending->drawing = std::make_shared<TileDrawing>(cache, *pending->g, tileMatrix(*art, m, t), ct, t, true, true);
    pending->art = std::move(art);
    if (!pending->drawing->ok()) return false;
    cache.ahead.pending = std::move(pending);
    return true;
}

// Kept art foretold again waits for its frame as art drawn ahead does, as recent as the look
// that foretold it: room goes from art of the past first, and it is not drawn again.
void touchForetold(RenderCache& cache, KeptArt& art) {
    art.foretold = !art.ahead;
    art.lastUsed = std::max(art.lastUsed, cache.frame);
}

}  // namespace

AheadResult keepAhead(RenderCache& cache, const Graphics& g, const Matrix& m, const ColorTransform& ct, const Box& page,
                      int64_t untilNs, double worth, double* work, bool told) {
    if (work) *work = 0;
    if (g.empty() || cache.ahead.pending || !seeThroughBox(g, m, ct).empty()) return AheadResult::Skipped;
    const double ix = std::floor(m.tx), iy = std::floor(m.ty);
    if (!(std::abs(ix) < 1e6 && std::abs(iy) < 1e6)) return AheadResult::Skipped;
    const uint64_t content = contentOf(g);
    const uint64_t key = artKey(content, g, m, ct);
    if (auto kept = cache.arts.find(key); kept != cache.arts.end()) {
        touchForetold(cache, *kept->second);
        return AheadResult::Skipped;
    }
    if (cache.ahead.tried.count(key)) return AheadResult::Skipped;
    Ctx c{nullptr, &cache, false, false, nullptr, page, {}};
    // Scenery larger than the view is cut on the page's grid, as a leaf showing it there cuts
    // it: the tiles on the page are drawn, the others as they come into view.
    auto art = setUpArt(c, &g, nullptr, m, ix, iy);
    if (!art) return AheadResult::Skipped;
    art->shape = shapeKey(content, g, m, ct);
    std::vector<size_t> onPage;
    // Art quick to draw is drawn when it is shown: its room is kept for art that would make
    // that frame late.
    double units = 0;
    int64_t pixels = 0;
    for (size_t i = 0; i < art->tiles.size(); ++i) {
        const Tile& t = art->tiles[i];
        // Wholly off the page it would not be drawn at all.
        if (Box{int(ix) + t.box.x, int(iy) + t.box.y, t.box.w, t.box.h}.intersect(page).empty()) continue;
        onPage.push_back(i);
        pixels += t.box.area();
        const Matrix sm = tileMatrix(*art, m, t);
        for (size_t p = 0; p < g.paths().size(); ++p) units += layerWork(g, p, sm, ct, Box{0, 0, t.box.w, t.box.h});
    }
    if (onPage.empty()) return AheadResult::Skipped;
    // Looked at again when it comes nearer (a frame's art is worth more when it comes next).
    if (units < worth) {
        if (work) *work = units;
        return AheadResult::Skipped;
    }
    if (!cache.roomAhead(pixels, told)) return AheadResult::NoRoom;
    cache.ahead.tried.insert(key);
    if (!beginAhead(cache, g, m, ct, std::move(art), std::move(onPage), key)) return AheadResult::Skipped;
    if (!continueAhead(cache, untilNs)) return AheadResult::Started;
    return cache.arts.count(key) ? AheadResult::Drawn : AheadResult::Skipped;
}

bool drawTilesAhead(RenderCache& cache, const Box& page, int64_t untilNs) {
    if (page.empty()) return true;
    // Within a view of the page: the tiles next to the one shown, the grid being the view's size.
    const Box near{page.x - page.w, page.y - page.h, page.w * 3, page.h * 3};
    for (auto& [object, e] : cache.leaves) {
        // Shown on the last frame: nothing of the game has run since, its drawing is as drawn.
        if (!e.art || e.art->tiles.size() < 2 || !e.g || e.lastUsed != cache.frame || e.life.expired()) continue;
        KeptArt& art = *e.art;
        std::vector<std::pair<int64_t, Tile*>> next;  // (distance to the page, tile)
        for (auto& t : art.tiles) {
            if (t.drawn) continue;
            const Box at{e.x0 + t.box.x, e.y0 + t.box.y, t.box.w, t.box.h};
            if (at.intersect(near).empty()) continue;
            const int64_t dx = std::max({0, page.x - (at.x + at.w), at.x - (page.x + page.w)});
            const int64_t dy = std::max({0, page.y - (at.y + at.h), at.y - (page.y + page.h)});
            next.emplace_back(dx * dx + dy * dy, &t);
        }
        std::sort(next.begin(), next.end(), [](auto& a, auto& b) { return a.first < b.first; });
        for (auto& [distance, t] : next) {
            // One picture drawn ahead at a time.
            if (cache.ahead.pending) return false;
            const Matrix sm = tileMatrix(art, e.m, *t);
            // A tile a slice holds is drawn whole, begun only when it should end in time with
            // room to spare; a longer one layer by layer over the next waits, as foretold art is.
            double guess = 20'000;
            for (size_t i = 0; i < e.g->paths().size(); ++i)
                guess += layerWork(*e.g, i, sm, e.ct, Box{0, 0, t->box.w, t->box.h}) *
                         cache.ahead.rate[workKind(e.g->paths()[i])];
            const bool whole = untilNs == std::numeric_limits<int64_t>::max();
            if (!whole && 2 * guess > double(RenderCache::AHEAD_LAYER_NS)) {
                if (!cache.roomAhead(t->box.area())) return true;
                if (!beginAhead(cache, *e.g, e.m, e.ct, e.art, {size_t(t - art.tiles.data())}, 0)) return true;
                return continueAhead(cache, untilNs);
            }
            if (!whole && double(steadyNs()) + 2 * guess > double(untilNs)) return false;
            if (!cache.roomAhead(t->box.area())) return true;
            if (!drawVectorTile(cache, *e.g, sm, e.ct, *t, true)) continue;
            cache.drawnAhead += t->box.area();
            t->drawnFrame = cache.frame;
            if (t->surface) {
                art.pixels += t->box.area();
                cache.leafPixels += t->box.area();
            }
        }
    }
    return true;
}

}  // namespace rt::render
