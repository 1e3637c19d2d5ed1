#include "runtime/tween/Tween.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <exception>
#include <numbers>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Filters.h"
#include "runtime/time/Clock.h"

// Layout: each tween is a fixed record in a chunked pool (records never move, so callbacks may
// make tweens while one runs), with what only making, starting, ending and callbacks need kept
// apart in a cold block. The update walks a list of record numbers in creation order. Properties
// are numbered once when the tween is made; the built-in ones are written through their setters.
// Takeover finds the running tweens of a target and property through an index instead of a scan.

namespace rt {

namespace {
constexpr double kEpsilon = 1e-6;  // ms of slack against accumulated frame times

double sanitizeSeconds(double s) {
    return std::isfinite(s) && s > 0 ? s : 0;
}

// Property numbers: the built-in ones, then the names of other properties in the order first met.
enum : uint32_t {
    kX,
    kY,
    kScaleX,
    kScaleY,
    kRotation,
    kAlpha,
    kAutoAlpha,
    kGlowBlur,
    kGlowStrength,
    kGlowAlpha,
    kGlowColor,
    kBuiltIns
};
constexpr std::array<std::string_view, kBuiltIns> kBuiltInNames = {
    "x",         "y",        "scaleX",       "scaleY",    "rotation", "alpha",
    "autoAlpha", "glowBlur", "glowStrength", "glowAlpha", "glowColor"};

bool isGlow(uint32_t id) {
    return id >= kGlowBlur && id <= kGlowColor;
}

// Properties that write the same value share a takeover key.
uint32_t takeoverKey(uint32_t id) {
    return id == kAutoAlpha ? kAlpha : id;
}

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
        for (size_t i = 1; i + 1 < a.size(); ++i)
            segs.push_back({a[i], a[i] + (a[i] - segs[i - 1].c), a[i + 1]});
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

// rt::absorb on a reference: the function object it gets only points at fn, so nothing is copied
// or allocated per tween and frame.
template <class F>
bool guarded(F&& fn) {
    return absorb(std::ref(fn));
}

constexpr uint32_t kNoPath = 0xFFFFFFFF;
constexpr uint32_t kNone = 0xFFFFFFFF;

struct Channel {
    uint32_t id = 0;          // property number
    uint32_t path = kNoPath;  // index of its bezier points and path in the tween's cold block
    double start = 0, end = 0;
};

// A tween's channels, the first two in place (most tweens move one or two properties).
class Channels {
  public:
    Channels() = default;
    Channels(const Channels& o) { *this = o; }
    Channels& operator=(const Channels& o) {
        if (this == &o) return *this;
        clear();
        for (const Channel& c : o) push(c);
        return *this;
    }
    Channel* begin() { return heap_ ? heap_.get() : inline_; }
    Channel* end() { return begin() + size_; }
    const Channel* begin() const { return heap_ ? heap_.get() : inline_; }
    const Channel* end() const { return begin() + size_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() {
        heap_.reset();
        size_ = 0;
        capacity_ = kInline;
    }
    void push(const Channel& c) {
        if (size_ == capacity_) {
            auto grown = std::make_unique<Channel[]>(capacity_ * 2);
            std::copy(begin(), end(), grown.get());
            heap_ = std::move(grown);
            capacity_ *= 2;
        }
        begin()[size_++] = c;
    }
    template <class P>
    void eraseIf(P pred) {
        size_ = uint32_t(std::remove_if(begin(), end(), pred) - begin());
    }

  private:
    static constexpr uint32_t kInline = 2;
    Channel inline_[kInline];
    std::unique_ptr<Channel[]> heap_;
    uint32_t size_ = 0, capacity_ = kInline;
};

// Slots of the running tweens that write one property of one target; nearly always one.
struct Owners {
    uint32_t first = kNone;
    std::vector<uint32_t> more;

    bool empty() const { return first == kNone; }
    bool has(uint32_t s) const { return first == s || std::find(more.begin(), more.end(), s) != more.end(); }
    void add(uint32_t s) {
        if (first == kNone)
            first = s;
        else if (!has(s))
            more.push_back(s);
    }
    void remove(uint32_t s) {
        if (first == s) {
            first = more.empty() ? kNone : more.front();
            if (!more.empty()) more.erase(more.begin());
        } else if (auto it = std::find(more.begin(), more.end(), s); it != more.end()) {
            more.erase(it);
        }
    }
    void only(uint32_t s) {
        first = s;
        more.clear();
    }
};

struct PropKey {
    const DisplayObject* target;
    uint32_t key;
    bool operator==(const PropKey&) const = default;
};
struct PropKeyHash {
    size_t operator()(const PropKey& k) const {
        return std::hash<const void*>()(k.target) ^ (size_t(k.key) * 0x9E3779B97F4A7C15ull);
    }
};
}  // namespace

// What a tween needs only when it is made, starts, ends or calls back.
struct TweenCold {
    std::shared_ptr<TweenHandle> handle;
    Ref<DisplayObject> target;  // null for a delayed call; held while the tween runs
    TweenOptions opt;
    std::vector<std::vector<double>> points;  // bezier points per path index
    std::vector<std::vector<Segment>> paths;  // built when the tween starts
};

// What the update reads every frame.
struct TweenRec {
    DisplayObject* target = nullptr;
    double created = 0, delayMs = 0, durMs = 0;
    double lastNow = 0;
    double progress = 0;
    Ease ease;
    int repeat = 0;
    bool active = false;
    bool paused = false;
    bool started = false;  // start values read and properties taken over
    bool begun = false;    // onStart called
    bool hadChannels = false;
    bool isFrom = false;
    bool yoyo = false;
    bool orient = false;
    bool hasPath = false;
    bool hasOther = false;  // writes through setProperty, which may run game code
    bool plain = false;     // only built-in properties on straight lines: setters that cannot throw
    bool hasOnStart = false, hasOnUpdate = false, hasOnComplete = false;
    Channels channels;
    std::unique_ptr<TweenCold> cold;  // null: a free slot
};

struct TweenEngine::Impl {
    static constexpr uint32_t kChunkBits = 8;
    static constexpr uint32_t kChunk = 1u << kChunkBits;
    using Chunk = std::array<TweenRec, kChunk>;

    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> order;  // slots of the tweens not yet dropped, in creation order
    size_t inactive = 0;          // of those, the ones that ended or were killed
    int busy = 0;                 // inside the update or a callback: records are not dropped

    // Numbers of the properties other than the built-in ones (a deque: names stay put).
    std::unordered_map<std::string, uint32_t> ids;
    std::deque<std::string> names;

    // Every tween of a target, in creation order (killTweensOf, isTweening).
    std::unordered_map<const DisplayObject*, std::vector<uint32_t>> byTarget;
    // The started tweens that write a property of a target (takeover).
    std::unordered_map<PropKey, Owners, PropKeyHash> owners;

    struct Busy {
        Impl& m;
        explicit Busy(Impl& m) : m(m) { ++m.busy; }
        ~Busy() { --m.busy; }
    };

    TweenRec& at(uint32_t s) { return (*chunks[s >> kChunkBits])[s & (kChunk - 1)]; }

    uint32_t idOf(const std::string& name) {
        for (uint32_t i = 0; i < kBuiltIns; ++i)
            if (name == kBuiltInNames[i]) return i;
        auto [it, added] = ids.try_emplace(name, kBuiltIns + uint32_t(names.size()));
        if (added) names.push_back(name);
        return it->second;
    }
    const std::string& nameOf(uint32_t id) const { return names[id - kBuiltIns]; }

    void deactivate(TweenRec& r) {
        if (!r.active) return;
        r.active = false;
        ++inactive;
    }

    uint32_t allocate() {
        uint32_t s;
        if (!freeSlots.empty()) {
            s = freeSlots.back();
            freeSlots.pop_back();
        } else {
            s = uint32_t(chunks.size()) << kChunkBits;
            chunks.push_back(std::make_unique<Chunk>());
            for (uint32_t i = kChunk - 1; i > 0; --i) freeSlots.push_back(s + i);
        }
        TweenRec& r = at(s);
        r = TweenRec();
        r.cold = std::make_unique<TweenCold>();
        return s;
    }

    std::shared_ptr<TweenHandle> add(uint32_t s) {
        TweenRec& r = at(s);
        auto handle = std::make_shared<TweenHandle>();
        handle->engine_ = this;
        handle->slot_ = s;
        r.cold->handle = handle;
        r.active = true;
        r.hasOnStart = bool(r.cold->opt.onStart);
        r.hasOnUpdate = bool(r.cold->opt.onUpdate);
        r.hasOnComplete = bool(r.cold->opt.onComplete);
        order.push_back(s);
        if (r.target) byTarget[r.target].push_back(s);
        return handle;
    }

    void buildChannels(TweenRec& r, const std::map<std::string, double>& props) {
        TweenCold& cold = *r.cold;
        auto addChannel = [&](const std::string& name, double end, std::vector<double> pts) {
            Channel c;
            c.id = idOf(name);
            c.end = end;
            if (!pts.empty()) {
                c.path = uint32_t(cold.points.size());
                cold.points.push_back(std::move(pts));
                r.hasPath = true;
            }
            if (c.id >= kBuiltIns) r.hasOther = true;
            r.channels.push(c);
        };
        if (cold.opt.bezier.empty()) {
            for (const auto& [name, end] : props) addChannel(name, end, {});
        } else {
            // Properties named only by the path end at its last point.
            std::map<std::string, double> ends = props;
            std::map<std::string, std::vector<double>> points;
            for (const auto& point : cold.opt.bezier)
                for (const auto& [name, v] : point) points[name].push_back(v);
            for (auto& [name, pts] : points) {
                if (!ends.count(name) && !pts.empty()) {
                    ends[name] = pts.back();
                    pts.pop_back();
                }
            }
            for (const auto& [name, end] : ends) {
                auto it = points.find(name);
                addChannel(name, end, it != points.end() ? std::move(it->second) : std::vector<double>());
            }
        }
        cold.paths.resize(cold.points.size());
        r.plain =
            r.target && !r.hasPath && !r.hasOther &&
            std::none_of(r.channels.begin(), r.channels.end(), [](const Channel& c) { return isGlow(c.id); });
    }

    double readStart(const TweenRec& r, const Channel& c, const std::shared_ptr<GlowFilter>& glow) const {
        const DisplayObject& t = *r.target;
        switch (c.id) {
            case kX:
                return t.x();
            case kY:
                return t.y();
            case kScaleX:
                return t.scaleX();
            case kScaleY:
                return t.scaleY();
            case kRotation:
                return t.rotation();
            case kAlpha:
            case kAutoAlpha:
                return t.alpha();
            case kGlowBlur:
            case kGlowStrength:
            case kGlowAlpha:
            case kGlowColor:
                if (glow) {
                    if (c.id == kGlowBlur) return glow->blurX;
                    if (c.id == kGlowStrength) return glow->strength;
                    if (c.id == kGlowAlpha) return glow->alpha;
                    return double(glow->color);
                }
                // No glow yet: it grows out of nothing, in the colour it ends in.
                return c.id == kGlowColor ? c.end : 0;
            default:
                return readProperty(t, nameOf(c.id));
        }
    }

    // Reads start values and takes the properties over from the target's running tweens.
    void start(uint32_t s) {
        TweenRec& r = at(s);
        r.started = true;
        if (!r.target) return;
        TweenCold& cold = *r.cold;
        bool anyGlow =
            std::any_of(r.channels.begin(), r.channels.end(), [](const Channel& c) { return isGlow(c.id); });
        std::shared_ptr<GlowFilter> glow = anyGlow ? firstGlow(*r.target) : nullptr;
        for (Channel& c : r.channels) {
            double here = readStart(r, c, glow);
            if (r.isFrom) {
                // Tween from the given values to the present ones (the path runs backwards).
                c.start = c.end;
                c.end = here;
                if (c.path != kNoPath) std::reverse(cold.points[c.path].begin(), cold.points[c.path].end());
            } else {
                c.start = here;
            }
            if (c.path != kNoPath)
                cold.paths[c.path] = buildPath(c.start, cold.points[c.path], c.end, cold.opt.bezierThrough);
        }
        r.hadChannels = !r.channels.empty();
        index(s, cold.opt.overwrite);
    }

    // Enters a started tween as a writer of its properties; with takeover, every other running
    // tween of the target loses them first, and one left with nothing ends (without onComplete).
    void index(uint32_t s, bool takeOver) {
        TweenRec& r = at(s);
        const Channels& mine = r.channels;
        for (const Channel* c = mine.begin(); c != mine.end(); ++c) {
            uint32_t key = takeoverKey(c->id);
            bool seen =
                std::any_of(mine.begin(), c, [&](const Channel& e) { return takeoverKey(e.id) == key; });
            if (seen) continue;
            Owners& own = owners[PropKey{r.target, key}];
            if (!takeOver) {
                own.add(s);
                continue;
            }
            auto strip = [&](uint32_t o) {
                if (o == s) return;
                TweenRec& other = at(o);
                if (!other.active) return;
                other.channels.eraseIf([&](const Channel& e) { return takeoverKey(e.id) == key; });
                if (other.hadChannels && other.channels.empty()) deactivate(other);
            };
            if (own.first != kNone) strip(own.first);
            for (uint32_t o : own.more) strip(o);
            own.only(s);
        }
    }

    void unindex(uint32_t s, const TweenRec& r) {
        if (!r.target) return;
        if (auto it = byTarget.find(r.target); it != byTarget.end()) {
            auto& list = it->second;
            if (auto at = std::find(list.begin(), list.end(), s); at != list.end()) list.erase(at);
            if (list.empty()) byTarget.erase(it);
        }
        if (!r.started) return;
        for (const Channel& c : r.channels) {
            auto it = owners.find(PropKey{r.target, takeoverKey(c.id)});
            if (it == owners.end()) continue;
            it->second.remove(s);
            if (it->second.empty()) owners.erase(it);
        }
    }

    // Writes every property for the eased progress p; backward: a yoyo run going back.
    void apply(TweenRec& r, double p, bool backward) {
        if (!r.target) return;
        if (r.hasOther) {
            // Game code behind setProperty may take channels away while they are written.
            Channels snapshot = r.channels;
            write(r, snapshot, p, backward);
        } else {
            write(r, r.channels, p, backward);
        }
    }

    static void setBuiltIn(DisplayObject& t, uint32_t id, double v) {
        switch (id) {
            case kX:
                t.setX(v);
                break;
            case kY:
                t.setY(v);
                break;
            case kScaleX:
                t.setScaleX(v);
                break;
            case kScaleY:
                t.setScaleY(v);
                break;
            case kRotation:
                t.setRotation(v);
                break;
            case kAlpha:
                t.setAlpha(v);
                break;
            case kAutoAlpha:
                t.setAlpha(v);
                t.setVisible(v > 0);
                break;
        }
    }

    static double along(const Channel& c, double p) {
        return p == 1 ? c.end : p == 0 ? c.start : c.start + (c.end - c.start) * p;  // lands exactly
    }

    // The common case, without paths, glows or game properties.
    static void writePlain(TweenRec& r, double p) {
        for (const Channel& c : r.channels) setBuiltIn(*r.target, c.id, along(c, p));
    }

    void write(TweenRec& r, const Channels& channels, double p, bool backward) {
        DisplayObject& t = *r.target;
        bool glowTouched = false;
        std::optional<double> blur, strength, galpha;
        std::optional<uint32_t> color;
        double dx = 0, dy = 0;
        bool hasDx = false, hasDy = false;
        for (const Channel& c : channels) {
            double v, slope;
            if (c.path != kNoPath) {
                evalPath(r.cold->paths[c.path], p, v, slope);
            } else {
                slope = c.end - c.start;
                v = along(c, p);
            }
            if (c.id <= kAutoAlpha) {
                setBuiltIn(t, c.id, v);
                if (c.path != kNoPath && c.id == kX) dx = slope, hasDx = true;
                if (c.path != kNoPath && c.id == kY) dy = slope, hasDy = true;
                continue;
            }
            switch (c.id) {
                case kGlowColor: {
                    glowTouched = true;
                    uint32_t a = toColor(c.start), b = toColor(c.end);
                    color = p == 1 ? b : p == 0 ? a : lerpColor(a, b, p);
                    break;
                }
                case kGlowBlur:
                    glowTouched = true;
                    blur = v;
                    break;
                case kGlowStrength:
                    glowTouched = true;
                    strength = v;
                    break;
                case kGlowAlpha:
                    glowTouched = true;
                    galpha = v;
                    break;
                default:
                    t.setProperty(nameOf(c.id), Value(v));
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
        if (r.orient && (hasDx || hasDy)) {
            if (backward) dx = -dx, dy = -dy;
            if (std::hypot(dx, dy) > 1e-12) t.setRotation(std::atan2(dy, dx) * 180 / std::numbers::pi);
        }
    }

    void finish(TweenRec& r) {
        Busy busy(*this);
        int repeat = r.repeat;
        bool backward = r.yoyo && repeat > 0 && repeat % 2 == 1;
        deactivate(r);
        r.progress = 1;
        TweenCold& cold = *r.cold;
        if (!guarded([&] { apply(r, backward ? 0 : 1, backward); })) return;
        if (r.hasOnUpdate) absorb(cold.opt.onUpdate);
        if (r.hasOnComplete) absorb(cold.opt.onComplete);
    }

    void step(uint32_t s, double now) {
        TweenRec& r = at(s);
        double elapsed = now - (r.created + r.delayMs);
        if (elapsed < -kEpsilon) return;  // still in its delay
        if (!r.started) start(s);
        if (!r.begun) {
            r.begun = true;
            if (r.hasOnStart) absorb(r.cold->opt.onStart);
            if (!r.active) return;
        }
        double dur = r.durMs;
        bool endless = r.repeat < 0;
        double total = dur * (endless ? 1 : double(r.repeat) + 1);
        if (dur <= 0 || (!endless && elapsed >= total - kEpsilon)) {
            finish(r);
            return;
        }
        elapsed = std::max(0.0, elapsed);
        double t;
        bool backward = false;
        if (r.repeat == 0) {
            t = elapsed / dur;  // one run: cycle 0, and the whole run is the duration
            r.progress = std::clamp(t, 0.0, 1.0);
        } else {
            double cycle = std::floor(elapsed / dur);
            t = (elapsed - cycle * dur) / dur;
            backward = r.yoyo && std::fmod(cycle, 2) == 1;
            if (backward) t = 1 - t;
            r.progress = endless ? 0 : std::clamp(elapsed / total, 0.0, 1.0);
        }
        double p = r.ease ? r.ease(t) : t;
        if (r.plain) {
            writePlain(r, p);
        } else if (!guarded([&] { apply(r, p, backward); })) {
            deactivate(r);  // a property that cannot be written would fail every frame
            return;
        }
        if (r.hasOnUpdate) absorb(r.cold->opt.onUpdate);
    }

    // A dropped tween's cold block and ease, destroyed once the engine is in order again: their
    // targets and callbacks may call back into it as they go.
    struct Gone {
        std::unique_ptr<TweenCold> cold;
        Ease ease;
    };

    Gone drop(uint32_t s) {
        TweenRec& r = at(s);
        TweenHandle& h = *r.cold->handle;
        h.engine_ = nullptr;
        h.progress_ = r.progress;
        Gone g{std::move(r.cold), std::move(r.ease)};
        r.channels.clear();
        r.target = nullptr;
        r.ease = Ease();
        freeSlots.push_back(s);
        return g;
    }

    // Drops the tweens that ended or were killed.
    void sweep() {
        if (!inactive || busy) return;
        std::vector<Gone> gone;
        size_t kept = 0;
        for (uint32_t s : order) {
            TweenRec& r = at(s);
            if (r.active) {
                order[kept++] = s;
                continue;
            }
            unindex(s, r);
            gone.push_back(drop(s));
            --inactive;
        }
        order.resize(kept);
        gone.clear();
    }
};

TweenEngine::TweenEngine() : impl_(std::make_unique<Impl>()) {}

TweenEngine::~TweenEngine() {
    // Targets may kill or make tweens while they die: let go of every tween before any target.
    Impl& m = *impl_;
    while (!m.order.empty()) {
        std::vector<Impl::Gone> gone;
        for (uint32_t s : m.order) gone.push_back(m.drop(s));
        m.order.clear();
        m.byTarget.clear();
        m.owners.clear();
        m.inactive = 0;
        gone.clear();
    }
}

void TweenEngine::update(double nowMs) {
    Impl& m = *impl_;
    {
        Impl::Busy busy(m);
        size_t n = m.order.size();  // tweens made by callbacks start at the next update
        for (size_t k = 0; k < n; ++k) {
            uint32_t s = m.order[k];
            TweenRec& r = m.at(s);
            if (!r.active) continue;
            if (r.paused) {
                // Paused time does not count: move the tween's start along.
                r.created += nowMs - r.lastNow;
                r.lastNow = nowMs;
                continue;
            }
            r.lastNow = nowMs;
            m.step(s, nowMs);
        }
    }
    m.sweep();
}

size_t TweenEngine::count() const {
    return impl_->order.size() - impl_->inactive;
}

// --- handles

void TweenHandle::kill() {
    if (engine_) engine_->deactivate(engine_->at(slot_));
}

bool TweenHandle::active() const {
    return engine_ && engine_->at(slot_).active;
}

void TweenHandle::pause() {
    if (engine_) engine_->at(slot_).paused = true;
}

void TweenHandle::resume() {
    if (engine_) engine_->at(slot_).paused = false;
}

double TweenHandle::progress() const {
    return engine_ ? engine_->at(slot_).progress : progress_;
}

// --- Tween

namespace {
std::shared_ptr<TweenHandle> makeTween(TweenEngine::Impl& m, const std::shared_ptr<DisplayObject>& target,
                                       double seconds, const std::map<std::string, double>& props,
                                       TweenOptions options, bool isFrom) {
    if (!target) throw ArgumentError("a tween needs a target");
    uint32_t s = m.allocate();
    TweenRec& r = m.at(s);
    TweenCold& cold = *r.cold;
    cold.target = target;
    cold.opt = std::move(options);
    r.target = target.get();
    r.ease = cold.opt.ease ? cold.opt.ease : Eases::quadOut();
    r.isFrom = isFrom;
    r.created = r.lastNow = Runtime::current().clock().now();
    r.delayMs = sanitizeSeconds(cold.opt.delay) * 1000;
    r.durMs = sanitizeSeconds(seconds) * 1000;
    r.repeat = cold.opt.repeat;
    r.yoyo = cold.opt.yoyo;
    r.orient = cold.opt.orientToBezier;
    m.buildChannels(r, props);
    auto handle = m.add(s);
    if (isFrom) {
        // The given values show at once, also during the delay.
        m.start(s);
        TweenEngine::Impl::Busy busy(m);
        guarded([&] { m.apply(r, 0, false); });
    } else if (r.delayMs == 0) {
        m.start(s);
    }
    return handle;
}
}  // namespace

std::shared_ptr<TweenHandle> Tween::to(const std::shared_ptr<DisplayObject>& target, double seconds,
                                       std::map<std::string, double> props, TweenOptions options) {
    return makeTween(*Runtime::current().tweens().impl_, target, seconds, props, std::move(options), false);
}

std::shared_ptr<TweenHandle> Tween::from(const std::shared_ptr<DisplayObject>& target, double seconds,
                                         std::map<std::string, double> props, TweenOptions options) {
    return makeTween(*Runtime::current().tweens().impl_, target, seconds, props, std::move(options), true);
}

void Tween::killTweensOf(const DisplayObject* target, bool complete) {
    if (!target || !Runtime::exists()) return;
    auto& m = *Runtime::current().tweens().impl_;
    auto it = m.byTarget.find(target);
    if (it == m.byTarget.end()) return;
    // A snapshot: onComplete may start new tweens of the target, and those stay.
    std::vector<uint32_t> mine;
    for (uint32_t s : it->second)
        if (m.at(s).active) mine.push_back(s);
    TweenEngine::Impl::Busy busy(m);
    for (uint32_t s : mine) {
        TweenRec& r = m.at(s);
        if (!r.active) continue;
        if (complete) {
            if (!r.started) m.start(s);
            m.finish(r);
        } else {
            m.deactivate(r);
        }
    }
}

bool Tween::isTweening(const DisplayObject* target) {
    if (!target || !Runtime::exists()) return false;
    auto& m = *Runtime::current().tweens().impl_;
    auto it = m.byTarget.find(target);
    if (it == m.byTarget.end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](uint32_t s) { return m.at(s).active; });
}

std::shared_ptr<TweenHandle> Tween::delayedCall(double seconds, std::function<void()> fn) {
    Runtime& runtime = Runtime::current();
    auto& m = *runtime.tweens().impl_;
    uint32_t s = m.allocate();
    TweenRec& r = m.at(s);
    r.cold->opt.onComplete = std::move(fn);
    r.created = r.lastNow = runtime.clock().now();
    r.durMs = sanitizeSeconds(seconds) * 1000;
    r.ease = Eases::linear();
    r.started = true;
    return m.add(s);
}

}  // namespace rt
