/*
 * Runs one advertising-id request at a time as a small state machine around waiting_. loadIDFA
 * opens the request and hands the platform's status to actOn, which ends it with noId, shows the
 * prompt, or asks for the identifier under a timer. The prompt's answer comes back through actOn a
 * second time. Whichever outcome comes first closes the request in answer, and later callbacks
 * find waiting_ false and return. The instance lives in the current runtime's state, so init must
 * run before instance.
 */
#include "consent/AdId.h"

#include "consent/BootUp.h"
#include "consent/PrivacyPolicy.h"
#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/AdvertisingId.h"
#include "runtime/platform/Device.h"
#include "runtime/time/Timer.h"

namespace game {

namespace {

using rt::platform::AdvertisingId;
namespace Tracking = rt::platform::TrackingStatus;

struct AdIdState {
    rt::Ref<AdId> instance;
};
AdIdState& state() {
    return rt::Runtime::current().state<AdIdState>();
}

// A variable that is missing or 0 counts as not set; any other integer, negative ones included,
// counts as set.
bool variableSet(const char* name) {
    rt::Value v = PrivacyPolicy::INS().getGlobalValue(name);
    return !v.isNull() && v.toInt() != 0;
}

}  // namespace

// --- creation

void AdId::init() {
    auto& s = state();
    if (!s.instance) s.instance = rt::make<AdId>(Token{});
}

AdId& AdId::instance() {
    auto& s = state();
    if (!s.instance) throw rt::Error("Call init method first");
    return *s.instance;
}

bool AdId::created() {
    return state().instance != nullptr;
}

bool AdId::isSupported() {
    return rt::platform::advertisingId().isSupported();
}

AdId::AdId(Token) {}

// The runtime's state may be going down with it: the listeners and the timer's handler follow
// this object's life by themselves.
AdId::~AdId() = default;

void AdId::log_trace(const std::string& msg) {
    rt::trace("[AdId] " + msg);
}

// --- the request

void AdId::loadIDFA() {
    if (waiting_) {
        log_trace("a request is on its way: its answer serves this one too");
        return;
    }
    // Must be set before the early exits below: they end in answer, which sends no event while
    // waiting_ is false.
    waiting_ = true;
    id_.reset();
    if (BootUp::created() && BootUp::instance().isChild()) {
        log_trace("a child's device: no advertising id is asked for");
        return noId();
    }
    if (!isSupported()) {
        log_trace("IDFA not supported");
        return noId();
    }
    auto& platform = rt::platform::advertisingId();
    log_trace("version " + platform.version());
    platform.addEventListener(AdvertisingId::IDENTIFIER, this, &AdId::onIdentifier);
    actOn(platform.authorisationStatus(), true);
}

// iOS only, where the description skips the advert network's form, and for a player with no
// coppa flag (or whom the description lets be asked).
bool AdId::promptAllowed() const {
    // Without the boot controller neither the system nor the coppa flags are known, so there is no
    // prompt. With it, on "IOS" with one skip variable at 1, a player with a coppa flag is asked
    // only if int_ask_idfa is also non-zero.
    if (!BootUp::created()) return false;
    const BootUp& boot = BootUp::instance();
    bool skipped = variableSet("int_skip_fundingchoice") || variableSet("int_skip_fundingchoice_idfa_form");
    bool noCoppa = !boot.isCoppaEU() && !boot.isCoppa() && !boot.isCoppaWR();
    return boot.os() == "IOS" && skipped && (noCoppa || variableSet("int_ask_idfa"));
}

// The status at the request (initial) or the prompt's answer.
void AdId::actOn(const std::string& status, bool initial) {
    if (status == Tracking::NOT_DETERMINED) {
        // An answer that is still undecided (initial false) ends the request, so one request
        // prompts at most once.
        if (!initial || !promptAllowed()) return noId();
        log_trace("Ask For Authorization we skip funding choice");
        rt::platform::advertisingId().addEventListener(AdvertisingId::AUTHORISATION, this,
                                                       &AdId::onAuthorisation);
        rt::platform::advertisingId().requestAuthorisation();
    } else if (status == Tracking::AUTHORISED) {
        if (initial) log_trace("wait for idfa complete");
        requestIdentifier();
    } else if (status == Tracking::RESTRICTED) {
        requestIdentifier();
    } else if (status == Tracking::DENIED) {
        noId();
    } else {
        rt::traceError("[AdId] unknown tracking status \"" + status.substr(0, 32) + "\": counted as denied");
        noId();
    }
}

void AdId::requestIdentifier() {
    // The guard starts here and not in loadIDFA, so time the player spends at the prompt does not
    // use up its 1000 ms x 5. It runs before the platform is asked, so that even an immediate
    // answer finds a timer to stop.
    stopGuard();
    timer_ = rt::make<rt::Timer>(GUARD_DELAY_MS, GUARD_REPEATS);
    timer_->addEventListener(rt::TimerEvent::TIMER_COMPLETE, this, &AdId::onGuardEnd);
    timer_->start();
    rt::platform::advertisingId().requestIdentifier();
}

void AdId::onAuthorisation(rt::Event& e) {
    rt::platform::advertisingId().removeEventListener(AdvertisingId::AUTHORISATION, this,
                                                      &AdId::onAuthorisation);
    if (!waiting_) return;
    std::string status = e.data.get("status").toString();
    log_trace("Authorization received : " + status.substr(0, 32));
    actOn(status, false);
}

void AdId::onIdentifier(rt::Event& e) {
    if (!waiting_) return;  // the guard has answered already
    rt::Value id = e.data.get("id");
    if (!id.isString() || id.str().empty()) {
        rt::traceError("[AdId] the identifier answer carries no identifier");
        return noId();
    }
    id_ = id.str();
    trackingEnabled_ = e.data.get("limited").toBool();
    log_trace(std::string("identifier received") + (trackingEnabled_ ? ", tracking limited" : ""));
    answer();
}

void AdId::onGuardEnd() {
    if (!waiting_) return;
    rt::traceError("[AdId] Timer triggered, IDFA is still NULL FORCE DISPATCH event");
    noId();
}

void AdId::noId() {
    id_.reset();
    trackingEnabled_ = true;
    answer();
}

void AdId::answer() {
    if (!waiting_) return;
    // The order matters: the request is fully closed before the event goes out, so a listener may
    // call loadIDFA again from its handler. Clearing the flag, timer or listeners after the
    // dispatch would tear down that new request.
    waiting_ = false;
    stopGuard();
    rt::platform::advertisingId().removeListenersOf(this);
    rt::Event received(IDFA_RECEIVED);
    events().dispatchEvent(received);
}

void AdId::stopGuard() {
    if (!timer_) return;
    timer_->stop();
    timer_.reset();
}

}  // namespace game
