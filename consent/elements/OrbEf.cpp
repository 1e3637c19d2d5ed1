/*
 * Stores an element's command lists and hands them to the popup engine: onStart as soon as the key
 * is set, onPress from the pointer listener the constructor adds. Derived elements try their own
 * keys first and end in setKey and getKey here, where false means the key is unknown. With no
 * engine present these lists are not run.
 */
#include "consent/elements/OrbEf.h"

#include "consent/CtrlEU.h"
#include "consent/PopupKeys.h"
#include "runtime/core/Error.h"
#include "runtime/events/Event.h"

namespace game {

OrbEf::OrbEf() {
    on(rt::MouseEvent::MOUSE_DOWN, this, &OrbEf::pressed);
}

bool OrbEf::setKey(const std::string& key, const rt::Value& value) {
    if (key == "onStart") {
        if (auto* engine = CtrlEU::INS()) engine->runCommands(keyText(value));
    } else if (key == "onPress") {
        onPress_ = keyText(value);
    } else if (key == "onEf") {
        onEf_ = keyText(value);
    } else if (key == "clicked") {
        clicked = keyFlag(value);
    } else {
        return false;
    }
    return true;
}

bool OrbEf::getKey(const std::string& key, rt::Value& out) const {
    if (key == "onPress") {
        out = onPress_;
    } else if (key == "onEf") {
        out = onEf_;
    } else if (key == "clicked") {
        out = clicked;
    } else {
        return false;
    }
    return true;
}

rt::Ref<rt::DisplayObject> OrbEf::part(const std::string&) const {
    return nullptr;
}

bool OrbEf::getProperty(const std::string& prop, rt::Value& out) const {
    try {
        if (getKey(prop, out)) return true;
    } catch (const rt::Error&) {
        // Ends the lookup here, so a sprite property of the same name is not tried.
        return false;  // a key that can only be written
    }
    return rt::Sprite::getProperty(prop, out);
}

void OrbEf::dispose() {
    disposed_ = true;
    off(rt::MouseEvent::MOUSE_DOWN, this, &OrbEf::pressed);
}

void OrbEf::pressed() {
    // Covers a press that still arrives after dispose.
    if (disposed_) return;
    clicked = true;
    if (onPress_.empty()) return;
    if (auto* engine = CtrlEU::INS()) engine->runCommands(onPress_);
}

}  // namespace game
