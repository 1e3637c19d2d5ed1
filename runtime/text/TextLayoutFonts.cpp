// The text engine's font choice: the font map and one context per language, the faces that are
// installed, and the family list a format's face and the text's language ask for.
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cctype>

#include "runtime/core/Trace.h"
#include "runtime/text/TextFonts.h"
#include "runtime/text/TextLayout.h"

namespace rt {
namespace text {
namespace {

const std::string kNoFace;

std::string lowerCase(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

Engine::Engine() {
    FcConfig* fonts = gameFontConfig();
    fontMap_ = pango_cairo_font_map_new();
    if (fonts && PANGO_IS_FC_FONT_MAP(fontMap_))
        pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fontMap_), fonts);
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap_), 72);
    context_ = makeContext("en");

    PangoFontFamily** fams = nullptr;
    int n = 0;
    pango_font_map_list_families(fontMap_, &fams, &n);
    for (int k = 0; k < n; ++k) installed_.push_back(lowerCase(pango_font_family_get_name(fams[k])));
    g_free(fams);
    std::sort(installed_.begin(), installed_.end());

    auto has = [&](const std::string& f) {
        return std::binary_search(installed_.begin(), installed_.end(), lowerCase(f));
    };
    if (!has("Noto Sans"))
        trace("@error font \"Noto Sans\" is not installed; text falls back to the system sans-serif");
    // The base face and its script companions, so every language the game ships lays out.
    for (const char* f :
         {"Noto Sans", "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans Thai", "Noto Sans Devanagari"}) {
        if (!has(f)) continue;
        if (!scriptTail_.empty()) scriptTail_ += ",";
        scriptTail_ += f;
    }
    for (const char* region : {"SC", "JP", "KR", "TC", "HK"}) {
        std::string f = std::string("Noto Sans CJK ") + region;
        if (has(f)) cjkFaces_.push_back(f);
    }
}

PangoContext* Engine::makeContext(const std::string& lang) {
    PangoContext* c = pango_font_map_create_context(fontMap_);
    // 72 dpi: a size of N is an N-pixel em.
    pango_cairo_context_set_resolution(c, 72);
    cairo_font_options_t* fo = cairo_font_options_create();
    // Unhinted metrics so that measuring and drawing at any scale agree.
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(c, fo);
    cairo_font_options_destroy(fo);
    pango_context_set_round_glyph_positions(c, FALSE);
    pango_context_set_language(c, pango_language_from_string(lang.c_str()));
    return c;
}

PangoLayout* Engine::scratchFor(PangoContext* context) {
    PangoLayout*& pl = scratch_[context];
    if (!pl) pl = pango_layout_new(context);
    return pl;
}

// One context per language, each set once: a finished layout keeps the context it was made
// in, and changing a context's language would lay all of them out again.
PangoContext* Engine::contextFor(const std::string& lang) {
    if (lang == "en") return context_;
    auto it = contexts_.find(lang);
    if (it != contexts_.end()) return it->second;
    return contexts_.emplace(lang, makeContext(lang)).first->second;
}

namespace {

// The Noto CJK region faces a language wants first ("SC", "JP", ...); the rest follow in the
// default order. Han characters are drawn in the forms of the first face that has them.
std::vector<std::string_view> cjkRegions(std::string_view lang) {
    auto is = [&](std::string_view code) {
        return lang == code ||
               (lang.size() > code.size() && lang.substr(0, code.size()) == code && lang[code.size()] == '-');
    };
    auto has = [&](std::string_view part) { return lang.find(part) != std::string_view::npos; };
    if (is("ja")) return {"JP"};
    if (is("ko")) return {"KR"};
    if (is("zh") || is("yue")) {
        if (has("-hk") || has("-mo")) return {"HK", "TC"};
        if (has("-tw") || has("-hant")) return {"TC", "HK"};
        return {"SC"};
    }
    return {};
}

}  // namespace

std::string normalizeLanguage(std::string_view lang) {
    std::string out;
    for (char c : lang) {
        if (c == '_') c = '-';
        bool ok = std::isalnum(static_cast<unsigned char>(c)) || c == '-';
        if (ok) out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

void Engine::setLanguage(std::string_view lang) {
    std::string l = normalizeLanguage(lang);
    language_ = l.empty() ? "en" : l;
}

const std::string& Engine::families(const std::optional<std::string>& face, const std::string& lang) {
    // A fitting loop asks for the same face and language again and again.
    const std::string& f = face ? *face : kNoFace;
    if (lastFamilies_ && f == lastFace_ && lang == lastLanguage_) return *lastFamilies_;
    lastFace_ = f;
    lastLanguage_ = lang;
    lastFamilies_ = &familiesFor(f, lang);
    return *lastFamilies_;
}

const std::string& Engine::familiesFor(const std::string& f, const std::string& lang) {
    std::vector<std::string_view> first = cjkRegions(lang);
    std::string cacheKey = f;
    cacheKey += '\0';
    for (auto r : first) cacheKey.append(r);
    auto hit = familyCache_.find(cacheKey);
    if (hit != familyCache_.end()) return hit->second;
    std::string clean;
    for (char c : f)
        if (c != ',' && c != ';') clean += c;
    std::string lc = lowerCase(clean);
    if (lc == "_serif")
        lc = "noto serif", clean = "Noto Serif";
    else if (lc == "_typewriter")
        lc = "noto sans mono", clean = "Noto Sans Mono";
    std::string list = scriptTail_;
    std::vector<std::string_view> added;
    auto add = [&](std::string_view name) {
        if (std::find(added.begin(), added.end(), name) != added.end()) return;
        added.push_back(name);
        if (!list.empty()) list += ",";
        list += name;
    };
    auto region = [](std::string_view face) { return face.substr(face.size() - 2); };
    for (auto r : first)
        for (auto& cjk : cjkFaces_)
            if (region(cjk) == r) add(cjk);
    // Without a regional language the Traditional faces add nothing the others lack.
    for (auto& cjk : cjkFaces_)
        if (region(cjk) != "TC" && region(cjk) != "HK") add(cjk);
    add("sans-serif");
    // Device and design faces that are not installed measure with the base face, silently:
    // every field of the game names one.
    if (!lc.empty() && lc != "noto sans" && std::binary_search(installed_.begin(), installed_.end(), lc))
        list = clean + "," + list;
    return familyCache_.emplace(std::move(cacheKey), std::move(list)).first->second;
}

// Pango keeps the last 256 fontsets only, and a fontset made again matches and sorts its fonts
// again, each time on two new threads: a language change fitting 40 labels at many sizes in
// 27 languages went through thousands. A fontset held here keeps its matched fonts alive, so a
// fontset Pango makes again finds them.
void Engine::keepFontset(PangoContext* context, const PangoFontDescription* desc, const std::string* families,
                         PangoLanguage* lang) {
    FontsetKey k{families, lang, pango_font_description_get_size(desc),
                 int(pango_font_description_get_weight(desc)), int(pango_font_description_get_style(desc))};
    if (fontsets_.count(k)) return;
    if (fontsets_.size() >= kFontsetsKept) {
        // Far more sizes and faces than any screen uses: start again rather than grow.
        for (auto& [key, fs] : fontsets_) g_object_unref(fs);
        fontsets_.clear();
    }
    PangoFontset* fs = pango_font_map_load_fontset(fontMap_, context, desc, lang);
    if (fs) fontsets_.emplace(k, fs);
}

}  // namespace text
}  // namespace rt
