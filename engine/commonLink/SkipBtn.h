#pragma once
// The button that opens and closes the skip panel: a click toggles the sibling named
// "skipPanel" while the button is on the stage. The system pointer comes back over it, so a
// dragged tool gives way while the pointer is there.
#include "runtime/timeline/MovieClip.h"

namespace game {

class SkipBtn : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "SkipBtn";
    void afterConstruct() override;

  private:
    void click();
};

}  // namespace game
