#pragma once
#include "runtime/core/Runtime.h"
#include "services/bus/BusEventListener.h"

namespace game {

// The program's one game bus. It lives in the runtime, so every runtime has its own.
struct API {
    static BusEventListener& eventListener() { return rt::Runtime::current().state<BusEventListener>(); }
};

}  // namespace game
