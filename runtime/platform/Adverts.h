#pragma once
// The advert network (AdMob-like) and its user-messaging consent form, simulated from the
// device profile and the script: initialisation, full-screen advert objects that load and
// show, the request configuration, and the consent information and form.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Sprite.h"
#include "runtime/events/EventDispatcher.h"

namespace rt::platform {

enum class AdKind { Interstitial, Rewarded, RewardedInterstitial };
std::string adKindName(AdKind kind);  // interstitial, rewarded, rewardedInterstitial

namespace AdContentRating {
inline const std::string G = "G", PG = "PG", T = "T", MA = "MA", UNSPECIFIED = "";
}

struct RequestConfiguration {
    std::string maxAdContentRating = AdContentRating::UNSPECIFIED;
    std::optional<bool> tagForUnderAgeOfConsent, tagForChildDirectedTreatment;  // unset: unspecified
    std::vector<std::string> testDeviceIds;
};

struct AdRequest {
    bool nonPersonalised = false;
};

class AdObject : public EventDispatcher {
  public:
    static inline const std::string LOADED = "ad:loaded";
    static inline const std::string FAILED_TO_LOAD = "ad:failedToLoad";  // data {errorCode, message}
    static inline const std::string SHOWN = "ad:shown";
    static inline const std::string FAILED_TO_SHOW = "ad:failedToShow";  // data {errorCode, message}
    static inline const std::string DISMISSED = "ad:dismissed";
    static inline const std::string REWARD = "ad:reward";  // data {amount, type}

    // Error codes of failed loads.
    static constexpr int ERROR_INTERNAL = 0, ERROR_INVALID_REQUEST = 1, ERROR_NETWORK = 2, ERROR_NO_FILL = 3;

    AdObject(AdKind kind, std::string unitId) : kind_(kind), unit_(std::move(unitId)) {}
    // Loads with the current request configuration: LOADED or FAILED_TO_LOAD later (no network:
    // ERROR_NETWORK; kind not supported or a malformed unit id: ERROR_INVALID_REQUEST; the
    // network's answer: ERROR_NO_FILL or ERROR_INTERNAL). Throws rt::Error once destroyed.
    ~AdObject() override;
    std::string className() const override { return "AdObject"; }
    AdKind kind() const { return kind_; }
    bool rewardedKind() const { return kind_ != AdKind::Interstitial; }
    const std::string& unitId() const { return unit_; }
    void load(const AdRequest& request = {});
    // Shows a loaded advert: SHOWN, then REWARD (rewarded kinds) and DISMISSED as the player or
    // the script acts; FAILED_TO_SHOW when nothing is loaded, another advert is up or the device
    // fails shows. A shown advert must be loaded again.
    bool isLoaded() const { return loaded_; }
    bool isLoading() const { return loading_ != 0; }
    bool isShowing() const { return showing_; }
    bool lastRequestNonPersonalised() const { return npa_; }
    void show();
    void destroy();  // closes a shown advert; later loads throw

    // The network's side (script, overlay buttons): the player closes the advert early
    // (completed false) or it ends (completed true: a rewarded advert grants its reward first).
    void close(bool completed);
    void grantReward();

  private:
    void finishLoad(uint64_t generation);
    std::string describe() const;
    AdKind kind_;
    std::string unit_;
    bool loaded_ = false, showing_ = false, rewarded_ = false, npa_ = false, destroyed_ = false;
    uint64_t loading_ = 0, generation_ = 0, shows_ = 0;
    Ref<Sprite> overlay_;
};

class Adverts : public EventDispatcher {
  public:
    static inline const std::string INITIALISED = "ads:initialised";
    std::string className() const override { return "Adverts"; }
    bool isSupported() const;
    bool isKindSupported(AdKind kind) const;
    void setAdvertPlatform(const std::string& name);  // "AdMob"
    void initialise();                                // INITIALISED after the device's delay
    bool initialised() const { return initialised_; }
    void setRequestConfiguration(const RequestConfiguration& config);
    const RequestConfiguration& requestConfiguration() const { return config_; }
    Ref<AdObject> createAd(AdKind kind, const std::string& unitId);
    Ref<AdObject> showing() const { return showing_.lock(); }

    // What the simulated network does next (script: ad fill|nofill|fail|dismiss|reward|close).
    void scriptLoadOutcome(const std::string& outcome);  // fill, nofill, fail
    void scriptShownAction(const std::string& action);   // dismiss, reward, close

  private:
    friend class AdObject;
    bool initialised_ = false;
    RequestConfiguration config_;
    std::deque<std::string> loadOutcomes_, shownActions_;
    WeakRef<AdObject> showing_;
};

Adverts& ads();

// --- The consent form of the advert network's user-messaging platform.

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
};

class ConsentInformation : public EventDispatcher {
  public:
    static inline const std::string UPDATE_SUCCESS = "consent:updateSuccess";
    static inline const std::string UPDATE_FAILURE = "consent:updateFailure";  // data {errorCode, message}
    static inline const std::string FORM_LOADED = "consent:formLoaded";
    static inline const std::string FORM_LOAD_FAILURE =
        "consent:formLoadFailure";  // data {errorCode, message}
    static inline const std::string FORM_DISMISSED = "consent:formDismissed";

    static constexpr int STATUS_UNKNOWN = 0, STATUS_NOT_REQUIRED = 1, STATUS_REQUIRED = 2,
                         STATUS_OBTAINED = 3;

    std::string className() const override { return "ConsentInformation"; }
    bool isSupported() const;
    void requestUpdate(const ConsentRequestParameters& params = {});
    bool isFormAvailable() const;
    int status() const;
    void loadForm();
    bool formLoaded() const { return formLoaded_; }
    void showForm();
    bool formShowing() const { return showing_; }
    // The form closes (overlay buttons, the headless timer): consenting writes the device's
    // IAB TCF strings, refusing writes refusals; then FORM_DISMISSED.
    void dismissForm(bool consented);
    // The player's answer as a script gives it (`consentform consent|refuse`): the form showing
    // now closes with it at once, and every later headless showing gives it in place of the
    // device's `consents`.
    void scriptAnswer(bool consented);

  private:
    bool updated_ = false, formLoaded_ = false, showing_ = false;
    std::optional<bool> scriptAnswer_;
    uint64_t shows_ = 0;
    bool lastUnderAge_ = false;
    Ref<Sprite> overlay_;
};

ConsentInformation& consent();

}  // namespace rt::platform
