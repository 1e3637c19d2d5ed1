#pragma once
// The carousel's artwork (library symbol "McOrbtallyBanner"): origin at the middle of its top
// edge, design size 290 x 240. Children: the arrows btnLeft and btnRight, the title field txt,
// the icon holder icoCont (with its shine osv), the caption txtMG and the animations bee and fx.
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class McOrbtallyBanner : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "McOrbtallyBanner";
    static constexpr double DESIGN_WIDTH = 290, DESIGN_HEIGHT = 240;
    McOrbtallyBanner();
};

}  // namespace game
