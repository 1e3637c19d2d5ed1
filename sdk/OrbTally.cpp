// The facade's start, its schedulers, keys and lifecycle, and the operations the game calls.
// The requests and their answers are in OrbTallyRequests.cpp.
#include "sdk/OrbTally.h"

#include "consent/AdvertConsent.h"
#include "consent/BootUp.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/net/Navigate.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/time/Clock.h"
#include "sdk/AppGroup.h"
#include "sdk/OrbTallyState.h"
#include "sdk/Privacy.h"
#include "sdk/banner/Banner.h"
#include "sdk/extension/Orbtally.h"
#include "sdk/interstitial/InterstitialAds.h"
#include "sdk/interstitial/Links.h"
#include "sdk/moreapps/ParentalGate.h"

namespace game {

// The state is made on the first call, so accessors such as inited() work before the start and
// read the defaults.
OrbTallyState& orbState() {
    // A shared_ptr in the runtime's state, so that the listeners' owner has a life token.
    auto& holder = rt::Runtime::current().state<rt::Ref<OrbTallyState>>();
    if (!holder) holder = std::make_shared<OrbTallyState>();
    return *holder;
}

void orbLog(const std::string& text) {
    OrbTally::debugLog("[OrbTally] " + text);
}

// True only when a panel exists and its hide() returned true. onKey() relies on this to decide
// whether a key press was used up.
bool orbHideMoreGames() {
    auto& panel = orbState().moreGamesApp;
    return panel && panel->hide();
}

// The entry is captured by value: the callback may run after this function has returned, when a
// new answer can already have replaced the list that the reference came from.
void orbMoreGamesClick(const MoreGamesEntry& entry) {
    // The page opens only after the parental task; the click is told and reported with it.
    openStoreLink(entry.market_url, [entry] {
        rt::Event clicked(OrbTally::MOREAPPS_CLICKED);
        OrbTally::DISPACHER().dispatchEvent(clicked);
        rt::navigateToURL(rt::URLRequest(entry.market_url));
        OrbTally::moreAppSendClick(entry);
    });
}

namespace {

// Sends the authentication request only from state 0. For example, the start moves 0 to -1 and
// sends; a network change 2 s later finds -1 and returns; at 6 s authTick() puts 0 back, and the
// next network change sends again. The timer only reopens the gate, it sends nothing itself.
void getAuthHnd() {
    auto& s = orbState();
    OrbTally::debugLog("[getAuthHnd]: " + std::to_string(s.getAuthLoaded));
    if (s.getAuthLoaded != 0) return;
    // The registry must exist before orbGetAuth(), because without it orbInstalledGames() answers
    // "null" for the request.
    if (!s.storageInstalledGames)
        s.storageInstalledGames = std::make_unique<StorageInstalledGames>(s.initKey);
    // The state and the timer are set before the sending, so an answer that sets 1 is not
    // overwritten with -1 afterwards.
    s.getAuthLoaded = -1;
    s.getAuthLoadTimer->reset();
    s.getAuthLoadTimer->start();
    orbGetAuth(s.key);
}

// The same gate for the more-games list. The authentication answer also sets this state to 1, so a
// separate list request goes out only while neither answer has been read.
void loadListForMoreGamesApp() {
    auto& s = orbState();
    if (s.moreGameListloaded != 0) return;
    s.moreGameListloaded = -1;
    s.moreGameListloadTimer->reset();
    s.moreGameListloadTimer->start();
    OrbTally::getMoreApps();
}

}  // namespace

// --- listeners

void OrbTallyState::onKey(rt::KeyboardEvent& e) {
    if (e.keyCode == rt::Keyboard::BACK) {
        // The system's Back would quit the game: the SDK always holds it off.
        e.preventDefault();
        // One Back closes one thing: when the panel was hidden, the interstitial is not asked. The
        // event is stopped only if one of them used it, otherwise it travels on to the game's own
        // listeners.
        if (orbHideMoreGames() || (interstitial && interstitial->back())) e.stopImmediatePropagation();
    } else if (e.keyCode == rt::Keyboard::MENU) {
        if (orbHideMoreGames()) e.stopImmediatePropagation();
    }
}

void OrbTallyState::onActivate() {
    appDeactivatedNow = false;
}

void OrbTallyState::onDeactivate() {
    appDeactivatedNow = true;
}

void OrbTallyState::onNetworkChange() {
    // The panel is told only of a network that is reachable, while hndNewWork() runs on either
    // kind of change and leaves the decision to the state gate.
    if (moreGamesApp && rt::platform::network().isReachable()) moreGamesApp->reconnected();
    OrbTally::hndNewWork();
}

// 6000 ms after a sending: a request that got no answer may go out again.
void OrbTallyState::authTick() {
    getAuthLoadTimer->reset();
    // Only a request still waiting is reopened. State 1 stays, so an answered authentication is
    // not sent again.
    if (getAuthLoaded == -1) getAuthLoaded = 0;
}

void OrbTallyState::listTick() {
    moreGameListloadTimer->reset();
    if (moreGameListloaded != 1) moreGameListloaded = 0;
}

// --- start

void OrbTally::init(rt::DisplayObject* stg, const std::string& key, int bannerVersionA, int bannerAlignA) {
    auto& s = orbState();
    // STAGE is a weak reference, which STAGE() locks on each call, so keeping the container here
    // does not prolong its life.
    s.STAGE = stg ? stg->self<rt::DisplayObject>() : nullptr;
    s.haveInitData = true;
    s.initKey = key;
    s.initBannerVersion = bannerVersionA;
    s.initBannerAlign = bannerAlignA;
    // The registry asks the app group whether it is in use; set up once, idempotent.
    AppGroup::init();
}

void OrbTally::initByEvent() {
    auto& s = orbState();
    // The off flag makes a refused key final for this path: later events return here and the error
    // is not traced again.
    if (s.inited || s.off || !s.haveInitData) return;
    initWithData(s.initKey, s.initBannerVersion, s.initBannerAlign);
}

void OrbTally::initWithData(const std::string& key, int bannerVersionA, int bannerAlignA) {
    auto& s = orbState();
    // The key is checked only before the start. A later call still refreshes the age, the banner
    // settings and the key and clears the box, then returns before panels, timers and listeners
    // would be made a second time.
    if (!s.inited && !rt::platform::isGameKey(key)) {
        s.off = true;
        rt::traceError("[OrbTally] no valid game key (32 lower-case hexadecimal digits): the SDK stays off");
        return;
    }
    // Read before getAuthHnd() below, since the authentication request carries the age. It is
    // empty when BootUp has not been created.
    s.age = BootUp::created() ? BootUp::instance().getContentRating() : std::string();
    s.bannerVersion = bannerVersionA;
    s.bannerAlign = bannerAlignA;
    s.key = key;
    s.box.reset();
    if (s.inited) {
        orbLog("already initiated");
        return;
    }
    orbLog("\t\t+++INIT [v3.7]");
    s.inited = true;
    // If the constructor fails, interstitial stays null and the start goes on, which is why its
    // users test the pointer first.
    rt::absorb(
        [&] { s.interstitial = std::make_shared<InterstitialAds>(key, &OrbTally::interstitialSendClick); });

    // The panel reads its disk cache at once; without its clips the SDK goes on without it.
    rt::absorb([&] {
        s.moreGamesApp = rt::make<MoreGamesApp>(key, [](const GameInfo& g) { orbMoreGamesClick(g); });
    });

    // Both timers have to exist before getAuthHnd(), which resets and starts the authentication
    // timer at once. The interstitial and the panel are also made earlier, so that the answer
    // finds them and can hand them their lists.
    s.moreGameListloadTimer = std::make_shared<rt::Timer>(LIST_REOPEN_MS);
    s.moreGameListloadTimer->on(rt::TimerEvent::TIMER, &s, &OrbTallyState::listTick);
    s.getAuthLoadTimer = std::make_shared<rt::Timer>(AUTH_REOPEN_MS);
    s.getAuthLoadTimer->on(rt::TimerEvent::TIMER, &s, &OrbTallyState::authTick);

    getAuthHnd();

    auto& net = rt::platform::network();
    if (net.isSupported())
        net.on(rt::platform::NetworkInfo::NETWORK_CHANGE, &s, &OrbTallyState::onNetworkChange);
    else
        orbLog("ERROR:: could not instantiate hndNewWork");

    try {
        extension::Orbtally::init();
    } catch (const rt::Error& e) {
        // A failing extension is only logged, so the list scheduler and the listeners below are
        // still set up.
        orbLog(std::string("ERROR::") + e.what());
    }

    // No list request is sent here, yet the state says sent, because the authentication answer may
    // bring the list as well. A panel opened 1000 ms after the start therefore asks for nothing,
    // while one opened at 2000 ms, with still no answer, sends getMoreApps().
    s.moreGameListloaded = -1;
    s.moreGameListloadTimer->reset();
    s.moreGameListloadTimer->start();

    auto& app = rt::platform::app();
    app.on(rt::Event::DEACTIVATE, &s, &OrbTallyState::onDeactivate, 100);
    app.on(rt::Event::ACTIVATE, &s, &OrbTallyState::onActivate, 100);
    rt::Runtime::current().stage().addEventListener(rt::KeyboardEvent::KEY_DOWN, &s, &OrbTallyState::onKey,
                                                    false, 100);
}

bool OrbTally::inited() {
    return orbState().inited;
}

bool OrbTally::reloadStorageRights() {
    auto& s = orbState();
    if (!s.storageInstalledGames) return false;
    s.storageInstalledGames->loadStorageRights();
    return true;
}

// --- operations

void OrbTally::show(const std::string& type, double x, double y, double width, double height,
                    rt::DisplayObject* _this, double container_x, double container_y, double container_width,
                    double container_height, double thumb_size) {
    auto& s = orbState();
    // Has to come before the new host and box are set, so that the old banner is cleared first. It
    // also closes the more-games panel.
    if (bannerState().back || s.bannerShown) hide();
    s.bannerHost = _this ? _this->self<rt::DisplayObject>() : nullptr;
    s.box = BannerBox{
        type, x, y, width, height, container_x, container_y, container_width, container_height, thumb_size};
    rt::Runtime::current().clock().setTimeout(
        [&s] {
            // Each showing displays the list fetched at the one before, and fetches the next.
            banner::showPrepared();
            if (s.inited) orbGetCampaign();
        },
        100, &s);
}

bool OrbTally::hide() {
    auto& s = orbState();
    orbHideMoreGames();
    // Only the shown list is dropped. bannerNext stays, so the next show() still has a prepared
    // list to display.
    s.bannerShown.reset();
    banner::clear();
    return false;
}

void OrbTally::showMoreGamesApp(rt::DisplayObject* dsp) {
    auto& s = orbState();
    // Comes before the check below, so the list is asked for even when there is nothing to show
    // yet.
    loadListForMoreGamesApp();
    if (!s.moreGamesEnable) {
        orbLog("more games: no games to show");
        return;
    }
    orbLog("more games: " + std::to_string(s.moreGamesApp ? s.moreGamesApp->viewList().size() : 0) +
           " games for the panel");
    if (s.moreGamesApp) s.moreGamesApp->show(dsp);
    moreAppSendImpressions();
}

void OrbTally::showInterstitialAds(rt::DisplayObject* dsp, int delayMilSec) {
    auto& s = orbState();
    if (!s.inited || !s.interstitial) return;
    // The copied pointer keeps the interstitial alive while show() and the event's listeners run,
    // even if the state's own pointer changes meanwhile.
    auto ads = s.interstitial;
    ads->show(dsp, delayMilSec);
    if (!ads->DATA()) {
        orbLog("house interstitial: no data, nothing to show");
        return;
    }
    rt::Event displayed(INTERSTITIAL_DISPLAYED);
    DISPACHER().dispatchEvent(displayed);
    // The event above depends only on the data being there; the impression report also needs a
    // game on show, since it carries that game's ids.
    if (const InterstitialGame* game = ads->shownGame()) interstitialSendImpressions(*game);
}

void OrbTally::interstitialSendClick(const InterstitialGame& game) {
    rt::Event clicked(INTERSTITIAL_CLICKED);
    DISPACHER().dispatchEvent(clicked);
    // Without a store address the click ends with the event alone. A refused address opens no
    // page, but the click is still reported at the end.
    if (game.market_url.empty()) return;
    // The interstitial asked the grown-up's task before; the address is checked again here.
    if (isStoreLink(game.market_url))
        rt::navigateToURL(rt::URLRequest(game.market_url), "_blank");
    else
        orbLog("interstitial click: the store link is refused");
    interstitialClick(game);
}

InterstitialAds* OrbTally::interstitialAds() {
    return orbState().interstitial.get();
}

void OrbTally::scanInstalledGames(const std::string& appIds, const std::string& appKeys) {
    auto& s = orbState();
    debugLog("scanInstalledGames appIds : " + appIds);
    debugLog("scanInstalledGames appKeys : " + appKeys);
    if (appIds.empty() || appKeys.empty()) return;
    if (sdkprivacy::isChild()) {
        debugLog("scanInstalledGames: not in a child's session");
        return;
    }
    debugLog("scanInstalledGames length fine");
    // Whichever comes first, this scan or getAuthHnd(), makes the registry, and the other reuses
    // it. Both build it with initKey.
    if (!s.storageInstalledGames)
        s.storageInstalledGames = std::make_unique<StorageInstalledGames>(s.initKey);
    s.storageInstalledGames->retrieveInstalledGamesFromExternalFilesDir(s.initKey, appIds, appKeys);
}

void OrbTally::hndNewWork() {
    auto& s = orbState();
    // The key is empty until initWithData() has accepted one, so a call before the start does not
    // reach timers that have not been made.
    if (!s.key.empty()) getAuthHnd();
    debugLog("[NTWORK EVENT]:");
}

std::optional<std::string> OrbTally::getGUID() {
    // The right is asked on each call and the id is not kept here, so each request follows the
    // answer of its own moment.
    if (!AdvertConsent::measureAdPerformanceSupported()) return std::nullopt;
    return sdkprivacy::trackingId();
}

void OrbTally::debugLog(const std::string& str) {
    rt::trace("[ORBTALLY] " + str);
}

// --- public state

StorageInstalledGames* OrbTally::storageInstalledGames() {
    return orbState().storageInstalledGames.get();
}
const std::string& OrbTally::age() {
    return orbState().age;
}
bool OrbTally::moreGamesEnable() {
    return orbState().moreGamesEnable;
}
void OrbTally::setMoreGamesEnable(bool enable) {
    orbState().moreGamesEnable = enable;
}
int OrbTally::master_id() {
    return orbState().master_id;
}
int OrbTally::bannerVersion() {
    return orbState().bannerVersion;
}
int OrbTally::bannerAlign() {
    return orbState().bannerAlign;
}
bool OrbTally::appDeactivatedNow() {
    return orbState().appDeactivatedNow;
}
rt::DisplayObject* OrbTally::STAGE() {
    return orbState().STAGE.lock().get();
}
rt::EventDispatcher& OrbTally::DISPACHER() {
    return rt::Runtime::current().staticDispatcher("OrbTally");
}
int OrbTally::getAuthLoaded() {
    return orbState().getAuthLoaded;
}
int OrbTally::moreGameListloaded() {
    return orbState().moreGameListloaded;
}
const std::string& OrbTally::moreGamesAppList() {
    return orbState().moreGamesAppList;
}
bool OrbTally::moreGamesOpen() {
    auto& panel = orbState().moreGamesApp;
    return panel && panel->isOpen();
}
MoreGamesApp* OrbTally::moreGamesApp() {
    return orbState().moreGamesApp.get();
}
// This is the key from init(), while the authentication and list requests use the one given to
// initWithData(). Both are the same when the SDK is started through initByEvent().
const std::string& OrbTally::gameKey() {
    return orbState().initKey;
}
const std::optional<MoreGamesList>& OrbTally::moreGamesList() {
    return orbState().moreGames;
}
const std::optional<InterstitialData>& OrbTally::interstitialData() {
    auto& s = orbState();
    // Once the interstitial exists its own data counts, even when empty. The copy in the state is
    // the fallback while there is none, as before the start or after a failed construction.
    return s.interstitial ? s.interstitial->DATA() : s.interstitials;
}
const std::optional<BannerList>& OrbTally::preparedBanners() {
    return orbState().bannerNext;
}
const std::optional<BannerList>& OrbTally::shownBanners() {
    return orbState().bannerShown;
}
const std::string& OrbTally::bannerBackground(bool horizontal) {
    return horizontal ? orbState().imageH : orbState().imageV;
}

}  // namespace game
