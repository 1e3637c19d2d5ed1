#include "consent/AdvertConsent.h"

#include "consent/BootUp.h"
#include "consent/PrivacyPolicy.h"
#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/Preferences.h"
#include "runtime/time/Timer.h"

namespace game {

namespace {

using rt::platform::ConsentInformation;

struct AdvertConsentState {
    rt::Ref<AdvertConsent> instance;
};
AdvertConsentState& state() {
    return rt::Runtime::current().state<AdvertConsentState>();
}

void log(const std::string& msg) {
    rt::trace("==================== [AdvertConsent] " + msg);
}

void fail(const std::string& msg) {
    rt::traceError("[AdvertConsent] " + msg);
}

const std::string& keyName(int which) {
    static const std::string keys[] = {"IABTCF_PublisherConsent", "IABTCF_PublisherLegitimateInterests",
                                       "IABTCF_SpecialFeaturesOptIns"};
    return keys[which];
}

std::string errorText(const rt::Event& e) {
    return "[" + e.data.get("errorCode").toString() + "] " + e.data.get("message").toString();
}

}  // namespace

// --- creation

void AdvertConsent::init() {
    auto& s = state();
    if (s.instance) return;
    // Become the instance before anything reports: COMPLETED may reach listeners during creation.
    s.instance = rt::make<AdvertConsent>(Token{});
    AdvertConsent& ac = *s.instance;
    ac.settleBaseFlags();
    ac.loadTFCSettings();
    if (!isSupported()) {
        rt::Event done(COMPLETED);
        events().dispatchEvent(done);
    }
    auto region = BootUp::created() ? BootUp::instance().approximativeRegion() : std::nullopt;
    log("country: " + (region ? *region : std::string("null")));
}

AdvertConsent& AdvertConsent::instance() {
    auto& s = state();
    if (!s.instance) throw rt::Error("Call init method first");
    return *s.instance;
}

bool AdvertConsent::created() {
    return state().instance != nullptr;
}

bool AdvertConsent::isSupported() {
    return rt::platform::consent().isSupported();
}

AdvertConsent::AdvertConsent(Token) {}

// The runtime's state may be going down with it: the listeners and the timer's handler follow
// this object's life by themselves.
AdvertConsent::~AdvertConsent() = default;

// --- the base flags

// Read from the consent variables themselves, as the boot controller's getters read them, so
// the rights hold for whoever asks (the SDK starts on its own event) and not only after boot.
bool AdvertConsent::inEuZone() {
    rt::Value region = PrivacyPolicy::INS().getGlobalValue("str_country");
    return !region.isNull() && region.toString() == "EU";
}

bool AdvertConsent::userOfAge() {
    auto& pp = PrivacyPolicy::INS();
    for (const char* name : {"int_coppa", "int_coppa_eu", "int_coppa_wr"}) {
        rt::Value v = pp.getGlobalValue(name);
        if (v.isNull() || v.toInt() != 0) return false;
    }
    return true;
}

void AdvertConsent::settleBaseFlags() {
    ageToConsent_ = userOfAge();
    gdprSupported_ = inEuZone();
    allEnabled_ = !gdprSupported_ && ageToConsent_;
}

// --- the publisher strings

AdvertConsent::Purposes AdvertConsent::purposes(const std::string& bits) {
    Purposes p{};
    for (size_t i = 0; i < p.size() && i < bits.size(); ++i) p[i] = bits[i] == '1';
    return p;
}

void AdvertConsent::setPublisherConsent(const std::string& bits) {
    publisherConsent_ = purposes(bits);
}
void AdvertConsent::setPublisherLegitimateInterest(const std::string& bits) {
    publisherLegitimateInterest_ = purposes(bits);
}
void AdvertConsent::setAdvertSpecialFeatures(const std::string& bits) {
    advertSpecialFeatures_ = purposes(bits);
}

// A string of other characters, or longer than any TCF purpose field, is not what a consent
// form writes: it grants nothing, and the same damaged value is traced only once.
void AdvertConsent::readString(const std::string& key, Purposes& into) {
    auto& prefs = rt::platform::application();
    std::string bits = prefs.getString(key);
    int which = key == keyName(0) ? 0 : key == keyName(1) ? 1 : 2;
    bool valid = bits.size() <= MAX_PURPOSE_STRING && bits.find_first_not_of("01") == std::string::npos;
    if (!valid) {
        if (refused_[size_t(which)] != bits)
            fail(key + " is no purpose string of the IAB TCF (" + std::to_string(bits.size()) +
                 " characters, \"0\" and \"1\" expected): no purpose granted");
        refused_[size_t(which)] = bits;
        into = Purposes{};
        return;
    }
    refused_[size_t(which)].clear();
    into = purposes(bits);
}

void AdvertConsent::loadTFCSettings() {
    auto& prefs = rt::platform::application();
    if (!prefs.isSupported()) return;
    bool own = !prefs.sharedDefaults();  // the boot controller has switched already
    if (own) prefs.setSharedDefaults(true);
    readString(keyName(0), publisherConsent_);
    readString(keyName(1), publisherLegitimateInterest_);
    readString(keyName(2), advertSpecialFeatures_);
    // The network's own purposes, read as the network reads them: anything but "1" grants nothing.
    std::string network = prefs.getString("IABTCF_PurposeConsents");
    auto granted = [&](size_t purpose) { return network.size() >= purpose && network[purpose - 1] == '1'; };
    personalisedRefused_ = !network.empty() && !(granted(1) && granted(3) && granted(4));
    if (own) prefs.setSharedDefaults(false);
}

// --- the rights

bool AdvertConsent::storage() const {
    return allEnabled_ ||
           (gdprSupported_ && ageToConsent_ && (publisherConsent_[0] || publisherLegitimateInterest_[0])) ||
           (!gdprSupported_ && !ageToConsent_);
}

// Create (3), select (4) and measure (7) hold for a player of age only: outside the EU zone as
// well, a child gets none of them, whatever the strings say.
bool AdvertConsent::personal(int purpose) const {
    return allEnabled_ || (gdprSupported_ && ageToConsent_ && storage() && basicAdsSupported() &&
                           publisherLegitimateInterest_[size_t(purpose - 1)]);
}

bool AdvertConsent::storageSupported() {
    return created() && instance().storage();
}
bool AdvertConsent::personalisedAdsRefused() {
    return created() && instance().personalisedRefused_;
}
bool AdvertConsent::createPersonalisedAdsSupported() {
    return created() && instance().personal(3);
}
bool AdvertConsent::selectPersonalisedAdsSupported() {
    return created() && instance().personal(4);
}
bool AdvertConsent::measureAdPerformanceSupported() {
    if (!created()) return false;
    const AdvertConsent& ac = instance();
    return ac.personal(7) ||
           (ac.ageToConsent_ && BootUp::created() && BootUp::instance().isUniqueIdAnalyticsAllowed());
}

// --- the form

void AdvertConsent::loadConsent(int showContentStatus) {
    if (!isSupported()) {
        showStatus_ = showContentStatus;
        loadTFCSettings();
        clearBusy();
        rt::Event done(COMPLETED);
        events().dispatchEvent(done);
        return;
    }
    if (running_) {
        log("a consent form request is on its way: this one follows it");
        waiting_.push_back(showContentStatus);
        return;
    }
    start(showContentStatus);
}

void AdvertConsent::start(int asked) {
    showStatus_ = asked;
    running_ = true;
    rt::platform::ConsentRequestParameters params;
    params.tagForUnderAgeOfConsent = inEuZone() && !userOfAge();
    listen(ConsentInformation::UPDATE_SUCCESS, &AdvertConsent::onUpdateSuccess);
    listen(ConsentInformation::UPDATE_FAILURE, &AdvertConsent::onUpdateFailure);
    rt::platform::consent().requestUpdate(params);
}

void AdvertConsent::listen(const std::string& type, void (AdvertConsent::*handler)(rt::Event&)) {
    rt::platform::consent().addEventListener(type, this, handler);
}

void AdvertConsent::stopListening() {
    rt::platform::consent().removeListenersOf(this);
}

void AdvertConsent::onUpdateFailure(rt::Event& e) {
    stopListening();
    fail("ERROR: " + errorText(e));
    finish();
}

void AdvertConsent::onUpdateSuccess(rt::Event&) {
    stopListening();
    startBusyTimer();
    auto& platform = rt::platform::consent();
    if (!platform.isFormAvailable()) {
        log("FAILED: consent NOT Available");
        stopBusyTimer();
        loadTFCSettings();
        return finish();
    }
    log("SUCCESS: consent Available");
    listen(ConsentInformation::FORM_LOADED, &AdvertConsent::onFormLoaded);
    listen(ConsentInformation::FORM_LOAD_FAILURE, &AdvertConsent::onFormLoadFailure);
    platform.loadForm();
}

void AdvertConsent::onFormLoaded(rt::Event&) {
    stopListening();
    auto& platform = rt::platform::consent();
    if (platform.status() != showStatus_) {
        stopBusyTimer();
        loadTFCSettings();
        return finish();
    }
    listen(ConsentInformation::FORM_DISMISSED, &AdvertConsent::onFormDismissed);
    platform.showForm();
}

void AdvertConsent::onFormLoadFailure(rt::Event& e) {
    stopListening();
    stopBusyTimer();
    fail("the consent form could not be loaded: " + errorText(e));
    finish();
}

void AdvertConsent::onFormDismissed(rt::Event& e) {
    stopListening();
    stopBusyTimer();
    if (e.data.isObject() && !e.data.get("errorCode").isUndefined()) {
        // It never showed: the player has answered nothing.
        fail("the consent form could not be shown: " + errorText(e));
    } else {
        PrivacyPolicy::INS().setGlobalValue("int_agree", 1);
    }
    loadTFCSettings();
    finish();
}

// The busy flag is the request's: set while it waits on the platform, cleared at its end, so a
// deactivation after it opens the resume dialog again.
void AdvertConsent::startBusyTimer() {
    stopBusyTimer();
    timerPreventDeactivate = rt::make<rt::Timer>(100, 0);
    timerPreventDeactivate->addEventListener(rt::TimerEvent::TIMER, rt::ListenerId::keyed("busy", this),
                                             [](rt::Event&) {
                                                 if (BootUp::created())
                                                     if (auto* root = BootUp::instance().root())
                                                         root->set("preloaderActive", true);
                                             });
    timerPreventDeactivate->start();
}

void AdvertConsent::stopBusyTimer() {
    if (!timerPreventDeactivate) return;
    timerPreventDeactivate->stop();
    timerPreventDeactivate.reset();
}

void AdvertConsent::clearBusy() {
    if (BootUp::created())
        if (auto* root = BootUp::instance().root()) root->set("preloaderActive", false);
}

void AdvertConsent::finish() {
    stopBusyTimer();
    running_ = false;
    clearBusy();
    rt::Event done(COMPLETED);
    events().dispatchEvent(done);
    if (!running_ && !waiting_.empty()) {
        int next = waiting_.front();
        waiting_.pop_front();
        start(next);
    }
}

}  // namespace game
