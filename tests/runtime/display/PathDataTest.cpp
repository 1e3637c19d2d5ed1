// SVG path data: each command in both forms, the implicit repeats and reflections, arcs, and the
// errors with where they are.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "runtime/display/Graphics.h"
#include "runtime/display/PathData.h"

using namespace rt;

namespace {

// The commands as text: "M0,0 L10,0 Q5,5 10,10 C... Z".
std::string spell(const std::vector<PathCommand>& cmds) {
    std::ostringstream s;
    auto pt = [&](Point p) { s << std::round(p.x * 100) / 100 << "," << std::round(p.y * 100) / 100; };
    for (size_t i = 0; i < cmds.size(); ++i) {
        if (i) s << " ";
        const auto& c = cmds[i];
        switch (c.kind) {
        case PathCommand::Move: s << "M", pt(c.p[0]); break;
        case PathCommand::Line: s << "L", pt(c.p[0]); break;
        case PathCommand::Quad: s << "Q", pt(c.p[0]), s << " ", pt(c.p[1]); break;
        case PathCommand::Cubic: s << "C", pt(c.p[0]), s << " ", pt(c.p[1]), s << " ", pt(c.p[2]); break;
        case PathCommand::Close: s << "Z"; break;
        }
    }
    return s.str();
}

std::string errorOf(const std::string& data) {
    try {
        parsePathData(data);
    } catch (const PathDataError& e) {
        return e.what();
    }
    return "(no error)";
}

}  // namespace

TEST(PathData, CommandsAbsoluteAndRelative) {
    struct Case {
        const char* data;
        const char* want;
    };
    const Case cases[] = {
        {"M10 20 L30 40", "M10,20 L30,40"},
        {"m10 20 l5 5", "M10,20 L15,25"},
        // Pairs after a moveto are linetos, relative after a relative one.
        {"M0 0 10 0 10 10", "M0,0 L10,0 L10,10"},
        {"m5 5 10 0 0 10", "M5,5 L15,5 L15,15"},
        {"M1 1 H5 V7 h-2 v-3", "M1,1 L5,1 L5,7 L3,7 L3,4"},
        // Numbers glued by signs and points, commas, exponents.
        {"M1-2L.5.5,3e1-1E-1", "M1,-2 L0.5,0.5 L30,-0.1"},
        {"M0 0 Q5 10 10 0 T20 0", "M0,0 Q5,10 10,0 Q15,-10 20,0"},
        {"M0 0 q5 10 10 0 t10 0", "M0,0 Q5,10 10,0 Q15,-10 20,0"},
        // T after anything but a quad has its control on the current point.
        {"M0 0 L4 0 T8 0", "M0,0 L4,0 Q4,0 8,0"},
        {"M0 0 C0 10 10 10 10 0 S20 -10 20 0", "M0,0 C0,10 10,10 10,0 C10,-10 20,-10 20,0"},
        {"M0 0 c0 10 10 10 10 0 s10 -10 10 0", "M0,0 C0,10 10,10 10,0 C10,-10 20,-10 20,0"},
        {"M0 0 S5 5 10 0", "M0,0 C0,0 5,5 10,0"},
        // After a close the pen is back at the start of the outline.
        {"M10 10 h10 v10 z l5 0", "M10,10 L20,10 L20,20 Z L15,10"},
        {"M0 0 A0 5 0 0 1 10 0", "M0,0 L10,0"},  // a zero radius is a line
        {"M3 3 A5 5 0 0 1 3 3", "M3,3"},          // an arc to its own start draws nothing
    };
    for (const auto& c : cases) {
        std::string got;
        try {
            got = spell(parsePathData(c.data));
        } catch (const PathDataError& e) {
            got = std::string("error: ") + e.what();
        }
        EXPECT_EQ(got, c.want) << c.data;
    }
}

// Arcs become curves whose every point lies on the circle, on the side and the way round that the
// flags pick; radii too small to reach grow until they do.
TEST(PathData, ArcsFollowTheirEllipse) {
    struct Case {
        const char* data;
        double cx, cy, r;  // the circle (r 0: not a circle)
        Point mid;  // the arc's point halfway round
    };
    const Case cases[] = {
        {"M0 0 A10 10 0 0 1 20 0", 10, 0, 10, {10, -10}},
        {"M0 0 A10 10 0 0 0 20 0", 10, 0, 10, {10, 10}},
        {"M0 0 A4 4 0 0 1 20 0", 10, 0, 10, {10, -10}},  // scaled up to reach
        {"M0 0 a10 10 0 0 1 10 10", 0, 10, 10, {7.07, 2.93}},
        {"M0 0 A10 10 0 1 0 10 10", 0, 10, 10, {-7.07, 17.07}},  // three quarters round
        {"M0 0 A20 10 90 0 1 0 40", 0, 20, 0, {10, 20}},  // turned a quarter: the long axis upright
    };
    for (const auto& c : cases) {
        Graphics g;
        g.lineStyle(1, 0);
        drawPathData(g, parsePathData(c.data));
        ASSERT_EQ(g.paths().size(), 1u) << c.data;
        const auto& pts = g.paths()[0].contours.at(0);
        if (c.r > 0) {  // the turned one is no circle: checked at its middle only
            for (const Point& p : pts)
                EXPECT_NEAR(std::hypot(p.x - c.cx, p.y - c.cy), c.r, 0.05) << c.data << " at " << p.x << "," << p.y;
        }
        const Point& mid = pts[pts.size() / 2];
        EXPECT_NEAR(mid.x, c.mid.x, 1.5) << c.data;
        EXPECT_NEAR(mid.y, c.mid.y, 1.5) << c.data;
    }
}

// Numbers that parse but lie far beyond any picture: each curve still ends where it should,
// flattened into a bounded number of points (the count once overflowed an int).
TEST(PathData, CurvesAndArcsFarOutStayBounded) {
    for (const char* data : {"M10 80 C1e110 40 40 20 70 30", "M0 0 Q1e300 1e300 70 30", "M0 0 A1e200 1e200 0 1 0 70 30",
                             "M0 0 A1e-300 1e300 45 0 1 70 30"}) {
        Graphics g;
        g.lineStyle(1, 0);
        drawPathData(g, parsePathData(data));
        ASSERT_EQ(g.paths().size(), 1u) << data;
        const auto& pts = g.paths()[0].contours.at(0);
        EXPECT_LE(pts.size(), 402u) << data;
        EXPECT_NEAR(pts.back().x, 70, 1e-6) << data;
        EXPECT_NEAR(pts.back().y, 30, 1e-6) << data;
    }
}

TEST(PathData, BadDataSaysWhatAndWhere) {
    struct Case {
        const char* data;
        const char* want;
    };
    const Case cases[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"L10 10", "the path must start with M or m"},
        {"M0 0 X5", "unknown command \"X\" at 5"},
        {"M0 0 L5", "expected a number at 7"},
        {"M0 0 L5 z", "expected a number at 8"},
        {"M0 0 Z 5 5", "unknown command \"5\" at 7"},
        {"M0 0 A5 5 0 2 0 10 10", "expected an arc flag 0 or 1 at 12"},
        {"M0 0 L1e999 0", "expected a finite number at 6"},
        {"M0 0 L- 3", "expected a number at 6"},
        {"M0 0 L5,,5", "expected a number at 8"},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf(c.data), c.want) << c.data;
}

// Coordinates read as strtod reads them, to the last bit: the short decimals the art is written
// in, long ones, exponents, signs, and values beyond a double's range at both ends.
TEST(PathData, NumbersReadExactlyAsStrtod) {
    std::vector<std::string> texts = {"0",       "-0",          "+7",          ".5",         "5.",
                                      "-237",    "197.5",       "0.1",         "-0.3",       "64.6",
                                      "123456789012345", "1234567890123456", "0.1234567890123456789",
                                      "9007199254740993", "1e3", "-2.5E-3", "1e-320", "4.9e-324", "1e-400"};
    // Every short decimal of up to four fraction digits around the stage's size.
    for (int i = -20000; i <= 20000; i += 7) texts.push_back(std::to_string(i / 10000.0 * 1300).substr(0, 9));
    for (const std::string& t : texts) {
        const auto cmds = parsePathData("M" + t + " 0");
        ASSERT_EQ(cmds.size(), 1u) << t;
        const double want = std::strtod(t.c_str(), nullptr);
        EXPECT_EQ(std::signbit(cmds[0].p[0].x), std::signbit(want)) << t;
        EXPECT_EQ(cmds[0].p[0].x, want) << t;
    }
}
