#pragma once
// The clock and its timers: one-shot delays, intervals and Timer objects.
// A timer fires at most once per tick and never before its due time; ties keep
// creation order.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "runtime/events/EventDispatcher.h"

namespace rt {

class Clock {
public:
    explicit Clock(bool headless) : headless_(headless) {}
    double now() const { return now_; }  // ms since start
    // Headless: one frame. Window host: the wall-clock time since start.
    void advanceTo(double ms);
    void advanceFrame(double frameRate);

    // Handles start at 1, as the original setTimeout ids did.
    unsigned setTimeout(std::function<void()> fn, double delayMs, const Object* owner = nullptr);
    unsigned setInterval(std::function<void()> fn, double delayMs, const Object* owner = nullptr);
    void clear(unsigned id);
    bool active(unsigned id) const;
    size_t count() const { return timers_.size(); }

    // Runs every timer that is due now, each at most once.
    void runDue();

private:
    struct Entry {
        std::function<void()> fn;
        double due, interval;  // interval 0: one-shot
        uint64_t order;
        bool tracksOwner;
        std::weak_ptr<const void> owner;
    };
    unsigned add(std::function<void()> fn, double delay, bool repeat, const Object* owner);
    bool headless_;
    double now_ = 0;
    unsigned nextId_ = 1;
    uint64_t nextOrder_ = 0;
    std::map<unsigned, Entry> timers_;
};

unsigned setTimeout(std::function<void()> fn, double delayMs);
unsigned setInterval(std::function<void()> fn, double delayMs);
void clearTimeout(unsigned id);
void clearInterval(unsigned id);

// Timer(delay, repeatCount): TIMER each delay, TIMER_COMPLETE after repeatCount (0: endless).
class Timer : public EventDispatcher {
public:
    Timer(double delayMs, int repeatCount = 0);
    ~Timer() override;
    void start();
    void stop();
    void reset();  // stops and sets currentCount to 0
    bool running() const { return id_ != 0; }
    int currentCount() const { return count_; }
    double delay() const { return delay_; }
    void setDelay(double ms);  // RangeError for a negative or non-finite delay
    int repeatCount() const { return repeat_; }
    void setRepeatCount(int n) { repeat_ = n; }

private:
    void fire();
    double delay_;
    int repeat_;
    int count_ = 0;
    unsigned id_ = 0;
};

}  // namespace rt
