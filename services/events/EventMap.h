#pragma once
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"

namespace game {

// Records every listener a step or panel adds, so that one call removes them all. Two records
// are equal when dispatcher, type, listener and capture flag are; the list holds each once.
class EventMap {
  public:
    void addListener(const rt::Ref<rt::EventDispatcher>& dispatcher, const std::string& eventType,
                     const rt::ListenerId& listener, rt::Listener fn, bool useCapture = false,
                     int priority = 0, bool useWeakReference = false);
    void removeListener(const rt::Ref<rt::EventDispatcher>& dispatcher, const std::string& eventType,
                        const rt::ListenerId& listener, bool useCapture = false);
    // Unregisters every record, in the order they were added, and empties the list.
    void removeAllListener();
    size_t size() const { return records_.size(); }

    // Member-function forms: map.addListener(btn, MouseEvent::CLICK, this, &Step::onClick).
    template <class C, class E>
    void addListener(const rt::Ref<rt::EventDispatcher>& dispatcher, const std::string& eventType, C* owner,
                     void (C::*fn)(E&), bool useCapture = false, int priority = 0,
                     bool useWeakReference = false) {
        if (!dispatcher) return;
        dispatcher->addEventListener(eventType, owner, fn, useCapture, priority, useWeakReference);
        record(dispatcher, eventType, rt::ListenerId::member(owner, fn), useCapture);
    }
    template <class C>
    void addListener(const rt::Ref<rt::EventDispatcher>& dispatcher, const std::string& eventType, C* owner,
                     void (C::*fn)(), bool useCapture = false, int priority = 0,
                     bool useWeakReference = false) {
        if (!dispatcher) return;
        dispatcher->addEventListener(eventType, owner, fn, useCapture, priority, useWeakReference);
        record(dispatcher, eventType, rt::ListenerId::member(owner, fn), useCapture);
    }
    template <class C, class F>
    void removeListener(const rt::Ref<rt::EventDispatcher>& dispatcher, const std::string& eventType,
                        C* owner, F fn, bool useCapture = false) {
        removeListener(dispatcher, eventType, rt::ListenerId::member(owner, fn), useCapture);
    }

  private:
    struct Record {
        rt::WeakRef<rt::EventDispatcher> dispatcher;
        const rt::EventDispatcher* raw;
        std::string type;
        rt::ListenerId listener;
        bool useCapture;
    };
    void record(const rt::Ref<rt::EventDispatcher>& dispatcher, const std::string& type,
                const rt::ListenerId& id, bool useCapture);
    std::vector<Record>::iterator findRecord(const rt::EventDispatcher* d, const std::string& type,
                                             const rt::ListenerId& id, bool useCapture);
    std::vector<Record> records_;
};

}  // namespace game
