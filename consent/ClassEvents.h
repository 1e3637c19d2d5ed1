#pragma once
// The class-level event source of a consent class whose events belong to the class, not to an
// instance (AdvertConsent's COMPLETED, AdId's IDFA_RECEIVED): the runtime's static dispatcher
// named Owner::EVENT_SOURCE, offered through the class operations of an event dispatcher, so
// listeners may subscribe before the instance exists and hear it report during its creation.
//   class AdId : public rt::Object, public ClassEvents<AdId> { static constexpr const char* EVENT_SOURCE =
//   "AdId"; };
#include <string>
#include <utility>

#include "runtime/core/Runtime.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

template <class Owner>
struct ClassEvents {
    static rt::EventDispatcher& events() {
        return rt::Runtime::current().staticDispatcher(Owner::EVENT_SOURCE);
    }
    static void addEventListener(const std::string& type, rt::ListenerId id, rt::Listener fn,
                                 bool useCapture = false, int priority = 0, bool useWeakReference = false) {
        events().addEventListener(type, std::move(id), std::move(fn), useCapture, priority, useWeakReference);
    }
    static void removeEventListener(const std::string& type, const rt::ListenerId& id,
                                    bool useCapture = false) {
        events().removeEventListener(type, id, useCapture);
    }
    static bool hasEventListener(const std::string& type) { return events().hasEventListener(type); }
    static bool dispatchEvent(rt::Event& e) { return events().dispatchEvent(e); }
    static bool willTrigger(const std::string& type) { return events().willTrigger(type); }
};

}  // namespace game
