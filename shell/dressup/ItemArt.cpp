/*
 * Draws the wardrobe items from code: picture() turns a figure, category and item number into a
 * list of filled and outlined primitives, and draw() or drawFitted() paints such a list on a
 * Graphics. The number alone decides the look: it picks a colour, one of the category's forms and
 * a decoration, so the same item looks the same wherever it is drawn. The drawing functions of the
 * categories add their pieces to a Pen in figure coordinates, with y growing downwards. List order
 * is paint order, so later pieces cover earlier ones.
 */
#include "shell/dressup/ItemArt.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Takes channels from 0 to 1, clamps them and rounds to the nearest byte: 0.5 gives 127.5 + 0.5,
// so 128. The result is packed as 0xRRGGBB.
uint32_t rgb(double r, double g, double b) {
    auto c = [](double v) { return uint32_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// The hue is in turns, 0 to 1, not degrees, and must not be negative, since fmod would then keep
// the sign. With h 0, s 1 and l 0.5, f(0) is 1 while f(8) and f(4) are 0, which gives pure red,
// 0xFF0000.
uint32_t hsl(double h, double s, double l) {
    auto f = [&](double n) {
        double k = std::fmod(n + h * 12, 12.0);
        double a = s * std::min(l, 1 - l);
        return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return rgb(f(0), f(8), f(4));
}

// Scales the three channels alike, so the hue stays: white at the default 0.6 becomes 0x999999.
uint32_t darker(uint32_t c, double f = 0.6) {
    return rgb(((c >> 16) & 255) / 255.0 * f, ((c >> 8) & 255) / 255.0 * f, (c & 255) / 255.0 * f);
}

constexpr uint32_t kWhite = 0xFFFFFF, kGold = 0xFFE066;

// Builds one item's primitives in the item's colour.
struct Pen {
    ItemPicture pic;
    uint32_t colour;

    // The reference points into the vector and holds only until the next add(), which may
    // reallocate it. Callers therefore adjust a piece in the same statement that adds it.
    ItemPrim& add(ItemPrim p) {
        pic.push_back(std::move(p));
        return pic.back();
    }
    // Outlines the piece in a darker shade of its own fill, 2 units wide; callers that want no
    // outline set lineWidth to 0 afterwards.
    ItemPrim& poly(std::vector<rt::Point> pts, uint32_t c) {
        return add({false, std::move(pts), c, true, darker(c), 2});
    }
    ItemPrim& poly(std::vector<rt::Point> pts) { return poly(std::move(pts), colour); }
    // An ellipse stores two points that are not both positions: pts[0] is the centre and pts[1]
    // holds the two radii. mirrorFrom(), bounds() and draw() depend on this layout.
    ItemPrim& ell(double cx, double cy, double rx, double ry, uint32_t c) {
        return add({true, {{cx, cy}, {rx, ry}}, c, true, darker(c), 2});
    }
    ItemPrim& ell(double cx, double cy, double rx, double ry) { return ell(cx, cy, rx, ry, colour); }
    ItemPrim& circle(double cx, double cy, double r, uint32_t c) { return ell(cx, cy, r, r, c); }
    ItemPrim& circle(double cx, double cy, double r) { return ell(cx, cy, r, r, colour); }
    ItemPrim& rect(double x, double y, double w, double h, uint32_t c) {
        return poly({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, c);
    }
    ItemPrim& rect(double x, double y, double w, double h) { return rect(x, y, w, h, colour); }
    // The one primitive without a fill: the outline itself carries the item's colour, and its
    // width is the thickness of the ring.
    ItemPrim& ring(double cx, double cy, double rx, double ry, double width) {
        return add({true, {{cx, cy}, {rx, ry}}, 0, false, colour, width});
    }
    ItemPrim& star(double cx, double cy, double r, uint32_t c, int points = 5) {
        std::vector<rt::Point> pts;
        for (int i = 0; i < points * 2; ++i) {
            // Starts at the top and alternates between the full radius and 0.45 of it. Five points
            // make ten corners, 36 degrees apart.
            double a = -kPi / 2 + i * kPi / points, rr = i % 2 ? r * 0.45 : r;
            pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
        }
        return poly(std::move(pts), c);
    }
    ItemPrim& star(double cx, double cy, double r) { return star(cx, cy, r, colour); }
    // Two circles and a triangle make the shape. Their outlines are off, as they would show as
    // seams where the pieces overlap.
    void heart(double cx, double cy, double r, uint32_t c) {
        circle(cx - r * 0.5, cy - r * 0.2, r * 0.55, c).lineWidth = 0;
        circle(cx + r * 0.5, cy - r * 0.2, r * 0.55, c).lineWidth = 0;
        poly({{cx - r * 1.02, cy - r * 0.05}, {cx + r * 1.02, cy - r * 0.05}, {cx, cy + r}}, c).lineWidth = 0;
    }
    // A band along a curve: points of the centre line, half width w.
    void band(const std::vector<rt::Point>& line, double w, uint32_t c) {
        std::vector<rt::Point> pts;
        for (const auto& p : line) pts.push_back({p.x, p.y - w});
        for (auto it = line.rbegin(); it != line.rend(); ++it) pts.push_back({it->x, it->y + w});
        poly(std::move(pts), c);
    }
    void bow(double cx, double cy, double r, uint32_t c) {
        poly({{cx, cy}, {cx - r, cy - r * 0.7}, {cx - r, cy + r * 0.7}}, c);
        poly({{cx, cy}, {cx + r, cy - r * 0.7}, {cx + r, cy + r * 0.7}}, c);
        circle(cx, cy, r * 0.3, darker(c, 0.8));
    }
    // Mirrors every primitive added since `from` to the other side of x = 0.
    void mirrorFrom(size_t from) {
        // The end is fixed before the loop, because each copy lengthens the list and would
        // otherwise be mirrored in turn.
        size_t end = pic.size();
        for (size_t i = from; i < end; ++i) {
            ItemPrim m = pic[i];
            // Only the centre of an ellipse changes sides; pts[1].x is a radius and has to stay
            // positive. An earring at x -47 gets its twin at x 47.
            if (m.ellipse)
                m.pts[0].x = -m.pts[0].x;
            else
                for (auto& p : m.pts) p.x = -p.x;
            pic.push_back(std::move(m));
        }
    }
    // The decoration of the item over the primitive `on`: none, dots, a band or a star.
    void decorate(size_t on, int kind) {
        // The index check also covers an empty picture, where index 0 is already out of range.
        if (kind == 0 || on >= pic.size()) return;
        // Measured on a copy before anything is added, so the marks are placed by the original
        // piece alone. They scale with its box, and the minimum sizes below keep them visible on
        // small pieces.
        rt::Rectangle b = ItemArt::bounds({pic[on]});
        double cx = b.x + b.width / 2, cy = b.y + b.height / 2, s = std::min(b.width, b.height);
        if (kind == 1) {
            for (auto [fx, fy] : {std::pair{-0.22, 0.0}, {0.0, -0.18}, {0.22, 0.12}, {0.0, 0.22}})
                circle(cx + fx * b.width, cy + fy * b.height, std::max(2.0, s * 0.08), kWhite).lineWidth = 0;
        } else if (kind == 2) {
            // Inset by 12 percent on both sides, leaving 76 percent of the width. The shade comes
            // from the item's colour, even if the piece beneath has a colour of its own.
            rect(b.x + b.width * 0.12, cy - s * 0.07, b.width * 0.76, std::max(3.0, s * 0.14),
                 darker(colour, 0.7))
                .lineWidth = 0;
        } else {
            star(cx, cy, std::max(4.0, s * 0.22), kGold).line = 0xC79A1A;
        }
    }
};

// Runs from right to left, so that it can continue an outline drawn clockwise from the top left.
// Six teeth from -96 to 96 give 13 points 16 apart: (96, 205), (80, 179), (64, 205) and so on.
std::vector<rt::Point> zigzag(double x0, double x1, double yTop, double yBottom, int teeth, double depth) {
    std::vector<rt::Point> pts;
    for (int i = 0; i <= teeth * 2; ++i) {
        double x = x1 - (x1 - x0) * i / (teeth * 2.0);
        pts.push_back({x, i % 2 ? yBottom - depth : yBottom});
    }
    (void)yTop;
    return pts;
}

// --- the princess: head at (0, -150), shoulders y -88, waist 0, feet y 224, right hand (80, 14)

void princessHair(Pen& p, int v, bool front) {
    // Hair comes in two separate pictures, the back part and the fringe, so that other things can
    // be painted between them. Both switches tell the same six forms apart, and a given form
    // number must mean the same hairstyle in both.
    if (!front) {
        switch (v) {
            case 0:
                p.ell(0, -160, 56, 50);
                p.rect(-56, -160, 112, 150);
                break;
            case 1:
                for (auto [x, y] : {std::pair{-50.0, -170.0},
                                    {-58, -130},
                                    {-54, -90},
                                    {-46, -56},
                                    {50, -170},
                                    {58, -130},
                                    {54, -90},
                                    {46, -56},
                                    {0, -200},
                                    {-30, -194},
                                    {30, -194}})
                    p.circle(x, y, 24);
                break;
            case 2:
                p.ell(0, -160, 54, 50);
                p.ell(70, -118, 18, 62);
                p.circle(56, -178, 12, darker(p.colour, 0.8));
                break;
            case 3:
                p.ell(0, -148, 62, 58);
                break;
            case 4:
                p.ell(0, -160, 52, 48);
                p.ell(-50, -74, 13, 54);
                p.ell(50, -74, 13, 54);
                break;
            default:
                p.ell(0, -156, 52, 50);
                p.circle(0, -214, 26);
                break;
        }
        return;
    }
    switch (v) {
        case 0:
            p.ell(0, -178, 48, 22);
            p.rect(-46, -182, 92, 24);
            break;
        case 1:
            p.circle(-26, -180, 17);
            p.circle(0, -188, 17);
            p.circle(26, -180, 17);
            break;
        case 2:
            p.poly({{-48, -172}, {36, -200}, {50, -162}, {-6, -170}, {-46, -146}});
            break;
        case 3:
            p.ell(0, -182, 50, 24);
            break;
        case 4: {
            // One lock is drawn left of the parting and mirrored to the right.
            size_t from = p.pic.size();
            p.poly({{-4, -198}, {-48, -178}, {-46, -140}, {-20, -172}});
            p.mirrorFrom(from);
            break;
        }
        default:
            p.ell(0, -190, 46, 14);
            p.circle(36, -192, 9, darker(p.colour, 0.8));
            break;
    }
}

void princessDress(Pen& p, int v) {
    switch (v) {
        case 0:
            p.poly({{-42, -88}, {42, -88}, {30, 0}, {110, 205}, {-110, 205}, {-30, 0}});
            break;
        case 1:
            // The wide skirt goes first, so the bodice added next covers its upper edge.
            p.ell(0, 120, 120, 92);
            p.poly({{-42, -88}, {42, -88}, {32, 30}, {-32, 30}});
            break;
        case 2:
            p.poly(
                {{-42, -88}, {42, -88}, {30, 0}, {36, 130}, {104, 205}, {-104, 205}, {-36, 130}, {-30, 0}});
            break;
        case 3:
            p.poly({{-44, -88}, {44, -88}, {40, -40}, {70, 205}, {-70, 205}, {-40, -40}});
            p.rect(-44, -50, 88, 12, darker(p.colour, 0.75));
            break;
        case 4:
            p.poly({{-42, -88}, {42, -88}, {32, 0}, {-32, 0}});
            // Each tier starts a little inside the hem above it, 58 under 62 and 78 under 82, so
            // that the steps show.
            p.poly({{-40, 0}, {40, 0}, {62, 70}, {-62, 70}});
            p.poly({{-58, 70}, {58, 70}, {82, 138}, {-82, 138}});
            p.poly({{-78, 138}, {78, 138}, {104, 205}, {-104, 205}});
            break;
        default: {
            std::vector<rt::Point> pts = {{-42, -88}, {42, -88}, {30, 0}, {96, 205}};
            auto hem = zigzag(-96, 96, 0, 205, 6, 26);
            // The first hem point, (96, 205), is already the last one in pts, so it is skipped to
            // avoid a doubled corner. The hem ends at (-96, 205), from where the outline returns
            // to the waist.
            pts.insert(pts.end(), hem.begin() + 1, hem.end());
            pts.push_back({-30, 0});
            p.poly(std::move(pts));
            break;
        }
    }
}

void princessTop(Pen& p, int v) {
    switch (v) {
        case 0:
            p.poly({{-44, -88},
                    {44, -88},
                    {72, -40},
                    {56, -28},
                    {36, -50},
                    {34, 10},
                    {-34, 10},
                    {-36, -50},
                    {-56, -28},
                    {-72, -40}});
            break;
        case 1:
            p.poly(
                {{-30, -88}, {-20, -88}, {-14, -64}, {14, -64}, {20, -88}, {30, -88}, {36, 10}, {-36, 10}});
            break;
        case 2:
            p.circle(-48, -78, 21);
            p.circle(48, -78, 21);
            p.poly({{-40, -86}, {40, -86}, {34, 10}, {-34, 10}});
            break;
        case 3:
            p.poly({{-44, -88}, {44, -88}, {38, -22}, {-38, -22}});
            p.poly({{-18, -88}, {0, -62}, {18, -88}}, kWhite);
            break;
        default: {
            // The sleeves are added and mirrored before the body, which then covers their inner
            // ends.
            size_t from = p.pic.size();
            p.poly({{-40, -90}, {-90, 6}, {-70, 18}, {-30, -46}});
            p.mirrorFrom(from);
            p.poly({{-44, -88}, {44, -88}, {34, 10}, {-34, 10}});
            break;
        }
    }
}

void princessSkirt(Pen& p, int v) {
    switch (v) {
        case 0:
            p.poly({{-34, 0}, {34, 0}, {58, 84}, {-58, 84}});
            break;
        case 1:
            p.poly({{-34, 0}, {34, 0}, {96, 205}, {-96, 205}});
            break;
        case 2: {
            std::vector<rt::Point> pts;
            // Goes once round in steps of 15 degrees, alternating full and 0.78 radius, which
            // makes twelve ruffles. The different factors 92 and 42 flatten the circle into a
            // skirt seen at an angle.
            for (int i = 0; i < 24; ++i) {
                double a = i * kPi / 12, r = i % 2 ? 0.78 : 1.0;
                pts.push_back({92 * r * std::cos(a), 44 + 42 * r * std::sin(a)});
            }
            p.poly(std::move(pts));
            break;
        }
        case 3:
            p.poly({{-36, 0}, {36, 0}, {56, 50}, {-56, 50}});
            p.poly({{-54, 50}, {54, 50}, {76, 100}, {-76, 100}});
            p.poly({{-74, 100}, {74, 100}, {98, 150}, {-98, 150}});
            break;
        default:
            // A single outline makes both legs, which part at (0, 44).
            p.poly({{-34, 0}, {34, 0}, {36, 204}, {8, 204}, {0, 44}, {-8, 204}, {-36, 204}});
            break;
    }
}

void princessShoes(Pen& p, int v) {
    // The cases draw only the shoe on the negative side of x = 0; the call after the switch makes
    // the other. A new form should keep to that side, or the two shoes would overlap.
    size_t from = p.pic.size();
    switch (v) {
        case 0:
            p.ell(-20, 224, 21, 11);
            break;
        case 1:
            p.rect(-34, 150, 30, 76);
            p.ell(-22, 226, 20, 9);
            break;
        case 2:
            p.poly({{-40, 230}, {-2, 230}, {-6, 214}, {-32, 210}});
            p.rect(-40, 230, 7, 12, darker(p.colour));
            break;
        case 3:
            p.ell(-20, 222, 23, 13);
            p.rect(-34, 220, 28, 5, kWhite).lineWidth = 0;
            break;
        default:
            p.rect(-40, 212, 38, 5);
            p.rect(-40, 222, 38, 5);
            p.ell(-20, 232, 21, 4, darker(p.colour));
            break;
    }
    p.mirrorFrom(from);
}

std::vector<rt::Point> neckArc(double depth) {
    std::vector<rt::Point> pts;
    for (int i = 0; i <= 10; ++i) {
        // Eleven points with t running from -1 to 1 along a parabola. The ends stay at y -92 and
        // the middle hangs lower by the full depth: depth 22 puts it at y -70.
        double x = -32 + 6.4 * i, t = x / 32;
        pts.push_back({x, -92 + depth * (1 - t * t)});
    }
    return pts;
}

void princessNecklace(Pen& p, int v) {
    switch (v) {
        case 0:
            p.band(neckArc(22), 2.5, p.colour);
            // With a radius of 10 the pendant reaches up to y -72, so it overlaps the lowest part
            // of the chain at y -70 and seems to hang from it.
            p.circle(0, -62, 10);
            break;
        case 1:
            // The same arc serves as bead positions here, one circle for each of its eleven
            // points.
            for (const auto& pt : neckArc(22)) p.circle(pt.x, pt.y, 5.5);
            break;
        case 2:
            p.poly({{-28, -104}, {28, -104}, {32, -84}, {0, -76}, {-32, -84}});
            break;
        case 3:
            p.band(neckArc(20), 2, p.colour);
            p.heart(0, -62, 14, p.colour);
            break;
        default:
            p.band(neckArc(20), 2, p.colour);
            p.star(0, -60, 15);
            break;
    }
}

void princessCrown(Pen& p, int v) {
    switch (v) {
        case 0:
            p.poly({{-34, -188},
                    {34, -188},
                    {34, -214},
                    {20, -202},
                    {8, -228},
                    {0, -206},
                    {-8, -228},
                    {-20, -202},
                    {-34, -214}});
            break;
        case 1:
            p.band({{-44, -180}, {-24, -196}, {0, -200}, {24, -196}, {44, -180}}, 4, p.colour);
            p.circle(0, -206, 9);
            break;
        case 2:
            for (int i = 0; i <= 6; ++i) {
                // From pi to 2 pi the sine is negative or zero, so the seven circles follow the
                // upper half of a ring of radius 50: the ends lie at (-50, -152) and (50, -152),
                // the middle one at (0, -202).
                double a = kPi + i * kPi / 6;
                p.circle(50 * std::cos(a), -152 + 50 * std::sin(a), i % 2 ? 8 : 12);
            }
            break;
        case 3:
            p.ell(0, -192, 68, 14);
            p.rect(-36, -252, 72, 60);
            p.rect(-36, -206, 72, 10, darker(p.colour, 0.7));
            break;
        case 4:
            p.bow(34, -194, 22, p.colour);
            break;
        default:
            p.band({{-48, -170}, {-28, -194}, {0, -200}, {28, -194}, {48, -170}}, 5, p.colour);
            p.heart(-30, -198, 11, p.colour);
            break;
    }
}

void princessEarrings(Pen& p, int v) {
    // As with the shoes, only the left one is drawn. Remembering the start index lets a form use
    // several pieces, such as the three of a heart, and still be mirrored whole.
    size_t from = p.pic.size();
    switch (v) {
        case 0:
            p.circle(-47, -136, 7);
            break;
        case 1:
            p.circle(-47, -136, 5);
            p.ell(-47, -118, 7, 11);
            break;
        case 2:
            p.ring(-48, -124, 12, 12, 4);
            break;
        case 3:
            p.star(-48, -126, 12);
            break;
        default:
            p.heart(-48, -126, 10, p.colour);
            break;
    }
    p.mirrorFrom(from);
}

// Held things start near the right hand and are not mirrored. Sticks and stems have fixed colours,
// so only the main part changes colour from item to item.
void princessHeld(Pen& p, int v) {
    switch (v) {
        case 0:
            p.poly({{80, 16}, {86, 18}, {114, -66}, {108, -68}}, 0x8D6E63);
            p.star(112, -80, 20);
            break;
        case 1:
            p.poly({{76, 20}, {88, 20}, {100, -20}, {82, -22}}, 0x66BB6A);
            for (auto [x, y] : {std::pair{80.0, -34.0}, {100, -40}, {92, -56}, {112, -26}})
                p.circle(x, y, 12);
            break;
        case 2:
            p.ring(86, 16, 16, 14, 4);
            p.rect(62, 20, 48, 36);
            break;
        case 3:
            p.poly({{84, 16}, {88, 16}, {88, -70}, {84, -70}}, 0x6D4C41);
            p.poly({{36, -70}, {50, -98}, {86, -112}, {122, -98}, {136, -70}});
            break;
        case 4:
            p.poly({{80, 14}, {82, 14}, {118, -84}, {116, -84}}, 0x9E9E9E);
            p.ell(118, -112, 26, 32);
            break;
        default:
            p.poly({{80, 14}, {40, -40}, {62, -58}, {86, -64}, {110, -58}, {128, -40}});
            break;
    }
}

// --- the horse: body centre (-20, 40), neck to the head at (160, -95), legs x -130, -95, 40, 75

constexpr double kLegs[] = {-130, -95, 40, 75};

std::vector<rt::Point> neckLine() {
    std::vector<rt::Point> pts;
    // Seven points down the back of the neck, from (112, -118) to (70, 2), shared by the manes
    // that repeat a piece along it.
    for (int i = 0; i <= 6; ++i) pts.push_back({112 - 7.0 * i, -118 + 20.0 * i});
    return pts;
}

void horseMane(Pen& p, int v) {
    auto line = neckLine();
    switch (v) {
        case 0:
            // Each tuft is 24 high while the points are 20 apart vertically, so neighbours overlap
            // and leave no gaps.
            for (const auto& pt : line)
                p.poly({{pt.x + 6, pt.y - 6}, {pt.x - 30, pt.y + 4}, {pt.x + 4, pt.y + 18}});
            break;
        case 1:
            for (const auto& pt : line) p.circle(pt.x - 6, pt.y + 2, 14);
            break;
        case 2:
            for (const auto& pt : line) p.circle(pt.x - 4, pt.y, 8);
            // Tied just below the last braid circle, which is centred at (66, 2).
            p.bow(64, 8, 12, darker(p.colour, 0.8));
            break;
        case 3:
            p.poly({{118, -124}, {90, -130}, {54, -60}, {30, 40}, {64, 20}, {82, -40}, {104, -96}});
            break;
        default:
            for (const auto& pt : line)
                p.poly({{pt.x + 4, pt.y}, {pt.x - 4, pt.y - 34}, {pt.x - 10, pt.y + 6}});
            break;
    }
}

void horseCoat(Pen& p, int v) {
    switch (v) {
        case 0:
            for (auto [x, y] : {std::pair{-110.0, 20.0}, {-70, 60}, {-30, 10}, {10, 70}, {50, 30}, {-60, -4}})
                p.circle(x, y, 14);
            break;
        case 1:
            p.ell(-90, 30, 44, 34);
            p.ell(20, 60, 40, 28);
            p.ell(130, -70, 18, 14);
            break;
        case 2:
            // Six stripes 36 apart, from x -120 to 60, with every second one 6 lower so that the
            // row looks less regular.
            for (int i = 0; i < 6; ++i) p.rect(-120 + 36.0 * i, -10 + (i % 2) * 6, 12, 90);
            break;
        case 3:
            p.poly({{-120, -16}, {70, -16}, {80, 40}, {40, 70}, {-20, 56}, {-80, 70}, {-126, 40}});
            break;
        case 4:
            for (auto [x, y] : {std::pair{-100.0, 20.0}, {-40, 60}, {20, 10}, {60, 56}}) p.star(x, y, 16);
            break;
        default:
            for (double x : kLegs) p.rect(x, 160, 24, 45);
            break;
    }
}

void horseSaddle(Pen& p, int v) {
    switch (v) {
        // In these forms the large base comes first and the darker seat after it, so the seat lies
        // on top.
        case 0:
            p.ell(-20, 0, 62, 34);
            p.ell(-20, -22, 36, 14, darker(p.colour, 0.75));
            break;
        case 1:
            p.rect(-80, -30, 116, 62);
            p.ell(-20, -28, 34, 12, darker(p.colour, 0.75));
            break;
        case 2:
            p.ell(-20, 0, 58, 32);
            p.ell(-24, -22, 34, 12, darker(p.colour, 0.75));
            p.circle(16, -38, 9);
            break;
        case 3:
            p.ell(-20, 0, 58, 32);
            p.rect(-23, 20, 6, 50, darker(p.colour));
            p.ring(-20, 76, 10, 7, 4);
            break;
        default: {
            p.rect(-78, -28, 116, 42);
            // Circles of radius 12 set 23 apart overlap slightly and form a scalloped edge along
            // the bottom of the cloth, which ends at y 14.
            for (int i = 0; i < 5; ++i) p.circle(-66 + 23.0 * i, 16, 12);
            break;
        }
    }
}

void horseHead(Pen& p, int v) {
    switch (v) {
        case 0:
            p.ring(196, -86, 20, 20, 5);
            p.poly({{136, -124}, {142, -124}, {180, -86}, {174, -82}});
            p.circle(140, -100, 6, kGold);
            break;
        case 1:
            for (int i = 0; i < 5; ++i) p.circle(118 + 14.0 * i, -126 - (i % 2) * 6, i % 2 ? 8 : 10);
            break;
        case 2:
            p.ell(136, -166, 10, 32);
            p.ell(150, -170, 8, 28, darker(p.colour, 0.8));
            p.circle(142, -136, 7, kGold);
            break;
        case 3:
            p.poly({{150, -122}, {168, -126}, {176, -192}});
            break;
        default:
            p.bow(126, -134, 18, p.colour);
            break;
    }
}

void horseLegs(Pen& p, int v) {
    // The loop encloses the switch, so every form is described once relative to x and repeated on
    // the four legs.
    for (double x : kLegs) {
        switch (v) {
            case 0:
                p.rect(x - 2, 146, 28, 36);
                break;
            case 1:
                p.rect(x - 2, 146, 28, 10);
                p.rect(x - 2, 166, 28, 10);
                break;
            case 2:
                p.ell(x + 12, 176, 18, 14);
                break;
            case 3:
                p.bow(x + 12, 150, 12, p.colour);
                break;
            default:
                p.rect(x - 2, 150, 28, 30);
                p.circle(x + 12, 165, 5, kWhite).lineWidth = 0;
                break;
        }
    }
}

void horseTail(Pen& p, int v) {
    switch (v) {
        case 0:
            p.poly({{-150, -6}, {-168, -12}, {-206, 150}, {-176, 160}});
            break;
        case 1:
            // Each step goes 6 back and 22 down, about 23 in all, which is less than the diameter
            // of 26, so the beads stay joined.
            for (int i = 0; i < 7; ++i) p.circle(-160 - 6.0 * i, 6 + 22.0 * i, 13);
            break;
        case 2:
            for (int i = 0; i < 9; ++i) {
                // The angle grows by 0.8 radians a step while the centre sinks by 12, so the
                // circles sway by 18 to either side and read as a curl.
                double a = i * 0.8;
                p.circle(-178 + 18 * std::cos(a), 30 + 12.0 * i + 10 * std::sin(a), 11);
            }
            break;
        case 3:
            p.poly({{-150, -6}, {-170, -10}, {-196, 130}, {-170, 136}});
            p.bow(-170, 20, 16, darker(p.colour, 0.8));
            break;
        default:
            p.ell(-182, 34, 34, 44);
            break;
    }
}

struct Family {
    // How many forms the drawing function's switch tells apart, counting its default. picture()
    // wraps item numbers by this value, so a case added to a switch is reached only if the count
    // grows with it.
    int forms;
    void (*draw)(Pen&, int);
};

}  // namespace

uint32_t ItemArt::colour(DressFigure figure, int category, int item) {
    // Stepping by the golden ratio spreads the hues of neighbouring items far apart: in the
    // princess's category 1, item 1 has hue 0.173 and item 2 about 0.791. The other terms shift
    // the sequence for each category and for the horse.
    double hue = std::fmod(
        (item - 1) * 0.6180339887 + category * 0.173 + (figure == DressFigure::Horse ? 0.41 : 0), 1.0);
    // Integer division changes the saturation in runs of three, so items 3 to 5 are paler than 6
    // to 8, while the lightness alternates with every item.
    double sat = (item / 3) % 2 ? 0.62 : 0.82;
    double light = item % 2 ? 0.56 : 0.46;
    return hsl(hue, sat, light);
}

ItemPicture ItemArt::picture(DressFigure figure, int category, int item, bool front) {
    // An item or category out of range gives an empty picture, which draws nothing. The lower
    // limit also keeps item - 1 from going negative, where the remainder below would be no valid
    // form.
    if (item < 1 || item > 99) return {};
    // The order is the category number less one. Hair has no function here because it also needs
    // the front flag; it is called directly below, and the null entry must never be reached.
    static const Family princess[] = {{6, nullptr},       {6, princessDress},    {5, princessTop},
                                      {5, princessSkirt}, {5, princessShoes},    {5, princessNecklace},
                                      {6, princessCrown}, {5, princessEarrings}, {6, princessHeld}};
    static const Family horse[] = {{5, horseMane}, {6, horseCoat}, {5, horseSaddle},
                                   {5, horseHead}, {5, horseLegs}, {5, horseTail}};
    bool isHorse = figure == DressFigure::Horse;
    // Has to match the lengths of the two tables above, since it is the only guard on the index
    // into them.
    int count = isHorse ? 6 : 9;
    if (category < 1 || category > count) return {};
    const Family& fam = (isHorse ? horse : princess)[category - 1];
    Pen pen{{}, colour(figure, category, item)};
    // Forms change fastest and decorations after each full round. Dress 15 gives 14 % 6 = 2 and 14
    // / 6 = 2, so form 2 with a band. With six forms the pair repeats after 24 items, with five
    // after 20, and then the colour tells them apart.
    int form = (item - 1) % fam.forms, decoration = ((item - 1) / fam.forms) % 4;
    if (!isHorse && category == 1)
        princessHair(pen, form, front);
    else
        fam.draw(pen, form);
    // Decorate the largest piece, so that items of one form still differ at a glance.
    size_t largest = 0;
    double area = -1;
    for (size_t i = 0; i < pen.pic.size(); ++i) {
        // Size means the area of the bounding box, so a thin slanted piece can win: in the first
        // held form the stick's box of 34 by 86 beats the star's, about 38 by 36.
        rt::Rectangle b = bounds({pen.pic[i]});
        // Strictly greater, so the first of several equal pieces is kept. Of four equal leg bands
        // only the one at x -130 is decorated, and of two mirrored shoes only the left.
        if (b.width * b.height > area) {
            area = b.width * b.height;
            largest = i;
        }
    }
    pen.decorate(largest, decoration);
    // A member of a local object is not moved implicitly on return, so without the move the whole
    // list would be copied.
    return std::move(pen.pic);
}

ItemPicture ItemArt::thumbnail(DressFigure figure, int category, int item) {
    ItemPicture pic = picture(figure, category, item);
    // Hair is the one category in two parts. The fringe is appended so that it paints over the
    // back hair, and it brings its own decoration.
    if (figure == DressFigure::Princess && category == 1) {
        ItemPicture fringe = picture(figure, category, item, true);
        pic.insert(pic.end(), fringe.begin(), fringe.end());
    }
    return pic;
}

// Covers the shapes only, not the width of their outlines, so a drawn picture can reach slightly
// beyond this box.
rt::Rectangle ItemArt::bounds(const ItemPicture& pic) {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    auto take = [&](double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    };
    for (const auto& p : pic) {
        if (p.ellipse) {
            take(p.pts[0].x - p.pts[1].x, p.pts[0].y - p.pts[1].y);
            take(p.pts[0].x + p.pts[1].x, p.pts[0].y + p.pts[1].y);
        } else {
            for (const auto& pt : p.pts) take(pt.x, pt.y);
        }
    }
    // With no primitives the extremes keep their starting values, x1 below x0, and the result is
    // an empty rectangle instead of a huge negative one.
    if (x1 < x0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Points are scaled first and then shifted, so dx and dy are in target units. Outlines scale too
// but never fall below 1, which keeps them visible on small thumbnails.
void ItemArt::draw(rt::Graphics& g, const ItemPicture& pic, double scale, double dx, double dy) {
    for (const auto& p : pic) {
        if (p.lineWidth > 0)
            g.lineStyle(std::max(1.0, p.lineWidth * scale), p.line);
        else
            g.lineStyle();
        if (p.filled) g.beginFill(p.fill);
        if (p.ellipse) {
            double rx = p.pts[1].x * scale, ry = p.pts[1].y * scale;
            // drawEllipse takes the top left corner and the full size, so the stored centre and
            // radii are converted here.
            g.drawEllipse(p.pts[0].x * scale + dx - rx, p.pts[0].y * scale + dy - ry, rx * 2, ry * 2);
        } else {
            std::vector<rt::Point> pts;
            pts.reserve(p.pts.size());
            for (const auto& pt : p.pts) pts.push_back({pt.x * scale + dx, pt.y * scale + dy});
            g.drawPolygon(pts);
        }
        if (p.filled) g.endFill();
    }
    // Clears the last outline, so that it does not carry over to whatever is drawn on the same
    // Graphics next.
    g.lineStyle();
}

void ItemArt::drawFitted(rt::Graphics& g, const ItemPicture& pic, double box) {
    rt::Rectangle b = bounds(pic);
    // Leaves an empty picture undrawn and keeps the division below from dividing by zero; one side
    // above zero is enough, as the larger side is used.
    if (b.width <= 0 && b.height <= 0) return;
    // Fits the longer side to the box but enlarges at most twice. In a box of 60, a picture of 40
    // by 20 is scaled by 1.5 to 60 by 30, while one of 14 by 14 stops at 28.
    double scale = std::min(2.0, box / std::max(b.width, b.height));
    // The shift brings the centre of the picture's box to (0, 0), wherever on the figure the item
    // belongs.
    draw(g, pic, scale, -(b.x + b.width / 2) * scale, -(b.y + b.height / 2) * scale);
}

}  // namespace game
