/*
 * Ties the runtime's one AppGroup object to the platform's extension. init() makes the object and
 * starts the setup, the INITIALISED event then decides whether it is enabled, and reads and writes
 * pass straight through to the extension.
 */
#include "sdk/AppGroup.h"

#include "runtime/core/Runtime.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/Preferences.h"

namespace game {

namespace {

struct AppGroupState {
    rt::Ref<AppGroup> instance;
};
AppGroupState& state() {
    return rt::Runtime::current().state<AppGroupState>();
}

}  // namespace

void AppGroup::init() {
    auto& s = state();
    if (s.instance) return;
    s.instance = std::make_shared<AppGroup>(Token{});
    auto& ext = rt::platform::appGroup();
    // The listener goes on before setup(), so an INITIALISED event sent during that call is not
    // missed.
    ext.on(rt::platform::AppGroup::INITIALISED, s.instance.get(), &AppGroup::onInitialised);
    ext.setup(rt::platform::settings().appGroupSetupKey, GROUP_IDENTIFIER, STORE_KIND);
}

AppGroup& AppGroup::instance() {
    auto& s = state();
    if (!s.instance) throw rt::Error("Call init method first");
    return *s.instance;
}

bool AppGroup::created() {
    return state().instance != nullptr;
}

AppGroup::AppGroup(Token) {}

void AppGroup::onInitialised() {
    std::string maker = rt::Capabilities::manufacturer();
    // enabled_ stays false until this event has come, so isEnabled() can still be false right
    // after init().
    enabled_ = maker.find("Mac") != std::string::npos || maker.find("iOS") != std::string::npos;
}

std::optional<std::string> AppGroup::getKeyValue(const std::string& key) {
    return rt::platform::appGroup().getKeyValue(key);
}

bool AppGroup::setKeyValue(const std::string& key, const std::string& value) {
    return rt::platform::appGroup().setKeyValue(key, value);
}

}  // namespace game
