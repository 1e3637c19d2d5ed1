#pragma once
// A kinetic touch scroller: it moves one content object inside a window as a finger drags it,
// and throws it on at the release, coasting to rest with an ease. The finger must first leave
// a hold area around the press point; past the window's ends a loose (not sticky) content
// follows at half rate, and a throw always comes to rest inside the window, so the content's
// position ends between -(content size - window size) and 0 on each scrolled axis.
//   game::TouchScroller s; s.setContent(strip); s.setBounds(2400, 375); s.holdArea = 10;
//   s.startScroll(pressPoint); ... s.startScroll(movePoint); ... s.fling();
// Points are in stage coordinates; the content moves by the same distance in its parent's
// space, so the content stays under the finger at any scale.
#include <cstddef>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"
#include "runtime/tween/Tween.h"

namespace game {

class TouchScroller {
  public:
    enum class Orientation { Horizontal, Vertical, Both };

    Orientation orientation = Orientation::Horizontal;
    rt::Ease ease = rt::Eases::expoOut();
    double duration = 0.8;  // seconds of a throw
    double holdArea = 0;    // stage pixels the finger moves before the content follows
    bool sticky = false;    // true: the content never goes past the window's ends

    TouchScroller() = default;
    TouchScroller(const TouchScroller&) = delete;
    TouchScroller& operator=(const TouchScroller&) = delete;
    ~TouchScroller();

    void setContent(const rt::Ref<rt::DisplayObject>& content);
    rt::Ref<rt::DisplayObject> content() const { return content_.lock(); }
    // The window, in the content's parent space, with its top-left corner at the origin.
    void setBounds(double width, double height);
    double boundsWidth() const { return windowW_; }
    double boundsHeight() const { return windowH_; }

    // The first call of a gesture is the press (it stops a throw still running); every later
    // one is a move. Non-finite points are ignored.
    void startScroll(rt::Point stagePoint);
    // Ends the gesture: throws the content on with the speed of its last moves, or springs it
    // back into the window when it was pulled past an end.
    void fling();
    // Ends the gesture and any throw where they are.
    void stop();

    bool pressed() const { return pressed_; }
    bool dragging() const { return dragging_; }  // the finger has left the hold area
    bool throwing() const;
    // The resting range of the content's x (or y): from -(size - window) to 0.
    double minX() const;
    double minY() const;

  private:
    struct Sample {
        double t, x, y;
    };
    static constexpr size_t kSamples = 8;
    bool scrollsX() const { return orientation != Orientation::Vertical; }
    bool scrollsY() const { return orientation != Orientation::Horizontal; }
    rt::Point toParent(rt::Point stagePoint) const;
    // Where a pulled coordinate shows: inside the window as it is, past an end at half rate
    // (capped at half the window), or held at the end when sticky.
    double pulled(double raw, double min, double window) const;
    static double clampTo(double v, double min) { return v > 0 ? 0 : (v < min ? min : v); }
    void record(double x, double y);

    rt::WeakRef<rt::DisplayObject> content_;
    double windowW_ = 0, windowH_ = 0;
    bool pressed_ = false, dragging_ = false;
    rt::Point press_{}, anchor_{};      // the press (stage) and where the drag took hold (parent space)
    double anchorX_ = 0, anchorY_ = 0;  // the content's position when the drag took hold
    double rawX_ = 0, rawY_ = 0;        // where the finger puts the content before the end rule
    Sample samples_[kSamples] = {};
    size_t sampleCount_ = 0, sampleNext_ = 0;
    std::shared_ptr<rt::TweenHandle> throw_;
};

}  // namespace game
