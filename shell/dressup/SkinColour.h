#pragma once
// A skin-colour patch of the horse figure's art: whenever it is shown (its first frame) it
// takes the coat of the live horse record, the frame numbered by element 2 of the root's
// personArray2; while that element is 0 it keeps its first frame.
#include "runtime/display/Shape.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

class SkinColour : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "DressHorseSkinColour";
    SkinColour();
    void afterConstruct() override;

  private:
    void redraw(int frame);
    rt::Ref<rt::Shape> art_;
};

}  // namespace game
