#pragma once
// A stroke circle of the petting frame, transparent from its frame 1; the petting activity
// counts its strokes in hitTestTime.
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "services/utils/Member.h"

namespace game {

class PetLoveCircle : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "PetLoveCircle";
    PetLoveCircle();
    Member<int> hitTestTime{this, "hitTestTime", 0};
};

}  // namespace game
