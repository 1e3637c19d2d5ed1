#pragma once
// The clock and its timers: one-shot delays and intervals (Timer objects, Timer.h, run on them).
// A timer fires at most once per tick and never before its due time; ties keep
// creation order.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "runtime/core/Object.h"

namespace rt {

// The steady clock in nanoseconds: what the waits between a window's frames are measured on.
inline int64_t steadyNs(std::chrono::steady_clock::time_point t = std::chrono::steady_clock::now()) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

class Clock {
public:
    Clock() = default;
    ~Clock();
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    double now() const { return now_; }  // ms since start
    // The host picks the pace: one frame per tick headless, the wall-clock time in a window.
    void advanceTo(double ms);
    void advanceFrame(double frameRate);

    // Handles start at 1 and are never 0, so 0 can stand for "no timer".
    unsigned setTimeout(std::function<void()> fn, double delayMs, const Object* owner = nullptr);
    unsigned setInterval(std::function<void()> fn, double delayMs, const Object* owner = nullptr);
    void clear(unsigned id);
    bool active(unsigned id) const;
    size_t count() const { return timers_.size(); }

    // Runs every timer that is due now, each at most once.
    void runDue();

    // Expires when the clock is destroyed (objects that outlive it check it).
    std::weak_ptr<const void> lifeToken() const { return alive_; }

private:
    struct Entry {
        std::shared_ptr<std::function<void()>> fn;  // shared: a callback may clear its own timer
        double due, interval;
        bool repeat;
        uint64_t order;
        bool tracksOwner;
        std::weak_ptr<const void> owner;
    };
    unsigned add(std::function<void()> fn, double delay, bool repeat, const Object* owner);
    double now_ = 0;
    // Headless time is base + frames * frame length, so that whole-millisecond marks
    // are hit exactly instead of drifting with repeated additions.
    double frameBase_ = 0;
    uint64_t frames_ = 0;
    double frameRate_ = 0;
    unsigned nextId_ = 1;
    uint64_t nextOrder_ = 0;
    std::map<unsigned, Entry> timers_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

unsigned setTimeout(std::function<void()> fn, double delayMs);
unsigned setInterval(std::function<void()> fn, double delayMs);
void clearTimeout(unsigned id);
void clearInterval(unsigned id);

}  // namespace rt
