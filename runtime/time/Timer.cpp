#include "runtime/time/Timer.h"

#include <cmath>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/events/Event.h"
#include "runtime/time/Clock.h"

namespace rt {

namespace {
void checkDelay(double ms) {
    if (!std::isfinite(ms) || ms < 0) throw RangeError("Timer delay must be a finite, non-negative number");
}
}  // namespace

Timer::Timer(double delayMs, int repeatCount) : delay_(delayMs), repeat_(repeatCount) {
    checkDelay(delayMs);
}

Timer::~Timer() {
    if (id_ && !clockLife_.expired()) clock_->clear(id_);
}

void Timer::start() {
    if (running()) return;
    clock_ = &Runtime::current().clock();
    clockLife_ = clock_->lifeToken();
    if (auto me = self<Timer>()) {
        // The clock holds the running timer: it keeps firing after the game drops its last reference.
        id_ = clock_->setInterval([me] { me->fire(); }, delay_);
    } else {
        // Not owned by a Ref (a member or a local): its destructor clears the interval.
        id_ = clock_->setInterval([this] { fire(); }, delay_);
    }
}

void Timer::stop() {
    if (!id_) return;
    auto keep = self<Timer>();  // the clock's hold on us goes with the interval
    unsigned id = id_;
    id_ = 0;
    if (!clockLife_.expired()) clock_->clear(id);
}

void Timer::reset() {
    stop();
    count_ = 0;
}

void Timer::setDelay(double ms) {
    checkDelay(ms);
    delay_ = ms;
    if (running()) {
        // A running timer restarts with the new delay and keeps its count.
        auto keep = self<Timer>();
        stop();
        start();
    }
}

void Timer::fire() {
    auto keep = self<Timer>();
    unsigned run = id_;
    ++count_;
    dispatchEvent(TimerEvent(TimerEvent::TIMER));
    // A handler that stopped or restarted the timer ends this run without completion.
    if (id_ != run || run == 0) return;
    if (repeat_ > 0 && count_ >= repeat_) {
        stop();
        dispatchEvent(TimerEvent(TimerEvent::TIMER_COMPLETE));
    }
}

}  // namespace rt
