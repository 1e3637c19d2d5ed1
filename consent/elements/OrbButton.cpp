/*
 * Puts a text label over a picture, hands keys on to the part they concern and leaves the rest to
 * the element base. The constructor lays the label out on the default picture; a later text size
 * places it again by another rule. Both parts are made here, so dispose passes on to them.
 */
#include "consent/elements/OrbButton.h"

#include <algorithm>

#include "consent/PopupKeys.h"
#include "consent/elements/ElementKeys.h"
#include "consent/elements/GM.h"
#include "consent/elements/OrbPicture.h"
#include "consent/elements/OrbText.h"
#include "runtime//text/TextField.h"
#include "runtime/core/Make.h"

namespace game {

OrbButton::OrbButton() {
    buttonMode = true;
    bg_ = rt::make<OrbPicture>();
    bg_->setName("bg");
    bg_->setDefPic("BmpBtnHoney");
    addChild(bg_);
    txt_ = rt::make<OrbText>();
    txt_->setName("txt");
    txt_->setText("Accept");
    txt_->setTextSize(DFL_SIZE);
    txt_->setColor(0x000000);
    txt_->setAlign("center");
    addChild(txt_);
    const double w = bg_->pictureWidth(), h = bg_->pictureHeight();
    // A picture 200 by 80 gives a label 180 wide and 46 high at x 10, y 17.
    const double lw = 0.9 * w, lh = DFL_SIZE + adt;
    txt_->setFieldSize(lw, lh);
    txt_->setX((w - lw) / 2);
    txt_->setY((h - lh) / 2);
}

bool OrbButton::setKey(const std::string& key, const rt::Value& value) {
    if (key == "text") {
        txt_->setText(keyText(value));
    } else if (key == "textSize") {
        setTextSize(intKey(value, key));
    } else if (key == "textColor") {
        txt_->setKey("color", value);
    } else if (key == "color") {
        GM::setColorHex(*bg_, GM::colourOf(value));
    } else if (key == "adt") {
        // Just stored: the layout changes at the next setTextSize, so adt has to be applied before
        // textSize to count for it.
        adt = std::clamp(intKey(value, key), 0, MAX_ADT);
    } else {
        return OrbEf::setKey(key, value);
    }
    return true;
}

bool OrbButton::getKey(const std::string& key, rt::Value& out) const {
    if (key == "text") writeOnlyKey(key);
    if (key == "textSize")
        out = txt_->textSize();
    else if (key == "textColor")
        txt_->getKey("color", out);
    else if (key == "adt")
        out = adt;
    else
        return OrbEf::getKey(key, out);
    return true;
}

rt::Ref<rt::DisplayObject> OrbButton::part(const std::string& name) const {
    if (name == "bg") return bg_;
    if (name == "txt") return txt_;
    return nullptr;
}

void OrbButton::setTextSize(int size) {
    txt_->setTextSize(size);
    // Read back from the label, which may bound the size. Size 34, adt 10 and a picture 80 high
    // give a height of 44 and y 3 + (80 - 44 - 10) / 2 = 16.
    const double lh = txt_->textSize() + adt;
    txt_->setFieldSize(txt_->tf()->fieldWidth(), lh);
    txt_->setY(3 + (bg_->pictureHeight() - lh - adt) / 2);
}

void OrbButton::dispose() {
    OrbEf::dispose();
    bg_->dispose();
    txt_->dispose();
}

}  // namespace game
