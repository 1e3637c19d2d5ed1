#pragma once
// Push notifications (FCM on Android, OneSignal on iOS): set up where push is supported, with
// no notifications shown while the application is active and the user's consent required.
// askAuthorisation() asks for the permission only when the device is connected and the consent
// right to select personalised adverts holds; the root's busy flag stays set while the
// system's permission dialog may be up.
//   auto push = rt::make<game::NPushNotification>(root); push->askAuthorisation();
#include <string>

#include "runtime/display/DisplayObject.h"
#include "services/utils/BusyHold.h"

namespace game {

class NPushNotification : public rt::Object {
  public:
    explicit NPushNotification(rt::DisplayObject* rootMc);
    void askAuthorisation();

  private:
    void setBusy(bool busy);
    void onAuthorisation(rt::Event& e);
    void clearBusy() { setBusy(false); }
    void log(const std::string& m) const;

    rt::WeakRef<rt::DisplayObject> root_;  // weak: the root outlives every notice
    bool supported_ = false;
    bool explained_ = false;
    BusyHold busy_;
};

}  // namespace game
