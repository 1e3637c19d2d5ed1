#pragma once
// The background button clip of a dress-up screen: its bg_btn turns the shared background
// round (after the last comes the first), drops every loaded save slot of both figures and
// puts the figure's stand on the new background.
#include "runtime/timeline/MovieClip.h"

namespace game {

class BackgroundButton : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "DressBgButton";
    BackgroundButton();
    void bgHandler();
};

}  // namespace game
