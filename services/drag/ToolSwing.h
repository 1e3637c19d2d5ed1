#pragma once
#include <cmath>

#include "services/utils/MathUtils.h"

namespace game {

// The tilt of a clip that follows the pointer, from its sideways motion. Each helper runs it
// with its own constants; the speed carries over when a new swing starts.
struct ToolSwing {
    double c1, c2;
    double rx = 0;  // trailing position
    double xs = 0;  // swing speed

    ToolSwing(double c1, double c2) : c1(c1), c2(c2) {}
    void start(double x) { rx = x; }
    // One frame at the clip's current x; answers the rotation in degrees (360 is upright).
    double step(double x) {
        xs = (x - rx) * c1 + xs * c2;
        rx += xs;
        return 270 + MathUtils::deg(std::atan2(35.0, -xs));
    }
};

}  // namespace game
