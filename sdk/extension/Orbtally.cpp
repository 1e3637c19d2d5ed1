/*
 * Wraps the native plugin in one service object per runtime and falls back to a default object
 * when the native context cannot be made. Status notices from that context reach onStatus, which
 * turns them into events on this object. The methods branch on native_, so callers use both kinds
 * alike.
 */
#include "sdk/extension/Orbtally.h"

#include <nlohmann/json.hpp>

#include "runtime/core/Json.h"
#include "runtime/core/Runtime.h"
#include "runtime/platform/OrbtallyPlugin.h"
#include "sdk/extension/PackageManagerEvent.h"
#include "sdk/extension/Version.h"

namespace game::extension {

namespace {

using Plugin = rt::platform::OrbtallyPlugin;

struct WrapperState {
    rt::Ref<Orbtally> instance;
};
WrapperState& state() {
    return rt::Runtime::current().state<WrapperState>();
}

}  // namespace

rt::Ref<Orbtally> Orbtally::makeNative() {
    // Has to come before the construction, since the constructor subscribes to the plugin's
    // context.
    Plugin::open();  // throws where the context cannot be made
    return std::make_shared<Orbtally>(Token{}, true);
}

// Turns a failed native start into the default object, which then stays until init replaces it or
// it is disposed of.
Orbtally& Orbtally::service() {
    auto& s = state();
    if (!s.instance) {
        try {
            s.instance = makeNative();
        } catch (const rt::Error&) {
            s.instance = std::make_shared<Orbtally>(Token{}, false);
        }
    }
    return *s.instance;
}

// Tries again for a native object where only the default one exists. Unlike service, it lets the
// error out, and the present instance then stays as it was.
void Orbtally::init() {
    auto& s = state();
    if (!s.instance || !s.instance->native_) s.instance = makeNative();
}

bool Orbtally::isSupported() {
    Orbtally& o = service();
    // The default object counts as supported.
    return o.native_ ? Plugin::isSupported() : true;
}

Orbtally::Orbtally(Token, bool native) : native_(native) {
    if (native_) Plugin::context().on(Plugin::STATUS, this, &Orbtally::onStatus);
}

Orbtally::~Orbtally() = default;

std::string Orbtally::version() const {
    return native_ ? Version::VERSION : "1";
}

std::string Orbtally::nativeVersion() const {
    return native_ ? Plugin::nativeVersion() : VERSION_DEFAULT;
}

std::string Orbtally::implementation() const {
    return native_ ? Plugin::implementation() : "default";
}

std::string Orbtally::uniqueId(const std::string& type) const {
    // The default object has no device id to give and returns an empty string.
    return native_ ? Plugin::deviceUniqueId(type) : std::string();
}

void Orbtally::dispose() {
    if (native_) {
        // The subscription ends while the context is still open.
        Plugin::context().off(Plugin::STATUS, this, &Orbtally::onStatus);
        Plugin::close();
    }
    auto& s = state();
    // Compared first, so disposing of an object that init has replaced does not drop its
    // successor.
    if (s.instance.get() == this) s.instance.reset();  // may end this object: nothing after it
}

void Orbtally::listenForPackageRemovals(std::function<void(rt::Event&)> fn, const std::string& key) {
    // Registered here before the native side is asked to report, so an early notice already finds
    // its listener.
    on(PackageManagerEvent::PACKAGE_REMOVED, key, std::move(fn));
    if (!native_) return;
    try {
        Plugin::addEventListener(PackageManagerEvent::PACKAGE_REMOVED);
    } catch (const rt::Error&) {
        // the native side does not report: the listener stays, silent
    }
}

// A notice that cannot be read is dropped: the native side goes on.
void Orbtally::onStatus(rt::Event& e) {
    std::string code = e.data.get("code").toString(), level = e.data.get("level").toString();
    if (code == "extension:error") {
        rt::Event error(ERROR);
        error.data = level;
        dispatchEvent(error);
    } else if (code == PackageManagerEvent::PACKAGE_REMOVED) {
        // The nesting is bounded before the parser works through the text.
        if (!rt::jsonDepthAtMost(level)) return;
        auto parsed = nlohmann::json::parse(level, nullptr, false);  // discarded when no JSON
        // Unreadable text fails here too, since a discarded value is no object.
        if (!parsed.is_object()) return;
        auto name = parsed.find("packageName");
        // {"packageName":"com.example.app"} passes that name on; a missing or non-string name
        // still raises the event, with an empty one.
        PackageManagerEvent removed(
            PackageManagerEvent::PACKAGE_REMOVED,
            name != parsed.end() && name->is_string() ? name->get<std::string>() : "");
        dispatchEvent(removed);
    }
}

}  // namespace game::extension
