#include "device/NPushNotification.h"

#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "device/NetworkInfoState.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/Push.h"

namespace game {

using rt::platform::push;
using rt::platform::PushNotifications;

NPushNotification::NPushNotification(rt::DisplayObject* rootMc) {
    if (rootMc) root_ = rootMc->self<rt::DisplayObject>();
    supported_ = push().isSupported();
    if (!supported_) return;
    rt::platform::PushServiceConfig config;
    config.kind = push().implementation() == "iOS" ? "OneSignal" : "FCM";
    config.applicationId = config.kind == "OneSignal" ? rt::platform::settings().oneSignalAppId
                                                      : rt::platform::app().applicationId();
    config.showWhileActive = false;
    config.requiresUserConsent = true;
    push().setup(config);
    for (const auto* type : {&PushNotifications::REGISTER_SUCCESS, &PushNotifications::REGISTER_FAILED,
                             &PushNotifications::TOKEN_CHANGED, &PushNotifications::ERROR})
        push().on(*type, this, &NPushNotification::clearBusy);
    push().on(PushNotifications::AUTHORISATION_CHANGED, this, &NPushNotification::onAuthorisation);
}

void NPushNotification::log(const std::string& m) const {
    rt::trace("[Push] " + m);
}

void NPushNotification::setBusy(bool busy) {
    if (!busy)
        busy_.release();
    else if (auto root = root_.lock())
        busy_.hold(root.get());
}

void NPushNotification::askAuthorisation() {
    if (!supported_) return;
    auto* net =
        BootUp::created() ? dynamic_cast<NetworkInfoState*>(BootUp::instance().networkState.get()) : nullptr;
    if (!(net ? net->isConnected() : rt::platform::network().isReachable())) {
        log("no connection: no authorisation asked");
        return;
    }
    if (!AdvertConsent::selectPersonalisedAdsSupported()) {
        log("no consent to select personalised adverts: no authorisation asked");
        return;
    }
    push().provideUserConsent(true);
    setBusy(true);
    std::string status = push().authorisationStatus();
    log("authorisation " + status);
    if (status == "authorised") {
        push().registerForNotifications();
    } else if (status == "notDetermined") {
        push().requestAuthorisation();
    } else if (status == "shouldExplain") {
        if (!explained_) {
            explained_ = true;
            push().requestAuthorisation();
        }
    } else {
        setBusy(false);
    }
}

void NPushNotification::onAuthorisation(rt::Event& e) {
    std::string status = e.data.get("status").toString();
    log("authorisation changed: " + status);
    if (status == "authorised")
        push().registerForNotifications();
    else
        setBusy(false);
}

}  // namespace game
