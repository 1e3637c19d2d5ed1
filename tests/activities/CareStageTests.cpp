// The care stages of stage frames 15 to 17: work of an engine that has left acts on nothing,
// the two-spot rub's release watch ends with its tool, the spray comes back for each spot,
// the tap game plays on only its own target, and skips or stray taps at any tool leave
// nothing running.
#include <gtest/gtest.h>

#include <cmath>

#include "activities/carestage/CareClips.h"
#include "activities/carestage/CareStage.h"
#include "services/drag/DragManager.h"
#include "tests/activities/ActivitiesTestSupport.h"

namespace {

using game::CareStage;

int pageOf(int tool) {
    return tool >= 10 ? 6 : (tool + 1) / 2;
}

struct Care : acttest::Game {
    static constexpr int FRAME15 = 14, FRAME16 = 15, FRAME17 = 16;

    rt::Ref<CareStage> engine() const { return at<CareStage>({"bgclip"}); }
    template <class T = rt::MovieClip>
    rt::Ref<T> part(const std::vector<std::string>& path) const {
        std::vector<std::string> full{"bgclip"};
        full.insert(full.end(), path.begin(), path.end());
        return at<T>(full);
    }
    void waitMs(double ms) { ticks(int(std::ceil(ms / (1000.0 / 30))) + 1); }

    // Enters a care stage; with a tool, that tool is the one the panel arms first (its page
    // shown, the ear magnified for the tools that work on it).
    rt::Ref<CareStage> enterStage(int index, int tool = 0) {
        jump(index);
        auto e = engine();
        if (e && tool) {
            e->nxtVar = tool;
            part({"panelm"})->gotoAndStop(pageOf(tool));
            if (tool == 7 || tool == 8) part({"place51", "ear"})->gotoAndStop(game::Symbol51_4220::MAGNIFIED);
        }
        waitMs(2100);
        return e;
    }
    rt::Point centre(const rt::Ref<rt::DisplayObject>& o) {
        rt::Rectangle b = o->getBounds(&stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    void down(const rt::Ref<rt::DisplayObject>& o) {
        auto p = centre(o);
        stage().pointerDown(p.x, p.y);
    }
    void moveTo(const rt::Ref<rt::DisplayObject>& o, double dx = 0) {
        auto p = centre(o);
        stage().pointerMove(p.x + dx, p.y);
    }
    void releaseOver(const rt::Ref<rt::DisplayObject>& o) {
        auto p = centre(o);
        stage().pointerMove(p.x, p.y);
        stage().pointerUp(p.x, p.y);
    }
    void up() { stage().pointerUp(stage().pointer().x, stage().pointer().y); }
    void pick(int tool) { down(part({"panelm", "item" + std::to_string(tool)})); }
    // Rubs back and forth over o: n pointer moves, one a tick.
    void rub(const rt::Ref<rt::DisplayObject>& o, int n) {
        for (int i = 0; i < n; ++i) {
            moveTo(o, i % 2 ? 0 : 4);
            ticks(1);
        }
    }
    bool nextShown() const { return at({"btnNext"})->visible(); }
};

// A praise pending when the player skips away: its end must not show the next frame's Next,
// nor any of the engine's work act later.
TEST(CareStage, PendingWorkDiesWithItsStage) {
    struct Case {
        int index, skipTo;
    };
    for (Case c : {Case{Care::FRAME15, Care::FRAME16}, Case{Care::FRAME16, Care::FRAME17},
                   Case{Care::FRAME17, Care::FRAME16}}) {
        SCOPED_TRACE(c.index);
        Care g;
        auto old = g.enterStage(c.index);
        ASSERT_TRUE(old);
        old->str = old->lastTool();
        old->visiblefun();
        EXPECT_TRUE(old->work().active());
        g.jump(c.skipTo);
        EXPECT_NE(g.engine(), old);
        EXPECT_FALSE(old->work().active());
        EXPECT_EQ(old->work().listenerCount(), 0u);
        g.waitMs(2500);
        EXPECT_FALSE(g.nextShown());
        EXPECT_FALSE(old->finished());
        // the frame shown now still runs its own engine
        EXPECT_EQ(g.engine()->armedTool(), g.engine()->firstTool());
    }
}

// Leaving the horse game mid-praise: the engine's work ends with the stage clip.
TEST(CareStage, LeavingTheGameEndsItsWork) {
    Care g;
    auto old = g.enterStage(Care::FRAME16, 6);
    g.pick(6);
    old->visiblefun();
    g.root->remove_game1();
    g.ticks(1);
    EXPECT_FALSE(old->work().active());
    EXPECT_EQ(old->work().listenerCount(), 0u);
    EXPECT_FALSE(game::DragManager::isDraging() && game::DragManager::getDragMC() &&
                 game::DragManager::getDragMC()->stage() == nullptr);
    g.waitMs(3000);
    EXPECT_FALSE(old->finished());
}

// The first slide, the praise's end and the next tool of one visit never reach a later visit
// of the same frame.
TEST(CareStage, ASecondVisitStartsAfresh) {
    Care g;
    g.jump(Care::FRAME15);
    g.waitMs(500);
    g.jump(Care::FRAME16);
    g.jump(Care::FRAME15);
    g.waitMs(1200);
    EXPECT_EQ(g.engine()->armedTool(), 0);  // the old first slide did not arm the new panel early
    g.waitMs(1000);
    EXPECT_EQ(g.engine()->armedTool(), 1);
    EXPECT_FALSE(g.nextShown());
}

TEST(CareStage, Tool8ReleaseWatchEndsWithItsToolSoTool9AndNextWork) {
    Care g;
    auto e = g.enterStage(Care::FRAME16, 8);
    ASSERT_EQ(e->armedTool(), 8);
    auto s81 = g.part({"place51", "ear", "place81"}), s82 = g.part({"place51", "ear", "place82"});
    auto loader = g.part({"loader"});
    // Released early: back to the panel, the rubbing kept.
    g.pick(8);
    EXPECT_TRUE(e->watchingTool8Up());
    g.rub(s81, 10);
    int kept = loader->currentFrame();
    EXPECT_GT(kept, 1);
    g.up();
    EXPECT_FALSE(g.part({"obj"})->visible());
    EXPECT_EQ(e->armedTool(), 8);
    EXPECT_EQ(loader->currentFrame(), kept);
    // One spot alone never finishes; both do.
    g.pick(8);
    g.rub(s81, 60);
    EXPECT_EQ(s81->currentFrame(), 20);
    EXPECT_FALSE(e->finished());
    g.rub(s82, 60);
    EXPECT_EQ(s82->currentFrame(), 20);
    EXPECT_FALSE(e->watchingTool8Up());
    EXPECT_FALSE(e->watchingMoves());
    g.waitMs(2000 + 1000 + 100);
    ASSERT_EQ(e->armedTool(), 9);
    g.pick(9);
    auto obj = g.part({"obj"});
    auto p91 = g.part({"place51", "ear", "place91"});
    ASSERT_TRUE(p91);
    g.releaseOver(p91);  // the old watch would take tool 9 out of the hand here
    EXPECT_TRUE(obj->visible());
    EXPECT_TRUE(e->watchingMoves());
    g.rub(p91, 90);
    EXPECT_EQ(p91->currentFrame(), 40);
    EXPECT_FALSE(g.nextShown());
    g.waitMs(2000);
    EXPECT_TRUE(g.nextShown());
    EXPECT_TRUE(e->finished());
    auto p51 = g.part({"place51"});
    EXPECT_EQ(p51->currentFrame(), p51->totalFrames());
}

TEST(CareStage, SprayEmptiesTheHandOnEachCountedReleaseAndNeedsAPickPerSpot) {
    Care g;
    auto e = g.enterStage(Care::FRAME16, 7);
    ASSERT_EQ(e->armedTool(), 7);
    // Released over no unsprayed spot: back to the panel, nothing counted.
    g.pick(7);
    g.releaseOver(g.part({"horse"}));
    EXPECT_FALSE(e->dummy_mc.get());
    EXPECT_EQ(e->armedTool(), 7);
    for (const char* name : {"place72", "place71", "place73"}) {
        SCOPED_TRACE(name);
        auto spot = g.part({"place51", "ear", name});
        g.pick(7);
        g.releaseOver(g.part({"place51", "ear", name, "hit"}));
        EXPECT_EQ(spot->currentFrame(), 2);
        EXPECT_FALSE(e->dummy_mc.get());
        EXPECT_EQ(e->armedTool(), 0);  // comes back only when the spot's animation ends
        g.waitMs(80 * 1000.0 / 30);
        EXPECT_EQ(spot->currentFrame(), 80);
    }
    EXPECT_EQ(e->armedTool(), 0);
    EXPECT_TRUE(g.part({"angle", "dreenbubble"})->visible());
    g.waitMs(2000 + 1000 + 100);
    EXPECT_EQ(e->armedTool(), 8);
}

TEST(CareStage, TapGamePlaysOnOnlyItsOwnTarget) {
    struct Case {
        const char* name;
        bool leave;
    };
    for (Case c : {Case{"stays", false}, Case{"left and back", true}}) {
        SCOPED_TRACE(c.name);
        Care g;
        auto e = g.enterStage(Care::FRAME15, 2);
        auto p21 = g.part({"place21"});
        g.pick(2);
        g.releaseOver(p21);
        g.ticks(60);
        ASSERT_EQ(p21->currentFrame(), game::Symbol138_4135::TAP_WAIT);
        auto game = g.part<game::Symbol3copy9_4138>({"place21", "tapGame"});
        ASSERT_TRUE(game);
        for (int n : {4, 2, 1, 3}) g.down(g.part({"place21", "tapGame", "gm" + std::to_string(n)}));
        EXPECT_EQ(game->clickfun, 4);
        EXPECT_TRUE(game->playOnPending());
        if (c.leave) {
            g.jump(Care::FRAME16);
            g.jump(Care::FRAME15);
            g.waitMs(2100);
            // the new visit's target still waits for its own tool
            EXPECT_EQ(g.part({"place21"})->currentFrame(), 1);
            EXPECT_FALSE(g.part({"angle"})->visible());
        } else {
            g.waitMs(1900);
            EXPECT_EQ(p21->currentFrame(), game::Symbol138_4135::TAP_WAIT);
            g.waitMs(300);
            EXPECT_EQ(p21->currentFrame(), 11);
            EXPECT_TRUE(g.part({"angle", "dreenbubble"})->visible());
        }
    }
}

// At every tool of every stage: taps on the other tools' buttons do nothing; then a skip from
// the tool in hand leaves nothing of the engine running and the next frame playable.
TEST(CareStage, SkipsAtEveryToolAndTapsOutOfOrderLeaveNothingRunning) {
    struct Case {
        int index, tool;
    };
    std::vector<Case> cases;
    for (int t = 1; t <= 4; ++t) cases.push_back({Care::FRAME15, t});
    for (int t = 5; t <= 9; ++t) cases.push_back({Care::FRAME16, t});
    for (int t = 10; t <= 11; ++t) cases.push_back({Care::FRAME17, t});
    for (Case c : cases) {
        SCOPED_TRACE(c.tool);
        Care g;
        auto e = g.enterStage(c.index, c.tool);
        ASSERT_EQ(e->armedTool(), c.tool);
        int partner = c.tool % 2 ? c.tool + 1 : c.tool - 1;
        if (auto other = g.part({"panelm", "item" + std::to_string(partner)})) {
            g.down(other);
            g.stage().pointerUp(0, 0);
            EXPECT_EQ(e->armedTool(), c.tool);
            EXPECT_FALSE(g.part({"obj"})->visible());
        }
        g.pick(c.tool);
        g.rub(g.part({"horse"}), 5);
        g.jump(c.index == Care::FRAME16 ? Care::FRAME17 : Care::FRAME16);
        EXPECT_FALSE(e->work().active());
        EXPECT_EQ(e->work().listenerCount(), 0u);
        EXPECT_FALSE(game::DragManager::isDraging() && game::DragManager::getDragMC().get() &&
                     game::DragManager::getDragMC()->stage() == nullptr);
        // a flood of pointer input on the new frame reaches nothing of the old engine
        for (int i = 0; i < 20; ++i) {
            g.stage().pointerDown(100 + i * 50, 400);
            g.stage().pointerMove(120 + i * 50, 420);
            g.stage().pointerUp(120 + i * 50, 420);
        }
        g.waitMs(4500);
        EXPECT_FALSE(g.nextShown());
        EXPECT_EQ(g.engine()->armedTool(), g.engine()->firstTool());
    }
}

TEST(CareStage, HintBoxShowsOneHintAtATime) {
    Care g;
    auto e = g.enterStage(Care::FRAME15, 3);
    auto box = g.part({"hinbox"});
    EXPECT_FALSE(box->visible());
    g.pick(3);
    g.stage().pointerUp(0, 0);
    ASSERT_TRUE(box->visible());
    g.down(box);
    EXPECT_EQ(box->currentFrame(), 5);
    EXPECT_FALSE(g.part({"hinbox", "play_bt"})->visible());
    g.waitMs(1000);
    g.down(box);  // ignored while the hint shows
    g.waitMs(1050);
    EXPECT_EQ(box->currentFrame(), 1);
    EXPECT_TRUE(g.part({"hinbox", "play_bt"})->visible());
}

}  // namespace

namespace {

// The horse takes its idle pose only while the timer runs with the root's flag at 1: armed
// on stages 1 and 2, in use on stage 3; every pick puts it back on its still frame.
TEST(CareStage, IdleTimerFollowsTheSwitchesOfEachStage) {
    struct Case {
        int index;
        bool idleWhileArmed;
    };
    for (Case c : {Case{Care::FRAME15, true}, Case{Care::FRAME16, true}, Case{Care::FRAME17, false}}) {
        SCOPED_TRACE(c.index);
        Care g;
        auto e = g.enterStage(c.index);
        auto pet = g.part({"horse", "pet"});
        auto timer = g.part({"ani01"});
        EXPECT_EQ(g.root->get("stayval1").toInt(), c.idleWhileArmed ? 1 : 0);
        g.ticks(game::anim001_4240::LAST + 2);
        EXPECT_EQ(pet->currentFrame(), c.idleWhileArmed ? 2 : 1);
        EXPECT_EQ(timer->isPlaying(), c.idleWhileArmed);
        g.pick(e->firstTool());
        EXPECT_EQ(pet->currentFrame(), 1);
        EXPECT_EQ(g.root->get("stayval1").toInt(), c.idleWhileArmed ? 0 : 1);
        g.ticks(game::anim001_4240::LAST + 2);
        EXPECT_EQ(pet->currentFrame(), c.idleWhileArmed ? 1 : 2);
    }
}

}  // namespace
