// Text layout: a field's text laid out the short way (one line shaped without Pango's layout)
// and through Pango's layout must measure the same: size, lines, baseline, unknown glyphs and the
// box of every character, and draw the same pixels. First byte: the language; second: the size and bold; third: a wrap
// width (0: no wrap); the rest is the text (made valid UTF-8 by the field).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "runtime/text/TextField.h"
#include "runtime/text/TextLayout.h"
#include "runtime/text/TextRender.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

const char* const kLanguages[] = {"en", "ja", "ko", "zh-cn", "zh-tw", "th", "hi", "ar", "he", "ru", "tr", "el"};

struct Measured {
    std::string text;  // every figure, for comparing and for the report
    std::string pixels;
};

Measured measure(const std::string& text, const std::string& lang, double size, bool bold, int wrap, bool oneLine) {
    auto& engine = rt::text::Engine::current();
    engine.setOneLineShaping(oneLine);
    engine.clearCache();
    auto tf = rt::make<rt::TextField>();
    rt::TextFormat f;
    f.size = size;
    f.bold = bold;
    tf->setDefaultTextFormat(f);
    tf->setLanguage(lang);
    if (wrap > 0) {
        tf->setWordWrap(true);
        tf->setFieldSize(wrap, 100);
    }
    tf->setText(text);
    const auto& lay = tf->layout();
    Measured m;
    char buf[160];
    std::snprintf(buf, sizeof buf, "size %.17g x %.17g, %d lines, %d unknown\n", tf->textWidth(), tf->textHeight(),
                  tf->numLines(), lay.unknownGlyphs);
    m.text += buf;
    for (auto& l : lay.lines) {
        std::snprintf(buf, sizeof buf, "line %d-%d top %.17g bottom %.17g baseline %.17g width %.17g x %.17g\n",
                      l.firstChar, l.endChar, l.top, l.bottom, l.baseline, l.width, l.layoutX);
        m.text += buf;
    }
    for (int k = 0; k < tf->length(); ++k) {
        rt::Rectangle r = tf->getCharBoundaries(k);
        std::snprintf(buf, sizeof buf, "char %d: %.17g %.17g %.17g %.17g\n", k, r.x, r.y, r.width, r.height);
        m.text += buf;
    }
    // Drawn into a box around the text (a wrapped field keeps its own).
    if (wrap <= 0) tf->setFieldSize(std::min(tf->textWidth() + 8, 1500.0), std::min(tf->textHeight() + 8, 200.0));
    const int w = int(tf->fieldWidth()) + 1, h = int(tf->fieldHeight()) + 1;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    rt::drawTextField(cr, *tf);
    cairo_surface_flush(s);
    const auto* px = reinterpret_cast<const char*>(cairo_image_surface_get_data(s));
    m.pixels.assign(px, px + size_t(cairo_image_surface_get_stride(s)) * size_t(h));
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    engine.setOneLineShaping(true);
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3 || size > 300) return 0;
    // One runtime for the whole run: its fonts take long to set up, and a field traces a missing
    // glyph once only.
    static fuzz::QuietRuntime quiet;
    const std::string lang = kLanguages[data[0] % (sizeof kLanguages / sizeof *kLanguages)];
    const double textSize = 6 + data[1] % 64;
    const bool bold = data[1] & 64;
    const int wrap = data[2] < 128 ? 0 : (data[2] - 127) * 8;
    const std::string text(fuzz::bytes(data + 3, size - 3));
    Measured shaped = measure(text, lang, textSize, bold, wrap, true);
    Measured laidOut = measure(text, lang, textSize, bold, wrap, false);
    fuzz::expectSame("one line shaped and laid out measure differently", shaped.text, laidOut.text);
    if (shaped.pixels != laidOut.pixels) fuzz::fail("one line shaped and laid out draw differently", text, shaped.text);
    return 0;
}
