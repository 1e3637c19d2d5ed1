#pragma once
// The network watcher that the boot controller makes just before CONSENT_ACQUIRE (as its
// networkState): it answers whether the device is connected, and when the connection comes
// back it has the advert wrapper load again what failed while offline.
//   auto* net = dynamic_cast<game::NetworkInfoState*>(game::BootUp::instance().networkState.get());
#include "runtime/events/EventDispatcher.h"

namespace game {

class AdMobAsV3;

class NetworkInfoState : public rt::Object {
  public:
    explicit NetworkInfoState(const rt::Ref<AdMobAsV3>& adMob);
    bool isConnected() const;

  private:
    void networkChanged();
    rt::WeakRef<AdMobAsV3> adMob_;  // weak: the root owns the wrapper
    bool wasConnected_;
};

}  // namespace game
