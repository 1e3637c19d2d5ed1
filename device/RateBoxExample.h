#pragma once
// The rate-us box on the device's rating service: its prompt conditions (2 launches and 1
// significant event), the in-app review with a per-version request counter, the service's
// own rate dialog, and a per-version store "<application id>_<version>" with the counter
// (reviewControllerCounter) and the rated flag (didRate). Where rating is unsupported the box
// stays inert: its tests answer false and it sends nothing.
//   rateBox = rt::make<game::RateBoxExample>();   // the root keeps it as `rateBox`
#include <optional>
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/platform/Rating.h"
#include "services/utils/BusyHold.h"

namespace rt {
class SharedObject;
}

namespace game {

class RateBoxExample : public rt::EventDispatcher {
  public:
    static inline const std::string DID_RATE = "didRate";
    static inline const std::string REVIEW_LIMIT_REACHED = "reviewLimitReached";
    static inline const std::string APP_STORE = "com.apple";
    static inline const std::string GOOGLE_PLAY = "com.android.vending";

    // No application id (Android) or "" (elsewhere); the store's name comes from the device.
    explicit RateBoxExample(std::optional<std::string> applicationId = std::nullopt);
    std::string className() const override { return "RateBoxExample"; }
    void enableInlineStoreView() {}  // the platform's store view needs nothing here

    bool areRatingConditionsMet() const;
    bool didRateCurrentVersion() const;
    bool isRatingControllerLimitReached() const;
    void showRatingDialog();
    void incrementEventCounter();

    bool supported() const { return supported_; }
    int reviewCounter() const;
    const rt::platform::RateDialogTexts& texts() const { return texts_; }

  private:
    void readStore();
    void onRate();
    void log(const std::string& m) const;

    bool supported_ = false;
    std::string installer_;
    rt::Ref<rt::SharedObject> store_;
    rt::platform::RateDialogTexts texts_;
    BusyHold reviewBusy_;  // the review sheet's 10 s
    unsigned reviewTimer_ = 0;
};

}  // namespace game
