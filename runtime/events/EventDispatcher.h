#pragma once
// EventDispatcher: listeners with priority, dedupe by owner and handler, owner
// lifetime, snapshot dispatch, capture and bubble, absorbed handler failures.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "runtime/core/Error.h"
#include "runtime/events/Event.h"

namespace rt {

// Who a listener is: an owner (whose destruction silences it) and a handler key.
// Two registrations with equal ids are the same listener.
struct ListenerId {
    const void* owner = nullptr;
    std::weak_ptr<const void> life;  // empty: the listener lives as long as the dispatcher
    bool tracksLife = false;
    std::array<unsigned char, 24> key{};
    std::string name;  // for listeners keyed by text

    bool operator==(const ListenerId& o) const {
        return owner == o.owner && key == o.key && name == o.name;
    }
    bool alive() const { return !tracksLife || !life.expired(); }

    // A member function of an owner.
    template <class C, class F>
    static ListenerId member(C* owner, F fn) {
        static_assert(sizeof(F) <= sizeof(std::array<unsigned char, 24>) - sizeof(void*));
        ListenerId id;
        id.owner = owner;
        if constexpr (std::is_base_of_v<Object, C>) {
            id.life = owner->lifeToken();
            id.tracksLife = true;
        }
        const void* tag = &typeid(F);
        std::memcpy(id.key.data(), &tag, sizeof(tag));
        std::memcpy(id.key.data() + sizeof(tag), &fn, sizeof(F));
        return id;
    }
    // A function with an explicit key, optionally tied to an owner object.
    static ListenerId keyed(std::string key, const Object* owner = nullptr) {
        ListenerId id;
        id.name = std::move(key);
        id.owner = owner;
        if (owner) {
            id.life = owner->lifeToken();
            id.tracksLife = true;
        }
        return id;
    }
};

using Listener = std::function<void(Event&)>;

class EventDispatcher : public Object {
public:
    EventDispatcher() = default;
    ~EventDispatcher() override;

    void addEventListener(const std::string& type, ListenerId id, Listener fn, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false);
    void removeEventListener(const std::string& type, const ListenerId& id, bool useCapture = false);

    // on(type, this, &Class::handler): a member handler taking an Event (or a subclass) or nothing.
    template <class C, class E>
    void addEventListener(const std::string& type, C* owner, void (C::*fn)(E&), bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) {
        addEventListener(type, ListenerId::member(owner, fn), bind(owner, fn), useCapture, priority,
                         useWeakReference);
    }
    template <class C>
    void addEventListener(const std::string& type, C* owner, void (C::*fn)(), bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) {
        addEventListener(type, ListenerId::member(owner, fn), [owner, fn](Event&) { (owner->*fn)(); },
                         useCapture, priority, useWeakReference);
    }
    template <class C, class E>
    void removeEventListener(const std::string& type, C* owner, void (C::*fn)(E&), bool useCapture = false) {
        removeEventListener(type, ListenerId::member(owner, fn), useCapture);
    }
    template <class C>
    void removeEventListener(const std::string& type, C* owner, void (C::*fn)(), bool useCapture = false) {
        removeEventListener(type, ListenerId::member(owner, fn), useCapture);
    }
    // Short forms.
    template <class C, class F>
        requires std::is_class_v<C>
    void on(const std::string& type, C* owner, F fn, int priority = 0) {
        addEventListener(type, owner, fn, false, priority);
    }
    template <class C, class F>
        requires std::is_class_v<C>
    void off(const std::string& type, C* owner, F fn) {
        removeEventListener(type, owner, fn, false);
    }
    // A function keyed by text; adding the same key again for the type changes nothing.
    void on(const std::string& type, const std::string& key, Listener fn, int priority = 0) {
        addEventListener(type, ListenerId::keyed(key), std::move(fn), false, priority);
    }
    void off(const std::string& type, const std::string& key) { removeEventListener(type, ListenerId::keyed(key)); }
    // Removes every listener of the owner, of every type and phase.
    void removeListenersOf(const void* owner);

    bool hasEventListener(const std::string& type) const;
    // A listener for the type here or on the propagation path.
    bool willTrigger(const std::string& type) const;

    // Sends the event through capture, target and bubble phases. Returns false when
    // the default was prevented. The event object is reset for reuse.
    bool dispatchEvent(Event& e);
    bool dispatchEvent(Event&& e) { return dispatchEvent(e); }
    // Only this dispatcher's own listeners, no capture or bubble (broadcast events).
    bool dispatchAtTarget(Event& e);

protected:
    // The ancestors of this dispatcher, nearest first (display objects override).
    virtual void propagationPath(std::vector<EventDispatcher*>& out) const { (void)out; }
    // Told when the first listener of a type is added or the last one removed.
    virtual void listenersChanged(const std::string& type, bool present) {
        (void)type;
        (void)present;
    }

private:
    template <class C, class E>
    static Listener bind(C* owner, void (C::*fn)(E&)) {
        if constexpr (std::is_same_v<E, Event>) {
            return [owner, fn](Event& e) { (owner->*fn)(e); };
        } else {
            return [owner, fn](Event& e) {
                auto* typed = dynamic_cast<E*>(&e);
                if (!typed) throw TypeError("handler expects another event class for \"" + e.type() + "\"");
                (owner->*fn)(*typed);
            };
        }
    }
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
        bool capture;
        int priority;
        uint64_t order;
        std::shared_ptr<bool> removed;
    };
    struct TypeList {
        std::string type;
        std::vector<Entry> entries;
    };
    void invoke(Event& e, bool capturePhase);
    TypeList* find(const std::string& type);
    const TypeList* find(const std::string& type) const;

    std::vector<TypeList> types_;
    uint64_t nextOrder_ = 0;
};

template <class T>
Ref<T> Event::targetAs() const {
    return target_ ? std::dynamic_pointer_cast<T>(target_->self()) : nullptr;
}
template <class T>
Ref<T> Event::currentTargetAs() const {
    return currentTarget_ ? std::dynamic_pointer_cast<T>(currentTarget_->self()) : nullptr;
}

}  // namespace rt
