#pragma once
// The publisher SDK's static facade. init() only keeps the display container (the root), the
// game key and the banner settings; initByEvent() starts the SDK once: its content rating, its
// key handler (Back and Menu, before the game's own) and its listeners. Its events go out on
// the class-wide source DISPACHER(). This first form holds no game list and no house
// interstitial data, so the more-games panel and the house interstitial never show.
//   game::OrbTally::DISPACHER().on(game::OrbTally::MOREAPPS_CLICKED, this, &Main::orbMoreAppsClicked, 10);
#include <string>

#include "runtime/display/DisplayObject.h"

namespace game {

struct OrbTally {
    static inline const std::string MOREAPPS_CLICKED = "moreAppsClicked";
    static inline const std::string MOREAPPS_DISMISSED = "moreAppsDismissed";
    static inline const std::string BANNER_CLICKED = "bannerClicked";
    static inline const std::string INTERSTITIAL_CLICKED = "interstitialClicked";
    static inline const std::string INTERSTITIAL_DISPLAYED = "interstitialDisplayed";
    static inline const std::string INTERSTITIAL_DISMISSED = "interstitialDismissed";

    static void init(rt::DisplayObject* container, const std::string& key, int bannerVersion = 2,
                     int bannerAlign = 0);
    // Starts the SDK on its first call; later calls return at once. Without a valid game key
    // (32 lower-case hexadecimal digits) the SDK stays off, with one traced error.
    static void initByEvent();
    static bool inited();
    // Asks for the game list (at most one request every 1500 ms) and shows the panel when
    // the list holds a game; with no list nothing shows.
    static void showMoreGamesApp(rt::DisplayObject* container);
    // After initByEvent, with house-interstitial data, shows it after delayMilSec; else nothing.
    static void showInterstitialAds(rt::DisplayObject* container, int delayMilSec = 100);
    static bool moreGamesOpen();

    static rt::EventDispatcher& DISPACHER();  // spelled so on purpose: callers use this name

    // What init() kept (tests, and the SDK's later parts).
    static rt::DisplayObject* container();
    static const std::string& gameKey();
};

}  // namespace game
