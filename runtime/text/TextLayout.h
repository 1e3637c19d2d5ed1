#pragma once
// Pango layout of text fields: one font map and context per runtime, and a cache of
// finished layouts keyed by everything that changes the layout.
#include <pango/pangocairo.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/text/HtmlText.h"
#include "runtime/text/TextField.h"

namespace rt {

// A finished layout; immutable once built and shared between fields with equal content.
struct TextField::Layout {
    struct Line {
        PangoLayoutLine* line = nullptr;  // owned by `pango`
        int firstChar = 0, endChar = 0;   // characters [firstChar, endChar) of the laid-out text
        double top = 0, bottom = 0;       // y range in layout space (without the gutter)
        double baseline = 0;              // y of the baseline in layout space
        double width = 0;                 // logical width of the line
        double layoutX = 0;               // where Pango put the line's left edge
        std::string align = TextFormatAlign::LEFT;
    };
    PangoLayout* pango = nullptr;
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

    // Index of the line holding a character (the last line for the end).
    int lineOfChar(int ch) const;
    // Left edge of a line in field space for a box of the given width.
    double lineX(const Line& l, double boxWidth) const;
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

    std::shared_ptr<const TextField::Layout> layout(const LayoutParams& p);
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
    size_t cacheSize() const { return lru_.size(); }
    void clearCache();

  private:
    std::shared_ptr<const TextField::Layout> build(const LayoutParams& p);
    // The first `chars` characters (offsets: the byte offset of every character of the text).
    std::shared_ptr<TextField::Layout> buildPrefix(const LayoutParams& p, std::vector<int> offsets,
                                                   int chars);
    static std::string key(const LayoutParams& p);
    PangoContext* makeContext(const std::string& lang);
    const std::string& familiesFor(const std::string& face, const std::string& lang);
    void keepFontset(PangoContext* context, const PangoFontDescription* desc, const std::string* families,
                     PangoLanguage* lang);

    PangoFontMap* fontMap_ = nullptr;
    PangoContext* context_ = nullptr;  // "en"
    std::unordered_map<std::string, PangoContext*> contexts_;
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
    bool tracedGlyphs_ = false;
    bool tracedCut_ = false;

    using Entry = std::pair<std::string, std::shared_ptr<const TextField::Layout>>;
    std::list<Entry> lru_;
    std::unordered_map<std::string_view, std::list<Entry>::iterator> index_;
    static constexpr size_t kCacheEntries = 512;
    static constexpr size_t kCacheMaxChars = 4000;  // longer texts are kept by their field only
};

}  // namespace text
}  // namespace rt
