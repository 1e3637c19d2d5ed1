/*
 * Loads and shows interstitial and rewarded adverts, each load set up from the player's consent at
 * that moment. The advert objects are made only after consent has arrived and the network has
 * initialised. A show call opens a numbered request, at most one per kind, and the failure or
 * dismissal that ends it carries that number. The request is closed before its last event goes
 * out, so a handler may ask again at once. While showAds is off no advert is shown, and requests
 * made then fail at the next activation.
 */
#include "device/AdMobAsV3.h"

#include <cmath>
#include <utility>

#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "consent/PrivacyPolicy.h"
#include "device/NNetwork.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "runtime/tween/Tween.h"

namespace game {

using rt::platform::AdKind;
using rt::platform::AdObject;
using rt::platform::ads;
namespace Rating = rt::platform::AdContentRating;

namespace {

struct AdMobClassState {
    bool rewardOverwriteByInterstitial = false;
    int interstialShowedUp = 0;
};
// Kept with the current runtime, not with an AdMobAsV3 object: the count of shown interstitials
// and the overwrite flag are shared by its instances.
AdMobClassState& classState() {
    return rt::Runtime::current().state<AdMobClassState>();
}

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

// An unset or null variable reads as false here, while setToZero() below takes the same value as a
// sign of a child.
bool consentFlag(const char* name) {
    rt::Value v = PrivacyPolicy::INS().getGlobalValue(name);
    return !v.isNullish() && v.toInt() != 0;
}

// Set and read as 0: anything else (unset, null, text, non-zero) leaves the player a child.
bool setToZero(const char* name) {
    rt::Value v = PrivacyPolicy::INS().getGlobalValue(name);
    return (v.isNumber() && v.toNumber() == 0) || (v.isBool() && !v.toBool());
}

// The boot controller's getter where it has one, else the consent variable by the same rule.
template <class Boot>
bool fundingChoice(const Boot& boot) {
    // This has to be a template: only for a dependent type does a missing getter make the requires
    // test false instead of failing to compile.
    if constexpr (requires { boot.isFundingChoice(); })
        return boot.isFundingChoice();
    else
        return consentFlag("int_fundingchoice");
}
template <class Boot>
bool skipFundingChoice(const Boot& boot) {
    if constexpr (requires { boot.isSkipFundingChoice(); })
        return boot.isSkipFundingChoice();
    else
        return consentFlag("int_skip_fundingchoice");
}

// The advert network's published sample units, for test mode.
struct SampleUnits {
    const char *interstitial, *banner, *rewarded, *rewardedInterstitial;
};
constexpr SampleUnits kAndroidSamples{
    "ca-app-pub-3940256099942544/1033173712", "ca-app-pub-3940256099942544/6300978111",
    "ca-app-pub-3940256099942544/5224354917", "ca-app-pub-3940256099942544/5354046379"};
constexpr SampleUnits kIosSamples{
    "ca-app-pub-3940256099942544/4411468910", "ca-app-pub-3940256099942544/2934735716",
    "ca-app-pub-3940256099942544/1712485313", "ca-app-pub-3940256099942544/6978759866"};

// The match is exact, so a different case or an empty text ends as UNSPECIFIED.
std::string mappedRating(const std::string& text) {
    for (const std::string* r : {&Rating::T, &Rating::PG, &Rating::G, &Rating::MA})
        if (text == *r) return *r;
    return Rating::UNSPECIFIED;
}

}  // namespace

bool& AdMobAsV3::rewardOverwriteByInterstitial() {
    return classState().rewardOverwriteByInterstitial;
}

int& AdMobAsV3::interstialShowedUp() {
    return classState().interstialShowedUp;
}

const std::vector<std::string>& AdMobAsV3::testDevices() {
    static const std::vector<std::string> ids{"4F1C2A7E9B3D4C2A8E6F0B1D3C5A7E90",
                                              "9D3E5B7A1C2F4E6A8B0C2D4E6F8A1B3C",
                                              "2c7e9a1b3d5f4e6a8c0b2d4f6a8e1c3b"};
    return ids;
}

// --- construction and the wait for consent

AdMobAsV3::AdMobAsV3(rt::Stage* stage, const std::string& androidBannerId,
                     const std::string& androidInterstitialId, const std::string& iosBannerId,
                     const std::string& iosInterstitialId, double, double, bool, bool testEnabled,
                     bool preloadInterstital, const std::string& ios_app_id,
                     const std::string& androidRewardId, const std::string& iosRewardId,
                     const std::string& androidRewardIntId, const std::string& iosRewardIntId)
    : stage_(stage),
      stageWidth_(stage->stageWidth()),
      stageHeight_(stage->stageHeight()),
      iosAppId_(ios_app_id),
      preloadInterstitial_(preloadInterstital) {
    // Anything that does not name iOS takes the Android ids. The stage must not be null, as its
    // size has already been read in the initialisers.
    bool ios = rt::Capabilities::manufacturer().find("iOS") != std::string::npos;
    // The rewarded kind is fixed here; changing the shared flag later does not affect this object.
    if (rewardOverwriteByInterstitial()) rewardKind_ = AdKind::RewardedInterstitial;
    if (testEnabled) {
        log("AdMobAsV3 TESTS IDS ENABLED");
        const SampleUnits& s = ios ? kIosSamples : kAndroidSamples;
        interstitialId_ = s.interstitial;
        bannerId_ = s.banner;
        rewardIntId_ = s.rewardedInterstitial;
        rewardId_ = rewardOverwriteByInterstitial() ? s.rewardedInterstitial : s.rewarded;
    } else {
        interstitialId_ = ios ? iosInterstitialId : androidInterstitialId;
        bannerId_ = ios ? iosBannerId : androidBannerId;
        rewardId_ = ios ? iosRewardId : androidRewardId;
        rewardIntId_ = ios ? iosRewardIntId : androidRewardIntId;
    }
    // Without support there is no wait for consent and no initialisation: the loads return at once
    // and each show request is answered with a failure, or at the next activation if paused.
    supported_ = ads().isSupported();
    if (!supported_) {
        log("AdMob is not supported on this platform.");
        return;
    }
    // An id that fails the test becomes empty, and the later steps read an empty id as "no adverts
    // of this kind".
    interstitialId_ = usableUnit(interstitialId_, "interstitial");
    rewardId_ = usableUnit(rewardId_, "rewarded");
    ads().setAdvertPlatform("AdMob");
    // Consent that is already there sends no further event to wait for, so initialising starts at
    // once; otherwise it starts with CONSENT_ACQUIRE.
    if (BootUp::created() && BootUp::instance().isInit())
        consentAcquired();
    else if (BootUp::created())
        BootUp::instance().on(BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::consentAcquired);
}

AdMobAsV3::~AdMobAsV3() = default;

rt::DisplayObject* AdMobAsV3::root() const {
    return BootUp::created() ? BootUp::instance().root() : nullptr;
}

void AdMobAsV3::consentAcquired() {
    // A latch that is not reset: a second call would initialise the network twice and double the
    // listeners.
    if (initialising_) return;
    initialising_ = true;
    if (BootUp::created()) {
        log(std::string("isIBA: ") + (BootUp::instance().isIBA() ? "true" : "false"));
        BootUp::instance().off(BootUp::CONSENT_ACQUIRE, this, &AdMobAsV3::consentAcquired);
    }
    log("consent acquired: initialising");
    // Subscribed before the call, so that an answer given during initialise() is heard as well.
    ads().on(rt::platform::Adverts::INITIALISED, this, &AdMobAsV3::initialised);
    ads().initialise();
    auto& app = rt::platform::app();
    app.on(rt::Event::DEACTIVATE, this, &AdMobAsV3::onDeactivate);
    app.on(rt::Event::EXITING, this, &AdMobAsV3::onExiting);
    app.on(rt::Event::ACTIVATE, this, &AdMobAsV3::onActivate);
}

// Until this runs, interstitial_ and reward_ are null, which the load and show methods take as
// "nothing loaded". The listeners are hooked before the first load so that its result cannot be
// missed. The interstitial is loaded ahead only when asked for; the rewarded advert is loaded
// ahead in any case.
void AdMobAsV3::initialised() {
    ads().off(rt::platform::Adverts::INITIALISED, this, &AdMobAsV3::initialised);
    ready_ = true;
    log("initialised");
    if (ads().isKindSupported(AdKind::Interstitial) && !interstitialId_.empty()) {
        interstitial_ = ads().createAd(AdKind::Interstitial, interstitialId_);
        hookInterstitial();
        if (preloadInterstitial_) loadInterstitialAd(false, 0, true);
    }
    if (!rewardId_.empty() && ads().isKindSupported(rewardKind_)) {
        reward_ = ads().createAd(rewardKind_, rewardId_);
        hookRewarded();
        rewardVideoLoadNewOne();
    }
}

void AdMobAsV3::hookInterstitial() {
    interstitial_->on(AdObject::LOADED, this, &AdMobAsV3::onInterstitialLoaded);
    interstitial_->on(AdObject::FAILED_TO_LOAD, this, &AdMobAsV3::onInterstitialFailedToLoad);
    interstitial_->on(AdObject::SHOWN, this, &AdMobAsV3::onInterstitialShown);
    interstitial_->on(AdObject::FAILED_TO_SHOW, this, &AdMobAsV3::onInterstitialFailedToShow);
    interstitial_->on(AdObject::DISMISSED, this, &AdMobAsV3::onInterstitialDismissed);
}

void AdMobAsV3::hookRewarded() {
    reward_->on(AdObject::LOADED, this, &AdMobAsV3::onRewardLoaded);
    reward_->on(AdObject::FAILED_TO_LOAD, this, &AdMobAsV3::onRewardFailedToLoad);
    reward_->on(AdObject::SHOWN, this, &AdMobAsV3::onRewardShown);
    reward_->on(AdObject::REWARD, this, &AdMobAsV3::onRewardEarned);
    reward_->on(AdObject::FAILED_TO_SHOW, this, &AdMobAsV3::onRewardFailedToShow);
    reward_->on(AdObject::DISMISSED, this, &AdMobAsV3::onRewardDismissed);
}

// --- loads

void AdMobAsV3::loadInterstitialAd(bool autoDisplay, int maxDelaySecond, bool) {
    if (!supported_) return;  // inert for the run
    if (!ads().isKindSupported(AdKind::Interstitial)) {
        log("Interstitials Ad not supported");
        // Sent with request 0 and not through answerFailed(): a failed load does not close an open
        // show request, which gets its own answer later.
        send(FAILED_LOAD, KIND_INTERSTITIAL, 0, "interstitials are not supported");
        return;
    }
    if (interstialShowedUp() >= interstialShowedUpMax) {
        log("reached Maximum Interstitial Limit");
        send(FAILED_LOAD, KIND_INTERSTITIAL, 0, "the run's interstitials are used up");
        return;
    }
    // At timer 5000 with a delay of 10 seconds the deadline is 15000; a negative delay counts as
    // 0. It is set before the null check, so a load that starts after initialising can still meet
    // it.
    if (autoDisplay) autoDisplayUntil_ = rt::getTimer() + 1000.0 * std::max(0, maxDelaySecond);
    if (!interstitial_) return;  // the network has not finished initialising
    if (showAds && interstitial_->isLoaded()) return;
    if (interstitial_->isLoading()) return;  // one load in flight is enough
    // A load that throws becomes a FAILED_LOAD event, so the caller has no exception to handle.
    try {
        interstitial_->load(buildAdRequest());
    } catch (const std::exception& e) {
        log(std::string("interstitial load refused: ") + e.what());
        send(FAILED_LOAD, KIND_INTERSTITIAL, 0, "the interstitial could not be loaded");
    }
}

void AdMobAsV3::rewardVideoLoadNewOne() {
    // rewardAdLoaded_ blocks further loads until the advert is shown, fails to show or is
    // dismissed. A handler that forgot to clear it would end rewarded adverts for the run.
    if (rewardAdLoaded_ || !reward_ || rewardId_.empty()) return;
    // One load in flight at most, and none under the advert that shows: its reward is still to come.
    if (reward_->isLoading() || reward_->isShowing()) return;
    try {
        reward_->load(buildAdRequest());
    } catch (const std::exception& e) {
        log(std::string("reward load refused: ") + e.what());
    }
}

void AdMobAsV3::reloadAdverts() {
    loadInterstitialAd(false, 0, true);
    rewardVideoLoadNewOne();
}

AdConsent AdMobAsV3::consentNow() {
    AdConsent c;
    // With no boot controller there is nothing to read, and the defaults of AdConsent apply.
    if (!BootUp::created()) return c;
    const BootUp& boot = BootUp::instance();
    // All three must have been set to 0: with two at 0 and the third unset the player still counts
    // as a child.
    c.ofAge = setToZero("int_coppa") && setToZero("int_coppa_eu") && setToZero("int_coppa_wr");
    c.isIBA = boot.isIBA();
    c.isCoppa = boot.isCoppa();
    c.isCoppaEU = boot.isCoppaEU();
    c.isCoppaWR = boot.isCoppaWR();
    c.isFundingChoice = fundingChoice(boot);
    c.isSkipFundingChoice = skipFundingChoice(boot);
    c.contentRating = boot.getContentRating();
    c.personalisedRefused = AdvertConsent::personalisedAdsRefused();
    return c;
}

AdRequestSetup AdMobAsV3::requestSetup(const AdConsent& consent, rt::platform::RequestConfiguration current,
                                       std::string& contentRating) {
    // contentRating is both input and output: an empty rating in the consent keeps the last one
    // known, and a new one is remembered for later requests.
    if (!consent.contentRating.empty() && consent.contentRating != contentRating)
        contentRating = consent.contentRating;
    AdRequestSetup s;
    s.config = std::move(current);
    s.config.maxAdContentRating = mappedRating(contentRating);
    // The first matching branch decides, so the order carries the priority, with the child's case
    // on top: a rating of MA still becomes G there. In the last branch, no interest-based consent
    // with a funding choice stays personalised, unless that choice was skipped or the person
    // refused.
    if (!consent.ofAge) {
        // A child's load, whatever the consent values say.
        s.config.maxAdContentRating = Rating::G;
        s.config.tagForUnderAgeOfConsent = true;
        s.config.tagForChildDirectedTreatment = true;
        s.nonPersonalised = true;
    } else if (consent.isCoppaEU) {
        s.config.tagForUnderAgeOfConsent = true;
    } else if (consent.isCoppa) {
        s.config.tagForChildDirectedTreatment = true;
    } else if (consent.isCoppaWR) {
        s.nonPersonalised = true;
    } else if (consent.personalisedRefused ||
               (!consent.isIBA && (!consent.isFundingChoice || consent.isSkipFundingChoice))) {
        // The person's refusal in the form holds over the description's interest-based flag.
        s.nonPersonalised = true;
    }
    s.config.testDeviceIds = testDevices();
    return s;
}

// Called right before each load, so a change of consent takes effect with the next advert loaded.
// Rating, tags and test devices go into the network's shared configuration, which must be set
// before the load; only the non-personalised mark travels in the request.
rt::platform::AdRequest AdMobAsV3::buildAdRequest() {
    AdRequestSetup s = requestSetup(consentNow(), ads().requestConfiguration(), contentRating_);
    ads().setRequestConfiguration(s.config);
    rt::platform::AdRequest request;
    request.nonPersonalised = s.nonPersonalised;
    return request;
}

// --- banner

void AdMobAsV3::destroyAd() {
    // Only announces that the banner should go; the work is left to whoever listens.
    rt::Event e(DESTROY_BANNER);
    dispatchEvent(e);
}

void AdMobAsV3::setVisibility(bool visibility) {
    bannerVisible_ = visibility;
    log(std::string("banner ") + (visibility ? "shown" : "hidden") + ": no banner loaded");
}

// --- events

void AdMobAsV3::send(const std::string& type, const std::string& kind, int request, const std::string& why) {
    // Request 0 means that the event belongs to no show request, as with the results of loads.
    log("sent " + type + " (" + kind + ", " +
        (request ? "request " + std::to_string(request) : "no request") + ")");
    rt::Event e(type);
    e.data = rt::Value::object({{"kind", kind}, {"request", request}, {"why", why}});
    dispatchEvent(e);
}

// Ends the open request of the kind with FAILED_LOAD. The request is closed before the event,
// so a caller that asks again from its handler makes a new request.
int AdMobAsV3::answerFailed(const std::string& kind, const std::string& why) {
    // Any kind other than the interstitial is taken as rewarded. The number returned is the one
    // just closed, or 0 if none was open.
    int& open = kind == KIND_INTERSTITIAL ? interstitialRequest_ : rewardRequest_;
    int request = std::exchange(open, 0);
    log(kind + " not shown: " + why);
    // Stored before the event, so a handler can already read the reason.
    lastFailure_ = why;
    send(FAILED_LOAD, kind, request, why);
    return request;
}

bool AdMobAsV3::soonAfterActivation(double delay) const {
    // The limit itself still counts as soon: with a delay of 2000, an activation 2000 ms ago
    // blocks and one 2001 ms ago does not.
    return !(rt::getTimer() - timerLastActivate > delay);
}

int AdMobAsV3::nextRequest(const std::string& kind) const {
    // Foretells the number the next show call will return. A show call can send its failure before
    // it returns, so a caller that matches events by number needs it beforehand. Both kinds draw
    // on one counter: after request 4, with none open, the answer is 5; with 3 open for the kind
    // it is 3.
    int open = kind == KIND_INTERSTITIAL ? interstitialRequest_ : rewardRequest_;
    return open ? open : requests_ + 1;
}

// --- interstitial

int AdMobAsV3::showInterstitialAd(bool displayLoadMc) {
    // One interstitial at a time: a request made while another is under way joins it, and its
    // one answer ends both waits.
    if (interstitialRequest_) {
        log("interstitial asked for again: joins the request under way");
        return interstitialRequest_;
    }
    int request = interstitialRequest_ = ++requests_;
    // The request stays open without an answer; the flag makes onActivate() end it.
    if (!showAds) {
        log("paused: no interstitial until the next activation");
        interstitialPaused_ = true;
        return request;
    }
    if (!supported_ || interstitialId_.empty() || !ads().isKindSupported(AdKind::Interstitial)) {
        log("Interstitials not supported");
        answerFailed(KIND_INTERSTITIAL, "interstitials are not supported");
        return request;
    }
    // Listeners are told to drop the banner before a full-screen advert can appear.
    destroyAd();
    // A failed load is tried again now, while the loading clip waits.
    if (interstitial_ && !interstitial_->isLoaded()) loadInterstitialAd(false, 0, true);
    if (!displayLoadMc) {
        // Nothing is waited for here: a load started just above will hardly be done, so the
        // request succeeds only with an advert already loaded.
        endOfLoadingWait(false);
        return request;
    }
    frameLoaded_ = 0;
    percentage_ = 0;
    loadingBar_.reset();
    rt::absorb([&] {
        auto clip = std::dynamic_pointer_cast<rt::MovieClip>(
            rt::Runtime::current().library().create(LOADING_SYMBOL, LOADING_NAME));
        // Thrown inside the absorbed block: a missing loading clip must not break the request,
        // which is then decided without a wait.
        if (!clip) throw rt::TypeError("the library's " + LOADING_SYMBOL + " is not a clip");
        loadingMc = clip;
        clip->setX(0);
        clip->setY(0);
        clip->setWidth(stageWidth_);
        clip->setHeight(stageHeight_);
        stage_->addChild(clip);
        // A clip without this bar still serves for the wait; it only shows no progress.
        if (auto bar = rt::child(rt::child(clip.get(), "progress_bar").get(), "bar")) {
            bar->setScaleX(0);
            loadingBar_ = bar;
        }
        // Keyed, so that endOfLoadingWait() can remove the lambda by the same key.
        clip->addEventListener(rt::Event::ENTER_FRAME, rt::ListenerId::keyed("loadingWait", this),
                               [this](rt::Event&) { loadingFrame(); });
    });
    if (!loadingMc) endOfLoadingWait(false);  // no clip to wait on: decide now
    return request;
}

// The loading wait: three seconds' worth of counted frames; frames in the background do not count.
void AdMobAsV3::loadingFrame() {
    // At 30 frames a second and 3 seconds the wait is 90 frames: frame 45 puts the bar at half,
    // and frame 90 reaches 100 and ends it. A slower real frame rate makes the wait longer.
    double length = stage_->frameRate() * LOADING_SECONDS;
    if (!deactivateMode) frameLoaded_ += 1;
    percentage_ = frameLoaded_ / length;
    if (auto bar = loadingBar_.lock()) bar->setScaleX(percentage_);
    if (std::floor(percentage_ * 100) >= 100) endOfLoadingWait(true);
}

// The end of the loading wait (or, without the loading clip, the request itself): the
// interstitial shows when it is loaded, adverts are not paused and the last activation is more
// than 2000 ms ago; otherwise the request fails.
void AdMobAsV3::endOfLoadingWait(bool afterWait) {
    // Held in a local, because a handler of the failure event below may start a new request and
    // put another clip in loadingMc.
    auto clip = loadingMc;
    if (clip) clip->removeEventListener(rt::Event::ENTER_FRAME, rt::ListenerId::keyed("loadingWait", this));
    bool loaded = interstitial_ && interstitial_->isLoaded();
    bool soon = soonAfterActivation(ACTIVATE_TIME_DELAY);
    bool capped = interstialShowedUp() >= interstialShowedUpMax;
    if (loaded && showAds && !soon && !capped) {
        // Held before the show, and released when the advert is dismissed or fails to show. The
        // request stays open until then as well.
        showingBusy_.hold(root());
        int shown = ++interstialShowedUp();
        log("interstitial " + std::to_string(shown) + " shown");
        interstitial_->show();  // every show counts, also one that then fails
        return;
    }
    // Several causes can hold at once, and the first in this order is reported: an advert that is
    // missing shortly after an activation is reported as "too soon".
    int request = answerFailed(KIND_INTERSTITIAL, capped     ? "the run's interstitials are used up"
                                                  : !showAds ? "paused"
                                                  : soon     ? "too soon after an activation"
                                                             : "no interstitial loaded");
    if (!afterWait) return;
    // The request is already closed, so its number comes from answerFailed() and not from the
    // field.
    send(TIMER_ENDED, KIND_INTERSTITIAL, request);
    // A handler of the two events may have taken the clip off the stage already.
    if (clip && clip->stage()) fadeLoadingThenClose(clip, nullptr);
}

// Every fade and timer below works on the clip and cover of its own request, so that a late
// one never touches a newer request's loading clip.
void AdMobAsV3::fadeLoadingThenClose(const rt::Ref<rt::MovieClip>& clip, const rt::Ref<rt::Shape>& cover) {
    rt::TweenOptions o;
    // The field is in milliseconds, as the timer in onInterstitialDismissed() uses it; the tween
    // takes its delay in seconds.
    o.delay = transitionStartDelay_ / 1000;
    o.ease = rt::Eases::linear();
    // The weak reference lets the object go while the fade runs; the clip and the cover are held
    // by the lambda until the fade is done.
    rt::WeakRef<AdMobAsV3> self = this->self<AdMobAsV3>();
    o.onComplete = [self, clip, cover] {
        if (auto me = self.lock()) me->closeMcLoading(clip, cover);
    };
    rt::Tween::to(clip, transitionDelay_, {{"alpha", 0}}, std::move(o));
}

// The close: the request's loading clip goes at once, its black cover fades out 900 ms later.
// Running it again for the same request changes nothing more.
void AdMobAsV3::closeMcLoading(const rt::Ref<rt::MovieClip>& clip, const rt::Ref<rt::Shape>& cover) {
    if (clip && clip->parent()) clip->parent()->removeChild(clip);
    // Cleared only if it is still this request's clip; a newer request may have stored its own.
    if (clip && loadingMc == clip) loadingMc.reset();
    if (cover && cover->stage()) fadeOutAndRemove(cover);
}

void AdMobAsV3::fadeOutAndRemove(const rt::Ref<rt::DisplayObject>& obj) {
    rt::TweenOptions o;
    o.delay = transitionStartDelay_ / 1000;
    o.ease = rt::Eases::linear();
    o.onComplete = [obj] {
        if (obj->parent()) obj->parent()->removeChild(obj);
    };
    rt::Tween::to(obj, transitionDelay_, {{"alpha", 0}}, std::move(o));
}

void AdMobAsV3::onInterstitialLoaded() {
    log("loaded: interstitial");
    // -1 stands for no deadline. With one at 15000, a load done at 14000 shows and one done at
    // 15001 does not. An open request is left to its own loading wait, which will find the advert
    // loaded.
    if (autoDisplayUntil_ >= 0 && rt::getTimer() <= autoDisplayUntil_ && !interstitialRequest_) {
        // Cleared first, so one automatic display is made for each call that asked for it.
        autoDisplayUntil_ = -1;
        showInterstitialAd(false);
    }
}

void AdMobAsV3::onInterstitialFailedToLoad(rt::Event& e) {
    // An open request is not ended here: the end of its loading wait finds no advert and answers
    // it.
    log("interstitial failed to load: " + e.data.get("message").toString());
}

void AdMobAsV3::onInterstitialShown() {
    send(SCREEN_PRESENTED, KIND_INTERSTITIAL, interstitialRequest_);
    // A black cover over the whole stage, lying above the loading clip, hides the game when the
    // advert closes until the fades are through.
    transitionRec_ = rt::make<rt::Shape>();
    transitionRec_->setName("transitionRec");
    transitionRec_->graphics().beginFill(0x000000);
    transitionRec_->graphics().drawRect(0, 0, stage_->stageWidth(), stage_->stageHeight());
    transitionRec_->graphics().endFill();
    stage_->addChild(transitionRec_);
    // Only these parts are hidden; the clip itself stays for the fade after the dismissal.
    if (loadingMc)
        for (const char* part : {"loading", "wait", "progress_bar"})
            if (auto c = rt::child(loadingMc.get(), part)) c->setVisible(false);
}

void AdMobAsV3::onInterstitialFailedToShow() {
    // Released before the answer goes out, so that handlers no longer find the game held for this
    // advert.
    showingBusy_.release();
    auto clip = loadingMc;
    answerFailed(KIND_INTERSTITIAL, "the interstitial failed to show");
    // No fade here, as no advert was on show; the clip goes at once.
    if (clip && clip->parent()) clip->parent()->removeChild(clip);
    if (clip && loadingMc == clip) loadingMc.reset();
}

void AdMobAsV3::onInterstitialDismissed() {
    showingBusy_.release();
    // Both are taken before the event, since a handler may ask again and replace the fields.
    auto clip = loadingMc;
    auto cover = transitionRec_;
    // The exchange closes the request and still passes its number on, so an ask from the handler
    // opens a new one.
    send(SCREEN_DISMISSED, KIND_INTERSTITIAL, std::exchange(interstitialRequest_, 0));
    if (preloadInterstitial_) {
        // The advert may have deactivated the app and so cleared this flag; the next advert needs
        // it on.
        showAds = true;
        loadInterstitialAd(false, 0, true);
    }
    if (clip && clip->stage()) {
        fadeLoadingThenClose(clip, cover);
        // The clean-up comes even if the end of the fade is never reported.
        rt::WeakRef<AdMobAsV3> self = this->self<AdMobAsV3>();
        // Runs two seconds after the fade's start delay. The close may run a second time, as it
        // checks that the clip and the cover are still in place.
        timerBlackScreen = rt::Runtime::current().clock().setTimeout(
            [self, clip, cover] {
                if (auto me = self.lock()) me->closeMcLoading(clip, cover);
            },
            transitionStartDelay_ + 2000, this);
    } else if (cover && cover->stage()) {
        // Without a loading clip there is only the cover to fade.
        fadeOutAndRemove(cover);
    }
}

// --- rewarded

int AdMobAsV3::showRewardAd() {
    // Unlike the interstitial there is no loading clip, no wait and no limit per run: the request
    // is decided within this call, or at the next activation if paused.
    if (rewardRequest_) {
        log("rewarded advert asked for again: joins the request under way");
        return rewardRequest_;
    }
    int request = rewardRequest_ = ++requests_;
    if (!showAds) {
        log("paused: no rewarded advert until the next activation");
        rewardPaused_ = true;
        return request;
    }
    if (!supported_ || rewardId_.empty() || !ads().isKindSupported(rewardKind_)) {
        log("Reward Interstitial Ad not supported");
        rewardReceived_ = false;
        answerFailed(KIND_REWARDED, "rewarded adverts are not supported");
        return request;
    }
    bool soon = soonAfterActivation(ACTIVATE_TIME_DELAY_REWARD);
    if (reward_ && reward_->isLoaded() && showAds && !soon) {
        // The request stays open while the advert is on show; onRewardDismissed() or
        // onRewardFailedToShow() closes it.
        reward_->show();
        return request;
    }
    rewardReceived_ = false;
    answerFailed(KIND_REWARDED, soon ? "too soon after an activation" : "no rewarded advert loaded");
    auto& net = rt::platform::network();
    // The notice needs a definite report that the network is out of reach; where this cannot be
    // told, none is shown.
    if (net.isSupported() && !net.isReachable()) NNetwork::showOn(stage_);
    // A failed load is tried again now, for the next request.
    rewardVideoLoadNewOne();
    return request;
}

void AdMobAsV3::onRewardLoaded() {
    rewardAdLoaded_ = true;
    send(REWARDED_RECEIVED, KIND_REWARDED, 0);
}

void AdMobAsV3::onRewardFailedToLoad(rt::Event& e) {
    log("rewarded advert failed to load: " + e.data.get("message").toString());
    if (!rewardRequest_) rewardReceived_ = false;  // a reward of the advert under way still counts
    lastFailure_ = "the rewarded advert failed to load";
    // Request 0 again: an open request is not closed by a failed load.
    send(FAILED_LOAD, KIND_REWARDED, 0, lastFailure_);
}

void AdMobAsV3::onRewardShown() {
    send(REWARDED_OPENED, KIND_REWARDED, rewardRequest_);
    // Starts each showing without a reward, so that one earned earlier is not counted for this
    // advert.
    rewardReceived_ = false;
    rewardAdLoaded_ = false;
}

void AdMobAsV3::onRewardEarned(rt::Event& e) {
    log("reward earned: " + e.data.get("amount").toString() + " " + e.data.get("type").toString());
    rewardReceived_ = true;
    // The request is only read here, not closed: the dismissal that follows sends REWARDED_CLOSED
    // with the same number.
    send(REWARDED_REWARDED, KIND_REWARDED, rewardRequest_);
}

void AdMobAsV3::onRewardFailedToShow() {
    rewardReceived_ = false;
    rewardAdLoaded_ = false;  // a failed show uses the advert up: the next load must not be refused
    answerFailed(KIND_REWARDED, "the rewarded advert failed to show");
}

void AdMobAsV3::onRewardDismissed() {
    send(REWARDED_CLOSED, KIND_REWARDED, std::exchange(rewardRequest_, 0));
    // Both this flag and showAds must be set right before the reload: with the flag still on,
    // rewardVideoLoadNewOne() would return at once.
    rewardAdLoaded_ = false;
    showAds = true;
    rewardVideoLoadNewOne();
}

// --- lifecycle

void AdMobAsV3::onDeactivate() {
    showAds = false;
    // Stops the frame count of the loading wait, so the wait does not run out in the background.
    deactivateMode = true;
}

void AdMobAsV3::onExiting() {
    showAds = false;
}

void AdMobAsV3::onActivate() {
    // Taken before any event goes out: a handler that asks for an advert at once is then refused
    // as too soon after the activation.
    timerLastActivate = rt::getTimer();
    showAds = true;
    deactivateMode = false;
    rt::Event on(ACTIVATE_ON);
    dispatchEvent(on);
    log("sent " + ACTIVATE_ON + " (activation " + std::to_string(++activations_) + ")");
    // Requests made while paused end now: their callers must not wait for good.
    if (std::exchange(interstitialPaused_, false)) answerFailed(KIND_INTERSTITIAL, "asked for while paused");
    // The flag is cleared before the answer, so a request made from its handler is not taken for a
    // paused one. Paused requests are failed and not shown late; the caller has to ask again.
    if (std::exchange(rewardPaused_, false)) answerFailed(KIND_REWARDED, "asked for while paused");
}

}  // namespace game
