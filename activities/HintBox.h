#pragma once
// A tool hint placed on a care frame ("h_poop", "h_fly", ...): it shows its hint, named after
// its own instance name, on its final pose and replays the animation when pressed, once the
// animation is in its last ten frames or done. It needs no step code.
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class HintBox : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "HintBox";
    static inline const std::string PICTURES = "McHintBox";
    static constexpr int REPLAY_FRAMES = 10;
    void afterConstruct() override;

    rt::Ref<rt::MovieClip> mc;
    rt::Ref<rt::MovieClip> anim;

  private:
    void show();
    void press();
    void playOsv();
};

}  // namespace game
