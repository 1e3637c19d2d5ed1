// The text engine's shaping: a field's text and formats laid out into lines with Pango (or, for
// a line that needs no breaking, shaped straight into runs), and the layout's geometry queries.
// Its font choice is in TextLayoutFonts.cpp, its cache in TextLayoutCache.cpp.
#include "runtime/text/TextLayout.h"

#include <hb-ot.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/text/TextFonts.h"

namespace rt {

void TextField::Layout::freeShaped(std::vector<Shaped>& runs) {
    for (auto& r : runs) {
        pango_glyph_string_free(r.glyphs);
        pango_item_free(r.item);
    }
    runs.clear();
}

TextField::Layout::~Layout() {
    freeShaped(shaped);
    if (pango_) g_object_unref(pango_);
    if (recipe.attrs) pango_attr_list_unref(recipe.attrs);
    if (recipe.font) pango_font_description_free(recipe.font);
    if (recipe.context) g_object_unref(recipe.context);
}

void TextField::Layout::Recipe::apply(PangoLayout* pl) const {
    pango_layout_set_font_description(pl, font);
    pango_layout_set_text(pl, text.data(), int(text.size()));
    pango_layout_set_attributes(pl, attrs);
    pango_layout_set_spacing(pl, spacing);
    pango_layout_set_indent(pl, indent);
    pango_layout_set_width(pl, width);
    pango_layout_set_wrap(pl, wrap ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
}

PangoLayout* TextField::Layout::pango() const {
    if (!pango_ && recipe.context) {
        pango_ = pango_layout_new(recipe.context);
        recipe.apply(pango_);
        for (GSList* l = pango_layout_get_lines_readonly(pango_); l; l = l->next)
            pangoLines_.push_back(static_cast<PangoLayoutLine*>(l->data));
    }
    return pango_;
}

PangoLayoutLine* TextField::Layout::pangoLine(size_t k) const {
    pango();
    return k < pangoLines_.size() ? pangoLines_[k] : nullptr;
}

PangoRectangle TextField::Layout::charBox(int byte) const {
    PangoRectangle pos{};
    if (shaped.empty()) {
        pango_layout_index_to_pos(pango(), byte, &pos);
        return pos;
    }
    // The height is that of the character's run, as Pango's.
    const Line& l = lines.front();
    const int lineX = int(l.layoutX * PANGO_SCALE);
    if (const Shaped* run = shapedRunAt(byte)) {
        pos.y = int(l.baseline * PANGO_SCALE) + run->top;
        pos.height = run->height;
    }
    // From the leading edge of the character's grapheme to its trailing edge.
    pos.x = lineX + shapedIndexToX(byte, false);
    if (byte < int(recipe.text.size())) pos.width = lineX + shapedIndexToX(byte, true) - pos.x;
    return pos;
}

const TextField::Layout::Shaped* TextField::Layout::shapedRunAt(int byte) const {
    for (const auto& r : shaped)
        if (r.item->offset <= byte && byte < r.item->offset + r.item->length) return &r;
    return nullptr;
}

int TextField::Layout::shapedIndexToX(int byte, bool trailing) const {
    const Shaped* r = shapedRunAt(byte);
    if (!r) return shaped.back().x + pango_glyph_string_get_width(shaped.back().glyphs);  // the line's end
    const std::string& text = recipe.text;
    const int chars = int(charToByte.size()) - 1;
    auto charOf = [&](int b) {
        return int(std::lower_bound(charToByte.begin(), charToByte.end(), b) - charToByte.begin());
    };
    const PangoItem* item = r->item;
    // A position inside a grapheme is that of the grapheme's start or end, as in Pango's layout.
    if (logAttrs_.empty()) {
        logAttrs_.resize(size_t(chars) + 1);
        pango_get_log_attrs(text.data(), int(text.size()), -1, item->analysis.language, logAttrs_.data(), chars + 1);
    }
    int ch = charOf(byte);
    if (trailing) {
        while (byte < int(text.size()) && ch + 1 < chars && !logAttrs_[size_t(ch) + 1].is_cursor_position) {
            ++ch;
            byte = int(g_utf8_next_char(text.data() + byte) - text.data());
        }
    } else {
        while (byte > 0 && !logAttrs_[size_t(ch)].is_cursor_position) {
            --ch;
            byte = int(g_utf8_prev_char(text.data() + byte) - text.data());
        }
    }
    // Pango places a position inside a cluster by the glyphs' offsets too, so the run's own
    // offsets are restored first (the stored ones carry the run's place on the line).
    PangoGlyphString* own = pango_glyph_string_copy(r->glyphs);
    for (int g = 0; g < own->num_glyphs; ++g) own->glyphs[g].geometry.x_offset -= r->x;
    int x = 0;
    pango_glyph_string_index_to_x_full(own, const_cast<char*>(text.data()) + item->offset, item->length,
                                       const_cast<PangoAnalysis*>(&item->analysis),
                                       logAttrs_.data() + charOf(item->offset), byte - item->offset, trailing, &x);
    pango_glyph_string_free(own);
    return r->x + x;
}

int TextField::Layout::lineOfChar(int ch) const {
    if (lines.empty()) return -1;
    auto it = std::upper_bound(lines.begin(), lines.end(), ch,
                               [](int c, const Line& l) { return c < l.firstChar; });
    return std::max(0, int(it - lines.begin()) - 1);
}

double TextField::Layout::lineX(const Line& l, double boxWidth) const {
    double inner = boxWidth - 2 * text::kGutter - leftMargin - rightMargin;
    double off = 0;
    if (l.align == TextFormatAlign::CENTER)
        off = (inner - l.width) / 2;
    else if (l.align == TextFormatAlign::RIGHT)
        off = inner - l.width;
    return text::kGutter + leftMargin + std::max(0.0, off);
}

namespace text {

Engine::~Engine() {
    clearCache();
    for (auto& [key, fs] : fontsets_) g_object_unref(fs);
    for (auto& [c, pl] : scratch_) g_object_unref(pl);
    for (auto& [lang, c] : contexts_) g_object_unref(c);
    if (context_) g_object_unref(context_);
    if (fontMap_) g_object_unref(fontMap_);
}

void Engine::keepFontsUntilExit() {
    static PangoFontMap* kept = nullptr;  // reachable to the end: no leak to a leak checker
    if (!kept && fontMap_) kept = PANGO_FONT_MAP(g_object_ref(fontMap_));
}

Engine& Engine::current() {
    return Runtime::current().state<Engine>();
}

namespace {

// Where a wrapped text gets invisible break chances (a zero-width space before the character):
// every kLongRunStep characters of a stretch longer than kLongRun that has none of its own.
// Pango breaks such a stretch at any character but spends time on the whole rest of it for
// every line, so one long unbroken string in a narrow field would take minutes.
std::vector<int> longRunBreaks(const char* text, int bytes, int chars, PangoLanguage* lang) {
    std::vector<PangoLogAttr> la(size_t(chars) + 1);
    pango_get_log_attrs(text, bytes, -1, lang, la.data(), chars + 1);
    std::vector<int> at;
    int start = 0;  // where the current stretch without a break chance began
    auto cut = [&](int end) {
        if (end - start > kLongRun)
            for (int c = start + kLongRunStep; c < end; c += kLongRunStep) at.push_back(c);
    };
    for (int c = 1; c < chars; ++c)
        if (la[size_t(c)].is_line_break || la[size_t(c) - 1].is_white) {
            cut(c);
            start = c;
        }
    cut(chars);
    return at;
}

// Whether Pango's layout would end a line inside the text or needs its tab stops: controls (tab,
// line feed, carriage return, vertical tab, form feed and the rest), NEL, and the line and
// paragraph separators.
bool breaksLines(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) return true;
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x85) return true;
        if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9))
            return true;
    }
    return false;
}

// The size of a layout worked out in 64 bits from its lines and glyphs, which cannot wrap
// around as Pango's own 32-bit totals do.
double trueExtent(PangoLayout* pl) {
    int64_t widest = 0, height = 0;
    int lines = 0;
    for (GSList* ls = pango_layout_get_lines_readonly(pl); ls; ls = ls->next, ++lines) {
        auto* line = static_cast<PangoLayoutLine*>(ls->data);
        int64_t w = 0;
        for (GSList* r = line->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            for (int g = 0; g < run->glyphs->num_glyphs; ++g) w += run->glyphs->glyphs[g].geometry.width;
        }
        widest = std::max(widest, w);
        PangoRectangle logical;
        pango_layout_line_get_extents(line, nullptr, &logical);
        height += logical.height;
    }
    if (lines > 1) height += int64_t(pango_layout_get_spacing(pl)) * int64_t(lines - 1);
    widest += std::abs(int64_t(pango_layout_get_indent(pl)));
    return double(std::max(widest, height)) / PANGO_SCALE;
}

// Fills a layout's lines and sizes from Pango's layout of its recipe.
template <typename AlignAt>
void measureInLayout(TextField::Layout& L, PangoLayout* pl, const std::string& full, const std::vector<int>& own,
                     const AlignAt& alignAt) {
    L.recipe.apply(pl);
    const std::vector<int>& off = L.charToByte;
    auto byteToChar = [&](int byte) {
        return int(std::lower_bound(off.begin(), off.end(), byte) - off.begin());
    };
    PangoLayoutIter* it = pango_layout_get_iter(pl);
    std::string align = TextFormatAlign::LEFT;
    do {
        TextField::Layout::Line l;
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        int y0 = 0, y1 = 0;
        pango_layout_iter_get_line_yrange(it, &y0, &y1);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        l.top = double(y0) / PANGO_SCALE;
        l.bottom = double(y1) / PANGO_SCALE;
        l.baseline = double(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
        l.width = double(logical.width) / PANGO_SCALE;
        l.layoutX = double(logical.x) / PANGO_SCALE;
        l.firstChar = byteToChar(line->start_index);
        bool paraStart = l.firstChar == 0 || full[size_t(own[size_t(l.firstChar) - 1])] == '\r' ||
                         full[size_t(own[size_t(l.firstChar) - 1])] == '\n';
        if (paraStart) align = alignAt(l.firstChar);
        l.align = align;
        L.lines.push_back(std::move(l));
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    for (size_t k = 0; k < L.lines.size(); ++k)
        L.lines[k].endChar = k + 1 < L.lines.size() ? L.lines[k + 1].firstChar : L.laidOutChars;
    if (L.laidOutChars > 0) {
        PangoRectangle logical;
        pango_layout_get_extents(pl, nullptr, &logical);
        double w = 0;
        for (auto& l : L.lines) w = std::max(w, l.width);
        L.textWidth = w;
        L.textHeight = double(logical.height) / PANGO_SCALE;
    }
    L.unknownGlyphs = pango_layout_get_unknown_glyphs_count(pl);
}

}  // namespace

bool runLogicalExtents(PangoGlyphString* glyphs, PangoFont* font, PangoContext* context, PangoRectangle& logical) {
    if (!PANGO_IS_FC_FONT(font) || pango_context_get_matrix(context)) return false;
    for (int g = 0; g < glyphs->num_glyphs; ++g)
        if (glyphs->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG) return false;
    // The cairo font's size and matrix come from the font's pattern: its pixel size, no matrix,
    // the upright gravity.
    FcPattern* pattern = pango_fc_font_get_pattern(PANGO_FC_FONT(font));
    double size = 0;
    FcMatrix* matrix = nullptr;
    FcValue gravity;
    if (!pattern || FcPatternGetDouble(pattern, FC_PIXEL_SIZE, 0, &size) != FcResultMatch ||
        FcPatternGetMatrix(pattern, FC_MATRIX, 0, &matrix) == FcResultMatch ||
        FcPatternGet(pattern, PANGO_FC_GRAVITY, 0, &gravity) == FcResultMatch || !(size > 0))
        return false;
    // FreeType's ascender and descender of a face are the 'hhea' table's unless both are 0.
    hb_font_t* hbFont = pango_font_get_hb_font(font);
    if (!hbFont) return false;
    hb_face_t* face = hb_font_get_face(hbFont);
    hb_blob_t* hhea = hb_face_reference_table(face, HB_TAG('h', 'h', 'e', 'a'));
    unsigned length = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(hb_blob_get_data(hhea, &length));
    int ascender = 0, descender = 0;
    if (length >= 8) {
        ascender = int16_t(uint16_t(bytes[4] << 8 | bytes[5]));
        descender = int16_t(uint16_t(bytes[6] << 8 | bytes[7]));
    }
    hb_blob_destroy(hhea);
    const unsigned upem = hb_face_get_upem(face);
    if ((ascender == 0 && descender == 0) || upem == 0) return false;
    // Unhinted metrics in cairo: the face's metrics over its em, times the font matrix's scale
    // normal to its x axis (|det| over the length of its x basis: size * size / size, computed
    // as cairo computes it); Pango rounds each to its units.
    const double det = size * size;
    const double scaleY = det / size;
    const double ascent = ascender / double(upem) * scaleY;
    const double descent = -descender / double(upem) * scaleY;
    logical.x = 0;
    logical.width = 0;
    for (int g = 0; g < glyphs->num_glyphs; ++g) logical.width += glyphs->glyphs[g].geometry.width;
    if (glyphs->num_glyphs == 0) {
        logical.y = logical.height = 0;
    } else {
        logical.y = -pango_units_from_double(ascent);
        logical.height = pango_units_from_double(ascent) + pango_units_from_double(descent);
    }
    return true;
}

bool Engine::shapeOneLine(TextField::Layout& L, PangoContext* context, int wrapWidth) {
    const std::string& text = L.recipe.text;
    const int bytes = int(text.size());
    if (bytes == 0 || breaksLines(text)) return false;
    // The paragraph's direction as Pango's layout finds it (deprecated for fribidi's own, but it is
    // what the layout itself calls).
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    PangoDirection dir = pango_find_base_dir(text.data(), bytes);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (dir == PANGO_DIRECTION_NEUTRAL) dir = pango_context_get_base_dir(context);
    // The layout's font is the first of its attributes.
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_font_desc_new(L.recipe.font));
    GList* items = pango_itemize_with_base_dir(context, dir, text.data(), 0, bytes, attrs, nullptr);
    pango_attr_list_unref(attrs);
    bool fonts = true;
    for (GList* i = items; i; i = i->next) fonts &= static_cast<PangoItem*>(i->data)->analysis.font != nullptr;
    if (!fonts) {
        g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
        return false;
    }
    std::vector<TextField::Layout::Shaped> runs;
    for (GList* i = items; i; i = i->next) {
        auto* item = static_cast<PangoItem*>(i->data);
        PangoGlyphString* glyphs = pango_glyph_string_new();
        pango_shape_with_flags(text.data() + item->offset, item->length, text.data(), bytes, &item->analysis,
                               glyphs, PANGO_SHAPE_NONE);
        runs.push_back({item, glyphs});
    }
    g_list_free(items);
    // Runs of several fonts sit on the baseline the first run's script calls for (in a line that
    // starts in Chinese, Japanese or Korean, the ideographic face bottom), as Pango's layout sets them.
    auto hbScript = [](const PangoItem* item) {
        return hb_script_from_iso15924_tag(
            g_unicode_script_to_iso15924(static_cast<GUnicodeScript>(item->analysis.script)));
    };
    const hb_ot_layout_baseline_tag_t baselineTag =
        hb_ot_layout_get_horizontal_baseline_tag_for_script(hbScript(runs.front().item));
    auto baseline = [&](const PangoItem* item) {
        hb_tag_t scripts[HB_OT_MAX_TAGS_PER_SCRIPT], langs[HB_OT_MAX_TAGS_PER_LANGUAGE];
        unsigned ns = HB_OT_MAX_TAGS_PER_SCRIPT, nl = HB_OT_MAX_TAGS_PER_LANGUAGE;
        hb_ot_tags_from_script_and_language(
            hbScript(item), hb_language_from_string(pango_language_to_string(item->analysis.language), -1), &ns,
            scripts, &nl, langs);
        hb_position_t at = 0;
        hb_ot_layout_get_baseline_with_fallback(pango_font_get_hb_font(item->analysis.font), baselineTag,
                                                HB_DIRECTION_LTR, ns ? scripts[0] : HB_OT_TAG_DEFAULT_SCRIPT,
                                                nl ? langs[0] : HB_OT_TAG_DEFAULT_LANGUAGE, &at);
        return int(at);
    };
    std::vector<int> lifts;  // of each run; none for a line of one run
    if (runs.size() > 1) {
        const int first = baseline(runs.front().item);
        lifts.push_back(0);
        for (size_t k = 1; k < runs.size(); ++k) lifts.push_back(first - baseline(runs[k].item));
    }
    // Left to right on the line, as the bidi algorithm's last step orders runs: from the highest
    // level down to the lowest odd one, every stretch of runs at that level or above is reversed.
    int highest = 0, lowest = INT_MAX;
    for (auto& r : runs) {
        highest = std::max(highest, int(r.item->analysis.level));
        lowest = std::min(lowest, int(r.item->analysis.level));
    }
    for (int level = highest; level >= (lowest | 1); --level)
        for (size_t k = 0; k < runs.size();) {
            if (runs[k].item->analysis.level < level) {
                ++k;
                continue;
            }
            size_t end = k;
            while (end < runs.size() && runs[end].item->analysis.level >= level) ++end;
            std::reverse(runs.begin() + long(k), runs.begin() + long(end));
            if (!lifts.empty()) std::reverse(lifts.begin() + long(k), lifts.begin() + long(end));
            k = end;
        }
    // The line's logical box is the union of its runs' boxes and its origin, as Pango's.
    int x = 0, y = 0, w = 0, h = 0, pen = 0, unknown = 0;
    for (size_t k = 0; k < runs.size(); ++k) {
        auto& r = runs[k];
        const int lift = lifts.empty() ? 0 : lifts[k];
        PangoRectangle log;
        if (!runLogicalExtents(r.glyphs, r.item->analysis.font, context, log))
            pango_glyph_string_extents(r.glyphs, r.item->analysis.font, nullptr, &log);
        log.y -= lift;
        r.x = pen;
        r.top = log.y;
        r.height = log.height;
        int nx = std::min(x, pen + log.x);
        w = std::max(x + w, pen + log.x + log.width) - nx;
        x = nx;
        int ny = std::min(y, log.y);
        h = std::max(y + h, log.y + log.height) - ny;
        y = ny;
        // Each glyph placed from the line's origin, where Pango's renderer puts the run.
        for (int g = 0; g < r.glyphs->num_glyphs; ++g) {
            r.glyphs->glyphs[g].geometry.x_offset += pen;
            r.glyphs->glyphs[g].geometry.y_offset -= lift;
            unknown += (r.glyphs->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
        }
        pen += log.width;
    }
    if (wrapWidth >= 0 && pen > wrapWidth) {
        TextField::Layout::freeShaped(runs);
        return false;
    }
    L.shaped = std::move(runs);
    TextField::Layout::Line l;
    l.firstChar = 0;
    l.endChar = L.laidOutChars;
    l.top = 0;
    l.bottom = double(h) / PANGO_SCALE;
    l.baseline = double(-y) / PANGO_SCALE;
    l.width = double(w) / PANGO_SCALE;
    // Pango's layout aligns a right-to-left paragraph to the right of its wrap width.
    l.layoutX = double(dir == PANGO_DIRECTION_RTL && wrapWidth >= 0 ? wrapWidth - w + x : x) / PANGO_SCALE;
    L.lines.push_back(std::move(l));
    L.textWidth = L.lines.front().width;
    L.textHeight = L.lines.front().bottom;
    L.unknownGlyphs = unknown;
    return true;
}

std::shared_ptr<const TextField::Layout> Engine::build(const LayoutParams& p) {
    std::vector<int> off = charOffsets(*p.text);
    const int total = int(off.size()) - 1;
    double extent = 0;
    // Past about two million pixels Pango's positions wrap around, giving nonsense sizes: a text
    // that large (a long unwrapped line in a big font, thousands of lines with a big leading)
    // is laid out only as far as it stays in range.
    // No glyph is wider than 8 em nor any line taller, so most texts cannot come near the limit.
    double em = 0, spacing = 0;
    auto widen = [&](const TextFormat& f) {
        double size = f.size.value_or(12);
        em = std::max(em, std::isfinite(size) ? std::min(std::abs(size), 2000.0) : 12.0);
        double ls = f.letterSpacing.value_or(0), lead = f.leading.value_or(0), in = f.indent.value_or(0);
        spacing = std::max(spacing, (std::isfinite(ls) ? std::min(std::abs(ls), 1000.0) : 0.0) +
                                        (std::isfinite(lead) ? std::min(std::abs(lead), 10000.0) : 0.0) +
                                        (std::isfinite(in) ? std::min(std::abs(in), 10000.0) : 0.0));
    };
    if (p.base) widen(*p.base);
    for (auto& r : *p.runs) widen(r.format);
    const int chars = std::min(total, kMaxLayoutChars);
    const bool nearLimit = (double(chars) + 1) * (8 * em + spacing) + 10000 > kMaxLayoutExtent;
    auto L = buildPrefix(p, off, chars, nearLimit ? &extent : nullptr);
    for (int tries = 0; nearLimit && tries < 6 && L->laidOutChars > 0; ++tries) {
        if (extent <= kMaxLayoutExtent) break;
        // Pango may have stopped short already, so the cut leaves room to spare.
        int keep = int(double(L->laidOutChars) * (kMaxLayoutExtent / extent) * 0.6);
        if (!tracedCut_) {
            tracedCut_ = true;
            trace("@error text too large to lay out (" + std::to_string(int64_t(extent)) + " pixels): " +
                  std::to_string(keep) + " of its " + std::to_string(total) + " characters are laid out");
        }
        L = buildPrefix(p, off, keep, &extent);
    }
    return L;
}

std::shared_ptr<TextField::Layout> Engine::buildPrefix(const LayoutParams& p, const std::vector<int>& own,
                                                       int chars, double* extent) {
    auto L = std::make_shared<TextField::Layout>();
    const std::string& full = *p.text;
    const std::string& lang = p.language && !p.language->empty() ? *p.language : language_;
    PangoLanguage* plang = pango_language_from_string(lang.c_str());
    // `own`: offsets into the field's text; `off`: into what Pango gets.
    std::vector<int>& off = L->charToByte;
    off.assign(own.begin(), own.begin() + chars + 1);
    std::string spaced;
    const char* laidText = full.data();
    int bytes = off.back();
    if (p.wrap && chars > kLongRun) {
        std::vector<int> at = longRunBreaks(full.data(), bytes, chars, plang);
        if (!at.empty()) {
            spaced.reserve(size_t(bytes) + 3 * at.size());
            size_t k = 0;
            for (int c = 0; c < chars; ++c) {
                if (k < at.size() && at[k] == c) spaced += "\u200B", ++k;
                off[size_t(c)] = int(spaced.size());
                spaced.append(full, size_t(own[size_t(c)]), size_t(own[size_t(c) + 1] - own[size_t(c)]));
            }
            off[size_t(chars)] = int(spaced.size());
            laidText = spaced.data();
            bytes = int(spaced.size());
        }
    }
    L->laidOutChars = chars;

    const TextFormat* first = p.runs->empty() ? p.base : &p.runs->front().format;
    TextFormat base = first ? *first : TextFormat{};

    PangoContext* context = contextFor(lang);
    auto fontDesc = [&](const TextFormat& f) {
        PangoFontDescription* d = pango_font_description_new();
        const std::string& fams = families(f.font, lang);
        pango_font_description_set_family(d, fams.c_str());
        double size = f.size.value_or(12);
        if (!(size > 0) || !std::isfinite(size)) size = 12;
        pango_font_description_set_absolute_size(d, std::min(size, 2000.0) * PANGO_SCALE);
        pango_font_description_set_weight(d,
                                          f.bold.value_or(false) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(d,
                                         f.italic.value_or(false) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        keepFontset(context, d, &fams, plang);
        return d;
    };

    TextField::Layout::Recipe& recipe = L->recipe;
    recipe.context = static_cast<PangoContext*>(g_object_ref(context));
    const bool addedBreaks = !spaced.empty();
    recipe.text = addedBreaks ? std::move(spaced) : std::string(laidText, size_t(bytes));
    PangoFontDescription* bd = fontDesc(base);
    recipe.font = bd;

    // Attributes only where a run differs from the layout's own font and colour: a plain label
    // has none, so Pango itemizes it without merging any.
    const uint32_t baseColor = base.color.value_or(0);
    L->color = baseColor;
    L->colorInAttributes = std::any_of(p.runs->begin(), p.runs->end(),
                                       [&](const Run& r) { return r.format.color.value_or(0) != baseColor; });
    auto sameFont = [&](const TextFormat& f) {
        return f.font.value_or("") == base.font.value_or("") &&
               f.size.value_or(12) == base.size.value_or(12) &&
               f.bold.value_or(false) == base.bold.value_or(false) &&
               f.italic.value_or(false) == base.italic.value_or(false);
    };
    PangoAttrList* attrs = nullptr;
    for (auto& r : *p.runs) {
        int b = std::clamp(r.begin, 0, chars), e = std::clamp(r.end, 0, chars);
        if (e <= b) continue;
        guint sb = guint(off[size_t(b)]), eb = guint(off[size_t(e)]);
        auto add = [&](PangoAttribute* a) {
            if (!attrs) attrs = pango_attr_list_new();
            a->start_index = sb;
            a->end_index = eb;
            pango_attr_list_insert(attrs, a);
        };
        if (!sameFont(r.format)) {
            PangoFontDescription* d = fontDesc(r.format);
            add(pango_attr_font_desc_new(d));
            pango_font_description_free(d);
        }
        if (L->colorInAttributes) {
            uint32_t c = r.format.color.value_or(0);
            add(pango_attr_foreground_new(guint16((c >> 16 & 0xFF) * 257), guint16((c >> 8 & 0xFF) * 257),
                                          guint16((c & 0xFF) * 257)));
        }
        if (r.format.underline.value_or(false)) add(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        double ls = r.format.letterSpacing.value_or(0);
        if (ls != 0 && std::isfinite(ls))
            add(pango_attr_letter_spacing_new(int(std::clamp(ls, -1000.0, 1000.0) * PANGO_SCALE)));
    }
    recipe.attrs = attrs;

    auto finite = [](std::optional<double> v) {
        return v && std::isfinite(*v) ? std::clamp(*v, -10000.0, 10000.0) : 0.0;
    };
    recipe.spacing = int(finite(base.leading) * PANGO_SCALE);
    recipe.indent = int(finite(base.indent) * PANGO_SCALE);
    L->leftMargin = std::max(0.0, finite(base.leftMargin));
    L->rightMargin = std::max(0.0, finite(base.rightMargin));
    if (p.wrap) {
        double w = std::max(1.0, p.wrapWidth - L->leftMargin - L->rightMargin);
        recipe.width = int(std::min(w, 1e6) * PANGO_SCALE);
        recipe.wrap = true;
    }
    auto alignAt = [&](int ch) {
        auto it = std::upper_bound(p.runs->begin(), p.runs->end(), ch,
                                   [](int c, const Run& r) { return c < r.end; });
        const TextFormat& f = it != p.runs->end() ? it->format : base;
        return f.align.value_or(TextFormatAlign::LEFT);
    };
    const std::string& baseFamilies = families(base.font, lang);
    // Pango takes a stretch in another script (Latin in a Japanese text, digits in an Arabic one)
    // in a language of that script, and its fonts from a fontset of that language.
    auto keepRunFontset = [&](const PangoItem* item) {
        PangoLanguage* runLang = item->analysis.language;
        if (runLang && runLang != plang) keepFontset(context, bd, &baseFamilies, runLang);
    };

    if (oneLineShaping_ && !extent && !attrs && recipe.indent == 0 && !addedBreaks &&
        shapeOneLine(*L, context, p.wrap ? recipe.width : -1)) {
        L->lines.front().align = alignAt(0);
        for (auto& r : L->shaped) keepRunFontset(r.item);
    } else {
        // Measured in the context's reused layout; the entry makes its own only to be drawn.
        PangoLayout* pl = scratchFor(context);
        measureInLayout(*L, pl, full, own, alignAt);
        for (GSList* ls = pango_layout_get_lines_readonly(pl); ls; ls = ls->next)
            for (GSList* r = static_cast<PangoLayoutLine*>(ls->data)->runs; r; r = r->next)
                keepRunFontset(static_cast<PangoGlyphItem*>(r->data)->item);
        if (extent) *extent = trueExtent(pl);
    }
    if (L->unknownGlyphs > 0 && !tracedGlyphs_) {
        tracedGlyphs_ = true;
        trace("@error text holds characters that no installed font can show");
    }
    return L;
}

}  // namespace text
}  // namespace rt
