/*
 * Resolves dotted key paths on the popup's objects and converts the values written to them. A path
 * is split at its dots, walk follows the parts before the last through step, and the last part is
 * written or read on the object reached. An element's own keys are tried before the display
 * properties, and a name that nothing takes ends in rt::TypeError. The references gathered on the
 * way live until the call ends, because a KeyTarget holds a raw pointer.
 */
#include "consent/PopupKeys.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "consent/CtrlEU.h"
#include "consent/elements/OrbEf.h"
#include "consent/elements/OrbPopup.h"
#include "runtime/core/Error.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

double keyNumber(const rt::Value& v) {
    return v.isString() ? rt::stringToNumber(v.str()) : v.toNumber();
}

int keyInt(const rt::Value& v) {
    return rt::toInt(keyNumber(v));
}

bool keyFlag(const rt::Value& v) {
    return v.isString() ? !v.str().empty() : v.toBool();
}

std::string keyText(const rt::Value& v) {
    return v.isNullish() ? std::string() : v.toString();
}

double boundScale(double v) {
    // NaN is returned before std::clamp, so it reaches the setter unchanged; 5 comes out as 4 and
    // -1 as 0.
    return std::isnan(v) ? v : std::clamp(v, 0.0, MAX_SCALE);
}

double boundSize(double v) {
    return std::isnan(v) ? v : std::clamp(v, 0.0, MAX_SIZE);
}

double boundTextSize(double v) {
    return std::isnan(v) ? v : std::clamp(v, MIN_TEXT_SIZE, MAX_TEXT_SIZE);
}

KeyTarget KeyTarget::element(OrbEf* e) {
    return {e, Kind::Element};
}

namespace {

std::vector<std::string_view> splitPath(std::string_view path) {
    // The result holds at least one part, so the callers may use parts.back(): "" gives one empty
    // part, "mc.frameS" gives two. The parts are views into path, which must outlive them.
    std::vector<std::string_view> parts;
    size_t begin = 0;
    for (;;) {
        size_t dot = path.find('.', begin);
        parts.push_back(
            path.substr(begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin));
        if (dot == std::string_view::npos) return parts;
        begin = dot + 1;
    }
}

[[noreturn]] void noProperty(std::string_view path) {
    throw rt::TypeError("no property '" + std::string(path) + "'");
}

// The object that a part names from `from`, which must be a clip; null when none does.
// The references keep the parts alive for the rest of the path.
bool step(const KeyTarget& from, const std::string& name, KeyTarget& to, rt::Ref<rt::DisplayObject>& hold) {
    switch (from.kind) {
        case KeyTarget::Kind::Engine: {
            auto* engine = static_cast<CtrlEU*>(from.obj);
            if (name == "btnMainPrivacy")
                hold = engine->btnMainPrivacy;
            else if (name == "btnMainConsent")
                hold = engine->btnMainConsent;
            else if (name == "curPopUp")
                hold = engine->curPopUp;
            // hold arrives empty from walk, so it is still null here for an unlisted name as well
            // as for a member that is not set at the moment.
            if (!hold) return false;
            to = {hold.get(), name == "curPopUp" ? KeyTarget::Kind::Popup : KeyTarget::Kind::MainButton};
            return true;
        }
        case KeyTarget::Kind::Element: {
            hold = static_cast<OrbEf*>(from.obj)->part(name);
            if (!hold) return false;
            // Elements are recognised before plain clips, because only the Element kind has its
            // own keys tried at the end of a path.
            if (auto* el = dynamic_cast<OrbEf*>(hold.get()))
                to = KeyTarget::element(el);
            else if (hold->isMovieClip())
                to = {hold.get(), KeyTarget::Kind::Clip};
            else
                return false;
            return true;
        }
        case KeyTarget::Kind::Clip: {
            // The cast relies on the kind: step gives out Clip only after isMovieClip() has held.
            auto* clip = static_cast<rt::DisplayObjectContainer*>(from.obj);
            hold = clip->getChildByName(name);
            if (!hold || !hold->isMovieClip()) return false;
            to = {hold.get(), KeyTarget::Kind::Clip};
            return true;
        }
        default:
            return false;  // the popup container and the main buttons lead nowhere further
    }
}

KeyTarget walk(const KeyTarget& target, const std::vector<std::string_view>& parts, std::string_view path,
               std::vector<rt::Ref<rt::DisplayObject>>& held) {
    KeyTarget at = target;
    // The last part is left to the caller: "mc.frameS" takes one step, to mc, while "x" takes none
    // and returns the target itself.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        KeyTarget next;
        rt::Ref<rt::DisplayObject> hold;
        if (!step(at, std::string(parts[i]), next, hold)) noProperty(path);
        held.push_back(std::move(hold));
        at = next;
    }
    return at;
}

bool setDisplayProperty(rt::DisplayObject& o, const std::string& key, const rt::Value& v) {
    if (key == "x")
        o.setX(keyNumber(v));
    else if (key == "y")
        o.setY(keyNumber(v));
    else if (key == "scaleX")
        o.setScaleX(boundScale(keyNumber(v)));
    else if (key == "scaleY")
        o.setScaleY(boundScale(keyNumber(v)));
    else if (key == "width")
        o.setWidth(boundSize(keyNumber(v)));
    else if (key == "height")
        o.setHeight(boundSize(keyNumber(v)));
    else if (key == "alpha")
        o.setAlpha(keyNumber(v));
    else if (key == "visible")
        o.setVisible(keyFlag(v));
    else
        return false;
    return true;
}

bool getDisplayProperty(const rt::DisplayObject& o, const std::string& key, rt::Value& out) {
    if (key == "x")
        out = o.x();
    else if (key == "y")
        out = o.y();
    else if (key == "scaleX")
        out = o.scaleX();
    else if (key == "scaleY")
        out = o.scaleY();
    else if (key == "width")
        out = o.width();
    else if (key == "height")
        out = o.height();
    else if (key == "alpha")
        out = o.alpha();
    else if (key == "visible")
        out = o.visible();
    else
        return false;
    return true;
}

// A frame named by a key's value: a number, else a label.
rt::Value frameOf(const rt::Value& v) {
    double n = keyNumber(v);
    // "2" gives frame 2, while "intro" is no number and stays a label. Empty text would convert to
    // 0, so it is kept out of the numbers.
    if (std::isfinite(n) && !(v.isString() && v.str().empty())) return rt::toInt(n);
    return keyText(v);
}

}  // namespace

void setKeyPath(const KeyTarget& target, std::string_view path, const rt::Value& value) {
    auto parts = splitPath(path);
    std::vector<rt::Ref<rt::DisplayObject>> held;
    KeyTarget at = walk(target, parts, path, held);
    std::string last(parts.back());
    if (last == "frameS" || last == "frameP") {
        // A bare "frameS" is refused, since an earlier part must have led to the clip. The
        // isMovieClip() test guards the cast below, as a path can also end on the popup container
        // or a main button.
        if (parts.size() < 2 || !at.obj->isMovieClip()) noProperty(path);
        auto* clip = static_cast<rt::MovieClip*>(at.obj);
        if (last == "frameS")
            clip->gotoAndStop(frameOf(value));
        else
            clip->gotoAndPlay(frameOf(value));
        return;
    }
    // setKey comes first, so an element can give a name such as "width" its own meaning; when it
    // returns false, the display properties get the key.
    if (at.kind == KeyTarget::Kind::Element && static_cast<OrbEf*>(at.obj)->setKey(last, value)) return;
    if (!setDisplayProperty(*at.obj, last, value)) noProperty(path);
}

rt::Value getKeyPath(const KeyTarget& target, std::string_view path) {
    auto parts = splitPath(path);
    std::vector<rt::Ref<rt::DisplayObject>> held;
    KeyTarget at = walk(target, parts, path, held);
    std::string last(parts.back());
    rt::Value out;
    // Frames have no branch here: reading "mc.frameS" on a plain clip finds no display property
    // and throws.
    if (at.kind == KeyTarget::Kind::Element && static_cast<OrbEf*>(at.obj)->getKey(last, out)) return out;
    if (!getDisplayProperty(*at.obj, last, out)) noProperty(path);
    return out;
}

}  // namespace game
