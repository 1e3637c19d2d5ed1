#pragma once
// The popups' built-in pictures: five bitmaps ("BmpBgDark", "BmpBgHoney", "BmpBtnHoney",
// "BmpFlagUp", "BmpFlagDown"), each drawn once from the consent library's symbol of that name
// and shared by every element that shows it, and two vector backgrounds ("VecBgHoney",
// "VecBgBlue"), a new clip at each request. Any other name gives none. One per runtime, made on
// first use.
//   auto data = game::OrbPicBase::INS().getPic("BmpBtnHoney");  // null for an unknown name
#include <map>
#include <memory>
#include <string>

#include "runtime/core/Object.h"

namespace rt {
class BitmapData;
class MovieClip;
}  // namespace rt

namespace game {

class OrbPicBase {
  public:
    static OrbPicBase& INS();

    // The pictures are drawn at this many pixels a design unit, and shown at its inverse, so
    // that they stay sharp on a scaled stage.
    static constexpr double PIXELS_PER_UNIT = 2;

    // A shared picture; null for a name that is none of the five (or a library without it).
    std::shared_ptr<rt::BitmapData> getPic(const std::string& name);
    // A new clip; null for a name that is none of the two.
    rt::Ref<rt::MovieClip> getVec(const std::string& name);

  private:
    std::map<std::string, std::shared_ptr<rt::BitmapData>> pictures_;
};

}  // namespace game
