#pragma once
// The race's result panels, used as the dialog's lost and win pages: each labels its
// children's `txt` fields when it is made and stops on its last frame (12 and 30).
#include "runtime/timeline/MovieClip.h"

namespace game {

class WinGameOver : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "WinGameOver";
    WinGameOver();
    void afterConstruct() override;
};

class WinWellDone : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "WinWellDone";
    WinWellDone();
    void afterConstruct() override;
};

}  // namespace game
