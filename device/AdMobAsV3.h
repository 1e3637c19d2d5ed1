#pragma once
// The advert wrapper over the device's advert network: one interstitial and one rewarded
// advert, kept loaded ahead of need once consent is acquired, every load carrying a request
// configuration built afresh from the consent values (a child's always: child-directed, under
// age, non-personalised, rated G). An interstitial shows after the loading clip "Loading" has
// filled its bar for three seconds' worth of frames, behind a black cover that fades out about
// 2 s after the dismissal; at most 8 are shown in a run. A rewarded advert shows at once.
// Every request is answered by events whose data says the kind and the request they answer
// ({kind, request, why}; request 0 for a background load), so a caller takes only its own
// answer (device/AdvertRequest.h does that for the game's callers). A request made while the
// wrapper is paused ends in FAILED_LOAD at the next activation, so no caller waits for good.
// The root makes one in its frame 1 and keeps it as `adMob`:
//   adMob = rt::make<AdMobAsV3>(&stage, banner, interstitial, "", "", w, h, false, false, true, "", reward,
//   "");
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/platform/Adverts.h"
#include "services/utils/BusyHold.h"

namespace rt {
class Stage;
class MovieClip;
class Shape;
class DisplayObject;
}  // namespace rt

namespace game {

// The consent values a load's request configuration is built from (the boot controller's
// getters). A player is of age only when all three coppa variables are set and read 0.
struct AdConsent {
    bool ofAge = false;
    bool isIBA = false, isCoppa = false, isCoppaEU = false, isCoppaWR = false;
    bool isFundingChoice = false, isSkipFundingChoice = false;
    bool personalisedRefused = false;  // the advert network's form refused personalised adverts
    std::string contentRating;         // "" when unset
};

// What one load asks of the network: the service's configuration and the request's flag.
struct AdRequestSetup {
    rt::platform::RequestConfiguration config;
    bool nonPersonalised = false;
};

class AdMobAsV3 : public rt::EventDispatcher {
  public:
    // --- events, each equal to its name
    static inline const std::string FAILED_LOAD = "FAILED_LOAD";
    static inline const std::string TIMER_ENDED = "TIMER_ENDED";
    static inline const std::string SCREEN_PRESENTED = "SCREEN_PRESENTED";
    static inline const std::string SCREEN_DISMISSED = "SCREEN_DISMISSED";
    static inline const std::string REWARDED_RECEIVED = "REWARDED_RECEIVED";
    static inline const std::string REWARDED_OPENED = "REWARDED_OPENED";
    static inline const std::string REWARDED_REWARDED = "REWARDED_REWARDED";
    static inline const std::string REWARDED_CLOSED = "REWARDED_CLOSED";
    static inline const std::string ACTIVATE_ON = "ACTIVATE_ON";
    static inline const std::string DESTROY_BANNER = "DESTROY_BANNER";
    // The kinds the events name in their data.
    static inline const std::string KIND_INTERSTITIAL = "interstitial";
    static inline const std::string KIND_REWARDED = "rewarded";

    // --- constants
    static constexpr int interstialShowedUpMax = 8;             // spelled so on purpose, as the design has it
    static constexpr double ACTIVATE_TIME_DELAY = 2000;         // ms after an activation: no interstitial
    static constexpr double ACTIVATE_TIME_DELAY_REWARD = 2000;  // ms after an activation: no rewarded advert
    static constexpr double LOADING_SECONDS = 3;  // the loading clip's bar fills in this many seconds' frames
    static inline const std::string LOADING_SYMBOL = "Loading";
    static inline const std::string LOADING_NAME = "loadingMessageAd";
    // Three test devices of the publisher's own, never the player's.
    static const std::vector<std::string>& testDevices();

    // --- class-level state (one per runtime)
    // When true before construction, the reward unit is served as a rewarded interstitial.
    static bool& rewardOverwriteByInterstitial();
    // Interstitials shown in this run, never reset.
    static int& interstialShowedUp();

    AdMobAsV3(rt::Stage* stage, const std::string& androidBannerId = "",
              const std::string& androidInterstitialId = "", const std::string& iosBannerId = "",
              const std::string& iosInterstitialId = "", double stageWidth = 700, double stageHeight = 500,
              bool isChildDirected = false, bool testEnabled = false, bool preloadInterstital = true,
              const std::string& ios_app_id = "", const std::string& androidRewardId = "",
              const std::string& iosRewardId = "", const std::string& androidRewardIntId = "",
              const std::string& iosRewardIntId = "");
    ~AdMobAsV3() override;
    std::string className() const override { return "AdMobAsV3"; }

    bool isSupported() const { return supported_; }

    // --- loads
    // The interstitial preload; the game calls it as (false, 0, true). With autoDisplay the
    // interstitial shows once loaded, if that comes within maxDelaySecond seconds.
    void loadInterstitialAd(bool autoDisplay = false, int maxDelaySecond = 0, bool preload = true);
    void rewardVideoLoadNewOne();
    // The request of one load: the configuration is applied to the network here.
    rt::platform::AdRequest buildAdRequest();
    // Both loads (the network watcher calls it when the connection returns).
    void reloadAdverts();
    // The configuration and flag for a consent state; contentRating is the last rating text
    // used, which a non-empty new one replaces.
    static AdRequestSetup requestSetup(const AdConsent& consent, rt::platform::RequestConfiguration current,
                                       std::string& contentRating);
    // The boot controller's consent values now (a child's before there is one).
    static AdConsent consentNow();

    // --- requests; each returns the number of the request its answer names
    int showInterstitialAd(bool displayLoadMc = false);
    int showRewardAd();
    // The request a show of this kind made now would be answered as (a request under way of
    // that kind is joined).
    int nextRequest(const std::string& kind) const;
    bool didReceiveReward() const { return rewardReceived_; }
    // Why the last request failed (also in FAILED_LOAD's data).
    const std::string& lastFailure() const { return lastFailure_; }
    // The root clip, through the boot controller (null before it is on the root).
    rt::DisplayObject* root() const;

    // --- banner (no banner is made: both change nothing on screen)
    void destroyAd();
    void setVisibility(bool visibility);
    bool bannerVisible() const { return bannerVisible_; }

    // --- the units chosen at construction ("" where none, or malformed)
    const std::string& interstitialUnit() const { return interstitialId_; }
    const std::string& bannerUnit() const { return bannerId_; }
    const std::string& rewardUnit() const { return rewardId_; }
    const std::string& rewardInterstitialUnit() const { return rewardIntId_; }  // kept; nothing uses it
    const std::string& iosAppId() const { return iosAppId_; }                   // kept; nothing reads it

    // --- state
    bool showAds = true;  // false while paused: from a deactivation or exit notice to the next activation
    bool deactivateMode = false;       // the application is in the background
    double timerLastActivate = 0;      // ms since start, at the last activation
    rt::Ref<rt::MovieClip> loadingMc;  // the loading clip of the current interstitial request
    unsigned timerBlackScreen = 0;     // the clock's one-shot clean-up of the last dismissal
    const std::string& contentRating() const { return contentRating_; }
    bool interstitialPending() const { return interstitialRequest_ != 0; }
    int interstitialsShown() const { return interstialShowedUp(); }

  private:
    void consentAcquired();
    void initialised();
    void hookInterstitial();
    void hookRewarded();
    void loadingFrame();
    void endOfLoadingWait(bool afterWait);
    void fadeLoadingThenClose(const rt::Ref<rt::MovieClip>& clip, const rt::Ref<rt::Shape>& cover);
    void closeMcLoading(const rt::Ref<rt::MovieClip>& clip, const rt::Ref<rt::Shape>& cover);
    static void fadeOutAndRemove(const rt::Ref<rt::DisplayObject>& obj);
    void send(const std::string& type, const std::string& kind, int request, const std::string& why = "");
    int answerFailed(const std::string& kind, const std::string& why);
    bool soonAfterActivation(double delay) const;
    void onDeactivate();
    void onExiting();
    void onActivate();
    // interstitial notices
    void onInterstitialLoaded();
    void onInterstitialFailedToLoad(rt::Event& e);
    void onInterstitialShown();
    void onInterstitialFailedToShow();
    void onInterstitialDismissed();
    // reward notices
    void onRewardLoaded();
    void onRewardFailedToLoad(rt::Event& e);
    void onRewardShown();
    void onRewardEarned(rt::Event& e);
    void onRewardFailedToShow();
    void onRewardDismissed();

    rt::Stage* stage_;
    double stageWidth_ = 0, stageHeight_ = 0;  // the stage's own, read once
    std::string interstitialId_, bannerId_, rewardId_, rewardIntId_, iosAppId_;
    rt::platform::AdKind rewardKind_ = rt::platform::AdKind::Rewarded;
    bool preloadInterstitial_ = true;
    bool supported_ = false, initialising_ = false, ready_ = false;
    std::string contentRating_ = "T";
    rt::Ref<rt::platform::AdObject> interstitial_, reward_;
    double autoDisplayUntil_ = -1;  // loadInterstitialAd(true, ...): show on load until then
    bool bannerVisible_ = true;     // the visibility asked for, for a banner to come

    // The interstitial request: its loading wait, the cover behind the advert, the busy flag
    // held while it shows.
    int requests_ = 0;                                        // numbers given so far
    int interstitialRequest_ = 0, rewardRequest_ = 0;         // open requests (0: none)
    bool interstitialPaused_ = false, rewardPaused_ = false;  // asked for while paused
    double frameLoaded_ = 0, percentage_ = 0;
    rt::WeakRef<rt::DisplayObject> loadingBar_;
    rt::Ref<rt::Shape> transitionRec_;
    static constexpr double transitionStartDelay_ = 900;  // ms before each fade-out starts
    static constexpr double transitionDelay_ = 0.1;       // s each fade-out lasts
    BusyHold showingBusy_;

    bool rewardReceived_ = false, rewardAdLoaded_ = false;
    std::string lastFailure_;
    int activations_ = 0;  // followed since the initialisation, numbered in the trace
};

}  // namespace game
