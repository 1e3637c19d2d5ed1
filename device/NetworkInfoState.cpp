/*
 * Turns the platform's network notices into advert reloads, acting only on a change from offline
 * to online. networkChanged() reloads at once, or in the background leaves the work to
 * activated(), which runs at the wrapper's next ACTIVATE_ON.
 */
#include "device/NetworkInfoState.h"

#include "device/AdMobAsV3.h"
#include "runtime/core/Trace.h"
#include "runtime/platform/Network.h"
#include "sdk/OrbTally.h"

namespace game {

namespace {
void log(const std::string& text) {
    rt::trace("[NetworkInfoState] " + text);
}
}  // namespace

// The starting state decides the first notice: made offline, a notice of being online reloads;
// made online, the same notice does nothing.
NetworkInfoState::NetworkInfoState(const rt::Ref<AdMobAsV3>& adMob)
    : _admob(adMob), _previousNetworkState(isConnected()) {
    auto& net = rt::platform::network();
    if (net.isSupported())
        net.on(rt::platform::NetworkInfo::NETWORK_CHANGE, this, &NetworkInfoState::networkChanged);
}

bool NetworkInfoState::isConnected() const {
    return rt::platform::network().isReachable();
}

void NetworkInfoState::networkChanged() {
    bool now = isConnected();
    _inited = true;
    if (now && !_previousNetworkState) {
        auto ad = _admob.lock();
        if (ad && ad->deactivateMode) {
            // If the connection drops and returns twice in the background, the second return finds
            // pending_ set and adds no listener.
            if (!pending_) {
                pending_ = true;
                log("connection back in the background: loading at the next activation");
                ad->on(AdMobAsV3::ACTIVATE_ON, this, &NetworkInfoState::activated);
            }
        } else {
            reload("connection back: loading adverts again");
        }
    }
    _previousNetworkState = now;
}

void NetworkInfoState::activated() {
    // Detached at once, so one return of the connection is served by one activation.
    if (auto ad = _admob.lock()) ad->off(AdMobAsV3::ACTIVATE_ON, this, &NetworkInfoState::activated);
    if (!pending_) return;
    pending_ = false;
    reload("active again after the connection came back: loading adverts again");
}

// The wrapper's loads each keep one in flight at most, and the SDK's authentication has its
// own state, so a flapping connection never piles requests up.
void NetworkInfoState::reload(const std::string& why) {
    ++reloads_;
    log(why);
    if (auto ad = _admob.lock()) {
        rt::absorb([&] { ad->loadInterstitialAd(false, 0, true); });
        rt::absorb([&] { ad->rewardVideoLoadNewOne(); });
    }
    // Outside the wrapper's check, so the authentication is still sent when the wrapper is gone.
    rt::absorb([] { OrbTally::hndNewWork(); });
}

}  // namespace game
