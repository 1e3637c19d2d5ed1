#pragma once
// The publisher SDK's static facade. init() only keeps the display container (the root) and
// the game key; initByEvent() starts the SDK once: the authentication request, the request
// schedulers (an authentication re-opens 6 s after a sending that got no answer, the
// more-games list 1.5 s after one), the network, activation and key listeners (Back and Menu
// before the game's own). Its events go out on the class-wide source DISPACHER(). The facade
// keeps the service's lists (more games, banners, the house interstitial's data) for the
// panels that show them.
//   game::OrbTally::DISPACHER().on(game::OrbTally::MOREAPPS_CLICKED, this, &Main::orbMoreAppsClicked, 10);
#include <optional>
#include <string>

#include "runtime/display/DisplayObject.h"
#include "sdk/Answers.h"

namespace game {

class StorageInstalledGames;
class InterstitialAds;
class MoreGamesApp;
class Frame1;

struct OrbTally {
    static inline const std::string STORAGE_DIRECTORY = "vorelune";
    static inline const std::string MOREAPPS_CLICKED = "moreAppsClicked";
    static inline const std::string MOREAPPS_DISMISSED = "moreAppsDismissed";
    static inline const std::string BANNER_CLICKED = "bannerClicked";
    static inline const std::string INTERSTITIAL_CLICKED = "interstitialClicked";
    static inline const std::string INTERSTITIAL_DISPLAYED = "interstitialDisplayed";
    static inline const std::string INTERSTITIAL_DISMISSED = "interstitialDismissed";
    static constexpr double AUTH_REOPEN_MS = 6000, LIST_REOPEN_MS = 1500;

    // --- start
    static void init(rt::DisplayObject* stg, const std::string& key, int bannerVersionA = 2,
                     int bannerAlignA = 0);
    // Starts the SDK with what init() kept, on its first call; later calls do nothing, as does
    // a call before init(). Without a valid game key (32 lower-case hexadecimal digits) the
    // SDK stays off, with one traced error.
    static void initByEvent();
    static void initWithData(const std::string& key, int bannerVersionA = 2, int bannerAlignA = 0);
    static bool inited();
    // The installed-games registry reads its rights again (false: no registry made yet).
    static bool reloadStorageRights();

    // --- operations
    // The banner's box inside _this; 100 ms later the prepared banner list becomes the shown
    // one and the next is asked for (once the SDK has started).
    static void show(const std::string& type, double x, double y, double width, double height,
                     rt::DisplayObject* _this, double container_x, double container_y, double container_width,
                     double container_height, double thumb_size = 0);
    // Closes the more-games panel and drops the shown banner; false.
    static bool hide();
    // The picture of a banner icon arrived: the carousel puts its game's icon in place again.
    static void iconLoadedUpdBanner(Frame1* icon);
    // May ask for the more-games list; with entries to show, opens the panel on the stage of
    // dsp and reports it.
    static void showMoreGamesApp(rt::DisplayObject* dsp);
    // After the start: the house interstitial comes up after the delay; with its data,
    // "interstitialDisplayed" at once and the impression report.
    static void showInterstitialAds(rt::DisplayObject* dsp, int delayMilSec = 100);
    // The installed-games scan, with two comma lists of the same order (package ids, game keys).
    static void scanInstalledGames(const std::string& appIds, const std::string& appKeys);
    // Sends the authentication request again when its state allows (a network change).
    static void hndNewWork();
    // The device id a request may carry: none for a child or without the measure right.
    static std::optional<std::string> getGUID();
    static void getMoreApps();
    // "[ORBTALLY] " and the text.
    static void debugLog(const std::string& str);

    // --- public state
    static StorageInstalledGames* storageInstalledGames();  // null until made
    static const std::string& age();                        // "-1" before the start
    static bool moreGamesEnable();
    static void setMoreGamesEnable(bool enable);  // the panel's disk cache sets it
    static int master_id();
    static int bannerVersion();
    static int bannerAlign();
    static bool appDeactivatedNow();
    static rt::DisplayObject* STAGE();
    static rt::EventDispatcher& DISPACHER();  // spelled so on purpose: callers use this name
    // The request states: 0 may send, -1 sent, 1 answered.
    static int getAuthLoaded();
    static int moreGameListloaded();
    // campaign id "_" game id of each entry of the last more-games list, joined by ",".
    static const std::string& moreGamesAppList();
    static bool moreGamesOpen();
    static MoreGamesApp* moreGamesApp();  // the panel, null before the start
    static const std::string& gameKey();  // the key kept by init()

    // --- what the panels show
    static const std::optional<MoreGamesList>& moreGamesList();        // the last list handed to the panel
    static const std::optional<InterstitialData>& interstitialData();  // the data the interstitial holds
    static const std::optional<BannerList>& preparedBanners();         // the next banner showing's list
    static const std::optional<BannerList>& shownBanners();
    static const std::string& bannerBackground(bool horizontal);  // image_h or image_v

    // --- reports (the panels call them)
    static void moreAppSendClick(const MoreGamesEntry& entry);
    static void moreAppSendImpressions();
    static void interstitialClick(const InterstitialGame& game);
    // The house interstitial's click: "interstitialClicked", the store page, then the report.
    static void interstitialSendClick(const InterstitialGame& game);
    static InterstitialAds* interstitialAds();  // null before the start
    static void interstitialSendImpressions(const InterstitialGame& game);
    // Version 1: the first total entries of the shown banner list; version 2: one game.
    static void impressionBannerV1();
    static void impressionBannerV2(const BannerGame& game);
    // The banner click: a form POST; masterId is the master id when the icon was made.
    static void bannerClick(const BannerGame& game, int masterId);
};

}  // namespace game
