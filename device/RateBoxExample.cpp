#include "device/RateBoxExample.h"

#include <cmath>

#include "consent/BootUp.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/time/Clock.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/localization/Register.h"
#include "services/store/StoredValue.h"

namespace game {

using rt::platform::rating;

namespace {

// The localization's text for the key, first character upper case; the default where it has none.
std::string dialogText(const std::string& key, const std::string& fallback) {
    std::string t;
    if (auto* loc = localizationClassInstance(LocalizationGAMETITLE::CLASS_NAME)) t = loc->getTxt(key);
    if (t.empty()) t = fallback;
    if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = char(t[0] - 'a' + 'A');
    return t;
}

}  // namespace

RateBoxExample::RateBoxExample(std::optional<std::string>) {
    if (!rating().isSupported()) {
        log("RateBox is not supported on this platform (not android or ios!)");
        return;
    }
    supported_ = true;
    installer_ = rating().installerStore();
    // Amazon, Google Play and other stores are served by the Android side; the App Store or a
    // store the service cannot tell, by the iOS side.
    implementation_ = installer_.empty() || installer_ == APP_STORE ? "iOS" : "Android";
    log("installer store " + (installer_.empty() ? std::string("undetermined") : installer_) + ": " +
        implementation_);
    // No automatic prompt: launches, days before the prompt (unset), days before reminding and
    // significant events.
    rating().configure(NUMBER_BEFORE_RATING, NUMBER_DAY_BEFORE_RATING, NUMBER_DAY_BEFORE_RATING_ASK_AGAIN,
                       NUMBER_TIME_AFTER_TRIGGER_EVENT);
    texts_.title = dialogText("IDS_TR_RATE_US", "RATE US");
    texts_.message = dialogText("IDS_TR_RATE_AND_COMMENT", "Rate and/or Comment this game if you like it!");
    texts_.rate = dialogText("IDS_TR_RATE_NOW", "Rate Now");
    texts_.later = dialogText("IDS_TR_NOT_NOW", "Not Now");
    texts_.never = dialogText("IDS_TR_DO_NOT_ASK_AGAIN", "Don't ask again");
    auto& app = rt::platform::app();
    store_ = rt::SharedObject::getLocal(app.applicationId() + "_" + app.versionNumber());
    readStore();
    rating().on(rt::platform::RatingService::RATE, this, &RateBoxExample::onRate);
    rating().addEventListener(rt::platform::RatingService::LATER, rt::ListenerId::keyed("later", this),
                              [this](rt::Event&) { log("later"); });
    rating().addEventListener(rt::platform::RatingService::NEVER, rt::ListenerId::keyed("never", this),
                              [this](rt::Event&) { log("never"); });
    rating().addEventListener(rt::platform::RatingService::DIALOG_SHOWN, rt::ListenerId::keyed("shown", this),
                              [this](rt::Event&) { log("rate dialog shown"); });
    rating().addEventListener(rt::platform::RatingService::REVIEW_COMPLETE,
                              rt::ListenerId::keyed("review", this),
                              [this](rt::Event&) { log("in-app review complete"); });
    // The launch counts at the first activation: once a run. A box made while the application is
    // in the foreground has seen that activation already.
    if (app.active())
        launched();
    else
        app.on(rt::Event::ACTIVATE, this, &RateBoxExample::launched);
}

void RateBoxExample::launched() {
    rt::platform::app().off(rt::Event::ACTIVATE, this, &RateBoxExample::launched);
    if (_isInit) return;
    _isInit = true;
    rating().applicationLaunched();
}

// A damaged counter counts from 0 and a damaged rated flag reads as not rated (a text "false"
// would read as rated and the offer would never come again); each is said once and repaired.
void RateBoxExample::readStore() {
    rt::Value data = store_->data();
    rt::Value counter = data.get("reviewControllerCounter");
    double n = counter.isNumber() ? counter.toNumber() : -1;
    if (!counter.isNullish() && !(n >= 0 && n <= 1000000 && n == std::floor(n)))
        rt::traceError("[RateBox] reviewControllerCounter: " + describeStored(counter) +
                       " is no count; counted from 0");
    if (!(n >= 0 && n <= 1000000 && n == std::floor(n))) data.set("reviewControllerCounter", 0);
    rt::Value rated = data.get("didRate");
    if (!rated.isNullish() && !rated.isBool() && !rated.isNumber()) {
        rt::traceError("[RateBox] didRate: " + describeStored(rated) + " is no flag; read as not rated");
        data.obj().erase("didRate");
    }
}

void RateBoxExample::log(const std::string& m) const {
    rt::trace("[RateBox] " + m);
}

int RateBoxExample::reviewCounter() const {
    return store_ ? store_->data().get("reviewControllerCounter").toInt() : 0;
}

bool RateBoxExample::areRatingConditionsMet() const {
    return supported_ && rating().areConditionsMet();
}

bool RateBoxExample::didRateCurrentVersion() const {
    return store_ && store_->data().get("didRate").toBool();
}

bool RateBoxExample::isRatingControllerLimitReached() const {
    if (!supported_) return false;
    if (installer_ == APP_STORE) return reviewCounter() > LIMIT_INAPP_REVIEW_IOS - 1;
    if (installer_ == GOOGLE_PLAY) return reviewCounter() > 0;
    return false;
}

void RateBoxExample::showRatingDialog() {
    if (!supported_) return;
    int counter = reviewCounter();
    bool inApp = rating().inAppReviewSupported() &&
                 (installer_ == APP_STORE ? counter < LIMIT_INAPP_REVIEW_IOS
                                          : (installer_ == GOOGLE_PLAY || installer_.empty()) &&
                                                counter < LIMIT_INAPP_REVIEW_GOOGLE);
    if (!inApp) {
        log("rate dialog");
        rating().showRateDialog(texts_);
        return;
    }
    // The review sheet sends the app to the background: the busy flag keeps the resume popup away.
    if (BootUp::created() && BootUp::instance().root()) {
        reviewBusy_.hold(BootUp::instance().root());
        auto& clock = rt::Runtime::current().clock();
        clock.clear(reviewTimer_);  // a second review within the 10 s holds on from now
        reviewTimer_ = clock.setTimeout([this] { reviewBusy_.release(); }, 10000, this);
    }
    log("in-app review requested");
    rating().requestInAppReview();
    store_->data().set("reviewControllerCounter", counter + 1);
    if (counter + 1 >= LIMIT_INAPP_REVIEW_IOS) {
        log("review limit reached");
        rt::Event e(REVIEW_LIMIT_REACHED);
        dispatchEvent(e);
    }
    store_->flush();
}

void RateBoxExample::incrementEventCounter() {
    if (supported_) rating().incrementSignificantEvent();
}

void RateBoxExample::onRate() {
    log("rate");
    rt::Event e(DID_RATE);
    dispatchEvent(e);
    store_->data().set("didRate", 1);
    store_->flush();
}

}  // namespace game
