#include "runtime/time/Clock.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"

namespace rt {

namespace {
// Slack for comparing accumulated frame times with due times.
constexpr double kEpsilon = 1e-6;

double sanitizeDelay(double ms) { return std::isfinite(ms) && ms > 0 ? ms : 0; }
}  // namespace

Clock::~Clock() {
    // Callbacks may hold objects whose destructors clear timers: empty the table first.
    auto doomed = std::move(timers_);
    timers_.clear();
    doomed.clear();
}

void Clock::advanceTo(double ms) {
    if (std::isfinite(ms) && ms > now_) now_ = ms;  // never backwards
    frameBase_ = now_;
    frames_ = 0;
}

void Clock::advanceFrame(double frameRate) {
    if (!std::isfinite(frameRate) || frameRate <= 0) frameRate = 30;
    if (frameRate != frameRate_) {
        frameBase_ = now_;
        frames_ = 0;
        frameRate_ = frameRate;
    }
    ++frames_;
    now_ = frameBase_ + double(frames_) * 1000.0 / frameRate;
}

unsigned Clock::add(std::function<void()> fn, double delay, bool repeat, const Object* owner) {
    delay = sanitizeDelay(delay);
    unsigned id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 is never a handle
    Entry e;
    e.fn = std::make_shared<std::function<void()>>(std::move(fn));
    e.due = now_ + delay;
    e.interval = delay;
    e.repeat = repeat;
    e.order = nextOrder_++;
    e.tracksOwner = owner != nullptr;
    if (owner) e.owner = owner->lifeToken();
    timers_[id] = std::move(e);
    return id;
}

unsigned Clock::setTimeout(std::function<void()> fn, double delayMs, const Object* owner) {
    return add(std::move(fn), delayMs, false, owner);
}

unsigned Clock::setInterval(std::function<void()> fn, double delayMs, const Object* owner) {
    return add(std::move(fn), delayMs, true, owner);
}

void Clock::clear(unsigned id) {
    // Extracted before it dies: the callback's captures may clear other timers re-entrantly.
    auto node = timers_.extract(id);
}

bool Clock::active(unsigned id) const {
    auto it = timers_.find(id);
    if (it == timers_.end()) return false;
    return !it->second.tracksOwner || !it->second.owner.expired();
}

void Clock::runDue() {
    struct Due {
        double due;
        uint64_t order;
        unsigned id;
    };
    // Only timers that exist now and are due now; ones added by callbacks wait for a later tick.
    std::vector<Due> due;
    for (auto& [id, e] : timers_)
        if (e.due <= now_ + kEpsilon) due.push_back({e.due, e.order, id});
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Due& d : due) {
        auto it = timers_.find(d.id);
        if (it == timers_.end()) continue;  // cleared by an earlier callback
        Entry& e = it->second;
        if (e.tracksOwner && e.owner.expired()) {
            clear(d.id);
            continue;
        }
        std::shared_ptr<std::function<void()>> fn = e.fn;
        if (!e.repeat) {
            clear(d.id);  // a one-shot is gone before its function runs
        } else if (e.interval > 0) {
            // Keep the phase of the original schedule; after a stall, skip to the next mark
            // ahead instead of firing a burst.
            e.due += e.interval;
            if (e.due <= now_ + kEpsilon) e.due += std::floor((now_ - e.due) / e.interval + 1) * e.interval;
            if (e.due <= now_ + kEpsilon) e.due += e.interval;
        } else {
            e.due = now_;  // a zero interval fires once every tick
        }
        if (*fn) absorb(*fn);
    }
}

unsigned setTimeout(std::function<void()> fn, double delayMs) {
    return Runtime::current().clock().setTimeout(std::move(fn), delayMs);
}
unsigned setInterval(std::function<void()> fn, double delayMs) {
    return Runtime::current().clock().setInterval(std::move(fn), delayMs);
}
void clearTimeout(unsigned id) {
    if (Runtime::exists()) Runtime::current().clock().clear(id);
}
void clearInterval(unsigned id) { clearTimeout(id); }

int getTimer() {
    if (!Runtime::exists()) return 0;
    return static_cast<int>(std::floor(Runtime::current().clock().now() + kEpsilon));
}

}  // namespace rt
