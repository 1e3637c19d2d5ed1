/*
 * Shows a shared built-in picture through an inner bitmap and fits it to a chosen size. A new name
 * fetches the picture, resets the inner scale to the drawing density and then applies a stored
 * width or height. Sizes live on the inner bitmap, so the element's own scale multiplies them.
 */
#include "consent/elements/OrbPicture.h"

#include "consent/PopupKeys.h"
#include "consent/elements/ElementKeys.h"
#include "consent/elements/OrbPicBase.h"
#include "runtime//core/Trace.h"
#include "runtime/core/Make.h"
#include "runtime/display/Bitmap.h"

namespace game {

OrbPicture::OrbPicture() {
    bitmap_ = rt::make<rt::Bitmap>(nullptr, "auto", true);
    addChild(bitmap_);
}

bool OrbPicture::setKey(const std::string& key, const rt::Value& value) {
    if (key == "defPic") {
        setDefPic(keyText(value));
    } else if (key == "width") {
        setPictureWidth(numberKey(value, key));
    } else if (key == "height") {
        setPictureHeight(numberKey(value, key));
    } else if (!setLookKey(*this, key, value)) {
        return OrbEf::setKey(key, value);
    }
    return true;
}

bool OrbPicture::getKey(const std::string& key, rt::Value& out) const {
    if (key == "defPic")
        out = defPic_;
    else if (key == "width")
        out = pictureWidth();
    else if (key == "height")
        out = pictureHeight();
    else if (key == "scale")
        out = scaleX();
    else
        return OrbEf::getKey(key, out);
    return true;
}

void OrbPicture::setDefPic(const std::string& name) {
    // Kept even when no such picture exists, so the defPic key reads back what was set.
    defPic_ = name;
    auto data = OrbPicBase::INS().getPic(name);
    if (!data)
        rt::trace("[CtrlEU] no built-in picture '" + name + "': the picture '" + this->name() + "' is empty");
    bitmap_->setBitmapData(data);
    // Clears the stretch fitted to the previous picture; an axis without a set size then shows 400
    // pixels as 200 units.
    bitmap_->setScaleX(1 / OrbPicBase::PIXELS_PER_UNIT);
    bitmap_->setScaleY(1 / OrbPicBase::PIXELS_PER_UNIT);
    applySize();
}

void OrbPicture::setPictureWidth(double w) {
    width_ = boundSize(w);
    applySize();
}

void OrbPicture::setPictureHeight(double h) {
    height_ = boundSize(h);
    applySize();
}

double OrbPicture::pictureWidth() const {
    return bitmap_->bitmapData() ? bitmap_->width() : width_.value_or(0);
}

double OrbPicture::pictureHeight() const {
    return bitmap_->bitmapData() ? bitmap_->height() : height_.value_or(0);
}

void OrbPicture::applySize() {
    if (!bitmap_->bitmapData()) return;
    // Width 300 on 400 pixels gives scale 0.75, which replaces the 0.5 of setDefPic and does not
    // multiply it.
    if (width_) bitmap_->setScaleX(*width_ / bitmap_->bitmapData()->width());
    if (height_) bitmap_->setScaleY(*height_ / bitmap_->bitmapData()->height());
}

void OrbPicture::dispose() {
    OrbEf::dispose();
    // Lets go of this element's share; the picture itself stays in OrbPicBase for other elements.
    bitmap_->setBitmapData(nullptr);
}

}  // namespace game
