#include "runtime/tween/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <set>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Filters.h"
#include "runtime/time/Clock.h"

namespace rt {

namespace {
constexpr double kEpsilon = 1e-6;  // ms of slack against accumulated frame times

double sanitizeSeconds(double s) { return std::isfinite(s) && s > 0 ? s : 0; }

bool isGlow(const std::string& name) {
    return name == "glowBlur" || name == "glowStrength" || name == "glowAlpha" || name == "glowColor";
}

// Properties that write the same value share a takeover key.
std::string takeoverKey(const std::string& name) { return name == "autoAlpha" ? "alpha" : name; }

// One quadratic piece of a path: from p0 through control c to p1.
struct Segment {
    double p0, c, p1;
};

std::vector<Segment> buildPath(double start, const std::vector<double>& points, double end, bool through) {
    std::vector<Segment> segs;
    if (points.empty()) return segs;
    if (through) {
        // Pieces that pass through every point, each continuing the previous piece's tangent.
        std::vector<double> a;
        a.push_back(start);
        a.insert(a.end(), points.begin(), points.end());
        a.push_back(end);
        segs.push_back({a[0], a[1] - (a[2] - a[0]) / 4, a[1]});
        for (size_t i = 1; i + 1 < a.size(); ++i) segs.push_back({a[i], a[i] + (a[i] - segs[i - 1].c), a[i + 1]});
    } else {
        // The points are control points; consecutive pieces meet halfway between two of them.
        size_t n = points.size();
        double from = start;
        for (size_t i = 0; i < n; ++i) {
            double to = i + 1 < n ? (points[i] + points[i + 1]) / 2 : end;
            segs.push_back({from, points[i], to});
            from = to;
        }
    }
    return segs;
}

// Position on the path and its slope for an eased progress p (p may overshoot 0..1).
void evalPath(const std::vector<Segment>& segs, double p, double& value, double& slope) {
    double n = double(segs.size());
    double scaled = p * n;
    double idx = std::clamp(std::floor(scaled), 0.0, n - 1);
    double u = scaled - idx;
    const Segment& s = segs[size_t(idx)];
    double inv = 1 - u;
    value = inv * inv * s.p0 + 2 * u * inv * s.c + u * u * s.p1;
    slope = n * (2 * inv * (s.c - s.p0) + 2 * u * (s.p1 - s.c));
}

uint32_t lerpColor(uint32_t a, uint32_t b, double p) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double ca = double((a >> shift) & 0xFF), cb = double((b >> shift) & 0xFF);
        double c = std::clamp(std::round(ca + (cb - ca) * p), 0.0, 255.0);
        out |= uint32_t(c) << shift;
    }
    return out;
}

uint32_t toColor(double v) {
    if (!std::isfinite(v) || v < 0) return 0;
    return uint32_t(std::min(v, double(0xFFFFFF)));
}

std::shared_ptr<GlowFilter> firstGlow(const DisplayObject& obj, size_t* index = nullptr) {
    const FilterList& list = obj.filters();
    for (size_t i = 0; i < list.size(); ++i) {
        if (auto g = std::dynamic_pointer_cast<GlowFilter>(list[i])) {
            if (index) *index = i;
            return g;
        }
    }
    return nullptr;
}

double readProperty(const DisplayObject& obj, const std::string& name) {
    Value v;
    if (!obj.getProperty(name, v)) return 0;
    double d = v.toNumber();
    return std::isfinite(d) ? d : 0;
}
}  // namespace

struct Channel {
    std::string name, key;
    double start = 0, end = 0;
    std::vector<double> points;  // bezier points of this property
    std::vector<Segment> path;   // empty: a straight line
};

struct TweenRec {
    std::shared_ptr<TweenHandle> handle;
    Ref<DisplayObject> target;  // null for a delayed call
    std::map<std::string, double> props;
    std::vector<Channel> channels;
    TweenOptions opt;
    Ease ease;
    double created = 0, delayMs = 0, durMs = 0;
    double lastNow = 0;
    bool isFrom = false;
    bool started = false;  // start values read and properties taken over
    bool begun = false;    // onStart called
    bool hadChannels = false;
};

struct TweenEngine::Impl {
    std::vector<std::shared_ptr<TweenRec>> recs;

    static bool active(const TweenRec& r) { return r.handle->active_; }
    static void deactivate(TweenRec& r) { r.handle->active_ = false; }

    std::shared_ptr<TweenHandle> add(std::shared_ptr<TweenRec> rec) {
        rec->handle = std::shared_ptr<TweenHandle>(new TweenHandle());
        rec->handle->engineEntry_ = rec.get();
        recs.push_back(rec);
        return rec->handle;
    }

    void buildChannels(TweenRec& r) {
        // Properties named only by the path end at its last point.
        std::map<std::string, double> ends = r.props;
        std::map<std::string, std::vector<double>> points;
        for (const auto& point : r.opt.bezier)
            for (const auto& [name, v] : point) points[name].push_back(v);
        for (auto& [name, pts] : points) {
            if (!ends.count(name) && !pts.empty()) {
                ends[name] = pts.back();
                pts.pop_back();
            }
        }
        for (const auto& [name, end] : ends) {
            Channel c;
            c.name = name;
            c.key = takeoverKey(name);
            c.end = end;
            if (auto it = points.find(name); it != points.end()) c.points = it->second;
            r.channels.push_back(std::move(c));
        }
    }

    static double readStart(const TweenRec& r, const Channel& c, const std::shared_ptr<GlowFilter>& glow) {
        const DisplayObject& t = *r.target;
        if (isGlow(c.name)) {
            if (glow) {
                if (c.name == "glowBlur") return glow->blurX;
                if (c.name == "glowStrength") return glow->strength;
                if (c.name == "glowAlpha") return glow->alpha;
                return double(glow->color);
            }
            // No glow yet: it grows out of nothing, in the colour it ends in.
            return c.name == "glowColor" ? c.end : 0;
        }
        if (c.name == "autoAlpha") return t.alpha();
        return readProperty(t, c.name);
    }

    // Reads start values and takes the properties over from the target's running tweens.
    void start(TweenRec& r) {
        r.started = true;
        if (!r.target) return;
        auto glow = firstGlow(*r.target);
        for (Channel& c : r.channels) {
            double here = readStart(r, c, glow);
            if (r.isFrom) {
                // Tween from the given values to the present ones (the path runs backwards).
                c.start = c.end;
                c.end = here;
                std::reverse(c.points.begin(), c.points.end());
            } else {
                c.start = here;
            }
            c.path = buildPath(c.start, c.points, c.end, r.opt.bezierThrough);
        }
        r.hadChannels = !r.channels.empty();
        if (r.opt.overwrite) takeOver(r);
    }

    void takeOver(TweenRec& r) {
        std::set<std::string> keys;
        for (const Channel& c : r.channels) keys.insert(c.key);
        if (keys.empty()) return;
        for (auto& other : recs) {
            TweenRec& o = *other;
            if (&o == &r || o.target != r.target || !active(o) || !o.started) continue;
            auto& ch = o.channels;
            ch.erase(std::remove_if(ch.begin(), ch.end(), [&](const Channel& c) { return keys.count(c.key) > 0; }),
                     ch.end());
            if (o.hadChannels && ch.empty()) deactivate(o);  // left with nothing: ends without onComplete
        }
    }

    static double valueAt(const Channel& c, double p, double* slope) {
        if (!c.path.empty()) {
            double v, s;
            evalPath(c.path, p, v, s);
            if (slope) *slope = s;
            return v;
        }
        if (slope) *slope = c.end - c.start;
        if (p == 1) return c.end;  // land exactly
        if (p == 0) return c.start;
        return c.start + (c.end - c.start) * p;
    }

    // Writes every property for the eased progress p; backward: a yoyo run going back.
    void apply(TweenRec& r, double p, bool backward) {
        if (!r.target) return;
        DisplayObject& t = *r.target;
        bool glowTouched = false;
        std::optional<double> blur, strength, galpha;
        std::optional<uint32_t> color;
        double dx = 0, dy = 0;
        bool hasDx = false, hasDy = false;
        for (const Channel& c : r.channels) {
            double slope = 0;
            double v = valueAt(c, p, &slope);
            if (c.name == "glowColor") {
                glowTouched = true;
                uint32_t a = toColor(c.start), b = toColor(c.end);
                color = p == 1 ? b : p == 0 ? a : lerpColor(a, b, p);
            } else if (isGlow(c.name)) {
                glowTouched = true;
                (c.name == "glowBlur" ? blur : c.name == "glowStrength" ? strength : galpha) = v;
            } else if (c.name == "autoAlpha") {
                t.setAlpha(v);
                t.setVisible(v > 0);
            } else {
                t.setProperty(c.name, Value(v));
                if (!c.path.empty() && c.name == "x") dx = slope, hasDx = true;
                if (!c.path.empty() && c.name == "y") dy = slope, hasDy = true;
            }
        }
        if (glowTouched) {
            // The filters are copies: change a copy of the glow and assign the list again.
            FilterList list = t.filters();
            size_t index = 0;
            std::shared_ptr<GlowFilter> glow;
            if (auto g = firstGlow(t, &index)) {
                glow = std::static_pointer_cast<GlowFilter>(g->clone());
                list[index] = glow;
            } else {
                glow = std::make_shared<GlowFilter>();
                glow->color = color.value_or(glow->color);
                list.push_back(glow);
            }
            if (blur) glow->blurX = glow->blurY = std::max(0.0, *blur);
            if (strength) glow->strength = std::max(0.0, *strength);
            if (galpha) glow->alpha = *galpha;
            if (color) glow->color = *color;
            t.setFilters(std::move(list));
        }
        if (r.opt.orientToBezier && (hasDx || hasDy)) {
            if (backward) dx = -dx, dy = -dy;
            if (std::hypot(dx, dy) > 1e-12) t.setRotation(std::atan2(dy, dx) * 180 / std::numbers::pi);
        }
    }

    void finish(TweenRec& r) {
        int repeat = r.opt.repeat;
        bool backward = r.opt.yoyo && repeat > 0 && repeat % 2 == 1;
        deactivate(r);
        r.handle->progress_ = 1;
        bool applied = absorb([&] { apply(r, backward ? 0 : 1, backward); });
        if (!applied) return;
        if (r.opt.onUpdate) absorb(r.opt.onUpdate);
        if (r.opt.onComplete) absorb(r.opt.onComplete);
    }

    void step(TweenRec& r, double now) {
        double elapsed = now - (r.created + r.delayMs);
        if (elapsed < -kEpsilon) return;  // still in its delay
        if (!r.started) start(r);
        if (!r.begun) {
            r.begun = true;
            if (r.opt.onStart) absorb(r.opt.onStart);
            if (!active(r)) return;
        }
        double dur = r.durMs;
        bool endless = r.opt.repeat < 0;
        double total = dur * (endless ? 1 : double(r.opt.repeat) + 1);
        if (dur <= 0 || (!endless && elapsed >= total - kEpsilon)) {
            finish(r);
            return;
        }
        elapsed = std::max(0.0, elapsed);
        double cycle = std::floor(elapsed / dur);
        double t = (elapsed - cycle * dur) / dur;
        bool backward = r.opt.yoyo && std::fmod(cycle, 2) == 1;
        if (backward) t = 1 - t;
        r.handle->progress_ = endless ? 0 : std::clamp(elapsed / total, 0.0, 1.0);
        double p = r.ease ? r.ease(t) : t;
        if (!absorb([&] { apply(r, p, backward); })) {
            deactivate(r);  // a property that cannot be written would fail every frame
            return;
        }
        if (r.opt.onUpdate) absorb(r.opt.onUpdate);
    }

    void release(TweenRec& r) {
        r.handle->engineEntry_ = nullptr;
        r.handle->active_ = false;
    }
};

TweenEngine::TweenEngine() : impl_(std::make_unique<Impl>()) {}

TweenEngine::~TweenEngine() {
    // Targets may kill tweens while they die: empty the list first.
    auto recs = std::move(impl_->recs);
    impl_->recs.clear();
    for (auto& r : recs) impl_->release(*r);
    recs.clear();
}

void TweenEngine::update(double nowMs) {
    auto& recs = impl_->recs;
    size_t n = recs.size();  // tweens made by callbacks start at the next update
    for (size_t i = 0; i < n && i < recs.size(); ++i) {
        std::shared_ptr<TweenRec> r = recs[i];
        if (!Impl::active(*r)) continue;
        if (r->handle->paused_) {
            // Paused time does not count: move the tween's start along.
            r->created += nowMs - r->lastNow;
            r->lastNow = nowMs;
            continue;
        }
        r->lastNow = nowMs;
        impl_->step(*r, nowMs);
    }
    auto& list = impl_->recs;
    auto dead = std::stable_partition(list.begin(), list.end(), [](const auto& r) { return Impl::active(*r); });
    std::vector<std::shared_ptr<TweenRec>> gone(std::make_move_iterator(dead), std::make_move_iterator(list.end()));
    list.erase(dead, list.end());
    for (auto& r : gone) impl_->release(*r);
    gone.clear();  // releases targets and callbacks
}

size_t TweenEngine::count() const {
    return size_t(std::count_if(impl_->recs.begin(), impl_->recs.end(),
                                [](const auto& r) { return Impl::active(*r); }));
}

// --- handles

void TweenHandle::kill() { active_ = false; }

double TweenHandle::progress() const { return progress_; }

// --- Tween

namespace {
std::shared_ptr<TweenHandle> makeTween(TweenEngine::Impl& impl, const std::shared_ptr<DisplayObject>& target,
                                       double seconds, std::map<std::string, double> props, TweenOptions options,
                                       bool isFrom) {
    if (!target) throw ArgumentError("a tween needs a target");
    auto rec = std::make_shared<TweenRec>();
    rec->target = target;
    rec->props = std::move(props);
    rec->opt = std::move(options);
    rec->ease = rec->opt.ease ? rec->opt.ease : Eases::quadOut();
    rec->isFrom = isFrom;
    rec->created = rec->lastNow = Runtime::current().clock().now();
    rec->delayMs = sanitizeSeconds(rec->opt.delay) * 1000;
    rec->durMs = sanitizeSeconds(seconds) * 1000;
    impl.buildChannels(*rec);
    auto handle = impl.add(rec);
    if (isFrom) {
        // The given values show at once, also during the delay.
        impl.start(*rec);
        absorb([&] { impl.apply(*rec, 0, false); });
    } else if (rec->delayMs == 0) {
        impl.start(*rec);
    }
    return handle;
}
}  // namespace

std::shared_ptr<TweenHandle> Tween::to(const std::shared_ptr<DisplayObject>& target, double seconds,
                                       std::map<std::string, double> props, TweenOptions options) {
    return makeTween(*Runtime::current().tweens().impl_, target, seconds, std::move(props), std::move(options),
                     false);
}

std::shared_ptr<TweenHandle> Tween::from(const std::shared_ptr<DisplayObject>& target, double seconds,
                                         std::map<std::string, double> props, TweenOptions options) {
    return makeTween(*Runtime::current().tweens().impl_, target, seconds, std::move(props), std::move(options),
                     true);
}

void Tween::killTweensOf(const DisplayObject* target, bool complete) {
    if (!target || !Runtime::exists()) return;
    auto& impl = *Runtime::current().tweens().impl_;
    // A snapshot: onComplete may start new tweens of the target, and those stay.
    std::vector<std::shared_ptr<TweenRec>> mine;
    for (auto& r : impl.recs)
        if (r->target.get() == target && TweenEngine::Impl::active(*r)) mine.push_back(r);
    for (auto& r : mine) {
        if (!TweenEngine::Impl::active(*r)) continue;
        if (complete) {
            if (!r->started) impl.start(*r);
            impl.finish(*r);
        } else {
            TweenEngine::Impl::deactivate(*r);
        }
    }
}

bool Tween::isTweening(const DisplayObject* target) {
    if (!target || !Runtime::exists()) return false;
    for (auto& r : Runtime::current().tweens().impl_->recs)
        if (r->target.get() == target && TweenEngine::Impl::active(*r)) return true;
    return false;
}

std::shared_ptr<TweenHandle> Tween::delayedCall(double seconds, std::function<void()> fn) {
    Runtime& runtime = Runtime::current();
    auto rec = std::make_shared<TweenRec>();
    rec->opt.onComplete = std::move(fn);
    rec->created = rec->lastNow = runtime.clock().now();
    rec->durMs = sanitizeSeconds(seconds) * 1000;
    rec->ease = Eases::linear();
    rec->started = true;
    return runtime.tweens().impl_->add(rec);
}

}  // namespace rt
