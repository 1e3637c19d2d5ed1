#pragma once
// The advert wrapper over the device's advert network: interstitial and rewarded adverts,
// preloaded once consent is acquired, shown on request with an optional loading cover.
// Callers listen for SCREEN_DISMISSED, FAILED_LOAD and REWARDED_CLOSED. FAILED_LOAD answers
// every kind of advert, so it carries the kind of the request it answers as its data
// ("interstitial" or "rewarded"): a caller takes only the answers of its own kind.
// The root makes one in its frame 1 (rt::make<AdMobAsV3>(&stage, ...)); adverts are paused
// while the application is in the background and refused within 2000 ms of an activation.
// A request made while paused sends nothing then and ends in FAILED_LOAD on the next
// activation, so that its caller never waits for good.
#include <string>

#include "runtime/events/EventDispatcher.h"
#include "runtime/platform/Adverts.h"

namespace rt {
class Stage;
class MovieClip;
}  // namespace rt

namespace game {

class AdMobAsV3 : public rt::EventDispatcher {
  public:
    static inline const std::string SCREEN_DISMISSED = "SCREEN_DISMISSED";
    static inline const std::string FAILED_LOAD = "FAILED_LOAD";
    static inline const std::string REWARDED_CLOSED = "REWARDED_CLOSED";
    static inline const std::string TIMER_ENDED = "TIMER_ENDED";
    static inline const std::string DESTROY_BANNER = "DESTROY_BANNER";
    // The kinds FAILED_LOAD names in its data.
    static inline const std::string KIND_INTERSTITIAL = "interstitial";
    static inline const std::string KIND_REWARDED = "rewarded";

    static constexpr int MAX_INTERSTITIALS = 8;          // shown in one run
    static constexpr double ACTIVATION_GRACE_MS = 2000;  // no advert this soon after an activation
    static constexpr double COVER_SECONDS = 3;  // the loading cover's bar fills in this many seconds' frames

    // Class-wide switch (one per runtime): when true before construction, rewarded requests
    // are served by the rewarded-interstitial unit type.
    static bool& rewardOverwriteByInterstitial();

    AdMobAsV3(rt::Stage* stage, const std::string& androidBannerId, const std::string& androidInterstitialId,
              const std::string& iosBannerId, const std::string& iosInterstitialId, double stageWidth,
              double stageHeight, bool isChildDirected, bool testEnabled, bool preloadInterstitial,
              const std::string& iosAppId, const std::string& androidRewardId, const std::string& iosRewardId,
              const std::string& androidRewardIntId = "", const std::string& iosRewardIntId = "");
    ~AdMobAsV3() override;
    std::string className() const override { return "AdMobAsV3"; }

    bool isSupported() const;
    // --- banner (this form loads none: showing and hiding absorb "no banner")
    void destroyAd();
    void setVisibility(bool visible);
    // --- full-screen adverts
    void showInterstitialAd(bool displayLoadMc = false);
    void showRewardAd();
    bool didReceiveReward() const { return reward_; }
    // Why the last FAILED_LOAD was sent (device/AdvertRequest.h passes it to its caller).
    const std::string& lastFailure() const { return lastFailure_; }
    // Loads again what is not loaded (the network watcher calls it when the connection returns).
    void reloadAdverts();

    // What tests and the leave dialog read.
    bool paused() const { return paused_; }
    int interstitialsShown() const { return shown_; }
    bool interstitialPending() const { return coverWaiting_; }

  private:
    void consentAcquired();
    void initialised();
    void loadInterstitial();
    void loadRewarded();
    void coverFrame();
    void decideInterstitial();
    void failed(const std::string& kind, const std::string& why);
    void removeCover(bool fade);
    void setRootBusy();
    void onDeactivate();
    void onActivate();
    void onInterstitialDismissed();
    void onInterstitialFailedToShow(rt::Event& e);
    void onInterstitialFailedToLoad(rt::Event& e);
    void onRewardedShown();
    void onRewardedReward();
    void onRewardedDismissed();
    void onRewardedFailedToShow(rt::Event& e);
    void onRewardedFailedToLoad(rt::Event& e);

    rt::Stage* stage_;
    std::string bannerId_, interstitialId_, rewardedId_;
    rt::platform::AdKind rewardedKind_ = rt::platform::AdKind::Rewarded;
    bool childDirected_, preloadInterstitial_;
    bool supported_ = false, started_ = false;
    bool paused_ = false;
    double lastActivation_ = -1e12;
    int shown_ = 0;
    bool reward_ = false;
    std::string lastFailure_;
    rt::Ref<rt::platform::AdObject> interstitial_, rewarded_;
    rt::Ref<rt::MovieClip> cover_;
    bool coverWaiting_ = false;
    int coverFrames_ = 0;
    bool pausedInterstitial_ = false, pausedRewarded_ = false;  // asked for while paused
    bool interstitialShowing_ = false;
};

}  // namespace game
