#include "device/AdMobAsV3.h"

#include <utility>

#include "consent/BootUp.h"
#include "device/NNetwork.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "runtime/tween/Tween.h"
#include "services/localization/RootText.h"

namespace game {

using rt::platform::AdKind;
using rt::platform::AdObject;
using rt::platform::ads;

namespace {

struct AdMobClassState {
    bool rewardOverwriteByInterstitial = false;
};

void log(const std::string& m) {
    rt::trace("[AdMob] " + m);
}

// A unit id the network can serve, else "" with one traced error.
std::string usableUnit(const std::string& id, const char* what) {
    if (rt::platform::isAdUnitId(id)) return id;
    rt::traceError(std::string("[AdMob] ") + what + " unit \"" + id + "\" is not an advert unit id; no " +
                   what + " adverts");
    return {};
}

}  // namespace

bool& AdMobAsV3::rewardOverwriteByInterstitial() {
    return rt::Runtime::current().state<AdMobClassState>().rewardOverwriteByInterstitial;
}

AdMobAsV3::AdMobAsV3(rt::Stage* stage, const std::string& androidBannerId,
                     const std::string& androidInterstitialId, const std::string& iosBannerId,
                     const std::string& iosInterstitialId, double, double, bool isChildDirected, bool,
                     bool preloadInterstitial, const std::string&, const std::string& androidRewardId,
                     const std::string& iosRewardId, const std::string& androidRewardIntId,
                     const std::string& iosRewardIntId)
    : stage_(stage), childDirected_(isChildDirected), preloadInterstitial_(preloadInterstitial) {
    bool ios = rt::Capabilities::manufacturer().find("iOS") != std::string::npos;
    bannerId_ = ios ? iosBannerId : androidBannerId;
    std::string interstitial = ios ? iosInterstitialId : androidInterstitialId;
    std::string reward = ios ? iosRewardId : androidRewardId;
    std::string rewardInt = ios ? iosRewardIntId : androidRewardIntId;
    if (rewardOverwriteByInterstitial()) {
        rewardedKind_ = AdKind::RewardedInterstitial;
        if (!rewardInt.empty()) reward = rewardInt;
    }
    supported_ = ads().isSupported();
    auto& app = rt::platform::app();
    app.on(rt::Event::DEACTIVATE, this, &AdMobAsV3::onDeactivate);
    app.on(rt::Event::EXITING, this, &AdMobAsV3::onDeactivate);
    app.on(rt::Event::ACTIVATE, this, &AdMobAsV3::onActivate);
    if (!supported_) {
        log("adverts are not supported on this device");
        return;
    }
    interstitialId_ = usableUnit(interstitial, "interstitial");
    rewardedId_ = usableUnit(reward, "rewarded");
    ads().setAdvertPlatform("AdMob");
    if (BootUp::created() && BootUp::instance().isInit())
        consentAcquired();
    else if (BootUp::created())
        BootUp::instance().on(BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::consentAcquired);
}

AdMobAsV3::~AdMobAsV3() = default;

bool AdMobAsV3::isSupported() const {
    return supported_;
}

// --- consent and preloading

void AdMobAsV3::consentAcquired() {
    if (BootUp::created()) BootUp::instance().off(BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::consentAcquired);
    rt::platform::RequestConfiguration config;
    if (BootUp::created()) {
        auto& boot = BootUp::instance();
        config.maxAdContentRating = boot.getContentRating();
        config.tagForChildDirectedTreatment = childDirected_ || boot.isCoppa();
        config.tagForUnderAgeOfConsent = boot.isCoppaEU();
    }
    ads().setRequestConfiguration(config);
    ads().on(rt::platform::Adverts::INITIALISED, this, &AdMobAsV3::initialised);
    ads().initialise();
    log("consent acquired: initialising");
}

void AdMobAsV3::initialised() {
    ads().off(rt::platform::Adverts::INITIALISED, this, &AdMobAsV3::initialised);
    started_ = true;
    log("initialised");
    if (preloadInterstitial_) loadInterstitial();
    loadRewarded();
}

void AdMobAsV3::reloadAdverts() {
    if (!started_) return;
    if (!interstitial_ || (!interstitial_->isLoaded() && !interstitial_->isLoading())) loadInterstitial();
    if (!rewarded_ || (!rewarded_->isLoaded() && !rewarded_->isLoading())) loadRewarded();
}

static rt::platform::AdRequest request() {
    rt::platform::AdRequest r;
    r.nonPersonalised = !(BootUp::created() && BootUp::instance().isIBA());
    return r;
}

void AdMobAsV3::loadInterstitial() {
    if (!started_ || interstitialId_.empty() || shown_ >= MAX_INTERSTITIALS ||
        !ads().isKindSupported(AdKind::Interstitial))
        return;
    if (!interstitial_) {
        interstitial_ = ads().createAd(AdKind::Interstitial, interstitialId_);
        interstitial_->on(AdObject::DISMISSED, this, &AdMobAsV3::onInterstitialDismissed);
        interstitial_->on(AdObject::FAILED_TO_SHOW, this, &AdMobAsV3::onInterstitialFailedToShow);
        interstitial_->on(AdObject::FAILED_TO_LOAD, this, &AdMobAsV3::onInterstitialFailedToLoad);
    }
    interstitial_->load(request());
}

void AdMobAsV3::loadRewarded() {
    if (!started_ || rewardedId_.empty() || !ads().isKindSupported(rewardedKind_)) return;
    if (!rewarded_) {
        rewarded_ = ads().createAd(rewardedKind_, rewardedId_);
        rewarded_->on(AdObject::SHOWN, this, &AdMobAsV3::onRewardedShown);
        rewarded_->on(AdObject::REWARD, this, &AdMobAsV3::onRewardedReward);
        rewarded_->on(AdObject::DISMISSED, this, &AdMobAsV3::onRewardedDismissed);
        rewarded_->on(AdObject::FAILED_TO_SHOW, this, &AdMobAsV3::onRewardedFailedToShow);
        rewarded_->on(AdObject::FAILED_TO_LOAD, this, &AdMobAsV3::onRewardedFailedToLoad);
    }
    rewarded_->load(request());
}

// --- banner

void AdMobAsV3::destroyAd() {
    rt::Event e(DESTROY_BANNER);
    dispatchEvent(e);
}

void AdMobAsV3::setVisibility(bool visible) {
    log(std::string("banner ") + (visible ? "shown" : "hidden") + ": no banner loaded");
}

// --- interstitial

void AdMobAsV3::showInterstitialAd(bool displayLoadMc) {
    if (paused_) {
        log("paused: no interstitial");
        pausedInterstitial_ = true;
        return;
    }
    if (!supported_ || interstitialId_.empty() || !ads().isKindSupported(AdKind::Interstitial)) {
        failed(KIND_INTERSTITIAL, "interstitials are not supported");
        return;
    }
    // One interstitial at a time: a request made while another waits or shows joins it, and the
    // one answer (SCREEN_DISMISSED or FAILED_LOAD) ends both waits. Failing it at once would end
    // the first caller's wait too while its advert is still to come.
    if (coverWaiting_ || interstitialShowing_) {
        log("interstitial asked for again: joins the request under way");
        return;
    }
    destroyAd();
    coverWaiting_ = true;
    coverFrames_ = 0;
    if (displayLoadMc) {
        rt::absorb([&] {
            auto obj = rt::Runtime::current().library().create("AdLoadingMc", "adLoadingMc");
            cover_ = std::dynamic_pointer_cast<rt::MovieClip>(obj);
            if (!cover_) return;
            if (auto bar = rt::child(cover_.get(), "bar")) bar->setScaleX(0);
            stage_->addChild(cover_);
            if (BootUp::created())
                rt::absorb([&] {
                    rootLocText(BootUp::instance().root(), cover_.get(), "txt", "IDS_TR_LOADING", 1, true,
                                "caseUp");
                });
            cover_->addEventListener(rt::Event::ENTER_FRAME, rt::ListenerId::keyed("cover", this),
                                     [this](rt::Event&) { coverFrame(); });
        });
    }
    if (!cover_) decideInterstitial();
}

void AdMobAsV3::coverFrame() {
    if (!coverWaiting_ || paused_) return;  // frames in the background do not count
    double total = stage_->frameRate() * COVER_SECONDS;
    ++coverFrames_;
    if (auto bar = rt::child(cover_.get(), "bar")) bar->setScaleX(std::min(1.0, coverFrames_ / total));
    if (coverFrames_ >= total) decideInterstitial();
}

void AdMobAsV3::decideInterstitial() {
    coverWaiting_ = false;
    bool ready = interstitial_ && interstitial_->isLoaded();
    bool soon = rt::getTimer() - lastActivation_ <= ACTIVATION_GRACE_MS;
    if (ready && !paused_ && !soon && shown_ < MAX_INTERSTITIALS) {
        setRootBusy();
        ++shown_;
        log("interstitial " + std::to_string(shown_) + " shown");
        interstitialShowing_ = true;
        interstitial_->show();
        return;
    }
    failed(KIND_INTERSTITIAL, shown_ >= MAX_INTERSTITIALS ? "the run's interstitials are used up"
                              : soon                      ? "too soon after an activation"
                                                          : "no interstitial loaded");
    rt::Event ended(TIMER_ENDED);
    dispatchEvent(ended);
    removeCover(true);
}

void AdMobAsV3::onInterstitialDismissed() {
    interstitialShowing_ = false;
    rt::Event e(SCREEN_DISMISSED);
    dispatchEvent(e);
    removeCover(true);
    loadInterstitial();
}

void AdMobAsV3::onInterstitialFailedToShow(rt::Event&) {
    interstitialShowing_ = false;
    failed(KIND_INTERSTITIAL, "the interstitial failed to show");
    removeCover(true);
    loadInterstitial();
}

void AdMobAsV3::onInterstitialFailedToLoad(rt::Event& e) {
    log("interstitial failed to load: " + e.data.get("message").toString());
}

// --- rewarded

void AdMobAsV3::showRewardAd() {
    reward_ = false;
    if (paused_) {
        log("paused: no rewarded advert");
        pausedRewarded_ = true;
        return;
    }
    if (!supported_ || rewardedId_.empty() || !ads().isKindSupported(rewardedKind_)) {
        failed(KIND_REWARDED, "rewarded adverts are not supported");
        return;
    }
    bool soon = rt::getTimer() - lastActivation_ <= ACTIVATION_GRACE_MS;
    if (rewarded_ && rewarded_->isLoaded() && !soon) {
        rewarded_->show();
        return;
    }
    failed(KIND_REWARDED, soon ? "too soon after an activation" : "no rewarded advert loaded");
    if (!rt::platform::network().isReachable()) NNetwork::showOn(stage_);
}

void AdMobAsV3::onRewardedShown() {
    reward_ = false;
}
void AdMobAsV3::onRewardedReward() {
    reward_ = true;
}

void AdMobAsV3::onRewardedDismissed() {
    rt::Event e(REWARDED_CLOSED);
    dispatchEvent(e);
    loadRewarded();
}

void AdMobAsV3::onRewardedFailedToShow(rt::Event&) {
    reward_ = false;
    failed(KIND_REWARDED, "the rewarded advert failed to show");
    loadRewarded();
}

void AdMobAsV3::onRewardedFailedToLoad(rt::Event& e) {
    reward_ = false;
    log("rewarded advert failed to load: " + e.data.get("message").toString());
}

// --- shared

void AdMobAsV3::failed(const std::string& kind, const std::string& why) {
    log(kind + " not shown: " + why);
    lastFailure_ = why;
    rt::Event e(FAILED_LOAD);
    e.data = kind;
    dispatchEvent(e);
}

void AdMobAsV3::removeCover(bool fade) {
    rt::Ref<rt::MovieClip> cover = std::move(cover_);
    cover_.reset();
    if (!cover) return;
    cover->removeEventListener(rt::Event::ENTER_FRAME, rt::ListenerId::keyed("cover", this));
    cover->setMouseEnabled(false);  // a fading cover no longer holds the screen
    cover->setMouseChildren(false);
    if (!fade) {
        if (cover->parent()) cover->parent()->removeChild(cover);
        return;
    }
    rt::TweenOptions o;
    o.onComplete = [cover] {
        if (cover->parent()) cover->parent()->removeChild(cover);
    };
    rt::Tween::to(cover, 0.3, {{"alpha", 0}}, std::move(o));
}

void AdMobAsV3::setRootBusy() {
    if (!BootUp::created()) return;
    if (auto* root = BootUp::instance().root()) root->set("preloaderActive", 1);
}

void AdMobAsV3::onDeactivate() {
    paused_ = true;
}

void AdMobAsV3::onActivate() {
    paused_ = false;
    lastActivation_ = rt::getTimer();
    if (coverWaiting_) {
        coverWaiting_ = false;
        failed(KIND_INTERSTITIAL, "the application was activated while the cover ran");
        removeCover(true);
    }
    if (std::exchange(pausedInterstitial_, false)) failed(KIND_INTERSTITIAL, "asked for while paused");
    if (std::exchange(pausedRewarded_, false)) failed(KIND_REWARDED, "asked for while paused");
}

}  // namespace game
