#pragma once
// TextField and TextFormat, laid out and measured with Pango.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/InteractiveObject.h"

namespace rt {

namespace TextFormatAlign {
inline const std::string LEFT = "left", RIGHT = "right", CENTER = "center", JUSTIFY = "justify";
}
namespace TextFieldAutoSize {
inline const std::string NONE = "none", LEFT = "left", RIGHT = "right", CENTER = "center";
}
namespace TextFieldType {
inline const std::string DYNAMIC = "dynamic", INPUT = "input";
}

// Unset members keep what the field already has.
struct TextFormat {
    std::optional<std::string> font;
    std::optional<double> size;
    std::optional<uint32_t> color;
    std::optional<bool> bold, italic, underline;
    std::optional<std::string> align;
    std::optional<double> leading, letterSpacing, leftMargin, rightMargin, indent;
    std::optional<std::string> url;
    // Fills the unset members of this from base.
    TextFormat mergedOver(const TextFormat& base) const;
};

// A tag's style of a style sheet: color "#rrggbb", fontWeight "bold", textDecoration "underline", fontSize.
struct StyleSheet {
    std::map<std::string, std::map<std::string, std::string>> styles;
    void setStyle(const std::string& selector, std::map<std::string, std::string> style) {
        styles[selector] = std::move(style);
    }
};

class TextField : public InteractiveObject {
  public:
    TextField();
    ~TextField() override;

    const std::string& text() const;
    void setText(const std::string& t);
    void appendText(const std::string& t);
    std::string htmlText() const;
    void setHtmlText(const std::string& html);
    int length() const;  // in characters

    TextFormat defaultTextFormat() const;
    void setDefaultTextFormat(const TextFormat& f);
    void setTextFormat(const TextFormat& f, int beginIndex = -1, int endIndex = -1);
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    Rectangle getCharBoundaries(int charIndex) const;  // empty rectangle when out of range
    int getLineIndexOfChar(int charIndex) const;

    // The field's box (not scaled); width() and height() of DisplayObject include the scale.
    double fieldWidth() const;
    double fieldHeight() const;
    void setFieldSize(double w, double h);

    bool multiline = false;
    bool wordWrap() const;
    void setWordWrap(bool v);
    std::string autoSize() const;
    void setAutoSize(const std::string& mode);
    bool selectable = true;
    bool embedFonts = false;
    bool border = false, background = false;
    uint32_t borderColor = 0, backgroundColor = 0xFFFFFF;
    std::string type = TextFieldType::DYNAMIC;
    int maxChars = 0;
    uint32_t textColor() const;
    void setTextColor(uint32_t c);
    std::shared_ptr<StyleSheet> styleSheet() const;
    void setStyleSheet(std::shared_ptr<StyleSheet> s);

    // The language of the text (a BCP 47 tag such as "ja", "zh-cn" or "tr"): it picks the glyph
    // forms of characters written differently per region (Japanese, Chinese and Korean Han) and the
    // line-break rules. Empty (the default): the field takes the runtime's text language whenever
    // its text, formats or box are set.
    const std::string& language() const;
    void setLanguage(const std::string& lang);
    // The runtime's text language ("en" until set); the localization sets it at every language change.
    static std::string defaultLanguage();
    static void setDefaultLanguage(const std::string& lang);

    Rectangle contentBounds(bool withLines = true) const override;
    bool hitContent(double x, double y) const override;
    bool getProperty(const std::string& prop, Value& out) const override;
    bool setProperty(const std::string& prop, const Value& v) override;

    // For the renderer and the LINK events.
    struct Layout;
    const Layout& layout() const;
    // A click at a point of own space: the "event:" link there, or "".
    std::string linkAt(double x, double y) const;

    struct Impl;

  protected:
    // Its text laid out now (a language chosen later does not lay it out again), its box,
    // formats and colours.
    Ref<DisplayObject> contentCopy() const override;

  private:
    void contentChanged();  // relayout, redraw, resize an autoSized box
    void applyAutoSize();
    void updateLinkListener();
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
