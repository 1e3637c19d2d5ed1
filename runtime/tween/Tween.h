#pragma once
// Property tweens with the standard Penner eases, bezier paths, delayed calls.
// A running tween holds its target; tweens run on the runtime clock, updated once per tick, in the
// order they were made.
//   rt::Tween::to(clip, 0.5, {{"x", 100}, {"alpha", 0}}, options);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/core/Value.h"
#include "runtime/display/Geometry.h"

namespace rt {

class DisplayObject;

// An ease maps t in 0..1 to progress. The named eases below are evaluated in place (a tween calls
// its ease every frame); any other callable is kept as a custom ease. Empty by default.
class Ease {
  public:
    enum class Kind : uint8_t {
        None,
        Linear,
        QuadIn,
        QuadOut,
        QuadInOut,
        CubicIn,
        CubicOut,
        CubicInOut,
        QuartIn,
        QuartOut,
        QuartInOut,
        QuintIn,
        QuintOut,
        QuintInOut,
        SineIn,
        SineOut,
        SineInOut,
        ExpoIn,
        ExpoOut,
        ExpoInOut,
        CircIn,
        CircOut,
        CircInOut,
        BackIn,
        BackOut,
        BackInOut,  // a: the overshoot (in-out: already times 1.525)
        ElasticIn,
        ElasticOut,
        ElasticInOut,  // a: amplitude, b: period
        BounceIn,
        BounceOut,
        BounceInOut,
        Custom,
    };

    Ease() = default;
    Ease(std::nullptr_t) {}
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Ease> &&
                                                std::is_invocable_r_v<double, F&, double>>>
    Ease(F&& f) {
        std::function<double(double)> fn(std::forward<F>(f));
        if (!fn) return;  // an empty function or null pointer stays an empty ease
        kind_ = Kind::Custom;
        custom_ = std::make_shared<const std::function<double(double)>>(std::move(fn));
    }
    // A named ease with its parameters (None and Custom give an empty ease).
    static Ease named(Kind kind, double a = 0, double b = 0);

    // Throws std::bad_function_call when empty, as an empty function does.
    double operator()(double t) const;
    explicit operator bool() const { return kind_ != Kind::None; }
    Kind kind() const { return kind_; }

  private:
    Kind kind_ = Kind::None;
    double a_ = 0, b_ = 0;
    std::shared_ptr<const std::function<double(double)>> custom_;
};

namespace Eases {
Ease linear();
Ease quadIn(), quadOut(), quadInOut();
Ease cubicIn(), cubicOut(), cubicInOut();
Ease quartIn(), quartOut(), quartInOut();
Ease quintIn(), quintOut(), quintInOut();  // "strong"
Ease sineIn(), sineOut(), sineInOut();
Ease expoIn(), expoOut(), expoInOut();
Ease circIn(), circOut(), circInOut();
Ease backIn(double overshoot = 1.70158), backOut(double overshoot = 1.70158),
    backInOut(double overshoot = 1.70158);
Ease elasticIn(double amplitude = 1, double period = 0.3),
    elasticOut(double amplitude = 1, double period = 0.3),
    elasticInOut(double amplitude = 1, double period = 0.45);
Ease bounceIn(), bounceOut(), bounceInOut();
// By name: "linear", "quadOut", "Back.easeOut", "Elastic.easeIn", ... (null when unknown).
Ease byName(const std::string& name);
}  // namespace Eases

struct TweenOptions {
    double delay = 0;  // seconds
    Ease ease;         // empty: quadOut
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

// Owned by the runtime; updated at the start of each ENTER_FRAME broadcast.
class TweenEngine {
  public:
    TweenEngine();
    ~TweenEngine();
    void update(double nowMs);
    size_t count() const;  // tweens and delayed calls still running
    struct Impl;

  private:
    friend class Tween;
    friend class TweenHandle;
    std::unique_ptr<Impl> impl_;
};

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

// A running tween's handle. It outlives its tween and its runtime: then it is inactive for good.
class TweenHandle {
  public:
    void kill();
    bool active() const;
    void pause();
    void resume();
    double progress() const;  // share of the whole run (repeats included) done, 0..1

  private:
    friend class TweenEngine;
    TweenEngine::Impl* engine_ = nullptr;  // null once the engine let go of the tween
    uint32_t slot_ = 0;                    // the tween's record in the engine
    double progress_ = 0;                  // the last progress, once let go
};

}  // namespace rt
