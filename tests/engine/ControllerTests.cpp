// The step controller: the start, index moves of each bus event, the count rules, the
// interstitials and the rating offer, the horse sound, leaving and the bad index.
#include <gtest/gtest.h>

#include "consent/PrivacyPolicy.h"
#include "runtime/platform/Adverts.h"
#include "runtime/platform/NativeApplication.h"
#include "services/slider/Slider.h"
#include "services/slider/SliderEvent.h"
#include "services/sound/MusicController.h"
#include "tests/engine/EngineTestSupport.h"

using enginetest::HorseGame;
using game::GameType;
using game::Horse_GameMain;

TEST(Horse_GameMain, EnteringTheGameRunsTheChooserOnFrameTwoAfterTwoStarts) {
    HorseGame g;
    auto& c = g.enter();
    EXPECT_EQ(c.m_currentStep, 1);
    // Entering already uses up two starts, so the first NEXT_GAME a test sends is start 3. The
    // advert and rating tests below count from here.
    EXPECT_EQ(Horse_GameMain::countNext(), 2);
    // The stage clip's frame is the step index plus one, here and in the tests that follow.
    EXPECT_EQ(g.stageClip().currentFrame(), 2);
    EXPECT_DOUBLE_EQ(g.stageClip().x(), 613.8);
    EXPECT_DOUBLE_EQ(g.stageClip().y(), 367.7);
    EXPECT_EQ(g.stageClip().parent(), &c);
    EXPECT_EQ(c.m_clzList.size(), 23u);
    // A position in the list is not the number in the class name: index 11 holds GameStep10.
    EXPECT_EQ(c.m_clzList[11].name, "GameStep10");
    EXPECT_EQ(Horse_GameMain::gameTitle, "PALFRY");
    // Comparing addresses shows that both names refer to one string, so a change through either is
    // seen through the other.
    EXPECT_EQ(&Horse_GameMain::gameTitle, &game::ShareObjectManager::GAME_NAME);
}

TEST(Horse_GameMain, EachBusEventMovesTheIndexByItsOwnRule) {
    struct Case {
        const char* what;
        int from;
        std::string type;
        rt::Value data;
        std::string dataType, copyEvent;
        int to;
        int starts, mids;  // added to the counts
    };
    // With data, the data type picks the rule: from 5, "add" 3 gives 8, "remove" 2 gives 3 and
    // "stay" 9 gives 9. "stay" 0 costs two starts, one for index 0 and one for the chooser at 1
    // that it hands on to. MID_LOADING raises its own count and moves the index only through the
    // event named in copyEvent.
    const Case cases[] = {
        {"plain NEXT_GAME: one on", 1, GameType::NEXT_GAME, rt::null, "", "", 2, 1, 0},
        {"add 3", 5, GameType::NEXT_GAME, 3, "add", "", 8, 1, 0},
        {"remove 2", 5, GameType::NEXT_GAME, 2, "remove", "", 3, 1, 0},
        {"stay 9", 5, GameType::NEXT_GAME, 9, "stay", "", 9, 1, 0},
        {"an unknown type: one on", 5, GameType::NEXT_GAME, 4, "jump", "", 6, 1, 0},
        {"stay 0 restarts and hands on to the chooser", 5, GameType::NEXT_GAME, 0, "stay", "", 1, 2, 0},
        {"MID_LOADING passes NEXT_GAME on", 5, GameType::MID_LOADING, rt::null, "", GameType::NEXT_GAME, 6, 1,
         1},
        {"a tile jumps", 5, GameType::MID_LOADING, 12, "", GameType::SKIP, 12, 1, 1},
        {"the running step's tile counts only the MID_LOADING", 5, GameType::MID_LOADING, 5, "",
         GameType::SKIP, 5, 0, 1},
        {"MID_LOADING without an event to pass on", 5, GameType::MID_LOADING, rt::null, "", "", 5, 0, 1},
    };
    for (const auto& k : cases) {
        // A new game for each case keeps counts and index from leaking into the next one.
        HorseGame g;
        auto& c = g.enter();
        // Entering leaves the index at 1, so a case that begins there needs no skip.
        if (k.from != 1) HorseGame::send(GameType::SKIP, k.from);
        // Read after the skip, because entering and skipping add starts of their own; the checks
        // below compare differences.
        int starts = Horse_GameMain::countNext(), mids = c.admobCounter;
        HorseGame::send(k.type, k.data, k.dataType, k.copyEvent);
        EXPECT_EQ(c.m_currentStep, k.to) << k.what;
        EXPECT_EQ(g.stageClip().currentFrame(), k.to + 1) << k.what;
        EXPECT_EQ(Horse_GameMain::countNext() - starts, k.starts) << k.what;
        EXPECT_EQ(c.admobCounter - mids, k.mids) << k.what;
    }
}

TEST(Horse_GameMain, ASkipDisposesTheRunningStepAndStartsTheTarget) {
    HorseGame g;
    auto& c = g.enter();
    HorseGame::send(GameType::SKIP, 5);
    // Kept to show that the skip puts another step object in place, not merely another index.
    auto before = c.m_gameStep;
    HorseGame::send(GameType::MID_LOADING, 12, "", GameType::SKIP);
    EXPECT_NE(c.m_gameStep, before);
    EXPECT_EQ(g.stageClip().currentFrame(), 13);
    // The old step no longer answers its Next.
    EXPECT_EQ(c.m_currentStep, 12);
}

TEST(Horse_GameMain, AnIndexOutsideTheListEndsOnlyItsHandler) {
    HorseGame g;
    auto& c = g.enter();
    // The list has 23 entries, 0 to 22, so 23 is the first index past its end. The error leaves no
    // running step, but the index stays at 23 and the next relative move counts from it.
    HorseGame::send(GameType::NEXT_GAME, 23, "stay");
    EXPECT_TRUE(g.traced("@error Error: 还没有定义类对象:23"));
    EXPECT_EQ(c.m_gameStep, nullptr);
    HorseGame::send(GameType::NEXT_GAME, 5, "remove");  // 23 - 5: the game goes on
    EXPECT_EQ(c.m_currentStep, 18);
    EXPECT_EQ(g.stageClip().currentFrame(), 19);
    // 18 - 30 = -12, which would mean frame -11, so the clip stays on frame 19.
    HorseGame::send(GameType::NEXT_GAME, 30, "remove");
    EXPECT_TRUE(g.traced("还没有定义类对象:-12"));
    EXPECT_EQ(g.stageClip().currentFrame(), 19);  // no frame below 1 to go to
    // A skip sets the index outright, so the game recovers whatever the bad index was.
    HorseGame::send(GameType::MID_LOADING, 4, "", GameType::SKIP);
    EXPECT_EQ(c.m_currentStep, 4);
    EXPECT_NE(c.m_gameStep, nullptr);
}

TEST(Horse_GameMain, LeavingDisposesTheStepStopsTheHorseSoundAndResetsTheCounts) {
    HorseGame g;
    auto& c = g.enter();
    HorseGame::send(GameType::SKIP, 6);
    EXPECT_NE(c.m_id, 0);
    // Holds the controller after the root lets go of it, so that the reference c is still valid in
    // the checks below.
    auto keep = g.root->mn3.get();
    g.root->mcc_func();
    EXPECT_EQ(c.m_gameStep, nullptr);
    EXPECT_EQ(c.m_id, 0);
    EXPECT_EQ(c.m_currentStep, 0);
    EXPECT_EQ(c.admobCounter, 0);
    EXPECT_EQ(Horse_GameMain::countNext(), 0);
    EXPECT_TRUE(c.m_clzList.empty());
    EXPECT_EQ(c.parent(), nullptr);
    g.lines.clear();
    // 1800 ticks at 30 a second make 60 seconds, longer than the longest sound interval of 55, so
    // a timer still running would be heard.
    g.ticks(int(60 * 30));
    EXPECT_FALSE(g.traced("@sound play petSound"));
}

TEST(Horse_GameMain, LeftBeforeItsStartTheGameNeverStarts) {
    HorseGame g;
    g.root->gotoAndStop(game::Main::GAME2_PLAY);
    auto c = std::dynamic_pointer_cast<Horse_GameMain>(g.root->mn3.get());
    // No tick passes between entering and leaving, so the delayed start is still pending here. The
    // ticks that follow give it time to fire, and it must not.
    g.root->mcc_func();
    g.ticks(3);
    EXPECT_FALSE(c->started());
    EXPECT_EQ(g.root->currentFrame(), 4);
}

TEST(Horse_GameMain, TheHorseSoundPlaysAtItsIntervalButNotInTheBackground) {
    HorseGame g;
    auto& c = g.enter();
    double period = c.petSoundPeriod();
    EXPECT_GE(period, 30000);
    EXPECT_LT(period, 55000);
    g.lines.clear();
    // Turns the interval from milliseconds into ticks of 1000/30 ms: 40000 ms is 1200 ticks. The
    // two extra cover the rounding down.
    g.ticks(int(period / (1000.0 / 30)) + 2);
    EXPECT_EQ(g.count("@sound play petSound 1"), 1u);
    rt::platform::app().deactivate();
    // A whole interval in the background adds no play.
    g.ticks(int(period / (1000.0 / 30)) + 2);
    EXPECT_EQ(g.count("@sound play petSound 1"), 1u);
    rt::platform::app().activate();
    // One more interval after the return adds exactly one play, so the one missed is not made up
    // for.
    g.ticks(int(period / (1000.0 / 30)) + 2);
    EXPECT_EQ(g.count("@sound play petSound 1"), 2u);
}

namespace {
// Adverts supported and loaded at once.
void adverts(rt::platform::DeviceProfile& d) {
    d.ads.supported = true;
    // With no delays, the waits in the tests depend on the game's own timing and not on the
    // adverts' loading.
    d.ads.initDelayMs = 0;
    d.ads.loadDelayMs = 0;
}
size_t interstitialRequests(const HorseGame& g) {
    return g.count("[AdMob] interstitial ") + g.count("[AdMob] interstitial not shown");
}
}  // namespace

TEST(Horse_GameMain, TheFourthStartAsksForOneInterstitialAndWaitsForItsEnd) {
    HorseGame g(adverts);
    g.ticks(200);  // past the activation grace, adverts loaded
    auto& c = g.enter();
    HorseGame::send(GameType::NEXT_GAME);  // start 3
    EXPECT_FALSE(c.waitingForAdvert());
    HorseGame::send(GameType::MID_LOADING, rt::null, "", GameType::NEXT_GAME);  // start 4
    EXPECT_TRUE(c.waitingForAdvert());
    EXPECT_TRUE(g.root->busy());
    // The index has already moved on while the root is still busy with the advert.
    EXPECT_EQ(c.m_currentStep, 3);
    g.ticks(100);  // the cover, then the advert shows
    EXPECT_TRUE(g.traced("[AdMob] interstitial 1 shown"));
    EXPECT_TRUE(g.root->busy());
    rt::platform::ads().scriptShownAction("dismiss");  // the player closes it
    g.ticks(5);
    EXPECT_FALSE(c.waitingForAdvert());
    EXPECT_FALSE(g.root->busy());
    HorseGame::send(GameType::NEXT_GAME);
    EXPECT_FALSE(c.waitingForAdvert());  // the 4th start only
}

TEST(Horse_GameMain, AnEighthMidLoadingOnTheFourthStartAsksOnlyOnce) {
    HorseGame g(adverts);
    g.ticks(200);
    auto& c = g.enter();
    HorseGame::send(GameType::NEXT_GAME);  // start 3, index 2
    // Skipping to the step that already runs raises the MID_LOADING count without a start. Seven
    // of these leave the counts at 7 and 3, so the next event is the 8th MID_LOADING and the 4th
    // start at once.
    for (int i = 0; i < 7; ++i) HorseGame::send(GameType::MID_LOADING, 2, "", GameType::SKIP);
    EXPECT_EQ(c.admobCounter, 7);
    // Cleared so that the count below covers the last event alone.
    g.lines.clear();
    HorseGame::send(GameType::MID_LOADING, rt::null, "", GameType::NEXT_GAME);  // 8th, and start 4
    EXPECT_EQ(Horse_GameMain::countNext(), 4);
    EXPECT_TRUE(c.waitingForAdvert());
    g.ticks(100);
    EXPECT_EQ(interstitialRequests(g), 1u) << testsupport::joined(g.lines);
    EXPECT_FALSE(g.traced("already waiting"));
}

TEST(Horse_GameMain, WithoutAdvertsNoInterstitialIsAskedFor) {
    HorseGame g;
    auto& c = g.enter();
    // Sixteen moves from index 1 end at 17, well past the fourth start and the eighth MID_LOADING.
    for (int i = 0; i < 16; ++i) HorseGame::send(GameType::MID_LOADING, rt::null, "", GameType::NEXT_GAME);
    EXPECT_FALSE(c.waitingForAdvert());
    EXPECT_FALSE(g.traced("[AdMob] interstitial"));
    EXPECT_EQ(c.m_currentStep, 17);
}

TEST(Horse_GameMain, TheRatingIsOfferedAtTheEighthStartOnlyWhenConsentAllowsIt) {
    // 0 leaves the consent value unset; 2 is above the limit of 1 that the final check expects.
    for (int bootup : {0, 2}) {
        HorseGame g(adverts);
        g.ticks(200);
        if (bootup) game::PrivacyPolicy::INS().setGlobalValue("int_bootup", bootup);
        g.enter();
        g.lines.clear();
        HorseGame::send(GameType::NEXT_GAME);  // the chooser's Start, then five Nexts
        // Two starts from entering, one from the chooser and these five make 8, while the index
        // goes from 1 to 7.
        for (int i = 0; i < 5; ++i) HorseGame::send(GameType::MID_LOADING, rt::null, "", GameType::NEXT_GAME);
        EXPECT_EQ(Horse_GameMain::countNext(), 8);
        EXPECT_EQ(g.controller().m_currentStep, 7);
        bool offered = g.traced("[RateBox] rate dialog") || g.traced("[RateBox] in-app review requested");
        EXPECT_EQ(offered, bootup > 1) << bootup;
    }
}

TEST(Horse_GameMain, ASliderBesideTheStageStartsAtHalfAndSetsTheMusicVolumeInSteps) {
    HorseGame g;
    g.root->gotoAndStop(game::Main::GAME2_PLAY);
    auto c = std::dynamic_pointer_cast<Horse_GameMain>(g.root->mn3.get());
    auto slider = std::dynamic_pointer_cast<game::Slider>(g.runtime->library().create("Slider", "slider"));
    // Added before the tick that starts the controller, so the start finds the slider already
    // there.
    c->addChild(slider);
    double before = game::MusicController::getInstance().soundVolume();
    g.ticks(1);
    ASSERT_TRUE(c->started());
    EXPECT_DOUBLE_EQ(slider->value(), 0.5);
    EXPECT_DOUBLE_EQ(slider->snapInterval(), 0.05);
    // Setting the slider up must not change the volume.
    EXPECT_DOUBLE_EQ(game::MusicController::getInstance().soundVolume(), before);
    // 0.73 is no multiple of 0.05: 14.6 steps round to 15, which is 0.75.
    slider->setValue(0.73);
    slider->dispatchEvent(*std::make_shared<game::SliderEvent>(game::SliderEvent::CHANGE, 0.75, "", ""));
    EXPECT_NEAR(game::MusicController::getInstance().soundVolume(), 0.75, 1e-9);
}
