#pragma once
// Network reachability: the current state and a change notice.
#include "runtime/events/EventDispatcher.h"

namespace rt::platform {

class NetworkInfo : public EventDispatcher {
  public:
    static inline const std::string NETWORK_CHANGE = "networkChange";
    std::string className() const override { return "NetworkInfo"; }
    bool isSupported() const;
    bool isReachable() const;  // answered whether supported or not
    // The simulated device's reachability changes (script, tests); NETWORK_CHANGE follows
    // between ticks where the service is supported.
    void setReachable(bool reachable);

  private:
    friend NetworkInfo& network();
    bool reachable_ = true;
};

NetworkInfo& network();

}  // namespace rt::platform
