#pragma once
// The application object: lifecycle events (ACTIVATE, DEACTIVATE, EXITING), exit, the
// application descriptor's id and version, and the system's Back action.
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt::platform {

class NativeApplication : public EventDispatcher {
  public:
    std::string className() const override { return "NativeApplication"; }
    std::string applicationId() const;
    std::string versionNumber() const;
    bool active() const { return active_; }

    // Lifecycle as the host (window focus) or a script reports it; a repeat of the current
    // state sends nothing.
    void activate();
    void deactivate();
    // The user or the system quits: EXITING (cancelable), then exit(0) unless prevented.
    void quit();
    // Ends the application after this tick.
    void exit(int code = 0);

  private:
    bool active_ = true;
};

// The current runtime's application object.
NativeApplication& app();

// A device key press as the host or a script sends it: KEY_DOWN and KEY_UP on the stage,
// then, for Back that no listener prevented, the system's Back action (quit).
// Returns false when the key's default was prevented.
bool deviceKey(unsigned keyCode);

}  // namespace rt::platform
