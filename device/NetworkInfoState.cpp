#include "device/NetworkInfoState.h"

#include "device/AdMobAsV3.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Network.h"

namespace game {

NetworkInfoState::NetworkInfoState(const rt::Ref<AdMobAsV3>& adMob)
    : adMob_(adMob), wasConnected_(isConnected()) {
    rt::platform::network().on(rt::platform::NetworkInfo::NETWORK_CHANGE, this,
                               &NetworkInfoState::networkChanged);
}

bool NetworkInfoState::isConnected() const {
    return rt::platform::network().isReachable();
}

void NetworkInfoState::networkChanged() {
    bool now = isConnected();
    if (now && !wasConnected_) {
        rt::trace("[NetworkInfoState] connection back: loading adverts again");
        if (auto ad = adMob_.lock()) ad->reloadAdverts();
    }
    wasConnected_ = now;
}

}  // namespace game
