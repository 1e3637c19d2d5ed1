#pragma once
// Callable members that answer nothing, for the objects that define operations on a clip (the
// root's rooms: the dress-up screens, the studio, the care games). Library frame actions,
// other folders and scripts call them by name; handlers that take an event get the pressed
// object (or nothing) as their first argument.
//   game::defineOp(root, "wearItem1", [this](auto& a) { wearItem1(game::arg(a, 0).toInt(), ...); });
//   game::definePlain(root, "resetGame1", this, &DressUp::resetGame1);
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace game {

// Argument i of a call, or undefined.
inline rt::Value arg(const std::vector<rt::Value>& a, size_t i) {
    return i < a.size() ? a[i] : rt::Value();
}

inline void defineOp(rt::DisplayObject& owner, const std::string& name,
                     std::function<void(const std::vector<rt::Value>&)> fn) {
    owner.defineMember(name, [fn = std::move(fn)](const std::vector<rt::Value>& a) {
        fn(a);
        return rt::Value();
    });
}

template <class T>
void definePlain(rt::DisplayObject& owner, const std::string& name, T* self, void (T::*fn)()) {
    defineOp(owner, name, [self, fn](const std::vector<rt::Value>&) { (self->*fn)(); });
}

template <class T>
void definePressed(rt::DisplayObject& owner, const std::string& name, T* self,
                   void (T::*fn)(rt::DisplayObject*)) {
    defineOp(owner, name, [self, fn](const std::vector<rt::Value>& a) {
        (self->*fn)(arg(a, 0).as<rt::DisplayObject>().get());
    });
}

}  // namespace game
