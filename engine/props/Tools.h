#pragma once
// The seven care tools of the horse game, each a library clip placed on the stage clip under
// its instance name (brush, littleBrush, sponge, toothBrush, towel, dryer, shower). An activity
// makes the tool follow the pointer and sets its two flags every frame; the towel and the
// little brush swing, the brush and the dryer hang straight, every tool sounds on strokes, and
// the brush reports each stroke with CHANGE.
#include <string>

#include "engine/props/CareProp.h"

namespace game {

// Sends CHANGE on each stroke frame while pressed over the horse; "brush" on every third
// pressed-and-over frame that strokes.
class Brush : public CareProp {
  public:
    static inline const std::string SYMBOL = "Brush";
    Brush();

  private:
    void pressFrame() override;
};

class LittleBrush : public CareProp {
  public:
    static inline const std::string SYMBOL = "LittleBrush";
    LittleBrush();

  private:
    void pressFrame() override;
};

// Loops its own frames 1 to 22 until a slow swing stops it on frame 1; its child
// innerCircle is the rubbing zone.
class Towel : public CareProp {
  public:
    static inline const std::string SYMBOL = "Towel";
    Towel();

  private:
    void pressFrame() override;
};

// One "toothBrush" at a time: a stroke while the sound still plays starts no second copy.
class ToothBrush : public CareProp {
  public:
    static inline const std::string SYMBOL = "ToothBrush";
    ToothBrush();

  private:
    void pressFrame() override;
};

// Strokes counted while pressed; "sponge" on every third.
class Sponge : public CareProp {
  public:
    static inline const std::string SYMBOL = "Sponge";
    Sponge();

  private:
    void pressFrame() override;
};

// The endless "dryer" sound fades in by 0.2 a frame while pressed and out while not; its
// child circle is the air zone, made fully transparent. It rests on its frame 1.
class Dryer : public CareProp {
  public:
    static inline const std::string SYMBOL = "Dryer";
    static constexpr int VOLUME_STEPS = 5;  // 0.2 a frame
    Dryer();
    ~Dryer() override;
    void afterConstruct() override;
    void dispose() override;  // also stops "dryer"
    double volume() const { return double(steps_) / VOLUME_STEPS; }

  private:
    void pressFrame() override;
    int steps_ = 0;
};

// The spray b fades in by 0.1 a frame while pressed and out while not; its alpha is also the
// endless "shower" sound's volume. The shower stays set up off the stage: its activity
// disposes it.
class Shower : public CareProp {
  public:
    static inline const std::string SYMBOL = "Shower";
    static constexpr int SPRAY_STEPS = 10;  // 0.1 a frame
    Shower();
    ~Shower() override;
    void afterConstruct() override;
    void dispose() override;  // also stops "shower"

    // The spray's shape holds the stage point (also while it still fades in).
    bool wash(const rt::Point& stagePoint) const;
    // The spray is fully on. Counted in whole steps: ten additions of 0.1 never reach 1.
    bool canWash() const { return steps_ == SPRAY_STEPS; }

  private:
    void pressFrame() override;
    int steps_ = 0;
};

}  // namespace game
