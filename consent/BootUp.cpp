#include "consent/BootUp.h"

#include "consent/PlatformPrivacy.h"
#include "consent/PrivacyPolicy.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Device.h"
#include "runtime/timeline/MovieClip.h"
#include "services/localization/RootText.h"

namespace game {

namespace {

struct BootUpState {
    rt::Ref<BootUp> instance;
    BootUp::NetworkStateFactory networkStateFactory;
};
BootUpState& state() {
    return rt::Runtime::current().state<BootUpState>();
}

bool flag(const char* name) {
    rt::Value v = PrivacyPolicy::INS().getGlobalValue(name);
    return !v.isNull() && v.toInt() != 0;
}

}  // namespace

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

void BootUp::log_trace(const std::string& msg) {
    rt::trace("[BootUp] " + msg);
}

BootUp::BootUp(Token) {
    on(rt::Event::ENTER_FRAME, this, &BootUp::initRoot);
}

rt::DisplayObject* BootUp::root() const {
    return parent();
}

bool BootUp::isCoppa() const {
    return flag("int_coppa");
}
bool BootUp::isCoppaEU() const {
    return flag("int_coppa_eu");
}
bool BootUp::isCoppaWR() const {
    return flag("int_coppa_wr");
}

std::string BootUp::getContentRating() const {
    rt::Value v = PrivacyPolicy::INS().getGlobalValue("str_content_rating");
    return v.isNull() ? std::string() : v.toString();
}

std::string BootUp::os() const {
    rt::Value v = PrivacyPolicy::INS().getGlobalValue("str_os");
    return v.isNull() ? std::string() : v.toString();
}

// The first per-frame tick after creation: the consent front is configured and started on the
// design stage; when int_agree already holds a value the forms are closed at once, otherwise
// the popups' goto=game closes them.
void BootUp::initRoot() {
    off(rt::Event::ENTER_FRAME, this, &BootUp::initRoot);
    auto& pp = PrivacyPolicy::INS();
    pp.severStringLoaded = [this] { hndSeverStringLoaded(); };
    pp.allFormsClosedFun = [this] { hndFormsClosed(); };
    pp.btnConfigMagnetCorner = true;
    pp.popupSize = 1.19;
    pp.btnConfigSize = 0.75;
    pp.btnConfigBorder = -12;
    pp.init(parent(), STAGE_WIDTH, STAGE_HEIGHT);
    pp.show_EUbar = false;
    pp.setGlobalValue("str_os", PlatformPrivacy().platformOS);
    if (!pp.getGlobalValue("int_agree").isNull()) hndFormsClosed();
}

void BootUp::hndSeverStringLoaded() {
    rt::absorb([&] { rt::need(root(), "bar_content")->setVisible(false); });
}

// Until the advert network's consent form and the advertising id join the start-up, the
// forms-closed step starts the app at once, with the values a child's device must assume.
void BootUp::hndFormsClosed() {
    startApp();
}

void BootUp::startApp() {
    if (startAppStarted_) return;
    startAppStarted_ = true;
    auto& pp = PrivacyPolicy::INS();
    pp.setGlobalValue("int_iba", 0);  // no advertising id is asked for
    IBA_ = pp.getGlobalValue("int_iba").toInt() == 1;
    rt::DisplayObject* r = root();
    rt::absorb([&] {
        auto bar = rt::need<rt::MovieClip>(r, "bar_content");
        bar->setVisible(true);
        bar->gotoAndStop(1);
        rootLocText(r, bar.get(), "loading", "IDS_TR_LOADING", 1, true, "caseUp");
        rootLocText(r, bar.get(), "wait", "IDS_TR_PLEASE_WAIT", 1);
    });
    pp.makeCallbackToServer();
    // The consent service has heard the player's answer; adverts and the SDK still take the
    // restrictive values.
    pp.setGlobalValue("int_coppa", 1);
    pp.setGlobalValue("int_coppa_eu", 1);
    pp.setGlobalValue("int_coppa_wr", 1);
    pp.setGlobalValue("str_country", "EU");
    pp.setGlobalValue("str_content_rating", "G");
    log_trace("restrictive consent (no personalised adverts, child-directed, under age)");
    if (auto& factory = state().networkStateFactory)
        rt::absorb([&] { networkState = factory(r ? r->get("adMob") : rt::Value()); });
    rt::Event acquired(CONSENT_ACQUIRE);
    dispatchEvent(acquired);
    isInit_ = true;
    std::string vars;
    for (const char* name : {"int_iba", "str_country", "int_agree", "int_coppa", "int_coppa_eu",
                             "int_coppa_wr", "str_content_rating"})
        vars += std::string(" ") + name + "=" + pp.getGlobalValue(name).toString();
    log_trace(" +++[CONSENT_ACQUIRE]:!!!!" + vars);
}

}  // namespace game
