// The smaller simulated services: reachability, advertising id, push, Firebase, rating and
// the publisher SDK's extension. Each answers from the device profile, between ticks.
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "runtime/core/Error.h"
#include "runtime/core/Json.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/AdvertisingId.h"
#include "runtime/platform/Deliver.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/JsonFile.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/OrbtallyPlugin.h"
#include "runtime/platform/Overlay.h"
#include "runtime/platform/Preferences.h"
#include "runtime/platform/Push.h"
#include "runtime/platform/Rating.h"

namespace rt::platform {

namespace {

// State of the simulated services, one set for each runtime. The service objects stay null until
// their accessor is first called. Firebase and the extension have no service object here, only
// these flags and the dispatcher.
struct ServiceState {
    Ref<NetworkInfo> network;
    Ref<AdvertisingId> adId;
    Ref<PushNotifications> push;
    Ref<RatingService> rating;
    bool firebase = false, crashCollection = false;
    // Opened by ratingCounts() on first use, so code that saves it must have gone through
    // ratingCounts() before.
    std::unique_ptr<JsonFile> ratingFile;
    // Made with the state, not by open(), so context() has a dispatcher to return before the
    // extension is opened, and close() leaves its listeners in place.
    Ref<EventDispatcher> orbtallyContext = std::make_shared<EventDispatcher>();
    bool orbtallyOpen = false;
};

// Looked up through the current runtime on each call; callbacks that run later call it again
// instead of keeping a reference.
ServiceState& st() {
    return Runtime::current().state<ServiceState>();
}

Event eventWith(const std::string& type, Value data) {
    Event e(type);
    e.data = std::move(data);
    return e;
}

// Ids that the device would make: derived from its unique id, stable per data folder.
std::string derivedId(const std::string& salt, bool uuid) {
    // The salt keeps the ids of one device apart: "#adid" and "#push" give different text to hash,
    // so the advertising id and the push token do not match.
    std::string base = application().deviceUniqueId() + salt;
    // Two running hashes over the same bytes give the 128 bits that the id needs. They start from
    // different values and mix differently, so the halves differ. Overflow simply wraps, as the
    // type is unsigned.
    uint64_t h1 = 1469598103934665603ull, h2 = 0x9E3779B97F4A7C15ull;
    for (unsigned char c : base) {
        h1 = (h1 ^ c) * 1099511628211ull;
        h2 = (h2 ^ c) * 0x100000001B3ull + 7;
    }
    // The longer form takes 36 characters and the closing null, the plain one 32 and the null, so
    // both fit.
    char buf[40];
    // The UUID form uses every bit once: h1 fills the first three groups (32, 16 and 16 bits), h2
    // the last two (its top 16 bits, then its low 48).
    if (uuid)
        std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%04x-%012llx", unsigned(h1 >> 32),
                      unsigned(h1 >> 16) & 0xffff, unsigned(h1) & 0xffff, unsigned(h2 >> 48),
                      static_cast<unsigned long long>(h2 & 0xffffffffffffull));
    else
        std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(h1),
                      static_cast<unsigned long long>(h2));
    return buf;
}

}  // namespace

// --- Network

NetworkInfo& network() {
    // The profile's reachability is copied only when the object is made. From then on
    // setReachable() changes that copy, while isSupported() still asks the profile.
    auto& s = st();
    if (!s.network) {
        s.network = std::make_shared<NetworkInfo>();
        s.network->reachable_ = device().network.reachable;
    }
    return *s.network;
}

bool NetworkInfo::isSupported() const {
    return device().network.supported;
}
bool NetworkInfo::isReachable() const {
    return reachable_;
}

// Changes the simulated connection while the program runs. The event carries no state, so a
// listener asks isReachable() and gets the value as it is at delivery.
void NetworkInfo::setReachable(bool reachable) {
    rt::trace(std::string("@network ") + (reachable ? "on" : "off"));
    // Setting the same state again leaves a trace line but sends no event.
    if (reachable == reachable_) return;
    reachable_ = reachable;
    // The new state is kept even where the service is unsupported; only the event is withheld.
    // Push registration reads the state either way.
    if (!isSupported()) return;
    deliver(
        0, [this] { dispatchEvent(Event(NETWORK_CHANGE)); }, this);
}

// --- Advertising id

AdvertisingId& advertisingId() {
    // The starting status comes from the profile once; afterwards only requestAuthorisation()
    // moves it.
    auto& s = st();
    if (!s.adId) {
        s.adId = std::make_shared<AdvertisingId>();
        s.adId->status_ = device().adId.status;
    }
    return *s.adId;
}

bool AdvertisingId::isSupported() const {
    return device().adId.supported;
}
std::string AdvertisingId::version() const {
    return device().adId.version;
}
std::string AdvertisingId::authorisationStatus() const {
    return status_;
}

std::string AdvertisingId::identifier() const {
    const auto& d = device().adId;
    // An id set in the profile wins; an empty one is replaced by a derived id in UUID form, the
    // same on each call.
    return d.id.empty() ? derivedId("#adid", true) : d.id;
}

void AdvertisingId::requestAuthorisation() {
    rt::trace("@adid authorisation request");
    // Without support the request ends here with no event, so the caller gets no answer.
    if (!isSupported()) return;
    deliver(
        device().adId.delayMs,
        [this] {
            // Only an undecided user is asked; a decided one keeps the answer.
            if (status_ == TrackingStatus::NOT_DETERMINED) status_ = device().adId.answer;
            // Reached for a user who had already decided too, so that request is also answered,
            // with the unchanged status.
            rt::trace("@adid authorisation " + status_);
            dispatchEvent(eventWith(AUTHORISATION, Value::object({{"status", status_}})));
        },
        this);
}

void AdvertisingId::requestIdentifier() {
    rt::trace("@adid identifier request");
    const auto& d = device().adId;
    // Two cases stay silent: no support, and a profile that says the platform does not respond.
    if (!isSupported() || !d.responds) return;
    deliver(
        d.delayMs,
        [this] {
            // Profile and status are read at delivery, not at the request, so an authorisation
            // answered during the delay already counts here.
            const auto& dd = device().adId;
            // Without authorisation the platform gives the zero id and limits tracking.
            bool refused = status_ == TrackingStatus::DENIED || status_ == TrackingStatus::RESTRICTED;
            // The profile can limit tracking for an authorised user as well; a refusal limits it
            // whatever the profile says. An undecided status is not a refusal and still gets the
            // real id.
            bool limited = dd.limited || refused;
            Value id = nullptr;  // null: the answer carries no identifier
            // nullId goes before the refusal: a denied user gets the zero id when nullId is false,
            // but null when it is true. Both answers are marked limited.
            if (!dd.nullId) id = refused ? std::string("00000000-0000-0000-0000-000000000000") : identifier();
            // The trace says that an identifier came, never which.
            rt::trace(std::string("@adid identifier ") + (id.isNull() ? "null" : "present") +
                      (limited ? " limited" : ""));
            dispatchEvent(eventWith(IDENTIFIER, Value::object({{"id", id}, {"limited", limited}})));
        },
        this);
}

// --- Push

PushNotifications& push() {
    auto& s = st();
    if (!s.push) {
        s.push = std::make_shared<PushNotifications>();
        s.push->status_ = device().push.status;
    }
    return *s.push;
}

bool PushNotifications::isSupported() const {
    return device().push.supported;
}
std::string PushNotifications::implementation() const {
    return device().push.implementation;
}
std::string PushNotifications::authorisationStatus() const {
    return status_;
}

// A token from the profile is used as it stands; otherwise 32 hex digits are derived, without the
// dashes of the advertising id.
std::string PushNotifications::token() const {
    const auto& t = device().push.token;
    return t.empty() ? derivedId("#push", false) : t;
}

// Must come before registerForNotifications(), which is ignored until a service is set up. On an
// unsupported device setUp_ stays false. Consent is not reset, so it may be given before or after
// this call.
void PushNotifications::setup(const PushServiceConfig& config) {
    rt::trace("@push setup " + config.kind + (config.requiresUserConsent ? " consent-required" : ""));
    setUp_ = isSupported();
    requiresConsent_ = config.requiresUserConsent;
}

// Only records the answer. Giving consent does not start a registration that was ignored earlier;
// registerForNotifications() has to be called again.
void PushNotifications::provideUserConsent(bool consent) {
    consent_ = consent;
    rt::trace(std::string("@push consent ") + (consent ? "1" : "0"));
}

void PushNotifications::requestAuthorisation() {
    rt::trace("@push authorisation request");
    if (!isSupported()) return;
    deliver(
        device().push.delayMs,
        [this] {
            // SHOULD_EXPLAIN counts as undecided here, so the profile's answer replaces it too.
            // Any other status is kept and reported again.
            if (status_ == PushStatus::NOT_DETERMINED || status_ == PushStatus::SHOULD_EXPLAIN)
                status_ = device().push.answer;
            rt::trace("@push authorisation " + status_);
            dispatchEvent(eventWith(AUTHORISATION_CHANGED, Value::object({{"status", status_}})));
        },
        this);
}

// Registration has two stages. Support, setup and consent are checked at once, and a failure there
// leaves only trace lines or nothing. After that REGISTERING is sent, and the outcome follows as a
// success or failure event.
void PushNotifications::registerForNotifications() {
    rt::trace("@push register");
    if (!isSupported()) return;
    if (!setUp_) {
        rt::trace("@push register ignored: no service set up");
        return;
    }
    // A service that requires the user's consent does nothing without it.
    if (requiresConsent_ && !consent_) {
        rt::trace("@push register ignored: no user consent");
        return;
    }
    deliver(
        0, [this] { dispatchEvent(Event(REGISTERING)); }, this);
    deliver(
        device().push.delayMs,
        [this] {
            // The outcome is judged after the delay, so an authorisation granted or a connection
            // lost meanwhile decides it. The first reason that applies is reported: with no
            // authorisation and no network, the message names the authorisation.
            std::string why;
            if (device().push.registerFails)
                why = "registration failed";
            else if (status_ != PushStatus::AUTHORISED)
                why = "notifications are not authorised";
            else if (!network().isReachable())
                why = "network unreachable";
            if (!why.empty()) {
                rt::trace("@push register failed: " + why);
                dispatchEvent(eventWith(REGISTER_FAILED, Value::object({{"message", why}})));
                return;
            }
            // Set on success only; a failed attempt leaves the result of an earlier one standing.
            registered_ = true;
            rt::trace("@push registered");
            dispatchEvent(eventWith(REGISTER_SUCCESS, Value::object({{"token", token()}})));
        },
        this);
}

namespace {
// Strict check: besides broken sequences it refuses overlong forms, surrogates and values above
// 0x10FFFF. Empty text is valid.
bool validUtf8(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The high bits of the first byte give the length: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4
        // is 14, so three. A stray continuation byte such as 0x80 matches none and gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is checked against the end here, so the loop below can read its continuation
        // bytes without going past the text.
        if (len == 0 || i + len > n) return false;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1f) : len == 3 ? (c & 0x0f) : (c & 0x07);
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) return false;
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 =
            // 0xE9.
            cp = (cp << 6) | (cc & 0x3f);
        }
        // Smallest value that needs each length, indexed by the length. C0 AF decodes to 0x2F,
        // below the 0x80 for two bytes, and is refused as overlong.
        static const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < minimum[len] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += len;
    }
    return true;
}
}  // namespace

bool PushNotifications::receive(const std::string& payload) {
    return deliverNotification(NOTIFICATION, "received", payload);
}

bool PushNotifications::select(const std::string& payload) {
    return deliverNotification(NOTIFICATION_SELECTED, "selected", payload);
}

// Common path of receive() and select(), which differ in event type and trace word. False means
// the notification was dropped; true means its event was handed to deliver(), not that a listener
// has seen it. Text that is not JSON still returns true.
bool PushNotifications::deliverNotification(const std::string& type, const std::string& verb,
                                            const std::string& payload) {
    if (!isSupported()) {
        rt::traceError("push: a notification arrived on a device without push notifications; dropped");
        return false;
    }
    // The limit counts bytes, not characters, and is checked before the text is scanned or parsed.
    if (payload.size() > MAX_PAYLOAD) {
        rt::traceError("push: payload of " + std::to_string(payload.size()) + " bytes is larger than " +
                       std::to_string(MAX_PAYLOAD) + "; dropped");
        return false;
    }
    // A null character is valid UTF-8, so it needs a test of its own.
    if (payload.find('\0') != std::string::npos || !validUtf8(payload)) {
        rt::traceError("push: payload is not UTF-8 text; dropped");
        return false;
    }
    Value value;  // undefined unless the payload is JSON (and nested no deeper than the limit)
    // The last argument turns parse exceptions off: bad text comes back as a discarded value. Text
    // nested too deeply gets the same mark without being parsed.
    auto parsed = jsonDepthAtMost(payload) ? nlohmann::json::parse(payload, nullptr, false)
                                           : nlohmann::json(nlohmann::json::value_t::discarded);
    if (!parsed.is_discarded()) {
        // Value may refuse what the JSON library accepted; the payload is then marked discarded
        // and goes on as text only.
        try {
            value = Value::fromJson(payload);
        } catch (const std::exception&) {
            parsed = nlohmann::json(nlohmann::json::value_t::discarded);
        }
    }
    if (parsed.is_discarded()) {
        rt::traceError("push: payload is not valid JSON; delivered as text only");
        // dump() quotes the text and escapes line breaks, keeping the trace entry on one line. It
        // throws on text that is not UTF-8, which the check above has ruled out.
        rt::trace("@push " + verb + " (text) " + nlohmann::json(payload).dump());
    } else {
        rt::trace("@push " + verb + " " + parsed.dump());
    }
    // The callback holds its own copies of type and payload, because the caller's strings may be
    // gone when it runs.
    deliver(
        0,
        [this, type, payload, value] {
            dispatchEvent(eventWith(type, Value::object({{"payload", payload}, {"json", value}})));
        },
        this);
    return true;
}

// --- Firebase

bool Firebase::isSupported() {
    return device().analytics.supported;
}

void Firebase::initialise() {
    rt::trace("@firebase init");
    st().firebase = isSupported();
}

bool Firebase::initialised() {
    return st().firebase;
}

void Firebase::setCrashCollection(bool enabled) {
    rt::trace(std::string("@crashlytics collection ") + (enabled ? "on" : "off"));
    // The trace shows what was asked, the flag what took effect: "on" without support still leaves
    // it false. This does not depend on initialise().
    st().crashCollection = enabled && isSupported();
}

bool Firebase::crashCollection() {
    return st().crashCollection;
}

// --- Rating

RatingService& rating() {
    auto& s = st();
    if (!s.rating) s.rating = std::make_shared<RatingService>();
    return *s.rating;
}

namespace {
// Counts are kept per application id and version: id "game" at version "1.2.0" uses the key
// "game_1.2.0". A new version therefore starts from zero, and the older entries stay in the file.
nlohmann::json& ratingCounts() {
    auto& s = st();
    if (!s.ratingFile) s.ratingFile = std::make_unique<JsonFile>("rating.json");
    std::string key = device().applicationId + "_" + device().versionNumber;
    auto& d = s.ratingFile->data();
    // An entry that is missing or not an object is replaced in memory; it reaches the disk with
    // the next bump().
    if (!d.contains(key) || !d[key].is_object()) d[key] = nlohmann::json{{"launches", 0}, {"events", 0}};
    return d[key];
}
// A count that is missing or not an integer reads as 0, so a damaged entry does not throw.
int count(const char* name) {
    auto& c = ratingCounts();
    return c.contains(name) && c[name].is_number_integer() ? c[name].get<int>() : 0;
}
// Saves after each step, so the counts carry over to later runs. ratingCounts() has opened the
// file by the time it is saved.
void bump(const char* name) {
    ratingCounts()[name] = count(name) + 1;
    st().ratingFile->save();
}
}  // namespace

bool RatingService::isSupported() const {
    return device().rating.supported;
}
std::string RatingService::installerStore() const {
    return device().rating.store;
}
bool RatingService::inAppReviewSupported() const {
    return isSupported() && device().rating.inAppReview;
}

void RatingService::requestInAppReview() {
    rt::trace("@review request");
    if (!inAppReviewSupported()) return;
    deliver(
        device().rating.delayMs,
        [this] {
            rt::trace("@review complete");
            dispatchEvent(Event(REVIEW_COMPLETE));
        },
        this);
}

void RatingService::configure(int launchesUntilPrompt, int daysUntilPrompt, int daysBeforeReminding,
                              int eventsUntilPrompt) {
    launchesUntil_ = launchesUntilPrompt;
    daysUntil_ = daysUntilPrompt;
    daysRemind_ = daysBeforeReminding;
    eventsUntil_ = eventsUntilPrompt;
}

void RatingService::applicationLaunched() {
    if (!isSupported()) return;
    bump("launches");
}

void RatingService::incrementSignificantEvent() {
    if (!isSupported()) return;
    bump("events");
}

int RatingService::launches() {
    return count("launches");
}
int RatingService::significantEvents() {
    return count("events");
}

// Days are not simulated: a run has no calendar, so only launches and events count.
bool RatingService::areConditionsMet() {
    if (!isSupported()) return false;
    // Both limits must be reached. With limits of 3 launches and 0 events, the third launch is
    // enough.
    return launches() >= launchesUntil_ && significantEvents() >= eventsUntil_;
}

// Opens the dialog and sends DIALOG_SHOWN; the choice arrives later through answer(), from a
// button or, in a headless run, from the profile.
void RatingService::showRateDialog(const RateDialogTexts& texts) {
    rt::trace("@rate dialog");
    // One dialog at a time: a second call while one is open leaves a trace line and nothing else.
    if (!isSupported() || dialogOpen_) return;
    dialogOpen_ = true;
    deliver(
        0, [this] { dispatchEvent(Event(DIALOG_SHOWN)); }, this);
    // With a window the user chooses; empty button texts fall back to English ones. The values
    // passed to answer() do not depend on the texts shown.
    if (!Runtime::current().headless()) {
        showOverlay(texts.title, texts.message,
                    {{texts.rate.empty() ? "Rate" : texts.rate, [this] { answer("rate"); }},
                     {texts.later.empty() ? "Later" : texts.later, [this] { answer("later"); }},
                     {texts.never.empty() ? "Never" : texts.never, [this] { answer("never"); }}});
        return;
    }
    deliver(
        device().rating.delayMs, [this] { answer(device().rating.answer); }, this);
}

void RatingService::answer(const std::string& choice) {
    // Only the first answer to a dialog counts.
    if (!dialogOpen_) return;
    // Cleared before the event goes out, so a listener may show the dialog again.
    dialogOpen_ = false;
    rt::trace("@rate answer " + choice);
    // Any choice other than "rate" or "never" is taken as later, including an unknown answer in
    // the profile.
    const std::string& type = choice == "rate" ? RATE : choice == "never" ? NEVER : LATER;
    deliver(
        0, [this, type] { dispatchEvent(Event(type)); }, this);
}

// --- The publisher SDK's extension

bool OrbtallyPlugin::isSupported() {
    return device().orbtally.supported;
}

void OrbtallyPlugin::open() {
    rt::trace("@orbtally open " + CONTEXT_ID);
    if (!isSupported()) throw Error("The native extension context could not be created");
    st().orbtallyOpen = true;
}

// Closing when not open does nothing, not even a trace line.
void OrbtallyPlugin::close() {
    if (!st().orbtallyOpen) return;
    st().orbtallyOpen = false;
    rt::trace("@orbtally close " + CONTEXT_ID);
}

bool OrbtallyPlugin::opened() {
    return st().orbtallyOpen;
}

// Needs an open context and throws otherwise. It only records the call; events go out through the
// dispatcher from context().
void OrbtallyPlugin::addEventListener(const std::string& type) {
    if (!st().orbtallyOpen) throw Error("The native extension context is not open");
    rt::trace("@orbtally addEventListener " + type);
}

EventDispatcher& OrbtallyPlugin::context() {
    return *st().orbtallyContext;
}

void OrbtallyPlugin::notify(const std::string& code, const std::string& level) {
    auto& ctx = st().orbtallyContext;
    deliver(
        0,
        [code, level] {
            // Whether the context is open is checked at delivery: a message sent just before
            // close() is dropped, and one sent before open() arrives if the context is open by
            // then.
            if (!st().orbtallyOpen) return;
            Value data = Value::object();
            data.set("code", code);
            data.set("level", level);
            st().orbtallyContext->dispatchEvent(eventWith(STATUS, data));
        },
        ctx.get());
}

std::string OrbtallyPlugin::nativeVersion() {
    return isSupported() ? device().orbtally.version : "0";
}

std::string OrbtallyPlugin::implementation() {
    if (!isSupported()) return "unknown";
    const auto& p = device().platform;
    return p == "AND" ? "Android" : p == "IOS" ? "iOS" : "default";
}

std::string OrbtallyPlugin::deviceUniqueId(const std::string& type) {
    if (!isSupported()) return "";
    // "vendor" gives the device's own id unchanged. Another type is used as the salt, so each gets
    // its own stable id, cut to the first 16 of 32 hex digits.
    return type == "vendor" ? application().deviceUniqueId() : derivedId("#" + type, false).substr(0, 16);
}

}  // namespace rt::platform
