#pragma once
// Pango layout of text fields: one font map and context per runtime, and a cache of
// finished layouts keyed by everything that changes the layout. The engine is built in three
// files: TextLayout.cpp (shaping and the layout's geometry), TextLayoutFonts.cpp (the font
// choice) and TextLayoutCache.cpp (the cache).
#include <pango/pangocairo.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/text/HtmlText.h"
#include "runtime/text/TextField.h"

namespace rt {

// A finished layout; immutable once built and shared between fields with equal content. It
// holds what measuring needs; Pango's own layout, which drawing and hit tests need, is made again
// from the recipe at its first use, so that the many sizes a fitting loop tries stay small.
struct TextField::Layout {
    struct Line {
        int firstChar = 0, endChar = 0;  // characters [firstChar, endChar) of the laid-out text
        double top = 0, bottom = 0;      // y range in layout space (without the gutter)
        double baseline = 0;             // y of the baseline in layout space
        double width = 0;                // logical width of the line
        double layoutX = 0;              // where Pango put the line's left edge
        std::string align = TextFormatAlign::LEFT;
    };
    // Everything Pango was given: applied to a new layout it lays the text out the same again.
    struct Recipe {
        PangoContext* context = nullptr;  // a reference
        std::string text;                 // as Pango gets it (with any added break chances)
        PangoFontDescription* font = nullptr;
        PangoAttrList* attrs = nullptr;  // none for a text in one format
        int spacing = 0, indent = 0, width = -1;
        bool wrap = false;
        void apply(PangoLayout* pl) const;
    };
    Recipe recipe;
    // A text of one line shaped without Pango's layout (see shapeOneLine in TextLayout.cpp): its
    // runs left to right, each glyph placed from the line's origin. None otherwise.
    struct Shaped {
        PangoItem* item = nullptr;  // holds the run's font and language
        PangoGlyphString* glyphs = nullptr;
        int x = 0;                // where the run starts on the line (Pango units)
        int top = 0, height = 0;  // its logical box, from the baseline
    };
    std::vector<Shaped> shaped;
    static void freeShaped(std::vector<Shaped>& runs);  // their items and glyphs, then the list
    std::vector<Line> lines;
    std::vector<int> charToByte;  // byte offset of every laid-out character, plus the end
    double textWidth = 0, textHeight = 0;
    int laidOutChars = 0;  // may be fewer than the field's text (see kMaxLayoutChars)
    int unknownGlyphs = 0;
    double leftMargin = 0, rightMargin = 0;
    uint32_t color = 0;              // of the whole text, unless colorInAttributes
    bool colorInAttributes = false;  // runs of several colours carry their own

    Layout() = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    ~Layout();

    // Pango's layout and its lines (null past the last), made at the first call.
    PangoLayout* pango() const;
    PangoLayoutLine* pangoLine(size_t k) const;
    // The logical box of the character at a byte offset of the laid-out text, in layout space, as
    // pango_layout_index_to_pos gives it.
    PangoRectangle charBox(int byte) const;
    // Index of the line holding a character (the last line for the end).
    int lineOfChar(int ch) const;
    // Left edge of a line in field space for a box of the given width.
    double lineX(const Line& l, double boxWidth) const;

  private:
    // The x of a byte offset on the shaped line, as pango_layout_line_index_to_x gives it.
    int shapedIndexToX(int byte, bool trailing) const;
    const Shaped* shapedRunAt(int byte) const;
    mutable std::vector<PangoLogAttr> logAttrs_;  // of a shaped line, made at the first use
    mutable PangoLayout* pango_ = nullptr;
    mutable std::vector<PangoLayoutLine*> pangoLines_;
};

namespace text {

inline constexpr double kGutter = 2;
// Longer texts are laid out up to this many characters so layout time stays bounded;
// the rest is neither measured nor drawn.
inline constexpr int kMaxLayoutChars = 100000;
// Fewer are laid out where the text would grow wider or taller than this many pixels (Pango's
// 32-bit positions end a little past two million).
inline constexpr double kMaxLayoutExtent = 2000000;
// A wrapped text's stretches of more than kLongRun characters with no break chance get one
// every kLongRunStep characters (see longRunBreaks in TextLayout.cpp).
inline constexpr int kLongRun = 400, kLongRunStep = 200;

struct LayoutParams {
    const std::string* text = nullptr;
    const std::vector<Run>* runs = nullptr;
    const TextFormat* base = nullptr;  // the format of an empty text
    bool wrap = false;
    double wrapWidth = 0;                   // inner width (box minus gutters) when wrapping
    const std::string* language = nullptr;  // normalized (normalizeLanguage); none: "en"
};

// The logical box of a run of glyphs shaped in `font` as pango_glyph_string_extents gives it
// (no ink box), worked out from the glyphs' advances and the face's own line metrics instead of
// the cairo font Pango makes for the purpose: that font opens the face in FreeType (milliseconds
// for a large CJK face) and loads every glyph's outline, where measuring needs neither. False,
// `logical` untouched, for what it does not cover the same way (an unknown glyph, a slanted or
// turned font, a context with a matrix): Pango's own measure is then used.
bool runLogicalExtents(PangoGlyphString* glyphs, PangoFont* font, PangoContext* context, PangoRectangle& logical);

// A language tag as the engine keys it: lower case, "-" between parts ("zh_CN" -> "zh-cn").
std::string normalizeLanguage(std::string_view lang);

// The runtime's text engine (kept in Runtime::state).
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    // For a process that ends when its runtime does: the font map is left to the process's end,
    // as a program that never frees it, instead of being taken apart font by font (about a
    // millisecond). The first runtime of a process to ask keeps it.
    void keepFontsUntilExit();

    // A text longer than the cache keeps is kept by its field alone: the field holds its layout
    // with the key, and is given it again while the key stays the same.
    struct FieldsOwn {
        std::string key;
        std::shared_ptr<const TextField::Layout> layout;
    };
    std::shared_ptr<const TextField::Layout> layout(const LayoutParams& p, FieldsOwn* own = nullptr);
    // The family list Pango gets for a requested face in a language: the face, then the base
    // face and its script companions, the Japanese, Chinese or Korean face first as the
    // language asks.
    const std::string& families(const std::optional<std::string>& face, const std::string& lang = "en");

    // The text language of fields that have none of their own.
    const std::string& language() const { return language_; }
    void setLanguage(std::string_view lang);

    PangoContext* context() const { return context_; }
    // The context of a language (normalized), made at its first use.
    PangoContext* contextFor(const std::string& lang);
    size_t cacheSize() const { return cache_.size(); }
    void clearCache();
    // Texts of one line are shaped without Pango's layout unless turned off (tests lay each text
    // out both ways to hold the two to the same result).
    void setOneLineShaping(bool on) { oneLineShaping_ = on; }

  private:
    std::shared_ptr<const TextField::Layout> build(const LayoutParams& p);
    // The first `chars` characters (offsets: the byte offset of every character of the text).
    // With `extent`, also the layout's size in 64 bits (see trueExtent in TextLayout.cpp).
    std::shared_ptr<TextField::Layout> buildPrefix(const LayoutParams& p, const std::vector<int>& offsets,
                                                   int chars, double* extent);
    // The layout every text of a context is measured in, reused from one text to the next.
    PangoLayout* scratchFor(PangoContext* context);
    // Lays out the recipe's text as Pango's layout would if it is one line that (with a wrap width,
    // in Pango units) fits; false, `L` untouched, otherwise.
    static bool shapeOneLine(TextField::Layout& L, PangoContext* context, int wrapWidth);
    static void key(const LayoutParams& p, std::string& out);
    PangoContext* makeContext(const std::string& lang);
    const std::string& familiesFor(const std::string& face, const std::string& lang);
    void keepFontset(PangoContext* context, const PangoFontDescription* desc, const std::string* families,
                     PangoLanguage* lang);

    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;  // "en"
    std::unordered_map<std::string, PangoContext*> contexts_;
    std::unordered_map<PangoContext*, PangoLayout*> scratch_;
    std::vector<std::string> installed_;  // lower-case family names
    std::string language_ = "en";
    std::string scriptTail_;             // "Noto Sans,<companions>" without the CJK faces
    std::vector<std::string> cjkFaces_;  // installed CJK faces, in the default order
    std::unordered_map<std::string, std::string> familyCache_;  // keyed by face and CJK order
    std::string lastFace_, lastLanguage_;
    const std::string* lastFamilies_ = nullptr;  // into familyCache_, whose nodes stay put
    // Every fontset laid out with, so that Pango never matches its fonts again (see keepFontset).
    struct FontsetKey {
        const std::string* families;  // into familyCache_
        PangoLanguage* lang;          // interned by Pango
        int size, weight, style;
        bool operator==(const FontsetKey& o) const {
            return families == o.families && lang == o.lang && size == o.size && weight == o.weight &&
                   style == o.style;
        }
    };
    struct FontsetHash {
        size_t operator()(const FontsetKey& k) const {
            size_t h = std::hash<const void*>()(k.families) ^ std::hash<const void*>()(k.lang) * 31;
            return h ^ (size_t(k.size) * 1000003u + size_t(k.weight) * 17u + size_t(k.style));
        }
    };
    std::unordered_map<FontsetKey, PangoFontset*, FontsetHash> fontsets_;
    static constexpr size_t kFontsetsKept = 4096;
    bool oneLineShaping_ = true;
    bool tracedGlyphs_ = false;
    bool tracedCut_ = false;

    // The finished layouts last used, by key: a fixed set of entries in one array, found through an
    // open-addressed table and linked in the order of use, so that a miss allocates nothing of its own.
    class Cache {
      public:
        explicit Cache(size_t capacity);
        std::shared_ptr<const TextField::Layout> find(std::string_view key, size_t hash);
        // The least recently used entry makes room when the cache is full.
        void insert(std::string_view key, size_t hash, std::shared_ptr<const TextField::Layout> layout);
        size_t size() const { return entries_.size(); }
        void clear();

      private:
        struct Entry {
            std::string key;
            size_t hash = 0;
            std::shared_ptr<const TextField::Layout> layout;
            int prev = -1, next = -1;  // towards the more and the less recently used
        };
        size_t slotOf(int entry) const;  // where the table holds an entry
        void unlink(int e);
        void pushFront(int e);
        void eraseSlot(size_t slot);
        size_t capacity_, mask_;
        std::vector<Entry> entries_;
        std::vector<int> slots_;  // entry indices, -1 for none; twice the capacity, a power of two
        int head_ = -1, tail_ = -1;
    };
    static constexpr size_t kCacheEntries = 512;
    static constexpr size_t kCacheMaxChars = 4000;  // longer texts are kept by their field only
    Cache cache_{kCacheEntries};
    std::string keyBuffer_;  // the key of the last layout asked for
};

}  // namespace text
}  // namespace rt
