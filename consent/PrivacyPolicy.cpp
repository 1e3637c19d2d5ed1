/*
 * Picks the consent description that the engine runs at start-up and reports the resulting
 * variables to the consent service. With a stored int_agree of 1, init runs the saved settings at
 * once; otherwise a download competes with a frame counter. taken_ is the shared mark of the
 * outcome: once it holds text, a later answer or error changes nothing and the next tick ends the
 * wait. A failed download, an answer that shows nothing and an expired wait all end in
 * loadDefaultGlobVar. Callback requests run apart from this and stay in callbacks_ until they
 * complete or fail.
 */
#include "consent/PrivacyPolicy.h"

#include "consent/CtrlEU.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/Event.h"
#include "runtime/net/URLLoader.h"
#include "runtime/platform/Device.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

namespace {

void log(const std::string& line) {
    rt::trace("[PrivacyPolicy] " + line);
}

bool isPlatformCode(const std::string& code) {
    return code == "AND" || code == "IOS" || code == "WIN" || code == "MAC" || code == "LNX";
}

// A variable's value as the callback sends it: null as "null", flags as "true" or "false",
// numbers in decimal, texts unchanged (then percent-encoded).
std::string callbackText(const rt::Value& v) {
    if (v.isNullish()) return "null";
    return v.toString();
}

// One key serves both adding and removing the frame listener, so endWait can take off exactly what
// init put on.
rt::ListenerId waitKey() {
    return rt::ListenerId::keyed("PrivacyPolicy.efPopup");
}

}  // namespace

PrivacyPolicy& PrivacyPolicy::INS() {
    return rt::Runtime::current().state<PrivacyPolicy>();
}

PrivacyPolicy::PrivacyPolicy() {
    log(platform_.describe());
    startPrivacyPage();
}

PrivacyPolicy::~PrivacyPolicy() = default;

const std::string& PrivacyPolicy::builtInDescription() {
    static const std::string text =
        "btnMainConsent.scaleX:'0', onStart:' int_callback=0; int_iba=0; int_age=null; str_country=null; "
        "int_agree=null; int_coppa=1; int_coppa_wr=1; int_coppa_eu=1; int_parental_check=0; "
        "int_fundingchoice=1; int_skip_fundingchoice=1; goto=game;'";
    return text;
}

std::string PrivacyPolicy::serviceURL(const std::string& path) {
    // The base may be configured with or without its final slash: "B" and "B/" both give
    // "B/consent.php".
    std::string base = rt::platform::settings().consentUrl;
    if (base.empty() || base.back() != '/') base += '/';
    return base + path;
}

std::vector<std::string> PrivacyPolicy::platformPairs(const std::string& request) const {
    std::vector<std::string> pairs;
    const std::string& id = platform_.applicationID;
    // A value that fails its check is left out instead of being sent malformed, so a request may
    // carry one pair, two or none. Callers must build their query for each of these cases.
    if (rt::platform::isPackageId(id))
        pairs.push_back("application_id=" + rt::URLVariables::escape(id));
    else
        log("the application id is no package id: left out of the " + request);
    const std::string& os = platform_.platformOS;
    if (isPlatformCode(os))
        pairs.push_back("os=" + rt::URLVariables::escape(os));
    else
        log("the platform code is none of AND, IOS, WIN, MAC, LNX: left out of the " + request);
    return pairs;
}

std::string PrivacyPolicy::TEXT_URL() {
    return serviceURL("privacy.mobile.html");
}

void PrivacyPolicy::init(rt::DisplayObjectContainer* root, double stgW, double stgH) {
    root_ = root;
    if (!engine_) engine_ = rt::make<CtrlEU>();
    if (root) root->addChild(engine_);
    // The engine is laid out for a stage 768 units high and centred on its own origin. A stage of
    // 1920 x 1152 gives scale 1.5, position 960, 576 and an aspect of about 1.67. A size that is
    // zero or negative skips all of this, which also keeps the aspect division from a zero height.
    if (stgW > 0 && stgH > 0) {
        engine_->setScaleX(stgH / 768);
        engine_->setScaleY(stgH / 768);
        engine_->setX(stgW / 2);
        engine_->setY(stgH / 2);
        engine_->aspectStageWH = stgW / stgH;
    }
    rt::Value agree = getGlobalValue("int_agree");
    if (!agree.isNull() && agree.toInt() == 1) return loadPopupSettings();
    loadPopupData();
    waited_ = 0;
    // A second init while the wait still runs restarts the count but must not add the listener
    // again.
    if (!waiting_)
        engine_->addEventListener(rt::Event::ENTER_FRAME, waitKey(), [this](rt::Event&) { efPopup(); });
    waiting_ = true;
}

rt::Value PrivacyPolicy::getGlobalValue(const std::string& name) const {
    return engine_ ? engine_->getVal(name) : rt::Value(rt::null);
}

void PrivacyPolicy::setGlobalValue(const std::string& name, const rt::Value& val) {
    if (engine_) engine_->setVal(name, val);
}

rt::MovieClip* PrivacyPolicy::btnMainPrivacy() const {
    return engine_ ? engine_->btnMainPrivacy.get() : nullptr;
}

rt::MovieClip* PrivacyPolicy::btnMainConsent() const {
    return engine_ ? engine_->btnMainConsent.get() : nullptr;
}

void PrivacyPolicy::setConsentButtonScale(const rt::Value& v) {
    // There is no check for engine_ here: the callers run after init has made it. A null variable
    // gives scale 0, so a button whose variable is unset has no width.
    engine_->btnMainConsent->setScaleX(v.isNull() ? 0 : boundScale(v.toInt()));
}

// --- the choice of description

void PrivacyPolicy::loadPopupSettings() {
    taken_ = engine_->defaultSettingsData;
    engine_->parse(taken_);
    setConsentButtonScale(getGlobalValue("int_btn_consent"));
}

void PrivacyPolicy::loadPopupData() {
    std::string url = serviceURL("consent.php?");
    for (const std::string& pair : platformPairs("description request")) url += "&" + pair;
    request_ = rt::make<rt::URLLoader>();
    request_->addEventListener(rt::Event::COMPLETE, rt::ListenerId::keyed("PrivacyPolicy.answer"),
                               [this](rt::Event&) { answered(); });
    request_->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("PrivacyPolicy.error"),
                               [this, url](rt::Event&) {
                                   rt::trace("ERROR [PrivacyPolice] loadPopupData: " + url);
                                   failed();
                               });
    request_->load(rt::URLRequest(url));
}

void PrivacyPolicy::answered() {
    if (!taken_.empty() || !request_) return;
    std::string text = request_->data().toString();
    request_.reset();
    if (auto loaded = severStringLoaded) rt::absorb(loaded);
    // Filled before parsing, and this also ends the wait: the next efPopup tick finds taken_ set
    // and takes the frame listener off.
    taken_ = text;
    CtrlEU::ParseOutcome out = engine_->parse(text);
    // An answer that shows nothing and ends nothing (a captive portal's page, a description
    // whose popups the engine cannot show) would leave the start-up waiting for good.
    if (!out.ended && getGlobalValue("int_agree").isNull() && !engine_->popupShown()) {
        log("the consent service's answer shows no popup: the built-in description runs");
        loadDefaultGlobVar();
    }
}

void PrivacyPolicy::failed() {
    request_.reset();
    if (!taken_.empty()) return;
    loadDefaultGlobVar();
    endWait();
    // The built-in description carries int_callback=0, which the checked form of the call would
    // refuse, so the check is switched off here.
    if (getGlobalValue("int_agree").isNull()) makeCallbackToServer(false);
}

void PrivacyPolicy::efPopup() {
    if (!waiting_) return;
    if (!taken_.empty()) return endWait();
    // With a delay of 150, ticks 1 to 150 return here and tick 151 goes on to the built-in
    // description.
    if (++waited_ <= POPUP_REQUST_DELAY) return;
    if (request_) {
        request_->close();  // a later answer is never heard
        request_.reset();
    }
    loadDefaultGlobVar();
    endWait();
}

void PrivacyPolicy::endWait() {
    if (!waiting_) return;
    waiting_ = false;
    engine_->removeEventListener(rt::Event::ENTER_FRAME, waitKey());
}

void PrivacyPolicy::loadDefaultGlobVar() {
    log("loadDefaultGlobVar()");
    taken_ = builtInDescription();
    engine_->parse(taken_);
    setConsentButtonScale(getGlobalValue("int_agree"));
}

// --- the consent callback

void PrivacyPolicy::makeCallbackToServer(bool checkCallBackVar) {
    if (!engine_) return;
    if (checkCallBackVar) {
        rt::Value flag = getGlobalValue("int_callback");
        if (flag.isNull() || flag.toInt() != 1) return;
    }
    const std::string base = serviceURL("consent.php");
    std::string query;
    size_t leftOut = 0;
    for (const auto& [name, value] : engine_->dicVal.obj()) {
        if (name == "int_from_menu") continue;
        std::string pair =
            rt::URLVariables::escape(name) + "=" + rt::URLVariables::escape(callbackText(value));
        // The two ones stand for "?" and "&", counted even for the first pair, which has no "&".
        // With a base of 40 characters, a first pair of 8150 still passes (40 + 1 + 0 + 1 + 8150 =
        // 8192). A pair that is too long is skipped without ending the loop, so shorter ones after
        // it can still be sent.
        if (base.size() + 1 + query.size() + 1 + pair.size() > MAX_CALLBACK_URL) {
            ++leftOut;
            continue;
        }
        query += (query.empty() ? "" : "&") + pair;
    }
    if (leftOut)
        log("consent callback: " + std::to_string(leftOut) + " variables left out, the address would pass " +
            std::to_string(MAX_CALLBACK_URL) + " characters");
    auto loader = rt::make<rt::URLLoader>();
    // The listeners hold a plain pointer, used just to find the entry in callbacks_. A Ref held by
    // the loader's own listener would keep the loader alive through itself.
    rt::URLLoader* raw = loader.get();
    auto done = [this, raw](bool success) {
        if (success && engine_) {
            // Clearing the flag and saving it happens after success alone. After an error
            // int_callback keeps its value, so a later checked call can send the variables again.
            engine_->setRaw("int_callback", 0);
            engine_->save();
        }
        std::erase_if(callbacks_, [raw](const auto& l) { return l.get() == raw; });
    };
    loader->addEventListener(rt::Event::COMPLETE, rt::ListenerId::keyed("PrivacyPolicy.callback"),
                             [done](rt::Event&) { done(true); });
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("PrivacyPolicy.callback"),
                             [done](rt::Event&) { done(false); });
    callbacks_.push_back(loader);
    loader->load(rt::URLRequest(query.empty() ? base : base + "?" + query));
}

}  // namespace game
