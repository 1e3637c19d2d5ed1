/*
 * Keeps one application object for each runtime and turns host signals into lifecycle events on
 * it. Quitting takes two steps: a cancelable EXITING event goes to the listeners, and only if it
 * was not prevented does exit() ask the runtime to end. A Back key press joins that same path when
 * its key-down was not prevented.
 */
#include "runtime/platform/NativeApplication.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"

namespace rt::platform {

namespace {
struct AppState {
    Ref<NativeApplication> app = std::make_shared<NativeApplication>();
};
}  // namespace

NativeApplication& app() {
    return *Runtime::current().state<AppState>().app;
}

std::string NativeApplication::applicationId() const {
    return device().applicationId;
}
std::string NativeApplication::versionNumber() const {
    return device().versionNumber;
}

void NativeApplication::activate() {
    if (active_) return;
    // Set before the dispatch, so a listener that calls activate() again returns at once.
    active_ = true;
    rt::trace("@app activate");
    dispatchEvent(Event(Event::ACTIVATE));
}

void NativeApplication::deactivate() {
    if (!active_) return;
    active_ = false;
    rt::trace("@app deactivate");
    dispatchEvent(Event(Event::DEACTIVATE));
}

void NativeApplication::quit() {
    rt::trace("@app exiting");
    Event e(Event::EXITING, false, true);
    if (!dispatchEvent(e)) return;
    exit(0);
}

void NativeApplication::exit(int code) {
    rt::trace("@app exit " + std::to_string(code));
    Runtime::current().requestExit(code);
}

bool deviceKey(unsigned keyCode) {
    auto& stage = Runtime::current().stage();
    bool notPrevented = stage.keyDown(keyCode);
    // The key-up is sent even after a prevented key-down, and before quit(), so listeners see the
    // whole press first.
    stage.keyUp(keyCode);
    if (keyCode == Keyboard::BACK && notPrevented) app().quit();
    return notPrevented;
}

}  // namespace rt::platform
