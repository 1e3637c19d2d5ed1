/*
 * Moves a fly by a chain of tweens: each leg picks a target, flies a curve to it and starts the
 * next leg when it completes. The wandering flag lets a new leg start, and the dying flag shuts
 * out new legs and a late buzz. The area should be set before run(), which flies the first leg at
 * once. die() breaks the chain and leaves the removal to the last frame of the death clip.
 */
#include "engine/pet/Flyer.h"

#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/utils/MathUtils.h"
#include "services/utils/SceneUtils.h"

namespace game {

namespace {
struct FlyNames {
    int made = 0;
};
// Wander searches give up after this many picks and take the last one (an area too small
// for a target 100 px away).
constexpr int kPicks = 64;
}  // namespace

Flyer::Flyer() {
    if (name().empty()) setName("flyer" + std::to_string(++rt::Runtime::current().state<FlyNames>().made));
}

void Flyer::setRandomWHC(double width, double height) {
    width_ = width;
    height_ = height;
}

void Flyer::run() {
    gotoAndStop(RUN);
    wandering_ = true;
    leg();
    // The buzz starts up to half a second later, by which time the fly may be dying; startBuzz()
    // checks for that.
    rt::Runtime::current().clock().setTimeout([this] { startBuzz(); }, random01() * 500, this);
}

void Flyer::startBuzz() {
    if (dying_) return;
    buzzing_ = true;
    MusicController::getInstance().playKeySound(MusicNameDefined::FLYER, name());
}

void Flyer::leg() {
    if (!wandering_ || dying_) return;
    double tx = 0, ty = 0, dist = 0;
    for (int i = 0; i < kPicks; ++i) {
        // A width of 420 gives an x from -210 to 210.
        tx = -width_ / 2 + random01() * width_;
        ty = -height_ / 2 + random01() * height_;
        dist = std::hypot(tx - x(), ty - y());
        if (dist > 100) break;
    }
    double rate = stage() ? stage()->frameRate() : 30;
    // At 30 frames a second and SPEED 3 a fly covers 90 px a second, so 180 px take 2 s. The
    // distance is the straight one, so a curved path is flown somewhat faster.
    double seconds = dist / (rate * SPEED);
    setRotation(MathUtils::deg(std::atan2(ty - y(), tx - x())));
    double x0 = x(), y0 = y();
    auto control = [&](double share) {
        return std::map<std::string, double>{
            {"x", x0 + (tx - x0) * share + (random01() * 100 - 50)},
            {"y", y0 + (ty - y0) * share + (random01() * 100 - 50)},
        };
    };
    rt::TweenOptions o;
    o.ease = rt::Eases::linear();
    o.bezier = {control(0.25), control(0.75)};
    o.bezierThrough = false;  // shaped by the two points, not through them
    o.orientToBezier = true;
    o.onComplete = [this] {
        // A fly taken out of the tree stops wandering, so that its path lets it go.
        if (!parent()) wandering_ = false;
        leg();
    };
    path_ = rt::Tween::to(self<rt::DisplayObject>(), seconds, {{"x", tx}, {"y", ty}}, std::move(o));
}

void Flyer::die() {
    if (dying_) return;
    dying_ = true;
    wandering_ = false;
    // Without this the tween would go on moving the fly while the death clip plays.
    if (path_) path_->kill();
    path_.reset();
    gotoAndStop(DIE);
    if (numChildren() > 0) {
        if (auto death = std::dynamic_pointer_cast<rt::MovieClip>(getChildAt(0))) {
            // The script holds a plain pointer to its own clip; a shared one would make the clip
            // keep itself alive.
            death->addFrameScript(death->totalFrames(), [this, d = death.get()] {
                d->stop();
                if (parent()) parent()->removeChild(this);
            });
        }
    }
    if (rt::Runtime::exists()) MusicController::getInstance().stopSound(name());
    buzzing_ = false;
}

}  // namespace game
