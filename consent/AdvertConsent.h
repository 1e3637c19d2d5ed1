#pragma once
// The consent rights that adverts, push and the SDK ask for, from the consent variables and
// the IAB TCF publisher strings in the platform's shared preferences. Outside the EU zone
// (str_country not "EU") storage and both personalised-advert rights hold, measurement for a
// user of age; inside it only a user of age (no coppa flag) has them, from the publisher bits.
//   if (game::AdvertConsent::selectPersonalisedAdsSupported()) ...
#include <string>

namespace rt {
class EventDispatcher;
}

namespace game {

struct AdvertConsent {
    // The class-level event of the advert network's consent form: it reports COMPLETED on
    // this dispatcher at the end of every form request.
    static inline const std::string COMPLETED = "COMPLETED";
    static rt::EventDispatcher& events();

    static bool storageSupported();                // IAB TCF purpose 1
    static bool createPersonalisedAdsSupported();  // purpose 3
    static bool selectPersonalisedAdsSupported();  // purpose 4
    static bool measureAdPerformanceSupported();   // purpose 7

    // The EU zone and the age, as the consent variables give them.
    static bool inEuZone();
    static bool userOfAge();
};

}  // namespace game
