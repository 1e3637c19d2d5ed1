#pragma once

namespace game {

struct MathUtils {
    // Radians to degrees by the factor 57.29578 exactly, not 180/pi (deg(pi) is a little over 180).
    static double deg(double qrad) { return qrad * 57.29578; }
    // A real from start up to, not including, end.
    static double getBetween(double start, double end);
    // An integer from start to end inclusive: start plus the rounded (end - start) * r, so the
    // two end values come half as often as an inner one.
    static int getRandom(int start, int end);
};

}  // namespace game
