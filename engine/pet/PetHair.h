#pragma once
// A hair that the brush (PetHair) or the little brush (LittlePetHair) knocks off: it hops up,
// falls with gravity 0.2 while its spin dies away, and is gone at y 420 of its parent.
#include <string>

#include "runtime/timeline/MovieClip.h"

namespace game {

class FallingHair : public rt::MovieClip {
  public:
    double speed() const { return speed_; }
    double spin() const { return spin_; }

  protected:
    // lift: how much higher than 0.1 px a frame the hair may first rise.
    explicit FallingHair(double lift);

  private:
    void frame();
    double speed_ = 0, spin_ = 0;
};

class PetHair : public FallingHair {
  public:
    static inline const std::string SYMBOL = "PetHair";
    PetHair() : FallingHair(2) {}
};

class LittlePetHair : public FallingHair {
  public:
    static inline const std::string SYMBOL = "LittlePetHair";
    LittlePetHair() : FallingHair(4) {}
};

}  // namespace game
