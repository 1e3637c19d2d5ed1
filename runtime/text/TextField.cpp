/*
 * Keeps a text field's content, formats and box together with a layout that is made on demand. The
 * setters that change the text or its formats end in one common step that marks the layout stale,
 * asks for a redraw, fits the box when auto-sizing is on and adds or removes the click listener
 * for links. Measurements and hit tests then read the layout, which is rebuilt at that moment if
 * it is stale. Indices count characters, not bytes, and the runs must cover the whole text in
 * order, so text, length and runs have to change together.
 */
#include "runtime/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/text/HtmlText.h"
#include "runtime/text/TextLayout.h"

namespace rt {

// Members set in this format win and the rest come from base: bold alone over size 12, not bold,
// gives bold at size 12. A member without a line here would be lost whenever only base has it.
TextFormat TextFormat::mergedOver(const TextFormat& base) const {
    TextFormat r = *this;
    auto fill = [](auto& dst, const auto& src) {
        if (!dst) dst = src;
    };
    fill(r.font, base.font);
    fill(r.size, base.size);
    fill(r.color, base.color);
    fill(r.bold, base.bold);
    fill(r.italic, base.italic);
    fill(r.underline, base.underline);
    fill(r.align, base.align);
    fill(r.leading, base.leading);
    fill(r.letterSpacing, base.letterSpacing);
    fill(r.leftMargin, base.leftMargin);
    fill(r.rightMargin, base.rightMargin);
    fill(r.indent, base.indent);
    fill(r.url, base.url);
    return r;
}

namespace {

// Sets every member that mergedOver fills. Later defaults are merged over this one, so the default
// format stays complete and so do the runs made from it.
TextFormat initialFormat() {
    TextFormat f;
    f.font = "Noto Sans";
    f.size = 12;
    f.color = 0;
    f.bold = f.italic = f.underline = false;
    f.align = TextFormatAlign::LEFT;
    f.leading = f.letterSpacing = f.leftMargin = f.rightMargin = f.indent = 0;
    f.url = "";
    return f;
}

// Keeps only the members that a and b share.
void intersect(TextFormat& a, const TextFormat& b) {
    // A member that was reset stays unset when further runs are compared, so the result does not
    // depend on how many runs follow.
    auto keep = [](auto& x, const auto& y) {
        if (x != y) x.reset();
    };
    keep(a.font, b.font);
    keep(a.size, b.size);
    keep(a.color, b.color);
    keep(a.bold, b.bold);
    keep(a.italic, b.italic);
    keep(a.underline, b.underline);
    keep(a.align, b.align);
    keep(a.leading, b.leading);
    keep(a.letterSpacing, b.letterSpacing);
    keep(a.leftMargin, b.leftMargin);
    keep(a.rightMargin, b.rightMargin);
    keep(a.indent, b.indent);
    keep(a.url, b.url);
}

// Only links with this prefix react to clicks here. The prefix is cut off the reported text:
// "event:shop" is reported as "shop".
const std::string kLinkPrefix = "event:";

}  // namespace

// contentCopy copies this struct whole, so each member must be copyable and mean the same in the
// copy, or be reset there. The mutable members let the const layout() fill its cache.
struct TextField::Impl {
    std::string text;
    // Number of characters in text, kept so that range checks need not count again.
    int length = 0;
    std::vector<text::Run> runs;  // cover [0, length) in order
    TextFormat deflt = initialFormat();
    // The box in the field's own units, before the object's scale is applied.
    double boxW = 100, boxH = 100;
    bool wordWrap = false;
    std::string autoSize = TextFieldAutoSize::NONE;
    std::shared_ptr<StyleSheet> sheet;
    std::optional<std::string> htmlSource;  // the last htmlText set, while the content comes from it
    std::string ownLanguage;                // empty: the runtime's text language
    std::string language;                   // what the layout is made with; empty until taken
    // Whether the click listener is registered at present.
    bool linkListener = false;
    // Shared and const, so a copy of the field can use the same layout.
    mutable std::shared_ptr<const Layout> layout;
    mutable text::Engine::FieldsOwn ownLayout;  // a long text's, which the engine does not keep
    mutable bool dirty = true;
};

TextField::TextField() : impl_(std::make_unique<Impl>()) {}
TextField::~TextField() = default;

// --- content

const std::string& TextField::text() const {
    return impl_->text;
}

// All of the new text takes the default format; empty text has no runs at all. The HTML source is
// dropped so that a later style sheet change cannot bring the old content back.
void TextField::setText(const std::string& t) {
    auto& m = *impl_;
    m.text = text::sanitizeUtf8(t);
    m.length = text::utf8Length(m.text);
    m.runs.clear();
    if (m.length) m.runs.push_back({0, m.length, m.deflt});
    m.htmlSource.reset();
    contentChanged();
}

void TextField::appendText(const std::string& t) {
    auto& m = *impl_;
    std::string add = text::sanitizeUtf8(t);
    // Returns before anything is touched, so appending nothing keeps the HTML source and the
    // current layout.
    if (add.empty()) return;
    int begin = m.length;
    m.text += add;
    m.length += text::utf8Length(add);
    // The added text takes the default format, not that of the last character. normalizeRuns joins
    // it to the run before if the two are equal.
    m.runs.push_back({begin, m.length, m.deflt});
    text::normalizeRuns(m.runs);
    m.htmlSource.reset();
    contentChanged();
}

std::string TextField::htmlText() const {
    // With a style sheet the markup is returned exactly as it was set; otherwise it is written
    // anew from the text and its runs.
    if (impl_->sheet && impl_->htmlSource) return *impl_->htmlSource;
    return text::toHtml(impl_->text, impl_->runs, multiline);
}

// The default format is the base for all that the markup leaves open. The source is kept because
// setStyleSheet has to parse it again.
void TextField::setHtmlText(const std::string& html) {
    auto& m = *impl_;
    auto parsed = text::parseHtml(html, m.deflt, m.sheet.get(), multiline);
    m.text = std::move(parsed.text);
    m.runs = std::move(parsed.runs);
    m.length = text::utf8Length(m.text);
    m.htmlSource = html;
    contentChanged();
}

int TextField::length() const {
    return impl_->length;
}

// --- formats

TextFormat TextField::defaultTextFormat() const {
    return impl_->deflt;
}

// Only the members set in f change. Runs that exist keep their formats, and text set or appended
// later takes the new default.
void TextField::setDefaultTextFormat(const TextFormat& f) {
    impl_->deflt = f.mergedOver(impl_->deflt);
    if (impl_->length == 0) contentChanged();  // an empty field's line height follows it
}

namespace {
// The range of a format call: -1/-1 is the whole text, begin/-1 one character.
std::pair<int, int> formatRange(int b, int e, int length) {
    // With length 5, (-1, -1) becomes [0,5) and (2, -1) becomes [2,3), while (5, -1) would be
    // [5,6) and throws. A begin of -1 ignores the end given. Empty and reversed ranges inside the
    // text pass, so the callers check for them.
    if (b == -1) {
        b = 0;
        e = length;
    } else if (e == -1) {
        e = b + 1;
    }
    if (b < 0 || b > length || e > length || e < 0) throw RangeError("The supplied index is out of bounds.");
    return {b, e};
}
}  // namespace

void TextField::setTextFormat(const TextFormat& f, int beginIndex, int endIndex) {
    auto& m = *impl_;
    auto [b, e] = formatRange(beginIndex, endIndex, m.length);
    if (e <= b) return;
    std::vector<text::Run> out;
    // The two edges of the range can each split one run, so at most two runs are added.
    out.reserve(m.runs.size() + 2);
    for (auto& r : m.runs) {
        if (r.end <= b || r.begin >= e) {
            out.push_back(r);
            continue;
        }
        // A run partly inside the range is cut in up to three: [0,10) with the range [3,6) gives
        // [0,3), [3,6) and [6,10), and only the middle one takes the new format.
        if (r.begin < b) out.push_back({r.begin, b, r.format});
        out.push_back({std::max(r.begin, b), std::min(r.end, e), f.mergedOver(r.format)});
        if (r.end > e) out.push_back({e, r.end, r.format});
    }
    text::normalizeRuns(out);
    m.runs = std::move(out);
    // The source no longer describes the formats, so from here on htmlText is written from the
    // runs.
    m.htmlSource.reset();
    contentChanged();
}

// A member stays set in the result only if all runs in the range agree on it. An empty field
// answers with the default before the indices are checked.
TextFormat TextField::getTextFormat(int beginIndex, int endIndex) const {
    auto& m = *impl_;
    if (m.length == 0) return m.deflt;
    auto [b, e] = formatRange(beginIndex, endIndex, m.length);
    if (e <= b) {
        // An empty range reads the character before it, as a caret would.
        b = std::max(0, std::min(b, m.length) - 1);
        // The range (3, 3) reads [2,3), and (0, 0) reads the first character because nothing
        // stands before it.
        e = b + 1;
    }
    std::optional<TextFormat> res;
    for (auto& r : m.runs) {
        if (r.end <= b || r.begin >= e) continue;
        if (!res)
            res = r.format;
        else
            intersect(*res, r.format);
    }
    return res.value_or(m.deflt);
}

uint32_t TextField::textColor() const {
    auto& m = *impl_;
    // With several colours in the text, the first character's is the answer.
    return m.runs.empty() ? m.deflt.color.value_or(0) : m.runs.front().format.color.value_or(0);
}

void TextField::setTextColor(uint32_t c) {
    auto& m = *impl_;
    c &= 0xFFFFFF;
    m.deflt.color = c;
    // Recolouring can make neighbouring runs equal, hence the normalizing after it. The HTML
    // source is kept: a later style sheet change parses it again with this colour as the base.
    for (auto& r : m.runs) r.format.color = c;
    text::normalizeRuns(m.runs);
    contentChanged();
}

const std::string& TextField::language() const {
    return impl_->ownLanguage;
}

// contentChanged clears the language taken by the last layout, so the next one picks up this
// value.
void TextField::setLanguage(const std::string& lang) {
    impl_->ownLanguage = text::normalizeLanguage(lang);
    contentChanged();
}

std::string TextField::defaultLanguage() {
    return text::Engine::current().language();
}

// Changes only the engine's setting. A field that has already taken a language keeps it until
// something clears it, such as a content change.
void TextField::setDefaultLanguage(const std::string& lang) {
    text::Engine::current().setLanguage(lang);
}

std::shared_ptr<StyleSheet> TextField::styleSheet() const {
    return impl_->sheet;
}

void TextField::setStyleSheet(std::shared_ptr<StyleSheet> s) {
    impl_->sheet = std::move(s);
    // Only content that came from HTML is parsed again; plain text has no tags for the sheet to
    // act on.
    if (impl_->htmlSource) {
        // A copy, because setHtmlText assigns to the very member this text comes from.
        std::string src = *impl_->htmlSource;
        setHtmlText(src);
    }
}

// --- box and layout

bool TextField::wordWrap() const {
    return impl_->wordWrap;
}

void TextField::setWordWrap(bool v) {
    if (impl_->wordWrap == v) return;
    impl_->wordWrap = v;
    contentChanged();
}

std::string TextField::autoSize() const {
    return impl_->autoSize;
}

void TextField::setAutoSize(const std::string& mode) {
    // Checked before anything is stored, so a bad mode throws and leaves the field as it was.
    if (mode != TextFieldAutoSize::NONE && mode != TextFieldAutoSize::LEFT &&
        mode != TextFieldAutoSize::RIGHT && mode != TextFieldAutoSize::CENTER)
        throw ArgumentError("Parameter autoSize must be one of the accepted values.");
    impl_->autoSize = mode;
    applyAutoSize();
}

double TextField::fieldWidth() const {
    return impl_->boxW;
}
double TextField::fieldHeight() const {
    return impl_->boxH;
}

void TextField::setFieldSize(double w, double h) {
    auto& m = *impl_;
    // An infinite or NaN size keeps the present one, and a negative size becomes 0.
    if (std::isfinite(w))
        w = std::max(0.0, w);
    else
        w = m.boxW;
    if (std::isfinite(h))
        h = std::max(0.0, h);
    else
        h = m.boxH;
    if (w == m.boxW && h == m.boxH) return;
    // Only a wrapped text depends on the width for its lines. Otherwise the cached layout stays
    // valid, and a height change never affects it.
    if (w != m.boxW && m.wordWrap) {
        m.dirty = true;
        m.language.clear();
    }
    m.boxW = w;
    m.boxH = h;
    invalidate();
    // Auto-sizing may replace the given size at once: both dimensions without word wrap, only the
    // height with it.
    applyAutoSize();
}

// Builds the layout when it is stale and otherwise returns the cached one. The reference may not
// survive the next content change, so callers ask again and do not store it.
const TextField::Layout& TextField::layout() const {
    auto& m = *impl_;
    if (m.dirty || !m.layout) {
        auto& engine = text::Engine::current();
        // Taken once and then kept, so a changed runtime language does not affect this field until
        // its language is cleared.
        if (m.language.empty()) m.language = m.ownLanguage.empty() ? engine.language() : m.ownLanguage;
        text::LayoutParams p;
        p.text = &m.text;
        p.runs = &m.runs;
        p.base = &m.deflt;
        p.wrap = m.wordWrap;
        // The text area is the box less a gutter on both sides; applyAutoSize adds the same two
        // gutters back.
        p.wrapWidth = m.boxW - 2 * text::kGutter;
        p.language = &m.language;
        m.layout = engine.layout(p, &m.ownLayout);
        m.dirty = false;
    }
    return *m.layout;
}

// Call this only after text, length and runs agree with each other. The stale mark must come
// before applyAutoSize, which may build the layout right away.
void TextField::contentChanged() {
    auto& m = *impl_;
    m.language.clear();  // taken at the next layout
    m.dirty = true;
    invalidate();
    applyAutoSize();
    updateLinkListener();
}

void TextField::applyAutoSize() {
    auto& m = *impl_;
    if (m.autoSize == TextFieldAutoSize::NONE) return;
    // An auto-sized field is therefore laid out at each content change, while others wait until
    // the layout is asked for.
    const Layout& lay = layout();
    double h = lay.textHeight + 2 * text::kGutter;
    double w = m.boxW;
    if (!m.wordWrap) {
        w = lay.textWidth + 2 * text::kGutter;
        // Moves the field so that its centre or right edge stays put. When a box of 100 shrinks to
        // 60, CENTER gives 20 and RIGHT gives 40. It needs the old width, so it comes before the
        // box is updated.
        double dx = 0;
        if (m.autoSize == TextFieldAutoSize::CENTER)
            dx = (m.boxW - w) / 2;
        else if (m.autoSize == TextFieldAutoSize::RIGHT)
            dx = m.boxW - w;
        if (dx != 0) {
            // x and y are in the parent's units, so the shift passes through the field's scale and
            // rotation: 40 at a scale of 2 moves it by 80.
            Point d = matrix().deltaTransform({dx, 0});
            setX(x() + d.x);
            setY(y() + d.y);
        }
    }
    if (w != m.boxW || h != m.boxH) {
        m.boxW = w;
        m.boxH = h;
        invalidate();
    }
}

// Links dispatch LINK on a click; the listener exists only while the text has a link.
void TextField::updateLinkListener() {
    auto& m = *impl_;
    // Other links, and the empty url of plain text, do not count.
    bool want = std::any_of(m.runs.begin(), m.runs.end(), [](const text::Run& r) {
        return r.format.url && r.format.url->rfind(kLinkPrefix, 0) == 0;
    });
    if (want == m.linkListener) return;
    m.linkListener = want;
    // Keyed by a fixed name and this object, so that the removal names the same listener as the
    // registration.
    ListenerId id = ListenerId::keyed("rt.TextField.link", this);
    if (!want) {
        removeEventListener(MouseEvent::CLICK, id);
        return;
    }
    addEventListener(MouseEvent::CLICK, id, [this](Event& e) {
        auto* me = dynamic_cast<MouseEvent*>(&e);
        if (!me || e.target() != this) return;
        std::string link = linkAt(me->localX, me->localY);
        if (link.empty()) return;
        TextEvent te(TextEvent::LINK, link);
        dispatchEvent(te);
    });
}

double TextField::textWidth() const {
    return layout().textWidth;
}
double TextField::textHeight() const {
    return layout().textHeight;
}
int TextField::numLines() const {
    // An empty field still reports one line.
    return std::max(1, int(layout().lines.size()));
}

Rectangle TextField::getCharBoundaries(int charIndex) const {
    const Layout& lay = layout();
    // The limit is the number of characters laid out, since charToByte is indexed with it;
    // anything outside gives an empty rectangle.
    if (charIndex < 0 || charIndex >= lay.laidOutChars) return {};
    PangoRectangle pos = lay.charBox(lay.charToByte[size_t(charIndex)]);
    const auto& line = lay.lines[size_t(lay.lineOfChar(charIndex))];
    // Pango gives right-to-left characters a negative width. With 1024 units to a pixel, x 2048
    // and width -1024 become a box at 1 with width 1.
    double x = double(std::min(pos.x, pos.x + pos.width)) / PANGO_SCALE;
    double w = double(std::abs(pos.width)) / PANGO_SCALE;
    // Replaces the line's position in the Pango layout with its place in the box at the current
    // width. linkAt does the same steps in reverse.
    return {x - line.layoutX + lay.lineX(line, impl_->boxW), double(pos.y) / PANGO_SCALE + text::kGutter, w,
            double(pos.height) / PANGO_SCALE};
}

int TextField::getLineIndexOfChar(int charIndex) const {
    const Layout& lay = layout();
    if (charIndex < 0 || charIndex >= lay.laidOutChars) return -1;
    return lay.lineOfChar(charIndex);
}

std::string TextField::linkAt(double x, double y) const {
    const Layout& lay = layout();
    if (lay.laidOutChars == 0 || !std::isfinite(x) || !std::isfinite(y)) return {};
    double ly = y - text::kGutter;
    // Finds the first line whose top lies below the point, so the line before it is the candidate.
    // With tops at 0, 15 and 30, the height 20 selects the line at 15.
    auto it = std::upper_bound(lay.lines.begin(), lay.lines.end(), ly,
                               [](double v, const Layout::Line& l) { return v < l.top; });
    if (it == lay.lines.begin()) return {};
    const auto& line = *(it - 1);
    // The point lies in a gap between lines or below the last one.
    if (ly >= line.bottom) return {};
    double lx = x - lay.lineX(line, impl_->boxW) + line.layoutX;
    int index = 0, trailing = 0;
    // Pango answers false when the point is outside the line's text, so the empty space beside a
    // link is not part of it.
    if (!pango_layout_xy_to_index(lay.pango(), int(lx * PANGO_SCALE), int(ly * PANGO_SCALE), &index, &trailing))
        return {};
    // Pango returns a byte index while runs count characters; charToByte is in ascending order, so
    // a binary search converts one to the other.
    int ch =
        int(std::lower_bound(lay.charToByte.begin(), lay.charToByte.end(), index) - lay.charToByte.begin());
    for (auto& r : impl_->runs) {
        if (ch >= r.begin && ch < r.end) {
            const std::string& url = r.format.url.value_or("");
            return url.rfind(kLinkPrefix, 0) == 0 ? url.substr(kLinkPrefix.size()) : std::string();
        }
    }
    return {};
}

// --- display object

Rectangle TextField::contentBounds(bool) const {
    // The box counts, not the extent of the text, so an empty field still has bounds.
    return {0, 0, impl_->boxW, impl_->boxH};
}

bool TextField::hitContent(double x, double y) const {
    // Any point in the box hits, including the space between letters.
    return Rectangle{0, 0, impl_->boxW, impl_->boxH}.contains(x, y);
}

bool TextField::getProperty(const std::string& prop, Value& out) const {
    if (prop == "text")
        out = text();
    else if (prop == "htmlText")
        out = htmlText();
    else if (prop == "textWidth")
        out = textWidth();
    else if (prop == "textHeight")
        out = textHeight();
    else if (prop == "numLines")
        out = numLines();
    else if (prop == "length")
        out = length();
    else if (prop == "textColor")
        out = textColor();
    else if (prop == "multiline")
        out = multiline;
    else if (prop == "wordWrap")
        out = wordWrap();
    else if (prop == "autoSize")
        out = autoSize();
    else if (prop == "selectable")
        out = selectable;
    else if (prop == "border")
        out = border;
    else if (prop == "background")
        out = background;
    else if (prop == "borderColor")
        out = borderColor;
    else if (prop == "backgroundColor")
        out = backgroundColor;
    else
        return InteractiveObject::getProperty(prop, out);
    return true;
}

bool TextField::setProperty(const std::string& prop, const Value& v) {
    if (prop == "width" || prop == "height") {
        // The box changes, not the scale.
        double d = v.toNumber();
        // Answered as handled although nothing changes, so the base class never sees these names
        // and cannot apply a scale.
        if (!std::isfinite(d)) return true;
        bool isW = prop == "width";
        // The value is in the parent's units: a width of 200 at a scale of 2 makes a box of 100.
        // The sign is dropped for mirrored fields, and at scale 0 the value is used undivided.
        double s = std::abs(isW ? scaleX() : scaleY());
        double box = s > 0 ? d / s : d;
        if (isW)
            setFieldSize(box, impl_->boxH);
        else
            setFieldSize(impl_->boxW, box);
    } else if (prop == "text")
        setText(v.toString());
    else if (prop == "htmlText")
        setHtmlText(v.toString());
    else if (prop == "textColor") {
        double d = v.toNumber();
        if (std::isfinite(d)) setTextColor(toUint(d));
    } else if (prop == "multiline")
        multiline = v.toBool();
    else if (prop == "wordWrap")
        setWordWrap(v.toBool());
    else if (prop == "autoSize")
        setAutoSize(v.isBool() ? (v.toBool() ? TextFieldAutoSize::LEFT : TextFieldAutoSize::NONE)
                               : v.toString());
    else if (prop == "selectable")
        selectable = v.toBool();
    else if (prop == "border") {
        border = v.toBool();
        invalidate();
    } else if (prop == "background") {
        background = v.toBool();
        invalidate();
    } else if (prop == "borderColor" || prop == "backgroundColor") {
        double d = v.toNumber();
        if (std::isfinite(d)) (prop == "borderColor" ? borderColor : backgroundColor) = toUint(d) & 0xFFFFFF;
        invalidate();
    } else if (prop == "textWidth" || prop == "textHeight" || prop == "numLines" || prop == "length") {
        // read-only
    } else
        return InteractiveObject::setProperty(prop, v);
    return true;
}

Ref<DisplayObject> TextField::contentCopy() const {
    // Laying out first also settles the language, so the copy looks the same even if the runtime's
    // language changes later.
    layout();  // the copy keeps this layout
    auto c = make<TextField>();
    *c->impl_ = *impl_;
    // The flag was copied but no listener was registered on the new object. Left true, it would
    // keep updateLinkListener from ever adding one.
    c->impl_->linkListener = false;
    // These members live outside Impl, so each needs its own line here; a new one would otherwise
    // keep its default in the copy.
    c->multiline = multiline;
    c->selectable = selectable;
    c->embedFonts = embedFonts;
    c->border = border;
    c->background = background;
    c->borderColor = borderColor;
    c->backgroundColor = backgroundColor;
    c->type = type;
    c->maxChars = maxChars;
    return c;
}

}  // namespace rt
