/*
 * Maps three property names to bool flags, for reading and writing by string; any other name goes
 * on to DisplayObject, whose answer is returned.
 */
#include "runtime/display/InteractiveObject.h"

namespace rt {

bool InteractiveObject::getProperty(const std::string& p, Value& out) const {
    if (p == "mouseEnabled")
        out = mouseEnabled_;
    else if (p == "doubleClickEnabled")
        out = doubleClickEnabled;
    else if (p == "tabEnabled")
        out = tabEnabled;
    else
        return DisplayObject::getProperty(p, out);
    return true;
}

bool InteractiveObject::setProperty(const std::string& p, const Value& v) {
    // A known name reports true whatever toBool yields, false included.
    if (p == "mouseEnabled")
        mouseEnabled_ = v.toBool();
    else if (p == "doubleClickEnabled")
        doubleClickEnabled = v.toBool();
    else if (p == "tabEnabled")
        tabEnabled = v.toBool();
    else
        return DisplayObject::setProperty(p, v);
    return true;
}

}  // namespace rt
