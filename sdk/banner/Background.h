#pragma once
// The version-1 banner's background: a design box of 780 x 300 ("horizontal", picture image_h)
// or 300 x 780 ("vertical", image_v) with a clear outline under the picture, so that it keeps
// its design size before the picture comes and scales as one piece.
//   bgH = rt::make<game::Background>("horizontal", answer.image_h);
#include <string>

#include "runtime/display/Sprite.h"
#include "sdk/banner/LoadThumb.h"

namespace game {

class Background : public rt::Sprite {
  public:
    Background(const std::string& type, const std::string& pictureName);
    std::string className() const override { return "Background"; }
    bool horizontal() const { return horizontal_; }

  private:
    bool horizontal_;
    rt::Ref<rt::Sprite> holder_;
    rt::Ref<LoadThumb> thumb_;
};

}  // namespace game
