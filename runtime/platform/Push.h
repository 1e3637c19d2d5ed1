#pragma once
// Push notifications (FCM elsewhere, OneSignal on iOS), and the analytics and crash-report
// switches (traced only).
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/events/EventDispatcher.h"

namespace rt::platform {

struct PushServiceConfig {
    std::string kind;  // "FCM" or "OneSignal"
    std::string applicationId;
    bool showWhileActive = false;
    bool requiresUserConsent = true;
    std::vector<std::string> channels;  // channel ids
};

class PushNotifications : public EventDispatcher {
  public:
    static inline const std::string AUTHORISATION_CHANGED = "push:authorisationChanged";  // data {status}
    static inline const std::string REGISTERING = "push:registering";
    static inline const std::string REGISTER_SUCCESS = "push:registerSuccess";  // data {token}
    static inline const std::string TOKEN_CHANGED = "push:tokenChanged";
    static inline const std::string REGISTER_FAILED = "push:registerFailed";  // data {message}
    static inline const std::string ERROR = "push:error";
    // data {payload: the text, json: its parsed value or undefined}
    static inline const std::string NOTIFICATION = "push:notification";
    static inline const std::string NOTIFICATION_SELECTED = "push:notificationSelected";  // data as NOTIFICATION

    std::string className() const override { return "PushNotifications"; }
    bool isSupported() const;
    std::string implementation() const;  // "iOS" or "FCM"
    void setup(const PushServiceConfig& config);
    void provideUserConsent(bool consent);
    bool userConsent() const { return consent_; }
    std::string authorisationStatus() const;  // PushStatus
    void requestAuthorisation();
    void registerForNotifications();
    bool registered() const { return registered_; }
    std::string token() const;

    // A notification arrives (script or tests): NOTIFICATION between ticks, with the payload
    // text as it came and its parsed value (undefined when it is not JSON, traced as an error).
    // A payload larger than MAX_PAYLOAD bytes, with NUL characters or not UTF-8 is dropped with
    // a traced error, as is any notification on a device without push. Returns whether it is
    // delivered.
    static constexpr size_t MAX_PAYLOAD = 4096;  // the push services' own limit
    bool receive(const std::string& payload);
    // The player selects a notification (script or tests): NOTIFICATION_SELECTED, checked and
    // traced (`@push selected ...`) as receive() does.
    bool select(const std::string& payload);

  private:
    friend PushNotifications& push();
    bool deliverNotification(const std::string& type, const std::string& verb, const std::string& payload);
    std::string status_;
    bool consent_ = false, setUp_ = false, registered_ = false, requiresConsent_ = false;
};

PushNotifications& push();

// Firebase app and crash reports: the game only switches them on.
struct Firebase {
    static bool isSupported();
    static void initialise();
    static bool initialised();
    static void setCrashCollection(bool enabled);
    static bool crashCollection();
};

}  // namespace rt::platform
