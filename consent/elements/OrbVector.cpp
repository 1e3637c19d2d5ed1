/*
 * Holds one built-in vector clip and remembers the wanted size beside it. A new name takes the old
 * clip off before the next one is fetched, and the stored width and height are then applied to
 * that one, so the name and size keys may come in any order.
 */
#include "consent/elements/OrbVector.h"

#include "consent/PopupKeys.h"
#include "consent/elements/ElementKeys.h"
#include "consent/elements/OrbPicBase.h"
#include "runtime/core/Trace.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

bool OrbVector::setKey(const std::string& key, const rt::Value& value) {
    if (key == "defPic") {
        setDefPic(keyText(value));
    } else if (key == "width") {
        width_ = boundSize(numberKey(value, key));
        applySize();
    } else if (key == "height") {
        height_ = boundSize(numberKey(value, key));
        applySize();
    } else if (!setLookKey(*this, key, value)) {
        return OrbEf::setKey(key, value);
    }
    return true;
}

bool OrbVector::getKey(const std::string& key, rt::Value& out) const {
    if (key == "defPic")
        out = defPic_;
    else if (key == "scale")
        out = scaleX();
    else
        return OrbEf::getKey(key, out);
    return true;
}

rt::Ref<rt::DisplayObject> OrbVector::part(const std::string& name) const {
    return name == "mc" ? mc_ : nullptr;
}

void OrbVector::setDefPic(const std::string& name) {
    defPic_ = name;
    if (mc_) removeChild(mc_);
    // A null result is stored too: size keys that follow are then only remembered, and the next
    // known name picks them up.
    mc_ = OrbPicBase::INS().getVec(name);
    if (!mc_) {
        rt::trace("[CtrlEU] no built-in background '" + name + "': the background '" + this->name() +
                  "' is empty");
        return;
    }
    addChildAt(mc_, 0);
    applySize();
}

void OrbVector::applySize() {
    if (!mc_) return;
    // A side that was not set is left as the clip has it.
    if (width_) mc_->setWidth(*width_);
    if (height_) mc_->setHeight(*height_);
}

void OrbVector::dispose() {
    OrbEf::dispose();
    if (mc_) removeChild(mc_);
    mc_.reset();
}

}  // namespace game
