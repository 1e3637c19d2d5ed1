/*
 * Runs tweens on a headless runtime and checks the values they write, the callbacks they fire and
 * when they let go of their targets. Each test builds a Runtime before its first tween, starts
 * tweens through the static Tween functions, moves the clock with ticks and reads the sprite's
 * properties back. Time passes only in those ticks, so a tick count gives an exact share of a run:
 * 15 ticks are 500 ms, half of a 1 s tween. The tests also cover how tweens of one target compete
 * for a property, and what handles report once a tween has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Filters.h"
#include "runtime/display/Sprite.h"
#include "runtime/tween/Tween.h"
#include "tests/support/TestSupport.h"

namespace {

using rt::Tween;
using rt::TweenOptions;

using testsupport::joined;
using testsupport::quiet;
using testsupport::ticks;

// Options for a tween whose values follow time in proportion, so that expected values can be
// worked out as start + change * elapsed / duration. Without this ease the default curve would
// bend them.
TweenOptions linear() {
    TweenOptions o;
    o.ease = rt::Eases::linear();
    return o;
}

// Headless ticks are 1000/30 ms: a 1 s tween made before tick 1 ends at tick 30.
TEST(Tween, RunsOnTheClockLandsOnTheEndAndCompletesAfterTheLastUpdate) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    std::vector<std::string> log;
    auto o = linear();
    o.onStart = [&] { log.push_back("start"); };
    o.onUpdate = [&] { log.push_back("update"); };
    o.onComplete = [&] { log.push_back("complete x=" + std::to_string(int(s->x()))); };
    auto h = Tween::to(s, 1, {{"x", 100}, {"alpha", 0.3}}, o);
    EXPECT_TRUE(Tween::isTweening(s.get()));
    ticks(r, 15);
    EXPECT_DOUBLE_EQ(s->x(), 50);
    EXPECT_NEAR(h->progress(), 0.5, 1e-9);
    ticks(r, 14);
    // Tick 29 is at 966.7 ms, so x is still near 96.7 and the end must not come early.
    EXPECT_LT(s->x(), 100);
    EXPECT_TRUE(h->active());
    r.tick();
    EXPECT_EQ(s->x(), 100);
    EXPECT_EQ(s->alpha(), 0.3);  // exactly, not 1 + (0.3 - 1) * 1
    EXPECT_FALSE(h->active());
    EXPECT_FALSE(Tween::isTweening(s.get()));
    // One start, 30 updates and one complete. Index 30 is therefore the last update, and the
    // completion follows it with x already at its end.
    ASSERT_EQ(log.size(), 32u);
    EXPECT_EQ(log.front(), "start");
    EXPECT_EQ(log[30], "update");
    EXPECT_EQ(log.back(), "complete x=100");
    ticks(r, 5);
    EXPECT_EQ(log.size(), 32u);
    EXPECT_EQ(r.tweens().count(), 0u);
}

TEST(Tween, DefaultEaseIsQuadOut) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    Tween::to(s, 1, {{"x", 100}});
    ticks(r, 15);
    // Half the time on quadOut: 100 * (1 - 0.5^2) = 75, where a linear run would show 50.
    EXPECT_NEAR(s->x(), 75, 1e-9);
}

TEST(Tween, DelayReadsStartValuesWhenTheTweenBegins) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    auto o = linear();
    o.delay = 0.5;
    Tween::to(s, 1, {{"x", 100}}, o);
    // 333 ms, still inside the 500 ms delay.
    ticks(r, 10);
    EXPECT_EQ(s->x(), 0);
    s->setX(40);  // moved during the delay: the tween starts from here
    ticks(r, 5);  // 500 ms: begins
    EXPECT_EQ(s->x(), 40);
    ticks(r, 15);
    // Halfway from 40, not from the 0 that x had when the tween was made: 40 + 60 * 0.5.
    EXPECT_DOUBLE_EQ(s->x(), 70);
    ticks(r, 15);
    EXPECT_EQ(s->x(), 100);
}

TEST(Tween, FromShowsTheGivenValuesAtOnceAndEndsOnThePresentOnes) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    s->setY(30);
    auto o = linear();
    o.delay = 0.2;
    Tween::from(s, 0.5, {{"y", -70}}, o);
    // The given value shows before any tick and in spite of the delay. The 30 that y had is kept
    // as the end.
    EXPECT_EQ(s->y(), -70);
    // 6 ticks of delay, then 15 ticks of run.
    ticks(r, 6 + 15);
    EXPECT_EQ(s->y(), 30);
}

TEST(Tween, NewTweenTakesPropertiesOverAndAnEmptiedTweenEndsSilently) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    std::vector<std::string> log;
    auto a = linear();
    a.onComplete = [&] { log.push_back("a"); };
    auto ha = Tween::to(s, 1, {{"x", 100}, {"y", 100}}, a);
    ticks(r, 15);
    auto b = linear();
    b.onComplete = [&] { log.push_back("b"); };
    auto hb = Tween::to(s, 0.5, {{"x", -50}}, b);  // x is b's from now on
    ticks(r, 3);
    EXPECT_DOUBLE_EQ(s->y(), 60);  // a still moves y
    // b started from the 50 that a had reached and has run 100 of its 500 ms, so it has covered a
    // fifth of the way to -50.
    EXPECT_DOUBLE_EQ(s->x(), 50 - 100 * 0.2);
    EXPECT_TRUE(ha->active());
    auto c = linear();
    c.onComplete = [&] { log.push_back("c"); };
    // With y gone as well, a has nothing left to move. It becomes inactive at once, and its
    // onComplete must not run.
    Tween::to(s, 0.1, {{"y", 0}}, c);  // takes a's last property
    EXPECT_FALSE(ha->active());
    ticks(r, 30);
    // c needs 3 more ticks and b needs 12, which fixes the order. An "a" in the log would mean
    // that the emptied tween had completed.
    EXPECT_EQ(joined(log), "c b");
    EXPECT_EQ(s->x(), -50);
    EXPECT_EQ(s->y(), 0);
}

TEST(Tween, GrowTakesOverFromShrinkWhoseEndNeverComes) {
    rt::Runtime r(quiet());
    auto bar = rt::make<rt::Sprite>();
    int shrinkEnds = 0, growEnds = 0;
    TweenOptions shrink;
    shrink.onComplete = [&] { ++shrinkEnds; };
    // 10 / 24 s is 416.7 ms, or 12.5 ticks, so either tween would end at tick 13, well within the
    // 20 ticks below.
    Tween::to(bar, 10.0 / 24, {{"scaleX", 0}}, shrink);
    TweenOptions grow;
    grow.ease = rt::Eases::elasticOut();
    grow.onComplete = [&] { ++growEnds; };
    // No tick has run yet, so this goes from 1 to 1. The takeover has to happen even though the
    // value does not change.
    Tween::to(bar, 10.0 / 24, {{"scaleX", 1}}, grow);
    ticks(r, 20);
    EXPECT_EQ(shrinkEnds, 0);
    EXPECT_EQ(growEnds, 1);
    EXPECT_EQ(bar->scaleX(), 1);
}

TEST(Tween, WithoutOverwriteBothRunAndAutoAlphaIsOneChannelWithAlpha) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    int ends = 0;
    auto o = linear();
    o.onComplete = [&] { ++ends; };
    Tween::to(s, 0.5, {{"x", 10}}, o);
    auto keep = o;
    // Leaves the first x tween running beside this one. The first ends at 10 after 15 ticks, and
    // this one then goes on to 20.
    keep.overwrite = false;
    Tween::to(s, 1, {{"x", 20}}, keep);
    Tween::to(s, 0.5, {{"alpha", 0.5}}, o);
    auto fade = o;
    Tween::to(s, 0.5, {{"autoAlpha", 0}}, fade);  // takes alpha over from the one before
    ticks(r, 30);
    // Both x tweens and the autoAlpha one. The plain alpha tween lost its only property and ends
    // without a callback.
    EXPECT_EQ(ends, 3);
    EXPECT_EQ(s->x(), 20);
    EXPECT_EQ(s->alpha(), 0);
    // autoAlpha also drives visible: reaching 0 hides the sprite, and the first step above 0 shows
    // it again.
    EXPECT_FALSE(s->visible());
    Tween::to(s, 0.5, {{"autoAlpha", 1}}, linear());
    r.tick();
    EXPECT_TRUE(s->visible());
}

TEST(Tween, TakeoverTouchesOnlyTheSameTargetAndStartsWithTheDelay) {
    rt::Runtime r(quiet());
    auto a = rt::make<rt::Sprite>();
    auto b = rt::make<rt::Sprite>();
    // A killed tween of a and the tween of b made after it is dropped: a's next tween leaves b alone.
    Tween::to(a, 1, {{"x", 100}}, linear())->kill();
    r.tick();
    auto hb = Tween::to(b, 1, {{"x", 100}}, linear());
    Tween::to(a, 1, {{"x", 50}}, linear());
    ticks(r, 15);
    EXPECT_TRUE(hb->active());
    EXPECT_DOUBLE_EQ(b->x(), 50);
    EXPECT_DOUBLE_EQ(a->x(), 25);

    // A delayed tween takes over when it starts, not when it is made; both names of alpha count.
    auto fade = Tween::to(a, 1, {{"alpha", 0}}, linear());
    auto later = linear();
    later.delay = 0.2;
    Tween::to(a, 1, {{"autoAlpha", 1}}, later);
    // The delay is 6 ticks: after 5 the fade still owns alpha, and the sixth starts the later
    // tween, which ends the fade.
    ticks(r, 5);
    EXPECT_TRUE(fade->active());
    ticks(r, 1);
    EXPECT_FALSE(fade->active());
    EXPECT_TRUE(hb->active());
}

TEST(Tween, CallbacksMayMakeAndKillTweensWhileTheUpdateRuns) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    auto other = rt::make<rt::Sprite>();
    std::vector<rt::Ref<rt::Sprite>> made;
    std::vector<std::string> log;
    std::shared_ptr<rt::TweenHandle> victim;
    auto o = linear();
    // The callback runs at each update of s's tween, so this flag limits the kill and the 600 new
    // tweens to the first one.
    bool once = false;
    o.onUpdate = [&] {
        if (once) return;
        once = true;
        log.push_back("update x=" + std::to_string(int(s->x())));
        victim->kill();                  // later in this update: it does not move
        for (int i = 0; i < 600; ++i) {  // more tweens than the engine had room for
            made.push_back(rt::make<rt::Sprite>());
            Tween::to(made.back(), 0, {{"y", 30}}, linear());
        }
    };
    o.onComplete = [&] { log.push_back("complete"); };
    Tween::to(s, 0.1, {{"x", 30}}, o);
    // onUpdate captured victim by reference, so the handle has to be set before the first tick.
    victim = Tween::to(other, 1, {{"x", 100}}, linear());  // after s's tween in the update
    r.tick();
    EXPECT_EQ(other->x(), 0);
    EXPECT_EQ(made.front()->y(), 0);  // made in this update: even at no duration they run at the next one
    // The 600 new tweens and the one of s. The killed victim no longer counts.
    EXPECT_EQ(r.tweens().count(), 601u);
    ticks(r, 3);
    EXPECT_EQ(s->x(), 30);
    EXPECT_EQ(made.back()->y(), 30);
    EXPECT_EQ(joined(log), "update x=10 complete");
    ticks(r, 1);
    EXPECT_EQ(r.tweens().count(), 0u);
}

TEST(Tween, HandlesOutliveTheirTweensAndTheRuntime) {
    // Declared outside the block below so that both handles are still held after the Runtime has
    // been destroyed.
    std::shared_ptr<rt::TweenHandle> done, running;
    {
        rt::Runtime r(quiet());
        auto s = rt::make<rt::Sprite>();
        done = Tween::to(s, 0.1, {{"x", 1}}, linear());
        ticks(r, 5);
        running = Tween::to(s, 1, {{"y", 1}}, linear());
        ticks(r, 15);
        running->pause();
        EXPECT_NEAR(running->progress(), 0.5, 1e-9);
    }
    EXPECT_FALSE(done->active());
    // A finished tween's handle keeps reporting its last progress, and a running one keeps the
    // share it had when the runtime went away.
    EXPECT_EQ(done->progress(), 1);
    EXPECT_FALSE(running->active());
    EXPECT_NEAR(running->progress(), 0.5, 1e-9);
    // These calls have to be harmless with the engine gone, and resume must not make the tween
    // active again.
    running->kill();
    running->resume();
    EXPECT_FALSE(running->active());
}

TEST(Tween, AnyCallableIsAnEaseAndAnEmptyOneMeansTheDefault) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    auto t = rt::make<rt::Sprite>();
    TweenOptions squared;
    squared.ease = [](double t) { return t * t; };
    TweenOptions none;
    // An empty std::function gives an Ease that tests false, and Tween::to then uses quadOut.
    none.ease = std::function<double(double)>();
    EXPECT_FALSE(none.ease);
    Tween::to(s, 1, {{"x", 100}}, squared);
    Tween::to(t, 1, {{"x", 100}}, none);
    ticks(r, 15);
    EXPECT_NEAR(s->x(), 25, 1e-9);
    EXPECT_NEAR(t->x(), 75, 1e-9);  // quadOut
}

TEST(Tween, KillTweensOfStopsOrCompletesAndKeepsTweensStartedByOnComplete) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    int ends = 0;
    auto o = linear();
    o.onComplete = [&] { ++ends; };
    Tween::to(s, 1, {{"x", 100}}, o);
    ticks(r, 3);
    // Without the second argument the tweens stop where they are: x stays at the 10 it reached in
    // 100 ms and onComplete is not called.
    Tween::killTweensOf(s.get());
    ticks(r, 30);
    EXPECT_DOUBLE_EQ(s->x(), 10);
    EXPECT_EQ(ends, 0);

    // Completing a pulse whose onComplete starts its next step: the next step runs on.
    std::function<void()> pulse = [&] {
        auto next = linear();
        next.onComplete = [&] { ++ends; };
        Tween::to(s, 1, {{"x", 0}}, next);
    };
    auto p = linear();
    p.onComplete = pulse;
    p.delay = 2;  // not begun yet: completing still lands on its end
    Tween::to(s, 1, {{"y", 80}}, p);
    // With true, y jumps to its end and onComplete runs inside this call. The x tween that pulse
    // starts there is for the same target but must survive, which the next check on isTweening
    // shows.
    Tween::killTweensOf(s.get(), true);
    EXPECT_EQ(s->y(), 80);
    EXPECT_TRUE(Tween::isTweening(s.get()));
    ticks(r, 30);
    EXPECT_EQ(s->x(), 0);
    // Counted by the x tween started in pulse. The killed first tween added nothing.
    EXPECT_EQ(ends, 1);
}

TEST(Tween, RepeatAndYoyo) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    auto o = linear();
    // repeat counts the extra runs, so 1 means two runs of 15 ticks each. With yoyo the second
    // goes back from 100 to 0.
    o.repeat = 1;
    o.yoyo = true;
    int ends = 0;
    o.onComplete = [&] { ++ends; };
    auto h = Tween::to(s, 0.5, {{"x", 100}}, o);
    ticks(r, 15);
    EXPECT_DOUBLE_EQ(s->x(), 100);
    // 700 ms in all, 200 ms into the way back: 100 - 100 * 0.4 = 60.
    ticks(r, 6);
    EXPECT_NEAR(s->x(), 60, 1e-9);  // on its way back
    ticks(r, 9);
    EXPECT_EQ(s->x(), 0);
    // onComplete comes once, after the last run, and not at the turn.
    EXPECT_EQ(ends, 1);

    auto endless = linear();
    // -1 repeats without end: 100 ticks are more than 33 runs of 100 ms and the tween is still
    // active. Only kill ends it, and after the next tick the engine no longer counts it.
    endless.repeat = -1;
    auto he = Tween::to(s, 0.1, {{"y", 10}}, endless);
    ticks(r, 100);
    EXPECT_TRUE(he->active());
    he->kill();
    r.tick();
    EXPECT_EQ(r.tweens().count(), 0u);
    (void)h;
}

TEST(Tween, PausedTimeDoesNotCount) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    auto h = Tween::to(s, 1, {{"x", 100}}, linear());
    ticks(r, 15);
    h->pause();
    // One second of pause, longer than the half second still to run, so counting it would finish
    // the tween.
    ticks(r, 30);
    EXPECT_DOUBLE_EQ(s->x(), 50);
    h->resume();
    // 15 + 14 = 29 ticks of running time, one short of the end.
    ticks(r, 14);
    EXPECT_LT(s->x(), 100);
    r.tick();
    EXPECT_EQ(s->x(), 100);
}

TEST(Tween, DelayedCallRunsAtTheFirstUpdateAtOrAfterItsTime) {
    rt::Runtime r(quiet());
    std::vector<int> at;
    Tween::delayedCall(0.1, [&] { at.push_back(rt::getTimer()); });
    auto killed = Tween::delayedCall(0.1, [&] { at.push_back(-1); });
    killed->kill();
    ticks(r, 2);
    EXPECT_TRUE(at.empty());
    // The third tick brings the clock to 100 ms. The killed call would have added a -1.
    r.tick();
    EXPECT_EQ(at, (std::vector<int>{100}));
    ticks(r, 10);
    EXPECT_EQ(at.size(), 1u);
}

TEST(Tween, ThrowingCallbacksAreTracedAndTheTweenGoesOn) {
    std::vector<std::string> lines;
    rt::Runtime r(quiet(&lines));
    auto s = rt::make<rt::Sprite>();
    int ends = 0;
    auto o = linear();
    // Throws at every update, yet the tween must still reach its end and call onComplete.
    o.onUpdate = [] { throw rt::RangeError("bad update"); };
    o.onComplete = [&] { ++ends; };
    Tween::to(s, 0.1, {{"x", 10}}, o);
    Tween::delayedCall(0, [] { throw rt::Error("bad call"); });
    ticks(r, 5);
    EXPECT_EQ(s->x(), 10);
    EXPECT_EQ(ends, 1);
    ASSERT_GE(lines.size(), 2u);
    // The first line comes from the tween, which was made before the delayed call. The call's own
    // line is searched for, since further "bad update" lines may stand before it.
    EXPECT_EQ(lines[0], "@error RangeError: bad update");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "@error Error: bad call"), lines.end());
}

TEST(Tween, HoldsItsTargetWhileRunningAndLetsGoAfter) {
    rt::Runtime r(quiet());
    std::weak_ptr<rt::Sprite> weak;
    {
        // The only strong reference outside the tween, gone when the block closes. The tween alone
        // then keeps the sprite alive.
        auto s = rt::make<rt::Sprite>();
        weak = s;
        Tween::to(s, 0.2, {{"x", 10}});
    }
    ticks(r, 3);
    EXPECT_FALSE(weak.expired());
    // 8 ticks in all, past the 6 that the tween lasts, so the sprite must have been released.
    ticks(r, 5);
    EXPECT_TRUE(weak.expired());
    EXPECT_THROW(Tween::to(nullptr, 1, {{"x", 1}}), rt::ArgumentError);
}

TEST(Tween, BezierThroughPassesThroughItsPointsAndOrientsAlongThePath) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    auto o = linear();
    o.bezier = {{{"x", 100}, {"y", 100}}};
    o.orientToBezier = true;
    Tween::to(s, 1, {{"x", 200}, {"y", 0}}, o);
    ticks(r, 15);  // halfway along a two-piece path: on the point, heading level
    EXPECT_NEAR(s->x(), 100, 1e-9);
    EXPECT_NEAR(s->y(), 100, 1e-9);
    EXPECT_NEAR(s->rotation(), 0, 1e-6);
    ticks(r, 15);
    EXPECT_EQ(s->x(), 200);
    EXPECT_EQ(s->y(), 0);

    // The first quarter climbs at 45 degrees; the last quarter descends at -45.
    auto t = rt::make<rt::Sprite>();
    Tween::to(t, 1, {{"x", 200}, {"y", 0}}, o);
    // Ticks 7 and 8 are at 0.233 and 0.267 of the run, on either side of the first quarter. The
    // path flattens towards its point, so the angle falls through 45 degrees between them.
    ticks(r, 7);
    double before = t->rotation();
    r.tick();
    double after = t->rotation();
    EXPECT_GT(before, 45);
    EXPECT_LT(after, 45);
    // Tick 24 is at 0.8, past the last quarter, where the descent is steeper than 45 degrees.
    ticks(r, 16);
    EXPECT_LT(t->rotation(), -45);

    // Several points: each property passes its own points at equal shares of the run; a
    // property named only by the path ends at its last point.
    auto u = rt::make<rt::Sprite>();
    auto many = linear();
    many.orientToBezier = false;
    // The second point names no y, so y has one point fewer than x and spaces its own evenly: 50
    // at half the run and 90 at the end.
    many.bezier = {{{"x", 10}, {"y", 50}}, {{"x", 40}}, {{"x", 30}, {"y", 90}}};
    Tween::to(u, 2, {{"x", 0}}, many);
    ticks(r, 15);  // x: 0 10 40 30 0, a point each quarter
    EXPECT_NEAR(u->x(), 10, 1e-9);
    ticks(r, 15);  // y: 0 50 90, its point at half
    EXPECT_NEAR(u->x(), 40, 1e-9);
    EXPECT_NEAR(u->y(), 50, 1e-9);
    ticks(r, 15);
    EXPECT_NEAR(u->x(), 30, 1e-9);
    ticks(r, 15);
    EXPECT_EQ(u->x(), 0);
    EXPECT_EQ(u->y(), 90);
}

TEST(Tween, PlainBezierUsesItsPointsAsControlPoints) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    auto o = linear();
    o.bezierThrough = false;
    o.bezier = {{{"x", 100}}};
    Tween::to(s, 1, {{"x", 0}}, o);
    ticks(r, 15);  // (1-u)^2 * 0 + 2u(1-u) * 100 + u^2 * 0 at u = 1/2
    EXPECT_NEAR(s->x(), 50, 1e-9);

    // Two controls: the pieces meet halfway between them.
    auto t = rt::make<rt::Sprite>();
    o.bezier = {{{"x", 100}}, {{"x", 300}}};
    Tween::to(t, 1, {{"x", 400}}, o);
    ticks(r, 15);
    // The pieces join at (100 + 300) / 2 = 200, which is reached at half the run.
    EXPECT_NEAR(t->x(), 200, 1e-9);
    ticks(r, 15);
    EXPECT_EQ(t->x(), 400);
}

TEST(Tween, GlowTweenCreatesOrChangesTheFirstGlowAndReassignsTheList) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    auto o = linear();
    // The sprite has no filter, so the tween adds a glow whose blur and alpha rise from 0.
    // glowBlur drives blurX and blurY together.
    Tween::to(s, 1, {{"glowBlur", 10}, {"glowAlpha", 1}, {"glowColor", 0x0000FF}}, o);
    ticks(r, 15);
    ASSERT_EQ(s->filters().size(), 1u);
    auto g = std::dynamic_pointer_cast<rt::GlowFilter>(s->filters()[0]);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->blurX, 5);
    EXPECT_DOUBLE_EQ(g->blurY, 5);
    EXPECT_DOUBLE_EQ(g->alpha, 0.5);
    EXPECT_EQ(g->color, 0x0000FFu);  // a new glow starts in the colour it ends in
    EXPECT_EQ(g->strength, 2);       // untouched: the default

    // An existing glow behind another filter: only the first glow changes; colour per channel.
    auto t = rt::make<rt::Sprite>();
    auto blur = std::make_shared<rt::BlurFilter>(3, 3);
    auto glow = std::make_shared<rt::GlowFilter>(0xFF0000, 1, 4, 4, 2);
    auto second = std::make_shared<rt::GlowFilter>(0x00FF00, 1, 1, 1, 1);
    t->setFilters({blur, glow, second});
    // Taken before the tween so that the check below can tell that writing the glow marks the
    // sprite as changed.
    uint64_t version = t->renderVersion();
    Tween::to(t, 1, {{"glowStrength", 4}, {"glowColor", 0x0000FF}}, o);
    ticks(r, 15);
    ASSERT_EQ(t->filters().size(), 3u);
    auto now = std::dynamic_pointer_cast<rt::GlowFilter>(t->filters()[1]);
    auto other = std::dynamic_pointer_cast<rt::GlowFilter>(t->filters()[2]);
    ASSERT_TRUE(now && other);
    EXPECT_DOUBLE_EQ(now->strength, 3);
    // Red falls from 255 to 0 while blue rises from 0 to 255. Both are at 127.5 halfway and round
    // to 0x80.
    EXPECT_EQ(now->color, 0x800080u);
    EXPECT_EQ(now->blurX, 4);
    EXPECT_EQ(other->strength, 1);
    EXPECT_NE(t->renderVersion(), version);
    ticks(r, 15);
    // Fetched again from the sprite, because the tween reassigns the filter list and the earlier
    // pointer may not be the glow now in it.
    now = std::dynamic_pointer_cast<rt::GlowFilter>(t->filters()[1]);
    EXPECT_EQ(now->color, 0x0000FFu);
    EXPECT_EQ(now->strength, 4);
}

TEST(Tween, BadDurationsAndDelaysCountAsZero) {
    rt::Runtime r(quiet());
    auto s = rt::make<rt::Sprite>();
    auto o = linear();
    // NaN compares false with everything, so a plain test for a negative delay would let it
    // through.
    o.delay = std::nan("");
    Tween::to(s, -3, {{"x", 5}}, o);
    int calls = 0;
    Tween::delayedCall(-1, [&] { ++calls; });
    // With delay and duration both taken as 0, a single tick has to finish the tween and make the
    // call.
    r.tick();
    EXPECT_EQ(s->x(), 5);
    EXPECT_EQ(calls, 1);
}

}  // namespace
