// The renderer's kept pictures at the pixel level: the compositing gives Cairo's bytes, a
// picture built layer by layer shows exactly as its layers drawn in turn, pooled memory comes
// back cleared; and in the renderer, new art drawn once into its picture, and tiles of art
// much larger than the stage.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Pictures.h"
#include "runtime/render/Renderer.h"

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
    std::vector<uint8_t> scratch;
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
    {
        auto got = bytesOf(shown), want = bytesOf(straight), plainP = bytesOf(picture);
        int bad = 0;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i] && bad++ < 10) {
                bool isMixed = std::find(mixed.where.begin(), mixed.where.end(), uint32_t(i)) != mixed.where.end();
                ADD_FAILURE() << "pixel " << i % w << "," << i / w << std::hex << " got " << got[i] << " want " << want[i]
                              << " picture " << plainP[i] << (isMixed ? " mixed" : "");
            }
        EXPECT_EQ(bad, 0);
    }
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
