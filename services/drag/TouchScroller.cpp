/*
 * Turns touch points into content movement in three phases: press, drag and throw. startScroll()
 * tells the first two apart by pressed_ and dragging_; while dragging it works out a raw position
 * from the anchor, shows it through pulled() and records it. fling() takes the speed from those
 * records and gives a tween a target inside the range; the next press, stop() or the destructor
 * kills that tween. The content is held weakly, so it may vanish at any point in a gesture.
 */
#include "services/drag/TouchScroller.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace game {

namespace {
// Only the moves of this last stretch of time set the speed of a throw.
constexpr double kVelocityWindowMs = 100;
}  // namespace

TouchScroller::~TouchScroller() {
    if (throw_) throw_->kill();
}

void TouchScroller::setContent(const rt::Ref<rt::DisplayObject>& content) {
    stop();
    content_ = content;
}

void TouchScroller::setBounds(double width, double height) {
    if (std::isfinite(width) && width >= 0) windowW_ = width;
    if (std::isfinite(height) && height >= 0) windowH_ = height;
}

double TouchScroller::minX() const {
    auto c = content_.lock();
    if (!c) return 0;
    // Content 1000 wide in a window of 400 gives -600. Content of 300 would give 100, which the
    // minimum turns into 0, so small content rests at the origin.
    return std::min(0.0, -(c->width() - windowW_));
}

double TouchScroller::minY() const {
    auto c = content_.lock();
    if (!c) return 0;
    return std::min(0.0, -(c->height() - windowH_));
}

bool TouchScroller::throwing() const {
    return throw_ && throw_->active();
}

rt::Point TouchScroller::toParent(rt::Point p) const {
    auto c = content_.lock();
    if (c && c->parent()) return c->parent()->globalToLocal(p);
    return p;
}

double TouchScroller::pulled(double raw, double min, double window) const {
    if (raw <= 0 && raw >= min) return raw;
    // With a window of 400 and min -600, raw 60 shows at 30 and raw -700 at -650; the excess shown
    // stops at 200.
    double end = raw > 0 ? 0 : min;
    if (sticky) return end;
    double over = (raw - end) / 2;
    double cap = window / 2;
    return end + std::clamp(over, -cap, cap);
}

void TouchScroller::record(double x, double y) {
    // Once the ring is full, the oldest sample is overwritten.
    samples_[sampleNext_] = {double(rt::getTimer()), x, y};
    sampleNext_ = (sampleNext_ + 1) % kSamples;
    sampleCount_ = std::min(sampleCount_ + 1, kSamples);
}

void TouchScroller::startScroll(rt::Point p) {
    auto c = content_.lock();
    if (!c || !std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!pressed_) {
        if (throw_) throw_->kill();
        throw_.reset();
        pressed_ = true;
        dragging_ = false;
        press_ = p;
        sampleCount_ = sampleNext_ = 0;
        return;
    }
    if (!dragging_) {
        // Movement along an axis that does not scroll counts as 0, so with a positive holdArea a
        // purely vertical swipe never takes hold of a horizontal scroller.
        double dx = scrollsX() ? p.x - press_.x : 0, dy = scrollsY() ? p.y - press_.y : 0;
        if (std::hypot(dx, dy) < holdArea) return;
        // The content takes hold here, so it does not jump by the hold distance.
        dragging_ = true;
        anchor_ = toParent(p);
        anchorX_ = rawX_ = c->x();
        anchorY_ = rawY_ = c->y();
        record(c->x(), c->y());
        return;
    }
    rt::Point local = toParent(p);
    if (scrollsX()) {
        rawX_ = anchorX_ + (local.x - anchor_.x);
        c->setX(pulled(rawX_, minX(), windowW_));
    }
    if (scrollsY()) {
        rawY_ = anchorY_ + (local.y - anchor_.y);
        c->setY(pulled(rawY_, minY(), windowH_));
    }
    // The raw position is recorded, not the shown one, so the half rate past an end does not halve
    // the measured speed.
    record(rawX_, rawY_);
}

void TouchScroller::fling() {
    auto c = content_.lock();
    bool wasDragging = dragging_;
    pressed_ = dragging_ = false;
    if (!c) return;
    double vx = 0, vy = 0;
    if (wasDragging && sampleCount_ >= 2) {
        const Sample& last = samples_[(sampleNext_ + kSamples - 1) % kSamples];
        const Sample* first = &last;
        // Walks back from the second newest sample and stops at the first one older than the
        // window, so a finger that moved fast long before its last move adds no speed.
        for (size_t i = 2; i <= sampleCount_; ++i) {
            const Sample& s = samples_[(sampleNext_ + kSamples - i) % kSamples];
            if (last.t - s.t > kVelocityWindowMs) break;
            first = &s;
        }
        double dt = last.t - first->t;
        // Samples taken in the same millisecond give dt 0; the speed then stays 0 instead of
        // dividing by it.
        if (dt > 0) {
            vx = (last.x - first->x) / dt;
            vy = (last.y - first->y) / dt;
        }
    }
    // The throw coasts half as far as the speed would carry it over the whole duration,
    // which is where an ease-out of that duration starting at that speed comes to rest.
    double coast = duration * 1000 / 2;
    std::map<std::string, double> to;
    if (scrollsX()) {
        // At 0.5 units per ms and a duration of 0.8, coast is 400 and the target lies 200 further
        // on before clamping. Without a drag the content's own x is used, since rawX_ still
        // belongs to an earlier gesture.
        double target = clampTo((wasDragging ? rawX_ : c->x()) + vx * coast, minX());
        if (!std::isfinite(target)) target = clampTo(c->x(), minX());
        if (target != c->x()) to["x"] = target;
    }
    if (scrollsY()) {
        double target = clampTo((wasDragging ? rawY_ : c->y()) + vy * coast, minY());
        if (!std::isfinite(target)) target = clampTo(c->y(), minY());
        if (target != c->y()) to["y"] = target;
    }
    if (to.empty()) return;
    rt::TweenOptions o;
    o.ease = ease;
    throw_ = rt::Tween::to(c, duration, std::move(to), std::move(o));
}

void TouchScroller::stop() {
    pressed_ = dragging_ = false;
    if (throw_) throw_->kill();
    throw_.reset();
}

}  // namespace game
