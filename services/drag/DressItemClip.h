#pragma once
// The dragged copy of a dress item, made from its library class; a class that is missing or not a
// clip is traced and gives null, so a bad item ends the drag before it starts.
#include <exception>
#include <string>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

inline rt::Ref<rt::MovieClip> makeDressItemClip(const std::string& cls) {
    rt::Ref<rt::MovieClip> item;
    try {
        item = std::dynamic_pointer_cast<rt::MovieClip>(rt::Runtime::current().library().create(cls));
    } catch (const std::exception& e) {
        rt::traceException(e);
    }
    if (!item) rt::traceError("dress item \"" + cls + "\" is not a library clip");
    return item;
}

}  // namespace game
