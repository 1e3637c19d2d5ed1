#pragma once
// The advert network's consent form and the four consent rights. A form request (loadConsent)
// runs the user-messaging platform's update, load and show, and ends with exactly one
// class-level COMPLETED whatever happens; it holds the root's busy flag while it waits and
// clears it at its end. Requests run one at a time: one asked while another is on its way
// follows it. The rights come from the IAB TCF publisher strings (re-read at the end of a form
// request, forced by the boot controller where no form is used) and from three base flags (EU
// zone, of age, all enabled), settled at creation and again at every end of the popups. Over
// the rights stands the child rule: a child (BootUp::isChild) has only the storage right the
// table gives, never create, select or measure.
//   game::AdvertConsent::init();
//   if (game::AdvertConsent::selectPersonalisedAdsSupported()) ...
#include <array>
#include <deque>
#include <optional>
#include <string>

#include "consent/ClassEvents.h"

namespace rt {
class Timer;
}

namespace game {

class AdvertConsent : public rt::Object, public ClassEvents<AdvertConsent> {
    class Token {
        friend class AdvertConsent;
        Token() = default;
    };

  public:
    static inline const std::string COMPLETED = "COMPLETED";
    static constexpr int NUMBER_PURPOSE = 10;  // purposes read from each publisher string
    // A longer purpose string is no TCF string (the TC string's purpose fields hold 24 bits).
    static constexpr size_t MAX_PURPOSE_STRING = 24;
    using Purposes = std::array<bool, NUMBER_PURPOSE>;

    static constexpr const char* EVENT_SOURCE = "AdvertConsent";  // the class-level source of COMPLETED

    // --- creation
    // Makes the instance on the first call (where the advert extension is unsupported the
    // creation itself reports COMPLETED, with instance() already valid); later calls do nothing.
    static void init();
    // rt::Error "Call init method first" before init().
    static AdvertConsent& instance();
    static bool created();
    // The advert extension's user-messaging platform is there.
    static bool isSupported();
    explicit AdvertConsent(Token);
    ~AdvertConsent() override;
    std::string className() const override { return "AdvertConsent"; }

    // --- the form
    // One request; ends with COMPLETED. 2 at start-up (consent required), 3 from the consent
    // button (consent obtained): the form shows only when the platform's status is the one asked.
    void loadConsent(int showContentStatus = 2);
    bool requestRunning() const { return running_; }
    int showStatus() const { return showStatus_; }

    // --- the publisher strings
    // Re-reads the three strings from the shared preferences (only with the application
    // extension). A string that is no TCF purpose string grants nothing, with one traced error.
    void loadTFCSettings();
    void setPublisherConsent(const std::string& bits);
    void setPublisherLegitimateInterest(const std::string& bits);
    void setAdvertSpecialFeatures(const std::string& bits);
    const Purposes& publisherConsent() const { return publisherConsent_; }
    const Purposes& publisherLegitimateInterest() const { return publisherLegitimateInterest_; }
    const Purposes& advertSpecialFeatures() const { return advertSpecialFeatures_; }
    // Entry i is true when the string has "1" at position i.
    static Purposes purposes(const std::string& bits);

    // --- the base flags
    bool gdprSupported() const { return gdprSupported_; }
    bool ageToConsent() const { return ageToConsent_; }
    bool allEnabled() const { return allEnabled_; }
    // From the consent variables as they are now (the boot controller at each end of the popups).
    void settleBaseFlags();

    void setTrackingId(std::optional<std::string> id) { trackingId_ = std::move(id); }
    const std::optional<std::string>& getTrackingId() const { return trackingId_; }

    // --- the rights (false before init(), but basic adverts)
    static bool storageSupported();  // IAB TCF purpose 1
    static bool basicAdsSupported() { return true; }
    static bool createPersonalisedAdsSupported();  // purpose 3
    static bool selectPersonalisedAdsSupported();  // purpose 4
    static bool measureAdPerformanceSupported();   // purpose 7
    // The advert network's form answered with a refusal of personalised adverts: the purpose
    // consents it writes (IABTCF_PurposeConsents) are there and grant not all of storage (1), a
    // profile (3) and its use (4). Where the form never answered nothing is refused, and the
    // consent values decide alone. A refusal makes every advert request non-personalised.
    static bool personalisedAdsRefused();
    // The EU zone and the age by the child rule, as the consent variables give them now.
    static bool inEuZone();
    static bool userOfAge();

  private:
    void start(int asked);
    void listen(const std::string& type, void (AdvertConsent::*handler)(rt::Event&));
    void stopListening();
    void onUpdateSuccess(rt::Event&);
    void onUpdateFailure(rt::Event&);
    void onFormLoaded(rt::Event&);
    void onFormLoadFailure(rt::Event&);
    void onFormDismissed(rt::Event&);
    void startBusyTimer();
    void stopBusyTimer();
    static void clearBusy();
    void finish();
    bool storage() const;
    bool personal(int purpose) const;
    void readString(const std::string& key, Purposes& into);

    int showStatus_ = 2;
    bool gdprSupported_ = false, ageToConsent_ = true, allEnabled_ = true;
    std::optional<std::string> trackingId_;
    rt::Ref<rt::Timer> timerPreventDeactivate;  // the busy timer of the request on its way
    Purposes publisherConsent_{}, publisherLegitimateInterest_{}, advertSpecialFeatures_{};
    bool personalisedRefused_ = false;
    bool running_ = false;
    std::deque<int> waiting_;             // the statuses of the requests that follow the one on its way
    std::array<std::string, 3> refused_;  // the last refused value of each string, traced once
};

}  // namespace game
