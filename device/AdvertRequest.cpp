#include "device/AdvertRequest.h"

namespace game {

namespace {
const char* const kKey = "advertRequest";
}  // namespace

void AdvertRequest::interstitial(const rt::Ref<AdMobAsV3>& ads, Answer answer) {
    if (listen(ads, AdMobAsV3::KIND_INTERSTITIAL, std::move(answer))) ads->showInterstitialAd(true);
}

void AdvertRequest::rewarded(const rt::Ref<AdMobAsV3>& ads, Answer answer) {
    if (listen(ads, AdMobAsV3::KIND_REWARDED, std::move(answer))) ads->showRewardAd();
}

// Subscribes for a new request and tells whether to ask the wrapper. Asking again while
// waiting joins the request under way: its listeners keep their place and the newest answer
// runs, once. The request's number is known before the ask, since the wrapper may answer
// within it.
bool AdvertRequest::listen(const rt::Ref<AdMobAsV3>& ads, const std::string& kind, Answer answer) {
    if (waiting() && ads_.lock() == ads && kind_ == kind) {
        answer_ = std::move(answer);
        return false;
    }
    cancel();
    if (!ads) return false;
    token_ = std::make_shared<rt::Object>();
    ads_ = ads;
    kind_ = kind;
    request_ = ads->nextRequest(kind);
    answer_ = std::move(answer);
    busy_.hold(ads->root());
    const auto& answers =
        kind == AdMobAsV3::KIND_INTERSTITIAL ? AdMobAsV3::SCREEN_DISMISSED : AdMobAsV3::FAILED_LOAD;
    const auto& other =
        kind == AdMobAsV3::KIND_INTERSTITIAL ? AdMobAsV3::FAILED_LOAD : AdMobAsV3::REWARDED_CLOSED;
    for (const std::string* type : {&answers, &other})
        ads->addEventListener(*type, rt::ListenerId::keyed(kKey, token_.get()),
                              [this](rt::Event& e) { arrived(e); });
    return true;
}

void AdvertRequest::cancel() {
    busy_.release();
    if (!token_) return;
    if (auto ads = ads_.lock())
        for (const auto* type :
             {&AdMobAsV3::SCREEN_DISMISSED, &AdMobAsV3::FAILED_LOAD, &AdMobAsV3::REWARDED_CLOSED})
            ads->removeEventListener(*type, rt::ListenerId::keyed(kKey, token_.get()));
    token_.reset();
    ads_.reset();
    request_ = 0;
    answer_ = nullptr;
}

void AdvertRequest::arrived(rt::Event& e) {
    // Only the answers of this request end it (FAILED_LOAD also reports loads in the background).
    if (e.data.get("request").toInt() != request_ || e.data.get("kind").toString() != kind_) return;
    auto ads = ads_.lock();
    AdvertOutcome outcome;
    if (e.type() == AdMobAsV3::FAILED_LOAD) {
        outcome.kind = AdvertOutcome::Failed;
        outcome.why = e.data.get("why").toString();
    } else if (e.type() == AdMobAsV3::REWARDED_CLOSED && ads && ads->isSupported() &&
               ads->didReceiveReward()) {
        outcome.kind = AdvertOutcome::Rewarded;
    } else {
        outcome.kind = AdvertOutcome::Dismissed;
    }
    Answer done = std::move(answer_);
    cancel();  // before the answer, which may ask again or drop its caller
    if (done) done(outcome);
}

}  // namespace game
