#pragma once
// What the popup elements share when they take their keys and build their clips: numbers that
// must be numbers, keys that go one way only, and the consent library's clips.
//   double w = game::numberKey(value, "width");  // rt::TypeError for "wide"
#include <string>
#include <string_view>

#include "runtime/core/Object.h"
#include "runtime/core/Value.h"

namespace rt {
class DisplayObject;
class MovieClip;
}  // namespace rt

namespace game {

// The key's value as a number (decimal or "0x" hexadecimal, "" is 0); rt::TypeError naming the
// key for a text that is no number, so that the engine traces the key and applies the next.
double numberKey(const rt::Value& v, std::string_view key);
int intKey(const rt::Value& v, std::string_view key);

// rt::TypeError for a key that can only be written, or only be read.
[[noreturn]] void writeOnlyKey(std::string_view key);
[[noreturn]] void readOnlyKey(std::string_view key);

// The keys that pictures and vector backgrounds share: color, the element's tint, and scale,
// both its scales (0..4). False for any other key.
bool setLookKey(rt::DisplayObject& element, const std::string& key, const rt::Value& value);

// A clip of the consent library by symbol, named name; an empty clip (traced) when the library
// lacks the symbol, so that an element still shows what it can.
rt::Ref<rt::MovieClip> elementClip(const std::string& symbol, const std::string& name);

}  // namespace game
