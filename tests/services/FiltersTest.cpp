/*
 * Checks the picture filters pixel by pixel on small bitmaps whose results can be worked out by
 * hand, and the animated glow by ticking a runtime. The bitmap filters take a source and return a
 * new picture of the same size, leaving the source alone, while gray and the glow work on a
 * display object's filter list. Filters with random results are checked by limits and invariants
 * instead of exact values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Filters.h"
#include "runtime/display/Sprite.h"
#include "runtime/tween/Tween.h"
#include "services/filters/DisplayObjectFilter.h"

namespace {

using game::DisplayObjectFilter;
using Bitmap = std::shared_ptr<rt::BitmapData>;

class FiltersTest : public ::testing::Test {
  protected:
    // The glow tests need a runtime to advance their tweens. The empty trace sink keeps its
    // messages out of the test output.
    rt::Runtime runtime{[] {
        rt::RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        return o;
    }()};

    // An opaque picture whose every pixel differs: red 20x, green 30y, blue x + y.
    static Bitmap gradient(int w, int h) {
        // Each channel has to fit in a byte: 20x allows a width up to 13 and 30y a height up to 9.
        // A tenth row would give green 270, which spills into red.
        auto bd = std::make_shared<rt::BitmapData>(w, h, false, 0xFF000000);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bd->setPixel(x, y, uint32_t((20 * x) << 16 | (30 * y) << 8 | (x + y)));
        return bd;
    }
    static Bitmap filled(int w, int h, uint32_t argb, bool transparent = false) {
        return std::make_shared<rt::BitmapData>(w, h, transparent, argb);
    }
    // Alpha is compared as well, so pictures that differ in transparency alone count as different.
    static bool samePixels(const rt::BitmapData& a, const rt::BitmapData& b) {
        if (a.width() != b.width() || a.height() != b.height()) return false;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.getPixel32(x, y) != b.getPixel32(x, y)) return false;
        return true;
    }
    // Returns the first glow in the list, or null when there is none, which is how the tests see
    // that a glow has been removed.
    static std::shared_ptr<rt::GlowFilter> glowOf(const rt::DisplayObject& o) {
        for (auto& f : o.filters())
            if (auto g = std::dynamic_pointer_cast<rt::GlowFilter>(f)) return g;
        return nullptr;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) runtime.tick();
    }
};

TEST_F(FiltersTest, EveryBitmapFilterAnswersANewPictureAndLeavesItsSource) {
    const std::vector<std::pair<std::string, std::function<Bitmap(const rt::BitmapData&)>>> filters = {
        {"mosaic", [](auto& s) { return DisplayObjectFilter::mosaicFilter(s, 3); }},
        {"noise", [](auto& s) { return DisplayObjectFilter::noiseFilter(s); }},
        {"sketch", [](auto& s) { return DisplayObjectFilter::sketchFilter(s); }},
        {"waterColor", [](auto& s) { return DisplayObjectFilter::waterColorFilter(s); }},
        {"diffuse", [](auto& s) { return DisplayObjectFilter::diffuseFilter(s); }},
        {"spherize", [](auto& s) { return DisplayObjectFilter::spherizeFilter(s, 4, 3); }},
        {"pinch", [](auto& s) { return DisplayObjectFilter::pinchFilter(s, 4, 3); }},
        {"lighting", [](auto& s) { return DisplayObjectFilter::lightingFilter(s, 4, 3); }},
        {"threshold", [](auto& s) { return DisplayObjectFilter::thresholdFilter(s); }},
        {"oilPainting", [](auto& s) { return DisplayObjectFilter::oilPaintingFilter(s); }},
        {"oldPicture", [](auto& s) { return DisplayObjectFilter::oldPictureFilter(s); }},
    };
    for (auto& [name, apply] : filters) {
        auto source = gradient(9, 7);
        // The copy is taken before the filter runs, so it can show both that the source is
        // untouched and that the result differs from it.
        auto before = source->clone();
        Bitmap out = apply(*source);
        ASSERT_TRUE(out) << name;
        EXPECT_NE(out.get(), source.get()) << name;
        EXPECT_EQ(out->width(), 9) << name;
        EXPECT_EQ(out->height(), 7) << name;
        EXPECT_TRUE(samePixels(*source, *before)) << name << " changed its source";
        EXPECT_FALSE(samePixels(*out, *before)) << name << " changed nothing";
    }
}

TEST_F(FiltersTest, GrayReplacesEveryFilterWithTheGreyMatrix) {
    auto s = rt::make<rt::Sprite>();
    // Two unrelated filters go in first, to show that gray replaces the list and does not add to
    // it.
    s->setFilters({std::make_shared<rt::BlurFilter>(4, 4), std::make_shared<rt::GlowFilter>(0xFF0000)});
    DisplayObjectFilter::gray(*s);
    ASSERT_EQ(s->filters().size(), 1u);
    auto cm = std::dynamic_pointer_cast<rt::ColorMatrixFilter>(s->filters()[0]);
    ASSERT_TRUE(cm);
    EXPECT_EQ(cm->matrix, DisplayObjectFilter::GRAY_SCALE_MATRIX);
}

TEST_F(FiltersTest, ThresholdComparesTheWhole32BitPixelWithAnOpaqueGrey) {
    struct Case {
        int level;
        uint32_t pixel;
        bool cleared;
    };
    // Level 128 stands for 0xFF808080, and a pixel must be strictly above it. 0xFF808081 is
    // cleared and 0xFF808080 is not. 0xFF7FFFFF stays below because the red byte decides before
    // green and blue. Level -4 counts as 0, so 0xFF000001 is above 0xFF000000.
    const Case cases[] = {
        {128, 0xFF808081, true},  {128, 0xFF808080, false}, {128, 0xFF7FFFFF, false},
        {128, 0x80FFFFFF, false},  // any see-through pixel lies below an opaque grey
        {300, 0xFFFFFFFF, false},  // counts as 255: nothing is above 0xFFFFFFFF
        {300, 0xFFFFFFFE, false}, {-4, 0xFF000001, true},   {-4, 0xFF000000, false},
    };
    for (const Case& c : cases) {
        // The bitmap must be transparent or the 0x80FFFFFF case could not keep its alpha. The
        // second pixel is plain black and never above any level, so it must come out black each
        // time.
        auto src = filled(2, 1, 0xFF000000, true);
        src->setPixel32(0, 0, c.pixel);
        auto out = DisplayObjectFilter::thresholdFilter(*src, c.level);
        uint32_t p = out->getPixel32(0, 0);
        if (c.cleared) {
            EXPECT_EQ(p >> 24, 0u) << std::hex << c.pixel;  // white with alpha 0
        } else {
            // A pixel that is not above the level becomes opaque black, even if it was half
            // see-through before.
            EXPECT_EQ(p, 0xFF000000u) << std::hex << c.pixel;
        }
        EXPECT_EQ(out->getPixel32(1, 0), 0xFF000000u);
        EXPECT_TRUE(out->transparent());
    }
}

TEST_F(FiltersTest, MosaicFillsEachBlockWithItsOwnAverageAndCutsBlocksAtTheEdge) {
    auto src = gradient(7, 7);
    auto out = DisplayObjectFilter::mosaicFilter(*src, 5);
    // Blocks: [0,5) and [5,7) on each axis: 5x5, 2x5, 5x2 and 2x2 pixels.
    const int edges[] = {0, 5, 7};
    for (int by = 0; by < 2; ++by) {
        for (int bx = 0; bx < 2; ++bx) {
            uint32_t r = 0, g = 0, b = 0, n = 0;
            for (int y = edges[by]; y < edges[by + 1]; ++y)
                for (int x = edges[bx]; x < edges[bx + 1]; ++x) {
                    uint32_t c = src->getPixel(x, y);
                    r += c >> 16, g += (c >> 8) & 0xFF, b += c & 0xFF, ++n;
                }
            // Integer division cuts the average down. In the 2x2 corner block, reds 100 and 120
            // give 110, greens 150 and 180 give 165 and blues 10, 11, 11 and 12 give 11, so the
            // block is 0xFF6EA50B.
            uint32_t want = 0xFF000000 | (r / n) << 16 | (g / n) << 8 | (b / n);
            for (int y = edges[by]; y < edges[by + 1]; ++y)
                for (int x = edges[bx]; x < edges[bx + 1]; ++x)
                    EXPECT_EQ(out->getPixel32(x, y), want)
                        << "block " << bx << "," << by << " at " << x << "," << y;
        }
    }
}

TEST_F(FiltersTest, MosaicKeepsThePictureOfATransparentBitmapVisible) {
    auto src = filled(4, 2, 0, true);
    src->fillRect({0, 0, 2, 2}, 0xFFCC3300);  // left block opaque, right block empty
    auto out = DisplayObjectFilter::mosaicFilter(*src, 2);
    EXPECT_EQ(out->getPixel32(1, 1), 0xFFCC3300u);
    EXPECT_EQ(out->getPixel32(3, 0) >> 24, 0u);
    // Half-covered block: the colour of what is there, at half the cover.
    auto half = filled(2, 1, 0, true);
    // One opaque and one empty pixel average to alpha 255 / 2 = 127. The colour must be weighted
    // by alpha: a plain average would halve blue to about 127 instead of keeping 255.
    half->setPixel32(0, 0, 0xFF0066FF);
    uint32_t p = DisplayObjectFilter::mosaicFilter(*half, 2)->getPixel32(1, 0);
    EXPECT_NEAR(double(p >> 24), 127, 1);
    EXPECT_NEAR(double(p & 0xFF), 255, 2);
    EXPECT_NEAR(double((p >> 8) & 0xFF), 0x66, 2);
}

TEST_F(FiltersTest, MosaicBlockBelowOneIsOnePixel) {
    auto src = gradient(5, 4);
    // A block of one pixel averages only itself, so the result equals the source. Sizes of 0 and
    // below must end up there too, as a step of 0 would never move on.
    EXPECT_TRUE(samePixels(*DisplayObjectFilter::mosaicFilter(*src, 0), *src));
    EXPECT_TRUE(samePixels(*DisplayObjectFilter::mosaicFilter(*src, -3), *src));
}

TEST_F(FiltersTest, NoiseAddsOneOffsetToAllThreeChannelsAndKeepsAlpha) {
    auto src = gradient(6, 5);
    EXPECT_TRUE(samePixels(*DisplayObjectFilter::noiseFilter(*src, 0), *src));

    // All three channels start equal, so an offset that runs past 0 or 255 is cut alike in each
    // and they still agree. The tolerance of 1 leaves room for rounding at half alpha.
    auto grey = filled(8, 8, 0x80808080, true);
    auto out = DisplayObjectFilter::noiseFilter(*grey, 128);
    bool changed = false;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            uint32_t p = out->getPixel32(x, y);
            EXPECT_EQ(p >> 24, 0x80u);
            uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            EXPECT_NEAR(double(r), double(g), 1) << "one offset for every channel";
            EXPECT_NEAR(double(g), double(b), 1);
            changed = changed || r != 0x80;
        }
    }
    EXPECT_TRUE(changed);
}

TEST_F(FiltersTest, SketchDarkensEdgesByTheRedStepToTheLowerRightAndKeepsTheLastRowAndColumn) {
    auto src = filled(3, 3, 0xFF000000);
    // Reds: row 0: 0 10 20; row 1: 4 5 90; row 2: 7 7 7.
    const uint32_t reds[3][3] = {{0, 10, 20}, {4, 5, 90}, {7, 7, 7}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) src->setPixel(x, y, reds[y][x] << 16 | 0x0033);
    // Each pixel is compared with the one diagonally below it to the right. A step of 5 or more
    // gives 0x222222: 0 to 5 just reaches it, while 4 to 7 is a step of 3 and stays white.
    auto out = DisplayObjectFilter::sketchFilter(*src, 5);
    EXPECT_EQ(out->getPixel32(0, 0), 0xFF222222u);  // 0 against 5: a step of exactly the threshold
    EXPECT_EQ(out->getPixel32(1, 0), 0xFF222222u);  // 10 against 90
    EXPECT_EQ(out->getPixel32(0, 1), 0xFFFFFFFFu);  // 4 against 7
    EXPECT_EQ(out->getPixel32(1, 1), 0xFFFFFFFFu);  // 5 against 7
    // The last column and the last row have no lower right neighbour, so their pixels are copied
    // as they are.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out->getPixel32(2, i), src->getPixel32(2, i));
        EXPECT_EQ(out->getPixel32(i, 2), src->getPixel32(i, 2));
    }
}

TEST_F(FiltersTest, LightingWithRadiusZeroLightsACircleAsWideAsTheLongerSide) {
    auto src = filled(100, 60, 0xFF323232);
    src->setPixel(1, 0, 0xC8C8C8);
    // Radius 0 becomes max(100, 60) = 100, and the gain falls off evenly towards the rim. At the
    // target 50 + 128 = 178, which is 0xB2; at x 80 it is 50 + 25 = 75, or 0x4B. The pixel (99,
    // 59) lies about 115 away, outside the circle. At (1, 0) the gain is int(126.72) = 126.
    auto out = DisplayObjectFilter::lightingFilter(*src, 0, 0, 0, 128);
    EXPECT_EQ(out->getPixel(0, 0), 0xB2B2B2u);    // the target gains int(power)
    EXPECT_EQ(out->getPixel(80, 0), 0x4B4B4Bu);   // 20 from the rim: int(128 * 20 / 100) = 25
    EXPECT_EQ(out->getPixel(99, 59), 0x323232u);  // outside the circle
    EXPECT_EQ(out->getPixel(1, 0), 0xFFFFFFu);    // 200 + 126, capped at 255

    // 50 - 500 is far below zero. Without a lower limit the negative number would spill into the
    // other channels.
    auto bright = DisplayObjectFilter::lightingFilter(*src, 0, 0, 10, -500);
    EXPECT_EQ(bright->getPixel(0, 0), 0u) << "a negative power darkens down to black, no further";
}

TEST_F(FiltersTest, SpherizeAndPinchTakeColoursAlongTheRayFromTheTarget) {
    auto src = gradient(9, 9);
    // The source distance is the squared distance divided by 4, cut to a whole number and measured
    // from the target. For (7, 4), 3 away, 9 / 4 = 2.25 becomes 2, so the colour comes from (4 +
    // 2, 4).
    auto sph = DisplayObjectFilter::spherizeFilter(*src, 4, 4);
    EXPECT_EQ(sph->getPixel(4, 4), src->getPixel(4, 4));
    EXPECT_EQ(sph->getPixel(6, 4), src->getPixel(5, 4));  // d = 4 / 4 = 1
    EXPECT_EQ(sph->getPixel(7, 4), src->getPixel(6, 4));  // d = 9 / 4, cut to 2
    EXPECT_EQ(sph->getPixel(4, 1), src->getPixel(4, 2));  // d = 9 / 4 upward
    // The last column and row are not warped but copied.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(sph->getPixel(8, i), src->getPixel(8, i));
        EXPECT_EQ(sph->getPixel(i, 8), src->getPixel(i, 8));
    }

    // Pinch works with the square root of the distance: 3 away gives 1.73 and thus the pixel 1
    // away. With the default degree the source for (6, 4) falls beyond column 8, so it has to be
    // clamped before it is read.
    auto pin = DisplayObjectFilter::pinchFilter(*src, 4, 4, 1);
    EXPECT_EQ(pin->getPixel(7, 4), src->getPixel(5, 4));  // sqrt(sqrt(9)) = 1.73, cut to 1
    EXPECT_EQ(DisplayObjectFilter::pinchFilter(*src, 4, 4)->getPixel(6, 4), src->getPixel(8, 4))
        << "a source point past the picture is held at its edge";

    // A target in the corner makes the scale 0; the picture still comes back whole.
    auto corner = DisplayObjectFilter::spherizeFilter(*src, 0, 0);
    EXPECT_EQ(corner->width(), 9);
    EXPECT_EQ(corner->getPixel(0, 0), src->getPixel(0, 0));
}

TEST_F(FiltersTest, OilPaintingWithBrushZeroGivesEveryPixelItsOwnColour) {
    auto src = gradient(6, 5);
    src->setPixel32(2, 1, 0x80FF8000);
    // With brush 0 the window holds just the pixel itself, so its own colour always wins.
    auto out = DisplayObjectFilter::oilPaintingFilter(*src, 0);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(out->getPixel32(x, y), src->getPixel32(x, y)) << x << "," << y;

    // A flat picture stays flat whatever the brush; odd settings do not break it.
    auto flat = filled(5, 5, 0xFF406080);
    // In a one-colour picture each window averages to that colour however intensities are grouped,
    // so any difference would come from the handling of odd brush and level values.
    EXPECT_TRUE(samePixels(*DisplayObjectFilter::oilPaintingFilter(*flat, 2, 32), *flat));
    EXPECT_TRUE(samePixels(*DisplayObjectFilter::oilPaintingFilter(*flat, -1, -40), *flat));
    EXPECT_TRUE(samePixels(*DisplayObjectFilter::oilPaintingFilter(*flat, 1, 100000), *flat));
}

TEST_F(FiltersTest, OilPaintingTakesTheMostCommonIntensityOfTheWindow) {
    // One dark speck among light pixels: with a 3x3 brush the light colour wins everywhere, also
    // in the windows after the speck's own pixel has been painted light.
    auto src = filled(3, 3, 0xFFE0E0E0);
    src->setPixel(1, 1, 0x101010);
    // Light pixels hold the majority in each window, even where the edge cuts it: 3 to 1 in a
    // corner, 5 to 1 on a side and 8 to 1 in the middle.
    auto out = DisplayObjectFilter::oilPaintingFilter(*src, 1, 32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(out->getPixel(x, y), 0xE0E0E0u) << x << "," << y;
}

TEST_F(FiltersTest, OldPictureIsGreyThenWarmedAndFaded) {
    auto src = filled(1, 1, 0xFFC86432, true);  // red 200, green 100, blue 50
    uint32_t p = DisplayObjectFilter::oldPictureFilter(*src)->getPixel32(0, 0);
    // The weights give 61.72 + 60.94 + 4.1 = 126.76. The later factors turn that into about 119
    // red, 114 green and 101 blue, with alpha 0.8 * 255 = 204.
    const double grey = 0.3086 * 200 + 0.6094 * 100 + 0.082 * 50;
    EXPECT_NEAR(double(p >> 24), 204, 1);
    EXPECT_NEAR(double((p >> 16) & 0xFF), grey * 0.94, 2);
    EXPECT_NEAR(double((p >> 8) & 0xFF), grey * 0.9, 2);
    EXPECT_NEAR(double(p & 0xFF), grey * 0.8, 2);
}

TEST_F(FiltersTest, WaterColourAndDiffuseOnlyMovePixelsAndEmptyThoseMovedInFromOutside) {
    // In a picture of one colour, moving pixels about changes nothing visible. What shows is a
    // pixel fetched from outside the picture, which comes out as 0.
    auto src = filled(24, 24, 0xFF3366CC, true);
    for (auto* name : {"waterColor", "diffuse"}) {
        auto out = std::string(name) == "diffuse" ? DisplayObjectFilter::diffuseFilter(*src, 5, 5)
                                                  : DisplayObjectFilter::waterColorFilter(*src, 5, 5);
        int emptied = 0;
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                uint32_t p = out->getPixel32(x, y);
                // A setting of 5 may reach at most 3 pixels, so pixels 3 or more from each edge
                // always find their source inside. For a 24 pixel side that is 3 to 20.
                bool inner = x >= 3 && y >= 3 && x < 21 && y < 21;
                if (inner) {
                    EXPECT_EQ(p, 0xFF3366CCu) << name << " " << x << "," << y;
                } else if (p != 0xFF3366CCu) {
                    EXPECT_EQ(p, 0u) << name << " " << x << "," << y;
                    ++emptied;
                }
            }
        }
        if (std::string(name) == "diffuse") {
            EXPECT_GT(emptied, 0);
        }
    }
}

TEST_F(FiltersTest, MosaicFilter2ScaleIsHeldBetweenATenThousandthAndOne) {
    // Four 10 x 10 quadrants of different colours.
    auto s = rt::make<rt::Sprite>();
    const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    for (int i = 0; i < 4; ++i) {
        s->graphics().beginFill(colours[i]);
        // i % 2 picks the column and i / 2 the row: red and green on top, blue and yellow below.
        s->graphics().drawRect(10 * (i % 2), 10 * (i / 2), 10, 10);
        s->graphics().endFill();
    }
    // The untouched drawing serves as the reference for scale 1, where nothing may be coarsened.
    auto plain = std::make_shared<rt::BitmapData>(20, 20, true, 0);
    plain->draw(*s);

    auto two = DisplayObjectFilter::mosaicFilter2(*s, 2);  // works as 1
    EXPECT_TRUE(samePixels(*two, *plain));

    // 20 * 0.0001 is far less than one pixel, so the shrunken picture has to be held at one pixel
    // or more. The result still has the full 20 x 20 size, in a single colour.
    auto zero = DisplayObjectFilter::mosaicFilter2(*s, 0);  // works as 0.0001: one block
    ASSERT_EQ(zero->width(), 20);
    ASSERT_EQ(zero->height(), 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(zero->getPixel32(x, y), zero->getPixel32(0, 0)) << x << "," << y;

    // The shrunken picture is 10 x 10, and each of its pixels grows back to 2 x 2. The quadrants
    // meet at 10, an even number, so no block mixes two colours.
    auto half = DisplayObjectFilter::mosaicFilter2(*s, 0.5);  // 2 x 2 blocks of the quadrants' colours
    EXPECT_EQ(half->getPixel32(0, 0), 0xFFFF0000u);
    EXPECT_EQ(half->getPixel32(11, 1), 0xFF00FF00u);
    EXPECT_EQ(half->getPixel32(19, 19), 0xFFFFFF00u);
    for (int y = 0; y < 20; y += 2)
        for (int x = 0; x < 20; x += 2) {
            uint32_t p = half->getPixel32(x, y);
            EXPECT_EQ(half->getPixel32(x + 1, y), p);
            EXPECT_EQ(half->getPixel32(x, y + 1), p);
            EXPECT_EQ(half->getPixel32(x + 1, y + 1), p);
        }

    // Where the object stands in its parent does not move or cut its picture.
    s->setX(30);
    s->setY(40);
    EXPECT_TRUE(samePixels(*DisplayObjectFilter::mosaicFilter2(*s, 0.5), *half));
}

TEST_F(FiltersTest, GradualGlowPulsesBetweenItsBlursUntilRemoved) {
    auto s = rt::make<rt::Sprite>();
    auto blur = std::make_shared<rt::BlurFilter>(2, 2);
    s->setFilters({blur});
    // The blur runs between 2 and 10. The existing BlurFilter must survive the pulse, as other
    // code may have put it there.
    DisplayObjectFilter::gradualGlow(s, 2, 10, 0xFF00FF, 0.8, 3, true);
    ASSERT_TRUE(glowOf(*s));
    EXPECT_TRUE(glowOf(*s)->inner);

    // Headless ticks are 1000/30 ms: up in 0.1 s (3 ticks), then 1 s (30 ticks) each way.
    ticks(3);
    auto g = glowOf(*s);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->blurX, 10);
    EXPECT_DOUBLE_EQ(g->blurY, 10);
    EXPECT_EQ(g->color, 0xFF00FFu);
    EXPECT_DOUBLE_EQ(g->alpha, 0.8);
    EXPECT_DOUBLE_EQ(g->strength, 3);
    EXPECT_TRUE(g->inner);
    // Half of the one-second way down. The test asks only for a value strictly between the ends,
    // so it does not depend on the easing used.
    ticks(15);
    EXPECT_GT(glowOf(*s)->blurX, 2);
    EXPECT_LT(glowOf(*s)->blurX, 10);
    ticks(15);
    EXPECT_DOUBLE_EQ(glowOf(*s)->blurX, 2);
    ticks(30);
    EXPECT_DOUBLE_EQ(glowOf(*s)->blurX, 10);
    ticks(30);
    EXPECT_DOUBLE_EQ(glowOf(*s)->blurX, 2);
    // After 93 ticks there is still one blur and one glow. A pulse that added a new glow at each
    // step would have made the list grow.
    EXPECT_EQ(s->filters().size(), 2u);

    // An unrelated tween on x runs alongside, to show that removing the glow stops the object's
    // other tweens too and not just the pulse.
    rt::Tween::to(s, 5, {{"x", 100}});
    ticks(1);
    DisplayObjectFilter::removeGradualGlow(s);
    // x is read after the removal and before the next tick, so any later movement means the tween
    // survived.
    double x = s->x();
    // The fade out takes 0.1 s, which is 3 ticks. Until it ends the glow may still be in the list.
    ticks(3);
    EXPECT_FALSE(glowOf(*s)) << "the glow is removed at the end of its fade";
    ASSERT_EQ(s->filters().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<rt::BlurFilter>(s->filters()[0]));
    EXPECT_EQ(s->x(), x) << "every tween of the object stops";
    // 60 ticks are 2 s, long enough for a full swing down and up, so a pulse that restarted itself
    // would show.
    ticks(60);
    EXPECT_FALSE(glowOf(*s)) << "the pulse is over";
    EXPECT_FALSE(rt::Tween::isTweening(s.get()));
}

}  // namespace
