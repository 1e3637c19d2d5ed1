/*
 * Answers bounds and hit tests from the shape's own graphics, with or without lines.
 */
#include "runtime/display/Shape.h"

namespace rt {

Rectangle Shape::contentBounds(bool withLines) const {
    return withLines ? graphics_.bounds() : graphics_.outlineBounds();
}

bool Shape::hitContent(double x, double y) const {
    return graphics_.hitTest(x, y);
}

}  // namespace rt
