#pragma once
// SVG path data ("M 10 20 C 0 0 5 5 10 10 Z"): parsed into absolute moves, lines, curves and closes,
// ready to replay into a Graphics. Every command of SVG 1.1 is read (M L H V C S Q T A Z, upper case
// absolute, lower case relative); arcs come back as cubic curves.
//   auto cmds = parsePathData("M0 0 h10 v10 z");   // throws PathDataError on bad data
//   drawPathData(graphics, cmds);
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

class Graphics;

struct PathCommand {
    enum Kind { Move, Line, Quad, Cubic, Close } kind;
    Point p[3];  // Move/Line: p[0]; Quad: control p[0], end p[1]; Cubic: p[0], p[1], end p[2]
    bool operator==(const PathCommand&) const = default;
};

// What is wrong with path data and where (the offset of the character it failed at).
struct PathDataError : std::runtime_error {
    PathDataError(const std::string& what, size_t at) : std::runtime_error(what), offset(at) {}
    size_t offset;
};

// Throws PathDataError for data SVG refuses: no leading moveto, an unknown command, a missing or
// bad number, a bad arc flag, or a non-finite coordinate. Empty data is refused too ("empty").
std::vector<PathCommand> parsePathData(std::string_view data);

// Replays the commands into g with its current fill and line.
void drawPathData(Graphics& g, const std::vector<PathCommand>& commands);

}  // namespace rt
