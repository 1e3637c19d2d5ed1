// The HTML subset: parsed for a multiline or single-line field (first byte); the form read back
// parses to the same text, and after one trip the form read back stays the same.
#include "runtime/text/HtmlText.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool multiline = data[0] & 1;
    std::string_view html = fuzz::bytes(data + 1, size - 1);
    rt::TextFormat base;
    base.font = "Noto Sans";
    base.size = 12;
    base.color = 0;
    base.bold = base.italic = base.underline = false;
    base.align = "left";
    base.leading = base.letterSpacing = base.leftMargin = base.rightMargin = base.indent = 0;
    base.url = "";
    auto first = rt::text::parseHtml(html, base, nullptr, multiline);
    const std::string once = rt::text::toHtml(first.text, first.runs, multiline);
    auto second = rt::text::parseHtml(once, base, nullptr, multiline);
    fuzz::expectSame("text changed on the way back", first.text, second.text);
    // Formats the form does not write per run (alignment inside a paragraph, margins) are made
    // even by the first trip; from then on the form stays the same.
    const std::string twice = rt::text::toHtml(second.text, second.runs, multiline);
    auto third = rt::text::parseHtml(twice, base, nullptr, multiline);
    fuzz::expectSame("text changed on the second way back", first.text, third.text);
    fuzz::expectSame("the form read back changed", twice, rt::text::toHtml(third.text, third.runs, multiline));
    return 0;
}
