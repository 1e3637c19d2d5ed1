/*
 * Simulates an advert network and its consent form, with outcomes taken from the device settings
 * or given by a script. Calls write a trace line and report their results as events sent through
 * deliver(). An advert goes from load() to show() to close(), and Adverts holds the one being
 * shown, so a second cannot show at the same time. Consent goes through requestUpdate(),
 * loadForm() and showForm() in that order, and dismissForm() stores the answer. This state belongs
 * to the current runtime.
 */
#include "runtime/platform/Adverts.h"

#include <memory>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Deliver.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/JsonFile.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/Overlay.h"
#include "runtime/platform/Preferences.h"

namespace rt::platform {

namespace {

// One per runtime, so adverts, consent and script queues do not carry over from one runtime to
// another. consentFile stays null until the consent status is first needed.
struct AdState {
    Ref<Adverts> ads = std::make_shared<Adverts>();
    Ref<ConsentInformation> consent = std::make_shared<ConsentInformation>();
    std::unique_ptr<JsonFile> consentFile;
};

AdState& st() {
    return Runtime::current().state<AdState>();
}

Event eventWith(const std::string& type, Value data) {
    Event e(type);
    e.data = std::move(data);
    return e;
}

Value errorData(int code, const std::string& message) {
    return Value::object({{"errorCode", code}, {"message", message}});
}

// Three states for the trace: "-" means the tag was never set, which differs from a set "0".
std::string tag(const std::optional<bool>& t) {
    return t ? (*t ? "1" : "0") : "-";
}

}  // namespace

std::string adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::RewardedInterstitial:
            return "rewardedInterstitial";
    }
    // Reached only by a value outside the enumerators.
    return "interstitial";
}

Adverts& ads() {
    return *st().ads;
}

// --- Adverts

bool Adverts::isSupported() const {
    return device().ads.supported;
}

bool Adverts::isKindSupported(AdKind kind) const {
    const auto& a = device().ads;
    // The general switch overrides the switches of the single kinds.
    if (!a.supported) return false;
    switch (kind) {
        case AdKind::Interstitial:
            return a.interstitial;
        case AdKind::Rewarded:
            return a.rewarded;
        case AdKind::RewardedInterstitial:
            return a.rewardedInterstitial;
    }
    return false;
}

void Adverts::setAdvertPlatform(const std::string& name) {
    rt::trace("@ad platform " + name);
}

void Adverts::initialise() {
    rt::trace("@ad init");
    // Without support the call ends after its trace line, and INITIALISED never follows.
    if (!isSupported()) return;
    deliver(
        device().ads.initDelayMs,
        [this] {
            initialised_ = true;
            rt::trace("@ad initialised");
            dispatchEvent(Event(INITIALISED));
        },
        this);
}

void Adverts::setRequestConfiguration(const RequestConfiguration& config) {
    // Replaces the whole configuration: a field left unset clears what an earlier call had set.
    // The trace gives the number of test devices, not their ids.
    config_ = config;
    rt::trace("@ad config rating=" + (config.maxAdContentRating.empty() ? "-" : config.maxAdContentRating) +
              " underAge=" + tag(config.tagForUnderAgeOfConsent) +
              " childDirected=" + tag(config.tagForChildDirectedTreatment) +
              " testDevices=" + std::to_string(config.testDeviceIds.size()));
}

// Neither kind nor unit id is checked here; a bad one shows up as FAILED_TO_LOAD after load(). The
// advert must be owned by a shared pointer because show() calls shared_from_this().
Ref<AdObject> Adverts::createAd(AdKind kind, const std::string& unitId) {
    rt::trace("@ad create " + adKindName(kind) + " " + unitId);
    return std::make_shared<AdObject>(kind, unitId);
}

// Outcomes are used in the order given, one for each load that gets as far as the fill decision.
// "nofill" and "fail" make that load fail; other words let it succeed.
void Adverts::scriptLoadOutcome(const std::string& outcome) {
    rt::trace("@ad next " + outcome);
    loadOutcomes_.push_back(outcome);
}

void Adverts::scriptShownAction(const std::string& action) {
    auto shown = showing();
    if (!shown) {
        // No advert is up: the next one that shows does it.
        rt::trace("@ad next " + action);
        shownActions_.push_back(action);
        return;
    }
    // "reward" leaves the advert up. "close" ends it as watched to the end, and other words end it
    // as broken off.
    if (action == "reward")
        shown->grantReward();
    else
        shown->close(action == "close");
}

// --- AdObject

std::string AdObject::describe() const {
    return adKindName(kind_) + " " + unit_;
}

// Can be called again while a load is running: the newer one takes over and the older one ends
// without an event. loaded_ is not touched, so an advert loaded earlier can still be shown until
// the new load finishes.
void AdObject::load(const AdRequest& request) {
    npa_ = request.nonPersonalised;
    const auto& cfg = ads().requestConfiguration();
    rt::trace("@ad load " + describe() + " npa=" + (npa_ ? "1" : "0") +
              " rating=" + (cfg.maxAdContentRating.empty() ? "-" : cfg.maxAdContentRating));
    if (destroyed_) throw Error("the advert was destroyed: " + describe());
    uint64_t gen = ++generation_;
    loading_ = gen;
    deliver(
        device().ads.loadDelayMs, [this, gen] { finishLoad(gen); }, this);
}

// Decides the outcome when the delay is over, so the network state and settings of that moment
// count, not those at load().
void AdObject::finishLoad(uint64_t gen) {
    if (gen != generation_ || destroyed_) return;  // a newer load replaced this one
    loading_ = 0;
    auto& net = ads();
    // -1 stands for no failure, because 0 is itself an error code, as show() uses it for an
    // internal error.
    int code = -1;
    std::string message;
    // Requests that never reach the network leave the script's next outcome for a later load.
    if (!network().isReachable())
        code = ERROR_NETWORK, message = "Network error.";
    else if (!net.isKindSupported(kind_))
        code = ERROR_INVALID_REQUEST, message = "Ad kind not supported.";
    else if (!isAdUnitId(unit_))
        code = ERROR_INVALID_REQUEST, message = "Invalid ad unit id.";
    if (code < 0) {
        // The device setting is the default and a queued outcome overrides it once: with fill on
        // and "nofill" queued, the first load fails and the next one succeeds.
        std::string outcome = device().ads.fill ? "fill" : "nofill";
        if (!net.loadOutcomes_.empty()) {
            outcome = net.loadOutcomes_.front();
            net.loadOutcomes_.pop_front();
        }
        if (outcome == "nofill")
            code = ERROR_NO_FILL, message = "No fill.";
        else if (outcome == "fail")
            code = ERROR_INTERNAL, message = "Internal error.";
    }
    if (code >= 0) {
        // A failed reload also takes away an advert that was loaded before.
        loaded_ = false;
        rt::trace("@ad failed-to-load " + describe() + " " + std::to_string(code) + " " + message);
        dispatchEvent(eventWith(FAILED_TO_LOAD, errorData(code, message)));
        return;
    }
    loaded_ = true;
    rt::trace("@ad loaded " + describe());
    dispatchEvent(Event(LOADED));
}

// Uses up the loaded advert: a further showing needs a new load(). Failures are reported through
// FAILED_TO_SHOW, not thrown.
void AdObject::show() {
    rt::trace("@ad show " + describe());
    auto& net = ads();
    // Refused here, the advert keeps its loaded state, so one blocked by another advert on screen
    // can be shown after that one closes.
    if (!loaded_ || destroyed_ || showing_ || net.showing()) {
        rt::trace("@ad failed-to-show " + describe() + " not ready");
        deliver(
            0, [this] { dispatchEvent(eventWith(FAILED_TO_SHOW, errorData(4, "The ad is not ready."))); },
            this);
        return;
    }
    // Cleared before the showFails test, so a showing that fails this way uses up the advert too.
    loaded_ = false;
    if (device().ads.showFails) {
        rt::trace("@ad failed-to-show " + describe() + " internal error");
        deliver(
            0, [this] { dispatchEvent(eventWith(FAILED_TO_SHOW, errorData(0, "Internal error."))); }, this);
        return;
    }
    showing_ = true;
    rewarded_ = false;
    // Numbers this showing, so that the auto-close timer below can tell it from a later one.
    uint64_t shownGen = ++shows_;
    // This reference keeps the advert alive while it is on screen, even if the game drops its own.
    net.showing_ = std::static_pointer_cast<AdObject>(shared_from_this());
    rt::trace("@ad shown " + describe());
    // Queued before the script's actions run below, ahead of the REWARD and DISMISSED they may
    // add.
    deliver(
        0,
        [this] {
            dispatchEvent(Event(SHOWN));
            // The advert is the system's screen, above whatever the game's handlers just put up.
            if (overlay_ && overlay_->parent()) overlay_->parent()->addChild(overlay_);
        },
        this);
    if (device().ads.deactivateWhileShown) deliver(0, [] { app().deactivate(); });

    if (!Runtime::current().headless()) {
        std::vector<OverlayButton> buttons;
        if (rewardedKind()) buttons.push_back({"Watch to the end", [this] { close(true); }});
        // Closing a rewarded kind early counts as broken off and earns nothing; an interstitial
        // has nothing to earn, so its close counts as completed.
        buttons.push_back({"Close", [this] { close(!rewardedKind()); }});
        overlay_ =
            showOverlay("Advertisement", "A simulated " + adKindName(kind_) + " advert", std::move(buttons));
    }
    // Actions the script gave before this advert showed.
    while (!net.shownActions_.empty() && showing_) {
        // Runs after the overlay exists, so that close() can take it down. With "reward" and
        // "close" queued, both happen inside this show(). A close ends the loop and leaves the
        // remaining actions for the next advert.
        std::string action = net.shownActions_.front();
        net.shownActions_.pop_front();
        if (action == "reward")
            grantReward();
        else
            close(action == "close");
    }
    // The advert plays to its end, unless it was closed first (this showing, not a later one).
    if (showing_ && device().ads.autoCloseMs > 0) {
        deliver(
            device().ads.autoCloseMs,
            [this, shownGen] {
                // If showing 1 was closed early and the advert is up again as showing 2, the timer
                // of the first finds 1 against 2 and does nothing.
                if (shownGen == shows_) close(true);
            },
            this);
    }
}

void AdObject::grantReward() {
    // At most one reward per showing; show() clears rewarded_ for the next.
    if (!showing_ || !rewardedKind() || rewarded_) return;
    rewarded_ = true;
    const auto& a = device().ads;
    rt::trace("@ad reward " + describe() + " " + std::to_string(a.rewardAmount) + " " + a.rewardType);
    deliver(
        0,
        [this, amount = a.rewardAmount, type = a.rewardType] {
            dispatchEvent(eventWith(REWARD, Value::object({{"amount", amount}, {"type", type}})));
        },
        this);
}

// Ends the showing; a second call does nothing, so button, script and timer may all ask for it.
// completed means watched to the end, which earns the reward if the device grants one.
void AdObject::close(bool completed) {
    if (!showing_) return;
    // Must come before showing_ is cleared, since grantReward() refuses an advert that is not
    // showing. It also queues REWARD ahead of DISMISSED.
    if (completed && device().ads.reward) grantReward();
    showing_ = false;
    auto& net = ads();
    if (net.showing().get() == this) net.showing_.reset();
    if (overlay_) {
        closeOverlay(overlay_);
        overlay_.reset();
    }
    rt::trace("@ad dismissed " + describe());
    if (device().ads.deactivateWhileShown) deliver(0, [] { app().activate(); });
    deliver(
        0, [this] { dispatchEvent(Event(DISMISSED)); }, this);
}

AdObject::~AdObject() {
    // The overlay's buttons point at this advert.
    if (overlay_) closeOverlay(overlay_);
}

// Final: load() throws afterwards, show() reports not ready, and a load still running ends without
// an event. An advert on screen is closed first without completing, so DISMISSED is still queued
// for it.
void AdObject::destroy() {
    rt::trace("@ad destroy " + describe());
    if (showing_) close(false);
    destroyed_ = true;
    loaded_ = false;
    loading_ = 0;
}

// --- Consent form

ConsentInformation& consent() {
    return *st().consent;
}

namespace {
JsonFile& consentFile() {
    auto& s = st();
    // Opened on first use and then kept, so that status() and dismissForm() work on the same data.
    if (!s.consentFile) s.consentFile = std::make_unique<JsonFile>("consent.json");
    return *s.consentFile;
}
}  // namespace

bool ConsentInformation::isSupported() const {
    return device().ads.supported && device().consent.supported;
}

// A stored answer wins over the device's starting status. A missing or non-integer entry falls
// back to the device.
int ConsentInformation::status() const {
    auto& d = consentFile().data();
    if (d.contains("status") && d["status"].is_number_integer()) return d["status"].get<int>();
    return device().consent.status;
}

bool ConsentInformation::isFormAvailable() const {
    // Needs a successful requestUpdate() in this runtime: updated_ is not stored, unlike the
    // status.
    return updated_ && device().consent.formAvailable;
}

void ConsentInformation::requestUpdate(const ConsentRequestParameters& params) {
    lastUnderAge_ = params.tagForUnderAgeOfConsent;
    rt::trace(std::string("@consent update underAge=") + (lastUnderAge_ ? "1" : "0"));
    if (!isSupported()) return;
    deliver(
        device().consent.delayMs,
        [this] {
            const auto& c = device().consent;
            // Evaluated after the delay. A configured failure takes precedence over an unreachable
            // network, which reports code 2. A failure leaves updated_ as it was, so an earlier
            // success still counts.
            if (c.updateFails || !network().isReachable()) {
                int code = c.updateFails ? c.errorCode : 2;
                std::string message = c.updateFails ? c.errorMessage : "network unreachable";
                rt::trace("@consent update-failure " + std::to_string(code) + " " + message);
                dispatchEvent(eventWith(UPDATE_FAILURE, errorData(code, message)));
                return;
            }
            updated_ = true;
            rt::trace("@consent update-success status=" + std::to_string(status()) +
                      " form=" + (isFormAvailable() ? "1" : "0"));
            dispatchEvent(Event(UPDATE_SUCCESS));
        },
        this);
}

void ConsentInformation::loadForm() {
    rt::trace("@consent load-form");
    if (!isSupported()) return;
    deliver(
        device().consent.delayMs,
        [this] {
            // Availability is tested when the delay ends, so an update that finishes in the
            // meantime still counts. Without one, the load fails with code 1.
            if (!isFormAvailable() || device().consent.loadFails || !network().isReachable()) {
                rt::trace("@consent form-load-failure");
                dispatchEvent(eventWith(FORM_LOAD_FAILURE, errorData(1, "consent form could not be loaded")));
                return;
            }
            formLoaded_ = true;
            rt::trace("@consent form-loaded");
            dispatchEvent(Event(FORM_LOADED));
        },
        this);
}

void ConsentInformation::showForm() {
    rt::trace("@consent show-form");
    // A refused call leaves a trace line but sends no event, so a caller waiting for
    // FORM_DISMISSED hears nothing from it.
    if (!formLoaded_ || showing_) {
        rt::trace(std::string("@consent show-form refused: ") +
                  (showing_ ? "already showing" : "no form loaded"));
        return;
    }
    formLoaded_ = false;  // a form shows once
    if (device().consent.showFails) {
        // The platform reports a form that cannot show through its dismissal, with an error.
        rt::trace("@consent show-form-failure");
        deliver(
            0,
            [this] {
                dispatchEvent(eventWith(FORM_DISMISSED, errorData(3, "consent form could not be shown")));
            },
            this);
        return;
    }
    showing_ = true;
    uint64_t shownGen = ++shows_;
    if (!Runtime::current().headless()) {
        overlay_ = showOverlay(
            "Your privacy", "This simulated consent form stands for the advert network's form.",
            {{"Consent", [this] { dismissForm(true); }}, {"Do not consent", [this] { dismissForm(false); }}});
        // With a window the form waits for a button or a scripted answer; the timer below serves
        // the headless host.
        return;
    }
    deliver(
        device().consent.dismissAfterMs,
        [this, shownGen] {
            // The answer is chosen when the timer fires: a scripted one if given, else the
            // device's default. The number keeps the timer of a form already dismissed from
            // closing a later one.
            if (shownGen == shows_) dismissForm(scriptAnswer_.value_or(device().consent.consents));
        },
        this);
}

void ConsentInformation::scriptAnswer(bool consented) {
    // Kept after use, so it also answers later headless forms until another answer replaces it.
    scriptAnswer_ = consented;
    if (showing_) dismissForm(consented);
}

// Stores the answer before FORM_DISMISSED is queued, so handlers find the shared preferences and
// the status already updated. A call with no form showing changes nothing.
void ConsentInformation::dismissForm(bool consented) {
    if (!showing_) return;
    showing_ = false;
    if (overlay_) {
        closeOverlay(overlay_);
        overlay_.reset();
    }
    const auto& c = device().consent;
    nlohmann::json written = nlohmann::json::object();
    for (auto& [key, value] : c.tcf.items()) {
        // On refusal a string made up of 0 and 1 is zeroed at its own length, "1101" becoming
        // "0000". IABTCF_TCString, numbers and strings with other characters are written as
        // configured.
        nlohmann::json v = value;
        // A refusal keeps the form of each purpose string but grants nothing.
        if (!consented && v.is_string() && key != "IABTCF_TCString" &&
            v.get<std::string>().find_first_not_of("01") == std::string::npos)
            v = std::string(v.get<std::string>().size(), '0');
        written[key] = v;
    }
    application().writeShared(written);
    auto& f = consentFile();
    // The same status is stored for consent and for refusal: it says that the form was answered,
    // and the shared values carry the choice.
    f.data()["status"] = c.statusAfter;
    f.save();
    rt::trace(std::string("@consent dismissed ") + (consented ? "consent" : "refuse") +
              " status=" + std::to_string(c.statusAfter));
    deliver(
        0, [this] { dispatchEvent(Event(FORM_DISMISSED)); }, this);
}

}  // namespace rt::platform
