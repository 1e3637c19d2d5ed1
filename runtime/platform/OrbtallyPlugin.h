#pragma once
// The publisher SDK's own native extension "com.orbtally.Plugin".
#include <string>

namespace rt::platform {

struct OrbtallyPlugin {
    static inline const std::string CONTEXT_ID = "com.orbtally.Plugin";
    // Opens the native context; throws rt::Error "The native extension context could not be
    // created" where the device has no such extension.
    static void open();
    static bool isSupported();
    static std::string nativeVersion();   // "0" when the call fails
    static std::string implementation();  // "unknown" when the call fails
    static std::string deviceUniqueId(const std::string& type = "vendor");
};

}  // namespace rt::platform
