#pragma once
// The publisher SDK's own native extension "com.orbtally.Plugin": its context, calls and status
// notices. A device without the extension cannot open the context.
//   rt::platform::OrbtallyPlugin::open();  // rt::Error where the device has none
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt::platform {

struct OrbtallyPlugin {
    static inline const std::string CONTEXT_ID = "com.orbtally.Plugin";
    // The native side's notices on the context: data {code, level}, both texts.
    static inline const std::string STATUS = "status";

    // Opens the native context; throws rt::Error "The native extension context could not be
    // created" where the device has no such extension.
    static void open();
    static void close();
    static bool opened();
    static bool isSupported();
    static std::string nativeVersion();   // "0" when the call fails
    static std::string implementation();  // "unknown" when the call fails
    static std::string deviceUniqueId(const std::string& type = "vendor");
    // Asks the native side to report notices of this type; rt::Error without an open context.
    static void addEventListener(const std::string& type);

    // Where the status notices arrive, while the context is open.
    static EventDispatcher& context();
    // The simulated native side sends a notice: STATUS follows between ticks, only while the
    // context is open (tests and tools).
    static void notify(const std::string& code, const std::string& level);
};

}  // namespace rt::platform
