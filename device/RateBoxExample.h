#pragma once
// The rate-us box on the device's rating service: its prompt conditions (2 launches, counted once
// a run at the first activation, and 1 significant event), the in-app review with a per-version
// request counter (App Store 4 requests, Google Play or an undetermined store 2, any other store
// none), the root's busy flag held for 10 s after each request, the service's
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
    static constexpr int LIMIT_INAPP_REVIEW_GOOGLE = 2, LIMIT_INAPP_REVIEW_IOS = 4;
    static constexpr int NUMBER_BEFORE_RATING = 2, NUMBER_TIME_AFTER_TRIGGER_EVENT = 1;
    static constexpr int NUMBER_DAY_BEFORE_RATING = -1, NUMBER_DAY_BEFORE_RATING_ASK_AGAIN = 1;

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
    const std::string& implementation() const { return implementation_; }  // "Android" or "iOS"
    const rt::platform::RateDialogTexts& texts() const { return texts_; }

  private:
    void readStore();
    void onRate();
    void launched();
    void log(const std::string& m) const;

    bool supported_ = false;
    std::string installer_;
    std::string implementation_;
    bool _isInit = false;  // the first activation was seen
    rt::Ref<rt::SharedObject> store_;
    rt::platform::RateDialogTexts texts_;
    BusyHold reviewBusy_;  // the review sheet's 10 s
    unsigned reviewTimer_ = 0;
};

}  // namespace game
