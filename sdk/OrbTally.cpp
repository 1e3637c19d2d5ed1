#include "sdk/OrbTally.h"

#include "consent/BootUp.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"

namespace game {

namespace {

// Holds the SDK's key listener as its owner, so the listener ends with the runtime's state.
struct OrbTallyState : rt::Object {
    rt::WeakRef<rt::DisplayObject> container;
    std::string key;
    int bannerVersion = 2, bannerAlign = 0;
    bool inited = false;
    bool moreGamesOpen = false;
    std::string contentRating;
    double lastListRequest = -1e9;

    void onKey(rt::KeyboardEvent& e) {
        if (e.keyCode != rt::Keyboard::BACK && e.keyCode != rt::Keyboard::MENU) return;
        if (e.keyCode == rt::Keyboard::BACK) e.preventDefault();
        if (!moreGamesOpen) return;
        moreGamesOpen = false;
        rt::Event dismissed(OrbTally::MOREAPPS_DISMISSED);
        OrbTally::DISPACHER().dispatchEvent(dismissed);
        e.stopImmediatePropagation();
    }
};

OrbTallyState& state() {
    // A shared_ptr in the runtime's state, so that the listener's owner has a life token.
    auto& holder = rt::Runtime::current().state<rt::Ref<OrbTallyState>>();
    if (!holder) holder = std::make_shared<OrbTallyState>();
    return *holder;
}

}  // namespace

void OrbTally::init(rt::DisplayObject* container, const std::string& key, int bannerVersion,
                    int bannerAlign) {
    auto& s = state();
    s.container = container ? container->self<rt::DisplayObject>() : nullptr;
    s.key = key;
    s.bannerVersion = bannerVersion;
    s.bannerAlign = bannerAlign;
}

void OrbTally::initByEvent() {
    auto& s = state();
    if (s.inited) return;
    s.inited = true;
    if (!rt::platform::isGameKey(s.key)) {
        rt::traceError("[OrbTally] no valid game key (32 lower-case hexadecimal digits): the SDK stays off");
        return;
    }
    if (BootUp::created()) s.contentRating = BootUp::instance().getContentRating();
    rt::Runtime::current().stage().addEventListener(rt::KeyboardEvent::KEY_DOWN, &s, &OrbTallyState::onKey,
                                                    false, 100);
    rt::trace("[OrbTally] started, content rating " + (s.contentRating.empty() ? "none" : s.contentRating));
}

bool OrbTally::inited() {
    return state().inited;
}

void OrbTally::showMoreGamesApp(rt::DisplayObject*) {
    auto& s = state();
    double now = rt::getTimer();
    if (now - s.lastListRequest < 1500) return;
    s.lastListRequest = now;
    rt::trace("[OrbTally] more games: no game list, nothing to show");
}

void OrbTally::showInterstitialAds(rt::DisplayObject*, int) {
    if (!state().inited) return;
    rt::trace("[OrbTally] house interstitial: no data, nothing to show");
}

bool OrbTally::moreGamesOpen() {
    return state().moreGamesOpen;
}

rt::EventDispatcher& OrbTally::DISPACHER() {
    return rt::Runtime::current().staticDispatcher("OrbTally");
}

rt::DisplayObject* OrbTally::container() {
    return state().container.lock().get();
}

const std::string& OrbTally::gameKey() {
    return state().key;
}

}  // namespace game
