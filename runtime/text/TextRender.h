#pragma once
// Drawing of a text field for the renderer.
#include <cairo.h>

#include "runtime/text/TextField.h"

namespace rt {

// Draws the field in its own space (origin at the box's top-left): background and border
// when set, then the text with its gutter, alignment and per-range formats, clipped to the
// box. The caller has applied the object's transform and alpha.
void drawTextField(cairo_t* cr, const TextField& tf);

}  // namespace rt
