/*
 * Keeps one list of listeners per event type, ordered by priority, and runs them as an event
 * travels down the ancestors, to the target and back up. Dispatch works on copies of the entries,
 * so listeners may add or remove others, or themselves, while it runs. A copy shares its removed
 * flag with the stored entry, and each way of removing sets that flag, which lets a running
 * dispatch skip the listener.
 */
#include "runtime/events/EventDispatcher.h"

#include <algorithm>

#include "runtime/core/Trace.h"

namespace rt {

EventDispatcher::~EventDispatcher() = default;

EventDispatcher::TypeList* EventDispatcher::find(const std::string& type) {
    for (auto& t : types_)
        if (t.type == type) return &t;
    return nullptr;
}

const EventDispatcher::TypeList* EventDispatcher::find(const std::string& type) const {
    for (auto& t : types_)
        if (t.type == type) return &t;
    return nullptr;
}

void EventDispatcher::addEventListener(const std::string& type, ListenerId id, Listener fn, bool useCapture,
                                       int priority, bool /*useWeakReference: listeners never hold owners*/) {
    if (!fn) return;
    TypeList* list = find(type);
    if (!list) {
        types_.push_back({type, {}});
        list = &types_.back();
    }
    auto& entries = list->entries;
    // Listeners of dead owners go now, so a recycled address cannot look like them.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const Entry& e) {
                                     if (e.id.alive()) return false;
                                     *e.removed = true;
                                     return true;
                                 }),
                  entries.end());
    // The phase is part of the match but the priority is not: adding a listener again with another
    // priority keeps the old place, while the same id with useCapture switched is stored as a
    // second entry.
    for (auto& e : entries)
        if (e.capture == useCapture && e.id == id) return;  // the same listener again changes nothing
    bool wasEmpty = entries.empty();
    Entry entry{std::move(id), std::make_shared<Listener>(std::move(fn)), useCapture, priority, nextOrder_++,
                std::make_shared<bool>(false)};
    // Stops at the first strictly lower priority, so equals keep the order they were added in:
    // with 5, 0, 0 stored, a new 5 goes to index 1 and a new 0 to the end.
    auto pos = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.priority < priority; });
    entries.insert(pos, std::move(entry));
    if (wasEmpty) listenersChanged(type, true);
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerId& id, bool useCapture) {
    TypeList* list = find(type);
    if (!list) return;
    auto& entries = list->entries;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->capture == useCapture && it->id == id) {
            *it->removed = true;
            entries.erase(it);
            break;
        }
    }
    if (entries.empty()) {
        std::string t = type;  // `type` may live in the list being erased
        types_.erase(types_.begin() + (list - types_.data()));
        listenersChanged(t, false);
    }
}

void EventDispatcher::removeListenersOf(const void* owner) {
    // Names are collected first and the lists dropped afterwards, because listenersChanged may add
    // or remove listeners and must not do so while the loop walks types_. A null owner matches the
    // listeners keyed by text without an owner.
    std::vector<std::string> emptied;
    for (auto& t : types_) {
        auto& entries = t.entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const Entry& e) {
                                         if (e.id.owner != owner) return false;
                                         *e.removed = true;
                                         return true;
                                     }),
                      entries.end());
        if (entries.empty()) emptied.push_back(t.type);
    }
    for (auto& type : emptied) {
        types_.erase(std::remove_if(types_.begin(), types_.end(), [&](const TypeList& t) { return t.type == type; }),
                     types_.end());
        listenersChanged(type, false);
    }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    const TypeList* list = find(type);
    if (!list) return false;
    for (auto& e : list->entries)
        if (e.id.alive()) return true;
    return false;
}

bool EventDispatcher::willTrigger(const std::string& type) const {
    if (hasEventListener(type)) return true;
    std::vector<EventDispatcher*> path;
    propagationPath(path);
    for (auto* d : path)
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::invoke(Event& e, bool capturePhase) {
    TypeList* list = find(e.type());
    if (!list || list->entries.empty()) return;
    auto call = [&](const Entry& entry) {
        // Checked at the moment of the call, not when the copy is made, so a listener removed or
        // orphaned by an earlier one is skipped.
        if (*entry.removed || entry.capture != capturePhase || !entry.id.alive()) return;
        // A failing listener is reported and the next one still runs; stop or prevent flags it set
        // before throwing stay in force.
        try {
            (*entry.fn)(e);
        } catch (const std::exception& ex) {
            traceException(ex);
        } catch (...) {
            traceError("unknown exception in a listener of \"" + e.type() + "\"");
        }
    };
    // A snapshot: listeners added now wait for the next dispatch; removed ones are skipped.
    // The copy keeps a listener alive while it removes itself. Most types have one listener:
    // that one is copied without a list.
    if (list->entries.size() == 1) {
        Entry only = list->entries.front();
        // From here on list is not read again: the call may add a type and move types_, leaving
        // the pointer stale.
        call(only);
        return;
    }
    std::vector<Entry> snapshot = list->entries;
    for (auto& entry : snapshot) {
        call(entry);
        if (e.stoppedNow_) break;
    }
}

// For a target in a parent on a stage the path is parent, stage. The capture loop visits stage,
// then parent; next come the target's own non-capture listeners; then parent and stage if the
// event bubbles. The route is fixed before the first listener runs, so moving objects in the tree
// does not change it.
bool EventDispatcher::dispatchEvent(Event& e) {
    Ref<Object> holdTarget = self();
    e.stopped_ = e.stoppedNow_ = false;
    e.prevented_ = false;
    e.target_ = this;

    std::vector<EventDispatcher*> path;
    propagationPath(path);
    // The path holds plain pointers, so references to the ancestors are taken before any listener
    // can release them.
    std::vector<Ref<Object>> hold;
    hold.reserve(path.size());
    for (auto* d : path) hold.push_back(d->self());

    for (size_t i = path.size(); i-- > 0 && !e.stopped_;) {
        e.phase_ = EventPhase::Capturing;
        e.currentTarget_ = path[i];
        path[i]->invoke(e, true);
    }
    if (!e.stopped_) {
        e.phase_ = EventPhase::AtTarget;
        e.currentTarget_ = this;
        invoke(e, false);
    }
    if (e.bubbles_) {
        for (size_t i = 0; i < path.size() && !e.stopped_; ++i) {
            e.phase_ = EventPhase::Bubbling;
            e.currentTarget_ = path[i];
            path[i]->invoke(e, false);
        }
    }
    e.phase_ = EventPhase::None;
    e.currentTarget_ = nullptr;
    return !e.prevented_;
}

// Takes no path and ignores bubbles_, so ancestors never hear of the event; the flags are reset as
// in dispatchEvent.
bool EventDispatcher::dispatchAtTarget(Event& e) {
    Ref<Object> holdTarget = self();
    e.stopped_ = e.stoppedNow_ = false;
    e.prevented_ = false;
    e.target_ = this;
    e.phase_ = EventPhase::AtTarget;
    e.currentTarget_ = this;
    invoke(e, false);
    e.phase_ = EventPhase::None;
    e.currentTarget_ = nullptr;
    return !e.prevented_;
}

}  // namespace rt
