// The grooming steps left at any moment: nothing they armed outlives them, a second dispose
// changes nothing, and stray pointer input does no harm.
#include <gtest/gtest.h>

#include "activities/GameStep14.h"
#include "activities/GameStep6.h"
#include "activities/GameStep7.h"
#include "activities/GameStep8.h"
#include "activities/GameStep9.h"
#include "activities/PettingStep.h"
#include "activities/Register.h"
#include "engine/panels/HeartProgressBar.h"
#include "engine/panels/ProgressBar.h"
#include "runtime/core/Make.h"
#include "runtime/timeline/Library.h"
#include "runtime/display/Stage.h"
#include "services/drag/DragManager.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using game::GameType;

struct Game : enginetest::HorseGame {
    Game() : enginetest::HorseGame(shelltest::noAdverts, [this] { game::registerActivitiesClasses(runtime->classes()); }) {
        enter();
    }
    void jump(int k, int frames = 1) {
        send(GameType::MID_LOADING, rt::Value(k), {}, GameType::SKIP);
        ticks(frames);
    }
    rt::Ref<game::ToolStep> step() const { return std::dynamic_pointer_cast<game::ToolStep>(controller().m_gameStep); }
    rt::Point global(double x, double y) const { return controller().m_main.get()->localToGlobal({x, y}); }
    rt::Stage& stage() { return runtime->stage(); }
};

struct Case {
    int index;
    const char* tool;
    bool press;  // the drying step works only while pressed
};

const Case kCases[] = {{7, "towel", false}, {8, "dryer", true}, {9, "brush", false},
                       {10, "toothBrush", false}, {12, "littleBrush", false}};

TEST(GroomSteps, LeftMidwayTheyLeaveNothingRunning) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.tool);
        Game g;
        auto& stage = g.stage();
        bool downBefore = stage.hasEventListener(rt::MouseEvent::MOUSE_DOWN);
        bool upBefore = stage.hasEventListener(rt::MouseEvent::MOUSE_UP);
        g.jump(c.index, 2);
        auto s = g.step();
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->armed());
        EXPECT_TRUE(game::DragManager::isDraging());
        EXPECT_TRUE(rt::Mouse::hidden());
        auto pet = rt::child<rt::MovieClip>(g.controller().m_main.get(), "pet");
        ASSERT_TRUE(pet);
        rt::Point p = g.global(0, 60);
        stage.pointerMove(p.x, p.y);
        if (c.press) stage.pointerDown(p.x, p.y);
        g.ticks(3);
        if (!c.press) {
            EXPECT_TRUE(pet->hasEventListener(rt::Event::ENTER_FRAME));
        }
        int kids = pet->numChildren();
        g.jump(13);  // the treatment arms nothing before its drop; nothing of the left step may act
        EXPECT_FALSE(s->armed());
        EXPECT_FALSE(game::DragManager::isDraging());
        EXPECT_FALSE(rt::Mouse::hidden());
        EXPECT_FALSE(pet->hasEventListener(rt::Event::ENTER_FRAME));
        EXPECT_EQ(stage.hasEventListener(rt::MouseEvent::MOUSE_DOWN), downBefore);
        EXPECT_EQ(stage.hasEventListener(rt::MouseEvent::MOUSE_UP), upBefore);
        stage.pointerUp(p.x, p.y);
        stage.pointerDown(p.x, p.y);
        g.ticks(3);
        EXPECT_LE(pet->numChildren(), kids);
        s->dispose();  // twice changes nothing
        EXPECT_FALSE(s->armed());
        EXPECT_FALSE(rt::Mouse::hidden());
    }
}

TEST(GroomSteps, TheToothSetUpNeverRunsForAStepLeftBeforeIt) {
    Game g;
    g.send(GameType::MID_LOADING, rt::Value(10), {}, GameType::SKIP);
    auto s = std::dynamic_pointer_cast<game::GameStep9>(g.controller().m_gameStep);
    ASSERT_TRUE(s);
    auto pet = rt::child<rt::MovieClip>(g.controller().m_main.get(), "pet");
    g.send(GameType::MID_LOADING, rt::Value(13), {}, GameType::SKIP);
    g.ticks(3);
    EXPECT_FALSE(pet->hasEventListener(rt::Event::ENTER_FRAME));
    EXPECT_TRUE(s->m_toothDirtyList.empty());
}

TEST(GroomSteps, StrayPointerInputOnTheDryingFrameArmsNothingTwice) {
    Game g;
    g.jump(8);
    auto s = std::dynamic_pointer_cast<game::GameStep7>(g.controller().m_gameStep);
    ASSERT_TRUE(s);
    auto& stage = g.stage();
    stage.pointerUp(-500, -500);  // an unmatched release, off the stage
    for (int i = 0; i < 20; ++i) stage.pointerDown(5000, 5000);
    rt::Point p = s->m_furList.front()->localToGlobal({0, 0});
    stage.pointerMove(p.x - 130, p.y + 2);
    g.ticks(12);
    // one press handler ticking, not twenty: the mark counts one hit a tick up to its eight
    EXPECT_EQ(s->m_furList.front()->hits(), game::Fur::MULTI_TIME);
    stage.pointerUp(p.x, p.y);
    int hits = s->m_flyIndex;
    g.ticks(5);
    EXPECT_EQ(s->m_flyIndex, hits);
}

// Ten marks: the bar's total and the goal are both 10 x 8 x 0.7 = 56, so the step must be done at
// its 56th hit, not one later. Seven marks stand under one spot of the air, three elsewhere.
TEST(GroomSteps, TenFurMarksAreDoneAtTheirGoalOf56) {
    Game g;
    g.jump(8);
    auto main = g.controller().m_main.get();
    auto pet = rt::child<rt::MovieClip>(main, "pet");
    ASSERT_TRUE(pet);
    g.controller().m_gameStep->dispose();
    auto& library = g.runtime->library();
    for (int n = 8; n <= 10; ++n) pet->addChild(library.create(game::Fur::SYMBOL, "fur" + std::to_string(n)));
    const rt::Point a{-100, -30}, b{170, -135};
    for (int n = 1; n <= 10; ++n) {
        auto fur = rt::child(pet, "fur" + std::to_string(n));
        ASSERT_TRUE(fur) << n;
        rt::Point at = n <= 7 ? a : b;
        fur->setX(at.x);
        fur->setY(at.y);
    }
    auto s = rt::make<game::GameStep7>();
    s->play(main);
    ASSERT_EQ(s->m_furList.size(), 10u);
    auto bar = rt::child<game::ProgressBar>(main, "progressBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->total(), 56);
    rt::Point p = pet->localToGlobal(a);
    auto& stage = g.stage();
    stage.pointerMove(p.x - 130, p.y + 2);  // the air zone's centre on the seven marks
    g.ticks(1);
    stage.pointerDown(p.x - 130, p.y + 2);
    for (int i = 0; i < 20 && !s->done(); ++i) g.ticks(1);
    EXPECT_EQ(s->m_flyIndex, 56);
    EXPECT_TRUE(s->done()) << "the seven marks give the 56 hits of the goal";
    EXPECT_TRUE(rt::child(main, "btnNext")->visible());
    stage.pointerUp(p.x, p.y);
    s->dispose();
}

TEST(PettingStep, TheDelayedNextDiesWithItsStep) {
    Game g;
    g.jump(19);
    auto s = std::dynamic_pointer_cast<game::NewGameStep18>(g.controller().m_gameStep);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->m_circleList.size(), 3u);
    auto bar = rt::child<game::HeartProgressBar>(g.controller().m_main.get(), "heartProgressBar");
    ASSERT_TRUE(bar);
    bar->setValue(99);
    rt::Point p = s->m_circleList.front()->localToGlobal({0, 0});
    g.stage().pointerMove(p.x - 20, p.y);
    g.ticks(1);
    g.stage().pointerMove(p.x, p.y);
    g.ticks(1);
    EXPECT_TRUE(s->m_circleList.empty());
    EXPECT_TRUE(s->nextPending());
    g.jump(20);  // the race: its frame must not see the petting's Next
    EXPECT_FALSE(s->nextPending());
    auto next = rt::child(g.controller().m_main.get(), "btnNext");
    bool shown = next && next->visible();
    g.ticks(40);
    EXPECT_EQ(next && next->visible(), shown);
    s->dispose();
}

}  // namespace
