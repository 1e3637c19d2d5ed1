/*
 * Pairs each listener registration on a dispatcher with a record, so that a whole group can be
 * undone later. Adding and removing go to the dispatcher first and then update the list, with
 * findRecord deciding which record is meant. Records hold dispatchers weakly, so the map does not
 * keep them alive.
 */
#include "services/events/EventMap.h"

namespace game {

std::vector<EventMap::Record>::iterator EventMap::findRecord(const rt::EventDispatcher* d,
                                                             const std::string& type,
                                                             const rt::ListenerId& id, bool useCapture) {
    for (auto it = records_.begin(); it != records_.end(); ++it) {
        // A dead dispatcher's address may be reused: its records match nothing.
        if (it->raw == d && !it->dispatcher.expired() && it->type == type && it->listener == id &&
            it->useCapture == useCapture)
            return it;
    }
    return records_.end();
}

// Adding the same listener twice leaves one record. Records of a dead dispatcher stay, and count
// in size(), until removeAllListener drops them.
void EventMap::record(const rt::Ref<rt::EventDispatcher>& dispatcher, const std::string& type,
                      const rt::ListenerId& id, bool useCapture) {
    if (findRecord(dispatcher.get(), type, id, useCapture) != records_.end()) return;
    records_.push_back({dispatcher, dispatcher.get(), type, id, useCapture});
}

void EventMap::addListener(const rt::Ref<rt::EventDispatcher>& dispatcher, const std::string& eventType,
                           const rt::ListenerId& listener, rt::Listener fn, bool useCapture, int priority,
                           bool useWeakReference) {
    if (!dispatcher) return;
    dispatcher->addEventListener(eventType, listener, std::move(fn), useCapture, priority, useWeakReference);
    record(dispatcher, eventType, listener, useCapture);
}

void EventMap::removeListener(const rt::Ref<rt::EventDispatcher>& dispatcher, const std::string& eventType,
                              const rt::ListenerId& listener, bool useCapture) {
    if (!dispatcher) return;
    dispatcher->removeEventListener(eventType, listener, useCapture);
    auto it = findRecord(dispatcher.get(), eventType, listener, useCapture);
    if (it != records_.end()) records_.erase(it);
}

void EventMap::removeAllListener() {
    while (!records_.empty()) {
        // The record leaves the list before the dispatcher is called, so the list is already
        // consistent if that call leads back into this map.
        Record r = std::move(records_.front());
        records_.erase(records_.begin());
        if (auto d = r.dispatcher.lock()) d->removeEventListener(r.type, r.listener, r.useCapture);
    }
}

}  // namespace game
