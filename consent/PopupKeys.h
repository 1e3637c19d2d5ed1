#pragma once
// Keys of a consent description: property paths on the engine (the head), on an element or on
// the popup container, written name:'value' or by a statement of the command language. Only
// what each kind of object offers can be reached: its own keys, the display properties (x, y,
// scaleX, scaleY, width, height, alpha, visible) and the clips it names as parts; a path never
// leads to a parent, the root or the engine's own tables. "frameS" and "frameP" as the last
// part send the clip reached before them to a frame. A key that names nothing throws
// rt::TypeError, so that the caller logs it and goes on.
//   game::setKeyPath(game::KeyTarget::element(el.get()), "mc.frameS", "2");
#include <string>
#include <string_view>

#include "runtime/core/Value.h"

namespace rt {
class DisplayObject;
}

namespace game {

class OrbEf;

// One object a key path passes through, and what kind of object it is.
struct KeyTarget {
    enum class Kind { Engine, Popup, MainButton, Element, Clip };
    rt::DisplayObject* obj = nullptr;
    Kind kind = Kind::Clip;

    static KeyTarget element(OrbEf* e);
};

// Sets the property that the path names to the value, converted by the property's type.
void setKeyPath(const KeyTarget& target, std::string_view path, const rt::Value& value);
// Reads it; rt::TypeError for a property that the target lacks or that can only be written.
rt::Value getKeyPath(const KeyTarget& target, std::string_view path);

// Conversions of a key's value by the property's type: texts as written between the quotes,
// other values (from the command language's operands) by their own rules.
double keyNumber(const rt::Value& v);  // decimal or "0x" hexadecimal; "" is 0; no number: NaN
int keyInt(const rt::Value& v);        // the number's whole part; NaN gives 0
bool keyFlag(const rt::Value& v);      // a text is true unless empty, so "false" and "0" are true
std::string keyText(const rt::Value& v);

// Bounds of what a description may set, so that no popup grows past any screen: a scale 0..4
// (the main buttons' too), a size 0..4096 design pixels, a text size 6..120. Not-a-number stays
// so (the setters ignore it).
constexpr double MAX_SCALE = 4, MAX_SIZE = 4096, MIN_TEXT_SIZE = 6, MAX_TEXT_SIZE = 120;
double boundScale(double v);
double boundSize(double v);
double boundTextSize(double v);

}  // namespace game
