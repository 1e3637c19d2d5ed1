#pragma once
// A fly of the swatting frame, made in code inside the horse clip: after run() it wanders its
// area in bezier legs and buzzes on a channel of its own (keyed by its instance name, so every
// fly needs a name of its own: one made by code gets "flyer" + a number); die() plays the death
// animation, which takes the fly off at its end, and stops the buzz.
//   auto fly = rt::make<Flyer>(); fly->setRandomWHC(); fly->run(); horse->addChild(fly);
#include <memory>
#include <string>

#include "runtime/timeline/MovieClip.h"
#include "runtime/tween/Tween.h"
#include "services/bus/IDispose.h"

namespace game {

class Flyer : public rt::MovieClip, public IDispose {
  public:
    static inline const std::string SYMBOL = "Flyer";
    static inline const std::string RUN = "run", DIE = "die";
    static constexpr double SPEED = 3;  // pixels a frame

    Flyer();
    // The wander area: width x height, centred on the parent's origin.
    void setRandomWHC(double width = 420, double height = 420);
    void run();
    // Only the first call acts.
    void die();
    void dispose() override { die(); }

    bool dying() const { return dying_; }
    bool buzzing() const { return buzzing_; }
    double wanderWidth() const { return width_; }
    double wanderHeight() const { return height_; }

  private:
    void leg();
    void startBuzz();
    double width_ = 420, height_ = 420;
    bool dying_ = false, buzzing_ = false, wandering_ = false;
    std::shared_ptr<rt::TweenHandle> path_;
};

}  // namespace game
