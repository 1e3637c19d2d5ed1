#pragma once
// The platform probe of the consent front: the three-letter platform code (the first three
// letters of the runtime's version text: "AND", "IOS", "WIN", "MAC", "LNX") and the
// application's identifier ("none" where the runtime offers no application object).
//   std::string os = game::PlatformPrivacy().platformOS;
#include <string>

namespace game {

struct PlatformPrivacy {
    PlatformPrivacy();

    std::string platformOS;
    std::string applicationID;
    bool hasApplication = false;
    bool isMobile = false;  // the code is none of WIN, MAC, LNX

    // The debug line with the code and the identifier.
    std::string describe() const;
};

}  // namespace game
