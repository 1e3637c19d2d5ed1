// BitmapData's drawing and filtering, which go through the renderer (declared in
// display/BitmapData.h).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Pixels.h"
#include "runtime/render/FilterEffects.h"
#include "runtime/render/RenderContext.h"
#include "runtime/render/Renderer.h"

namespace rt {

namespace {
// Whether drawing o now would use pictures the renderer keeps of it (its own drawing, or a
// group's): those change as frames go, so such a drawing is not put off.
bool keptByRenderer(const render::RenderCache& cache, const DisplayObject& o) {
    // The cache is keyed by address, so an entry can outlast its object; one whose life has
    // expired does not count.
    auto leaf = cache.leaves.find(&o);
    if (leaf != cache.leaves.end() && !leaf->second.life.expired()) return true;
    auto group = cache.entries.find(&o);
    return group != cache.entries.end() && !group->second.life.expired();
}

// Keeps an opaque picture opaque after drawing (an erase or alpha blend may have cut into it).
void forceOpaque(BitmapData::PixelVector& px) {
    for (auto& p : px) p |= 0xFF000000;
}

// Hands the caller both the context and the surface, which finish() must release. The clip is set
// before any matrix, so clipRect is in this picture's own pixels.
cairo_t* targetContext(BitmapData& bd, cairo_surface_t*& s, const Rectangle* clipRect) {
    s = surfaceFor(bd);
    cairo_t* cr = cairo_create(s);
    if (clipRect) {
        cairo_rectangle(cr, clipRect->x, clipRect->y, clipRect->width, clipRect->height);
        cairo_clip(cr);
    }
    return cr;
}

// Pairs with targetContext(). The surface is flushed so that drawing still held by cairo reaches
// the pixels before they are read or changed directly.
void finish(BitmapData& bd, cairo_t* cr, cairo_surface_t* s) {
    cairo_destroy(cr);
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    bd.touch();
}

cairo_matrix_t cm(const Matrix* m) {
    cairo_matrix_t c;
    if (m)
        cairo_matrix_init(&c, m->a, m->b, m->c, m->d, m->tx, m->ty);
    else
        cairo_matrix_init_identity(&c);
    return c;
}
}  // namespace

// Puts the drawing off where it can: it keeps a copy of the source and stores the work in
// pending_. Otherwise it draws at once through drawNow().
void BitmapData::draw(const DisplayObject& source, const Matrix* matrix, const ColorTransform* ct,
                      const std::string& blendMode, const Rectangle* clipRect, bool smoothing) {
    if (disposed()) return;
    const Matrix m = matrix ? *matrix : Matrix{};
    std::shared_ptr<const DisplayObject> copy;
    // While the waiting work is being made, or with no runtime, a drawing is not put off.
    if (!making_ && Runtime::exists()) {
        if (pendingDraw_) makePending();  // one drawing waits at a time
        render::RenderCache* cache = render::currentCache();
        // With nothing kept by the renderer the test for each object is not needed, so the plain
        // copy is taken.
        if (cache->leaves.empty() && cache->entries.empty())
            copy = source.drawingCopy();
        else
            copy = source.drawingCopy([cache](const DisplayObject& o) { return keptByRenderer(*cache, o); });
    }
    // No copy means the drawing cannot wait, so the live source is drawn now.
    if (!copy) {
        drawNow(source, m, ct, blendMode, clipRect, smoothing);
        return;
    }
    keepBeforeChange();  // what is kept of this picture is what it shows until now
    // The pointers belong to the caller and may be invalid when the work runs, so the values are
    // kept instead.
    std::optional<ColorTransform> keptCt;
    std::optional<Rectangle> keptClip;
    if (ct) keptCt = *ct;
    if (clipRect) keptClip = *clipRect;
    // Work that was already waiting is wrapped inside and runs first, so this drawing lands on top
    // of it.
    pending_ = [before = std::move(pending_), copy = std::move(copy), m, keptCt, blendMode, keptClip,
                smoothing](BitmapData& self) {
        if (before) before(self);
        self.drawNow(*copy, m, keptCt ? &*keptCt : nullptr, blendMode, keptClip ? &*keptClip : nullptr, smoothing);
    };
    pendingDraw_ = true;
    touch();
    waitInLine();
}

void BitmapData::drawNow(const DisplayObject& source, const Matrix& m, const ColorTransform* ct,
                         const std::string& blendMode, const Rectangle* clipRect, bool smoothing) {
    if (disposed()) return;
    keepBeforeChange();
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    bool special = render::blendOperator(blendMode, op);
    cairo_surface_t* s;
    cairo_t* cr = targetContext(*this, s, clipRect);
    // A plain drawing goes straight to the target; a special blend mode or a real colour transform
    // takes the extra layer.
    if (special || (ct && !ct->isIdentity())) {
        // Drawn apart first, so the colour transform and the blend act on the whole picture.
        BitmapData layer(width_, height_, true, 0);
        cairo_surface_t* ls = surfaceFor(layer);
        cairo_t* lcr = cairo_create(ls);
        renderObject(lcr, source, m, smoothing);
        cairo_destroy(lcr);
        // The colour transform writes the pixels directly, so cairo must finish with them first
        // and be told afterwards that they changed.
        cairo_surface_flush(ls);
        if (ct) render::applyColorTransform({layer.data(), width_, height_, width_}, *ct);
        cairo_surface_mark_dirty(ls);
        cairo_set_operator(cr, op);
        // The matrix was already applied inside the layer, which has the target's size, so it is
        // painted at the origin. The clip acts here, on the target's context.
        cairo_set_source_surface(cr, ls, 0, 0);
        cairo_paint(cr);
        cairo_surface_destroy(ls);
    } else {
        renderObject(cr, source, m, smoothing);
    }
    finish(*this, cr, s);
    if (!transparent_) forceOpaque(px());
}

void BitmapData::draw(const BitmapData& source, const Matrix* matrix, const ColorTransform* ct,
                      const std::string& blendMode, const Rectangle* clipRect, bool smoothing) {
    if (disposed() || source.disposed()) return;
    keepBeforeChange();
    std::shared_ptr<BitmapData> copy;
    const BitmapData* src = &source;
    // A picture drawn onto itself would be read while it is written, and a colour transform must
    // not alter the caller's source; both cases work on a clone.
    if (src == this || (ct && !ct->isIdentity())) {
        copy = source.clone();
        if (ct) copy->colorTransform(copy->rect(), *ct);
        src = copy.get();
    }
    cairo_surface_t* s;
    cairo_t* cr = targetContext(*this, s, clipRect);
    cairo_matrix_t mm = cm(matrix);
    // Set before the source, because cairo fixes a source's position by the matrix in force when
    // it is set.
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
    if (!transparent_) forceOpaque(px());
}

// Filters a part of src in a separate buffer, then writes the result at dest. All reading ends
// before the first write, so src may be this picture.
void BitmapData::applyFilter(const BitmapData& src, const Rectangle& srcRect, Point dest,
                             const BitmapFilter& filter) {
    PixelRect sr = pixelRect(srcRect, src.width_, src.height_);
    // Converting an infinite or NaN position to int is undefined, so such a dest is refused here.
    if (sr.empty() || disposed() || !std::isfinite(dest.x) || !std::isfinite(dest.y)) return;
    int sw = sr.x1 - sr.x0, sh = sr.y1 - sr.y0;
    Rectangle grown = filter.grow({0, 0, double(sw), double(sh)});
    // The area never gets smaller than the source part. For a width of 100 grown to the range -4
    // to 104, gx is -4 and gw is 104 + 4 = 108.
    int gx = int(std::floor(std::min(0.0, grown.x))), gy = int(std::floor(std::min(0.0, grown.y)));
    int gw = int(std::ceil(std::max(double(sw), grown.right()))) - gx;
    int gh = int(std::ceil(std::max(double(sh), grown.bottom()))) - gy;
    // Multiplied in 64 bits so the product cannot overflow, and checked before the buffer is
    // allocated.
    if (int64_t(gw) * gh > MAX_PIXELS * 4) throw RangeError("filter area too large");
    std::vector<uint32_t> buf(size_t(gw) * gh, 0);
    for (int y = 0; y < sh; ++y)
        std::copy_n(src.px().data() + size_t(sr.y0 + y) * src.width_ + sr.x0, sw,
                    buf.data() + size_t(y - gy) * gw + (-gx));
    render::applyFilterInPlace({buf.data(), gw, gh, gw}, filter, {double(-gx), double(-gy)});
    // dest is where the corner of the source part goes, so the grown area starts further out:
    // dest.x 10 with gx -4 starts at column 6.
    int ox = int(std::floor(dest.x)) + gx, oy = int(std::floor(dest.y)) + gy;
    PixelVector& pix = px();
    for (int y = 0; y < gh; ++y) {
        int ty = oy + y;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < gw; ++x) {
            int tx = ox + x;
            if (tx < 0 || tx >= width_) continue;
            uint32_t p = buf[size_t(y) * gw + x];
            // The result replaces the target's pixels rather than blending with them, so clear
            // parts of it clear a transparent picture too.
            pix[size_t(ty) * width_ + tx] = transparent_ ? p : (p | 0xFF000000);
        }
    }
    touch();
}

}  // namespace rt
