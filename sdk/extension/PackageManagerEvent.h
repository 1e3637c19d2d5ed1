#pragma once
// The native side reports that a package was removed from the device.
//   wrapper.on(game::extension::PackageManagerEvent::PACKAGE_REMOVED, this, &Owner::removed);
#include <string>

#include "runtime/events/Event.h"

namespace game::extension {

class PackageManagerEvent : public rt::Event {
  public:
    static inline const std::string PACKAGE_REMOVED = "packagemanager:packageremoved";

    explicit PackageManagerEvent(std::string type, std::string packageName = {})
        : rt::Event(std::move(type)), packageName(std::move(packageName)) {}
    PackageManagerEvent clone() const { return PackageManagerEvent(type(), packageName); }

    std::string packageName;
};

}  // namespace game::extension
