// Pixel samples of small scenes: colours, alpha, transforms, masks, filters, blend modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "runtime/core/Runtime.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"

using namespace rt;

namespace {

Ref<Shape> rect(double x, double y, double w, double h, uint32_t color, double alpha = 1) {
    auto s = make<Shape>();
    s->graphics().beginFill(color, alpha);
    s->graphics().drawRect(0, 0, w, h);
    s->graphics().endFill();
    s->setX(x);
    s->setY(y);
    return s;
}

// A picture of the object on white (the object's own transform is ignored, as draw does).
std::shared_ptr<BitmapData> snap(const DisplayObject& o, int w = 100, int h = 100) {
    auto bd = std::make_shared<BitmapData>(w, h, false, 0xFFFFFFFF);
    bd->draw(o);
    return bd;
}

int channel(uint32_t c, int shift) { return int((c >> shift) & 0xFF); }

// Colours equal within tol on every channel.
::testing::AssertionResult near(uint32_t got, uint32_t want, int tol = 2) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(channel(got, s) - channel(want, s)) > tol)
            return ::testing::AssertionFailure() << std::hex << "got 0x" << got << " want 0x" << want;
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(Render, ShapesAlphaTransformsAndColourTransforms) {
    Runtime rt;
    auto root = make<Sprite>();
    root->addChild(rect(10, 10, 20, 20, 0xFF0000));
    root->addChild(rect(40, 10, 20, 20, 0x0000FF, 0.5));
    // A scaled and rotated container: its 10 x 5 child becomes 20 wide, then turns a quarter.
    auto turned = make<Sprite>();
    turned->setX(60);
    turned->setY(60);
    turned->setScaleX(2);
    turned->setRotation(90);
    turned->addChild(rect(0, 0, 10, 5, 0x00FF00));
    root->addChild(turned);
    // A tinted leaf and a tinted container.
    auto leaf = rect(10, 40, 10, 10, 0xFFFFFF);
    ColorTransform noGreen;
    noGreen.greenMultiplier = 0;
    leaf->setColorTransform(noGreen);
    root->addChild(leaf);
    auto tinted = make<Sprite>();
    tinted->setX(25);
    tinted->setY(40);
    tinted->addChild(rect(0, 0, 10, 10, 0x0000FF));
    ColorTransform yellow;
    yellow.setColor(0xFFFF00);
    tinted->setColorTransform(yellow);
    root->addChild(tinted);

    auto bd = snap(*root);
    EXPECT_TRUE(near(bd->getPixel32(15, 15), 0xFFFF0000));
    EXPECT_TRUE(near(bd->getPixel32(5, 5), 0xFFFFFFFF));
    EXPECT_TRUE(near(bd->getPixel32(50, 20), 0xFF7F7FFF, 3));  // half blue over white
    EXPECT_TRUE(near(bd->getPixel32(57, 70), 0xFF00FF00));
    EXPECT_TRUE(near(bd->getPixel32(62, 70), 0xFFFFFFFF));
    EXPECT_TRUE(near(bd->getPixel32(57, 83), 0xFFFFFFFF));
    EXPECT_TRUE(near(bd->getPixel32(15, 45), 0xFFFF00FF));
    EXPECT_TRUE(near(bd->getPixel32(30, 45), 0xFFFFFF00));
}

// A fill bar squashed to nothing is drawn as nothing; its later siblings are still drawn.
TEST(Render, AnObjectSquashedToZeroScaleLeavesItsSiblingsDrawn) {
    Runtime rt;
    auto root = make<Sprite>();
    auto bar = make<Sprite>();
    bar->addChild(rect(0, 0, 20, 20, 0x00FF00));
    bar->setScaleX(0);
    root->addChild(bar);
    root->addChild(rect(30, 0, 20, 20, 0xFF0000));
    auto bd = snap(*root);
    EXPECT_EQ(bd->getPixel32(5, 5), 0xFFFFFFFFu);
    EXPECT_TRUE(near(bd->getPixel32(40, 10), 0xFFFF0000));
}

TEST(Render, InvisibleAndTransparentObjectsAreNotDrawnButContainersKeepGroupAlpha) {
    Runtime rt;
    auto root = make<Sprite>();
    auto hidden = rect(0, 0, 20, 20, 0x000000);
    hidden->setVisible(false);
    root->addChild(hidden);
    auto clear = rect(0, 30, 20, 20, 0x000000);
    clear->setAlpha(0);
    root->addChild(clear);
    // Two overlapping opaque squares in a half-transparent container: the overlap is no darker.
    auto group = make<Sprite>();
    group->setAlpha(0.5);
    group->setX(40);
    group->addChild(rect(0, 0, 30, 30, 0xFF0000));
    group->addChild(rect(15, 0, 30, 30, 0xFF0000));
    root->addChild(group);

    auto bd = snap(*root);
    EXPECT_EQ(bd->getPixel32(10, 10), 0xFFFFFFFFu);
    EXPECT_EQ(bd->getPixel32(10, 40), 0xFFFFFFFFu);
    uint32_t single = bd->getPixel32(45, 10), overlap = bd->getPixel32(60, 10);
    EXPECT_TRUE(near(single, 0xFFFF7F7F, 3));
    EXPECT_TRUE(near(overlap, single, 1));
}

TEST(Render, MaskClipsToItsShapeAndIsNotDrawn) {
    Runtime rt;
    auto& stage = rt.stage();
    auto content = make<Sprite>();
    content->addChild(rect(0, 0, 100, 100, 0xFF0000));
    content->setX(100);
    content->setY(100);
    stage.addChild(content);
    auto mask = make<Shape>();
    mask->graphics().beginFill(0x0000FF);
    mask->graphics().drawCircle(0, 0, 20);
    mask->graphics().endFill();
    mask->setX(150);  // placed in stage space, where its own parents put it
    mask->setY(150);
    stage.addChild(mask);
    content->setMask(mask);

    auto bd = renderToBitmap(stage);
    EXPECT_TRUE(near(bd->getPixel32(150, 150), 0xFFFF0000));
    EXPECT_TRUE(near(bd->getPixel32(110, 110), 0xFFFFFFFF));  // inside the content, outside the circle
    EXPECT_TRUE(near(bd->getPixel32(150, 128), 0xFFFFFFFF));
    EXPECT_TRUE(near(bd->getPixel32(150, 165), 0xFFFF0000));

    // Moving the mask moves the hole.
    mask->setX(120);
    bd = renderToBitmap(stage);
    EXPECT_TRUE(near(bd->getPixel32(120, 150), 0xFFFF0000));
    EXPECT_TRUE(near(bd->getPixel32(160, 150), 0xFFFFFFFF));
}

TEST(Render, FiltersDrawHalosShadowsAndColourChanges) {
    Runtime rt;
    struct Case {
        const char* name;
        FilterRef filter;
        uint32_t colour;               // of the 20 x 20 square at (40, 40)
        int x, y;                      // a sample point
        bool (*check)(uint32_t pixel);
    };
    auto reddish = [](uint32_t p) { return channel(p, 16) > channel(p, 8) + 100; };
    auto white = [](uint32_t p) { return p == 0xFFFFFFFF; };
    auto black = [](uint32_t p) { return (p & 0xFFFFFF) == 0; };
    auto dark = [](uint32_t p) { return channel(p, 16) < 200 && channel(p, 0) < 200; };
    auto blue = [](uint32_t p) { return channel(p, 0) > 250 && channel(p, 16) < 5; };
    auto soft = [](uint32_t p) { return channel(p, 8) > 20 && channel(p, 8) < 235; };  // red on white
    auto glow = std::make_shared<GlowFilter>(0xFF0000, 1, 8, 8, 2, 2);
    auto inner = std::make_shared<GlowFilter>(0xFF0000, 1, 8, 8, 2, 2, true);
    auto knockout = std::make_shared<GlowFilter>(0xFF0000, 1, 8, 8, 2, 2, false, true);
    auto shadow = std::make_shared<DropShadowFilter>(6, 45, 0x000000, 1, 2, 2);
    auto swap = std::make_shared<ColorMatrixFilter>(
        std::array<double, 20>{0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0});
    auto blur = std::make_shared<BlurFilter>(8, 8, 1);
    Case cases[] = {
        {"outer glow halo", glow, 0x000000, 38, 50, reddish},
        {"outer glow keeps the object", glow, 0x000000, 50, 50, black},
        {"outer glow ends", glow, 0x000000, 10, 10, white},
        {"inner glow at the inside edge", inner, 0x000000, 41, 50, reddish},
        {"inner glow leaves the outside", inner, 0x000000, 37, 50, white},
        {"knockout removes the object", knockout, 0x000000, 50, 50, white},
        {"knockout keeps the halo", knockout, 0x000000, 38, 50, reddish},
        {"shadow below right", shadow, 0xFFFFFF, 63, 63, dark},
        {"no shadow above left", shadow, 0xFFFFFF, 37, 37, white},
        {"colour matrix swaps red and blue", swap, 0xFF0000, 50, 50, blue},
        {"blur softens the edge", blur, 0xFF0000, 39, 50, soft},
    };
    for (auto& c : cases) {
        auto root = make<Sprite>();
        auto sq = rect(40, 40, 20, 20, c.colour);
        sq->setFilters({c.filter});
        root->addChild(sq);
        auto bd = snap(*root);
        EXPECT_TRUE(c.check(bd->getPixel32(c.x, c.y))) << c.name << ": 0x" << std::hex << bd->getPixel32(c.x, c.y);
    }
}

TEST(Render, FilteredGroupFollowsChangesOfItsContentAndFilters) {
    Runtime rt;
    auto& stage = rt.stage();
    auto holder = make<Sprite>();
    auto sq = rect(0, 0, 20, 20, 0xFF0000);
    holder->addChild(sq);
    holder->setX(40);
    holder->setY(40);
    holder->setFilters({std::make_shared<GlowFilter>(0x00FF00, 1, 8, 8, 2, 1)});
    stage.addChild(holder);
    auto first = renderToBitmap(stage);
    EXPECT_TRUE(near(first->getPixel32(50, 50), 0xFFFF0000));

    // A child's art changes: the cached group must not be reused.
    sq->graphics().clear();
    sq->graphics().beginFill(0x0000FF);
    sq->graphics().drawRect(0, 0, 20, 20);
    sq->graphics().endFill();
    auto second = renderToBitmap(stage);
    EXPECT_TRUE(near(second->getPixel32(50, 50), 0xFF0000FF));

    // A child moves, and the filter's colour changes.
    sq->setX(10);
    holder->setFilters({std::make_shared<GlowFilter>(0xFF0000, 1, 8, 8, 2, 1)});
    auto third = renderToBitmap(stage);
    EXPECT_TRUE(near(third->getPixel32(65, 50), 0xFF0000FF));
    for (int x : {46, 72}) {
        uint32_t halo = third->getPixel32(x, 50);
        EXPECT_GT(channel(halo, 16), 200) << x;
        EXPECT_LT(channel(halo, 8), 200) << x;
    }
}

TEST(Render, BlendModes) {
    Runtime rt;
    struct Case {
        std::string mode;
        uint32_t below, above, want;
    };
    Case cases[] = {
        {BlendMode::NORMAL, 0x336699, 0x808080, 0xFF808080},
        {BlendMode::ADD, 0x800000, 0x008040, 0xFF808040},
        {BlendMode::MULTIPLY, 0xFFFF00, 0xFF0000, 0xFFFF0000},
        {BlendMode::SCREEN, 0x000080, 0x800000, 0xFF800080},
        {BlendMode::ERASE, 0x00FF00, 0x000000, 0xFFFFFFFF},  // erases its layer, showing the white below
    };
    for (auto& c : cases) {
        auto root = make<Sprite>();
        auto layer = make<Sprite>();
        layer->setBlendMode(BlendMode::LAYER);
        layer->addChild(rect(0, 0, 40, 40, c.below));
        auto top = rect(10, 10, 20, 20, c.above);
        top->setBlendMode(c.mode);
        layer->addChild(top);
        root->addChild(layer);
        auto bd = snap(*root);
        EXPECT_TRUE(near(bd->getPixel32(20, 20), c.want)) << c.mode;
        EXPECT_TRUE(near(bd->getPixel32(5, 5), 0xFF000000 | c.below)) << c.mode;
    }
}

TEST(Render, BitmapsScaleWithOrWithoutSmoothing) {
    Runtime rt;
    auto data = std::make_shared<BitmapData>(2, 1, false, 0xFF000000);
    data->setPixel(1, 0, 0xFFFFFF);
    for (bool smooth : {false, true}) {
        auto root = make<Sprite>();
        auto bm = make<Bitmap>(data, "auto", smooth);
        bm->setScaleX(20);
        bm->setScaleY(20);
        root->addChild(bm);
        auto bd = snap(*root);
        EXPECT_TRUE(near(bd->getPixel32(5, 5), 0xFF000000));
        EXPECT_TRUE(near(bd->getPixel32(35, 5), 0xFFFFFFFF));
        uint32_t seam = bd->getPixel32(19, 5);
        if (smooth) EXPECT_TRUE(channel(seam, 16) > 40 && channel(seam, 16) < 215) << std::hex << seam;
        else EXPECT_EQ(seam, 0xFF000000u);
    }
}

TEST(Render, TextFieldsAreDrawnWhereTheyStand) {
    Runtime rt;
    auto root = make<Sprite>();
    auto tf = make<TextField>();
    TextFormat f;
    f.size = 20;
    f.color = 0x000000;
    tf->setDefaultTextFormat(f);
    tf->setText("HHHH");
    tf->setX(50);
    tf->setY(10);
    root->addChild(tf);
    auto bd = snap(*root, 120, 60);
    int darkLeft = 0, darkRight = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            if (channel(bd->getPixel32(x, y), 16) < 100) (x < 50 ? darkLeft : darkRight)++;
    EXPECT_EQ(darkLeft, 0);
    EXPECT_GT(darkRight, 20);
}

// Points the hit test and the picture agree on: wherever the drawn pixel is fully in or fully out.
TEST(Render, HitShapeMatchesDrawnShape) {
    Runtime rt;
    auto& stage = rt.stage();
    auto s = make<Sprite>();
    s->graphics().beginFill(0x000000);
    s->graphics().drawRoundRect(-60, -30, 120, 60, 40, 40);
    s->graphics().endFill();
    s->setX(200);
    s->setY(150);
    s->setRotation(30);
    stage.addChild(s);
    auto bd = renderToBitmap(stage);
    int inside = 0, outside = 0;
    for (int y = 60; y < 240; y += 3)
        for (int x = 110; x < 290; x += 3) {
            uint32_t p = bd->getPixel32(x, y);
            if (p != 0xFF000000 && p != 0xFFFFFFFF) continue;  // an edge pixel: either answer is fair
            bool drawn = p == 0xFF000000;
            // The pixel's centre is what the picture covered.
            EXPECT_EQ(s->hitTestPoint(x + 0.5, y + 0.5, true), drawn) << x << "," << y;
            (drawn ? inside : outside)++;
        }
    EXPECT_GT(inside, 100);
    EXPECT_GT(outside, 100);
    // A rounded corner: inside the bounding box, outside the shape.
    Point corner = s->localToGlobal({-58, -28});
    EXPECT_FALSE(s->hitTestPoint(corner.x, corner.y, true));
    EXPECT_EQ(bd->getPixel32(int(corner.x), int(corner.y)), 0xFFFFFFFFu);
}

TEST(Render, GradientFillRunsAcrossItsBox) {
    Runtime rt;
    auto root = make<Sprite>();
    auto s = make<Shape>();
    GradientFill g;
    g.colors = {0xFF0000, 0x0000FF};
    g.alphas = {1, 1};
    g.ratios = {0, 255};
    // The gradient box of 100 x 20 at the origin.
    g.matrix = Matrix{100 / 1638.4, 0, 0, 20 / 1638.4, 50, 10};
    s->graphics().beginGradientFill(g);
    s->graphics().drawRect(0, 0, 100, 20);
    s->graphics().endFill();
    root->addChild(s);
    auto bd = snap(*root);
    uint32_t left = bd->getPixel32(1, 10), mid = bd->getPixel32(50, 10), right = bd->getPixel32(98, 10);
    EXPECT_GT(channel(left, 16), 240);
    EXPECT_GT(channel(right, 0), 240);
    EXPECT_NEAR(channel(mid, 16), 128, 12);
    EXPECT_NEAR(channel(mid, 0), 128, 12);
}

// A short gradient on a long shape still fills all of it (the far parts with the end colours),
// whichever way it runs; such fills once drew nothing at all.
TEST(Render, AShortGradientFillsALongShape) {
    Runtime rt;
    struct Case {
        bool radial;
        Matrix m;  // the gradient box's matrix
    } cases[] = {
        {false, Matrix{0, 33 / 1638.4, -33 / 1638.4, 0, 600, 16}},  // 33 px down a 1200-wide band
        {false, Matrix{8 / 1638.4, 0, 0, 8 / 1638.4, 4, 16}},       // 8 px across it
        {true, Matrix{10 / 819.2, 0, 0, 10 / 819.2, 20, 16}},       // a 10 px radius at one end
    };
    for (const auto& c : cases) {
        auto root = make<Sprite>();
        auto s = make<Shape>();
        GradientFill g;
        g.radial = c.radial;
        g.colors = {0xFF0000, 0x0000FF};
        g.alphas = {1, 1};
        g.ratios = {0, 255};
        g.matrix = c.m;
        s->graphics().beginGradientFill(g);
        s->graphics().drawRect(0, 0, 1200, 33);
        s->graphics().endFill();
        root->addChild(s);
        auto bd = snap(*root, 1200, 40);
        for (int x : {2, 600, 1190}) {
            uint32_t px = bd->getPixel32(x, 30) & 0xFFFFFF;
            EXPECT_NE(px, 0xFFFFFFu) << "radial " << c.radial << " at x " << x;
            EXPECT_LT(channel(px, 8), 40) << "radial " << c.radial << " at x " << x;  // red to blue, never white
        }
    }
}

// Still shapes and texts are drawn from kept pictures from their second frame on: those must
// match what is drawn directly, and any change must show.
TEST(Render, KeptPicturesMatchDirectDrawingAndFollowChanges) {
    Runtime rt;
    auto& stage = rt.stage();
    auto turned = rect(0, 0, 60, 30, 0x3366CC, 0.7);
    turned->graphics().lineStyle(0, 0x000000);  // a hairline
    turned->graphics().drawCircle(30, 15, 12);
    turned->setX(100.25);
    turned->setY(80.5);
    turned->setRotation(20);
    stage.addChild(turned);
    auto moved = rect(0, 0, 20, 20, 0xFF0000);
    moved->setX(300);
    moved->setY(100);
    stage.addChild(moved);
    auto label = make<TextField>();
    TextFormat f;
    f.size = 18;
    f.color = 0x008000;
    label->setDefaultTextFormat(f);
    label->setFieldSize(160, 40);
    label->setText("Feed the pony");
    label->setX(400);
    label->setY(200);
    label->border = true;
    stage.addChild(label);

    // Cairo's clipped and unclipped strokes differ a little at a box's corners; a wrong picture or
    // place differs by far more.
    auto differing = [](const BitmapData& a, const BitmapData& b, Rectangle box, int tol = 24) {
        int n = 0;
        for (int y = int(box.y); y < int(box.bottom()); ++y)
            for (int x = int(box.x); x < int(box.right()); ++x) n += !near(a.getPixel32(x, y), b.getPixel32(x, y), tol);
        return n;
    };
    const Rectangle all{0, 0, 640, 320};
    auto direct = renderToBitmap(stage);
    renderToBitmap(stage);
    auto kept = renderToBitmap(stage);
    EXPECT_EQ(differing(*direct, *kept, all), 0);

    // Changes to the art, the text, the box colours, and moves by whole and by part pixels.
    moved->graphics().clear();
    moved->graphics().beginFill(0x0000FF);
    moved->graphics().drawRect(0, 0, 20, 20);
    moved->graphics().endFill();
    label->setText("Brush the pony");
    label->borderColor = 0xFF0000;
    turned->setX(130.75);
    for (int i = 0; i < 3; ++i) direct = renderToBitmap(stage);
    EXPECT_TRUE(near(direct->getPixel32(310, 110), 0xFF0000FF));
    EXPECT_TRUE(near(direct->getPixel32(400, 220), 0xFFFF0000));  // the border's left edge
    EXPECT_TRUE(near(direct->getPixel32(105, 85), 0xFFFFFFFF));  // where the shape was

    moved->setX(340);  // a whole-pixel move reuses the picture at the new place
    kept = renderToBitmap(stage);
    EXPECT_TRUE(near(kept->getPixel32(350, 110), 0xFF0000FF));
    EXPECT_TRUE(near(kept->getPixel32(310, 110), 0xFFFFFFFF));

    // The same scene in a fresh runtime, drawn directly once, agrees with the kept pictures.
    Runtime other;
    auto fresh = std::make_shared<BitmapData>(1280, 768, true, 0xFFFFFFFF);
    cairo_surface_t* s = surfaceFor(*fresh);
    cairo_t* cr = cairo_create(s);
    renderStage(cr, stage, Matrix{});
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    fresh->touch();
    EXPECT_EQ(differing(*fresh, *kept, all), 0);
}

// Opaque kept pictures are copied, and what they cover under them is not drawn at all: the
// frame must still be what drawing every layer in order gives, under a scaling view as well,
// as layers move, turn see-through and leave gaps.
struct LayeredScene {
    Ref<Shape> wall, veil, disc;
    LayeredScene(Stage& stage, bool withLabel) {
        stage.addChild(rect(0, 0, 900, 768, 0xCC2222));     // a backdrop: the page stays white right of it
        stage.addChild(rect(100, 100, 300, 200, 0x22CC22));  // wholly under the wall at first
        wall = rect(50, 50, 400, 300, 0x2222CC);
        stage.addChild(wall);
        veil = rect(200, 200, 300, 300, 0xFFFF00, 0.5);  // see-through: hides nothing
        stage.addChild(veil);
        disc = make<Shape>();  // opaque inside, not at its corners
        disc->graphics().beginFill(0x8800AA);
        disc->graphics().drawEllipse(0, 0, 240, 160);
        disc->graphics().endFill();
        disc->setX(600.5);
        disc->setY(400.25);
        stage.addChild(disc);
        if (!withLabel) return;
        auto label = make<TextField>();
        label->setFieldSize(200, 40);
        label->setText("Brush the pony");
        label->setX(620);
        label->setY(450);
        stage.addChild(label);
    }
};

std::shared_ptr<BitmapData> frameOf(Stage& stage, const Matrix& view, int w, int h) {
    auto bd = std::make_shared<BitmapData>(w, h, true, 0xFF00FFFF);
    cairo_surface_t* s = surfaceFor(*bd);
    cairo_t* cr = cairo_create(s);
    renderStage(cr, stage, view);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    bd->touch();
    return bd;
}

TEST(Render, LayersHiddenByOpaquePicturesLeaveTheFrameUnchanged) {
    auto differing = [](const BitmapData& a, const BitmapData& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) n += !near(a.getPixel32(x, y), b.getPixel32(x, y), 3);
        return n;
    };
    // From the third frame on every still layer comes from its kept picture.
    auto kept = [](Stage& stage, const Matrix& view, int w, int h) {
        frameOf(stage, view, w, h);
        frameOf(stage, view, w, h);
        return frameOf(stage, view, w, h);
    };
    // Every layer drawn as it is, by a runtime that keeps no pictures yet.
    auto direct = [](Stage& stage, const Matrix& view, int w, int h) {
        Runtime fresh;
        return frameOf(stage, view, w, h);
    };

    const Matrix identity;
    {
        Runtime rt;
        LayeredScene scene(rt.stage(), true);
        auto got = kept(rt.stage(), identity, 1280, 768);
        EXPECT_EQ(differing(*got, *direct(rt.stage(), identity, 1280, 768)), 0);
        EXPECT_TRUE(near(got->getPixel32(1000, 100), 0xFFFFFFFF));  // the page where nothing covers it
        EXPECT_TRUE(near(got->getPixel32(150, 150), 0xFF2222CC));
        EXPECT_TRUE(near(got->getPixel32(605, 405), 0xFFCC2222));  // the disc's corner shows the backdrop

        // The wall moves by whole pixels and uncovers part of what was under it; the veil turns
        // opaque and the disc half transparent.
        scene.wall->setX(250);
        scene.veil->setAlpha(1);
        scene.disc->setAlpha(0.5);
        got = kept(rt.stage(), identity, 1280, 768);
        EXPECT_EQ(differing(*got, *direct(rt.stage(), identity, 1280, 768)), 0);
        EXPECT_TRUE(near(got->getPixel32(150, 150), 0xFF22CC22));
    }
    {
        // A window that scales the stage and leaves bars around it: the bars stay as they were.
        // (Glyphs under a scale snap to the grid of the surface they are drawn on, so a kept
        // label may sit a pixel from a direct one: the label is left out here.)
        Runtime rt;
        LayeredScene scene(rt.stage(), false);
        const Matrix view{0.75, 0, 0, 0.75, 40, 12};
        auto got = kept(rt.stage(), view, 1100, 600);
        EXPECT_EQ(differing(*got, *direct(rt.stage(), view, 1100, 600)), 0);
        EXPECT_EQ(got->getPixel32(5, 5), 0xFF00FFFFu);
    }
}

// A drawing sliding by parts of a pixel from tick to tick is drawn from its kept picture at the
// nearest whole pixel; once it rests, it is drawn exactly where it is again.
TEST(Render, ASlidingDrawingIsDrawnAtTheNearestPixelAndExactlyAtRest) {
    Runtime rt;
    auto& stage = rt.stage();
    auto disc = make<Shape>();
    disc->graphics().beginFill(0x2222CC);
    disc->graphics().drawCircle(0, 0, 40);
    disc->graphics().endFill();
    disc->setX(200.3);
    disc->setY(300.6);
    stage.addChild(disc);
    // The disc's left edge on its middle row: the first pixel more than half covered.
    auto leftEdge = [](const BitmapData& bd) {
        for (int x = 0; x < bd.width(); ++x)
            if (channel(bd.getPixel32(x, 300), 16) < 0x90) return x;
        return -1;
    };
    for (int i = 0; i < 3; ++i) {
        renderToBitmap(stage);
        rt.tick();
    }
    for (int i = 0; i < 20; ++i) {
        disc->setX(disc->x() + 0.37);
        auto bd = renderToBitmap(stage);
        EXPECT_NEAR(leftEdge(*bd), disc->x() - 40, 1.01) << "at x " << disc->x();
        rt.tick();
    }
    renderToBitmap(stage);
    rt.tick();
    auto rest = renderToBitmap(stage);
    Runtime fresh;
    auto direct = renderToBitmap(stage);
    int differing = 0;
    for (int y = 250; y < 350; ++y)
        for (int x = 150; x < 270; ++x) differing += !near(rest->getPixel32(x, y), direct->getPixel32(x, y), 2);
    EXPECT_EQ(differing, 0);
}

// Drawings wholly outside the stage or a group's picture are skipped; any that reach in by a
// pixel, a hairline or a turned corner are drawn.
TEST(Render, DrawingsThatReachIntoTheViewByAPixelAreDrawn) {
    Runtime rt;
    auto& stage = rt.stage();
    stage.addChild(rect(-99, 100, 100, 20, 0xFF0000));   // its last column is the stage's first
    stage.addChild(rect(1279, 200, 100, 20, 0xFF0000));  // its first column is the stage's last
    auto hair = make<Shape>();                            // a hairline on the stage's top row
    hair->graphics().lineStyle(0, 0x0000FF);
    hair->graphics().moveTo(300, 0.5);
    hair->graphics().lineTo(400, 0.5);
    stage.addChild(hair);
    auto corner = rect(0, 0, 100, 100, 0x00AA00);  // turned so that only its corner pokes in
    corner->setX(600);
    corner->setY(768 - 20);
    corner->setRotation(45);
    stage.addChild(corner);
    // Inside a filtered group, whose picture is cut at the stage's edge: a child straddling it.
    auto group = make<Sprite>();
    group->addChild(rect(0, 0, 200, 20, 0xFF00FF));
    group->addChild(rect(400, 0, 40, 40, 0x000000));  // wholly outside
    group->setX(1200);
    group->setY(600);
    group->setFilters({std::make_shared<BlurFilter>(0, 0, 1)});
    stage.addChild(group);
    for (int i = 0; i < 3; ++i) {
        auto bd = renderToBitmap(stage);
        EXPECT_TRUE(near(bd->getPixel32(0, 110), 0xFFFF0000)) << "frame " << i;
        EXPECT_TRUE(near(bd->getPixel32(1279, 210), 0xFFFF0000));
        EXPECT_LT(channel(bd->getPixel32(350, 0), 16), 0x80);
        EXPECT_TRUE(near(bd->getPixel32(600, 767), 0xFF00AA00, 40));
        EXPECT_TRUE(near(bd->getPixel32(1270, 610), 0xFFFF00FF));
        rt.tick();
    }
}

// A masked group's content is kept while nothing in it changes; the mask itself may move.
TEST(Render, AKeptMaskedGroupFollowsItsContentAndItsMask) {
    Runtime rt;
    auto& stage = rt.stage();
    auto strip = make<Sprite>();
    auto first = rect(0, 0, 100, 100, 0xFF0000);
    strip->addChild(first);
    auto second = rect(100, 0, 100, 100, 0x0000FF);
    strip->addChild(second);
    strip->setX(200);
    strip->setY(200);
    stage.addChild(strip);
    auto window = rect(250, 200, 100, 100, 0x000000);  // shows the right half of the first, the left of the second
    stage.addChild(window);
    strip->setMask(window);

    auto check = [&](const char* what) {
        renderToBitmap(stage);
        auto kept = renderToBitmap(stage);
        Runtime fresh;
        auto direct = renderToBitmap(stage);
        int differing = 0;
        for (int y = 180; y < 320; y += 2)
            for (int x = 180; x < 440; x += 2) differing += !near(kept->getPixel32(x, y), direct->getPixel32(x, y), 2);
        EXPECT_EQ(differing, 0) << what;
        return kept;
    };
    auto got = check("at first");
    EXPECT_TRUE(near(got->getPixel32(275, 250), 0xFFFF0000));
    EXPECT_TRUE(near(got->getPixel32(325, 250), 0xFF0000FF));
    EXPECT_TRUE(near(got->getPixel32(225, 250), 0xFFFFFFFF));

    second->graphics().clear();
    second->graphics().beginFill(0x00FF00);
    second->graphics().drawRect(0, 0, 100, 100);
    second->graphics().endFill();
    got = check("a child drawn anew");
    EXPECT_TRUE(near(got->getPixel32(325, 250), 0xFF00FF00));

    first->setX(-40);
    got = check("a child moved");
    EXPECT_TRUE(near(got->getPixel32(275, 250), 0xFFFFFFFF));

    window->setX(150);
    got = check("the mask moved");
    EXPECT_TRUE(near(got->getPixel32(175, 250), 0xFFFF0000));
    EXPECT_TRUE(near(got->getPixel32(275, 250), 0xFFFFFFFF));
}
