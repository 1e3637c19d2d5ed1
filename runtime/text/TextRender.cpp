/*
 * Paints one field in layers: the background, then the lines of its finished layout clipped to the
 * box, then the border on top. Lines come either from glyph runs already shaped or from Pango's
 * own layout lines. The cairo state is saved before the first layer and restored after the last.
 */
#include "runtime/text/TextRender.h"

#include <algorithm>

#include "runtime/text/TextLayout.h"

namespace rt {

namespace {
void setRgb(cairo_t* cr, uint32_t c) {
    cairo_set_source_rgb(cr, double(c >> 16 & 0xFF) / 255, double(c >> 8 & 0xFF) / 255,
                         double(c & 0xFF) / 255);
}
}  // namespace

void drawTextField(cairo_t* cr, const TextField& tf) {
    if (!cr) return;
    double w = tf.fieldWidth(), h = tf.fieldHeight();
    // Written as negations so that a NaN size is turned away along with zero and negative ones.
    if (!(w > 0) || !(h > 0)) return;
    cairo_save(cr);
    if (tf.background) {
        setRgb(cr, tf.backgroundColor);
        cairo_rectangle(cr, 0, 0, w, h);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    const auto& lay = tf.layout();
    if (!lay.colorInAttributes) setRgb(cr, lay.color);  // Pango draws text without a colour in the source's
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Asked after the clip is set, so the extents are the visible part of the box in the field's
    // own units.
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    for (size_t k = 0; k < lay.lines.size(); ++k) {
        const auto& line = lay.lines[k];
        double top = line.top + text::kGutter, bottom = line.bottom + text::kGutter;
        if (bottom < y1 || top > y2) continue;  // only the lines in view
        if (!lay.shaped.empty()) {
            // One line, each glyph already placed from the line's origin.
            const double x = lay.lineX(line, w), y = line.baseline + text::kGutter;
            for (auto& r : lay.shaped) {
                cairo_move_to(cr, x, y);
                pango_cairo_show_glyph_string(cr, r.item->analysis.font, r.glyphs);
            }
            continue;
        }
        PangoLayoutLine* pl = lay.pangoLine(k);
        if (!pl) continue;
        cairo_move_to(cr, lay.lineX(line, w), line.baseline + text::kGutter);
        pango_cairo_show_layout_line(cr, pl);
    }
    cairo_reset_clip(cr);
    if (tf.border) {
        setRgb(cr, tf.borderColor);
        cairo_set_line_width(cr, 1);
        // Half a pixel in, the 1-wide stroke stays inside the box: at width 100 its ink runs from
        // 0 to 100.
        cairo_rectangle(cr, 0.5, 0.5, std::max(0.0, w - 1), std::max(0.0, h - 1));
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

}  // namespace rt
