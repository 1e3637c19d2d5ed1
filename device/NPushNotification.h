#pragma once
// Push notifications (OneSignal on iOS, Firebase Cloud Messaging elsewhere). askAuthorisation()
// sets the service up and registers only for a player of age, with the network reachable and the
// consent right to select personalised adverts: a child's device is never registered and gets no
// token. The permission is requested at most once a run (a count shared by every instance), and
// the root's busy flag is held while the system's permission dialog may be up, so that it opens no
// resume dialog. A notification's `market_url` opens only when the player selects the notification,
// only as an https link to a store or the publisher, and only after the parental task is solved.
//   auto push = rt::make<game::NPushNotification>(root); push->askAuthorisation();
#include <optional>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "services/utils/BusyHold.h"

namespace game {

class NPushNotification : public rt::Object {
  public:
    static inline const std::string CHANNEL_ID = "sound_channel";
    static inline const std::string CHANNEL_NAME = "Sound Channel";
    static inline const std::string CHANNEL_SOUND = "assets/notifications/sounds/notification.mp3";
    static inline const std::string GATE_NAME = "pushLinkGate";

    explicit NPushNotification(rt::DisplayObject* rootMc);
    std::string className() const override { return "NPushNotification"; }
    void askAuthorisation();

    // How often the authorisation step ran in this run, for every instance.
    static int sessionAuthorisationAskedNumber();
    // The https store or publisher link a payload's market_url names; none for any other value.
    static std::optional<std::string> storeLink(const rt::Value& json);

  private:
    void authorisationStep();
    void onAuthorisation();
    void onRegistration(rt::Event& e);
    void onReceived(rt::Event& e);
    void onSelected(rt::Event& e);
    void setBusy(bool busy);
    void log(const std::string& m) const;

    rt::WeakRef<rt::DisplayObject> _rootMc;  // weak: the root outlives every notice
    bool supported_ = false;
    std::string kind_;  // "OneSignal" or "FCM"
    bool listening_ = false;
    BusyHold busy_;
};

}  // namespace game
