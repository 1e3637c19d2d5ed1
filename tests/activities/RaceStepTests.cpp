// The horse race: its set-up, the scroll and wraps, a race won and a race lost and run again,
// the rivals' coats, Run and Jump out of time, a loss on the finishing tick, and leaving the
// race at any moment with nothing of it left running.
#include <gtest/gtest.h>

#include "activities/RaceStep.h"
#include "services/bus/API.h"
#include "services/bus/GameType.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

using game::GameStepRate;
using game::GameType;
using State = game::GameStepRate::State;

constexpr int RACE = 20;
constexpr int PAGE_TICKS = 31;  // the longest page animation (the win page, 30 frames) played out

struct Race {
    acttest::Game g;
    rt::Ref<GameStepRate> s;
    explicit Race(int petNo = 1) {
        game::DataVo::petNo() = petNo;
        g.jump(RACE);
        s = g.step<GameStepRate>();
        if (!s) throw std::runtime_error("no race step");
    }
    rt::Ref<rt::DisplayObject> page(const std::string& button) const {
        return g.at({"stepMC", "dialogMC", "mc", "mc", button});
    }
    // A tap on one of the dialog page's buttons once its animation has played.
    void tapPage(const std::string& button) {
        g.ticks(PAGE_TICKS);
        g.click({"stepMC", "dialogMC", "mc", "mc", button});
    }
    void start() { tapPage("btnContinue"); }
    static void press(const rt::Ref<rt::DisplayObject>& btn) {
        btn->dispatchEvent(*std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN, true));
    }
    // Races one tick, pressing Jump whenever a flag allows it; true once the race has ended.
    bool clever() {
        if (s->pet->canJump) press(s->btnJump);
        g.ticks(1);
        return s->state() != State::Racing;
    }
    int raceWell(int limit = 800) {
        for (int t = 1; t <= limit; ++t)
            if (clever()) return t;
        return -1;
    }
    int raceIdle(int limit = 800) {
        for (int t = 1; t <= limit; ++t) {
            g.ticks(1);
            if (s->state() != State::Racing) return t;
        }
        return -1;
    }
    std::string dialogPage() const { return s->dialogMC->label(); }
    static bool running() {
        return game::MusicController::getInstance().isActive(game::MusicNameDefined::PET_RUN);
    }
};

TEST(RaceStep, RivalCoatsDifferFromTheChosenHorseAndOneCoatNeverHangs) {
    struct Case {
        int frames, petNo;
    };
    const Case cases[] = {{1, 1}, {1, 5}, {2, 1}, {2, 2}, {19, 1}, {19, 19}, {19, 7}};
    acttest::Game g;  // the draws use the runtime's random source
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " coats, horse " + std::to_string(c.petNo));
        for (int i = 0; i < 300; ++i) {
            int coat = GameStepRate::rivalCoat(c.frames, c.petNo);
            ASSERT_GE(coat, 1);
            ASSERT_LE(coat, c.frames);
            if (c.frames > 1) {
                ASSERT_NE(coat, c.petNo);
            }
        }
    }
}

TEST(RaceStep, SetUpWaitsOnTheTimerPageWithEveryObstacleArmed) {
    Race r(7);
    auto& s = *r.s;
    EXPECT_EQ(s.state(), State::Waiting);
    EXPECT_TRUE(s.dialogMC->visible());
    EXPECT_EQ(r.dialogPage(), game::DialogWin::FRAME_TIMER);
    EXPECT_EQ(s.pet->index.get(), 7);
    EXPECT_EQ(rt::need<rt::MovieClip>(s.pet, "pet")->currentFrame(), 7);
    ASSERT_EQ(s.petArr.size(), 2u);
    for (auto& rival : s.petArr) {
        EXPECT_NE(rival->index.get(), 7);
        EXPECT_EQ(rt::need<rt::MovieClip>(rival, "pet")->currentFrame(), rival->index.get());
    }
    const std::vector<rt::Ref<game::PetItem>> lanes = {s.petArr[0], s.petArr[1], s.pet};
    for (int lane = 1; lane <= 3; ++lane) {
        auto& horse = lanes[size_t(lane - 1)];
        ASSERT_EQ(horse->hitArr.size(), 3u);
        for (int n = 1; n <= 3; ++n) {
            auto& o = horse->hitArr[size_t(n - 1)];
            EXPECT_EQ(o->name(), "hit" + std::to_string(lane) + "_" + std::to_string(n));
            EXPECT_TRUE(o->get("hitTest").toBool());
        }
        EXPECT_EQ(horse->oldX.get(), horse->x());
    }
    ASSERT_EQ(s.jumpFlagArray.size(), 3u);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(s.jumpFlagArray[size_t(n - 1)]->name(), "jumpFlag_" + std::to_string(n));
    // Run and Jump wait for Continue
    EXPECT_EQ(s.listenerCount(), 0u);
    Race::press(s.btnRun);
    Race::press(s.btnJump);
    s.onBtnRun();
    s.onBtnjump();
    EXPECT_EQ(s.pet->accelerate.get(), 0);
    EXPECT_FALSE(s.pet->jumping());
    double x = s.bgMC->x();
    r.g.ticks(5);
    EXPECT_EQ(s.bgMC->x(), x);
}

TEST(RaceStep, ScrollsEachLayerAtItsSpeedAndWrapsTheScenery) {
    Race r;
    auto& s = *r.s;
    r.start();
    ASSERT_EQ(s.state(), State::Racing);
    EXPECT_FALSE(s.dialogMC->visible());
    EXPECT_EQ(s.pet->currentLabel(), game::PetItem::RUN);
    struct Layer {
        rt::Ref<rt::MovieClip> clip;
        double speed, wrap;
    };
    const Layer layers[] = {{s.bgMC, 8, -1e9}, {s.hillMc, 9, -3335}, {s.grassMc, 8, -2826}, {s.libaMc, 8, -2626}};
    std::vector<double> start;
    for (const auto& l : layers) start.push_back(l.clip->x());
    std::vector<int> wrapped(4, 0);
    std::vector<double> expected = start;
    for (int t = 1; t <= 400; ++t) {
        r.clever();
        for (size_t i = 0; i < 4; ++i) {
            expected[i] -= layers[i].speed;
            if (expected[i] <= layers[i].wrap) {
                expected[i] = start[i];
                ++wrapped[i];
            }
            ASSERT_DOUBLE_EQ(layers[i].clip->x(), expected[i]) << "layer " << i << " tick " << t;
        }
    }
    EXPECT_EQ(wrapped[0], 0);  // the track never wraps
    EXPECT_EQ(wrapped[1], 1);
    EXPECT_EQ(wrapped[2], 1);
    EXPECT_EQ(wrapped[3], 1);
    EXPECT_TRUE(Race::running());
}

TEST(RaceStep, JumpingAtTheFlagsWinsOnceTheTrackPassesItsEnd) {
    Race r;
    auto& s = *r.s;
    r.start();
    // Run presses move the horse but never shorten the race
    for (int i = 0; i < 40; ++i) {
        Race::press(s.btnRun);
        EXPECT_EQ(s.pet->accelerate.get(), GameStepRate::BOOST);
        ASSERT_FALSE(r.clever());
    }
    double before = 0;
    int t = 40;
    while (!r.clever()) {
        before = s.pet->x();
        ASSERT_LT(++t, 800);
    }
    ++t;
    EXPECT_EQ(s.state(), State::Won);
    EXPECT_LT(s.bgMC->x(), GameStepRate::FINISH_X);
    EXPECT_GE(s.bgMC->x() + GameStepRate::TRACK_SPEED, GameStepRate::FINISH_X);
    EXPECT_EQ(t, 525);  // 4197 / 8, rounded up: the same length whatever the player does
    EXPECT_EQ(r.dialogPage(), game::DialogWin::FRAME_WIN);
    EXPECT_EQ(s.pet->currentLabel(), game::PetItem::NORMAL);
    for (auto& rival : s.petArr) EXPECT_EQ(rival->currentLabel(), game::PetItem::NORMAL);
    EXPECT_FALSE(Race::running());
    // the horse steps 80 px on (its own tick movement of that tick came first)
    EXPECT_GE(s.pet->x() - before, GameStepRate::FINISH_STEP - 8);
    double x = s.bgMC->x();
    r.g.ticks(3);
    EXPECT_EQ(s.bgMC->x(), x);
    // Run and Jump are dead once the race is over
    Race::press(s.btnRun);
    Race::press(s.btnJump);
    EXPECT_EQ(s.pet->accelerate.get(), 0);
    EXPECT_FALSE(s.pet->jumping());
    // More opens the panel and keeps the page; Next leads on to the dress step
    int more = 0;
    game::API::eventListener().add(GameType::MORE_GAME, [&](game::BusEvent&) { ++more; });
    r.tapPage("btnMore");
    r.g.click({"stepMC", "dialogMC", "mc", "mc", "btnMore"});
    EXPECT_EQ(more, 2);
    EXPECT_TRUE(s.dialogMC->visible());
    EXPECT_TRUE(s.dialogMC->active());
    r.g.click({"stepMC", "dialogMC", "mc", "mc", "btnNext"});
    r.g.ticks(1);
    EXPECT_EQ(r.g.controller().m_currentStep, RACE + 1);
    EXPECT_FALSE(s.armed());
}

TEST(RaceStep, AnIdleHorseLosesAtItsFirstObstacleAndPlayAgainRestartsAtOnce) {
    Race r;
    auto& s = *r.s;
    r.start();
    int t = r.raceIdle();
    ASSERT_GT(t, 0);
    EXPECT_EQ(s.state(), State::Lost);
    EXPECT_EQ(r.dialogPage(), game::DialogWin::FRAME_LOST);
    EXPECT_FALSE(s.pet->hitArr[0]->get("hitTest").toBool());
    EXPECT_TRUE(s.pet->hitArr[1]->get("hitTest").toBool());
    EXPECT_FALSE(Race::running());
    double x = s.bgMC->x();
    r.g.ticks(5);
    EXPECT_EQ(s.bgMC->x(), x);
    // Run and Jump behind the lost page do nothing
    for (int i = 0; i < 20; ++i) {
        Race::press(s.btnRun);
        Race::press(s.btnJump);
    }
    EXPECT_EQ(s.pet->accelerate.get(), 0);
    EXPECT_FALSE(s.pet->jumping());
    // a rival still in the air when Play Again is tapped lands nowhere: its jump ends with the reset
    auto rival = s.petArr[0];
    rival->jump();
    ASSERT_TRUE(rival->jumping());
    r.tapPage("btnPlayAgain");
    EXPECT_EQ(s.state(), State::Racing);
    EXPECT_FALSE(s.dialogMC->visible());
    EXPECT_EQ(s.bgMC->x(), s.bgMC->get("oldX").toNumber());
    EXPECT_FALSE(rival->jumping());
    EXPECT_EQ(rival->x(), rival->oldX.get());
    for (auto& flag : s.jumpFlagArray) EXPECT_TRUE(flag->get("hitTest").toBool());
    for (auto& o : s.pet->hitArr) EXPECT_TRUE(o->get("hitTest").toBool());
    EXPECT_EQ(s.listenerCount(), 3u);  // Run, Jump and the tick: none twice
    r.g.ticks(20);
    EXPECT_LE(rival->x(), rival->oldX.get());
    // the second run is the same race: lost at the same tick
    EXPECT_EQ(r.raceIdle(), t - 20);
    // and Next on the lost page leads on
    r.tapPage("btnNext");
    r.g.ticks(1);
    EXPECT_EQ(r.g.controller().m_currentStep, RACE + 1);
}

TEST(RaceStep, ALossOnTheFinishingTickCountsAsTheWin) {
    Race r;
    auto& s = *r.s;
    r.start();
    // one tick from the end, with an armed obstacle under the horse's coat
    s.bgMC->setX(GameStepRate::FINISH_X + 5);
    auto coat = rt::need(s.pet, "pet");
    auto obstacle = s.pet->hitArr[2];
    rt::Point at = s.bgMC->globalToLocal(coat->localToGlobal({0, 0}));
    obstacle->setX(at.x + GameStepRate::TRACK_SPEED);
    obstacle->setY(at.y + 40);
    r.g.ticks(1);
    EXPECT_FALSE(obstacle->get("hitTest").toBool());  // it was touched
    EXPECT_EQ(s.state(), State::Won);
    EXPECT_EQ(r.dialogPage(), game::DialogWin::FRAME_WIN);
    EXPECT_FALSE(Race::running());
    r.tapPage("btnNext");
    r.g.ticks(1);
    EXPECT_EQ(r.g.controller().m_currentStep, RACE + 1);
}

TEST(RaceStep, JumpDisarmsOnlyAfterAFlagAndADoubleJumpDoesNotRestart) {
    Race r;
    auto& s = *r.s;
    r.start();
    // before any flag: a jump disarms nothing
    Race::press(s.btnJump);
    EXPECT_TRUE(s.pet->jumping());
    for (auto& o : s.pet->hitArr) EXPECT_TRUE(o->get("hitTest").toBool());
    int ticks = 0;
    while (s.pet->jumping() && ticks < 40) {
        if (ticks == 3) Race::press(s.btnJump);  // in the air: no restart
        r.g.ticks(1);
        ++ticks;
    }
    EXPECT_LT(ticks, 15);
    // up to the first flag, then a press in the air after it still disarms that flag's obstacle
    while (!s.pet->canJump) ASSERT_NE(r.raceIdle(1), 1) << "lost before the first flag";
    EXPECT_EQ(s.currPassIndex, 1);
    Race::press(s.btnJump);
    EXPECT_FALSE(s.pet->hitArr[0]->get("hitTest").toBool());
    EXPECT_TRUE(s.pet->hitArr[1]->get("hitTest").toBool());
}

// Where a skip may come: each moment is reached, then the step is left for the dress step.
enum class Moment { Waiting, Racing, MidJump, Lost, LostAfterMore, Won };

TEST(RaceStep, LeftAtAnyMomentNothingOfTheRaceActsAfterwards) {
    const Moment moments[] = {Moment::Waiting, Moment::Racing, Moment::MidJump,
                              Moment::Lost,    Moment::LostAfterMore, Moment::Won};
    for (Moment m : moments) {
        SCOPED_TRACE(int(m));
        Race r;
        auto s = r.s;
        auto stageClip = r.g.stageRef();
        int more = 0;
        game::API::eventListener().add(GameType::MORE_GAME, [&](game::BusEvent&) { ++more; });
        bool tickedBefore = stageClip->hasEventListener(rt::Event::ENTER_FRAME);
        if (m == Moment::Waiting) r.g.ticks(PAGE_TICKS);  // Continue armed
        if (m != Moment::Waiting) r.start();
        if (m == Moment::Racing) r.g.ticks(60);
        if (m == Moment::MidJump) {
            r.g.ticks(30);
            Race::press(s->btnJump);
            r.g.ticks(2);
        }
        if (m == Moment::Lost || m == Moment::LostAfterMore) r.raceIdle();
        if (m == Moment::LostAfterMore) r.tapPage("btnMore");
        if (m == Moment::Won) {
            r.raceWell();
            r.g.ticks(PAGE_TICKS);  // Next and More armed
        }
        int moreBefore = more;
        // the page's buttons as they stand, to be tapped after the step is gone
        std::vector<rt::Ref<rt::DisplayObject>> buttons;
        for (const char* b : {"btnContinue", "btnNext", "btnMore", "btnPlayAgain"})
            if (auto btn = r.page(b)) buttons.push_back(btn);
        auto dialog = s->dialogMC;
        r.g.jump(RACE + 1);
        ASSERT_EQ(r.g.controller().m_currentStep, RACE + 1);
        EXPECT_FALSE(s->armed());
        EXPECT_EQ(s->listenerCount(), 0u);
        EXPECT_EQ(s->state(), State::Off);
        EXPECT_FALSE(Race::running());
        EXPECT_EQ(stageClip->hasEventListener(rt::Event::ENTER_FRAME), tickedBefore);
        // the old page's buttons, the race's own handlers and floods on its buttons reach nothing
        r.g.ticks(PAGE_TICKS);
        for (auto& btn : buttons) btn->dispatchEvent(*std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
        for (int i = 0; i < 50; ++i) {
            Race::press(s->btnRun);
            Race::press(s->btnJump);
        }
        s->onEnterFrame();
        s->onBtnRun();
        s->onBtnjump();
        s->go();
        r.g.ticks(3);
        EXPECT_EQ(r.g.controller().m_currentStep, RACE + 1);
        EXPECT_EQ(more, moreBefore);
        EXPECT_FALSE(Race::running());
        EXPECT_EQ(s->listenerCount(), 0u);
        s->dispose();  // twice changes nothing
        EXPECT_EQ(s->state(), State::Off);
        EXPECT_FALSE(dialog->active());
    }
}

TEST(RaceStep, PointerFloodsDuringTheRaceKeepOneBoostAndOneJump) {
    Race r;
    auto& s = *r.s;
    r.start();
    r.g.ticks(10);
    int landings = 0;
    double lastX = s.pet->x();
    bool wasJumping = false;
    for (int t = 0; t < 60; ++t) {
        for (int i = 0; i < 30; ++i) {
            Race::press(s.btnRun);
            Race::press(s.btnJump);
        }
        EXPECT_EQ(s.pet->accelerate.get(), GameStepRate::BOOST);
        EXPECT_TRUE(s.pet->jumping());
        wasJumping = s.pet->jumping();
        r.g.ticks(1);
        if (wasJumping && s.pet->x() - lastX > 100) ++landings;
        lastX = s.pet->x();
        if (s.state() != State::Racing) break;
    }
    // every landing is one jump's: 60 ticks hold a handful, not one per press
    EXPECT_GE(landings, 3);
    EXPECT_LE(landings, 6);
}

}  // namespace
