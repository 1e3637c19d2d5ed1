#pragma once
// The network watcher that the boot controller makes just before CONSENT_ACQUIRE (as its
// networkState). It answers whether the device is connected, and when the connection comes
// back it has the advert wrapper load its two adverts again and the publisher SDK send its
// authentication again while it has no answer. In the background that waits for the wrapper's
// next ACTIVATE_ON; returns of the connection meanwhile add no second reload.
//
// It starts from the connection as it is when made, so a game started offline reloads at the
// first notice that the connection is there.
//   auto* net = dynamic_cast<game::NetworkInfoState*>(game::BootUp::instance().networkState.get());
#include "runtime/events/EventDispatcher.h"

namespace game {

class AdMobAsV3;

class NetworkInfoState : public rt::Object {
  public:
    explicit NetworkInfoState(const rt::Ref<AdMobAsV3>& adMob);
    std::string className() const override { return "NetworkInfoState"; }

    // The device's reachability now, whether network information is supported or not.
    bool isConnected() const;

    bool inited() const { return _inited; }  // a change notice has been seen
    bool previousNetworkState() const { return _previousNetworkState; }
    bool reloadPending() const { return pending_; }  // waiting for the next activation
    int reloads() const { return reloads_; }         // reloads run so far

  private:
    void networkChanged();
    void activated();
    void reload(const std::string& why);

    rt::WeakRef<AdMobAsV3> _admob;  // weak: the root owns the wrapper
    bool _inited = false;
    bool _previousNetworkState = true;
    bool pending_ = false;
    int reloads_ = 0;
};

}  // namespace game
