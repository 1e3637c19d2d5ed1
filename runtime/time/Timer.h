#pragma once
// Timer(delay, repeatCount): TIMER each delay, TIMER_COMPLETE after repeatCount (0: endless),
// on the runtime's clock. A running Timer is held by the clock, so it keeps firing after the
// game drops it.
#include <memory>

#include "runtime/events/EventDispatcher.h"

namespace rt {

class Clock;

class Timer : public EventDispatcher {
  public:
    Timer(double delayMs, int repeatCount = 0);  // RangeError for a negative or non-finite delay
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
    Clock* clock_ = nullptr;  // the clock the timer runs on while running
    std::weak_ptr<const void> clockLife_;
};

}  // namespace rt
