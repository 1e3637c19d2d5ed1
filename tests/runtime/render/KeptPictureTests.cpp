// The renderer's kept pictures at the pixel level: the compositing gives Cairo's bytes, a
// picture built layer by layer shows exactly as its layers drawn in turn, pooled memory comes
// back cleared; and in the renderer, new art drawn once into its picture, and tiles of art
// much larger than the stage.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <tuple>
#include <cstring>
#include <utility>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Foresight.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Pictures.h"
#include "runtime/render/RenderContext.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

using namespace rt;
using namespace rt::render;

namespace {

cairo_surface_t* image(int w, int h) { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h); }

uint32_t* pixelsOf(cairo_surface_t* s) { return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s)); }

// Copies of a surface's bytes, to compare.
std::vector<uint32_t> bytesOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int n = cairo_image_surface_get_stride(s) / 4 * cairo_image_surface_get_height(s);
    return {pixelsOf(s), pixelsOf(s) + n};
}

}  // namespace

// Every premultiplied source pixel (colour up to its alpha) over destinations of every level:
// the renderer's own compositing and Cairo's agree on every byte.
TEST(KeptPictures, CompositingGivesCairosBytesForEveryPixelPair) {
    std::vector<uint32_t> sources;
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t c = 0; c <= a; ++c) sources.push_back(a << 24 | c << 16 | ((c * 7) % (a + 1)) << 8 | (a - c));
    // Sixteen sources a row (Cairo's pictures are at most 32767 pixels a side).
    const int w = 256 * 16, h = int(sources.size() + 15) / 16;
    sources.resize(size_t(h) * 16, 0);
    auto source = [&](int x, int y) { return sources[size_t(y * 16 + x / 256)]; };
    cairo_surface_t* src = image(w, h);
    cairo_surface_t* viaCairo = image(w, h);
    cairo_surface_t* ours = image(w, h);
    cairo_surface_t* narrow = image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            pixelsOf(src)[y * w + x] = source(x, y);
            // Destinations: every level, with the channels apart (not always a valid premultiplied pixel).
            uint32_t d = uint32_t(x % 256);
            pixelsOf(viaCairo)[y * w + x] = pixelsOf(ours)[y * w + x] = pixelsOf(narrow)[y * w + x] =
                d << 24 | (255 - d) << 16 | d << 8 | (d * 3 % 256);
        }
    cairo_surface_mark_dirty(src);
    cairo_surface_mark_dirty(viaCairo);
    cairo_t* cr = cairo_create(viaCairo);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // In pieces off the vector width, with the widest instructions there are and the narrower ones.
    for (auto [target, wide] : {std::pair{ours, true}, std::pair{narrow, false}}) {
        compositeOver(Pixels::of(target), 3, 0, Pixels::of(src), 3, 0, w - 8, h, wide);
        compositeOver(Pixels::of(target), 0, 0, Pixels::of(src), 0, 0, 3, h, wide);
        compositeOver(Pixels::of(target), w - 5, 0, Pixels::of(src), w - 5, 0, 5, h, wide);
        EXPECT_TRUE(bytesOf(target) == bytesOf(viaCairo)) << (wide ? "wide" : "narrow");
    }
    // One pixel at a time, as the tails of rows are done.
    const uint32_t at5 = uint32_t(5) << 24 | 250u << 16 | 5u << 8 | 15u;
    for (int y = 0; y < h; y += 7)
        for (int x = 5; x < w; x += 256) ASSERT_EQ(overPixel(source(x, y), at5), pixelsOf(viaCairo)[y * w + x]);
    cairo_surface_destroy(src);
    cairo_surface_destroy(viaCairo);
    cairo_surface_destroy(ours);
    cairo_surface_destroy(narrow);
}

// Overlapping see-through and opaque layers, each drawn alone and merged: the picture is what
// Cairo draws into cleared pixels, and its exact showing over a backdrop is what Cairo draws
// straight onto that backdrop, layer after layer.
TEST(KeptPictures, ALayeredPictureShowsExactlyAsItsLayersDrawnInTurn) {
    const int w = 120, h = 90;
    struct Layer {
        double x, y, r, g, b, a;
        bool circle;
    };
    const Layer layers[] = {
        {10.3, 12.7, 0.9, 0.1, 0.2, 0.7, true},  {30.5, 20.2, 0.1, 0.8, 0.3, 0.5, false},
        {44.1, 30.9, 0.2, 0.3, 0.9, 1.0, true},  {20.8, 40.4, 1.0, 1.0, 0.0, 0.35, true},
        {60.25, 15.6, 0.0, 0.0, 0.0, 1.0, false}, {52.6, 44.3, 0.5, 0.2, 0.7, 0.6, true},
    };
    // Drawn in its colour, or (for the layered picture) as coverage alone in opaque black.
    auto drawLayer = [](cairo_t* cr, const Layer& l, bool coverage = false) {
        if (coverage) cairo_set_source_rgba(cr, 0, 0, 0, 1);
        else cairo_set_source_rgba(cr, l.r, l.g, l.b, l.a);
        if (l.circle) {
            cairo_arc(cr, l.x + 20, l.y + 20, 19.6, 0, 6.283185307179586);
            cairo_fill(cr);
        } else {
            cairo_set_line_width(cr, 3.5);
            cairo_move_to(cr, l.x, l.y);
            cairo_line_to(cr, l.x + 45.5, l.y + 30.25);
            cairo_line_to(cr, l.x + 5.5, l.y + 37.75);
            cairo_stroke(cr);
        }
    };
    auto backdrop = [&](cairo_surface_t* s) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint32_t a = 120 + uint32_t(x + y) % 136, c = uint32_t(x * 3 + y) % (a + 1);
                pixelsOf(s)[y * w + x] = a << 24 | c << 16 | (a - c) << 8 | c / 2;
            }
        cairo_surface_mark_dirty(s);
    };

    cairo_surface_t* straight = image(w, h);
    backdrop(straight);
    cairo_surface_t* kept = image(w, h);  // what a picture drawn by Cairo in one go holds
    cairo_t* a = cairo_create(straight);
    cairo_t* b = cairo_create(kept);
    for (auto& l : layers) drawLayer(a, l), drawLayer(b, l);
    cairo_destroy(a);
    cairo_destroy(b);

    cairo_surface_t* picture = image(w, h);
    // Each layer's coverage, a byte a pixel; cleared by the stack as it merges it.
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    const int stride = cairo_image_surface_get_stride(layer);
    LayerScratch scratch;
    LayerStack stack(Pixels::of(picture), scratch);
    bool first = true;
    for (auto& l : layers) {
        cairo_t* cr = cairo_create(layer);
        drawLayer(cr, l, true);
        cairo_destroy(cr);
        cairo_surface_flush(layer);
        LayerPaint paint = LayerPaint::ofColour(l.r, l.g, l.b, l.a);
        paint.onClear = std::exchange(first, false);  // kept was made by Cairo, known to be clear
        stack.addCoverage(cairo_image_surface_get_data(layer), stride, {0, 0, w, h}, paint);
        cairo_surface_mark_dirty(layer);
    }
    EXPECT_FALSE(stack.blank());
    Mixed mixed = stack.finish();
    EXPECT_FALSE(mixed.empty());  // the circles overlap at their soft edges
    EXPECT_TRUE(bytesOf(picture) == bytesOf(kept));
    for (int i = 0; i < stride * h; ++i) ASSERT_EQ(cairo_image_surface_get_data(layer)[i], 0);  // cleared as merged

    cairo_surface_t* shown = image(w, h);
    backdrop(shown);
    compositeLayered(Pixels::of(shown), 0, 0, Pixels::of(picture), mixed, {0, 0, w, h});
    EXPECT_TRUE(bytesOf(shown) == bytesOf(straight));
    // Composited plainly the picture is off by a level here and there: what the mixed pixels are for.
    cairo_surface_t* plain = image(w, h);
    backdrop(plain);
    compositeOver(Pixels::of(plain), 0, 0, Pixels::of(picture), 0, 0, w, h);
    EXPECT_FALSE(bytesOf(plain) == bytesOf(straight));
    // Cut by a clip, only the pixels inside change.
    cairo_surface_t* clipped = image(w, h);
    backdrop(clipped);
    auto before = bytesOf(clipped);
    compositeLayered(Pixels::of(clipped), 0, 0, Pixels::of(picture), mixed, {40, 30, 30, 20});
    auto after = bytesOf(clipped), want = bytesOf(straight);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool inside = x >= 40 && x < 70 && y >= 30 && y < 50;
            ASSERT_EQ(after[size_t(y * w + x)], inside ? want[size_t(y * w + x)] : before[size_t(y * w + x)])
                << x << "," << y;
        }
    for (auto* s : {straight, kept, picture, layer, shown, plain, clipped}) cairo_surface_destroy(s);
}

TEST(KeptPictures, PooledMemoryComesBackClearedAndOutlivesThePool) {
    cairo_surface_t* late = nullptr;
    {
        PicturePool pool;
        cairo_surface_t* s = pool.take(64, 32);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(cairo_image_surface_get_width(s), 64);
        std::memset(pixelsOf(s), 0xAB, 64 * 32 * 4);
        cairo_surface_destroy(s);
        EXPECT_GE(pool.freeBytes(), 64 * 32 * 4);
        // A picture of about that size reuses the memory, cleared.
        cairo_surface_t* again = pool.take(60, 33);
        EXPECT_EQ(pool.reused(), 1);
        EXPECT_EQ(pool.freeBytes(), 0);
        for (int i = 0; i < 60 * 33; ++i) ASSERT_EQ(pixelsOf(again)[i], 0u);
        cairo_surface_destroy(again);
        // One far larger does not take a small buffer.
        cairo_surface_t* big = pool.take(640, 480);
        EXPECT_EQ(pool.reused(), 1);
        cairo_surface_destroy(big);
        // Memory not asked for again goes back to the system after a while.
        for (int i = 0; i < 1000; ++i) pool.endFrame();
        EXPECT_EQ(pool.freeBytes(), 0);
        EXPECT_EQ(pool.take(0, 10), nullptr);
        late = pool.take(16, 16);
    }
    // Still usable after the pool is gone; its memory is freed with it.
    pixelsOf(late)[0] = 0xFFFFFFFF;
    cairo_surface_destroy(late);
}

// In the waits the pool keeps one view-sized picture's memory faulted in and free, over as many
// waits as it takes: a screen's new backdrop takes it instead of fresh pages. It makes none
// while memory of that size is free.
TEST(KeptPictures, ThePoolKeepsAViewSizedPicturesMemoryReadyInTheWaits) {
    PicturePool pool;
    const int64_t view = 1280 * 768;
    EXPECT_FALSE(pool.prepareSpare(view, 0));  // no time: begun, not ready
    EXPECT_EQ(pool.freeBytes(), 0);
    EXPECT_TRUE(pool.prepareSpare(view, std::numeric_limits<int64_t>::max()));
    const int64_t spare = pool.freeBytes();
    EXPECT_GE(spare, view * 4);
    for (auto [w, h] : {std::pair{1290, 772}, std::pair{1284, 811}}) {
        cairo_surface_t* backdrop = pool.take(w, h);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(pool.fresh(), 0) << w << "x" << h;
        for (int i = 0; i < w * h; ++i) ASSERT_EQ(pixelsOf(backdrop)[i], 0u);
        std::memset(pixelsOf(backdrop), 0xAB, size_t(w) * h * 4);
        cairo_surface_destroy(backdrop);  // back to the pool: free memory of that size again
        EXPECT_TRUE(pool.prepareSpare(view, std::numeric_limits<int64_t>::max()));
        EXPECT_EQ(pool.freeBytes(), spare) << "none made beside free memory of that size";
    }
    // Taken and kept, it is made again.
    cairo_surface_t* kept = pool.take(1280, 768);
    EXPECT_EQ(pool.freeBytes(), 0);
    EXPECT_TRUE(pool.prepareSpare(view, std::numeric_limits<int64_t>::max()));
    EXPECT_EQ(pool.freeBytes(), spare);
    cairo_surface_destroy(kept);
    // A small picture leaves it be.
    cairo_surface_destroy(pool.take(64, 64));
    EXPECT_EQ(pool.fresh(), 1);
}

// A window's frame takes memory in large pages: it is cleared and usable to its last pixel,
// whether its last large page is rounded up (1280 x 768) or its tail left in small pages
// (1100 x 500). Large pictures from the pool are too, and come back cleared.
TEST(KeptPictures, LargePicturesAndFramesAreClearedToTheirLastPixel) {
    for (auto [w, h] : {std::pair{1280, 768}, std::pair{1100, 500}, std::pair{700, 600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const size_t n = size_t(w) * size_t(h);
        auto cleared = [&](cairo_surface_t* s) {
            EXPECT_EQ(cairo_image_surface_get_width(s), w);
            EXPECT_EQ(cairo_image_surface_get_stride(s), w * 4);
            uint32_t* px = pixelsOf(s);
            for (size_t i = 0; i < n; ++i)
                if (px[i]) return false;
            return true;
        };
        cairo_surface_t* frame = frameSurface(w, h);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(cleared(frame));
        std::memset(pixelsOf(frame), 0xAB, n * 4);
        cairo_surface_destroy(frame);

        PicturePool pool;
        cairo_surface_t* s = pool.take(w, h);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(cleared(s));
        std::memset(pixelsOf(s), 0xAB, n * 4);
        cairo_surface_destroy(s);
        cairo_surface_t* again = pool.take(w, h);
        EXPECT_EQ(pool.reused(), 1);
        EXPECT_TRUE(cleared(again));
        cairo_surface_destroy(again);
    }
    EXPECT_EQ(frameSurface(0, 10), nullptr);
}

// --- in the renderer

namespace {

// Art with what the game's art has: an opaque fill with an outline, a see-through fill over it,
// a hairline; shifted by `tone` so that each tone is art of its own.
void paintArt(Graphics& g, uint32_t tone) {
    g.clear();
    g.lineStyle(3, 0x203040 + tone);
    g.beginFill(0xC04060 + tone);
    g.drawRoundRect(0, 0, 160, 90, 24);
    g.endFill();
    g.lineStyle(NAN);
    g.beginFill(0x40A0E0 + tone, 0.55);
    g.drawEllipse(60, 30, 140, 80);
    g.endFill();
    g.lineStyle(0, 0x000000 + tone);
    g.moveTo(10, 100);
    g.lineTo(120, 130);
    g.lineTo(190, 95);
}

Ref<Shape> artAt(double x, double y, uint32_t tone) {
    auto s = make<Shape>();
    paintArt(s->graphics(), tone);
    s->setX(x);
    s->setY(y);
    return s;
}

std::vector<uint32_t> pixelsOf(const BitmapData& bd) {
    return {bd.data(), bd.data() + size_t(bd.width()) * size_t(bd.height())};
}

int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tol) {
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        for (int s = 0; s < 32; s += 8)
            if (std::abs(int((a[i] >> s) & 0xFF) - int((b[i] >> s) & 0xFF)) > tol) {
                ++n;
                break;
            }
    return n;
}

// The stage as drawing every shape straight gives it: art that changes from one frame to the
// next, to art not seen before, is drawn straight, not kept.
std::vector<uint32_t> drawnStraight(const std::function<void(Stage&, uint32_t tone)>& scene) {
    Runtime rt;
    scene(rt.stage(), 0);
    std::vector<std::pair<Shape*, Graphics>> art;
    for (int i = 0; i < rt.stage().numChildren(); ++i)
        if (auto* s = dynamic_cast<Shape*>(rt.stage().getChildAt(i).get())) {
            art.emplace_back(s, s->graphics());
            s->graphics().clear();
            s->graphics().beginFill(0x123456);
            s->graphics().drawRect(0, 0, 3, 3);
        }
    renderToBitmap(rt.stage());
    for (auto& [s, g] : art) s->graphics() = g;
    return pixelsOf(*renderToBitmap(rt.stage()));
}
// A fresh runtime's first frame of the scene, which must be what drawing it straight gives.
render::KeptStats firstFrameIsStraight(Runtime& rt, const std::function<void(Stage&, uint32_t tone)>& scene) {
    const auto straight = drawnStraight(scene);
    scene(rt.stage(), 0);
    EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), straight, 0), 0);
    return render::keptStats();
}

}  // namespace

// New art is drawn once, into its kept picture, and shown from it on the frame it appears:
// exactly what drawing it straight gives, byte for byte; from the next frame the picture is
// shown as it is, a level or two off at soft edges at most.
TEST(KeptPictures, NewArtIsDrawnOnceAndShownExactlyOnItsFirstFrame) {
    auto scene = [](Stage& stage, uint32_t tone) {
        auto back = make<Shape>();
        back->graphics().beginFill(0xF0E0C0 + tone);
        back->graphics().drawRect(0, 0, 1280, 768);
        back->graphics().endFill();
        stage.addChild(back);
        stage.addChild(artAt(100.3, 80.6, tone));
        auto turned = artAt(500.5, 200.25, tone);
        turned->setRotation(17);
        turned->setScaleX(1.3);
        stage.addChild(turned);
        auto faded = artAt(300.75, 400.5, tone);
        faded->setAlpha(0.6);
        stage.addChild(faded);
    };
    const auto straight = drawnStraight(scene);

    Runtime rt;
    scene(rt.stage(), 0);
    auto first = pixelsOf(*renderToBitmap(rt.stage()));
    EXPECT_EQ(differing(first, straight, 0), 0);
    EXPECT_EQ(render::keptStats().tiles, 4u);  // each drawing is in its picture already
    auto second = pixelsOf(*renderToBitmap(rt.stage()));
    EXPECT_EQ(differing(second, straight, 2), 0);
    EXPECT_EQ(render::keptStats().tiles, 4u);
}

// A backdrop's art laid over its own opaque sky (a rectangle of an opaque colour or gradient)
// is drawn straight into its picture; over a sky that is not opaque it goes layer by layer.
// Either way the first frame is what drawing it straight gives, over whatever lies below.
TEST(KeptPictures, ArtOverItsOwnOpaqueBackdropIsShownExactly) {
    struct Row {
        const char* name;
        bool gradient;
        double alpha;  // of the sky's second colour or stop
    };
    for (const Row& row : {Row{"opaque gradient", true, 1}, Row{"see-through stop", true, 0.7},
                           Row{"opaque colour", false, 1}, Row{"see-through colour", false, 0.7}}) {
        SCOPED_TRACE(row.name);
        auto scene = [&](Stage& stage, uint32_t tone) {
            auto under = make<Shape>();  // seen through a sky that is not opaque
            under->graphics().beginFill(0x30C050 + tone);
            under->graphics().drawEllipse(0, 0, 1280, 768);
            under->graphics().endFill();
            stage.addChild(under);
            auto back = make<Shape>();
            Graphics& g = back->graphics();
            if (row.gradient) {
                GradientFill sky{false, {0x6090F0 + tone, 0xF0F0FF}, {1, row.alpha}, {0, 255},
                                 GradientFill::linearBox(0, 0, 0, 600)};
                g.beginGradientFill(sky);
            } else {
                g.beginFill(0x6090F0 + tone, row.alpha);
            }
            g.drawRect(0, 0, 900, 600);
            g.endFill();
            // Hills, a see-through cloud and an outlined sun, all on the sky.
            g.beginGradientFill({true, {0xFFF080, 0xF0A020}, {1, 0.4}, {0, 255}, GradientFill::radialBox(700, 120, 90, 90)});
            g.drawCircle(700, 120, 80);
            g.endFill();
            g.lineStyle(3, 0x205020 + tone);
            g.beginFill(0x50A040 + tone);
            g.drawEllipse(40, 380, 600, 300);
            g.endFill();
            g.lineStyle(NAN);
            g.beginFill(0xFFFFFF, 0.6);
            g.drawEllipse(200, 90, 260, 90);
            g.endFill();
            back->setX(150.4);
            back->setY(60.7);
            stage.addChild(back);
        };
        const auto straight = drawnStraight(scene);
        Runtime rt;
        firstFrameIsStraight(rt, scene);
        EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), straight, 2), 0);
    }
}

// Leaves that draw the same art the same way share one picture; art that comes back (a new
// object with the same drawing at the same part of a pixel) is shown from it, exactly, without
// being drawn again.
TEST(KeptPictures, TheSameArtIsKeptOnceAndShownAgainWithoutDrawing) {
    auto scene = [](Stage& stage, uint32_t tone) {
        stage.addChild(artAt(40.5, 30.25, tone));
        stage.addChild(artAt(640.5, 300.25, tone));  // the same, whole pixels away
    };
    const auto straight = drawnStraight(scene);
    Runtime rt;
    auto kept = firstFrameIsStraight(rt, scene);
    EXPECT_EQ(kept.arts, 1u);
    EXPECT_EQ(kept.tiles, 1u);

    // Both go; new objects with the same art come back a few frames later.
    rt.stage().removeChildren();
    for (int i = 0; i < 5; ++i) renderToBitmap(rt.stage());
    scene(rt.stage(), 0);
    EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), straight, 0), 0);
    EXPECT_EQ(render::keptStats().tiles, 1u);
    EXPECT_EQ(render::keptStats().fresh, kept.fresh);  // no new picture was made
}

// Off the stage (BitmapData.draw), art is drawn straight and not kept, unless it is drawn again
// soon after (within a second's ticks); all drawings give the same bytes.
TEST(KeptPictures, ArtDrawnOffTheStageIsKeptWhenDrawnAgainSoon) {
    Runtime rt;
    Matrix at{1, 0, 0, 1, 10.5, 20.25};
    auto drawn = [&](uint32_t tone) {
        auto bd = std::make_shared<BitmapData>(240, 180, true, 0);
        bd->draw(*artAt(0, 0, tone), &at);
        return pixelsOf(*bd);
    };
    auto first = drawn(0);
    EXPECT_EQ(render::keptStats().tiles, 0u);
    auto second = drawn(0);
    EXPECT_EQ(render::keptStats().tiles, 1u);
    EXPECT_EQ(differing(first, second, 0), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), 0u), long(first.size()));  // something was drawn

    // Other art, drawn now and then (a snapshot every few seconds), is drawn straight each time.
    auto once = drawn(0x102030);
    for (uint64_t i = 0; i <= render::RenderCache::SEEN_AGAIN; ++i) rt.tick();
    auto later = drawn(0x102030);
    EXPECT_EQ(render::keptStats().tiles, 1u);
    EXPECT_EQ(differing(once, later, 0), 0);
}

// Art far larger than the view is kept in tiles the size of the view, drawn as they come into
// view: the first frame holds one tile, exact; scrolling by whole pixels draws the next.
// Scenery 6000 pixels wide: a band and sixty circles, from a part of a pixel left of the stage.
void addScenery(Stage& stage, uint32_t tone) {
    auto s = make<Shape>();
    auto& g = s->graphics();
    g.beginFill(0x80C080 + tone);
    g.drawRect(0, 0, 6000, 300);
    g.endFill();
    for (int i = 0; i < 60; ++i) {
        g.lineStyle(4, 0x305030 + tone);
        g.beginFill(0x60A040 + tone);
        g.drawCircle(50 + i * 100, 150 + (i % 3) * 30, 40);
        g.endFill();
    }
    s->setX(-10.5);
    s->setY(200.25);
    stage.addChild(s);
}

TEST(KeptPictures, SceneryFarLargerThanTheViewIsKeptInTilesDrawnAsTheyComeIntoView) {
    auto scenery = addScenery;
    Runtime rt;
    auto kept = firstFrameIsStraight(rt, scenery);
    EXPECT_EQ(kept.tiles, 1u);
    EXPECT_LE(kept.pixels, 1280 * 310);  // one tile, not 6000 pixels wide

    // Half a screen on, the next tile comes into view.
    auto s = rt.stage().getChildAt(0);
    s->setX(s->x() - 640);
    auto moved = pixelsOf(*renderToBitmap(rt.stage()));
    EXPECT_EQ(render::keptStats().tiles, 2u);
    EXPECT_LE(render::keptStats().pixels, 2 * 1280 * 310);
    const auto straightMoved = drawnStraight([&](Stage& stage, uint32_t tone) {
        scenery(stage, tone);
        stage.getChildAt(0)->setX(-650.5);
    });
    EXPECT_EQ(differing(moved, straightMoved, 2), 0);
}

// In the wait between frames, the tiles next to those in view are drawn ahead: scrolled on by
// a view, the scenery takes no new picture and shows what drawing the tile then gives.
TEST(KeptPictures, SceneryTilesNextToTheViewAreDrawnAheadInTheWait) {
    auto scrolled = [](Runtime& rt, bool ahead) {
        addScenery(rt.stage(), 0);
        renderToBitmap(rt.stage());
        auto s = rt.stage().getChildAt(0);
        s->setX(-650.5);
        renderToBitmap(rt.stage());
        if (ahead) renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
        const auto before = render::keptStats();
        s->setX(s->x() - 1280);
        auto shown = pixelsOf(*renderToBitmap(rt.stage()));
        return std::make_tuple(before, render::keptStats(), shown);
    };
    std::vector<uint32_t> expected;
    {
        Runtime plain;
        auto [before, after, shown] = scrolled(plain, false);
        EXPECT_EQ(after.tiles, before.tiles + 1);
        expected = shown;
    }
    Runtime rt;
    auto [before, after, shown] = scrolled(rt, true);
    EXPECT_EQ(before.tiles, 4u);  // the next tile each way (on the left a strip before the grid's first line)
    EXPECT_EQ(after.tiles, before.tiles);
    EXPECT_EQ(after.fresh, before.fresh);
    EXPECT_EQ(shown, expected);
}

// The memory of pictures that are gone makes the next ones.
TEST(KeptPictures, PicturesOfArtThatWentGiveTheirMemoryToTheNext) {
    Runtime rt;
    rt.stage().addChild(artAt(100, 100, 0));
    renderToBitmap(rt.stage());
    rt.stage().removeChildren();
    // Once the art has gone a while (a minute of frames), its picture is dropped; new art takes
    // the memory. The empty frames between are drawn small.
    for (int i = 0; i < int(RenderCache::ART_KEPT) + 100; ++i) renderToBitmap(rt.stage(), 16, 16);
    auto before = render::keptStats();
    EXPECT_EQ(before.tiles, 0u);
    rt.stage().addChild(artAt(100, 100, 7));
    renderToBitmap(rt.stage());
    auto after = render::keptStats();
    EXPECT_EQ(after.reused, before.reused + 1);
    EXPECT_EQ(after.fresh, before.fresh);
}

// Pictures are shared by what the art is: drawings that differ only in a gradient's colours or
// place, or in a line's ends or joins, each keep a picture of their own and show their own pixels.
TEST(KeptPictures, ArtDifferingOnlyInGradientOrLineStyleIsNeverShared) {
    auto gradient = [](uint32_t to, double at) {
        auto s = make<Shape>();
        GradientFill g;
        g.colors = {0xFF0000, to};
        g.alphas = {1, 1};
        g.ratios = {0, 255};
        g.matrix = Matrix{100 / 1638.4, 0, 0, 1, at, 0};
        s->graphics().beginGradientFill(g);
        s->graphics().drawRect(0, 0, 100, 20);
        s->graphics().endFill();
        return s;
    };
    auto stroke = [](LineCap cap, LineJoin join) {
        auto s = make<Shape>();
        s->graphics().lineStyle(12, 0x000000, 1, cap, join);
        s->graphics().moveTo(10, 40);
        s->graphics().lineTo(50, 10);
        s->graphics().lineTo(90, 40);
        return s;
    };
    Runtime rt;
    std::vector<Ref<Shape>> shapes = {gradient(0x0000FF, 50), gradient(0x00FF00, 50), gradient(0x0000FF, 30),
                                      gradient(0x0000FF, 50),  // the first again: shares its picture
                                      stroke(LineCap::Round, LineJoin::Round), stroke(LineCap::Butt, LineJoin::Round),
                                      stroke(LineCap::Round, LineJoin::Miter)};
    for (size_t i = 0; i < shapes.size(); ++i) {
        shapes[i]->setX(double(i % 4) * 150 + 10);
        shapes[i]->setY(double(i / 4) * 150 + 10);
        rt.stage().addChild(shapes[i]);
    }
    renderToBitmap(rt.stage());
    auto frame = renderToBitmap(rt.stage());
    EXPECT_EQ(render::keptStats().arts, 6u);
    auto at = [&](int x, int y) { return frame->getPixel32(x, y); };
    EXPECT_GT(int(at(10 + 95, 20) & 0xFF), 200);          // blue end
    EXPECT_GT(int((at(160 + 95, 20) >> 8) & 0xFF), 200);  // green end
    EXPECT_LT(int((at(310 + 85, 20) >> 16) & 0xFF), 10);  // moved left: all blue where the first is not yet
    EXPECT_GT(int((at(10 + 85, 20) >> 16) & 0xFF), 25);
    EXPECT_EQ(at(460 + 95, 20), at(10 + 95, 20));
    // Round and square line ends past the first point; a miter's point above the corner.
    EXPECT_LT(int(at(10 + 6, 160 + 40) & 0xFF), 128);
    EXPECT_GT(int(at(160 + 6, 160 + 40) & 0xFF), 128);
    EXPECT_LT(int(at(310 + 50, 160 + 3) & 0xFF), 128);
    EXPECT_GT(int(at(10 + 50, 160 + 3) & 0xFF), 128);
}

// A fading group (a container or text field of alpha below 1) keeps its picture while only its
// alpha changes; a change made with the alpha in the same frame, in its content or its own
// text, draws it again. Every frame shows what a fresh runtime shows (its art's soft edges a
// level or two off, as any picture shown again).
TEST(KeptPictures, AFadingGroupKeepsItsPictureUntilMoreThanItsAlphaChanges) {
    auto scene = [](Stage& stage, uint32_t) {
        auto box = make<Sprite>();
        box->addChild(artAt(0, 0, 0));
        box->addChild(artAt(40.5, 20.25, 3));
        box->setX(100);
        box->setY(50);
        stage.addChild(box);
        auto label = make<TextField>();
        label->setFieldSize(300, 40);
        label->setText("fade");
        label->setX(500);
        label->setY(60);
        stage.addChild(label);
    };
    struct Step {
        const char* what;
        std::function<void(Stage&)> change;
        bool drawnAgain;
    };
    auto box = [](Stage& s) { return s.getChildAt(0); };
    auto label = [](Stage& s) { return std::dynamic_pointer_cast<TextField>(s.getChildAt(1)); };
    const std::vector<Step> steps = {
        {"both fade in", [&](Stage& s) { box(s)->setAlpha(0.8), label(s)->setAlpha(0.8); }, true},
        {"alpha alone", [&](Stage& s) { box(s)->setAlpha(0.5), label(s)->setAlpha(0.5); }, false},
        {"a child moves too",
         [&](Stage& s) {
             box(s)->setAlpha(0.4);
             std::dynamic_pointer_cast<Sprite>(box(s))->getChildAt(1)->setX(60.5);
         },
         true},
        {"the text's format too",
         [&](Stage& s) {
             TextFormat bold;
             bold.bold = true;
             label(s)->setTextFormat(bold);
             label(s)->setAlpha(0.3);
         },
         true},
    };
    // What a fresh runtime shows after each step.
    std::vector<std::vector<uint32_t>> expected;
    for (size_t k = 0; k < steps.size(); ++k) {
        Runtime fresh;
        scene(fresh.stage(), 0);
        for (size_t i = 0; i <= k; ++i) steps[i].change(fresh.stage());
        expected.push_back(pixelsOf(*renderToBitmap(fresh.stage())));
    }
    Runtime rt;
    scene(rt.stage(), 0);
    renderToBitmap(rt.stage());
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE(steps[k].what);
        steps[k].change(rt.stage());
        auto before = render::keptStats();
        auto frame = pixelsOf(*renderToBitmap(rt.stage()));
        auto after = render::keptStats();
        EXPECT_EQ(after.fresh + after.reused > before.fresh + before.reused, steps[k].drawnAgain);
        EXPECT_EQ(differing(frame, expected[k], 2), 0);
    }
}

namespace {

// What the second screen brings in: a backdrop of overlapping see-through circles, large
// enough to be worth drawing ahead; a small figure whose cost is in its outline (a thick line
// of many points, round joins), worth it too; scenery far wider than the view (a race track),
// kept in tiles; or one small square, quick to draw when shown.
enum class Art { Large, Outlined, Scenery, Quick };

// A clip of two screens: frame "a" empty, frame "b" bringing in the art.
std::string screensLibrary(Art kind) {
    std::string art;
    if (kind == Art::Large) {
        for (int i = 0; i < 24; ++i) {
            if (i) art += ",";
            art += "{\"circle\": [" + std::to_string(60 + 50 * i) + ", " + std::to_string(200 + 15 * (i % 7)) +
                   ", 190], \"fill\": \"#" + (i % 2 ? std::string("3d85c6") : std::string("e69138")) +
                   "\", \"fillAlpha\": 0.6, \"lineColor\": \"#20124d\", \"lineWidth\": 3}";
        }
    } else if (kind == Art::Outlined) {
        art = R"({"line": [)";
        for (int i = 0; i < 1500; ++i)
            art += (i ? ", [" : "[") + std::to_string(i % 150) + ", " + std::to_string((i * 37) % 150) + "]";
        art += R"(], "lineColor": "#20124d", "lineWidth": 6})";
    } else if (kind == Art::Scenery) {
        art = R"({"rect": [0, 0, 6000, 300], "fill": "#6aa84f"})";
        for (int i = 0; i < 60; ++i)
            art += R"(, {"circle": [)" + std::to_string(50 + 100 * i) + ", " + std::to_string(150 + 30 * (i % 3)) +
                   R"(, 40], "fill": "#38761d", "lineColor": "#274e13", "lineWidth": 4})";
    } else {
        art = R"({"rect": [0, 0, 12, 12], "fill": "#e69138"})";
    }
    return R"({"symbols": {
      "Screens": {"totalFrames": 2, "labels": {"a": 1, "b": 2}, "actions": {"1": ["stop"]},
                  "children": [{"name": "back", "symbol": "Backdrop", "first": 2, "last": 2, "x": 20.5, "y": 10.25}]},
      "Backdrop": {"kind": "sprite", "art": [)" + art + "]}}}";
}

Ref<MovieClip> screensOnStage(Runtime& rt, Art kind) {
    rt.library().loadJson(screensLibrary(kind), "screens.json");
    auto clip = std::dynamic_pointer_cast<MovieClip>(rt.library().create("Screens", "screens"));
    rt.stage().addChild(clip);
    return clip;
}

}  // namespace

// In the wait between frames, the art of a screen the stage's clip may show next is drawn into
// its kept picture from the library alone: the screen's first frame then takes no new picture
// and shows exactly what a fresh runtime draws for it. Art of few pixels counts by its outline;
// scenery far wider than the view has the tiles it shows on that frame drawn, cut as its leaf
// cuts them.
TEST(KeptPictures, AScreensArtDrawnAheadShowsExactlyAsDrawingItThen) {
    for (Art kind : {Art::Large, Art::Outlined, Art::Scenery}) {
        SCOPED_TRACE(kind == Art::Large ? "large" : kind == Art::Outlined ? "outlined" : "scenery");
        Runtime fresh;
        screensOnStage(fresh, kind)->gotoAndStop("b");
        const auto expected = pixelsOf(*renderToBitmap(fresh.stage()));

        Runtime rt;
        auto clip = screensOnStage(rt, kind);
        renderToBitmap(rt.stage());
        const auto before = render::keptStats();
        renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
        const auto ahead = render::keptStats();
        EXPECT_EQ(ahead.arts, before.arts + 1);
        clip->gotoAndStop("b");
        EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), expected, 0), 0);
        EXPECT_EQ(render::keptStats().tiles, ahead.tiles);  // no picture drawn for the screen
        EXPECT_EQ(render::keptStats().fresh, ahead.fresh);
    }
}

// A screen that comes in unforeseen (game code adds it; its art is drawn on its frame) is
// looked over within a few frames once nothing else is left to draw, not at the next regular
// look: the art its clip shows next (a transition a tap starts) is drawn ahead while the child
// looks at the screen, and shows exactly as a fresh runtime draws it, with no new picture.
TEST(KeptPictures, AScreenThatCameInUnforeseenIsLookedOverSoonAfter) {
    // The screen's own art, on whole pixels: shown the same on any frame.
    auto panel = [] {
        auto s = make<Shape>();
        s->graphics().beginFill(0x336699);
        s->graphics().drawRect(900, 500, 120, 80);
        return s;
    };
    Runtime fresh;
    screensOnStage(fresh, Art::Large)->gotoAndStop("b");
    fresh.stage().addChild(panel());
    const auto expected = pixelsOf(*renderToBitmap(fresh.stage()));

    Runtime rt;
    renderToBitmap(rt.stage());
    renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());  // the regular look: nothing there yet
    auto clip = screensOnStage(rt, Art::Large);
    rt.stage().addChild(panel());
    const auto before = render::keptStats();
    int frames = 0;
    // Well before the next regular look, 15 frames after the last.
    while (render::keptStats().arts < before.arts + 2 && frames < 10) {
        renderToBitmap(rt.stage());
        renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
        ++frames;
    }
    const auto ahead = render::keptStats();
    EXPECT_EQ(ahead.arts, before.arts + 2);  // the screen's own art, and its next frame's drawn ahead
    clip->gotoAndStop("b");
    EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), expected, 0), 0);
    EXPECT_EQ(render::keptStats().fresh, ahead.fresh);
}

// A figure the game moves home by code (a tween) is foretold where it comes to rest once the
// game says so: its parts' art there is drawn ahead as it stands now, and its resting frame
// shows exactly what a fresh runtime draws, with no new picture. Untold, nothing is drawn.
TEST(KeptPictures, AFigureToldToComeToRestIsDrawnAheadWhereItStops) {
    // A part worth drawing ahead: overlapping see-through circles with outlines.
    auto part = [](double x, double y, uint32_t tone) {
        auto s = make<Shape>();
        for (int i = 0; i < 12; ++i) {
            s->graphics().lineStyle(3, 0x20124d + tone);
            s->graphics().beginFill(0x3d85c6 + tone * i, 0.6);
            s->graphics().drawCircle(40.0 * i, 15.0 * (i % 5), 110);
            s->graphics().endFill();
        }
        s->setX(x);
        s->setY(y);
        return s;
    };
    // A figure of two parts under a holder, as a show screen places its figures.
    auto figureOn = [&part](Runtime& rt) {
        auto holder = make<Sprite>();
        holder->setX(40);
        auto figure = make<Sprite>();
        figure->setX(300.25);
        figure->setY(120);
        figure->setScaleX(0.85);
        figure->setScaleY(0.85);
        figure->addChild(part(120, 130, 0));
        auto legs = part(200, 260, 0x10);
        legs->setScaleX(1.5);
        figure->addChild(legs);
        holder->addChild(figure);
        rt.stage().addChild(holder);
        return figure;
    };
    auto drawnAt = [&figureOn](double x) {
        Runtime fresh;
        figureOn(fresh)->setX(x);
        return pixelsOf(*renderToBitmap(fresh.stage()));
    };
    const auto expected = drawnAt(300.25);
    const auto onItsWay = drawnAt(260.25);

    // Gone: told, then taken away and let go before the foresight walks it. On its way: first in
    // view parts of a pixel off where it stops (260.6), it shows its pictures of rest at the
    // nearest whole pixel (as at 260.25), then at rest, making none, as pictures are shown from
    // their second frame on (a level or two off at soft edges).
    for (const char* run : {"told", "untold", "gone", "on its way"}) {
        SCOPED_TRACE(run);
        const bool told = run != std::string("untold"), gone = run == std::string("gone");
        const bool onWay = run == std::string("on its way");
        Runtime rt;
        auto figure = figureOn(rt);
        const Matrix home = figure->matrix();
        figure->setX(1700);  // off the stage, on its way in
        if (told) rt.foresight().comesToRest(*figure, home);
        renderToBitmap(rt.stage());
        if (gone) {
            figure->parent()->removeChild(figure);
            figure.reset();
        }
        const auto before = render::keptStats();
        renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
        const auto ahead = render::keptStats();
        EXPECT_EQ(ahead.arts, before.arts + (told && !gone ? 2 : 0));
        if (gone) continue;
        if (onWay) {
            figure->setX(260.6);
            EXPECT_TRUE(rt.foresight().onItsWay(*figure->getChildAt(1)));
            EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), onItsWay, 2), 0);
        }
        figure->setX(300.25);
        EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), expected, onWay ? 2 : 0), 0);
        EXPECT_FALSE(rt.foresight().onItsWay(*figure));  // there
        EXPECT_EQ(render::keptStats().fresh + render::keptStats().reused == ahead.fresh + ahead.reused, told);
    }
}

// Frames game code may send a figure's parts to at once (a saved look a tap loads), told to
// the foresight, are drawn ahead as the parts stand now, even a frame the plan of the part's
// own timeline does not reach: its frame then shows exactly what a fresh runtime draws, with no
// new picture. Untold, that frame is not drawn ahead.
TEST(KeptPictures, FramesTheGameMayShowOnAFiguresPartsAreDrawnAheadOnceTold) {
    // A part of twelve frames, each with art of its own; the last, a look's, worth drawing ahead.
    std::string frames;
    for (int f = 2; f <= 11; ++f)
        frames += "\"" + std::to_string(f) + R"(": [{"rect": [0, 0, 6, 6], "fill": "#e69138"}], )";
    const std::string art = screensLibrary(Art::Large);
    const std::string large = art.substr(art.find("\"art\": [") + 8, art.rfind("]}}}") - art.find("\"art\": [") - 8);
    const std::string library = R"({"symbols": {
      "Part": {"totalFrames": 12, "actions": {"1": ["stop"]}, "frameArt": {)" + frames + R"("12": [)" + large + R"(]}}}})";
    auto figureOn = [&](Runtime& rt) {
        rt.library().loadJson(library, "parts.json");
        auto figure = make<Sprite>();
        figure->setX(30.5);
        figure->setY(12.25);
        auto part = rt.library().create("Part", "p1");
        part->setScaleX(0.9);
        figure->addChild(part);
        rt.stage().addChild(figure);
        return figure;
    };
    Runtime fresh;
    child<MovieClip>(figureOn(fresh).get(), "p1")->gotoAndStop(12);
    const auto expected = pixelsOf(*renderToBitmap(fresh.stage()));

    // Gone: told, then taken away and let go before the foresight walks it.
    for (const char* run : {"told", "untold", "gone"}) {
        SCOPED_TRACE(run);
        const bool told = run != std::string("untold"), gone = run == std::string("gone");
        Runtime rt;
        auto figure = figureOn(rt);
        if (told) rt.foresight().mayShow(*figure, {{"p1", 12}});
        renderToBitmap(rt.stage());
        if (gone) {
            rt.stage().removeChild(figure);
            figure.reset();
        }
        const auto before = render::keptStats();
        renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
        const auto ahead = render::keptStats();
        EXPECT_EQ(ahead.arts, before.arts + (told && !gone ? 1 : 0));
        if (gone) continue;
        child<MovieClip>(figure.get(), "p1")->gotoAndStop(12);
        EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), expected, 0), 0);
        EXPECT_EQ(render::keptStats().fresh + render::keptStats().reused == ahead.fresh + ahead.reused, told);
    }
}

// Art game code makes from the library and adds to a frame is foretold once the game tells
// the foresight so, by the frame's label or by the instance it goes into (whose name picks the
// art): drawn ahead, its frame shows exactly what a fresh runtime draws, with no new picture.
// Untold, or told a name that picks nothing, nothing is drawn ahead for it.
TEST(KeptPictures, ArtTheGameAddsByCodeIsDrawnAheadOnceTold) {
    enum Told { Untold, ByLabel, ByName, ByNameNone };
    // Frame "b" of the clip holds only an empty item "a7" in the library: the game adds a
    // backdrop on the frame, or into the item, the thumbnail its name picks.
    auto setUp = [](Runtime& rt) {
        std::string art = screensLibrary(Art::Large);
        const std::string backdrop = art.substr(art.rfind("\"Backdrop\""));
        rt.library().loadJson(R"({"symbols": {
          "Screens": {"totalFrames": 2, "labels": {"a": 1, "b": 2}, "actions": {"1": ["stop"]},
                      "children": [{"name": "a7", "symbol": "Item", "first": 2, "last": 2, "x": 20.5, "y": 10.25}]},
          "Item": {"kind": "sprite"},
          )" + backdrop, "screens.json");
        auto clip = std::dynamic_pointer_cast<MovieClip>(rt.library().create("Screens", "screens"));
        rt.stage().addChild(clip);
        return clip;
    };
    auto addBackdrop = [](Runtime& rt, MovieClip& clip, bool intoItem) {
        clip.gotoAndStop("b");
        if (intoItem) {
            auto thumb = make<Shape>();
            drawArt(thumb->graphics(), rt.library().find("Backdrop")->art);
            child<Sprite>(&clip, "a7")->addChild(thumb);
            return;
        }
        auto back = rt.library().create("Backdrop", "back");
        back->setX(20.5);
        back->setY(10.25);
        clip.addChild(back);
    };
    for (Told told : {ByLabel, ByName, Untold, ByNameNone}) {
        SCOPED_TRACE(int(told));
        const bool intoItem = told == ByName || told == ByNameNone;
        Runtime fresh;
        addBackdrop(fresh, *setUp(fresh), intoItem);
        const auto expected = pixelsOf(*renderToBitmap(fresh.stage()));

        Runtime rt;
        auto clip = setUp(rt);
        if (told == ByLabel)
            rt.foresight().addedByCode("Screens", "b", "Backdrop", Matrix::fromProperties(20.5, 10.25, 1, 1, 0));
        if (told == ByName || told == ByNameNone)
            rt.foresight().addedByCode("Item", [told](const std::string& name) {
                return told == ByName && name == "a7" ? std::string("Backdrop") : std::string();
            }, Matrix{});
        const bool drawn = told == ByLabel || told == ByName;
        renderToBitmap(rt.stage());
        const auto before = render::keptStats();
        renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
        const auto ahead = render::keptStats();
        EXPECT_EQ(ahead.arts, before.arts + (drawn ? 1 : 0));
        addBackdrop(rt, *clip, intoItem);
        EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), expected, 0), 0);
        EXPECT_EQ(render::keptStats().tiles == ahead.tiles, drawn);  // a picture drawn for it only untold
    }
}

// A frame game code may jump to, far past the frames a look plans, is drawn ahead once the
// game tells the foresight so, and shows exactly what a fresh runtime draws with no new
// picture; untold, or told while the clip then went elsewhere, nothing is drawn for it.
TEST(KeptPictures, AFrameTheGameSaysAClipMayGoToIsDrawnAhead) {
    // ToldWhenFull: the pictures kept fill the room and drawing ahead waits for some to go, as
    // after art found none; the game's word takes the room of art no leaf shows at once.
    // Middling: the frame brings art of a fraction of a millisecond, which a guess leaves to its
    // frame; told, it is drawn ahead as the frame a clip shows next is.
    enum Word { Untold, Told, ToldThenMoved, ToldWhenFull, UntoldMiddling, ToldMiddling };
    // Frames 2 to 11 each bring a dot (a look plans the next eight); frame 12 the backdrop.
    Word told = Untold;
    auto setUp = [&told](Runtime& rt) {
        std::string art = told == UntoldMiddling || told == ToldMiddling
                              ? R"("Backdrop": {"kind": "sprite", "art": [{"circle": [100, 100, 120], "fill": "#3d85c6",
                                   "fillAlpha": 0.6, "lineColor": "#20124d", "lineWidth": 3}]}}})"
                              : screensLibrary(Art::Large);
        const std::string backdrop = art.substr(art.rfind("\"Backdrop\""));
        std::string kids = R"({"name": "back", "symbol": "Backdrop", "first": 12, "last": 12, "x": 20.5, "y": 10.25})";
        for (int f = 2; f <= 11; ++f)
            kids += R"(, {"name": "dot)" + std::to_string(f) + R"(", "symbol": "Dot", "first": )" + std::to_string(f) +
                    R"(, "last": )" + std::to_string(f) + R"(, "x": )" + std::to_string(10 * f) + R"(, "y": 5})";
        rt.library().loadJson(R"({"symbols": {
          "Steps": {"totalFrames": 12, "actions": {"1": ["stop"]}, "children": [)" + kids + R"(]},
          "Dot": {"kind": "sprite", "art": [{"rect": [0, 0, 4, 4], "fill": "#e69138"}]},
          )" + backdrop, "steps.json");
        auto clip = std::dynamic_pointer_cast<MovieClip>(rt.library().create("Steps", "steps"));
        rt.stage().addChild(clip);
        return clip;
    };
    for (Word word : {Untold, Told, ToldThenMoved, ToldWhenFull, UntoldMiddling, ToldMiddling}) {
        SCOPED_TRACE(int(word));
        told = word;
        Runtime fresh;
        setUp(fresh)->gotoAndStop(12);
        const auto expected = pixelsOf(*renderToBitmap(fresh.stage()));
        Runtime rt;
        auto clip = setUp(rt);
        renderToBitmap(rt.stage());
        RenderCache& cache = *render::currentCache();
        constexpr uint64_t fillerKey = 7;
        if (told == ToldWhenFull) {
            auto filler = std::make_shared<KeptArt>();
            filler->key = fillerKey;
            filler->pixels = RenderCache::AHEAD_PIXELS;
            filler->lastUsed = cache.frame - 1;
            filler->ahead = true;
            filler->counted = &cache.leafPixels;
            cache.leafPixels += filler->pixels;
            cache.arts.emplace(fillerKey, filler);
            cache.ahead.waitUntil = cache.frame + 60;
        }
        if (told != Untold && told != UntoldMiddling) rt.foresight().mayGoTo(*clip, 12);
        if (told == ToldThenMoved) clip->gotoAndStop(2);
        const auto before = render::keptStats();
        renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
        const auto ahead = render::keptStats();
        // When full, one in for the filler out.
        EXPECT_EQ(ahead.arts, before.arts + (told == Told || told == ToldMiddling ? 1 : 0));
        if (told == ToldWhenFull) {
            EXPECT_EQ(cache.arts.count(fillerKey), 0u);  // it gave its room
        }
        clip->gotoAndStop(12);
        EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), expected, 0), 0);
        const bool drawnAhead = told == Told || told == ToldWhenFull || told == ToldMiddling;
        EXPECT_EQ(render::keptStats().tiles == ahead.tiles, drawnAhead);  // a picture drawn for it only untold
    }
}

// A clip whose frame game code picks as it is made (a horse's coat, from the horse chosen) is
// foretold at that frame once the game tells the foresight so: drawn ahead, the screen shows
// exactly what a fresh runtime draws with no new picture. Its other frames are then never
// foretold: on the stage, untold, the frames next to the one it shows are drawn ahead for nothing.
TEST(KeptPictures, AClipWhoseFrameCodePicksIsForetoldAtThatFrameOnly) {
    auto coatArt = [](const char* colour) {
        std::string art;
        for (int i = 0; i < 24; ++i)
            art += std::string(i ? "," : "") + "{\"circle\": [" + std::to_string(60 + 50 * i) + ", 200, 190], \"fill\": \"#" +
                   colour + "\", \"fillAlpha\": 0.6, \"lineColor\": \"#20124d\", \"lineWidth\": 3}";
        return "[" + art + "]";
    };
    const std::string library = R"({"symbols": {
      "Screens": {"totalFrames": 2, "labels": {"a": 1, "b": 2}, "actions": {"1": ["stop"]},
                  "children": [{"name": "coat", "symbol": "Coat", "first": 2, "last": 2, "x": 20.5, "y": 10.25}]},
      "Coat": {"totalFrames": 3, "actions": {"1": ["stop"]}, "frameArt": {"1": )" + coatArt("3d85c6") + R"(, "2": )" +
                                coatArt("e69138") + R"(, "3": )" + coatArt("6aa84f") + R"(}}}})";
    const auto pick3 = [](const std::string& name) { return name == "coat" ? 3 : 0; };
    // Code sends the coat to frame 3 as the screen comes.
    auto show = [](MovieClip& screens) {
        screens.gotoAndStop("b");
        child<MovieClip>(&screens, "coat")->gotoAndStop(3);
    };
    Runtime fresh;
    fresh.library().loadJson(library, "coats.json");
    auto freshClip = std::dynamic_pointer_cast<MovieClip>(fresh.library().create("Screens", "screens"));
    fresh.stage().addChild(freshClip);
    show(*freshClip);
    const auto expected = pixelsOf(*renderToBitmap(fresh.stage()));
    for (bool told : {false, true}) {
        SCOPED_TRACE(told ? "told" : "untold");
        {
            Runtime rt;
            rt.library().loadJson(library, "coats.json");
            if (told) rt.foresight().shownByCode("Coat", pick3);
            auto clip = std::dynamic_pointer_cast<MovieClip>(rt.library().create("Screens", "screens"));
            rt.stage().addChild(clip);
            renderToBitmap(rt.stage());
            renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
            const auto ahead = render::keptStats();
            show(*clip);
            EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), expected, 0), 0);
            EXPECT_EQ(render::keptStats().tiles == ahead.tiles, told);  // a picture drawn for it only untold
        }
        // A coat on the stage at the frame code chose: its other two frames foretold only untold.
        Runtime rt;
        rt.library().loadJson(library, "coats.json");
        if (told) rt.foresight().shownByCode("Coat", pick3);
        auto coat = std::dynamic_pointer_cast<MovieClip>(rt.library().create("Coat", "coat"));
        coat->gotoAndStop(2);
        rt.stage().addChild(coat);
        renderToBitmap(rt.stage());
        const auto before = render::keptStats();
        renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
        EXPECT_EQ(render::keptStats().arts, before.arts + (told ? 0 : 2));
    }
}

// Kept art that a look foretells again waits for its frame as art drawn ahead does: when room
// is wanted, art of the past goes before it, even art shown more lately.
TEST(KeptPictures, KeptArtForetoldAgainOutlivesArtOfThePastWhenRoomIsWanted) {
    Runtime rt;
    RenderCache cache;
    cache.frame = 5000;
    Graphics g;
    paintArt(g, 1);
    const Matrix m = Matrix::fromProperties(10.5, 10, 1, 1, 0);
    const uint64_t foretold = artKey(contentOf(g), g, m, ColorTransform{}), past = 7;
    // Each half the room, shown long ago: the foretold art before the other.
    for (auto [key, used] : {std::pair{foretold, uint64_t(100)}, std::pair{past, uint64_t(200)}}) {
        auto art = std::make_shared<KeptArt>();
        art->key = key;
        art->pixels = RenderCache::LEAF_BUDGET / 2;
        art->lastUsed = used;
        art->counted = &cache.leafPixels;
        cache.leafPixels += art->pixels;
        cache.arts.emplace(key, art);
    }
    EXPECT_EQ(keepAhead(cache, g, m, ColorTransform{}, Box{0, 0, 1280, 768}, std::numeric_limits<int64_t>::max()),
              AheadResult::Skipped);  // kept already: not drawn again
    EXPECT_TRUE(cache.roomFor(1000));
    EXPECT_EQ(cache.arts.count(foretold), 1u);
    EXPECT_EQ(cache.arts.count(past), 0u);
}

// Art of middling work (a fraction of a millisecond) is drawn ahead for the frame the clip
// shows next, where a screen's many such pieces would make its first frame late, and for a
// frame further on only when it brings enough of them to make that frame late too; a piece or
// two of it are drawn when shown. Drawn ahead, the frame shows exactly what a fresh runtime draws.
TEST(KeptPictures, MiddlingArtIsDrawnAheadForTheNextFrameOrAFrameOfMany) {
    std::string line = R"({"line": [)";
    for (int i = 0; i < 500; ++i) line += (i ? ", [" : "[") + std::to_string(i % 90) + ", " + std::to_string((i * 37) % 90) + "]";
    line += R"(], "lineColor": "#20124d", "lineWidth": 2})";
    const std::string dot = R"({"rect": [0, 0, 4, 4], "fill": "#e69138"})";
    struct Case {
        const char* what;
        bool next;   // the middling art comes on the next frame (else a dot does, the art after it)
        int pieces;  // of middling art on that frame, each at its own part of a pixel
        size_t drawn;
    };
    const Case cases[] = {
        {"next frame", true, 1, 1},
        {"a frame further on", false, 1, 0},
        {"a frame further on with many pieces", false, 6, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::string pieces;
        for (int i = 0; i < k.pieces; ++i)
            pieces += R"(, {"name": "then)" + std::to_string(i) + R"(", "symbol": "Mid", "first": 3, "last": 3, "x": )" +
                      std::to_string(240 + 110 * i + 0.125 * i) + R"(, "y": 30})";
        const std::string library = R"({"symbols": {
          "Steps": {"totalFrames": 3, "actions": {"1": ["stop"]}, "children": [
            {"name": "first", "symbol": ")" + std::string(k.next ? "Mid" : "Dot") +
                                    R"(", "first": 2, "last": 3, "x": 40, "y": 30})" + pieces + R"(]},
          "Mid": {"kind": "sprite", "art": [)" + line + R"(]},
          "Dot": {"kind": "sprite", "art": [)" + dot + R"(]}}})";
        auto steps = [&](Runtime& rt) {
            rt.library().loadJson(library, "steps.json");
            auto clip = std::dynamic_pointer_cast<MovieClip>(rt.library().create("Steps", "steps"));
            rt.stage().addChild(clip);
            return clip;
        };
        Runtime fresh;
        steps(fresh)->gotoAndStop(3);
        const auto expected = pixelsOf(*renderToBitmap(fresh.stage()));

        Runtime rt;
        auto clip = steps(rt);
        renderToBitmap(rt.stage());
        const auto before = render::keptStats();
        renderAhead(rt.stage(), std::numeric_limits<int64_t>::max());
        const auto ahead = render::keptStats();
        EXPECT_EQ(ahead.arts, before.arts + k.drawn);
        if (k.drawn < size_t(k.pieces)) continue;
        clip->gotoAndStop(3);
        EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), expected, 0), 0);
        if (!k.next) {
            const auto shown = render::keptStats();
            EXPECT_EQ(shown.fresh + shown.reused, ahead.fresh + ahead.reused + 1);  // only the dot's picture is new
        }
    }
}

// Nothing is drawn ahead before the stage was first drawn, past the wait's end, under a colour
// transform (the colours cannot be foretold), or for art quick to draw when it is shown.
TEST(KeptPictures, NothingIsDrawnAheadWithoutAFrameTimeToSpareOrArtWorthIt) {
    struct Case {
        const char* what;
        bool rendered, large, tinted, timeLeft;
    };
    const Case cases[] = {
        {"before any frame", false, true, false, true},
        {"past the wait's end", true, true, false, false},
        {"under a colour transform", true, true, true, true},
        {"quick art", true, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Runtime rt;
        auto clip = screensOnStage(rt, k.large ? Art::Large : Art::Quick);
        if (k.tinted) {
            ColorTransform ct;
            ct.redMultiplier = 0.5;
            clip->setColorTransform(ct);
        }
        if (k.rendered) renderToBitmap(rt.stage());
        const auto before = render::keptStats();
        renderAhead(rt.stage(), k.timeLeft ? std::numeric_limits<int64_t>::max() : steadyNs() - 1);
        EXPECT_EQ(render::keptStats().arts, before.arts);
    }
}

// A fade's veil, one see-through colour over a rectangle on whole pixels, is drawn straight at
// every step of its fade: one blend a pixel, where a picture of each step would be drawn once
// and dropped. Its frames are what drawing straight gives. Opaque (it hides what lies below),
// or with edges that cut pixels, it is kept in a picture as other art is.
TEST(KeptPictures, AFadesVeilIsDrawnStraightAtEveryStep) {
    struct Row {
        const char* what;
        double x, alpha;
        bool kept;
    };
    for (Row row : {Row{"see-through", 0, 0.4, false}, Row{"opaque", 0, 1, true}, Row{"edges cut pixels", 0.5, 0.4, true}}) {
        SCOPED_TRACE(row.what);
        auto scene = [&row](Stage& stage, uint32_t) {
            auto back = make<Shape>();  // something under it, kept as art is
            back->graphics().beginFill(0x3d85c6);
            back->graphics().drawCircle(300, 300, 200);
            back->graphics().endFill();
            stage.addChild(back);
            auto veil = make<Shape>();
            veil->graphics().beginFill(0x20124d, row.alpha);
            veil->graphics().drawRect(row.x, 0, 1280, 768);
            veil->graphics().endFill();
            stage.addChild(veil);
        };
        Runtime rt;
        const auto first = firstFrameIsStraight(rt, scene);
        EXPECT_EQ(first.tiles, row.kept ? 2u : 1u);
        // The fade's next steps, see-through, each standing a frame, take no picture of their own
        // where the rectangle lies on whole pixels.
        for (double alpha : {0.8, 0.6, 0.3}) {
            rt.stage().getChildAt(1)->setAlpha(alpha);
            renderToBitmap(rt.stage());
            renderToBitmap(rt.stage());
        }
        EXPECT_EQ(render::keptStats().fresh + render::keptStats().reused == first.fresh + first.reused, row.x == 0);
    }
}

// A veil drawn straight under opaque pictures is drawn only where they leave it showing (an
// advert's loading veil under the advert): frame after frame, wholly or partly covered, what
// drawing straight gives.
TEST(KeptPictures, AVeilUnderOpaquePicturesIsDrawnWhereItShows) {
    for (double coverWidth : {1280.0, 700.0}) {
        SCOPED_TRACE(coverWidth);
        auto scene = [coverWidth](Stage& stage, uint32_t) {
            auto back = make<Shape>();
            back->graphics().beginFill(0x3d85c6);
            back->graphics().drawCircle(600, 380, 300);
            back->graphics().endFill();
            stage.addChild(back);
            auto veil = make<Shape>();
            veil->graphics().beginFill(0x20124d, 0.6);
            veil->graphics().drawRect(0, 0, 1280, 768);
            veil->graphics().endFill();
            stage.addChild(veil);
            auto cover = make<Shape>();  // opaque, over the veil
            cover->graphics().beginFill(0xf1c232);
            cover->graphics().drawRect(0, 0, coverWidth, 768);
            cover->graphics().endFill();
            stage.addChild(cover);
        };
        const auto straight = drawnStraight(scene);
        Runtime rt;
        firstFrameIsStraight(rt, scene);
        for (int frame = 2; frame <= 3; ++frame)
            EXPECT_EQ(differing(pixelsOf(*renderToBitmap(rt.stage())), straight, 0), 0) << "frame " << frame;
    }
}

// A layer guessed longer than any wait (a long layer's guess runs high) is drawn alone at the
// start of a wait of the longest kind, not in a shorter one, rather than left to the frame that
// shows it; guessed at more than twice the longest wait, it is given up.
TEST(KeptPictures, ALayerGuessedLongerThanAnyWaitIsDrawnInTheLongestOne) {
    // One opaque colour of 406 x 306 pixels with the margin of its box: about 130,000 units.
    Graphics g;
    g.beginFill(0x6aa84f);
    g.drawRect(0, 0, 400, 300);
    g.endFill();
    const Matrix m = Matrix::fromProperties(40, 30, 1, 1, 0);
    const double units = 5'000 + 406.0 * 306 + 5 * 300;
    for (double times : {1.5, 3.0}) {
        SCOPED_TRACE(times);
        Runtime rt;
        RenderCache cache;
        const bool drawable = times < 2;
        cache.ahead.rate[Ahead::COLOURS] = times * double(RenderCache::AHEAD_LAYER_NS) / units;
        EXPECT_EQ(keepAhead(cache, g, m, ColorTransform{}, Box{0, 0, 1280, 768}, steadyNs() + 8'000'000, 0),
                  drawable ? AheadResult::Started : AheadResult::Skipped);
        if (drawable) {
            EXPECT_FALSE(continueAhead(cache, steadyNs() + 8'000'000));  // a short wait: not begun
            // A whole wait (a few, should the machine take the time from one).
            bool done = false;
            for (int tries = 0; tries < 5 && !done; ++tries) done = continueAhead(cache, steadyNs() + AHEAD_MOST_NS);
            EXPECT_TRUE(done);
        }
        EXPECT_EQ(cache.arts.size(), drawable ? 1u : 0u);
        EXPECT_FALSE(cache.ahead.pending);
    }
}
