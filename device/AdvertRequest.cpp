#include "device/AdvertRequest.h"

namespace game {

namespace {
const char* const kKey = "advertRequest";
}  // namespace

void AdvertRequest::interstitial(const rt::Ref<AdMobAsV3>& ads, Answer answer) {
    listen(ads, AdMobAsV3::KIND_INTERSTITIAL, AdMobAsV3::SCREEN_DISMISSED, AdMobAsV3::FAILED_LOAD,
           std::move(answer));
    if (waiting()) ads->showInterstitialAd(true);
}

void AdvertRequest::rewarded(const rt::Ref<AdMobAsV3>& ads, Answer answer) {
    listen(ads, AdMobAsV3::KIND_REWARDED, AdMobAsV3::FAILED_LOAD, AdMobAsV3::REWARDED_CLOSED,
           std::move(answer));
    if (waiting()) ads->showRewardAd();
}

// The two events in the order the callers have always subscribed them, so that the wrapper's
// listeners run in the same order as before. Asking again while waiting joins the request
// under way: its listeners keep their place and the newest answer runs, once.
void AdvertRequest::listen(const rt::Ref<AdMobAsV3>& ads, const std::string& kind, const std::string& first,
                           const std::string& second, Answer answer) {
    if (waiting() && ads_.lock() == ads && kind_ == kind) {
        answer_ = std::move(answer);
        return;
    }
    cancel();
    if (!ads) return;
    token_ = std::make_shared<rt::Object>();
    ads_ = ads;
    kind_ = kind;
    answer_ = std::move(answer);
    for (const std::string* type : {&first, &second})
        ads->addEventListener(*type, rt::ListenerId::keyed(kKey, token_.get()),
                              [this](rt::Event& e) { arrived(e); });
}

void AdvertRequest::cancel() {
    if (!token_) return;
    if (auto ads = ads_.lock())
        for (const auto* type :
             {&AdMobAsV3::SCREEN_DISMISSED, &AdMobAsV3::FAILED_LOAD, &AdMobAsV3::REWARDED_CLOSED})
            ads->removeEventListener(*type, rt::ListenerId::keyed(kKey, token_.get()));
    token_.reset();
    ads_.reset();
    answer_ = nullptr;
}

void AdvertRequest::arrived(rt::Event& e) {
    // FAILED_LOAD answers every kind of advert: only this request's kind ends it.
    if (e.type() == AdMobAsV3::FAILED_LOAD && e.data.toString() != kind_) return;
    auto ads = ads_.lock();
    AdvertOutcome outcome;
    if (e.type() == AdMobAsV3::FAILED_LOAD) {
        outcome.kind = AdvertOutcome::Failed;
        outcome.why = ads ? ads->lastFailure() : std::string();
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
