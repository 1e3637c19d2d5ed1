// The hoof step on stage frame 12: its three children run one after another on the hoof's
// frames, the stone count takes only clips, and whatever a child armed ends with it.
#include <gtest/gtest.h>

#include "activities/GameStep10.h"
#include "activities/GameStep10_1.h"
#include "activities/GameStep10_2.h"
#include "activities/GameStep10_3.h"
#include "engine/panels/ProgressBar.h"
#include "runtime/core/Make.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "services/drag/CursorManager.h"
#include "services/drag/ShakeHelp.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

using game::GameStep10;
using game::GameStep10_1;
using game::GameStep10_2;
using game::GameStep10_3;
using game::GameType;

constexpr int kHoofStep = 11;
constexpr int kFallTicks = 20;  // 0.6 s at 30 ticks a second, and a little more

struct Hoof : acttest::Game {
    explicit Hoof(bool go = true) {
        if (go) jump(kHoofStep);
    }
    rt::Ref<GameStep10> host() const { return step<GameStep10>(); }
    template <class T>
    rt::Ref<T> child() const {
        auto h = host();
        return h ? std::dynamic_pointer_cast<T>(h->m_currentStep) : nullptr;
    }
    rt::Ref<rt::MovieClip> hoof() const { return at<rt::MovieClip>({"petMouth"}); }
    rt::Ref<game::ProgressBar> bar() const { return at<game::ProgressBar>({"progressBar"}); }
    rt::Ref<rt::DisplayObject> next() const { return at({"btnNext"}); }
    // Pointer down and up at the centre of an object's stage bounds, as a person's tap.
    void tap(const rt::Ref<rt::DisplayObject>& o) {
        rt::Rectangle b = o->getBounds(&stage());
        stage().pointerMove(b.x + b.width / 2, b.y + b.height / 2);
        stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
        stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    }
    void pickAllStones() {
        auto c = child<GameStep10_1>();
        ASSERT_TRUE(c);
        for (auto& piece : std::vector(c->pieces)) tap(piece);
        ticks(kFallTicks);
    }
    // Presses the shoe at its toe, moves its origin to (dx, dy) from the target's origin, releases.
    void pressShoe() {
        auto c = child<GameStep10_3>();
        ASSERT_TRUE(c);
        rt::Point toe = c->m_horseShoe->localToGlobal({0, 100});
        stage().pointerMove(toe.x, toe.y);
        stage().pointerDown(toe.x, toe.y);
    }
    void dropShoe(double dx, double dy) {
        auto c = child<GameStep10_3>();
        ASSERT_TRUE(c);
        rt::Point origin = c->m_horseShoe->localToGlobal({0, 0});
        rt::Point toe = c->m_horseShoe->localToGlobal({0, 100});
        pressShoe();
        double tx = c->m_bowlGp.x + dx + toe.x - origin.x, ty = c->m_bowlGp.y + dy + toe.y - origin.y;
        stage().pointerMove(tx, ty);
        stage().pointerUp(tx, ty);
    }
    void hitAllNails() {
        auto c = child<GameStep10_3>();
        ASSERT_TRUE(c);
        for (const auto& name : c->m_horseTackList) tap(rt::child(c->m_horseShoe, name));
    }
};

// The whole activity: each child ends on its own event and hands over to the next frame.
TEST(HoofStep, TheChildrenRunInTurnOnTheHoofFrames) {
    Hoof g;
    auto host = g.host();
    ASSERT_TRUE(host);
    ASSERT_TRUE(g.hoof());
    EXPECT_EQ(g.bar()->total(), GameStep10::TOTAL);
    EXPECT_FALSE(g.bar()->m_hasShow.get());  // the bar waits for the first unit

    struct Row {
        int frame;         // the hoof frame the child runs on
        const char* name;  // its class
        int barAfter;      // the bar once the child completed
    };
    const Row rows[] = {{1, "GameStep10_1", 12}, {2, "GameStep10_2", 14}, {3, "GameStep10_3", 22}};  // the second cleaning tap counted too
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(g.hoof()->currentFrame(), row.frame);
        ASSERT_TRUE(host->m_currentStep);
        auto current = host->m_currentStep;
        EXPECT_EQ(host->m_clzList[size_t(row.frame - 1)].name, row.name);
        if (row.frame == 1) {
            auto c = g.child<GameStep10_1>();
            ASSERT_TRUE(c);
            EXPECT_EQ(c->m_total, 12);
            g.tap(c->pieces.front());
            EXPECT_TRUE(g.bar()->m_hasShow.get());
            EXPECT_EQ(g.bar()->value(), 1);
            for (auto& piece : std::vector(c->pieces)) g.tap(piece);  // the first one again: nothing
            EXPECT_EQ(g.bar()->value(), 12);
            g.ticks(kFallTicks - 3);
            EXPECT_EQ(host->m_currentStep, current);  // the last fall has not ended yet
            g.ticks(3);
        } else if (row.frame == 2) {
            auto c = g.child<GameStep10_2>();
            ASSERT_TRUE(c);
            EXPECT_TRUE(rt::Mouse::hidden());
            g.tap(c->m_stepMC);
            g.ticks(5);
            g.tap(c->m_stepMC);  // a second tap while it plays starts it again
            EXPECT_EQ(c->m_stepMC->currentFrame(), 1);
            EXPECT_FALSE(rt::Mouse::hidden());
            g.ticks(c->m_stepMC->totalFrames() - 2);
            EXPECT_EQ(host->m_currentStep, current);
            g.ticks(2);
        } else {
            auto c = g.child<GameStep10_3>();
            ASSERT_TRUE(c);
            EXPECT_FALSE(c->m_hammer->visible());
            EXPECT_EQ(c->m_horseTackList.size(), 7u);
            g.dropShoe(46, 0);  // too far: back to its start, nothing counted
            EXPECT_DOUBLE_EQ(c->m_horseShoe->x(), c->m_initX);
            EXPECT_DOUBLE_EQ(c->m_horseShoe->y(), c->m_initY);
            EXPECT_EQ(g.bar()->value(), 14);
            g.dropShoe(0, -44);
            EXPECT_TRUE(c->placed());
            EXPECT_DOUBLE_EQ(c->m_horseShoe->x(), GameStep10_3::FIT_X);
            EXPECT_DOUBLE_EQ(c->m_horseShoe->y(), GameStep10_3::FIT_Y);
            EXPECT_EQ(g.bar()->value(), 15);
            EXPECT_TRUE(c->m_hammer->visible());
            EXPECT_EQ(game::CursorManager::getInstance().handsItem(), c->m_hammer);
            g.hitAllNails();
            EXPECT_FALSE(c->m_hammer->visible());
        }
        if (row.frame < 3) {
            EXPECT_NE(host->m_currentStep, current);
            EXPECT_FALSE(std::dynamic_pointer_cast<game::HoofChildStep>(current)->armed());
        }
        EXPECT_EQ(g.bar()->value(), row.barAfter);
    }
    EXPECT_TRUE(host->finished());
    EXPECT_TRUE(g.next()->visible());
    EXPECT_TRUE(g.traced("great"));
    g.tap(g.next());
    g.ticks(1);
    EXPECT_EQ(g.stageClip().currentFrame(), kHoofStep + 2);
}

// A shoe whose origin lands exactly at the reach is placed; the target is where it stood
// when the child started, wherever it is moved later.
TEST(HoofStep, TheShoeReachIsMeasuredFromTheTargetAtTheStart) {
    Hoof g;
    g.pickAllStones();
    g.tap(g.child<GameStep10_2>()->m_stepMC);
    g.ticks(30);
    auto c = g.child<GameStep10_3>();
    ASSERT_TRUE(c);
    c->m_bowl->setX(c->m_bowl->x() + 300);
    g.dropShoe(27, 36);
    EXPECT_TRUE(c->placed());
}

// A stone holder counts only its clips: art and captions among its children are no stones, and
// a holder with no stone at all lets the child complete at once.
TEST(HoofStep, OnlyClipsCountAsStones) {
    struct Case {
        int clips, others;
    };
    for (Case k : {Case{3, 2}, Case{0, 2}, Case{0, 0}}) {
        SCOPED_TRACE(k.clips);
        acttest::Game g;
        auto hoof = rt::make<rt::MovieClip>();
        auto stone = rt::make<rt::MovieClip>();
        stone->setName("stone");
        for (int i = 0; i < k.others; ++i) stone->addChild(i % 2 ? rt::Ref<rt::DisplayObject>(rt::make<rt::Shape>())
                                                                 : rt::make<rt::Sprite>());
        for (int i = 0; i < k.clips; ++i) {
            auto piece = rt::make<rt::MovieClip>();
            piece->graphics().beginFill(0x999999);
            piece->graphics().drawCircle(0, 0, 10);
            piece->setX(40.0 * i);
            stone->addChild(piece);
        }
        hoof->addChild(stone);
        g.stage().addChild(hoof);
        auto c = rt::make<GameStep10_1>();
        int completes = 0, changes = 0;
        c->on(rt::Event::COMPLETE, "t", [&](rt::Event&) { ++completes; });
        c->on(rt::Event::CHANGE, "t", [&](rt::Event&) { ++changes; });
        c->play(hoof);
        EXPECT_EQ(c->m_total, k.clips);
        EXPECT_EQ(completes, k.clips == 0 ? 1 : 0);
        for (auto& piece : std::vector(c->pieces)) {
            piece->dispatchEvent(rt::MouseEvent(rt::MouseEvent::MOUSE_DOWN));
            piece->dispatchEvent(rt::MouseEvent(rt::MouseEvent::MOUSE_DOWN));  // once only
        }
        EXPECT_EQ(changes, k.clips);
        EXPECT_EQ(completes, k.clips == 0 ? 1 : 0);  // not before the falls end
        g.ticks(kFallTicks);
        EXPECT_EQ(completes, 1);
        c->dispose();
    }
}

// Left at any moment of any child by the skip panel: nothing of it acts afterwards.
TEST(HoofStep, LeftMidwayNothingRunsAfter) {
    enum Moment { MidFall, MidCleaning, MidShoeDrag, MidHammer, AtNext };
    for (Moment m : {MidFall, MidCleaning, MidShoeDrag, MidHammer, AtNext}) {
        SCOPED_TRACE(int(m));
        Hoof g(false);
        auto& stage = g.stage();
        bool upBefore = stage.hasEventListener(rt::MouseEvent::MOUSE_UP);
        g.jump(kHoofStep);
        auto host = g.host();
        ASSERT_TRUE(host);
        rt::Ref<game::HoofChildStep> child;
        rt::Ref<rt::DisplayObject> watched;  // something the left child would still move
        double watchedAt = 0;
        if (m == MidFall) {
            auto c = g.child<GameStep10_1>();
            for (auto& piece : std::vector(c->pieces)) g.tap(piece);
            g.ticks(3);
            watched = c->pieces.back();
            watchedAt = watched->alpha();
            child = c;
        } else {
            g.pickAllStones();
            if (m == MidCleaning) {
                auto c = g.child<GameStep10_2>();
                g.tap(c->m_stepMC);
                g.ticks(3);
                child = c;
            } else {
                g.tap(g.child<GameStep10_2>()->m_stepMC);
                g.ticks(30);
                auto c = g.child<GameStep10_3>();
                ASSERT_TRUE(c);
                child = c;
                if (m == MidShoeDrag) {
                    g.pressShoe();
                    EXPECT_TRUE(c->dragging());
                    EXPECT_TRUE(stage.hasEventListener(rt::MouseEvent::MOUSE_UP));
                } else {
                    g.dropShoe(0, 0);
                    ASSERT_TRUE(c->placed());
                    if (m == MidHammer) g.tap(rt::child(c->m_horseShoe, c->m_horseTackList.front()));
                    else g.hitAllNails();
                }
            }
        }
        ASSERT_TRUE(child);
        g.jump(1);  // back to the chooser, a frame that arms no drag of its own
        EXPECT_FALSE(child->armed());
        EXPECT_FALSE(host->m_currentStep);
        EXPECT_EQ(stage.dragging(), nullptr);
        EXPECT_FALSE(game::ShakeHelp::getInstance().clip());
        EXPECT_FALSE(game::CursorManager::getInstance().handsItem());
        EXPECT_FALSE(rt::Mouse::hidden());
        EXPECT_EQ(stage.hasEventListener(rt::MouseEvent::MOUSE_UP), upBefore);
        EXPECT_EQ(child->run().listenerCount(), 0u);
        int completes = 0;
        child->on(rt::Event::COMPLETE, "t", [&](rt::Event&) { ++completes; });
        g.ticks(kFallTicks + 30);
        EXPECT_EQ(completes, 0);  // no fall, frame action or nail completes a left child
        if (watched) {
            EXPECT_DOUBLE_EQ(watched->alpha(), watchedAt);
        }
        stage.pointerDown(640, 500);
        stage.pointerUp(640, 500);
        host->dispose();  // twice changes nothing
        EXPECT_FALSE(host->m_currentStep);
    }
}

// Stray input: releases with no press, presses off the stage, floods of taps. Nothing is armed
// twice and nothing counts twice.
TEST(HoofStep, StrayPointerInputArmsAndCountsNothingTwice) {
    Hoof g;
    auto& stage = g.stage();
    stage.pointerUp(-500, -500);
    stage.pointerMove(-500, -500);
    stage.pointerDown(5000, 5000);
    stage.pointerUp(5000, 5000);
    auto stones = g.child<GameStep10_1>();
    ASSERT_TRUE(stones);
    for (int i = 0; i < 20; ++i) g.tap(stones->pieces.front());
    EXPECT_EQ(g.bar()->value(), 1);
    // a roll-over without the pointer held down does nothing; sliding onto a stone picks it
    auto last = stones->pieces.back();
    last->dispatchEvent(rt::MouseEvent(rt::MouseEvent::ROLL_OVER));
    EXPECT_EQ(g.bar()->value(), 1);
    rt::Rectangle b = last->getBounds(&stage);
    stage.pointerMove(100, 740);
    stage.pointerDown(100, 740);
    stage.pointerMove(b.x + b.width / 2, b.y + b.height / 2);
    stage.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(g.bar()->value(), 2);
    g.pickAllStones();
    auto cleaning = g.child<GameStep10_2>();
    ASSERT_TRUE(cleaning);
    // a finger landing on the cleaning clip (roll-over and press together) is one tap
    b = cleaning->m_stepMC->getBounds(&stage);
    stage.pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    stage.pointerUp(b.x + b.width / 2, b.y + b.height / 2);
    EXPECT_EQ(g.bar()->value(), 13);
    g.ticks(30);
    auto shoe = g.child<GameStep10_3>();
    ASSERT_TRUE(shoe);
    stage.pointerUp(640, 500);  // no press: the shoe stays
    EXPECT_DOUBLE_EQ(shoe->m_horseShoe->x(), shoe->m_initX);
    for (int i = 0; i < 10; ++i) shoe->m_horseShoe->dispatchEvent(rt::MouseEvent(rt::MouseEvent::MOUSE_DOWN));
    EXPECT_TRUE(shoe->dragging());
    stage.pointerMove(-400, -400);
    stage.pointerUp(-400, -400);  // let go off the stage: back to the start
    EXPECT_FALSE(shoe->dragging());
    EXPECT_DOUBLE_EQ(shoe->m_horseShoe->x(), shoe->m_initX);
    int bar = g.bar()->value();
    g.dropShoe(0, 0);
    EXPECT_EQ(g.bar()->value(), bar + 1);
    auto nail = rt::child(shoe->m_horseShoe, shoe->m_horseTackList.front());
    for (int i = 0; i < 10; ++i) g.tap(nail);
    for (int i = 0; i < 10; ++i) nail->dispatchEvent(rt::MouseEvent(rt::MouseEvent::MOUSE_DOWN));
    EXPECT_EQ(g.bar()->value(), bar + 2);
    shoe->m_horseShoe->dispatchEvent(rt::MouseEvent(rt::MouseEvent::MOUSE_DOWN));  // placed: no drag
    EXPECT_FALSE(shoe->dragging());
    g.hitAllNails();
    EXPECT_TRUE(g.host()->finished());
    int after = g.bar()->value();
    g.hitAllNails();
    EXPECT_EQ(g.bar()->value(), after);
    g.host()->play(g.controller().m_main.get());  // started once only
    EXPECT_EQ(g.hoof()->currentFrame(), 3);
}

}  // namespace
