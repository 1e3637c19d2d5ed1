/*
 * Probes the storage folder once, at construction; makeStorageManager goes by that result alone
 * and makes a new manager on each call.
 */
#include "device/storage/Platform.h"

#include "device/storage/StorageManagerAir.h"
#include "device/storage/StorageManagerCookies.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/FileIO.h"

namespace game {

Platform::Platform() : platformOS(rt::Capabilities::version().substr(0, 3)) {
    // Mobile means none of the three desktop codes, so an unknown code counts as mobile.
    mobile = platformOS.find("WIN") == std::string::npos && platformOS.find("MAC") == std::string::npos &&
             platformOS.find("LNX") == std::string::npos;
    try {
        // The call is itself the probe: when it throws, application stays false and the
        // constructor still completes.
        rt::fileio::realFolder(rt::Runtime::current().dataDir(), "app-storage", true);
        application = true;
    } catch (const std::exception& e) {
        rt::traceError(std::string("[Platform] no application storage: ") + e.what());
    }
    rt::trace("[Platform]   " + std::string(application ? "APPLICATION" : "NO FILE STORAGE") + ", " +
              (mobile ? "MOBILE" : "DESKTOP") + ", " + platformOS);
}

rt::Ref<IStorageManager> Platform::makeStorageManager() const {
    if (application) return rt::make<StorageManagerAir>();
    return rt::make<StorageManagerCookies>();
}

}  // namespace game
