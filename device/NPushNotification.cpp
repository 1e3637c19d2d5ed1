/*
 * Registers the device for push notifications once age, consent, network and permission allow it,
 * and puts a parental task in front of a notification's link. askAuthorisation() runs the checks,
 * sets the service up and enters authorisationStep(), which runs again at each authorisation
 * change and, once authorised, attaches the notification listeners and registers. A selected
 * notification passes through storeLink(), which accepts a short list of https hosts, and then to
 * a PushLinkGate on the stage, which opens the link when the task is solved. Whether permission
 * was already requested is kept in the runtime's state, so instances share it.
 */
#include "device/NPushNotification.h"

#include <algorithm>
#include <array>

#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "consent/elements/OrbParentsTask.h"
#include "device/NetworkInfoState.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/net/Navigate.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/Push.h"
#include "runtime/timeline/Library.h"

namespace game {

using rt::platform::push;
using rt::platform::PushNotifications;
namespace PushStatus = rt::platform::PushStatus;

namespace {

// Kept by the runtime and not by an instance, so a second NPushNotification in the same run sees
// that the permission request was already sent.
struct PushRunState {
    int sessionAuthorisationAskedNumber = 0;
    bool requested = false;  // the system's permission dialog was asked for in this run
};

PushRunState& runState() {
    return rt::Runtime::current().state<PushRunState>();
}

void pushLog(const std::string& m) {
    rt::trace("[NPushNotification] " + m);
}

// The host of an "https://host/..." address, lower case; empty for any other form (another
// scheme, a user part, a port, blanks or control characters).
std::string httpsHost(const std::string& url) {
    static const std::string scheme = "https://";
    if (url.size() <= scheme.size()) return {};
    std::string head = url.substr(0, scheme.size());
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (head != scheme) return {};
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) return {};
    size_t end = url.find_first_of("/?#", scheme.size());
    std::string host = url.substr(scheme.size(), end == std::string::npos ? std::string::npos : end - scheme.size());
    // In "play.google.com@x" the real host is x, so an "@" refuses the whole link instead of being
    // cut away. A backslash is refused because browsers may read it as a slash and end the host
    // there.
    if (host.empty() || host.find_first_of("@:\\") != std::string::npos) return {};
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return host;
}

// The host of the publisher service's address (any scheme: the setting may be loopback http).
std::string publisherHost() {
    const std::string& url = rt::platform::settings().publisherUrl;
    size_t at = url.find("://");
    if (at == std::string::npos) return {};
    size_t start = at + 3, end = url.find_first_of(":/?#", start);
    std::string host = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return host;
}

// The parental task in front of a store link: solved, the link opens; failed or closed, nothing.
class PushLinkGate : public rt::Sprite {
  public:
    explicit PushLinkGate(std::string url) : url_(std::move(url)) {
        setName(NPushNotification::GATE_NAME);
        auto& g = graphics();
        g.beginFill(0x3b2a5c, 0.7);  // takes every press, so nothing beneath reacts
        g.drawRect(0, 0, rt::Stage::DESIGN_WIDTH, rt::Stage::DESIGN_HEIGHT);
        g.endFill();
        task_ = rt::make<OrbParentsTask>();
        task_->setName("task");
        // Centres the task as a box of 600 by 440; the close button below sits at that box's top
        // right corner, so the three numbers change together.
        task_->setX((rt::Stage::DESIGN_WIDTH - 600) / 2.0);
        task_->setY((rt::Stage::DESIGN_HEIGHT - 440) / 2.0);
        addChild(task_);
        if (auto close = rt::Runtime::current().library().create("DevCloseBtn", "close_btn")) {
            close->setX(task_->x() + 600);
            close->setY(task_->y());
            addChild(close);
            close->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("close", this),
                                    [this](rt::Event& e) {
                                        // The button is a child of the gate, so without this the
                                        // same press would bubble up to pressed() after the gate
                                        // has already ended.
                                        e.stopPropagation();
                                        end("closed");
                                    });
        }
        // After the task's own handler has judged the press.
        on(rt::MouseEvent::MOUSE_DOWN, this, &PushLinkGate::pressed);
    }
    std::string className() const override { return "PushLinkGate"; }
    const rt::Ref<OrbParentsTask>& task() const { return task_; }

  private:
    // Runs for each press that bubbles up to the gate and reads the task's state afterwards; while
    // the task is neither solved nor failed, the gate stays open.
    void pressed() {
        if (task_->state == OrbParentsTask::SOLVED) {
            end("solved");
            rt::navigateToURL(rt::URLRequest(url_));
        } else if (task_->state == OrbParentsTask::FAILED) {
            end("failed");
        }
    }
    // The shared way out for solved, failed and closed. Taking the gate off the stage also frees
    // its name, which onSelected() looks up before it opens another.
    void end(const char* how) {
        pushLog(std::string("parental task ") + how);
        task_->dispose();
        if (parent()) parent()->removeChild(self<rt::DisplayObject>());
    }

    std::string url_;
    rt::Ref<OrbParentsTask> task_;
};

}  // namespace

// On an unsupported platform kind_ stays empty and askAuthorisation() stops at its first check,
// before the service is set up.
NPushNotification::NPushNotification(rt::DisplayObject* rootMc) {
    if (rootMc) _rootMc = rootMc->self<rt::DisplayObject>();
    supported_ = push().isSupported();
    if (!supported_) return;
    kind_ = push().implementation() == "iOS" ? "OneSignal" : "FCM";
}

int NPushNotification::sessionAuthorisationAskedNumber() {
    return runState().sessionAuthorisationAskedNumber;
}

void NPushNotification::log(const std::string& m) const {
    pushLog(m);
}

void NPushNotification::setBusy(bool busy) {
    if (!busy)
        busy_.release();
    else if (auto root = _rootMc.lock())
        busy_.hold(root.get());
}

void NPushNotification::askAuthorisation() {
    // Before the boot controller exists, or while its networkState is of another type, net is null
    // and the platform's own reachability decides.
    auto* net =
        BootUp::created() ? dynamic_cast<NetworkInfoState*>(BootUp::instance().networkState.get()) : nullptr;
    bool connected = net ? net->isConnected() : rt::platform::network().isReachable();
    // Being offline ends here too, with the same log line; nothing in this class tries again
    // later, so the caller has to ask anew.
    if (!supported_ || !connected) {
        log("Firebase not supported");
        return;
    }
    // A child's device is never registered and holds no token, whatever the consent says.
    if (!BootUp::created() || BootUp::instance().isChild()) {
        // Also reached when there is no boot controller: an unknown age counts as a child's, and
        // the lines below may rely on BootUp::instance().
        log("a child's device: no push registration");
        return;
    }
    if (!AdvertConsent::selectPersonalisedAdsSupported()) {
        log("no consent to select personalised adverts: push stays off");
        return;
    }
    log(std::string("isInit=") + (BootUp::instance().isInit() ? "true" : "false") +
        " isIBA=" + (BootUp::instance().isIBA() ? "true" : "false"));
    // The service is set up only now: nothing of it runs before consent settles.
    rt::platform::PushServiceConfig config;
    config.kind = kind_;
    // OneSignal knows the app by an id from the settings, while the other kind takes the
    // application's own id.
    config.applicationId = kind_ == "OneSignal" ? rt::platform::settings().oneSignalAppId
                                                : rt::platform::app().applicationId();
    if (kind_ == "OneSignal") config.channels = {CHANNEL_ID};
    config.showWhileActive = false;
    config.requiresUserConsent = true;
    push().setup(config);
    // Attached before consent is passed on and before the first step, so a status change that
    // either of them causes is heard.
    push().on(PushNotifications::AUTHORISATION_CHANGED, this, &NPushNotification::onAuthorisation);
    push().provideUserConsent(true);
    setBusy(true);
    // Called directly because a status settled in an earlier run may bring no change event; the
    // step then releases the busy flag or keeps it for the dialog.
    authorisationStep();
}

void NPushNotification::onAuthorisation() {
    authorisationStep();
}

// One permission request a run: a status that stays undecided after it ends the busy period
// instead of asking again.
void NPushNotification::authorisationStep() {
    // A first run may go like this: undecided, so requested becomes true and the dialog is asked
    // for; the change event then brings AUTHORISED, the flag is released and registration starts.
    // The counter stands at 2 by then.
    auto& run = runState();
    std::string status = push().authorisationStatus();
    log("authorisation " + status);
    if (status == PushStatus::AUTHORISED) {
        setBusy(false);
        // The status can be reported as authorised more than once; this keeps each instance to one
        // set of listeners and one registration.
        if (!listening_) {
            listening_ = true;
            push().on(PushNotifications::NOTIFICATION, this, &NPushNotification::onReceived);
            push().on(PushNotifications::NOTIFICATION_SELECTED, this, &NPushNotification::onSelected);
            for (const auto* type : {&PushNotifications::REGISTERING, &PushNotifications::REGISTER_SUCCESS,
                                     &PushNotifications::TOKEN_CHANGED, &PushNotifications::REGISTER_FAILED,
                                     &PushNotifications::ERROR})
                push().on(*type, this, &NPushNotification::onRegistration);
            push().registerForNotifications();
        }
    } else if ((status == PushStatus::NOT_DETERMINED || status == PushStatus::SHOULD_EXPLAIN) && !run.requested) {
        // Set before the request goes out, so a status event sent from within
        // requestAuthorisation() cannot ask a second time.
        run.requested = true;
        setBusy(true);
        push().requestAuthorisation();
    } else {
        // Reached on a refusal, and on a status still undecided after the run's one request.
        setBusy(false);
    }
    // Counts passes through this step, not dialogs shown.
    ++run.sessionAuthorisationAskedNumber;
}

void NPushNotification::onRegistration(rt::Event& e) {
    if (e.type() == PushNotifications::REGISTERING) {
        log("registering");
        return;
    }
    // The token is the device's identifier: never traced.
    log(e.type() == PushNotifications::REGISTER_SUCCESS ? "registered"
        : e.type() == PushNotifications::TOKEN_CHANGED  ? "token changed"
                                                        : "registration failed");
    // Success, a changed token and both kinds of failure end the busy period; REGISTERING returned
    // above because the outcome is still to come.
    setBusy(false);
}

std::optional<std::string> NPushNotification::storeLink(const rt::Value& json) {
    if (!json.isObject()) return std::nullopt;
    rt::Value url = json.get("market_url");
    if (!url.isString()) return std::nullopt;
    std::string host = httpsHost(url.toString());
    static const std::array<const char*, 5> stores = {"play.google.com", "apps.apple.com", "itunes.apple.com",
                                                      "www.amazon.com", "amazon.com"};
    // Hosts must match exactly, so another subdomain of a listed store is refused. The test for an
    // empty host matters because publisherHost() is empty too when the setting has no "://", and
    // two empty strings would match.
    bool known = !host.empty() && (std::find(stores.begin(), stores.end(), host) != stores.end() ||
                                   host == publisherHost());
    if (!known) return std::nullopt;
    return url.toString();
}

void NPushNotification::onReceived(rt::Event&) {
    log("notification received");  // its link waits for the player to select it
}

void NPushNotification::onSelected(rt::Event& e) {
    rt::Value json = e.data.get("json");
    // Only chooses the log text: a link that was refused is told apart from a payload without one.
    bool named = json.isObject() && json.get("market_url").isString();
    auto link = storeLink(json);
    if (!link) {
        log(named ? "notification selected: its link is no https store link; nothing opens"
                  : "notification selected: no link");
        return;
    }
    auto& stage = rt::Runtime::current().stage();
    // One gate at a time: a second notification selected meanwhile is dropped, not queued, and the
    // first link stays the one behind the task.
    if (stage.getChildByName(GATE_NAME)) {
        log("notification selected: a parental task is already open");
        return;
    }
    log("notification selected: the parental task comes first");
    stage.addChild(rt::make<PushLinkGate>(*link));
}

}  // namespace game
