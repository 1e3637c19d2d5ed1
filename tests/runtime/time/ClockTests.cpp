/*
 * Checks callback scheduling on a simulated clock and the repeating timer object built on top of
 * it. Each test constructs a Runtime first, because the free functions and rt::Timer take no
 * runtime argument and work on the live one. Time moves only when the test ticks, so results are
 * exact: three ticks make 100 ms. Callbacks record into locals captured by reference, and the test
 * compares those records after a known number of ticks.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::joined;
using testsupport::quiet;
using testsupport::ticks;

// A frame is a thirtieth of a second and the reading is cut to whole milliseconds, so tick 2 gives
// 66 from 66.67. Adding a rounded 33 each time would reach only 990 at tick 30, not 1000.
TEST(Clock, HeadlessTimeAdvancesOneFramePerTickWithoutDrift) {
    rt::Runtime r(quiet());
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
        r.tick();
        seen.push_back(rt::getTimer());
    }
    EXPECT_EQ(seen[0], 33);
    EXPECT_EQ(seen[1], 66);
    EXPECT_EQ(seen[2], 100);
    EXPECT_EQ(seen[29], 1000);
}

TEST(Clock, DueTimersRunInDueOrderTiesInCreationOrderNeverEarly) {
    rt::Runtime r(quiet());
    std::vector<std::string> log;
    auto& c = r.clock();
    c.setTimeout([&] { log.push_back("late"); }, 50);
    c.setTimeout([&] { log.push_back("a"); }, 20);
    c.setInterval([&] { log.push_back("i"); }, 20);
    c.setTimeout([&] { log.push_back("b"); }, 20);
    rt::setTimeout([&] { log.push_back("hundred"); }, 100);
    r.tick();  // 33 ms
    EXPECT_EQ(joined(log), "a i b");
    log.clear();
    r.tick();  // 66 ms: the interval's 40 and the 50 are due; due order wins over creation order
    EXPECT_EQ(joined(log), "i late");
    log.clear();
    r.tick();  // 100 ms exactly
    EXPECT_EQ(joined(log), "i hundred");
}

TEST(Clock, OneShotIsGoneBeforeItRunsAndClearsWorkFromCallbacks) {
    rt::Runtime r(quiet());
    auto& c = r.clock();
    std::vector<std::string> log;
    unsigned self = 0, victim = 0, interval = 0;
    // The callback reads self by reference, and it is already assigned by then because nothing
    // runs before the first tick.
    self = c.setTimeout(
        [&] {
            log.push_back(c.active(self) ? "still-there" : "gone");
            c.clear(victim);  // due in the same pass, created later: must not run
        },
        10);
    victim = c.setTimeout([&] { log.push_back("victim"); }, 10);
    int runs = 0;
    interval = c.setInterval(
        [&] {
            if (++runs == 2) rt::clearInterval(interval);
        },
        1);
    ticks(r, 5);
    EXPECT_EQ(joined(log), "gone");
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(c.active(interval));
    EXPECT_EQ(c.count(), 0u);
    EXPECT_NE(self, 0u);  // handles start at 1
}

// An interval that falls behind doesn't catch up: at 1 ms, some 33 marks pass per tick but only
// one call is made. A zero delay also means once per tick, not an endless loop within one.
TEST(Clock, IntervalFiresAtMostOncePerTickAndKeepsItsPhase) {
    rt::Runtime r(quiet());
    int tiny = 0, zero = 0;
    std::vector<int> at50;
    r.clock().setInterval([&] { ++tiny; }, 1);
    r.clock().setInterval([&] { ++zero; }, 0);
    r.clock().setInterval([&] { at50.push_back(rt::getTimer()); }, 50);
    ticks(r, 12);  // 400 ms
    EXPECT_EQ(tiny, 12);
    EXPECT_EQ(zero, 12);
    // Marks at 50, 100, 150 ... each taken at the first tick at or after it.
    EXPECT_EQ(at50, (std::vector<int>{66, 100, 166, 200, 266, 300, 366, 400}));
}

TEST(Clock, TimersMadeByCallbacksWaitForALaterTick) {
    rt::Runtime r(quiet());
    int inner = 0;
    // The inner timeout is due at once, yet the pass that created it must not pick it up;
    // otherwise a callback that keeps rescheduling itself could hold a tick forever.
    r.clock().setTimeout([&] { r.clock().setTimeout([&] { ++inner; }, 0); }, 0);
    r.tick();
    EXPECT_EQ(inner, 0);
    r.tick();
    EXPECT_EQ(inner, 1);
}

TEST(Clock, OwnerDestructionSilencesItsTimers) {
    rt::Runtime r(quiet());
    auto owner = std::make_shared<rt::Object>();
    int fired = 0;
    unsigned once = r.clock().setTimeout([&] { ++fired; }, 50, owner.get());
    r.clock().setInterval([&] { ++fired; }, 10, owner.get());
    r.tick();
    EXPECT_EQ(fired, 1);  // the interval
    // This drops the only reference, so the owner dies here and the pending timeout turns inactive
    // without waiting for a tick.
    owner.reset();
    EXPECT_FALSE(r.clock().active(once));
    ticks(r, 5);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(r.clock().count(), 0u);
}

TEST(Clock, ThrowingCallbackIsTracedAndOthersRunOn) {
    std::vector<std::string> lines;
    rt::Runtime r(quiet(&lines));
    int after = 0, again = 0;
    // Created before the timeout with the same delay, so it throws first at 33 ms and the timeout
    // must still run in that pass. The throw doesn't cancel the interval either: its 60 ms mark
    // fires at 66.
    r.clock().setInterval(
        [&] {
            ++again;
            throw rt::TypeError("boom");
        },
        30);
    r.clock().setTimeout([&] { ++after; }, 30);
    ticks(r, 2);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(again, 2);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "@error TypeError: boom");
}

// The listeners capture this log and the timer by reference, so both must stay in place while
// events can fire. The complete entry also records whether the timer still reports running at that
// moment; the tests expect it to have stopped already.
struct TimerLog {
    std::vector<std::string> events;
    void listen(rt::Timer& t) {
        t.addEventListener(rt::TimerEvent::TIMER, rt::ListenerId::keyed("t"), [this, &t](rt::Event&) {
            events.push_back("timer" + std::to_string(t.currentCount()));
        });
        t.addEventListener(rt::TimerEvent::TIMER_COMPLETE, rt::ListenerId::keyed("c"), [this, &t](rt::Event&) {
            events.push_back(t.running() ? "complete-running" : "complete");
        });
    }
};

TEST(Timer, RepeatsThenCompletesAfterTheLastTimer) {
    rt::Runtime r(quiet());
    auto t = rt::make<rt::Timer>(100, 3);
    TimerLog log;
    log.listen(*t);
    t->start();
    t->start();  // running: no restart
    EXPECT_TRUE(t->running());
    ticks(r, 2);
    EXPECT_TRUE(log.events.empty());
    ticks(r, 10);  // 400 ms
    EXPECT_EQ(joined(log.events), "timer1 timer2 timer3 complete");
    EXPECT_FALSE(t->running());
    EXPECT_EQ(t->currentCount(), 3);
}

TEST(Timer, ResetStopsAndCountsAfresh) {
    rt::Runtime r(quiet());
    auto t = rt::make<rt::Timer>(100, 2);
    TimerLog log;
    log.listen(*t);
    t->start();
    ticks(r, 3);
    t->reset();
    EXPECT_EQ(t->currentCount(), 0);
    EXPECT_FALSE(t->running());
    // Up to 300 ms: the second firing, due at 200, must not come.
    ticks(r, 6);
    EXPECT_EQ(joined(log.events), "timer1");
    t->start();  // a full new run from now
    ticks(r, 6);
    EXPECT_EQ(joined(log.events), "timer1 timer1 timer2 complete");
}

TEST(Timer, StoppingInsideTheLastTimerSkipsCompletion) {
    rt::Runtime r(quiet());
    auto t = rt::make<rt::Timer>(0, 1);
    int complete = 0;
    // The count has already gone up when listeners run, so it stays 1 after the stop, while
    // completion is dropped.
    t->addEventListener(rt::TimerEvent::TIMER, rt::ListenerId::keyed("t"), [&](rt::Event&) { t->stop(); });
    t->addEventListener(rt::TimerEvent::TIMER_COMPLETE, rt::ListenerId::keyed("c"), [&](rt::Event&) { ++complete; });
    t->start();
    ticks(r, 3);
    EXPECT_EQ(t->currentCount(), 1);
    EXPECT_EQ(complete, 0);
}

TEST(Timer, ARunningTimerIsKeptAliveByTheClock) {
    rt::Runtime r(quiet());
    int timers = 0;
    std::weak_ptr<rt::Timer> weak;
    {
        auto t = rt::make<rt::Timer>(50, 4);
        // Captures only the counter; holding t here would make the timer own itself and the weak
        // pointer would never expire.
        t->addEventListener(rt::TimerEvent::TIMER, rt::ListenerId::keyed("t"), [&](rt::Event&) { ++timers; });
        t->start();
        weak = t;
    }
    ticks(r, 3);
    EXPECT_FALSE(weak.expired());
    ticks(r, 10);
    EXPECT_EQ(timers, 4);
    EXPECT_TRUE(weak.expired());  // let go once it stopped
}

TEST(Timer, AnEndlessTimerDiesWithItsRuntimeAndALocalTimerClearsItself) {
    std::weak_ptr<rt::Timer> weak;
    {
        rt::Runtime r(quiet());
        auto t = rt::make<rt::Timer>(10);
        t->start();
        weak = t;
        // Releases the reference and is not Timer's own reset, so the timer keeps running with the
        // clock holding it.
        t.reset();
        {
            rt::Timer local(10);  // not held by a Ref
            local.start();
            EXPECT_EQ(r.clock().count(), 2u);
        }
        EXPECT_EQ(r.clock().count(), 1u);
        ticks(r, 3);
        EXPECT_FALSE(weak.expired());
    }
    EXPECT_TRUE(weak.expired());
}

TEST(Timer, DelayMustBeFiniteAndNonNegative) {
    rt::Runtime r(quiet());
    EXPECT_THROW(rt::Timer(-1), rt::RangeError);
    EXPECT_THROW(rt::Timer(std::numeric_limits<double>::quiet_NaN()), rt::RangeError);
    rt::Timer t(10);
    EXPECT_THROW(t.setDelay(std::numeric_limits<double>::infinity()), rt::RangeError);
    // A rejected delay leaves the old value in force.
    EXPECT_EQ(t.delay(), 10);
}

TEST(Timer, NewDelayWhileRunningRestartsAndKeepsTheCount) {
    rt::Runtime r(quiet());
    auto t = rt::make<rt::Timer>(50);
    std::vector<int> at;
    t->addEventListener(rt::TimerEvent::TIMER, rt::ListenerId::keyed("t"),
                        [&](rt::Event&) { at.push_back(rt::getTimer()); });
    t->start();
    ticks(r, 2);  // fires at 66
    // The wait starts over from 66 ms, so the old mark at 100 is dropped, but the count carries on
    // to 2.
    t->setDelay(200);
    ticks(r, 5);  // 233
    EXPECT_EQ(at, (std::vector<int>{66}));
    r.tick();  // 266: 200 ms after the change
    EXPECT_EQ(at, (std::vector<int>{66, 266}));
    EXPECT_EQ(t->currentCount(), 2);
    EXPECT_TRUE(t->running());
}

}  // namespace
