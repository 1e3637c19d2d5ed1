/*
 * An event carries its type text, its routing state and a free payload from a dispatcher to the
 * listeners. The creator fixes the type and the bubbling and cancelling flags; the dispatcher, a
 * friend, writes phase and targets while it walks the path. Listeners answer through the stop and
 * prevent flags, which the dispatcher reads between calls and clears when the next dispatch
 * starts. Subclasses add plain public fields for the sender to fill in before dispatch.
 */
#pragma once
// Events of the runtime. Type names are fixed texts ("enterFrame", "added", ...): listeners,
// scripts and the game's own events compare them as text.
#include <memory>
#include <string>

#include "runtime/core/Object.h"
#include "runtime/core/Value.h"

namespace rt {

class EventDispatcher;

// None means that no dispatch is under way: the dispatcher restores it after the last listener.
enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

class Event {
public:
    Event(std::string type, bool bubbles = false, bool cancelable = false)
        : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable) {}
    // The virtual destructor also makes the class polymorphic, which the dispatcher's dynamic_cast
    // from Event to a handler's own event class relies on.
    virtual ~Event() = default;

    const std::string& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    EventPhase eventPhase() const { return phase_; }

    // The dispatcher the event was sent to, and the one whose listeners run now.
    EventDispatcher* target() const { return target_; }
    EventDispatcher* currentTarget() const { return currentTarget_; }
    // Both lookups are defined in EventDispatcher.h, where EventDispatcher is a complete type, so
    // code that calls them must include that header. They also give null when no dispatcher is
    // set, as currentTarget is after a dispatch.
    template <class T>
    Ref<T> targetAs() const;  // null when the target is not a T
    template <class T>
    Ref<T> currentTargetAs() const;

    // The remaining listeners of the current dispatcher still run; the flag is tested before the
    // event moves to the next one on the path.
    void stopPropagation() { stopped_ = true; }
    // Sets both flags, because stoppedNow_ ends the loop over the current listeners and stopped_
    // keeps the event from later dispatchers.
    void stopImmediatePropagation() { stopped_ = stoppedNow_ = true; }
    // Without cancelable_ the call does nothing, so dispatchEvent returns true for such an event
    // whatever its listeners do.
    void preventDefault() {
        if (cancelable_) prevented_ = true;
    }
    bool isDefaultPrevented() const { return prevented_; }
    bool propagationStopped() const { return stopped_; }
    bool immediatePropagationStopped() const { return stoppedNow_; }

    // A free payload for the game's own events (the fields a custom event carries).
    Value data;

    // Event type constants.
    static inline const std::string ACTIVATE = "activate";
    static inline const std::string DEACTIVATE = "deactivate";
    static inline const std::string EXITING = "exiting";
    static inline const std::string ADDED = "added";
    static inline const std::string REMOVED = "removed";
    static inline const std::string ADDED_TO_STAGE = "addedToStage";
    static inline const std::string REMOVED_FROM_STAGE = "removedFromStage";
    static inline const std::string ENTER_FRAME = "enterFrame";
    static inline const std::string EXIT_FRAME = "exitFrame";
    static inline const std::string FRAME_CONSTRUCTED = "frameConstructed";
    static inline const std::string COMPLETE = "complete";
    static inline const std::string CHANGE = "change";
    static inline const std::string RESIZE = "resize";
    static inline const std::string CLOSE = "close";
    static inline const std::string OPEN = "open";
    static inline const std::string CANCEL = "cancel";
    static inline const std::string SELECT = "select";
    static inline const std::string SOUND_COMPLETE = "soundComplete";
    static inline const std::string FULLSCREEN = "fullScreen";

private:
    friend class EventDispatcher;
    std::string type_;
    bool bubbles_, cancelable_;
    EventPhase phase_ = EventPhase::None;
    EventDispatcher* target_ = nullptr;
    EventDispatcher* currentTarget_ = nullptr;
    bool stopped_ = false, stoppedNow_ = false, prevented_ = false;
};

class MouseEvent : public Event {
public:
    using Event::Event;
    double stageX = 0, stageY = 0, localX = 0, localY = 0;
    bool buttonDown = false;
    class InteractiveObject* relatedObject = nullptr;

    static inline const std::string CLICK = "click";
    static inline const std::string MOUSE_DOWN = "mouseDown";
    static inline const std::string MOUSE_UP = "mouseUp";
    static inline const std::string MOUSE_MOVE = "mouseMove";
    static inline const std::string MOUSE_OVER = "mouseOver";
    static inline const std::string MOUSE_OUT = "mouseOut";
    static inline const std::string ROLL_OVER = "rollOver";
    static inline const std::string ROLL_OUT = "rollOut";
    static inline const std::string RELEASE_OUTSIDE = "releaseOutside";
};

class KeyboardEvent : public Event {
public:
    using Event::Event;
    unsigned keyCode = 0;
    unsigned charCode = 0;
    static inline const std::string KEY_DOWN = "keyDown";
    static inline const std::string KEY_UP = "keyUp";
};

// Key codes; the device keys have their own.
namespace Keyboard {
// The device codes lie above 0x01000000, so BACK, which is 16777238, cannot meet a small code such
// as ENTER, and a 16-bit variable could not hold it.
inline constexpr unsigned BACK = 0x01000016;
inline constexpr unsigned MENU = 0x01000012;
inline constexpr unsigned SEARCH = 0x0100001F;
inline constexpr unsigned ENTER = 13;
inline constexpr unsigned ESCAPE = 27;
inline constexpr unsigned SPACE = 32;
inline constexpr unsigned LEFT = 37;
inline constexpr unsigned UP = 38;
inline constexpr unsigned RIGHT = 39;
inline constexpr unsigned DOWN = 40;
}  // namespace Keyboard

class TimerEvent : public Event {
public:
    using Event::Event;
    static inline const std::string TIMER = "timer";
    static inline const std::string TIMER_COMPLETE = "timerComplete";
};

class TextEvent : public Event {
public:
    // Bubbles unless told otherwise, unlike the base class, and is never cancelable, so
    // preventDefault has no effect on it.
    TextEvent(std::string type, std::string text, bool bubbles = true)
        : Event(std::move(type), bubbles), text(std::move(text)) {}
    std::string text;
    static inline const std::string LINK = "link";
    static inline const std::string TEXT_INPUT = "textInput";
};

class IOErrorEvent : public Event {
public:
    // The type alone goes to the base class, so the event neither bubbles nor can be cancelled:
    // listeners must sit on the dispatcher that sends it, or capture on an ancestor.
    IOErrorEvent(std::string type, std::string text = {}, int errorID = 0)
        : Event(std::move(type)), text(std::move(text)), errorID(errorID) {}
    std::string text;
    int errorID;
    static inline const std::string IO_ERROR = "ioError";
};

class HTTPStatusEvent : public Event {
public:
    HTTPStatusEvent(std::string type, int status) : Event(std::move(type)), status(status) {}
    int status;
    static inline const std::string HTTP_STATUS = "httpStatus";
};

class ProgressEvent : public Event {
public:
    using Event::Event;
    // Both start at 0, so a listener that divides them for a percentage must check bytesTotal
    // first.
    double bytesLoaded = 0, bytesTotal = 0;
    static inline const std::string PROGRESS = "progress";
};

}  // namespace rt
