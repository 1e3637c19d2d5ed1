/*
 * Shows one formatted text with at most one inline link, and lays an invisible button over the
 * link's characters. Size, font, alignment and colour are kept in the element, and a change to one
 * of them formats the whole text again. The button is measured from the laid-out character boxes,
 * so it has to be placed after the last change of text, format or field size. It is made once,
 * then taken off and put back as the link comes and goes.
 */
#include "consent/elements/OrbText.h"

#include <algorithm>

#include "consent/PopupKeys.h"
#include "consent/elements/ElementKeys.h"
#include "consent/elements/OrbButton.h"
#include "consent/elements/OrbPicture.h"
#include "runtime//core/Error.h"
#include "runtime/core/Make.h"
#include "runtime/core/Trace.h"
#include "runtime/text/TextField.h"

namespace game {

namespace {

uint32_t colourKey(const rt::Value& v, std::string_view key) {
    // The range is tested before the cast, because converting a double that uint32_t cannot hold
    // is undefined; NaN fails the test too. Such values give 0. The top byte is dropped:
    // 0xFF3366CC becomes 0x3366CC.
    double n = numberKey(v, key);
    return n >= 0 && n < 4294967296.0 ? uint32_t(n) & 0xFFFFFF : 0;
}

}  // namespace

OrbText::OrbText() {
    tf_ = rt::make<rt::TextField>();
    tf_->setName("tf");
    tf_->selectable = false;
    tf_->setMouseEnabled(false);
    tf_->multiline = true;
    tf_->setWordWrap(true);
    tf_->setFieldSize(100, 100);
    addChild(tf_);
    applyBaseFormat();
}

bool OrbText::setKey(const std::string& key, const rt::Value& value) {
    if (key == "text") {
        setText(keyText(value));
    } else if (key == "textSize") {
        setTextSize(intKey(value, key));
    } else if (key == "font") {
        std::string font = keyText(value);
        font_ = font.empty() ? DFL_FONT : font;
        applyBaseFormat();
    } else if (key == "align") {
        setAlign(keyText(value));
    } else if (key == "color") {
        setColor(colourKey(value, key));
    } else if (key == "textColor") {
        tf_->setTextColor(colourKey(value, key));
    } else if (key == "width") {
        setFieldSize(numberKey(value, key), tf_->fieldHeight());
    } else if (key == "height") {
        setFieldSize(tf_->fieldWidth(), numberKey(value, key));
    } else {
        return OrbEf::setKey(key, value);
    }
    return true;
}

bool OrbText::getKey(const std::string& key, rt::Value& out) const {
    if (key == "text") writeOnlyKey(key);
    if (key == "textSize")
        out = textSize();
    else if (key == "color")
        out = int(colour_.value_or(0));
    else if (key == "textColor")
        out = int(tf_->textColor() & 0xFFFFFF);
    else if (key == "width")
        out = tf_->fieldWidth();
    else if (key == "height")
        out = tf_->fieldHeight();
    else
        return OrbEf::getKey(key, out);
    return true;
}

rt::Ref<rt::DisplayObject> OrbText::part(const std::string& name) const {
    if (name == "btn") return linkButton();
    return nullptr;
}

rt::Ref<OrbButton> OrbText::linkButton() const {
    // A button taken off the element is kept for reuse, so its parent, not the pointer alone,
    // tells whether it is in use.
    return linkBtn_ && linkBtn_->parent() == this ? linkBtn_ : nullptr;
}

void OrbText::setText(const std::string& text) {
    link_ = parseInlineLink(text);
    if (!link_.problem.empty()) rt::trace("[CtrlEU] text '" + name() + "': " + link_.problem);
    tf_->setText(link_.shown);
    // The button waits: the link's own size, set below, can still change the character boxes it is
    // measured from.
    applyBaseFormat(false);
    if (link_.linked) {
        rt::TextFormat f;
        // The link's own size and colour come first, then the element's, then 24 and black.
        f.size = link_.size.value_or(textSize());
        f.color = link_.colour.value_or(colour_.value_or(0));
        f.underline = link_.underline;
        tf_->setTextFormat(f, link_.begin, link_.end);
    }
    placeLinkButton();
}

void OrbText::setTextSize(int size) {
    size_ = int(boundTextSize(size));
    applyBaseFormat();
}

void OrbText::setColor(uint32_t colour) {
    colour_ = colour;
    applyBaseFormat();
}

void OrbText::setAlign(const std::string& align) {
    static const char* known[] = {"left", "right", "center", "justify"};
    // Tested before align_ changes, so a refused word leaves the old alignment in force.
    if (std::none_of(std::begin(known), std::end(known), [&](const char* a) { return align == a; }))
        throw rt::TypeError("align: \"" + align + "\" is none of left, right, center, justify");
    align_ = align;
    applyBaseFormat();
}

void OrbText::setFieldSize(double w, double h) {
    // Another width can wrap the text differently and move the link, so the button is measured
    // again.
    tf_->setFieldSize(boundSize(w), boundSize(h));
    placeLinkButton();
}

// The element's format over the whole text, the link included; the link keeps its underline,
// and its colour while the element has none of its own. Then the link's button follows its
// characters, unless the caller places it itself.
void OrbText::applyBaseFormat(bool placeButton) {
    rt::TextFormat f;
    f.font = font_;
    f.size = textSize();
    f.bold = true;
    f.align = align_;
    rt::TextFormat deflt = f;
    deflt.color = colour_.value_or(0);
    // The default format needs a colour of its own, black if none is set. The format for the text
    // already there gets one only when the element has it, or it would paint over the link's
    // colour.
    tf_->setDefaultTextFormat(deflt);
    if (tf_->length() > 0) {
        if (colour_) f.color = *colour_;
        tf_->setTextFormat(f);
    }
    if (placeButton) placeLinkButton();
}

// The invisible button over the link: from the top left corner of its first character to the
// left edge of the character after it (or the right edge of its last one on that line), as high
// as that character's box. A link with no box on show (laid out past the field's box, or not
// laid out at all) gets none.
void OrbText::placeLinkButton() {
    if (!link_.linked || !link_.onPress) {
        if (linkBtn_ && linkBtn_->parent() == this) removeChild(linkBtn_);
        return;
    }
    rt::Rectangle first = tf_->getCharBoundaries(link_.begin);
    bool onShow =
        first.width > 0 && first.height > 0 && first.y < tf_->fieldHeight() && first.x < tf_->fieldWidth();
    double right = first.x + first.width, height = first.height;
    int line = tf_->getLineIndexOfChar(link_.begin);
    // Only the link's first line is covered: the walk stops at the first character laid out on
    // another line.
    for (int i = link_.begin + 1; onShow && i < link_.end && tf_->getLineIndexOfChar(i) == line; ++i) {
        rt::Rectangle box = tf_->getCharBoundaries(i);
        right = std::max(right, box.x + box.width);
        height = box.height;
    }
    // Link boxes at 40, 48 and 56, each 8 wide, give a right edge of 64; a following character at
    // 66 moves it to 66, so the button is 26 wide. The length test avoids asking for a box past
    // the end of the text.
    if (link_.end < tf_->length() && tf_->getLineIndexOfChar(link_.end) == line) {
        rt::Rectangle next = tf_->getCharBoundaries(link_.end);
        if (next.x > first.x) right = next.x, height = next.height;
    }
    if (!onShow || right <= first.x || height <= 0) {
        if (linkBtn_ && linkBtn_->parent() == this) removeChild(linkBtn_);
        return;
    }
    if (!linkBtn_) {
        linkBtn_ = rt::make<OrbButton>();
        linkBtn_->setName("btn");
        linkBtn_->bg()->setDefPic("BmpBgDark");
        linkBtn_->txt()->setText("");
        linkBtn_->txt()->setFieldSize(2, 2);
        linkBtn_->setAlpha(0);
    }
    // Set at every placing, since a reused button would otherwise still run the previous link's
    // commands.
    linkBtn_->setOnPress(*link_.onPress);
    linkBtn_->bg()->setPictureWidth(right - first.x);
    linkBtn_->bg()->setPictureHeight(height);
    linkBtn_->setX(first.x);
    linkBtn_->setY(first.y);
    if (linkBtn_->parent() != this) addChild(linkBtn_);
}

void OrbText::dispose() {
    OrbEf::dispose();
    if (linkBtn_) {
        // The button may be off the display list at this point, so it is disposed of through the
        // kept reference.
        linkBtn_->dispose();
        if (linkBtn_->parent() == this) removeChild(linkBtn_);
    }
}

}  // namespace game
