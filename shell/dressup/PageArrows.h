#pragma once
// The page arrows of a wardrobe (EL_029_6557_786 for the princess, EL_029_6557_1387 for the
// horse): next_btn and prev_btn turn the category's pages round at both ends, then the
// parent wardrobe arms the new page and the root refreshes its lock badges.
#include "runtime/events/Event.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

class PageArrows : public rt::MovieClip {
  public:
    static inline const std::string PRINCESS = "EL_029_6557_786", HORSE = "EL_029_6557_1387";
    PageArrows();
    void nextHandler();
    void prevHandler();

  private:
    void turn(int step);
};

}  // namespace game
