#pragma once
// A drip placed inside the horse clip of the shower and towel frames: invisible and still
// until the shower reaches it (the activity sets alpha 1, then show() plays it from frame 1).
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class Drip : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "Drip";
    void afterConstruct() override;
    void show() { gotoAndPlay(1); }
};

}  // namespace game
