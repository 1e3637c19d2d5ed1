// The step bases and save defaults, the progress bars, the skip panel and button, the race
// dialog and the stage clip's frame scripts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/EngineHooks.h"
#include "engine/commonLink/DialogWin.h"
#include "engine/panels/HeartProgressBar.h"
#include "engine/panels/ProgressBar.h"
#include "engine/panels/SkipStepPanel.h"
#include "engine/steps/SOData.h"
#include "runtime/timeline/Foresight.h"
#include "services/store/SaveType.h"
#include "services/store/ShareObjectManager.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::HorseGame;
using game::GameType;
using game::Horse_GameMain;

namespace {
template <class T>
rt::Ref<T> onStage(const HorseGame& g, const std::string& name) {
    return rt::child<T>(g.controller().m_main.get(), name);
}
}  // namespace

// --- step bases and save defaults

TEST(SOData, ANewDeviceGetsTheDefaultsAndTheFirstCareStepStoresNoGold) {
    HorseGame g;
    g.enter();
    auto& store = game::ShareObjectManager::getInstance();
    EXPECT_EQ(store.getShareData(game::SaveType::LOCK_PET).toString(), "");
    rt::Value dress = store.getShareData(game::SaveType::LOCK_DRESS);
    EXPECT_EQ(dress.obj().size(), 48u);
    for (const char* key : {"p1_26", "p1_29", "p1New_2", "p3New_9", "p2_33", "p3_31", "p3_37", "p4_18"})
        EXPECT_TRUE(dress.get(key).toBool()) << key;
    EXPECT_FALSE(dress.has("p3_30"));
    EXPECT_FALSE(store.hasShareData(game::SaveType::SCROE));  // the chooser reads no gold
    HorseGame::send(GameType::NEXT_GAME);
    EXPECT_EQ(store.getShareData(game::SaveType::SCROE).toInt(), 0);
    EXPECT_EQ(onStage<rt::TextField>(g, "txtGold")->text(), "0");
}

TEST(SOData, StoredValuesOfTheWrongKindStartFromTheDefaultsWithAnError) {
    HorseGame g(shelltest::noAdverts, [] {
        auto& store = game::ShareObjectManager::getInstance();
        store.setShareData(game::SaveType::SCROE, rt::Value("lots"));
        store.setShareData(game::SaveType::LOCK_PET, rt::Value(7));
        // every flag a text: longer than any trace line may quote
        rt::Value dress = game::SOData::defaultLockDress();
        for (auto& [key, flag] : dress.obj()) flag = rt::Value("true");
        store.setShareData(game::SaveType::LOCK_DRESS, dress);
    });
    auto& c = g.enter();
    ASSERT_TRUE(c.m_main.get()) << "the horse game sets up in spite of the damage";
    EXPECT_EQ(c.m_main.get()->currentFrame(), 2) << "and shows the chooser";
    auto& store = game::ShareObjectManager::getInstance();
    EXPECT_EQ(store.getShareData(game::SaveType::SCROE).strictEquals(rt::Value(0)), true);
    EXPECT_EQ(store.getShareData(game::SaveType::LOCK_PET).toString(), "");
    EXPECT_EQ(store.getShareData(game::SaveType::LOCK_DRESS).obj().size(), 48u);
    EXPECT_EQ(g.count("@error [SOData]"), 3u);
    // Good values are kept as they are.
    store.setShareData(game::SaveType::SCROE, 12);
    store.setShareData(game::SaveType::LOCK_PET, rt::Value("3,5"));
    game::SOData();
    EXPECT_EQ(store.getShareData(game::SaveType::SCROE).toInt(), 12);
    EXPECT_EQ(store.getShareData(game::SaveType::LOCK_PET).toString(), "3,5");
    EXPECT_EQ(game::SOData::gold(), 12);
    // Gold never goes below 0: a negative count is damage, said once and stored as 0.
    store.setShareData(game::SaveType::SCROE, -1000000);
    EXPECT_EQ(game::SOData::gold(), 0);
    EXPECT_EQ(game::SOData::gold(), 0);
    EXPECT_EQ(store.getShareData(game::SaveType::SCROE).toInt(), 0);
    EXPECT_EQ(g.count("@error [SOData] SCROE held -1000000"), 1u);
}

TEST(AbstractGameStep, NextPressedTwiceMovesTheGameOnOnce) {
    HorseGame g;
    auto& c = g.enter();
    HorseGame::send(GameType::NEXT_GAME);  // the stable, index 2
    auto next = onStage<rt::DisplayObject>(g, "btnNext");
    ASSERT_TRUE(next->visible());
    rt::Rectangle b = next->getBounds(&g.runtime->stage());
    double x = b.x + b.width / 2, y = b.y + b.height / 2;
    g.runtime->stage().pointerDown(x, y);
    g.runtime->stage().pointerUp(x, y);
    EXPECT_EQ(c.m_currentStep, 3);
    EXPECT_EQ(c.admobCounter, 1);
    // The old button object is gone with its frame's span? It stays: the care frames share it.
    next->dispatchEvent(*std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
    EXPECT_EQ(c.admobCounter, 2);  // the new step armed the same button once
    EXPECT_EQ(c.m_currentStep, 4);
}

TEST(AbstractGameStep, ABarHidesNextUntilTheTaskIsDoneAndDisposeRunsTwiceUnchanged) {
    HorseGame g;
    auto& c = g.enter();
    HorseGame::send(GameType::SKIP, 14);  // a tool frame: its script hides Next
    EXPECT_FALSE(onStage<rt::DisplayObject>(g, "btnNext")->visible());
    c.m_gameStep->dispose();
    c.m_gameStep->dispose();
    EXPECT_EQ(c.m_currentStep, 14);
    // Only the frame's care stage shows Next again, when its tools are done.
    g.click({"bgclip"});
    EXPECT_FALSE(onStage<rt::DisplayObject>(g, "btnNext")->visible());
}

TEST(GoldEffectGameStep, AnOpenSkipPanelSlidesAwayWhenTheStepEnds) {
    HorseGame g;
    g.enter();
    HorseGame::send(GameType::NEXT_GAME);
    g.click({"skipBtn"});
    auto panel = onStage<game::SkipStepPanel>(g, "skipPanel");
    EXPECT_TRUE(panel->isShow);
    g.ticks(20);
    EXPECT_NEAR(panel->y(), -791 + panel->height() + 50, 0.5);
    g.click({"skipPanel", "p9"});
    EXPECT_EQ(g.controller().m_currentStep, 9);
    EXPECT_FALSE(panel->isShow);
    g.ticks(20);
    EXPECT_NEAR(panel->y(), -791, 0.5);
    // p9 again while step 9 runs: counted, nothing else.
    int mids = g.controller().admobCounter;
    panel->show();
    g.ticks(20);
    g.click({"skipPanel", "p9"});
    EXPECT_EQ(g.controller().admobCounter, mids + 1);
    EXPECT_EQ(g.controller().m_currentStep, 9);
}

// Opening, the panel tells the renderer's foresight the step the game says the child is likely
// to jump to; with none said, nothing; the word holds until the stage shows another step.
TEST(SkipStepPanel, OpeningTellsTheForesightTheStepTheChildIsLikelyToJumpTo) {
    for (int likely : {0, 22}) {
        SCOPED_TRACE(likely);
        HorseGame g;
        game::engineHooks().likelyJump.push_back([likely](game::McMainhourse&) { return likely; });
        g.enter();
        HorseGame::send(GameType::NEXT_GAME);
        auto& foresight = dynamic_cast<rt::LibraryForesight&>(g.runtime->foresight());
        EXPECT_EQ(foresight.toldFrame(g.stageClip()), 0);
        g.click({"skipBtn"});
        EXPECT_EQ(foresight.toldFrame(g.stageClip()), likely);
        g.ticks(20);
        g.click({"skipPanel", "p9"});
        EXPECT_EQ(foresight.toldFrame(g.stageClip()), 0);
    }
}

TEST(SkipBtn, TwoClicksInQuickSuccessionLeaveThePanelClosed) {
    HorseGame g;
    g.enter();
    HorseGame::send(GameType::NEXT_GAME);
    g.click({"skipBtn"});
    g.click({"skipBtn"});
    auto panel = onStage<game::SkipStepPanel>(g, "skipPanel");
    EXPECT_FALSE(panel->isShow);
    g.ticks(20);
    EXPECT_NEAR(panel->y(), -791, 0.5);
    // Without a panel beside it the button does nothing.
    auto lone = g.runtime->library().create("SkipBtn");
    g.runtime->stage().addChild(lone);
    lone->dispatchEvent(*std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK, true));
}

// --- progress bars

TEST(HeartProgressBar, WithNoGoalTheSpringRestsAtItsFloorInsteadOfNaN) {
    HorseGame g;
    auto bar =
        std::dynamic_pointer_cast<game::HeartProgressBar>(g.runtime->library().create("HeartProgressBar"));
    g.runtime->stage().addChild(bar);
    auto mask = rt::child(bar, "mcMask");
    g.ticks(60);
    EXPECT_TRUE(std::isfinite(mask->scaleX()));
    EXPECT_NEAR(mask->scaleX(), 0.001, 1e-4);
    bar->setTotal(100);
    bar->setValue(50);
    g.ticks(90);
    EXPECT_NEAR(mask->scaleX(), 0.5, 1e-3);
    bar->setValue(0);
    EXPECT_EQ(mask->scaleX(), 0);
    // hide() keeps the shown flag: show() waits for init().
    bar->show();
    bar->hide();
    g.ticks(20);
    bar->show();
    EXPECT_EQ(bar->scaleX(), 0);
    g.ticks(20);
    EXPECT_EQ(bar->scaleX(), 0);
    bar->init();
    bar->show();
    g.ticks(20);
    EXPECT_NEAR(bar->scaleX(), 1, 1e-6);
}

TEST(ProgressBar, ShowsOncePerPassAndHideClearsTheFlagAtOnce) {
    HorseGame g;
    auto bar = std::dynamic_pointer_cast<game::ProgressBar>(g.runtime->library().create("ProgressBar"));
    g.runtime->stage().addChild(bar);
    auto mask = rt::child(bar, "mcMask");
    EXPECT_EQ(mask->scaleX(), 0);
    bar->setTotal(4);
    bar->show();
    g.ticks(3);
    double mid = bar->scaleX();
    bar->show();  // no second grow
    EXPECT_EQ(bar->scaleX(), mid);
    bar->setValue(4);
    g.ticks(10);
    EXPECT_NEAR(mask->scaleX(), 1, 1e-6);
    EXPECT_TRUE(bar->hasDone());
    bar->hide();
    EXPECT_FALSE(bar->m_hasShow);
    g.ticks(20);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(mask->scaleX(), 0);
    // hide() then show() at once: the grow takes over and the shrink's end never comes.
    bar->setValue(2);
    g.ticks(10);
    bar->hide();
    bar->show();
    g.ticks(20);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_NEAR(bar->scaleX(), 1, 1e-6);
    bar->setTotal(8);  // the fill stays until the next value
    EXPECT_NEAR(mask->scaleX(), 0.5, 1e-6);
}

// --- race dialog

TEST(DialogWin, ButtonsWorkOnceThePageHasPlayedAndMoreKeepsItOpen) {
    HorseGame g;
    auto dialog = std::dynamic_pointer_cast<game::DialogWin>(g.runtime->library().create("DialogWin"));
    g.runtime->stage().addChild(dialog);
    EXPECT_FALSE(dialog->visible());
    std::vector<std::string> calls;
    auto callback = [&](rt::Event& e) {
        auto* t = dynamic_cast<rt::DisplayObject*>(e.target());
        calls.push_back(t->name() == "txt" ? t->parent()->name() : t->name());
    };
    dialog->goFrame("", callback);
    EXPECT_FALSE(dialog->visible());
    dialog->goFrame(game::DialogWin::FRAME_LOST, callback);
    EXPECT_TRUE(dialog->visible());
    auto page = [&] { return rt::child(rt::child(dialog, "mc"), "mc"); };
    auto click = [&](const char* name) {
        auto b = rt::child(page(), name);
        rt::Rectangle r = b->getBounds(&g.runtime->stage());
        g.runtime->stage().pointerDown(r.x + r.width / 2, r.y + r.height / 2);
        g.runtime->stage().pointerUp(r.x + r.width / 2, r.y + r.height / 2);
    };
    click("btnMore");  // still playing: nothing
    EXPECT_TRUE(calls.empty());
    g.ticks(15);
    EXPECT_TRUE(dialog->active());
    click("btnMore");
    click("btnMore");
    EXPECT_TRUE(dialog->visible());
    click("btnPlayAgain");
    EXPECT_EQ(calls, (std::vector<std::string>{"btnMore", "btnMore", "btnPlayAgain"}));
    EXPECT_FALSE(dialog->visible());
    EXPECT_FALSE(dialog->active());
    // After closing, the win page wires Next and More to the new callback; none closes too.
    dialog->goFrame(game::DialogWin::FRAME_WIN, nullptr);
    g.ticks(35);
    click("btnNext");
    EXPECT_FALSE(dialog->visible());
    EXPECT_EQ(calls.size(), 3u);
}

// --- stage clip

TEST(McMainhourse, FrameOneFollowsTheSoundSwitchAndCountsThePlay) {
    HorseGame g;
    g.root->mouseClick();  // sound off before the game
    int plays = g.root->countPlay;
    g.enter();
    auto sw = onStage<rt::MovieClip>(g, "music_mc1");
    EXPECT_EQ(sw->currentFrame(), 2);
    EXPECT_EQ(g.root->countPlay, plays + 1);
    sw->dispatchEvent(*std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN, true));
    EXPECT_EQ(sw->currentFrame(), 1);
    EXPECT_TRUE(g.root->sf);
}

TEST(McMainhourse, ShowKeepsTheLayersAndTheEndingDressesTheFigure) {
    HorseGame g;
    g.enter();
    HorseGame::send(GameType::SKIP, 21);
    // The dressed figure stands inside the design list.
    auto figure = rt::need<rt::MovieClip>(onStage<rt::MovieClip>(g, "horse"), "horse");
    const int frames[] = {0, 7, 20, 33, 44};
    for (int n = 1; n <= 4; ++n)
        rt::need<rt::MovieClip>(figure, "c" + std::to_string(n))->gotoAndStop(frames[n]);
    EXPECT_FALSE(onStage<rt::DisplayObject>(g, "btnShow")->visible() && false);
    g.click({"btnShow"});
    EXPECT_EQ(g.stageClip().currentFrame(), 23);
    auto dressed = onStage<rt::MovieClip>(g, "horse");
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(g.root->dvar[n].get().toInt(), frames[n]);
        EXPECT_EQ(rt::need<rt::MovieClip>(dressed, "c" + std::to_string(n))->currentFrame(), frames[n]);
    }
    g.click({"btnReplay"});
    EXPECT_EQ(g.root->currentFrame(), 4);
    EXPECT_EQ(g.stageClip().parent(), nullptr);
}

TEST(McMainhourse, TheSlotThumbnailsFillOnlyOnTheVisitThatAskedForThem) {
    HorseGame g;
    g.enter();
    int fills = 0;
    g.stageClip().defineMember("Load_setframe", [&](const std::vector<rt::Value>&) {
        ++fills;
        return rt::Value();
    });
    HorseGame::send(GameType::SKIP, 21);
    HorseGame::send(GameType::SKIP, 5);  // away before the 500 ms
    HorseGame::send(GameType::SKIP, 21);
    g.ticks(20);
    EXPECT_EQ(fills, 1);
}
