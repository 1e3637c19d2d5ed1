#pragma once
// A skin-colour patch of the horse figure's art: whenever it is shown (its first frame) it
// takes the coat of the live horse record, the frame numbered by element 2 of the root's
// personArray2; while that element is 0 it keeps its first frame. Its frames' colours are its
// frame art in the clip library.
#include "runtime/timeline/MovieClip.h"

namespace game {

class SkinColour : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "DressHorseSkinColour";
    SkinColour();
};

}  // namespace game
