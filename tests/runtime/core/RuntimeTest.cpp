/*
 * Checks what a Runtime owns and in what order a tick works: state kept by type, the current
 * runtime, posted work, the kept trace, the clock, random numbers and shutdown hooks. Creating a
 * Runtime makes it the current one, and destroying it brings back the one before, so the scopes in
 * these tests matter.
 */
#include <gtest/gtest.h>

#include <thread>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"

namespace {
// The initial 0 shows whether a runtime made its own instance or got an old one.
struct Counter {
    int n = 0;
};
}  // namespace

TEST(Runtime, StateBelongsToOneRuntime) {
    {
        rt::Runtime a;
        // Written through current() and read through a, which proves that both are the same
        // runtime.
        rt::Runtime::current().state<Counter>().n = 5;
        EXPECT_EQ(a.state<Counter>().n, 5);
    }
    rt::Runtime b;
    EXPECT_EQ(b.state<Counter>().n, 0);
    EXPECT_EQ(&rt::Runtime::current(), &b);
}

TEST(Runtime, NestedRuntimeRestoresThePreviousOne) {
    rt::Runtime outer;
    {
        rt::Runtime inner;
        EXPECT_EQ(&rt::Runtime::current(), &inner);
    }
    EXPECT_EQ(&rt::Runtime::current(), &outer);
}

TEST(Runtime, InputRunsBeforePostedWorkAndAbsorbsFailures) {
    std::vector<std::string> lines;
    rt::RuntimeOptions opt;
    opt.traceSink = [&](std::string_view l) { lines.emplace_back(l); };
    rt::Runtime rt(opt);
    std::vector<int> order;
    // Work may be posted from another thread; the join fixes its place ahead of the two posts
    // below.
    std::thread worker([&] { rt.post([&] { order.push_back(2); }); });
    worker.join();
    // The exception must cost only its own task: it becomes one @error line, and the next task
    // still runs.
    rt.post([] { throw std::runtime_error("boom"); });
    rt.post([&] { order.push_back(3); });
    // Posted last but run first, as input goes ahead of other work.
    rt.postInput([&] { order.push_back(1); });
    rt.tick();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "@error boom");
    EXPECT_EQ(rt.traceLines(), lines);
}

TEST(Runtime, KeptTraceStaysBoundedAndHoldsTheRecentLines) {
    rt::RuntimeOptions opt;
    opt.traceSink = [](std::string_view) {};
    rt::Runtime rt(opt);
    // Enough lines to go past twice TRACE_KEPT, so old ones have to be dropped.
    const size_t total = 3 * rt::Runtime::TRACE_KEPT + 7;
    for (size_t i = 0; i < total; ++i) rt.trace("line " + std::to_string(i));
    const auto& kept = rt.traceLines();
    EXPECT_GE(kept.size(), rt::Runtime::TRACE_KEPT);
    EXPECT_LT(kept.size(), 2 * rt::Runtime::TRACE_KEPT);
    EXPECT_EQ(kept.back(), "line " + std::to_string(total - 1));
    // Counted from the end, the newest TRACE_KEPT lines must be there without a gap.
    EXPECT_EQ(kept[kept.size() - rt::Runtime::TRACE_KEPT], "line " + std::to_string(total - rt::Runtime::TRACE_KEPT));
}

TEST(Runtime, HeadlessClockAdvancesOneFramePerTick) {
    rt::Runtime rt;
    for (int i = 0; i < 30; ++i) rt.tick();
    // Thirty frames of 1000/30 ms give exactly 1000; rounding each frame to 33 ms would give 990.
    EXPECT_EQ(rt::getTimer(), 1000);
}

TEST(Runtime, SeededRandomIsRepeatable) {
    std::vector<double> first;
    {
        rt::RuntimeOptions o;
        o.seed = 42;
        rt::Runtime rt(o);
        for (int i = 0; i < 5; ++i) first.push_back(rt.randomNumber());
    }
    rt::RuntimeOptions o;
    o.seed = 42;
    // A second runtime with the same seed must start the sequence again from its first number.
    rt::Runtime rt(o);
    for (double v : first) {
        double r = rt.randomNumber();
        EXPECT_EQ(r, v);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
}

TEST(Runtime, ShutdownHooksRunOnce) {
    rt::Runtime rt;
    int runs = 0;
    rt.shutdownHooks().push_back([&] { ++runs; });
    rt.shutdown();
    // The second call must find the hook already used up.
    rt.shutdown();
    EXPECT_EQ(runs, 1);
}
