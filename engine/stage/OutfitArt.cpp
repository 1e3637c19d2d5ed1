/*
 * Draws the outfit designs as vector paths written in the horse's coordinates. Both public drawing
 * calls meet in draw(), which derives colour and trim from the design number and hands a Part to
 * the routine for the kind. Part puts each path point through a Place, so one set of paths serves
 * both the full-size horse and the scaled list picture. The picture call works out its Place from
 * boxOf(), whose numbers have to follow the paths. Nothing here clears the Graphics, so a caller
 * that redraws must clear it first.
 */
#include "engine/stage/OutfitArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/display/Graphics.h"
#include "runtime/display/PathData.h"

namespace game {

namespace {

// --- colour, as docs/art.md gives it

uint32_t mix(uint32_t c, uint32_t to, double k) {
    // Each 8-bit channel moves the fraction k of the way to its target: 0x50 towards 0xff at 0.28
    // gives 80 + 175 * 0.28 = 129. Keep k within 0 to 1, or a channel can spill into its
    // neighbour's bits.
    auto ch = [&](int shift) {
        double a = (c >> shift) & 0xff, b = (to >> shift) & 0xff;
        return uint32_t(std::lround(a + (b - a) * k)) << shift;
    };
    return ch(16) | ch(8) | ch(0);
}
uint32_t lighter(uint32_t c, double k) { return mix(c, 0xffffff, k); }
uint32_t darker(uint32_t c, double k) { return mix(c, 0x000000, k); }
uint32_t ink(uint32_t c) { return mix(c, 0x2a1a10, 0.62); }

// Where a drawing lands: figure coordinates scaled by s about the origin, then moved by (dx, dy).
struct Place {
    double s = 1, dx = 0, dy = 0;
    rt::Point at(rt::Point p) const { return {p.x * s + dx, p.y * s + dy}; }
};

struct Box {
    double x0, y0, x1, y1;
};

// One figure part: path data, filled with a lit body gradient over its box and inked.
struct Part {
    // Held by reference, so a Part must not outlive the Graphics and Place it was made from.
    rt::Graphics& g;
    const Place& place;

    void body(const char* data, const Box& b, uint32_t colour, double line = 2) const {
        const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
        const double hw = (b.x1 - b.x0) / 2, hh = (b.y1 - b.y0) / 2;
        rt::GradientFill grad;
        grad.radial = true;
        grad.colors = {lighter(colour, 0.28), colour, darker(colour, 0.22)};
        grad.alphas = {1, 1, 1};
        grad.ratios = {0, 0.55 * 255, 255};
        // The highlight sits up and left of the box's middle. For the saddle cloth the middle is
        // (-16, -22) and the half sizes are 69 and 40, which puts it at (-36.7, -36) before
        // placing.
        const rt::Point c = place.at({cx - 0.3 * hw, cy - 0.35 * hh});
        grad.matrix = rt::GradientFill::radialBox(c.x, c.y, 1.25 * hw * place.s, 1.25 * hh * place.s);
        // The floor of 1 keeps the outline from thinning away when a picture is scaled far down.
        g.lineStyle(std::max(1.0, line * place.s), ink(colour));
        g.beginGradientFill(grad);
        trace(data);
        g.endFill();
    }
    void flat(const char* data, uint32_t colour, bool inked = true, double line = 2) const {
        if (inked)
            g.lineStyle(std::max(1.0, line * place.s), ink(colour));
        else
            g.lineStyle();
        g.beginFill(colour);
        trace(data);
        g.endFill();
    }
    void stroke(const char* data, uint32_t colour, double width) const {
        g.lineStyle(std::max(1.0, width * place.s), colour);
        trace(data);
    }
    void dot(double x, double y, double r, uint32_t colour) const {
        const rt::Point c = place.at({x, y});
        g.lineStyle();
        g.beginFill(colour);
        g.drawCircle(c.x, c.y, r * place.s);
        g.endFill();
    }

  private:
    void trace(const char* data) const {
        auto cmds = rt::parsePathData(data);
        // Control points go through the same scale and shift as end points, which keeps the curves
        // in shape.
        for (auto& c : cmds)
            for (auto& p : c.p) p = place.at(p);
        rt::drawPathData(g, cmds);
    }
};

// The trims: 0 a plain band, 1 dots, 2 a star.
int trimOf(int design) { return (design - 1) % 3; }

void saddleCloth(const Part& p, uint32_t c, int trim) {
    // Over the back, from behind the withers to the loins, its lower edge rounded.
    p.body("M-80 -56 C-50 -61 0 -62 40 -58 C48 -40 53 -15 50 6 C20 17 -50 18 -78 8 C-85 -15 -85 -38 -80 -56 Z",
           {-85, -62, 53, 18}, c);
    // The hem and trim go on after the cloth's fill, which would otherwise cover them.
    p.stroke("M-74 0 C-44 10 18 10 45 -1", lighter(c, 0.55), 5);
    if (trim == 1)
        for (double x : {-50.0, -20.0, 10.0}) p.dot(x, -22, 6, lighter(c, 0.6));
    else if (trim == 2)
        p.flat("M-15 -40 L-9 -28 L4 -27 L-6 -19 L-2 -6 L-15 -13 L-28 -6 L-24 -19 L-34 -27 L-21 -28 Z",
               0xffe066);
    // The saddle's seat on the cloth.
    p.body("M-52 -60 C-54 -74 -42 -82 -32 -72 C-16 -66 6 -66 20 -74 C28 -80 38 -70 32 -60 C10 -54 -30 -54 -52 -60 Z",
           {-54, -82, 38, -54}, 0x8d5a34);
}

void hat(const Part& p, uint32_t c, int trim) {
    // A small riding hat between the ears, its brim over the forelock.
    p.body("M146 -172 C144 -196 152 -206 166 -206 C180 -206 188 -196 186 -172 Z", {144, -206, 188, -172}, c);
    // The brim follows the crown so that it overlaps the crown's lower edge at y = -172.
    p.body("M132 -171 C140 -178 192 -180 200 -170 C192 -163 140 -162 132 -171 Z", {132, -180, 200, -162},
           darker(c, 0.1));
    p.stroke("M147 -180 C158 -184 176 -184 186 -180", lighter(c, 0.55), 4);
    if (trim == 1) p.dot(182, -186, 6, 0xff6fae);
    if (trim == 2) p.dot(182, -186, 5, 0xffe066);
}

void bridle(const Part& p, uint32_t c, int trim, bool picture) {
    const uint32_t strap = c, edge = ink(c);
    // Alone, a bridle shows on a pale horse's head.
    if (picture)
        p.body("M146 -96 C142 -120 140 -150 150 -162 L154 -186 L166 -164 C185 -160 205 -152 222 -146 "
               "C240 -140 244 -112 228 -106 C210 -102 185 -104 172 -100 C166 -98 160 -94 158 -88 Z",
               {140, -186, 244, -88}, 0xf3e5d0);
    if (picture) {
        p.dot(186, -138, 5, 0x2b1d14);
        p.dot(187.5, -139.5, 1.9, 0xffffff);
    }
    // Browband, cheek piece, noseband, throatlatch and the reins back to the withers.
    p.g.lineStyle();
    // Each strap is stroked twice along one path, first wide in ink and then narrower in colour.
    // Here 7 under 4.5 leaves a dark edge of 1.25 units on both sides; swapping the order would
    // hide the colour.
    p.stroke("M148 -160 C160 -150 172 -150 182 -157", edge, 7);
    p.stroke("M148 -160 C160 -150 172 -150 182 -157", strap, 4.5);
    p.stroke("M160 -154 C170 -138 188 -124 206 -116", edge, 7);
    p.stroke("M160 -154 C170 -138 188 -124 206 -116", strap, 4.5);
    p.stroke("M203 -150 C212 -134 212 -120 208 -108", edge, 8);
    p.stroke("M203 -150 C212 -134 212 -120 208 -108", strap, 5.5);
    p.stroke("M150 -158 C146 -140 146 -122 152 -110", edge, 6);
    p.stroke("M150 -158 C146 -140 146 -122 152 -110", strap, 3.5);
    // The reins run back to x = 92, outside the bridle's picture box that starts at x = 138, so
    // the picture leaves them out.
    if (!picture) {
        p.stroke("M206 -112 C170 -96 120 -80 92 -66", ink(0x8d5a34), 5);
        p.stroke("M206 -112 C170 -96 120 -80 92 -66", 0x8d5a34, 3);
    }
    // The ring is drawn on the Graphics directly, so its centre, radius and line width have to be
    // placed and scaled by hand.
    p.g.lineStyle(std::max(1.0, 2.5 * p.place.s), 0x8a96a3);
    p.g.beginFill(0, 0);
    const rt::Point ring = p.place.at({207, -111});
    p.g.drawCircle(ring.x, ring.y, 5 * p.place.s);
    p.g.endFill();
    if (trim >= 1) p.dot(165, -153, 4, trim == 1 ? 0xffffff : 0xffe066);
}

// Four wraps on the cannons, just above the hooves.
constexpr std::array<double, 4> kLegs = {-86, -45, 47, 84};

void wrap(const Part& p, double x, uint32_t c, int trim) {
    // The wrap is built round its centre x, 26 units wide at the top and 24 at the bottom, so one
    // shape serves the four legs and the row.
    std::string d = "M" + std::to_string(x - 13) + " 76 Q" + std::to_string(x) + " 72 " + std::to_string(x + 13) +
                    " 76 L" + std::to_string(x + 12) + " 99 Q" + std::to_string(x) + " 103 " +
                    std::to_string(x - 12) + " 99 Z";
    p.body(d.c_str(), {x - 13, 72, x + 13, 103}, c);
    std::string band = "M" + std::to_string(x - 12) + " 88 Q" + std::to_string(x) + " 91 " + std::to_string(x + 12) + " 88";
    p.stroke(band.c_str(), trim == 0 ? lighter(c, 0.55) : trim == 1 ? 0xffffff : 0xffe066, 3);
}

void legWraps(const Part& p, uint32_t c, int trim, bool row) {
    // In a row the centres are -54, -18, 18 and 54; with 13 units either side they span -67 to 67,
    // the width boxOf() gives.
    for (size_t i = 0; i < kLegs.size(); ++i) wrap(p, row ? -54 + 36 * double(i) : kLegs[i], c, trim);
}

// The box each kind's figure drawing covers (the list's pictures fit it into their button).
Box boxOf(OutfitKind kind) {
    // (the bridle's: its picture, on the head without the reins)
    switch (kind) {
        // Cloth and saddle seat together: the seat sets the top at -82 and the cloth the other
        // three sides. A change to either path must be carried over here.
        case OutfitKind::SaddleCloth: return {-85, -82, 53, 18};
        case OutfitKind::Hat: return {132, -206, 200, -162};
        case OutfitKind::Bridle: return {138, -188, 244, -88};
        case OutfitKind::LegWraps: return {-67, 72, 67, 103};
    }
    // Reached only by a value outside the enum; a box of size 1 keeps the fitting division away
    // from zero.
    return {0, 0, 1, 1};
}

// picture: drawn alone, for a list (leg wraps in a row, the bridle on a head).
void draw(rt::Graphics& g, OutfitKind kind, int design, const Place& place, bool picture) {
    const Part p{g, place};
    const uint32_t c = outfitColour(design);
    // Designs count from 1: design 1 is plain, 2 has dots, 3 a star, and 4 is plain again.
    const int trim = trimOf(design);
    switch (kind) {
        case OutfitKind::SaddleCloth: saddleCloth(p, c, trim); break;
        case OutfitKind::Hat: hat(p, c, trim); break;
        case OutfitKind::Bridle: bridle(p, c, trim, picture); break;
        case OutfitKind::LegWraps: legWraps(p, c, trim, picture); break;
    }
    // Resets the line, so that what the caller draws next does not inherit the last stroke.
    g.lineStyle();
}

}  // namespace

uint32_t outfitColour(int design) {
    // Each design steps 47 degrees round the wheel, which keeps neighbouring designs clearly
    // apart; the hue is then held in sixths of the circle, 0 to 6.
    double hue = std::fmod(design * 47.0, 360.0) / 60.0;
    auto channel = [hue](double shift) {
        double h = std::fmod(hue + shift, 6.0);
        // A channel rises over one sixth, stays full for two, falls over one and is off for two;
        // the three shifts set the channels a third of the circle apart. Output runs from 80 to
        // 240. Design 1 has hue 0.783, so red is 240, green 205 and blue 80.
        double v = h < 1 ? h : h < 3 ? 1 : h < 4 ? 4 - h : 0;
        return uint32_t(80 + 160 * v);
    };
    return channel(2) << 16 | channel(0) << 8 | channel(4);
}

void drawOutfit(rt::Graphics& g, OutfitKind kind, int design) {
    draw(g, kind, design, Place{}, false);
}

void drawOutfitPicture(rt::Graphics& g, OutfitKind kind, int design, double w, double h) {
    const Box b = boxOf(kind);
    // The smaller ratio makes both sides fit. A bridle, 106 by 100, in a 120 by 110 button gets
    // min(1.132, 1.1) = 1.1, and the shift (-210.1, 151.8) then brings its box centre (191, -138)
    // to the origin.
    const double s = std::min(w / (b.x1 - b.x0), h / (b.y1 - b.y0));
    draw(g, kind, design, Place{s, -s * (b.x0 + b.x1) / 2, -s * (b.y0 + b.y1) / 2}, true);
}

}  // namespace game
