// The logical box of a shaped run, worked out without the cairo font, against Pango's own measure
// of the same glyphs: every installed face the game asks for, upright and slanted, regular and
// bold, at whole, half and odd sizes.
#include <gtest/gtest.h>
#include <pango/pangofc-font.h>

#include <string>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/text/TextFonts.h"
#include "runtime/text/TextLayout.h"

using namespace rt;

namespace {

struct Sample {
    std::string text, lang;
};

// Shapes each sample in every combination of face, size, weight and slant, then measures each run
// both ways. The boxes are whole Pango units and must be equal without tolerance.
TEST(RunExtents, EqualPangosMeasureForEveryGameFaceAndSize) {
    Runtime runtime{[] {
        RuntimeOptions o;
        o.traceSink = [](std::string_view) {};
        return o;
    }()};
    auto& engine = text::Engine::current();
    const std::vector<Sample> samples = {
        {"Brush the pony mane!", "en"}, {"Größe Ärger", "de"},  {"Русский язык", "ru"}, {"العربية لغة", "ar"},
        {"עברית", "he"},                {"ภาษาไทย", "th"},      {"हिन्दी भाषा", "hi"},  {"中文简体", "zh-cn"},
        {"日本語のテキスト", "ja"},     {"한국어 텍스트", "ko"}, {"★ → ☺ ♥", "en"},      {"Mix 中文 عربي", "en"},
        {"", "en"},
    };
    const double sizes[] = {1, 6.5, 9, 11, 12, 13, 14.25, 17, 19, 20.5, 22, 24, 26, 27.75, 33.3, 40, 48, 61, 96};
    // These count runs, not samples: mixed text is split by script and font into several, and the
    // empty text gives none.
    int fast = 0, total = 0;
    for (auto face : text::gameFontFamilies())
        for (const auto& s : samples)
            for (double size : sizes)
                for (bool bold : {false, true})
                    for (bool italic : {false, true}) {
                        PangoContext* context = engine.contextFor(s.lang);
                        // The face under test comes first; the engine's families for the language
                        // follow as fallbacks for characters it lacks.
                        std::string families = std::string(face) + "," + engine.families(std::nullopt, s.lang);
                        PangoFontDescription* desc = pango_font_description_new();
                        pango_font_description_set_family(desc, families.c_str());
                        // An absolute size is in device units, not points, so the resolution does
                        // not enter. Pango counts 1024 units to one, so 6.5 becomes 6656.
                        pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
                        pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
                        pango_font_description_set_style(desc, italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
                        PangoAttrList* attrs = pango_attr_list_new();
                        pango_attr_list_insert(attrs, pango_attr_font_desc_new(desc));
                        // The attribute made above holds its own copy of the description, so this
                        // one can be freed before the text is itemized.
                        pango_font_description_free(desc);
                        GList* items = pango_itemize(context, s.text.data(), 0, int(s.text.size()), attrs, nullptr);
                        pango_attr_list_unref(attrs);
                        for (GList* i = items; i; i = i->next) {
                            auto* item = static_cast<PangoItem*>(i->data);
                            PangoGlyphString* glyphs = pango_glyph_string_new();
                            // The whole text is passed beside the item's own stretch, because
                            // shaping depends on the neighbours: Arabic letters take joined forms.
                            pango_shape_with_flags(s.text.data() + item->offset, item->length, s.text.data(),
                                                   int(s.text.size()), &item->analysis, glyphs, PANGO_SHAPE_NONE);
                            // Starting got at -1 makes a call that returns true without filling
                            // the box fail the comparison.
                            PangoRectangle want, got{-1, -1, -1, -1};
                            // The ink box is skipped with nullptr; the logical box is the one
                            // compared.
                            pango_glyph_string_extents(glyphs, item->analysis.font, nullptr, &want);
                            ++total;
                            if (text::runLogicalExtents(glyphs, item->analysis.font, context, got)) {
                                ++fast;
                                SCOPED_TRACE(s.text + " in " + std::string(face) + " at " + std::to_string(size) +
                                             (bold ? " bold" : "") + (italic ? " italic" : ""));
                                ASSERT_EQ(got.x, want.x);
                                ASSERT_EQ(got.y, want.y);
                                ASSERT_EQ(got.width, want.width);
                                ASSERT_EQ(got.height, want.height);
                            } else {
                                // Only a slanted face or an unknown glyph goes Pango's way.
                                FcMatrix* m = nullptr;
                                // A matrix in the font's pattern means that an upright face is
                                // being slanted artificially. Faces with a real italic need none,
                                // so being italic is no excuse for the slow way by itself.
                                bool slanted = FcPatternGetMatrix(pango_fc_font_get_pattern(PANGO_FC_FONT(item->analysis.font)),
                                                                  FC_MATRIX, 0, &m) == FcResultMatch;
                                // One flagged glyph anywhere in the run is enough, since Pango
                                // draws and measures a placeholder box for a character that no
                                // font has.
                                bool unknown = false;
                                for (int g = 0; g < glyphs->num_glyphs; ++g)
                                    unknown |= (glyphs->glyphs[g].glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0;
                                // A refusal with neither reason fails here, so the short way
                                // cannot quietly stop covering ordinary runs.
                                EXPECT_TRUE(slanted || unknown) << s.text << " in " << face << " at " << size;
                            }
                            pango_glyph_string_free(glyphs);
                        }
                        // Frees the list and each item in it. The items hold the fonts used above,
                        // so this has to wait until every run is measured.
                        g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
                    }
    // Every upright run takes the short way (above), the slanted ones of faces without an
    // italic do not.
    EXPECT_GT(fast, total / 2);
}

}  // namespace
