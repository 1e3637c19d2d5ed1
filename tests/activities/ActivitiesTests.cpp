// The activity steps of stage frames 2 to 7 on the running horse game: the parts the
// end-to-end scripts cannot reach (leaving mid-way, deferred work after dispose, goals of 0,
// swipe angles, the hint timing) and bad pointer input on every step.
#include <gtest/gtest.h>

#include <cmath>

#include "activities/ChooserStep.h"
#include "activities/GameStep3.h"
#include "activities/HintBox.h"
#include "activities/NewGameStep2.h"
#include "activities/NewGameStep4_1.h"
#include "activities/NewGameStep5_1.h"
#include "activities/StableStep.h"
#include "engine/pet/IBox.h"
#include "engine/pet/MouseEffect.h"
#include "runtime/timeline/Library.h"
#include "services/drag/DragManager.h"
#include "services/drag/ShakeHelp.h"
#include "services/sound/MusicController.h"
#include "tests/activities/ActivitiesTestSupport.h"

using acttest::Game;

namespace {

void press(Game& g, const rt::Ref<rt::DisplayObject>& o) {
    ASSERT_TRUE(o);
    rt::Rectangle b = o->getBounds(&g.stage());
    g.stage().pointerDown(b.x + b.width / 2, b.y + b.height / 2);
    g.stage().pointerUp(b.x + b.width / 2, b.y + b.height / 2);
}

template <class T>
const game::StepRun& runOf(const rt::Ref<game::IGameStep>& s) {
    return std::dynamic_pointer_cast<T>(s)->run();
}

const game::StepRun* runOfAny(const rt::Ref<game::IGameStep>& s) {
    if (auto a = std::dynamic_pointer_cast<game::GameStep1>(s)) return &a->run();
    if (auto a = std::dynamic_pointer_cast<game::GameStep1_2>(s)) return &a->run();
    if (auto a = std::dynamic_pointer_cast<game::NewGameStep2>(s)) return &a->run();
    if (auto a = std::dynamic_pointer_cast<game::GameStep3>(s)) return &a->run();
    if (auto a = std::dynamic_pointer_cast<game::NewGameStep4_1>(s)) return &a->run();
    if (auto a = std::dynamic_pointer_cast<game::NewGameStep5_1>(s)) return &a->run();
    return nullptr;
}

}  // namespace

TEST(Activities, StandInTheStepListAtIndicesOneToSix) {
    Game g;
    const char* names[] = {"NewGameStep1", "GameStep1_2", "NewGameStep2", "GameStep3", "NewGameStep4_1", "NewGameStep5_1"};
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(g.controller().m_clzList[size_t(k)].name, names[k - 1]);
    EXPECT_TRUE(g.step<game::NewGameStep1>());
    g.jump(5);
    EXPECT_TRUE(g.step<game::NewGameStep4_1>());
    g.jump(6);
    EXPECT_TRUE(g.step<game::NewGameStep5_1>());
}

// Every step, busy mid-way and fed bad pointer input, then left through the skip road: its run
// holds nothing, no tool is dragged or swung, the pointer shows, and a second dispose is harmless.
TEST(Activities, LeavingMidWayLeavesNothingRunning) {
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("step " + std::to_string(k));
        Game g;
        if (k > 1) g.jump(k);
        auto running = g.controller().m_gameStep;
        ASSERT_TRUE(runOfAny(running));
        auto& s = g.stage();
        // Bad input: far off the stage, a release without a press, a thousand taps in one frame.
        s.pointerMove(1e9, -1e9);
        s.pointerUp(-5000, 99999);
        for (int i = 0; i < 1000; ++i) {
            s.pointerDown(640 + i % 7, 420);
            s.pointerUp(640 + i % 7, 420);
        }
        // Busy: a tool in hand, a press held, a stable phase armed.
        if (k == 2) press(g, g.at({"stepMC", "hit"}));
        s.pointerDown(600, 400);
        s.pointerMove(650, 430);
        g.ticks(3);
        g.jump(11);  // a step that keeps the pointer
        const game::StepRun* run = runOfAny(running);
        EXPECT_FALSE(run->active());
        EXPECT_EQ(run->listenerCount(), 0u);
        EXPECT_FALSE(game::DragManager::isDraging() && game::DragManager::getDragMC() &&
                     !game::DragManager::getDragMC()->onStage());
        EXPECT_FALSE(rt::Mouse::hidden());
        running->dispose();
        running->dispose();
        g.ticks(60);
        s.pointerUp(600, 400);
    }
}

TEST(Activities, ChooserThousandPressesInOneFrameStepOnePositionEach) {
    Game g;
    auto chooser = g.step<game::NewGameStep1>();
    auto right = g.at({"btnRight"});
    for (int i = 0; i < 1000; ++i) press(g, right);
    EXPECT_EQ(chooser->currentIndex(), 1000 % 19 + 1);
    EXPECT_EQ(g.at<rt::MovieClip>({"movieGold"})->currentFrame(), 1000 % 19 + 1);
    g.ticks(20);
    EXPECT_DOUBLE_EQ(g.at({"stepMC", "childMain"})->x(), chooser->posList()[size_t(1000 % 19)]);
}

// The stable's last-frame script and its nail delays die with the step.
TEST(Activities, StableDeferredWorkEndsWithDispose) {
    Game g;
    g.jump(2);
    auto stable = g.step<game::GameStep1_2>();
    auto scene = g.at<rt::MovieClip>({"stepMC"});
    scene->gotoAndStop("s8");
    press(g, g.at({"stepMC", "hitBtn"}));
    for (int n = 1; n <= 4; ++n) press(g, g.at({"stepMC", "r" + std::to_string(n)}));
    EXPECT_EQ(stable->stepCount(), 4);
    int mids = g.controller().admobCounter;
    stable->dispose();
    stable->dispose();
    g.ticks(40);  // past the nails' one-second delays
    EXPECT_EQ(g.count("play veryNice"), 0u);
    EXPECT_EQ(scene->currentFrameLabel(), "s8");
    scene->gotoAndStop(scene->totalFrames());
    EXPECT_EQ(g.controller().admobCounter, mids);
    EXPECT_EQ(g.stageRef()->currentFrame(), 3);
}

TEST(Activities, FourNailsInOneSecondEndThePhaseOnce) {
    Game g;
    g.jump(2);
    auto scene = g.at<rt::MovieClip>({"stepMC"});
    scene->gotoAndStop("s8");
    press(g, g.at({"stepMC", "hitBtn"}));
    for (int n = 1; n <= 4; ++n) {
        press(g, g.at({"stepMC", "r" + std::to_string(n)}));
        press(g, g.at({"stepMC", "r" + std::to_string(n)}));  // a nail counts once
        g.ticks(2);
    }
    g.ticks(36);
    EXPECT_EQ(g.count("play veryNice"), 1u);
    EXPECT_EQ(scene->currentLabel(), "s9");
    EXPECT_TRUE(g.at({"btnNext"})->visible());
}

// With fewer than two rub boxes the goal is 0: done at once, "excellent" once, no tick armed.
TEST(Activities, SoapingGoalOfZeroIsDoneAtOnce) {
    Game g;
    g.jump(5);
    g.controller().m_gameStep->dispose();
    auto pet = g.at<rt::MovieClip>({"pet"});
    std::vector<rt::Ref<rt::DisplayObject>> boxes;
    for (int i = 0; i < pet->numChildren(); ++i)
        if (dynamic_cast<game::IBox*>(pet->getChildAt(i).get())) boxes.push_back(pet->getChildAt(i));
    ASSERT_GE(boxes.size(), 3u);
    for (size_t i = 1; i < boxes.size(); ++i) pet->removeChild(boxes[i].get());
    size_t before = g.count("play excellent");
    auto soap = rt::make<game::NewGameStep4_1>();
    soap->play(g.stageRef());
    EXPECT_EQ(soap->boxLen(), 0);
    EXPECT_TRUE(soap->done());
    EXPECT_EQ(g.count("play excellent"), before + 1);
    g.move(26.2, 62.3);
    g.ticks(3);
    EXPECT_EQ(g.count("play excellent"), before + 1);
    EXPECT_TRUE(g.at({"btnNext"})->visible());
    soap->dispose();
    soap->dispose();
}

TEST(Activities, SoapingCountsOneBoxATickAndFoamWithoutAPress) {
    Game g;
    g.jump(5);
    auto soap = g.step<game::NewGameStep4_1>();
    EXPECT_EQ(soap->boxLen(), 8);
    auto layer = g.at<rt::DisplayObjectContainer>({"blankMC"});
    // Box 4 and the tail box overlap here: box 4, first in child order, counts on this tick.
    g.move(26.2 - 115, 62.3 + 30);
    g.ticks(1);
    EXPECT_EQ(soap->boxIndex(), 1);
    g.ticks(1);
    EXPECT_EQ(soap->boxIndex(), 2);
    g.ticks(1);
    EXPECT_EQ(soap->boxIndex(), 2);
    EXPECT_EQ(layer->numChildren(), 0);  // the tail lies outside the soap zone
    g.move(26.2, 62.3);
    g.ticks(4);
    EXPECT_EQ(layer->numChildren(), 4);  // one bubble a tick over the soap zone, no press needed
}

TEST(Activities, ShowerWithTwoBubblesOrFewerIsDoneAtTheFirstTickAfterAPress) {
    Game g;
    g.jump(5);
    auto layer = g.at<rt::DisplayObjectContainer>({"blankMC"});
    for (int i = 0; i < 60; ++i) layer->addChild(rt::make<rt::Sprite>());
    layer->addChild(game::newFoamBubble({300, 300}));
    layer->addChild(game::newFoamBubble({320, 300}));
    g.jump(6);
    auto shower = g.step<game::NewGameStep5_1>();
    EXPECT_EQ(layer->numChildren(), 62);  // thick enough: nothing added
    EXPECT_EQ(shower->bubbles(), 2u);
    g.ticks(2);
    EXPECT_FALSE(shower->done());
    g.stage().pointerDown(10, 10);
    g.ticks(1);
    EXPECT_TRUE(shower->done());
    EXPECT_EQ(g.count("play veryNice"), 1u);
    g.stage().pointerUp(10, 10);
    g.stage().pointerDown(10, 10);
    g.ticks(2);
    EXPECT_EQ(g.count("play veryNice"), 1u);
}

TEST(Activities, StainShowsOverTwentyWashedTicks) {
    Game g;
    g.jump(6);
    auto shower = g.step<game::NewGameStep5_1>();
    auto stain = g.at<game::Waterstain>({"pet", "stain1"});
    ASSERT_TRUE(stain);
    size_t stains = shower->stains();
    rt::Point p = stain->localToGlobal({0, 0});
    g.stage().pointerMove(p.x, p.y - 60);
    g.stage().pointerDown(p.x, p.y - 60);
    g.ticks(9);  // the spray fades in: nothing washes before it is fully on
    EXPECT_DOUBLE_EQ(stain->alpha(), 0);
    g.ticks(1);
    EXPECT_NEAR(stain->alpha(), 1.0 / 20, 1e-9);
    g.ticks(19);
    EXPECT_NEAR(stain->alpha(), 1.0, 1e-9);
    EXPECT_LT(shower->stains(), stains);
    g.stage().pointerUp(p.x, p.y - 60);
    g.ticks(1);
    EXPECT_TRUE(shower->run().active());
}

TEST(Activities, SwatEffectTurnsAlongTheSwipeFromItsPress) {
    Game g;
    g.jump(4);
    auto flies = g.step<game::GameStep3>();
    auto pet = g.at<rt::MovieClip>({"pet"});
    struct Case {
        double dx, dy, angle;
    } cases[] = {{-40, 0, 0}, {0, -40, 90}};
    for (const auto& c : cases) {
        ASSERT_FALSE(flies->flies().empty());
        auto fly = flies->flies().front();
        rt::Point p = fly->localToGlobal({0, 0});
        g.stage().pointerDown(p.x + c.dx, p.y + c.dy);
        g.stage().pointerMove(p.x, p.y);
        g.stage().pointerUp(p.x, p.y);
        EXPECT_TRUE(fly->dying());
        rt::Ref<rt::DisplayObject> effect;
        for (int i = 0; i < pet->numChildren(); ++i)
            if (dynamic_cast<game::MouseEffect*>(pet->getChildAt(i).get())) effect = pet->getChildAt(i);
        ASSERT_TRUE(effect);
        EXPECT_NEAR(effect->rotation(), c.angle, 1e-6);
        pet->removeChild(effect.get());
    }
}

TEST(Activities, LeavingTheFlyStepBeforeTheFifthSwatSilencesEveryFlyStillAlive) {
    Game g;
    g.jump(4);
    auto flies = g.step<game::GameStep3>();
    auto alive = flies->flies();
    ASSERT_EQ(alive.size(), 5u);
    auto allBuzz = [&] {
        for (auto& f : alive)
            if (!f->buzzing()) return false;
        return true;
    };
    for (int i = 0; i < 60 && !allBuzz(); ++i) g.ticks(1);  // each buzz starts within 500 ms
    ASSERT_TRUE(allBuzz());
    auto& music = game::MusicController::getInstance();
    for (auto& f : alive) ASSERT_TRUE(music.isActive(f->name())) << f->name();
    g.jump(5);
    for (auto& f : alive) {
        EXPECT_TRUE(f->dying()) << f->name();
        EXPECT_FALSE(f->buzzing()) << f->name();
        EXPECT_FALSE(music.isActive(f->name())) << f->name() << " still buzzes";
    }
}

TEST(Activities, HintBoxReplaysOnlyNearItsEnd) {
    Game g;
    auto box = std::dynamic_pointer_cast<game::HintBox>(g.runtime->library().create(game::HintBox::SYMBOL, "h_poop"));
    ASSERT_TRUE(box && box->anim);
    g.stage().addChild(box);
    const int total = box->anim->totalFrames();
    EXPECT_EQ(box->anim->currentFrame(), total);
    EXPECT_EQ(box->mc->currentFrameLabel(), "h_poop");
    press(g, box);
    EXPECT_EQ(box->anim->currentFrame(), 1);
    g.ticks(2);
    int during = box->anim->currentFrame();
    ASSERT_LT(during, total - game::HintBox::REPLAY_FRAMES);
    press(g, box);
    EXPECT_EQ(box->anim->currentFrame(), during);
    while (box->anim->currentFrame() < total - game::HintBox::REPLAY_FRAMES) g.ticks(1);
    press(g, box);
    EXPECT_EQ(box->anim->currentFrame(), 1);
    // A name without a hint shows nothing and ignores presses.
    auto none = std::dynamic_pointer_cast<game::HintBox>(g.runtime->library().create(game::HintBox::SYMBOL, "h_none"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->anim);
    g.stage().addChild(none);
    press(g, none);
}
