#pragma once
// A screen that runs the consent front's EU-zone check, which nothing in the game calls
// (glimmerfoal_screens --root PrivacyTestScreen with privacy_bar.json beside it, against the
// fake consent service): the bottom bar it may show, and the privacy text viewer that the
// bar's link opens.
#include "runtime/timeline/MovieClip.h"

namespace game {

class PrivacyTestScreen : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "PrivacyTestScreen";
    PrivacyTestScreen();
};

}  // namespace game
