#pragma once
// Property tweens with the standard Penner eases, bezier paths, delayed calls.
// A running tween holds its target; tweens run on the runtime clock, updated once per tick.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/Geometry.h"

namespace rt {

class DisplayObject;

using Ease = std::function<double(double t)>;  // t in 0..1 -> progress

namespace Eases {
Ease linear();
Ease quadIn(), quadOut(), quadInOut();
Ease cubicIn(), cubicOut(), cubicInOut();
Ease quartIn(), quartOut(), quartInOut();
Ease quintIn(), quintOut(), quintInOut();  // "strong"
Ease sineIn(), sineOut(), sineInOut();
Ease expoIn(), expoOut(), expoInOut();
Ease circIn(), circOut(), circInOut();
Ease backIn(double overshoot = 1.70158), backOut(double overshoot = 1.70158), backInOut(double overshoot = 1.70158);
Ease elasticIn(double amplitude = 1, double period = 0.3), elasticOut(double amplitude = 1, double period = 0.3),
    elasticInOut(double amplitude = 1, double period = 0.45);
Ease bounceIn(), bounceOut(), bounceInOut();
// By name: "linear", "quadOut", "Back.easeOut", "Elastic.easeIn", ... (null when unknown).
Ease byName(const std::string& name);
}  // namespace Eases

struct TweenOptions {
    double delay = 0;  // seconds
    Ease ease;         // default quadOut, as the classic tween engines
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::function<void()> onStart;
    // Bezier path: the tween goes through these control points (per property) to the end values.
    std::vector<std::map<std::string, double>> bezier;
    bool bezierThrough = true;
    bool orientToBezier = false;
    bool overwrite = true;  // take properties over from running tweens of the target
    int repeat = 0;         // extra runs; -1 endless
    bool yoyo = false;
};

class TweenHandle;

// Properties: any numeric property the target's setProperty knows (x, y, alpha, scaleX, rotation, ...),
// plus "glowBlur", "glowStrength", "glowAlpha", "glowColor" for a glow filter tween,
// and "autoAlpha" (alpha that also sets visible).
class Tween {
public:
    static std::shared_ptr<TweenHandle> to(const std::shared_ptr<DisplayObject>& target, double seconds,
                                           std::map<std::string, double> props, TweenOptions options = {});
    static std::shared_ptr<TweenHandle> from(const std::shared_ptr<DisplayObject>& target, double seconds,
                                             std::map<std::string, double> props, TweenOptions options = {});
    static void killTweensOf(const DisplayObject* target, bool complete = false);
    static bool isTweening(const DisplayObject* target);
    static std::shared_ptr<TweenHandle> delayedCall(double seconds, std::function<void()> fn);
    static void killDelayedCallsTo(const std::function<void()>& fn) = delete;
};

class TweenHandle {
public:
    void kill();
    bool active() const { return active_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    double progress() const;  // share of the whole run (repeats included) done, 0..1

private:
    friend class TweenEngine;
    bool active_ = true;
    bool paused_ = false;
    double progress_ = 0;
    void* engineEntry_ = nullptr;
};

// Owned by the runtime; updated at the start of each ENTER_FRAME broadcast.
class TweenEngine {
public:
    TweenEngine();
    ~TweenEngine();
    void update(double nowMs);
    size_t count() const;
    struct Impl;

private:
    friend class Tween;
    friend class TweenHandle;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
