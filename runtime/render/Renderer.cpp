/*
 * Draws a display tree through Cairo, once for the screen, once into a bitmap, or for a single
 * object. drawNode walks the tree, passing down the matrix and colour transform gathered so far,
 * and sends plain objects to drawContent and anything needing a picture of its own to drawGroup.
 * For a stage the drawings are queued and flushOps runs them after the walk, leaving out what
 * later opaque boxes cover; renderObject draws at once. The Ctx carries the Cairo context, cache,
 * queue, visible area and directly writable target through all of it. Direct pixel writes and
 * Cairo's drawing share one surface, so every change between them needs a flush or a dirty mark.
 */
#include "runtime/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/render/FilterEffects.h"
#include "runtime/render/RenderContext.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextRender.h"

namespace rt {

using render::Box;
using render::Ctx;
using render::Hash;
using render::Op;
using render::RenderCache;

namespace {

const ColorTransform IDENTITY_CT{};

bool finiteMatrix(const Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.tx) && std::isfinite(m.ty);
}

cairo_matrix_t toCairo(const Matrix& m) {
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
    return cm;
}

// Replaces Cairo's matrix instead of multiplying into it, so each matrix handed down the tree must
// already lead all the way to the target's pixels.
void setMatrix(cairo_t* cr, const Matrix& m) {
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
}

// True when nothing but the alpha multiplier may differ from the identity. An alpha offset counts
// as a change because a single paint alpha cannot express it.
bool onlyAlpha(const ColorTransform& ct) {
    return ct.redMultiplier == 1 && ct.greenMultiplier == 1 && ct.blueMultiplier == 1 && ct.redOffset == 0 &&
           ct.greenOffset == 0 && ct.blueOffset == 0 && ct.alphaOffset == 0;
}

// NaN fails both comparisons and comes back as NaN, which is why drawNode still tests the clamped
// alpha with isfinite.
double clamp01(double v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// A colour and alpha through a colour transform, as Cairo's 0..1 channels.
struct Rgba {
    double r, g, b, a;
};
// Works in 0..255 and clamps only at the end, so an offset can bring back what a multiplier took
// away. For 0xFF8000 at alpha 0.5 with a red multiplier of 0.5, red is 255 * 0.5 / 255 = 0.5,
// green stays 128 / 255 and alpha is 0.5. The channels are not premultiplied, as Cairo's colour
// calls expect.
Rgba rgbaOf(uint32_t rgb, double alpha, const ColorTransform& ct) {
    double r = ((rgb >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset;
    double g = ((rgb >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset;
    double b = (rgb & 0xFF) * ct.blueMultiplier + ct.blueOffset;
    double a = clamp01(alpha) * 255 * ct.alphaMultiplier + ct.alphaOffset;
    return {clamp01(r / 255), clamp01(g / 255), clamp01(b / 255), clamp01(a / 255)};
}
void setColor(cairo_t* cr, uint32_t rgb, double alpha, const ColorTransform& ct) {
    Rgba c = rgbaOf(rgb, alpha, ct);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Returns a pattern the caller must destroy, or null when the gradient's matrix cannot be
// inverted; drawPathFill then draws no fill.
cairo_pattern_t* gradientPattern(const GradientFill& g, const ColorTransform& ct) {
    // The pattern spans -1..1 and its matrix takes the gradient box's scale: in a span of
    // 1638.4 a short gradient under a long shape reached coordinates Cairo cannot hold, and the
    // whole fill was dropped.
    cairo_pattern_t* p = g.radial ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 1)
                                  : cairo_pattern_create_linear(-1, 0, 1, 0);
    size_t n = g.colors.size();
    for (size_t i = 0; i < n; ++i) {
        // Missing ratios are spread evenly over the stops: three colours get 0, 127.5 and 255. A
        // lone colour sits at 0, which also avoids dividing by n - 1 = 0. Missing alphas count as
        // opaque.
        double ratio = i < g.ratios.size() ? g.ratios[i] : (n > 1 ? 255.0 * i / (n - 1) : 0);
        double alpha = i < g.alphas.size() ? g.alphas[i] : 1;
        uint32_t c = g.colors[i];
        double r = ((c >> 16) & 0xFF) * ct.redMultiplier + ct.redOffset;
        double gg = ((c >> 8) & 0xFF) * ct.greenMultiplier + ct.greenOffset;
        double b = (c & 0xFF) * ct.blueMultiplier + ct.blueOffset;
        double a = clamp01(alpha) * 255 * ct.alphaMultiplier + ct.alphaOffset;
        cairo_pattern_add_color_stop_rgba(p, std::clamp(ratio, 0.0, 255.0) / 255, clamp01(r / 255),
                                          clamp01(gg / 255), clamp01(b / 255), clamp01(a / 255));
    }
    // Cairo's pattern matrix goes from user space to pattern space, so the gradient's matrix,
    // which goes the other way, is inverted. The scale is put in first and acts on the -1..1 span
    // before the gradient's own matrix.
    cairo_matrix_t pm = toCairo(g.matrix);
    cairo_matrix_scale(&pm, GradientFill::HALF, GradientFill::HALF);
    if (cairo_matrix_invert(&pm) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(p);
        return nullptr;
    }
    cairo_pattern_set_matrix(p, &pm);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
    return p;
}

// Adds each contour of two or more points to the current path. Fills close them all; lines close
// only those whose last point equals the first exactly, so that the seam gets a join instead of
// two caps.
void addContours(cairo_t* cr, const GraphicsPath& path, bool closeAll) {
    for (const auto& c : path.contours) {
        if (c.size() < 2) continue;
        cairo_move_to(cr, c[0].x, c[0].y);
        for (size_t i = 1; i < c.size(); ++i) cairo_line_to(cr, c[i].x, c[i].y);
        if (closeAll || (c.front().x == c.back().x && c.front().y == c.back().y)) cairo_close_path(cr);
    }
}

bool hasChildren(const DisplayObject& o) {
    auto* c = dynamic_cast<const DisplayObjectContainer*>(&o);
    return c && c->numChildren() > 0;
}

// Feeds a filter's settings into the signature that decides whether a kept group picture is still
// good. A setting that changes the result must be added here, or a change to it would not show in
// the hash. The kind goes first to tell filters with equal numbers apart.
void hashFilter(Hash& h, const BitmapFilter& f) {
    h.add(f.kind());
    if (auto* g = dynamic_cast<const GlowFilter*>(&f)) {
        h.add(g->color), h.add(g->alpha), h.add(g->blurX), h.add(g->blurY), h.add(g->strength), h.add(g->quality);
        h.add(g->inner), h.add(g->knockout);
    } else if (auto* d = dynamic_cast<const DropShadowFilter*>(&f)) {
        h.add(d->distance), h.add(d->angle), h.add(d->color), h.add(d->alpha), h.add(d->blurX), h.add(d->blurY);
        h.add(d->strength), h.add(d->quality), h.add(d->inner), h.add(d->knockout), h.add(d->hideObject);
    } else if (auto* b = dynamic_cast<const BlurFilter*>(&f)) {
        h.add(b->blurX), h.add(b->blurY), h.add(b->quality);
    } else if (auto* c = dynamic_cast<const ColorMatrixFilter*>(&f)) {
        h.add(c->matrix);
    } else if (auto* m = dynamic_cast<const DisplacementMapFilter*>(&f)) {
        // The map's pixels can change while the pointer stays the same, so its version is hashed
        // too.
        h.add(m->mapBitmap.get()), h.add(m->mapBitmap ? m->mapBitmap->version() : 0), h.add(m->mapPoint);
        h.add(m->componentX), h.add(m->componentY), h.add(m->scaleX), h.add(m->scaleY), h.add(m->mode);
        h.add(m->color), h.add(m->alpha);
    }
}

// Everything below an object that changes its picture. A group's own alpha is not in its
// picture (it applies when the picture is composited): a fading group keeps its picture.
void hashTree(Hash& h, const DisplayObject& o, bool isRoot, bool ownAlpha = true) {
    // With ownAlpha false the version is left out along with the alpha, since the version may move
    // when the alpha does. drawGroup then compares the version itself.
    h.add(&o), h.add(ownAlpha ? o.renderVersion() : 0);
    // The root's placement and colour are skipped here because drawGroup adds the final matrix and
    // combined transform to the same hash.
    if (!isRoot) {
        h.add(o.matrix()), h.add(o.colorTransform()), h.add(ownAlpha ? o.alpha() : 0.0), h.add(o.visible());
        h.add(o.blendMode());
        for (auto& f : o.filters()) hashFilter(h, *f);
    }
    // The mask is placed through its own chain of parents, so moving one of those must alter the
    // hash even when the mask itself has not changed.
    if (auto* m = o.mask()) {
        h.add(m), h.add(m->renderVersion()), h.add(m->concatenatedMatrix());
        hashTree(h, *m, true);
    }
    if (auto* g = o.graphicsOrNull()) h.add(g->version());
    if (auto* b = dynamic_cast<const Bitmap*>(&o)) {
        h.add(b->bitmapData().get()), h.add(b->bitmapData() ? b->bitmapData()->version() : 0), h.add(b->smoothing);
    }
    if (auto* t = dynamic_cast<const TextField*>(&o)) {
        h.add(t->text()), h.add(t->textColor()), h.add(t->fieldWidth()), h.add(t->fieldHeight());
        h.add(t->background), h.add(t->backgroundColor), h.add(t->border), h.add(t->borderColor);
    }
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (auto& ch : c->children()) hashTree(h, *ch, false);
}

// Whether a drawing of these local bounds cannot reach the surface's pixels. Lists and scenery
// hold much that lies far outside the view.
bool outsideArea(const Ctx& c, const Rectangle& local, const Matrix& m) {
    // False is the cautious answer and means the object is drawn: it is given when there is no
    // area to test against, when the bounds are empty, and when the transformed box is not finite.
    if (c.area.empty() || local.isEmpty()) return false;
    Rectangle box = m.transformRect(local);
    if (!std::isfinite(box.x) || !std::isfinite(box.y) || !std::isfinite(box.width) || !std::isfinite(box.height))
        return false;
    box.inflate(2, 2);  // hairlines and antialiasing reach a little past the bounds
    return box.right() <= c.area.x || box.x >= c.area.x + c.area.w || box.bottom() <= c.area.y ||
           box.y >= c.area.y + c.area.h;
}

// Declared ahead because the walk is recursive: drawNode calls drawChildren, which calls drawNode
// for each child, and drawGroup uses it for masks.
void drawNode(Ctx& c, const DisplayObject& o, const Matrix& parent, const ColorTransform& acc, bool isRoot);

void drawBitmap(Ctx& c, const Bitmap& bm, const Matrix& m, double alpha) {
    auto& bd = bm.bitmapData();
    if (!bd || bd->width() == 0 || bd->height() == 0) return;
    cairo_t* cr = c.cr;
    setMatrix(cr, m);
    cairo_rectangle(cr, 0, 0, bd->width(), bd->height());
    // As a mask a bitmap counts as its full rectangle; the alpha of its pixels plays no part.
    if (c.maskMode) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
        return;
    }
    cairo_surface_t* s = surfaceFor(*bd);
    cairo_set_source_surface(cr, s, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr),
                             (bm.smoothing || c.forceSmooth) ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    // Smoothed sampling at the border reads past the image. Padding repeats the edge pixels there,
    // where Cairo's default would mix in transparency and soften the edge.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_clip(cr);
    // Alpha is the only colour change applied here. drawNode sends bitmaps with any other
    // transform through a group, which changes the pixels.
    cairo_paint_with_alpha(cr, clamp01(alpha));
    cairo_reset_clip(cr);
    cairo_surface_destroy(s);
}

void drawGraphics(Ctx& c, const Graphics& g, const Matrix& m, const ColorTransform& ct) {
    // Each path's line goes over its own fill, and later paths go over earlier ones. A line whose
    // thickness is NaN or infinite is skipped.
    for (const auto& path : g.paths()) {
        if (path.fill) render::drawPathFill(c.cr, path, m, ct, c.maskMode);
        if (path.line && std::isfinite(path.line->thickness)) render::drawPathLine(c.cr, path, m, ct, c.maskMode);
    }
}

// The rectangles of a region as one path of whole pixels.
void addRegion(cairo_t* cr, const cairo_region_t* r) {
    for (int i = 0, n = cairo_region_num_rectangles(r); i < n; ++i) {
        cairo_rectangle_int_t b;
        cairo_region_get_rectangle(r, i, &b);
        cairo_rectangle(cr, b.x, b.y, b.width, b.height);
    }
}

// A kept picture at its box with Cairo, only over `only` when given. Its opaque box is copied:
// the same result as blending it, at a fraction of the cost.
void drawPicture(cairo_t* cr, const Op& op, const cairo_region_t* only) {
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, op.picture, op.box.x, op.box.y);
    // Copying equals blending only for opaque pixels under OVER; with another operator the whole
    // picture must go through that operator.
    bool copy = !op.solid.empty() && cairo_get_operator(cr) == CAIRO_OPERATOR_OVER;
    if (!copy && !only) {
        cairo_rectangle(cr, op.box.x, op.box.y, op.box.w, op.box.h);
        cairo_fill(cr);
        return;
    }
    auto boxRect = op.box.cairo();
    // The region to draw is split into an opaque part, copied, and the rest, blended, so no pixel
    // is drawn twice. A 100 by 100 box with an 80 by 80 opaque box inside gives 6400 copied pixels
    // and 3600 blended ones.
    cairo_region_t* blend = only ? cairo_region_copy(only) : cairo_region_create_rectangle(&boxRect);
    if (copy) {
        auto solidRect = op.solid.cairo();
        cairo_region_t* solid = cairo_region_create_rectangle(&solidRect);
        cairo_region_intersect(solid, blend);
        cairo_region_subtract(blend, solid);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        addRegion(cr, solid);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_region_destroy(solid);
    }
    addRegion(cr, blend);
    cairo_fill(cr);
    cairo_region_destroy(blend);
}

// The renderer's own writes into a target between Cairo's: Cairo's drawing is in the pixels
// before they are read, and Cairo hears of them before it draws again.
struct Writes {
    const render::Target& target;
    bool ours = false;
    // Flushes only when the turn passes from Cairo to the renderer, so a run of direct writes
    // costs one flush.
    void mine() {
        if (!ours) cairo_surface_flush(target.surface);
        ours = true;
    }
    void cairos() {
        if (ours) cairo_surface_mark_dirty(target.surface);
        ours = false;
    }
    // Hands the surface back if the last drawing was a direct write, so Cairo does not go on with
    // stale knowledge of the pixels.
    ~Writes() { cairos(); }
};

// A kept picture composited by the renderer itself inside box, exactly as Cairo would.
void writePicture(const render::Target& t, const Op& op, Box box) {
    // These writes go past Cairo and its clip, so the target's clip has to be applied by hand. The
    // cut to the picture's box keeps the reads inside the source.
    box = box.intersect(op.box).intersect(t.clip);
    if (box.empty()) return;
    render::Pixels src = render::Pixels::of(op.picture);
    if (op.mixed) {
        render::compositeLayered(t.px, op.box.x, op.box.y, src, *op.mixed, box);
        return;
    }
    auto over = [&](Box b) {
        if (!b.empty())
            render::compositeOver(t.px, b.x, b.y, src, b.x - op.box.x, b.y - op.box.y, b.w, b.h);
    };
    // The opaque box is copied row by row: what blending it gives, at the speed of a copy.
    Box solid = op.solid.intersect(box);
    if (solid.empty()) {
        over(box);
        return;
    }
    // Four strips frame the opaque box: above and below over the full width, left and right only
    // at its height, so they never overlap. For a 100 by 100 box with a 50 by 40 opaque box at
    // (20, 30) they hold 3000, 3000, 800 and 1200 pixels, and the copy takes the other 2000.
    over({box.x, box.y, box.w, solid.y - box.y});
    over({box.x, solid.bottom(), box.w, box.bottom() - solid.bottom()});
    over({box.x, solid.y, solid.x - box.x, solid.h});
    over({solid.right(), solid.y, box.right() - solid.right(), solid.h});
    for (int y = solid.y; y < solid.bottom(); ++y)
        std::memcpy(t.px.row(y) + solid.x, src.row(y - op.box.y) + (solid.x - op.box.x), size_t(solid.w) * 4);
}

// Runs the frame's drawings in order, each only where no later opaque box covers it. Opaque
// boxes count only inside `limit`, the pixels the clip lets through whole.
void flushOps(cairo_t* cr, std::vector<Op>& ops, Box limit, const render::Target& target) {
    std::vector<cairo_region_t*> shown(ops.size(), nullptr);  // null: all of its box
    std::vector<char> hidden(ops.size(), 0);
    cairo_region_t* covered = cairo_region_create();
    auto limitRect = limit.cairo();
    // Walks from the topmost drawing down, so that covered holds what the drawings above paint
    // opaque. Each drawing is tested before its own opaque box is added, or it would hide itself.
    for (size_t i = ops.size(); i-- > 0;) {
        const Op& op = ops[i];
        // A drawing with an empty box cannot be tested, so it is neither hidden nor cut.
        if (!op.box.empty() && !cairo_region_is_empty(covered)) {
            auto boxRect = op.box.cairo();
            auto overlap = cairo_region_contains_rectangle(covered, &boxRect);
            if (overlap == CAIRO_REGION_OVERLAP_IN) {
                hidden[i] = 1;
            } else if (overlap == CAIRO_REGION_OVERLAP_PART) {
                shown[i] = cairo_region_create_rectangle(&boxRect);
                cairo_region_subtract(shown[i], covered);
            }
        }
        // Pixels the clip lets through only in part still show what lies beneath, so opaque boxes
        // are cut to limit before they count as cover.
        if (!op.solid.empty() && !limit.empty()) {
            cairo_region_t* solid = cairo_region_create_rectangle(&limitRect);
            auto solidRect = op.solid.cairo();
            cairo_region_intersect_rectangle(solid, &solidRect);
            cairo_region_union(covered, solid);
            cairo_region_destroy(solid);
        }
    }
    cairo_region_destroy(covered);
    Writes writes{target};
    for (size_t i = 0; i < ops.size(); ++i) {
        Op& op = ops[i];
        if (!hidden[i]) {
            // Pictures are written straight into the pixels where the target allows it for their
            // box; everything else goes through Cairo. The calls to mine and cairos must come
            // before the drawing they announce.
            if (op.picture && target.direct(op.box)) {
                writes.mine();
                if (!shown[i]) {
                    writePicture(target, op, op.box);
                } else {
                    for (int k = 0, n = cairo_region_num_rectangles(shown[i]); k < n; ++k) {
                        cairo_rectangle_int_t r;
                        cairo_region_get_rectangle(shown[i], k, &r);
                        writePicture(target, op, {r.x, r.y, r.width, r.height});
                    }
                }
            } else if (op.picture) {
                writes.cairos();
                drawPicture(cr, op, shown[i]);
            } else if (shown[i]) {
                writes.cairos();
                // The region is in device pixels, so the matrix is reset before its rectangles
                // become the clip. The save and restore keep that clip and matrix from reaching
                // the next drawing.
                cairo_save(cr);
                cairo_identity_matrix(cr);
                addRegion(cr, shown[i]);
                cairo_clip(cr);
                op.draw();
                cairo_restore(cr);
            } else {
                writes.cairos();
                op.draw();
            }
        }
        if (shown[i]) cairo_region_destroy(shown[i]);
        // Each queued picture carries a reference that ends here, also for a hidden drawing that
        // never ran.
        if (op.picture) cairo_surface_destroy(op.picture);
    }
    ops.clear();
}

// Own content (graphics, bitmap, text) without children.
void drawContent(Ctx& c, const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
    const Graphics* g = o.graphicsOrNull();
    if (g && g->empty()) g = nullptr;
    auto* tf = dynamic_cast<const TextField*>(&o);
    // Vector art and text share one test over their united bounds, so they are either both kept or
    // both dropped.
    if ((g || tf) && !c.area.empty()) {
        Rectangle local = g ? g->bounds() : Rectangle{};
        if (tf) local = local.unite(tf->contentBounds());
        if (outsideArea(c, local, m)) g = nullptr, tf = nullptr;
    }
    if (g || tf) {
        // A veil is drawn straight, keeping its box: opaque pictures over it still hide it.
        const render::Box veil = g && !tf ? render::seeThroughBox(*g, m, ct) : render::Box{};
        // A veil skips the leaf cache altogether. For other content drawLeafCached goes first, and
        // the direct drawing is emitted only when it returns false.
        if (!veil.empty() || !render::drawLeafCached(c, o, g, tf, m, ct))
            emit(c, [g, tf, m, ct](Ctx& now) { render::drawVectorAndText(now, g, tf, m, ct); }, veil);
    }
    if (auto* bm = dynamic_cast<const Bitmap*>(&o)) {
        // A mask counts by shape alone, so the fade is left out there.
        double alpha = c.maskMode ? 1 : ct.alphaMultiplier;
        emit(c, [bm, m, alpha](Ctx& now) { drawBitmap(now, *bm, m, alpha); });
    }
}

void drawChildren(Ctx& c, const DisplayObject& o, const Matrix& m, const ColorTransform& ct) {
    auto* cont = dynamic_cast<const DisplayObjectContainer*>(&o);
    if (!cont) return;
    // A copy: a child's drawing never changes the tree, but a listener elsewhere might hold the only ref.
    auto kids = cont->children();
    for (auto& ch : kids) drawNode(c, *ch, m, ct, false);
}

// The device-space box the current clip allows, as whole pixels.
bool clipBox(cairo_t* cr, int& x0, int& y0, int& x1, int& y1) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double a, b, cc, d;
    cairo_clip_extents(cr, &a, &b, &cc, &d);
    cairo_restore(cr);
    // Rounds outward so that partly covered pixels are included: 10.3 to 20.6 becomes 10 to 21.
    // innerPixels rounds the other way.
    x0 = int(std::floor(a)), y0 = int(std::floor(b)), x1 = int(std::ceil(cc)), y1 = int(std::ceil(d));
    return x1 > x0 && y1 > y0;
}

// Draws the object and its children into a surface of their own, applies the colour transform and
// filters to those pixels, then composites the result with blend mode, mask and alpha. Alpha comes
// last and stays out of the kept picture, so a fade can reuse it. Every early return leaves the
// target untouched.
void drawGroup(Ctx& c, const DisplayObject& o, const Matrix& m, const ColorTransform& combined, double alpha,
               const std::string& blend, bool pixelCT, bool isRoot) {
    // The device box of the content, grown by the filters.
    Rectangle content = m.transformRect(o.getBounds(&o));
    if (content.isEmpty() || !std::isfinite(content.x) || !std::isfinite(content.width)) return;
    content.inflate(2, 2);
    Rectangle full = content;
    // Each filter works on the result of the one before, so the box grows through them in the same
    // order.
    for (auto& f : o.filters()) full = f->grow(full);
    // The reach is the growth of both sides together. Content from 100 to 200 that filters grow to
    // 90 to 220 has a reach of 10 + 20 = 30; with a clip of 0 to 150 the surface spans 90 to 180,
    // not the full 220.
    double reachX = std::max(0.0, content.x - full.x) + std::max(0.0, full.right() - content.right());
    double reachY = std::max(0.0, content.y - full.y) + std::max(0.0, full.bottom() - content.bottom());
    int cx0, cy0, cx1, cy1;
    if (!clipBox(c.cr, cx0, cy0, cx1, cy1)) return;
    // Content just outside the clip still glows into it.
    double bx0 = std::max(full.x, cx0 - reachX), by0 = std::max(full.y, cy0 - reachY);
    double bx1 = std::min(full.right(), cx1 + reachX), by1 = std::min(full.bottom(), cy1 + reachY);
    int x0 = int(std::floor(bx0)), y0 = int(std::floor(by0)), x1 = int(std::ceil(bx1)), y1 = int(std::ceil(by1));
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return;
    // The limit is 33554432 pixels, so 8192 by 4096 still passes. The product is taken in 64 bits
    // because two large int sides could overflow.
    if (int64_t(w) * h > int64_t(1) << 25) return;  // a group larger than any screen: nothing sane to draw

    // When the transform is applied per pixel afterwards, the content is drawn in its plain
    // colours; otherwise the transform would act twice.
    const ColorTransform& inner = pixelCT ? IDENTITY_CT : combined;
    uint64_t sig = 0;
    cairo_surface_t* surf = nullptr;
    bool cacheable = c.cache && !c.maskMode;
    const uint64_t version = o.renderVersion();
    const double ownAlpha = o.alpha();
    if (cacheable) {
        Hash hs;
        hashTree(hs, o, isRoot, false);
        // The box belongs to the signature because the picture holds only the part near the clip;
        // after a scroll another part may be needed.
        hs.add(m), hs.add(combined), hs.add(pixelCT), hs.add(x0), hs.add(y0), hs.add(w), hs.add(h), hs.add(c.forceSmooth);
        sig = hs.h;
        auto it = c.cache->entries.find(&o);
        // Entries are keyed by address, and a new object may get the address of a dead one. The
        // life token keeps it from inheriting that picture.
        if (it != c.cache->entries.end() && !it->second.life.expired() && it->second.signature == sig) {
            // Its own version moved by one and its alpha changed: that one change was its alpha.
            render::GroupEntry& e = it->second;
            if (e.version == version || (e.version + 1 == version && e.alpha != ownAlpha)) {
                // Takes a reference of its own, so the destroy at the end is right for both a kept
                // and a new surface.
                surf = cairo_surface_reference(e.surface);
                e.lastUsed = c.cache->frame;
                // The entry follows each step of a fade. From version 7 a change of alpha to
                // version 8 is accepted and stored, so the next one to 9 is again a single step; a
                // jump from 7 to 9 makes the picture anew.
                e.version = version, e.alpha = ownAlpha;
            }
        }
    }
    if (!surf) {
        // Pooled memory: a group made again frame after frame reuses the pages of the last one.
        surf = c.cache ? c.cache->pool.take(w, h) : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (!surf || cairo_surface_status(surf) != CAIRO_STATUS_SUCCESS) {
            if (surf) cairo_surface_destroy(surf);
            return;
        }
        cairo_t* sub = cairo_create(surf);
        if (c.cache) {
            // Known to Cairo as clear, as a picture it makes itself is: its first drawing blends so.
            cairo_set_operator(sub, CAIRO_OPERATOR_CLEAR);
            cairo_paint(sub);
            cairo_set_operator(sub, CAIRO_OPERATOR_OVER);
        }
        // The group's own picture: everything in it may be written directly.
        Ctx sc{sub, c.cache, false, c.forceSmooth, nullptr, {0, 0, w, h},
               {surf, render::Pixels::of(surf), {0, 0, w, h}, {0, 0, w, h}}};
        cairo_translate(sub, -x0, -y0);
        Matrix sm = m;
        // Moves the box's corner to the surface's origin: with x0 = 90 an object placed at 100 is
        // drawn at 10.
        sm.tx -= x0;
        sm.ty -= y0;
        drawContent(sc, o, sm, inner);
        drawChildren(sc, o, sm, inner);
        cairo_destroy(sub);
        // The filters below work on raw memory, so Cairo must finish its drawing first and be told
        // of the changes afterwards.
        cairo_surface_flush(surf);
        render::PixelView pv{reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surf)), w, h,
                             cairo_image_surface_get_stride(surf) / 4};
        // The transform runs before the filters, so a glow or shadow keeps the colour set on the
        // filter.
        if (pixelCT) render::applyColorTransform(pv, combined);
        for (auto& f : o.filters()) render::applyFilterInPlace(pv, *f, {m.tx - x0, m.ty - y0});
        cairo_surface_mark_dirty(surf);
        if (cacheable) {
            auto& e = c.cache->entries[&o];
            // The entry owns one reference to its surface, so the old one is released before it is
            // overwritten.
            if (e.surface) cairo_surface_destroy(e.surface);
            e = {o.lifeToken(), sig, cairo_surface_reference(surf), c.cache->frame, version, ownAlpha};
        }
    }

    cairo_t* cr = c.cr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_operator_t op = CAIRO_OPERATOR_OVER;
    // When no operator is found, as for a layer, op keeps its OVER value.
    if (render::blendOperator(blend, op)) cairo_set_operator(cr, op);
    cairo_set_source_surface(cr, surf, x0, y0);
    Ref<DisplayObject> mask = o.maskRef();
    if (mask && mask.get() != &o) {
        // Only coverage matters for a mask, so its surface holds alpha alone. Its context has no
        // cache and no queue, so the mask is drawn before its pixels are used.
        cairo_surface_t* ms = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* mcr = cairo_create(ms);
        Ctx mc{mcr, nullptr, true, false, nullptr, {0, 0, w, h}, {}};
        // The mask sits where its own chain of parents puts it, seen from this object's space.
        Matrix toLocal = mask->concatenatedMatrix().concat(o.concatenatedMatrix().inverted());
        // Goes from the mask to the object's space and on to the device. With the mask at x 50 and
        // the object at x 20 on the stage, toLocal gives 30; if m puts the object at 200, the mask
        // lands at 230.
        Matrix mm = toLocal.concat(m);
        mm.tx -= x0;
        mm.ty -= y0;
        // Passed as root because mm is already its complete matrix, and so that a mask made
        // invisible still masks.
        drawNode(mc, *mask, mm, IDENTITY_CT, true);
        cairo_destroy(mcr);
        cairo_surface_flush(ms);
        // cairo_mask_surface takes no alpha, so the fade is worked into the mask: at 0.5 a
        // coverage of 255 becomes 128 after rounding.
        if (alpha < 1) {
            unsigned char* d = cairo_image_surface_get_data(ms);
            int stride = cairo_image_surface_get_stride(ms);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) d[y * stride + x] = (unsigned char)(d[y * stride + x] * alpha + 0.5);
            cairo_surface_mark_dirty(ms);
        }
        cairo_mask_surface(cr, ms, x0, y0);
        cairo_surface_destroy(ms);
    } else {
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
    cairo_surface_destroy(surf);
}

// For a root, parent is the finished matrix, and the object's own matrix, visibility, alpha,
// colour transform and blend mode are ignored; its filters and mask still apply.
void drawNode(Ctx& c, const DisplayObject& o, const Matrix& parent, const ColorTransform& acc, bool isRoot) {
    // An object serving as a mask does not appear in the normal walk. It is drawn only while a
    // mask is being made.
    if (!isRoot && (!o.visible() || (o.isMask() && !c.maskMode))) return;
    Matrix m = isRoot ? parent : o.matrix().concat(parent);
    // Squashed to nothing it covers nothing; Cairo would also refuse the matrix for the rest of
    // the picture.
    if (!finiteMatrix(m) || m.a * m.d - m.b * m.c == 0) return;
    // Shape is all that counts in a mask, so alpha, colours, filters, blend modes and nested masks
    // are passed over.
    if (c.maskMode) {
        drawContent(c, o, m, IDENTITY_CT);
        drawChildren(c, o, m, IDENTITY_CT);
        return;
    }
    double alpha = isRoot ? 1 : clamp01(o.alpha());
    if (!std::isfinite(alpha) || alpha <= 0) return;
    const ColorTransform& own = isRoot ? IDENTITY_CT : o.colorTransform();
    const std::string& blend = isRoot ? BlendMode::NORMAL : o.blendMode();
    ColorTransform combined = own.isIdentity() ? acc : acc.concat(own);
    bool kids = hasChildren(o);
    bool isText = dynamic_cast<const TextField*>(&o) != nullptr;
    bool isBitmap = dynamic_cast<const Bitmap*>(&o) != nullptr;
    cairo_operator_t op;
    // Here op is only a throwaway for the test; drawGroup looks the operator up again. A layer has
    // no operator of its own but still needs a group.
    bool specialBlend = render::blendOperator(blend, op) || blend == BlendMode::LAYER;
    // Colours of vector art take the transform directly; anything else needs it per pixel.
    bool pixelCT = (kids || isText || isBitmap) && !combined.isIdentity() &&
                   !(onlyAlpha(combined) && !kids && isBitmap);
    // Fading children one by one would let them show through each other: two opaque children at
    // 0.5 would cover 0.75 where they overlap. As a group they are flattened first and faded once.
    // A bitmap with just an alpha change needs no group, since it is painted with that alpha.
    bool group = !o.filters().empty() || o.mask() || specialBlend || pixelCT || (alpha < 1 && (kids || isText));
    if (!group) {
        ColorTransform leaf = combined;
        leaf.alphaMultiplier *= alpha;  // a leaf's alpha goes into its colours
        drawContent(c, o, m, leaf);
        // The children get combined without this object's alpha. Nothing is lost, because an
        // object with children and an alpha below 1 was made a group above.
        drawChildren(c, o, m, combined);
        return;
    }
    // A queued group runs after this call has returned, so the locals are copied. The object is
    // held by reference and must live until the queue has run.
    emit(c, [&o, m, combined, alpha, blend = std::string(blend), pixelCT, isRoot](Ctx& now) {
        drawGroup(now, o, m, combined, alpha, blend, pixelCT, isRoot);
    });
}

}  // namespace

namespace render {

double drawnAlpha(double alpha, const ColorTransform& ct) { return rgbaOf(0, alpha, ct).a; }

// Uses the same rgbaOf as setColor, so a layered picture gets the same colour as a direct drawing.
LayerPaint colourPaint(uint32_t rgb, double alpha, const ColorTransform& ct) {
    Rgba c = rgbaOf(rgb, alpha, ct);
    return LayerPaint::ofColour(c.r, c.g, c.b, c.a);
}

// Makes the invertibility test of gradientPattern without building a pattern, so a caller can know
// beforehand that the fill would be dropped.
bool gradientDrawable(const GradientFill& g) {
    cairo_matrix_t pm = toCairo(g.matrix);
    return cairo_matrix_invert(&pm) == CAIRO_STATUS_SUCCESS;
}

// The path must have a fill; drawGraphics checks this before the call, and likewise the line for
// drawPathLine.
void drawPathFill(cairo_t* cr, const GraphicsPath& path, const Matrix& m, const ColorTransform& ct, bool maskMode) {
    setMatrix(cr, m);
    addContours(cr, path, true);
    cairo_set_fill_rule(cr, path.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_pattern_t* pat = nullptr;
    if (maskMode) {
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
    } else if (path.fill->gradient) {
        pat = gradientPattern(*path.fill->gradient, ct);
        if (pat) cairo_set_source(cr, pat);
    } else {
        setColor(cr, path.fill->color, path.fill->alpha, ct);
    }
    // Without a pattern the contours are thrown away; left in the context, they would join the
    // next path that is drawn.
    if (pat || maskMode || !path.fill->gradient) cairo_fill(cr);
    else cairo_new_path(cr);
    if (pat) cairo_pattern_destroy(pat);
}

void drawPathLine(cairo_t* cr, const GraphicsPath& path, const Matrix& m, const ColorTransform& ct, bool maskMode) {
    setMatrix(cr, m);
    addContours(cr, path, false);
    double t = path.line->thickness;
    if (t <= 0) {  // hairline: one device pixel whatever the scale
        // Cairo transforms points as they are added, so resetting the matrix after addContours
        // leaves the shape in place and only the pen is measured in device pixels.
        cairo_identity_matrix(cr);
        t = 1;
    }
    cairo_set_line_width(cr, t);
    const LineStyle& ls = *path.line;
    cairo_set_line_cap(cr, ls.cap == LineCap::Butt     ? CAIRO_LINE_CAP_BUTT
                           : ls.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                       : CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, ls.join == LineJoin::Miter   ? CAIRO_LINE_JOIN_MITER
                            : ls.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                         : CAIRO_LINE_JOIN_ROUND);
    cairo_set_miter_limit(cr, kMiterLimit);
    if (maskMode) cairo_set_source_rgba(cr, 0, 0, 0, 1);
    else setColor(cr, path.line->color, path.line->alpha, ct);
    cairo_stroke(cr);
}

void drawVectorAndText(Ctx& c, const Graphics* g, const TextField* tf, const Matrix& m, const ColorTransform& ct) {
    if (g) drawGraphics(c, *g, m, ct);
    if (tf) {
        setMatrix(c.cr, m);
        drawTextField(c.cr, *tf);
    }
}

// Finds out whether the pixels behind a context can be written directly. If not, the result keeps
// its default pixels and boxes, and only the surface is set.
Target Target::of(cairo_t* cr) {
    Target t;
    t.surface = cairo_get_group_target(cr);
    double ox = 0, oy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(t.surface, &ox, &oy);
    cairo_surface_get_device_scale(t.surface, &sx, &sy);
    render::Pixels px = render::Pixels::of(t.surface);
    // With a device offset or scale, device coordinates no longer match pixel positions in memory.
    if (!px.px || ox != 0 || oy != 0 || sx != 1 || sy != 1) return t;
    // The clip in device pixels: one box of whole pixels, or the renderer leaves the pixels to Cairo.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    if (list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles <= 1) {
        Box b;
        if (list->num_rectangles == 1) {
            const cairo_rectangle_t& r = list->rectangles[0];
            b = {int(r.x), int(r.y), int(r.width), int(r.height)};
            // A clip edge at 10.5 becomes 10 as an int and no longer matches. It would need
            // partial coverage, so the pixels are left to Cairo.
            if (b.x != r.x || b.y != r.y || b.w != r.width || b.h != r.height) b = {}, px = {};
        }
        if (px.px) {
            t.px = px;
            t.fast = t.clip = b.intersect({0, 0, px.w, px.h});
        }
    }
    cairo_rectangle_list_destroy(list);
    return t;
}

void drawPictureNow(Ctx& c, const Op& op) {
    if (c.target.direct(op.box)) {
        cairo_surface_flush(c.target.surface);
        writePicture(c.target, op, op.box);
        cairo_surface_mark_dirty(c.target.surface);
    } else {
        drawPicture(c.cr, op, nullptr);
    }
}

// Leaves op untouched when it returns false; drawGroup relies on this to keep its OVER. Names that
// are not in the table count as normal.
bool blendOperator(const std::string& mode, cairo_operator_t& op) {
    if (mode.empty() || mode == BlendMode::NORMAL) return false;  // nearly every object
    static const std::pair<const char*, cairo_operator_t> table[] = {
        {"add", CAIRO_OPERATOR_ADD},         {"multiply", CAIRO_OPERATOR_MULTIPLY},
        {"screen", CAIRO_OPERATOR_SCREEN},   {"erase", CAIRO_OPERATOR_DEST_OUT},
        {"alpha", CAIRO_OPERATOR_DEST_IN},   {"lighten", CAIRO_OPERATOR_LIGHTEN},
        {"darken", CAIRO_OPERATOR_DARKEN},   {"difference", CAIRO_OPERATOR_DIFFERENCE},
        {"overlay", CAIRO_OPERATOR_OVERLAY}, {"hardlight", CAIRO_OPERATOR_HARD_LIGHT},
    };
    for (auto& [name, o] : table)
        if (mode == name) {
            op = o;
            return true;
        }
    return false;
}
}  // namespace render

// The surface shares the bitmap's memory without a copy, so the bitmap must outlive it. The caller
// destroys the surface.
cairo_surface_t* surfaceFor(const BitmapData& bd) {
    // Cairo takes a non-const pointer; sources are only read.
    auto* px = const_cast<uint32_t*>(bd.data());
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px), CAIRO_FORMAT_ARGB32,
                                               bd.width(), bd.height(), bd.width() * 4);
}

namespace {
// The device pixels the stage's area covers whole under the view (none when it turns).
Box innerPixels(const Matrix& view, double w, double h) {
    if (view.b != 0 || view.c != 0) return {};
    // A negative scale swaps the edges, hence the minimum and maximum.
    double x0 = std::min(view.tx, view.tx + view.a * w), x1 = std::max(view.tx, view.tx + view.a * w);
    double y0 = std::min(view.ty, view.ty + view.d * h), y1 = std::max(view.ty, view.ty + view.d * h);
    // Written as a negated test so that NaN fails it too; the limit also keeps the conversions to
    // int in range.
    if (!(std::abs(x0) < 1e6 && std::abs(x1) < 1e6 && std::abs(y0) < 1e6 && std::abs(y1) < 1e6)) return {};
    // Rounds inward, since a partly covered pixel is not covered whole: 10.3 to 20.6 leaves 11 to
    // 20.
    int ix0 = int(std::ceil(x0)), iy0 = int(std::ceil(y0));
    return {ix0, iy0, int(std::floor(x1)) - ix0, int(std::floor(y1)) - iy0};
}
}  // namespace

void renderStage(cairo_t* cr, Stage& stage, const Matrix& view) {
    RenderCache* cache = render::currentCache();
    if (cache) ++cache->frame;
    cairo_save(cr);
    // Taken before the stage's clip is set. A scaled stage may end within a pixel, and Target::of
    // would then give up direct writes; instead the boxes are narrowed below.
    render::Target target = render::Target::of(cr);
    setMatrix(cr, view);
    cairo_rectangle(cr, 0, 0, stage.stageWidth(), stage.stageHeight());
    cairo_clip(cr);
    std::vector<Op> ops;
    // The white page, skipped where opaque pictures cover it.
    Box page;
    int px1 = 0, py1 = 0;
    if (clipBox(cr, page.x, page.y, px1, py1)) page.w = px1 - page.x, page.h = py1 - page.y;
    // The page is queued first so that it lies under everything. It has a box and can be hidden,
    // but it claims no opaque box of its own.
    ops.push_back(Op{nullptr, page, {}, [cr] {
                         cairo_set_source_rgb(cr, 1, 1, 1);
                         cairo_paint(cr);
                     }, nullptr});
    const Box inner = innerPixels(view, stage.stageWidth(), stage.stageHeight());
    target.clip = page;
    target.fast = target.fast.intersect(inner).intersect(page);
    Ctx c{cr, cache, false, false, &ops, page, target};
    // Not passed as root, so the stage's own matrix, alpha and visibility count as well.
    drawNode(c, stage, view, IDENTITY_CT, false);
    // The drawings run here and need the clip set above, so this must come before the restore.
    flushOps(cr, ops, inner, target);
    cairo_restore(cr);
    if (cache) {
        cache->prune();
        // renderAhead works from the view and page of the last frame drawn, and does nothing
        // before there has been one.
        cache->ahead.view = view;
        cache->ahead.page = page;
        cache->ahead.rendered = true;
    }
}

void renderAhead(Stage& stage, int64_t untilNs) {
    RenderCache* cache = render::currentCache();
    if (cache && cache->ahead.rendered)
        render::drawAhead(*cache, stage, cache->ahead.view, cache->ahead.page, untilNs);
}

void renderObject(cairo_t* cr, const DisplayObject& obj, const Matrix& matrix, bool smoothing) {
    cairo_save(cr);
    // Without a queue drawings run at once, and the empty area turns off the outside test. The
    // given matrix replaces the one set on cr, so it must hold the complete placement.
    Ctx c{cr, render::currentCache(), false, smoothing, nullptr, {}, render::Target::of(cr)};
    drawNode(c, obj, matrix, IDENTITY_CT, true);
    cairo_restore(cr);
}

std::shared_ptr<BitmapData> renderToBitmap(Stage& stage, int width, int height) {
    auto bd = std::make_shared<BitmapData>(width, height, true, 0xFFFFFFFF);
    cairo_surface_t* s = surfaceFor(*bd);
    cairo_t* cr = cairo_create(s);
    // Stretches the stage to the bitmap, each axis on its own: a width of 400 for a stage 800 wide
    // gives a scale of 0.5.
    Matrix view{width / stage.stageWidth(), 0, 0, height / stage.stageHeight(), 0, 0};
    renderStage(cr, stage, view);
    cairo_destroy(cr);
    // Cairo's drawing must be in the memory before the surface goes. The bitmap is told of the
    // change last, as its pixels were written behind its back.
    cairo_surface_flush(s);
    cairo_surface_destroy(s);
    bd->touch();
    return bd;
}

std::shared_ptr<BitmapData> renderToBitmap(Stage& stage) {
    return renderToBitmap(stage, int(std::lround(stage.stageWidth())), int(std::lround(stage.stageHeight())));
}

}  // namespace rt
