#include "consent/BootUp.h"

#include "consent/AdId.h"
#include "consent/AdvertConsent.h"
#include "consent/BtnConfig.h"
#include "consent/CtrlEU.h"
#include "consent/PlatformPrivacy.h"
#include "consent/PrivacyPolicy.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/Preferences.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"
#include "services/localization/RootText.h"

namespace game {

namespace {

struct BootUpState {
    rt::Ref<BootUp> instance;
    BootUp::NetworkStateFactory networkStateFactory;
    BootUp::SdkHooks sdk;
};
BootUpState& state() {
    return rt::Runtime::current().state<BootUpState>();
}

rt::Value variable(const char* name) {
    return PrivacyPolicy::INS().getGlobalValue(name);
}

// Set and non-zero.
bool flag(const char* name) {
    rt::Value v = variable(name);
    return !v.isNull() && v.toInt() != 0;
}

// Set and exactly 0.
bool clearFlag(const char* name) {
    rt::Value v = variable(name);
    return !v.isNull() && v.toInt() == 0;
}

std::string text(const char* name) {
    rt::Value v = variable(name);
    return v.isNull() ? std::string() : v.toString();
}

const char* const kTcfKeys[] = {"IABTCF_gdprApplies",          "IABTCF_TCString",
                                "IABTCF_VendorConsents",       "IABTCF_VendorLegitimateInterests",
                                "IABTCF_PurposeConsents",      "IABTCF_PurposeLegitimateInterests",
                                "IABTCF_PublisherConsent",     "IABTCF_PublisherLegitimateInterests",
                                "IABTCF_SpecialFeaturesOptIns"};

const rt::ListenerId& requestKey() {
    static const rt::ListenerId id = rt::ListenerId::keyed("BootUp.requestIDFA");
    return id;
}
const rt::ListenerId& startKey() {
    static const rt::ListenerId id = rt::ListenerId::keyed("BootUp.startApp");
    return id;
}

}  // namespace

// --- creation

rt::Ref<BootUp> BootUp::init() {
    auto& s = state();
    if (!s.instance) s.instance = rt::make<BootUp>(Token{});
    return s.instance;
}

BootUp& BootUp::instance() {
    auto& s = state();
    if (!s.instance) throw rt::Error("Call init method first");
    return *s.instance;
}

bool BootUp::created() {
    return state().instance != nullptr;
}

void BootUp::setNetworkStateFactory(NetworkStateFactory factory) {
    state().networkStateFactory = std::move(factory);
}

BootUp::SdkHooks& BootUp::sdkHooks() {
    return state().sdk;
}

void BootUp::log_trace(const std::string& msg) {
    rt::trace("[BootUp] " + msg);
}

BootUp::BootUp(Token) {
    setName("bootUp");
    on(rt::Event::ENTER_FRAME, this, &BootUp::initRoot);
    // The advert network's consent form writes the IAB TCF keys into the shared defaults.
    rt::platform::application().setSharedDefaults(true);
}

rt::DisplayObject* BootUp::root() const {
    return parent();
}

// --- getters

bool BootUp::isCoppa() const {
    return flag("int_coppa");
}
bool BootUp::isCoppaEU() const {
    return flag("int_coppa_eu");
}
bool BootUp::isCoppaWR() const {
    return flag("int_coppa_wr");
}
bool BootUp::isFundingChoice() const {
    return flag("int_fundingchoice");
}
bool BootUp::isSkipFundingChoice() const {
    return flag("int_skip_fundingchoice");
}
bool BootUp::isUniqueIdAnalyticsAllowed() const {
    return flag("int_unique_id_analytics_allowed");
}

// Unset, null or any flag raised: a child. Only a consent flow that settled all three as 0
// makes a player of age.
bool BootUp::isChild() const {
    return !(clearFlag("int_coppa") && clearFlag("int_coppa_eu") && clearFlag("int_coppa_wr"));
}

std::string BootUp::getContentRating() const {
    return text("str_content_rating");
}

std::optional<std::string> BootUp::approximativeRegion() const {
    rt::Value v = variable("str_country");
    if (v.isNull()) return std::nullopt;
    return v.toString();
}

std::string BootUp::os() const {
    return text("str_os");
}

bool BootUp::getProperty(const std::string& prop, rt::Value& out) const {
    auto held = [](const std::optional<std::string>& id) {
        return id ? rt::Value("present") : rt::Value(rt::null);
    };
    if (prop == "isInit")
        out = isInit();
    else if (prop == "isIBA")
        out = isIBA();
    else if (prop == "isCoppa")
        out = isCoppa();
    else if (prop == "isCoppaEU")
        out = isCoppaEU();
    else if (prop == "isCoppaWR")
        out = isCoppaWR();
    else if (prop == "isFundingChoice")
        out = isFundingChoice();
    else if (prop == "isSkipFundingChoice")
        out = isSkipFundingChoice();
    else if (prop == "isUniqueIdAnalyticsAllowed")
        out = isUniqueIdAnalyticsAllowed();
    else if (prop == "isChild")
        out = isChild();
    else if (prop == "getContentRating")
        out = getContentRating();
    else if (prop == "approximativeRegion")
        out = approximativeRegion() ? rt::Value(*approximativeRegion()) : rt::Value(rt::null);
    else if (prop == "os")
        out = os();
    else if (prop == "trackingId")
        out = held(trackingId_);
    else if (prop == "advertiserId")
        out = held(advertiserId_);
    else
        return rt::Sprite::getProperty(prop, out);
    return true;
}

// --- other operations

void BootUp::addConfigBtn(rt::DisplayObjectContainer* holder) {
    rt::absorb([&] { game::addConfigBtn(holder); });
}

void BootUp::logTcfKeys() const {
    auto& prefs = rt::platform::application();
    if (!prefs.isSupported()) return;
    bool own = !prefs.sharedDefaults();
    if (own) prefs.setSharedDefaults(true);
    std::string line = "IAB TCF:";
    for (const char* key : kTcfKeys) line += std::string(" ") + key + "=" + prefs.getString(key);
    if (own) prefs.setSharedDefaults(false);
    log_trace(line);
}

void BootUp::setBusy() {
    if (auto* r = root()) r->set("preloaderActive", 1);
}

// --- the start-up

// The first per-frame tick after creation: the consent front is configured and started on the
// design stage; when int_agree already holds a value the forms are closed at once, otherwise
// the popups' goto=game closes them.
void BootUp::initRoot() {
    off(rt::Event::ENTER_FRAME, this, &BootUp::initRoot);
    if (auto& appGroup = sdkHooks().appGroupInit)
        rt::absorb(appGroup);
    else
        log_trace("no app group to set up: the publisher SDK has not registered it");
    auto& pp = PrivacyPolicy::INS();
    pp.severStringLoaded = [this] { hndSeverStringLoaded(); };
    pp.allFormsClosedFun = [this] { hndFormsClosed(); };
    pp.btnConfigMagnetCorner = true;
    pp.popupSize = 1.19;
    pp.btnConfigSize = 0.75;
    pp.btnConfigBorder = -12;
    // The consent button opens the advert network's form through the engine's hook.
    CtrlEU::hooks().loadAdvertConsent = [](int askedStatus) {
        AdvertConsent::init();
        AdvertConsent::instance().loadConsent(askedStatus);
    };
    pp.init(parent(), STAGE_WIDTH, STAGE_HEIGHT);
    pp.show_EUbar = false;
    pp.setGlobalValue("str_os", PlatformPrivacy().platformOS);
    if (!pp.getGlobalValue("int_agree").isNull()) hndFormsClosed();
}

// Once startApp has shown the loading clip again, a late answer of the consent service (with
// int_agree set but not 1 the start does not wait for it) leaves it shown.
void BootUp::hndSeverStringLoaded() {
    if (startAppStarted_) {
        log_trace("the consent service answered after the start: the loading clip stays");
        return;
    }
    rt::absorb([&] { rt::need(root(), "bar_content")->setVisible(false); });
}

// Each end of the popups, at start-up and after popups opened from the consent button.
void BootUp::hndFormsClosed() {
    logTcfKeys();
    AdvertConsent::addEventListener(AdvertConsent::COMPLETED, requestKey(),
                                    [this](rt::Event&) { requestIDFA(); });
    bool existed = AdvertConsent::created();
    AdvertConsent::init();
    // A later end of the popups may have changed the age or the zone, or withdrawn consent:
    // the rights and the advertising flags follow it without a restart.
    if (existed) AdvertConsent::instance().settleBaseFlags();
    if (startAppStarted_) settleAdvertising();
    rt::Value choice = variable("int_fundingchoice");
    if (!choice.isNull() && choice.toInt() == 1) {
        log_trace("Will request consent from funding choice");
        if (flag("int_skip_fundingchoice")) {
            // No form request follows to clear it: the busy flag is left alone.
            log_trace("skip_fundingchoice");
            requestIDFA();
        } else {
            setBusy();  // the form request clears it at its end
            AdvertConsent::instance().loadConsent(2);
        }
    } else {
        log_trace("No FundingChoices we use the old method to gather consent");
        requestIDFA();
    }
}

void BootUp::requestIDFA() {
    AdvertConsent::removeEventListener(AdvertConsent::COMPLETED, requestKey());
    if (requestedIDFA_) {
        log_trace("ALREADY REQUESTED IFDA, WAIT MORE");
        return;
    }
    requestedIDFA_ = true;
    log_trace("requestIDFA from BootUp");
    AdId::addEventListener(AdId::IDFA_RECEIVED, startKey(), [this](rt::Event&) { startApp(); });
    AdId::init();
    AdId::instance().loadIDFA();
}

// int_iba cleared for a limited or absent advertising id, _IBA from it, and for an EU player
// of age without the advert network's form the publisher strings the rights read.
void BootUp::settleAdvertising() {
    auto& pp = PrivacyPolicy::INS();
    auto& ac = AdvertConsent::instance();
    if (isChild() && (trackingId_ || advertiserId_ || !trackingLimited_)) {
        // Popups that end later may show that the player is a child: nothing of the ids stays.
        trackingId_.reset();
        advertiserId_.reset();
        trackingLimited_ = true;
        ac.setTrackingId(std::nullopt);
        log_trace("a child's device: the ids are dropped");
    }
    if (trackingLimited_) pp.setGlobalValue("int_iba", 0);
    rt::Value iba = pp.getGlobalValue("int_iba");
    IBA_ = !iba.isNull() && iba.toInt() == 1;
    rt::Value choice = variable("int_fundingchoice");
    if ((choice.isNull() || choice.toInt() == 0) && ac.gdprSupported() && ac.ageToConsent()) {
        if (!iba.isNull() && iba.toInt() != 0) {
            ac.setPublisherConsent("1");
            ac.setPublisherLegitimateInterest("1111111111");
            log_trace("WE FORCE OLD CONFIG IBA");
        } else {
            ac.setPublisherConsent("0");
            ac.setPublisherLegitimateInterest("0");
            log_trace("WE FORCE OLD CONFIG NPA");
        }
        auto& sdk = sdkHooks();
        if (sdk.inited && sdk.inited())
            if (auto& reload = CtrlEU::hooks().reloadStorageRights) reload();
    }
}

void BootUp::startApp() {
    AdId::removeEventListener(AdId::IDFA_RECEIVED, startKey());
    // Once: a second answer must not overwrite the ids or the advertising flags.
    if (startAppStarted_) return;
    startAppStarted_ = true;
    auto& pp = PrivacyPolicy::INS();
    AdId& adId = AdId::instance();
    advertiserId_ = adId.id();
    trackingLimited_ = adId.trackingEnabled();

    auto& prefs = rt::platform::application();
    trackingId_.reset();
    if (!prefs.isSupported())
        rt::traceError("[BootUp] the application extension is not supported: no device id, no IAB TCF keys");
    else if (isChild())
        log_trace("a child's device: no device id is read");
    else
        trackingId_ = prefs.deviceUniqueId();
    AdvertConsent::instance().setTrackingId(trackingId_);

    settleAdvertising();

    rt::DisplayObject* r = root();
    rt::absorb([&] {
        auto bar = rt::need<rt::MovieClip>(r, "bar_content");
        bar->setVisible(true);
        bar->gotoAndStop(1);
        rootLocText(r, bar.get(), "loading", "IDS_TR_LOADING", 1, true, "caseUp");
        rootLocText(r, bar.get(), "wait", "IDS_TR_PLEASE_WAIT", 1);
    });
    pp.makeCallbackToServer();

    if (os() != "IOS") {
        if (isChild())
            log_trace("a child's device: no installed-games scan");
        else if (auto& scan = sdkHooks().scanInstalledGames)
            rt::absorb([&] { scan(text("str_app_ids"), text("str_keys")); });
        else
            log_trace("no installed-games scan: the publisher SDK has not registered it");
    }

    if (auto& factory = state().networkStateFactory)
        rt::absorb([&] { networkState = factory(r ? r->get("adMob") : rt::Value()); });
    rt::Event acquired(CONSENT_ACQUIRE);
    dispatchEvent(acquired);
    isInit_ = true;

    std::string vars;
    for (const char* name :
         {"int_iba", "str_country", "int_agree", "int_coppa", "int_coppa_eu", "int_coppa_wr",
          "int_parental_check", "int_callback", "int_btn_consent", "str_content_rating", "int_fundingchoice"})
        vars += std::string(" ") + name + "=" + pp.getGlobalValue(name).toString();
    log_trace(" +++[CONSENT_ACQUIRE]:!!!!" + vars);
    logTcfKeys();
    auto bit = [](bool b) { return std::string(b ? "1" : "0"); };
    log_trace("rights: storage=" + bit(AdvertConsent::storageSupported()) +
              " create=" + bit(AdvertConsent::createPersonalisedAdsSupported()) +
              " select=" + bit(AdvertConsent::selectPersonalisedAdsSupported()) +
              " measure=" + bit(AdvertConsent::measureAdPerformanceSupported()));
}

}  // namespace game
