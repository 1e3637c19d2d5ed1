#pragma once
// The values of the settings file that start the game's outside services: the publisher SDK's
// game key and the advert units. A value that the file holds in a malformed form leaves its
// service off (an empty value, with one traced error) instead of running it on a stand-in.
#include <string>

namespace game {

struct ServiceSettings {
    std::string gameKey;                                     // "" : the publisher SDK stays off
    std::string bannerUnit, interstitialUnit, rewardedUnit;  // "" : no adverts of that kind
};

// From the current runtime's settings file.
ServiceSettings serviceSettings();

}  // namespace game
