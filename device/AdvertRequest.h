#pragma once
// One advert asked for by one caller, answered once with its outcome: the interstitial was
// dismissed; the rewarded advert was closed with its reward (rewarded) or without (dismissed);
// or the advert was not shown (failed, with the wrapper's reason). It stands on the wrapper's
// events (SCREEN_DISMISSED, REWARDED_CLOSED and FAILED_LOAD) and takes only those that name
// its own request, from the ask to the answer, so another caller's advert or a load in the
// background neither ends nor swallows its wait. It holds the root's busy flag for the same
// time. A request asked for while the wrapper is paused is answered (failed) at the next
// activation.
//   rewardAd_.rewarded(root.adMob.get(), [this](const AdvertOutcome& o) { if (o.rewarded()) unlock(); });
#include <functional>
#include <memory>
#include <string>

#include "device/AdMobAsV3.h"
#include "services/utils/BusyHold.h"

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

    // Shows an interstitial with the wrapper's loading clip; answer runs once.
    void interstitial(const rt::Ref<AdMobAsV3>& ads, Answer answer);
    // Shows a rewarded advert; answer runs once.
    void rewarded(const rt::Ref<AdMobAsV3>& ads, Answer answer);
    bool waiting() const { return token_ != nullptr; }
    // The wrapper's number of the request under way (0: none).
    int request() const { return request_; }
    // Stops waiting and lets the busy flag go: the answer of the request under way never runs.
    void cancel();

  private:
    bool listen(const rt::Ref<AdMobAsV3>& ads, const std::string& kind, Answer answer);
    void arrived(rt::Event& e);

    std::shared_ptr<rt::Object> token_;  // owner of the listeners of the request under way
    rt::WeakRef<AdMobAsV3> ads_;
    std::string kind_;
    int request_ = 0;
    Answer answer_;
    BusyHold busy_;
};

}  // namespace game
