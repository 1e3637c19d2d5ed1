/*
 * Scales the runtime's random number to a range.
 */
#include "services/utils/MathUtils.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Value.h"

namespace game {

double MathUtils::getBetween(double start, double end) {
    return start + (end - start) * rt::Runtime::current().randomNumber();
}

int MathUtils::getRandom(int start, int end) {
    double r = rt::Runtime::current().randomNumber();
    // Subtracting as double avoids int overflow; 1 to 3 with r = 0.6 gives 1 + round(1.2) = 2.
    return start + int(rt::round((double(end) - start) * r));
}

}  // namespace game
