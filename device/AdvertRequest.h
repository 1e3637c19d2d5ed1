#pragma once
// One advert asked for by one caller, answered once with its outcome: the interstitial was
// dismissed; the rewarded advert was closed with its reward (rewarded) or without (dismissed);
// or the advert was not shown (failed, with the wrapper's reason). It stands on the wrapper's
// events (SCREEN_DISMISSED, REWARDED_CLOSED and FAILED_LOAD of its own kind) and listens only
// from the ask to the answer, so another caller's advert neither ends nor swallows its wait.
// A request asked for while the wrapper is paused is answered (failed) at the next activation.
//   rewardAd_.rewarded(root.adMob.get(), [this](const AdvertOutcome& o) { if (o.rewarded()) unlock(); });
#include <functional>
#include <memory>
#include <string>

#include "device/AdMobAsV3.h"

namespace game {

struct AdvertOutcome {
    enum Kind { Rewarded, Dismissed, Failed };
    Kind kind = Failed;
    std::string why;  // for Failed: the wrapper's reason ("no rewarded advert loaded", ...)
    bool rewarded() const { return kind == Rewarded; }
};

class AdvertRequest {
  public:
    using Answer = std::function<void(const AdvertOutcome&)>;

    AdvertRequest() = default;
    AdvertRequest(const AdvertRequest&) = delete;
    AdvertRequest& operator=(const AdvertRequest&) = delete;
    ~AdvertRequest() { cancel(); }

    // Shows an interstitial with the wrapper's loading cover; answer runs once.
    void interstitial(const rt::Ref<AdMobAsV3>& ads, Answer answer);
    // Shows a rewarded advert; answer runs once.
    void rewarded(const rt::Ref<AdMobAsV3>& ads, Answer answer);
    bool waiting() const { return token_ != nullptr; }
    // Stops waiting: the answer of the request under way never runs.
    void cancel();

  private:
    void listen(const rt::Ref<AdMobAsV3>& ads, const std::string& kind, const std::string& first,
                const std::string& second, Answer answer);
    void arrived(rt::Event& e);

    std::shared_ptr<rt::Object> token_;  // owner of the listeners of the request under way
    rt::WeakRef<AdMobAsV3> ads_;
    std::string kind_;
    Answer answer_;
};

}  // namespace game
