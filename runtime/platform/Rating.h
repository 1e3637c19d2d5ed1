#pragma once
// The rating service: installer store, in-app review, its prompt conditions and its own
// rate dialog with the player's answer.
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace rt::platform {

struct RateDialogTexts {
    std::string title, message, rate, later, never;
};

class RatingService : public EventDispatcher {
  public:
    static inline const std::string DIALOG_SHOWN = "rate:dialogShown";
    static inline const std::string RATE = "rate:rate";
    static inline const std::string LATER = "rate:later";
    static inline const std::string NEVER = "rate:never";
    static inline const std::string REVIEW_COMPLETE = "rate:reviewComplete";

    std::string className() const override { return "RatingService"; }
    bool isSupported() const;
    // "com.android.vending", "com.apple", "com.amazon.venezia", "" (undetermined), ...
    std::string installerStore() const;
    bool inAppReviewSupported() const;
    void requestInAppReview();  // REVIEW_COMPLETE later

    // Prompt conditions: launches, significant events and days, as the service counts them
    // (counts persist per application id and version).
    void configure(int launchesUntilPrompt, int daysUntilPrompt, int daysBeforeReminding,
                   int eventsUntilPrompt);
    void applicationLaunched();
    void incrementSignificantEvent();
    bool areConditionsMet();
    int launches();
    int significantEvents();

    // The service's rate dialog: DIALOG_SHOWN, then the player's answer (RATE, LATER, NEVER).
    void showRateDialog(const RateDialogTexts& texts);
    void answer(const std::string& choice);  // the dialog's buttons

  private:
    friend RatingService& rating();
    int launchesUntil_ = 0, eventsUntil_ = 0, daysUntil_ = -1, daysRemind_ = 1;
    bool dialogOpen_ = false;
};

RatingService& rating();

}  // namespace rt::platform
