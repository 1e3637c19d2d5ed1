#pragma once

namespace game {

struct MathUtils {
    // Radians to degrees with the factor cut to 57.29578, as the game has always used.
    static double deg(double qrad) { return qrad * 57.29578; }
    // A real from start up to, not including, end.
    static double getBetween(double start, double end);
    // An integer from start to end inclusive: start plus the rounded (end - start) * r, so the
    // two end values come half as often as an inner one.
    static int getRandom(int start, int end);
};

}  // namespace game
