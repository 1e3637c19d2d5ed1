/*
 * Checks the values of element keys and builds element clips with a fallback. numberKey is the
 * gate for numbers, and both intKey and the scale key pass through it. setLookKey answers false
 * for a key it does not handle, which leaves that key to the caller.
 */
#include "consent/elements/ElementKeys.h"

#include <cmath>

#include "consent/PopupKeys.h"
#include "consent/elements/GM.h"
#include "runtime//core/Error.h"
#include "runtime/core/Make.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

double numberKey(const rt::Value& v, std::string_view key) {
    double n = keyNumber(v);
    // Only NaN is refused here; an infinite number passes on to the caller.
    if (std::isnan(n)) throw rt::TypeError(std::string(key) + ": \"" + keyText(v) + "\" is no number");
    return n;
}

int intKey(const rt::Value& v, std::string_view key) {
    return rt::toInt(numberKey(v, key));
}

void writeOnlyKey(std::string_view key) {
    throw rt::TypeError(std::string(key) + " can only be written");
}

void readOnlyKey(std::string_view key) {
    throw rt::TypeError(std::string(key) + " can only be read");
}

bool setLookKey(rt::DisplayObject& element, const std::string& key, const rt::Value& value) {
    if (key == "color") {
        // Unlike scale, a colour that reads as NaN raises no error here: colourOf turns it into
        // black.
        GM::setColorHex(element, GM::colourOf(value));
    } else if (key == "scale") {
        double s = boundScale(numberKey(value, key));
        element.setScaleX(s);
        element.setScaleY(s);
    } else {
        return false;
    }
    return true;
}

rt::Ref<rt::MovieClip> elementClip(const std::string& symbol, const std::string& name) {
    auto& runtime = rt::Runtime::current();
    if (runtime.library().has(symbol)) {
        try {
            // The cast gives null when the symbol is not a MovieClip; that case ends at the empty
            // clip below, as a caught rt::Error does.
            if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(runtime.library().create(symbol, name)))
                return clip;
        } catch (const rt::Error& e) {
            rt::traceError(std::string("consent: ") + e.what());
        }
    }
    rt::traceError("consent: no clip " + symbol + " in the library; an empty clip stands in");
    auto clip = rt::make<rt::MovieClip>();
    clip->setName(name);
    return clip;
}

}  // namespace game
