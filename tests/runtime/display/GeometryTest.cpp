/*
 * Checks what display objects report about their geometry: the bounds and hits of drawings,
 * coordinate conversion, transform properties read back, colour transforms, masks and filter
 * margins. The plain tests work on a Graphics or a filter by itself, while the fixture tests build
 * small trees and use the stage of a fresh runtime as the common coordinate space. Several tests
 * change one object step by step and measure again, so a later expectation depends on the state
 * the earlier lines left. Most rectangles are compared through one helper with a tolerance,
 * because turned and scaled corners carry rounding errors.
 */
#include <cmath>
#include <functional>

#include "DisplaySupport.h"
#include "runtime/display/Filters.h"

using namespace rt;
using displaytest::DisplayTest;

namespace {
// The default tolerance absorbs the rounding that sines and cosines leave in a turned corner. A
// failure is reported at the lines in here, so callers that loop over cases set a SCOPED_TRACE
// first to say which case it was.
void expectRect(const Rectangle& r, double x, double y, double w, double h, double tol = 1e-6) {
    EXPECT_NEAR(r.x, x, tol);
    EXPECT_NEAR(r.y, y, tol);
    EXPECT_NEAR(r.width, w, tol);
    EXPECT_NEAR(r.height, h, tol);
}
}  // namespace

// Draws shapes under a fill without a line style, so the bounds are the bare geometry. A negative
// size runs back from the start: x 10 with width -30 covers -20..10. A curve counts by where it
// passes, not by its control points: the quadratic with its control at y 100 peaks at 0.5 * 100 =
// 50, the cubic at (3/8 + 3/8) * 100 = 75. The circle with a NAN centre must leave the rectangle's
// bounds as they were.
TEST(Graphics, PrimitiveBounds) {
    struct Case {
        const char* what;
        std::function<void(Graphics&)> draw;
        Rectangle bounds;
        // Curves get 0.1 because they are measured from points along them, and the highest such
        // point may lie just short of the true peak.
        double tol;
    } cases[] = {
        {"rect", [](Graphics& g) { g.drawRect(10, 20, 30, 40); }, {10, 20, 30, 40}, 1e-9},
        {"negative rect", [](Graphics& g) { g.drawRect(10, 20, -30, -40); }, {-20, -20, 30, 40}, 1e-9},
        {"circle", [](Graphics& g) { g.drawCircle(50, 50, 25); }, {25, 25, 50, 50}, 1e-9},
        {"ellipse", [](Graphics& g) { g.drawEllipse(0, 0, 80, 20); }, {0, 0, 80, 20}, 1e-9},
        {"round rect", [](Graphics& g) { g.drawRoundRect(0, 0, 100, 50, 20); }, {0, 0, 100, 50}, 1e-9},
        {"polygon", [](Graphics& g) { g.drawPolygon({{0, 0}, {10, -5}, {20, 8}}); }, {0, -5, 20, 13}, 1e-9},
        {"quadratic curve", [](Graphics& g) { g.moveTo(0, 0), g.curveTo(50, 100, 100, 0); }, {0, 0, 100, 50}, 0.1},
        {"cubic curve", [](Graphics& g) { g.moveTo(0, 0), g.cubicCurveTo(0, 100, 100, 100, 100, 0); },
         {0, 0, 100, 75}, 0.1},
        {"non-finite ignored", [](Graphics& g) { g.drawRect(0, 0, 10, 10), g.drawCircle(NAN, 0, 5); }, {0, 0, 10, 10},
         1e-9},
    };
    // A new Graphics for each case, since bounds add up over what is drawn into one.
    for (auto& c : cases) {
        Graphics g;
        g.beginFill(0xFF0000);
        c.draw(g);
        g.endFill();
        SCOPED_TRACE(c.what);
        expectRect(g.bounds(), c.bounds.x, c.bounds.y, c.bounds.width, c.bounds.height, c.tol);
    }
}

// A line of width 4 reaches 2 past the outline on each side, so the 10 x 10 square has bounds from
// -2 to 12, while outlineBounds leaves the line out.
TEST(Graphics, LinesWidenTheBoundsButNotTheOutline) {
    Graphics g;
    g.lineStyle(4, 0);
    g.drawRect(0, 0, 10, 10);
    expectRect(g.bounds(), -2, -2, 14, 14);
    expectRect(g.outlineBounds(), 0, 0, 10, 10);
    // Clearing has to move the version on, not start it over, so that whoever remembered the old
    // number can tell that the drawing changed.
    uint64_t v = g.version();
    g.clear();
    EXPECT_GT(g.version(), v);
    EXPECT_TRUE(g.empty());
    expectRect(g.bounds(), 0, 0, 0, 0);
}

TEST(Graphics, HitTestsByFillEvenOddAndStrokeWidth) {
    Graphics ring;
    ring.beginFill(0);
    ring.drawCircle(0, 0, 50);
    ring.drawCircle(0, 0, 20);  // same fill: even-odd makes a hole
    ring.endFill();
    EXPECT_FALSE(ring.hitTest(0, 0));
    // 35 lies between the radii 20 and 50, so one outline encloses the point; at the centre two
    // do, and they cancel.
    EXPECT_TRUE(ring.hitTest(35, 0));
    EXPECT_TRUE(ring.hitTest(0, -49));
    // The distance is 36 * 1.414 = 50.9, just past the radius of 50, though both coordinates are
    // within the box.
    EXPECT_FALSE(ring.hitTest(36, 36));  // inside the bounds, outside the circle

    Graphics stroke;
    stroke.lineStyle(10, 0);
    stroke.moveTo(0, 0);
    stroke.lineTo(100, 0);
    // A width of 10 reaches 5 to either side of the line: 4.9 is on it, 5.5 is off.
    EXPECT_TRUE(stroke.hitTest(50, 4.9));
    EXPECT_FALSE(stroke.hitTest(50, 5.5));
    EXPECT_TRUE(stroke.hitTest(-4, 0)) << "the end of a stroke is round for hits";

    Graphics rounded;
    rounded.beginFill(0);
    rounded.drawRoundRect(0, 0, 100, 100, 40);
    // The 40 is the corner's diameter. With radius 20 around (20, 20), the point (1, 1) is 26.9
    // away and cut off, while (10, 10) is 14.1 away and inside. Taken as a radius it would lose
    // (10, 10) too, which is 42.4 from (40, 40).
    EXPECT_FALSE(rounded.hitTest(1, 1));
    EXPECT_TRUE(rounded.hitTest(10, 10));

    Graphics curve;
    curve.beginFill(0);
    curve.moveTo(0, 0);
    curve.curveTo(50, 100, 100, 0);
    curve.endFill();  // closes back to the start
    // The curve is 50 high at x 50, so 45 is under it and 55 beyond. At x 5 it is 9.5 high, which
    // leaves (5, 30) outside although the bounds contain it.
    EXPECT_TRUE(curve.hitTest(50, 45));
    EXPECT_FALSE(curve.hitTest(50, 55));
    EXPECT_FALSE(curve.hitTest(5, 30));

    Graphics open;  // lines without a line style and without a fill draw nothing
    open.moveTo(0, 0);
    open.lineTo(10, 10);
    EXPECT_FALSE(open.hitTest(5, 5));
    EXPECT_TRUE(open.empty());
}

// Copies share the drawing until one changes: every kind of change to either side leaves the
// other as it was, its paths and its bounds.
TEST(Graphics, CopiesKeepTheDrawing) {
    struct Change {
        const char* what;
        std::function<void(Graphics&)> apply;
    };
    const Change changes[] = {
        {"clear", [](Graphics& g) { g.clear(); }},
        {"the open outline goes on", [](Graphics& g) { g.lineTo(40, 40); }},
        {"the fill closes the open outline", [](Graphics& g) { g.endFill(); }},
        {"a line style on the open path", [](Graphics& g) { g.lineStyle(3, 0xFF0000); }},
        {"a shape more", [](Graphics& g) { g.drawCircle(50, 50, 5); }},
    };
    // Both directions are tried because shared drawings can go wrong either way: a change to the
    // copy could reach the original, or the reverse.
    for (const Change& c : changes)
        for (bool changeTheCopy : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (changeTheCopy ? ", on the copy" : ", on the original"));
            // Builds one filled path of two contours: the closed square, and an outline of three
            // points that is still open. The open one matters, as several changes continue or
            // close it in place.
            Graphics a;
            a.beginFill(0x00FF00);
            a.drawRect(0, 0, 5, 5);
            a.moveTo(10, 0);
            a.lineTo(20, 0);
            a.lineTo(20, 10);  // an outline left open under the fill
            (void)a.bounds();  // the bounds cached, as a drawn shape has them
            Graphics b = a;
            Graphics& changed = changeTheCopy ? b : a;
            const Graphics& kept = changeTheCopy ? a : b;
            c.apply(changed);
            // ASSERT guards the indexing below. A leaked lineTo would give the second contour a
            // fourth point and stretch the bounds to 40, and a leaked line style would set the
            // path's line.
            ASSERT_EQ(kept.paths().size(), 1u);
            ASSERT_EQ(kept.paths()[0].contours.size(), 2u);
            EXPECT_EQ(kept.paths()[0].contours[1].size(), 3u);
            EXPECT_FALSE(kept.paths()[0].line);
            expectRect(kept.bounds(), 0, 0, 20, 10);
            EXPECT_TRUE(kept.hitTest(2, 2));
        }
}

TEST_F(DisplayTest, BoundsUnderRotationScaleAndNesting) {
    auto outer = named("outer"), inner = box("inner", 10, 0, 20, 10);
    outer->addChild(inner);
    stage.addChild(outer);
    outer->setX(100);
    outer->setScaleX(2);
    outer->setRotation(90);
    // inner spans x 10..30, y 0..10 in outer; outer scales x by 2 then turns a quarter.
    expectRect(inner->getBounds(&stage), 90, 20, 10, 40);
    // The same box as inner's, which is outer's sole content.
    expectRect(outer->getBounds(&stage), 90, 20, 10, 40);
    // In its own space an object's position, scale and rotation do not count, just those of its
    // children. A null space, in the next line, gives the object's own space as well.
    expectRect(outer->getBounds(outer.get()), 10, 0, 20, 10);
    expectRect(inner->getBounds(nullptr), 0, 0, 20, 10);
    expectRect(stage.getBounds(inner.get()), 0, 0, 20, 10);
    // Width and height are measured along the parent's axes: after the quarter turn the doubled
    // length of 20 stands upright, giving 10 by 40.
    EXPECT_NEAR(outer->width(), 10, 1e-9);
    EXPECT_NEAR(outer->height(), 40, 1e-9);

    // Opposite turns cancel: the corners are transformed all the way, not a box of a box.
    auto turned = named("turned"), sq = box("sq", 0, 0, 10, 10);
    turned->addChild(sq);
    stage.addChild(turned);
    turned->setRotation(45);
    sq->setRotation(-45);
    // Boxing sq at -45 degrees first would give a side of 14.14, and boxing that again after the
    // turn of 45 a side of 20.
    expectRect(turned->getBounds(&stage), 0, 0, 10, 10);
}

TEST_F(DisplayTest, BoundsIncludeInvisibleChildrenAndFollowChanges) {
    auto p = box("p", 0, 0, 10, 10), c = box("c", 50, 50, 10, 10);
    p->addChild(c);
    stage.addChild(p);
    c->setVisible(false);
    expectRect(p->getBounds(&stage), 0, 0, 60, 60);

    // Drawing through a reference kept from earlier still reaches the cached bounds.
    Graphics& g = c->graphics();
    // Measured once more between fetching the reference and drawing through it, so the bounds are
    // cached again and the drawing itself has to make them stale.
    expectRect(p->getBounds(&stage), 0, 0, 60, 60);
    g.beginFill(0x993366);
    g.drawRect(0, 0, 40, 40);
    expectRect(p->getBounds(&stage), 0, 0, 90, 90);

    c->setX(-20);
    // c now spans x -20..20 and p's own box 0..10, so the left edge moves and the width shrinks to
    // 40.
    expectRect(p->getBounds(&stage), -20, 0, 40, 90);
    auto gc = box("gc", 0, 100, 5, 5);
    c->addChild(gc);
    // The grandchild sits at 50 + 100 = 150 and ends at 155; its arrival has to reach the bounds
    // two levels up, and its removal too.
    expectRect(p->getBounds(&stage), -20, 0, 40, 155);
    c->removeChild(gc);
    expectRect(p->getBounds(p.get()), -20, 0, 40, 90);

    expectRect(named("empty")->getBounds(&stage), 0, 0, 0, 0);

    auto lined = named("lined");
    lined->graphics().lineStyle(2, 0);
    lined->graphics().drawRect(0, 0, 10, 10);
    expectRect(lined->getBounds(lined.get()), -1, -1, 12, 12);
    expectRect(lined->getRect(lined.get()), 0, 0, 10, 10);
}

TEST_F(DisplayTest, HitTestPointWithAndWithoutShape) {
    auto holder = named("holder");
    auto disc = named("disc");
    disc->graphics().beginFill(0);
    disc->graphics().drawCircle(0, 0, 10);
    holder->addChild(disc);
    stage.addChild(holder);
    holder->setX(100);
    holder->setY(100);
    holder->setScaleX(3);
    holder->setScaleY(3);
    holder->setRotation(30);
    // The disc is a circle of radius 30 around (100, 100).
    EXPECT_TRUE(holder->hitTestPoint(100 + 29, 100, true));
    EXPECT_FALSE(holder->hitTestPoint(100 + 31, 100, true));
    EXPECT_TRUE(disc->hitTestPoint(100, 100 - 29, true));
    // About 26.2 from the centre on both axes: within 30 either way, yet 37.1 away in a straight
    // line.
    double corner = 100 + 30 * std::cos(M_PI / 4) + 5;  // inside the box, outside the circle
    EXPECT_FALSE(holder->hitTestPoint(corner, corner, true));
    EXPECT_TRUE(holder->hitTestPoint(corner, corner, false));

    disc->setAlpha(0);
    EXPECT_TRUE(holder->hitTestPoint(100, 100, true)) << "an alpha-0 shape still counts";
    disc->setVisible(false);
    EXPECT_FALSE(holder->hitTestPoint(100, 100, true));
    EXPECT_TRUE(holder->hitTestPoint(100, 100, false)) << "bounds include invisible children";
    disc->setVisible(true);
    holder->setVisible(false);
    EXPECT_FALSE(disc->hitTestPoint(100, 100, true) && holder->hitTestPoint(100, 100, true));
}

TEST_F(DisplayTest, HitTestObjectAndCoordinateConversion) {
    auto a = box("a", 0, 0, 50, 50), b = box("b", 40, 40, 50, 50), c = box("c", 200, 0, 10, 10);
    for (auto& o : {a, b, c}) stage.addChild(o);
    EXPECT_TRUE(a->hitTestObject(*b));
    EXPECT_FALSE(a->hitTestObject(*c));

    auto p = named("p"), q = named("q");
    p->addChild(q);
    stage.addChild(p);
    p->setX(10);
    p->setScaleY(2);
    q->setRotation(90);
    q->setY(5);
    // Worked from the inside out: the turn takes (1, 0) to (0, 1), q's y makes it (0, 6), p's
    // scale (0, 12) and p's x (10, 12).
    Point g = q->localToGlobal({1, 0});
    EXPECT_NEAR(g.x, 10, 1e-9);
    EXPECT_NEAR(g.y, 12, 1e-9);
    Point back = q->globalToLocal(g);
    EXPECT_NEAR(back.x, 1, 1e-9);
    EXPECT_NEAR(back.y, 0, 1e-9);
    Matrix m = q->concatenatedMatrix();
    EXPECT_NEAR(m.c, -2 * 0 - 1, 1e-9);  // x' = -y, then y doubled: c = -1, b = 2
    EXPECT_NEAR(m.b, 2, 1e-9);

    stage.pointerMove(30, 40);
    // The stage point (30, 40) goes through p's inverse: 30 - 10 = 20 and 40 / 2 = 20.
    EXPECT_NEAR(p->mouseX(), 20, 1e-9);
    EXPECT_NEAR(p->mouseY(), 20, 1e-9);
}

TEST_F(DisplayTest, PropertyRules) {
    auto s = box("s", 0, 0, 100, 50);
    // Angles read back in the range above -180 up to and including 180: 190 - 360 = -170, 725 -
    // 720 = 5, and -180 itself reads as 180.
    struct Turn {
        double set, read;
    } turns[] = {{45, 45}, {190, -170}, {-190, 170}, {360, 0}, {540, 180}, {-180, 180}, {725, 5}};
    for (auto& t : turns) {
        s->setRotation(t.set);
        EXPECT_NEAR(s->rotation(), t.read, 1e-9) << "rotation " << t.set;
    }
    s->setRotation(0);

    s->setX(7);
    s->setScaleX(1.5);
    s->setAlpha(0.5);
    // A number that is not finite is dropped and the old value stays. Setting by name still
    // answers true for it.
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        s->setX(bad);
        s->setY(bad);
        s->setScaleX(bad);
        s->setRotation(bad);
        s->setAlpha(bad);
        s->setWidth(bad);
        EXPECT_TRUE(s->setProperty("x", Value(bad)));
    }
    EXPECT_EQ(s->x(), 7);
    EXPECT_EQ(s->scaleX(), 1.5);
    EXPECT_EQ(s->rotation(), 0);
    EXPECT_EQ(s->alpha(), 0.5);

    s->setScaleX(1);
    // A new width is turned into a scale: 200 over the unscaled 100 gives 2.
    s->setWidth(200);
    EXPECT_NEAR(s->scaleX(), 2, 1e-9);
    EXPECT_NEAR(s->width(), 200, 1e-9);
    s->setScaleX(-1);  // a flip survives a new width
    s->setWidth(50);
    EXPECT_NEAR(s->scaleX(), -0.5, 1e-9);
    EXPECT_NEAR(s->width(), 50, 1e-9);
    s->setScaleX(1);
    s->setHeight(25);
    EXPECT_NEAR(s->scaleY(), 0.5, 1e-9);

    s->setScaleY(1);
    // Turned a quarter, the unscaled height of 50 lies along the parent's x, so a width of 100
    // sets scaleY to 100 / 50 = 2.
    s->setRotation(90);  // on its side: the parent's width comes from the height
    s->setWidth(100);
    EXPECT_NEAR(s->width(), 100, 1e-9);
    EXPECT_NEAR(s->scaleY(), 2, 1e-9);

    auto empty = named("empty");
    empty->setWidth(100);
    EXPECT_EQ(empty->scaleX(), 1) << "nothing to rescale";
}

TEST_F(DisplayTest, MatrixReadsBackAsProperties) {
    auto s = named("s");
    // The same matrix could be read as a half turn with a flipped y; the expected reading puts the
    // sign on scaleX and keeps the rotation at 0.
    s->setMatrix({-2, 0, 0, 3, 5, 6});  // a horizontal flip
    EXPECT_NEAR(s->scaleX(), -2, 1e-9);
    EXPECT_NEAR(s->scaleY(), 3, 1e-9);
    EXPECT_NEAR(s->rotation(), 0, 1e-9);
    EXPECT_EQ(s->x(), 5);

    // The cosine of 120 degrees is negative, so the matrix's first entry is too, as in the flip
    // above, but here it must come back as a rotation and not as a negative scale.
    s->setMatrix(Matrix::fromProperties(1, 2, 2, 2, 120));
    EXPECT_NEAR(s->rotation(), 120, 1e-9);
    EXPECT_NEAR(s->scaleX(), 2, 1e-9);

    Matrix skew{1, 0, 0.5, 1, 0, 0};
    s->setMatrix(skew);
    EXPECT_EQ(s->matrix(), skew) << "a skew is kept as given";
    // Position, scale and rotation cannot express the skew, so moving must replace tx alone;
    // rebuilding the matrix from those properties would lose the 0.5.
    s->setX(10);
    EXPECT_EQ(s->matrix().c, 0.5);
    EXPECT_EQ(s->matrix().tx, 10);
}

TEST_F(DisplayTest, ColourTransformsFiltersAndMasks) {
    auto p = named("p"), c = named("c");
    p->addChild(c);
    ColorTransform half;
    half.alphaMultiplier = 0.5;
    half.redOffset = 10;
    p->setColorTransform(half);
    ColorTransform tint;
    tint.setColor(0x102030);
    EXPECT_EQ(tint.color(), 0x102030u);
    c->setColorTransform(tint);
    // The child's transform applies first, then the parent's: red becomes 0 * red + 16, then + 10
    // = 26. The other way round the child's zero multiplier would wipe out the parent's offset.
    ColorTransform all = c->concatenatedColorTransform();
    EXPECT_EQ(all.alphaMultiplier, 0.5);
    EXPECT_EQ(all.redOffset, 0x10 + 10);
    EXPECT_EQ(all.redMultiplier, 0);
    // Alpha is 255 * 0.5 = 127.5, rounded up to 0x80; red is 26, which is 0x1A.
    EXPECT_EQ(all.apply(0xFFFFFFFF), 0x801A2030u);

    auto glow = std::make_shared<GlowFilter>(0xFF00FF, 1, 8, 8);
    // Null entries are left out of the list, so one filter remains.
    c->setFilters({glow, nullptr});
    ASSERT_EQ(c->filters().size(), 1u);
    glow->blurX = 50;  // the object keeps its own copy
    EXPECT_EQ(static_cast<GlowFilter&>(*c->filters()[0]).blurX, 8);
    c->setFilters({});
    EXPECT_TRUE(c->filters().empty());

    auto m = box("m", 0, 0, 10, 10);
    c->setMask(m);
    EXPECT_TRUE(m->isMask());
    EXPECT_EQ(c->mask(), m.get());
    c->setMask(nullptr);
    EXPECT_FALSE(m->isMask());
    {
        auto owner = named("owner");
        owner->setMask(m);
        EXPECT_TRUE(m->isMask());
    }
    EXPECT_FALSE(m->isMask()) << "a destroyed owner lets its mask go";
}

TEST_F(DisplayTest, MasksClipHitTests) {
    auto s = box("s", 0, 0, 100, 100), m = box("m", 0, 0, 50, 50);
    stage.addChild(s);
    stage.addChild(m);
    s->setMask(m);
    EXPECT_TRUE(s->hitTestPoint(25, 25, true));
    EXPECT_FALSE(s->hitTestPoint(75, 75, true));
    // m was added after s and lies on top of it, so without the mask rule it would be hit first.
    EXPECT_EQ(stage.pointerTarget(25, 25), s) << "a mask takes no pointer itself";
    EXPECT_EQ(stage.pointerTarget(75, 75), nullptr);
}

TEST(Filters, GrowReachesPastTheSource) {
    Rectangle r{0, 0, 10, 10};
    // A blur of 4 reaches half of that, 2, past each edge.
    expectRect(BlurFilter(4, 4, 1).grow(r), -2, -2, 14, 14);
    expectRect(GlowFilter(0, 1, 6, 6, 2, 1, true).grow(r), 0, 0, 10, 10);  // inner glow stays inside
    // Shifted 10 to the right without blur; the result joins the shadow at 10..20 with the source
    // at 0..10.
    Rectangle shadow = DropShadowFilter(10, 0, 0, 1, 0, 0).grow(r);
    expectRect(shadow, 0, 0, 20, 10);
    ColorMatrixFilter cm(std::vector<double>{2, 0, 0});
    EXPECT_EQ(cm.matrix[0], 2);
    // With rows of five entries, index 6 is the second row's diagonal, which is 1 in the identity.
    EXPECT_EQ(cm.matrix[6], 1) << "missing entries keep the identity";
}
