/*
 * Checks an event bus that keeps one handler for each event type, and a helper that calls back
 * when a clip arrives at a labelled frame. The bus tests register lambdas that record what they
 * receive, send events and compare the record right after, which works because a send returns only
 * once its handler has finished. The label tests move a clip's playhead by ticks and jumps and
 * compare the reports. The bus belongs to the runtime that the shared fixture builds for each
 * test, so no registration carries over.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "BusSupport.h"
#include "services/bus/API.h"
#include "services/bus/FrameUtils.h"
#include "services/bus/GameType.h"

using namespace game;
using servicestest::ServicesTest;

namespace {

class BusTest : public ServicesTest {
  protected:
    // Bound once, after the base fixture has built its runtime. It stays tied to that runtime's
    // bus even while another runtime exists.
    BusEventListener& bus = API::eventListener();
    std::vector<std::string> log;
};

TEST_F(BusTest, SendHandsTheValuesToTheHandlerOfItsTypeOnly) {
    std::vector<std::tuple<int, std::string, std::string>> got;
    bus.add(GameType::MID_LOADING,
            [&](BusEvent& e) { got.emplace_back(e.data.toInt(), e.dataType, e.copyEvent); });
    bus.send(GameType::MID_LOADING, 7, "add", GameType::NEXT_GAME);
    // Left-out arguments arrive as a null value and empty strings, so the handler reads 0, "" and
    // "".
    bus.send(GameType::MID_LOADING);
    bus.send(GameType::RATE_US, 3);  // nobody listens: returns at once
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_tuple(7, std::string("add"), GameType::NEXT_GAME));
    EXPECT_EQ(got[1], std::make_tuple(0, std::string(), std::string()));
}

TEST_F(BusTest, NestedSendsCompleteBeforeTheOuterHandlerGoesOn) {
    // The controller's pattern: MID_LOADING counts, then sends its wrapped event on.
    bus.add(GameType::MID_LOADING, [&](BusEvent& e) {
        log.push_back("mid");
        // The wrapped type is sent on with the data but without a wrapped event of its own, so the
        // chain ends there unless the next handler sends something itself.
        bus.send(e.copyEvent, e.data, e.dataType);
        log.push_back("mid done");
    });
    bus.add(GameType::SKIP, [&](BusEvent& e) { log.push_back("skip " + e.data.toString()); });
    bus.add(GameType::NEXT_GAME, [&](BusEvent&) {
        log.push_back("next");
        bus.send(GameType::SKIP, 5);
    });
    bus.send(GameType::MID_LOADING, 12, "", GameType::SKIP);
    // Three sends deep: MID_LOADING runs NEXT_GAME, which runs SKIP with 5. "mid done" is logged
    // only after both have returned.
    bus.send(GameType::MID_LOADING, rt::null, "", GameType::NEXT_GAME);
    bus.send(GameType::MID_LOADING);  // no wrapped event: passes on nothing
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "skip 12", "mid done", "mid", "next", "skip 5",
                                             "mid done", "mid", "mid done"}));
}

TEST_F(BusTest, RefershDropsEveryRegistrationEvenFromInsideAHandler) {
    int effects = 0;
    bus.add(GameType::EFFECT, [&](BusEvent&) { ++effects; });
    bus.add(GameType::NEXT_GAME, [&](BusEvent&) {
        // A new controller resets the bus while the old one's handler still runs.
        bus.refersh();
        log.push_back("ran to its end");
    });
    bus.send(GameType::NEXT_GAME);
    EXPECT_EQ(log, std::vector<std::string>{"ran to its end"});
    EXPECT_FALSE(bus.hasHandler(GameType::NEXT_GAME));
    bus.send(GameType::EFFECT);
    EXPECT_EQ(effects, 0);
}

TEST_F(BusTest, ALaterAddReplacesTheHandlerOfItsType) {
    bus.add(GameType::MORE_GAME, [&](BusEvent&) { log.push_back("old"); });
    bus.add(GameType::MORE_GAME, [&](BusEvent&) { log.push_back("new"); });
    bus.send(GameType::MORE_GAME);
    EXPECT_EQ(log, std::vector<std::string>{"new"});
}

TEST_F(BusTest, EachRuntimeHasItsOwnBus) {
    bus.add(GameType::SKIP, [&](BusEvent&) { log.push_back("first"); });
    {
        // While this second runtime exists, eventListener gives its bus, which starts empty. Its
        // end leaves the first bus and its handler as they were.
        rt::Runtime other(servicestest::quiet());
        EXPECT_FALSE(API::eventListener().hasHandler(GameType::SKIP));
    }
    bus.send(GameType::SKIP);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(BusTest, HandlerExceptionsReachTheSender) {
    // send lets the exception through, so a sender that must go on after a failing handler has to
    // catch it itself.
    bus.add(GameType::NEXT_GAME, [](BusEvent&) { throw rt::Error("还没有定义类对象:30"); });
    EXPECT_THROW(bus.send(GameType::NEXT_GAME), rt::Error);
}

// --- frame-label handler

class FrameLabelTest : public ServicesTest {
  protected:
    rt::Ref<rt::MovieClip> scene;
    std::vector<std::string> reports;
    FrameLabelTest() {
        // Frame 4 stops the clip, so playing from frame 1 never reaches "s3_1" on frame 6 without
        // a jump.
        load(R"({"symbols": {"Scene": {"kind": "clip", "totalFrames": 8,
                 "labels": {"s1": 1, "s2": 3, "s3": 4, "s3_1": 6},
                 "actions": {"4": ["stop"]}}}})");
        scene = create("Scene", "stepMC");
        stage.addChild(scene);
        scene->gotoAndStop(1);
    }
    void listen(const std::vector<std::string>& labels) {
        // A plain pointer, so the handlers own no share of the clip; the fixture's scene member
        // keeps it alive during the test. A report reads as label and frame, such as "s2@3".
        rt::MovieClip* raw = scene.get();
        auto handler = [this, raw] {
            reports.push_back(raw->currentLabel() + "@" + std::to_string(raw->currentFrame()));
        };
        for (auto& l : labels) FrameUtils::frameHandlerUNDispose(scene, l, handler);
    }
};

TEST_F(FrameLabelTest, ReportsTheLabelItStandsOnAndEveryLaterArrival) {
    // The clip has no label "nosuch": registering it is accepted and simply never reports.
    listen({"s1", "s2", "s3", "s3_1", "nosuch"});
    EXPECT_EQ(reports, std::vector<std::string>{"s1@1"});  // already on "s1": reported at once
    scene->play();
    ticks(3);  // frames 2, 3 (s2), 4 (s3, stops)
    EXPECT_EQ(reports, (std::vector<std::string>{"s1@1", "s2@3", "s3@4"}));
    scene->gotoAndStop("s3_1");
    // Frame 7 begins no label, so this step reports nothing. The jump back to frame 1 then counts
    // as a new arrival at "s1".
    scene->nextFrame();
    scene->gotoAndPlay(1);
    scene->gotoAndStop(1);  // already there: no arrival
    EXPECT_EQ(reports, (std::vector<std::string>{"s1@1", "s2@3", "s3@4", "s3_1@6", "s1@1"}));
}

TEST_F(FrameLabelTest, AHandlerThatMovesThePlayheadIsNotReportedForTheFrameItLeft) {
    // Registered first, so that the jump made by the "s1" handler finds a listener waiting on
    // "s2".
    listen({"s2"});
    FrameUtils::frameHandlerUNDispose(scene, "s1", [this] { scene->gotoAndStop("s2"); });
    // Registering "s1" on frame 1 jumps to "s2" at once, which is reported once.
    EXPECT_EQ(reports, std::vector<std::string>{"s2@3"});
    // Arriving at frame 1 runs the "s1" handler, which moves on to frame 3. That adds one more
    // "s2@3" and no report for frame 1.
    scene->gotoAndStop(1);
    EXPECT_EQ(reports, (std::vector<std::string>{"s2@3", "s2@3"}));
}

}  // namespace
