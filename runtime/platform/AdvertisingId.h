#pragma once
// The advertising identifier and tracking authorisation.
#include "runtime/events/EventDispatcher.h"

namespace rt::platform {

class AdvertisingId : public EventDispatcher {
  public:
    // data: {status}
    static inline const std::string AUTHORISATION = "trackingAuthorisation";
    // data: {id, limited}
    static inline const std::string IDENTIFIER = "advertisingIdentifier";
    std::string className() const override { return "AdvertisingId"; }
    bool isSupported() const;
    std::string version() const;
    // notDetermined, authorised, denied or restricted (TrackingStatus).
    std::string authorisationStatus() const;
    void requestAuthorisation();     // AUTHORISATION later with the user's answer
    void requestIdentifier();        // IDENTIFIER later, unless the device never answers
    std::string identifier() const;  // the identifier the device would give

  private:
    friend AdvertisingId& advertisingId();
    std::string status_;
};

AdvertisingId& advertisingId();

}  // namespace rt::platform
