#pragma once
// Tooth foam, one a frame at the tooth brush while it is over the teeth: it stays fully
// visible for 100 to 149 frames, fades out over 20 and takes itself off. Its child a is the
// picture.
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class FoamBubble : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "FoamBubble";
    static constexpr int FADE_STEPS = 20;  // 0.05 a frame, counted whole
    FoamBubble();
    int life() const { return life_; }

  private:
    void frame();
    void removed(rt::Event& e);
    int life_ = 0;
    int fade_ = 0;
};

}  // namespace game
