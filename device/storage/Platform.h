#pragma once
// Which runtime and system the picture saver runs on, worked out once: the platform code (the
// first three letters of the runtime's version, "AND" on Android), whether the runtime offers
// application file storage, and whether the system is a mobile one. It also makes the storage
// manager that fits: files where there is file storage, else the local store.
//   game::Platform p; auto storage = p.makeStorageManager();
#include <string>

#include "device/storage/IStorageManager.h"

namespace game {

class Platform {
  public:
    Platform();

    std::string platformOS;
    // The application storage folder can be used (made, and a real folder of the data folder).
    bool application = false;
    bool mobile = false;

    rt::Ref<IStorageManager> makeStorageManager() const;
};

}  // namespace game
