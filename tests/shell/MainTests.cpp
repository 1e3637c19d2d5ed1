// The root clip as other folders and scripts see it: its members by name, the start-up order,
// the registration point for the horse game and the care games, and the faults it mends.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>

#include "consent/BootUp.h"
#include "device/NNetwork.h"
#include "runtime/media/Sound.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/text/TextField.h"
#include "sdk/OrbTally.h"
#include "shell/MainHooks.h"
#include "shell/ScreenClips.h"
#include "tests/shell/ShellTestSupport.h"

using shelltest::Game;

namespace {

constexpr int kTitle = 3, kLevelPage = 4, kPerson = 5, kHorse = 6, kPersonCare = 8, kHorseGame = 11;

// Plays the start-up to the title.
void toTitle(Game& g) {
    ASSERT_TRUE(g.until(kTitle)) << "no title after the start-up";
}

}  // namespace

TEST(MainContext, EveryMemberOfTheContextIsReachableByName) {
    Game g;
    g.ticks(1);
    auto& root = *g.root;
    for (const char* object : {"adMob", "rateBox", "leaveui", "LOC"})
        EXPECT_TRUE(root.get(object).isRef()) << object;
    for (const char* op : {"locTx",
                           "activateSound",
                           "btnLinkHandler",
                           "mouseClick",
                           "remove_game1",
                           "remove_game4",
                           "playSound",
                           "commonSnd",
                           "stopCommon",
                           "sound_fun",
                           "startFirebase",
                           "orbMoreAppsClicked",
                           "orbBannerClicked",
                           "orbInterstitialsClicked",
                           "orbInterstitialsDisplayed",
                           "orbInterstitialsDismissed",
                           "orbMoreAppsDismissed",
                           "backfun",
                           "backfun2",
                           "addfun",
                           "initB",
                           "wearItem1",
                           "mcc_func"})
        EXPECT_TRUE(root.hasCallable(op)) << op;
    for (const char* field : {"preloaderActive", "orbtallyInterstitial", "countPlay", "muteActive", "mn3",
                              "dvar1", "dvar4", "OrbTallyOutClick", "interstitialSkip", "delaycount"})
        EXPECT_TRUE(root.hasMember(field)) << field;
    EXPECT_TRUE(root.placed("bar_content"));

    // One value, whoever writes it: C++ fields, other folders' set(), scripts' getProperty.
    root.set("countPlay", 5);
    EXPECT_EQ(root.countPlay.get(), 5);
    root.countPlay = 7;
    rt::Value read;
    ASSERT_TRUE(root.getProperty("countPlay", read));
    EXPECT_EQ(read.toInt(), 7);
    root.set("preloaderActive", 0);
    EXPECT_FALSE(root.busy());
    // Extra values that nothing declares read as undefined.
    EXPECT_TRUE(root.get("stayval1").isUndefined());
}

TEST(MainStartUp, ConsentReachesTheAdvertWrapperBeforeFirebaseAndTheBarWaitsForIt) {
    Game g;
    g.ticks(1);
    auto bar = std::dynamic_pointer_cast<rt::MovieClip>(g.root->placed("bar_content"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->currentFrame(), 2);  // the please-wait page while consent is pending
    EXPECT_FALSE(game::BootUp::instance().isInit());
    EXPECT_EQ(g.root->frameLoaded.get(), 0);
    g.ticks(1);  // the consent description is asked for; no service answers
    EXPECT_FALSE(game::BootUp::instance().isInit());
    g.ticks(1);  // the built-in description ends the popups
    EXPECT_TRUE(game::BootUp::instance().isInit());
    EXPECT_EQ(g.root->frameLoaded.get(), 1);
    auto at = [&](const std::string& part) {
        return std::find_if(g.lines.begin(), g.lines.end(),
                            [&](auto& l) { return l.find(part) != std::string::npos; });
    };
    ASSERT_NE(at("[AdMob] consent acquired"), g.lines.end());
    ASSERT_NE(at("@firebase init"), g.lines.end());
    EXPECT_LT(at("[AdMob] consent acquired"), at("@firebase init"));
    EXPECT_TRUE(g.traced("@crashlytics collection off"));  // the built-in start is a child's
}

TEST(MainStartUp, APausedAppOrAnOpenResumePopupHoldsTheTitleBack) {
    Game g(shelltest::noAdverts);
    g.ticks(160);  // the bar is full
    ASSERT_EQ(g.root->currentFrame(), 1);
    g.root->leaveui->openResume();
    g.ticks(60);
    EXPECT_EQ(g.root->currentFrame(), 1);
    g.root->leaveui->closeResume();
    EXPECT_TRUE(g.until(kTitle, 40));
}

// The title's rating prompt comes once the rater's conditions hold (the second launch, after
// a significant event); the rate-us button shows from the second title entry of a run.
TEST(MainScreens, TheTitleOffersTheRatingAndShowsTheRateUsButtonFromItsSecondEntry) {
    auto dir = testsupport::freshDir("shell-rating");
    {
        Game g({}, {}, dir.string());
        toTitle(g);
        EXPECT_FALSE(g.traced("[RateBox] in-app review requested"));
        EXPECT_FALSE(g.root->placed("rateus_btn")->visible());
        g.root->gotoAndStop(kLevelPage);
        g.root->gotoAndStop(kTitle);  // the replay pass
        EXPECT_EQ(g.root->countPlay.get(), 2);
        EXPECT_TRUE(g.root->placed("rateus_btn")->visible());
    }
    Game g({}, {}, dir.string());
    toTitle(g);
    EXPECT_TRUE(g.traced("[RateBox] in-app review requested"));
    EXPECT_TRUE(g.root->busy());  // the review sheet is expected to take the screen
    EXPECT_EQ(g.root->countPlay.get(), 1);
}

// The input blocker takes every press while it shows; the home button shows it, and the
// level page hides it again.
TEST(MainScreens, TheInputBlockerTakesEveryPressWhileItShows) {
    Game g(shelltest::noAdverts);
    toTitle(g);
    g.root->gotoAndStop(kLevelPage);
    g.root->placed("hide_mc")->setVisible(true);
    g.tap("level1");
    EXPECT_EQ(g.root->currentFrame(), kLevelPage);
    g.root->placed("hide_mc")->setVisible(false);
    g.tap("level1");
    EXPECT_EQ(g.root->currentFrame(), kPerson);
    g.tap("home");
    EXPECT_EQ(g.root->currentFrame(), kLevelPage);
    EXPECT_FALSE(g.root->placed("hide_mc")->visible());
}

// The blocking transition shows the root's blocker from its frame 2 to its frame 11.
TEST(MainScreens, TheBlockingTransitionHoldsTheBlockerWhileItPlays) {
    Game g(shelltest::noAdverts);
    toTitle(g);
    g.root->gotoAndStop(kLevelPage);
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(
        g.runtime->library().create(game::InputBlockTransition::SYMBOL, "blockIn"));
    g.root->addChild(clip);
    g.ticks(2);
    EXPECT_EQ(clip->currentFrame(), 1);
    auto blocker = g.root->placed("hide_mc");
    EXPECT_FALSE(blocker->visible());
    clip->gotoAndPlay(2);
    EXPECT_TRUE(blocker->visible());
    g.ticks(8);
    EXPECT_TRUE(blocker->visible());
    g.ticks(1);  // frame 11
    EXPECT_FALSE(blocker->visible());
    g.ticks(5);
    EXPECT_EQ(clip->currentFrame(), 12);
}

// A slot load re-enters its screen through frame 10: the screen's script and its deferred
// set-up run again.
TEST(MainScreens, TheReEntryPassageRunsTheScreenAnew) {
    Game g(shelltest::noAdverts);
    toTitle(g);
    g.root->gotoAndStop(kPerson);
    g.root->gotoAndStop(kHorse);
    g.ticks(2);
    int later = 0;
    g.root->defineMember("ad_call_aftr1", [&](const std::vector<rt::Value>&) {
        ++later;
        return rt::Value();
    });
    g.root->placed("hide_mc")->setVisible(true);
    g.root->towhere = game::Main::HORSE;
    g.root->gotoAndStop(game::Main::GOTO_PAGE);
    EXPECT_EQ(g.root->currentFrame(), kHorse);
    EXPECT_FALSE(g.root->placed("hide_mc")->visible());  // the frame script ran again
    g.ticks(2);
    EXPECT_EQ(later, 1);  // and its delayed call
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(g.root->placed("ctrl_mc1"))->currentFrame(), 2);
}

// Sounds ----------------------------------------------------------------------------------

// The 34 sound objects, each of its library sound; effects play only while the switch is on,
// the bridge plays only the two names it knows, whatever the switch shows.
TEST(MainSounds, EffectsFollowTheSwitchAndTheBridgeKnowsTwoNames) {
    Game g(shelltest::noAdverts);
    toTitle(g);
    auto& root = *g.root;
    std::vector<std::string> names = {"btnSound", "horse1Sound", "horse2Sound", "horse3Sound", "horse4Sound"};
    for (int n = 1; n <= 11; ++n) names.push_back("voice" + std::to_string(n) + "Sound");
    for (const char* name :
         {"sparkSound", "starSound", "watersound", "soapSound", "towelSound", "btn1Sound", "cleanSound",
          "cutSound", "fixSound", "lipSound", "alarmSound", "alarm1Sound", "combSound", "dusbinSound",
          "spraySound", "hammerSound", "moveSound", "teethSound"})
        names.push_back(name);
    ASSERT_EQ(names.size(), 34u);
    for (const auto& name : names) EXPECT_TRUE(root.get(name).as<rt::Sound>()) << name;

    root.sound_fun();
    EXPECT_TRUE(root.myChannelBtn.get());
    EXPECT_TRUE(g.traced("@sound play btn_sound"));
    root.mouseClick();  // off
    EXPECT_FALSE(root.playEffect(root.spraySound));
    root.sound_fun();
    EXPECT_EQ(g.count("@sound play btn_sound"), 1u);
    struct Case {
        const char* call;
        const char* id;
        const char* traced;  // "" : plays nothing
    } cases[] = {{"playSound", "starmc", "@sound play starmc"},
                 {"playSound", "dsound", ""},
                 {"commonSnd", "timesound", "@sound play timesound"},
                 {"commonSnd", "starmc", ""}};
    for (const auto& c : cases) {
        size_t before = g.lines.size();
        root.call(c.call, {rt::Value(c.id)});
        bool played = false;
        for (size_t i = before; i < g.lines.size(); ++i)
            played = played || g.lines[i].rfind("@sound play", 0) == 0;
        EXPECT_EQ(played, *c.traced != 0) << c.call << " " << c.id;
        if (*c.traced) {
            EXPECT_TRUE(g.traced(c.traced)) << c.id;
        }
    }
    size_t stops = g.count("@sound stop");
    root.stopCommon();
    EXPECT_EQ(g.count("@sound stop"), stops);  // the time sound plays on

    root.mouseClick();  // on again: the music from its beginning, effects again
    EXPECT_TRUE(root.myChannel->playing());
    EXPECT_TRUE(root.playEffect(root.spraySound));
    EXPECT_TRUE(g.traced("@sound play sprays"));
}

// The publisher SDK's events ----------------------------------------------------------------

namespace {
void sdkEvent(const std::string& type) {
    rt::Event e(type);
    game::OrbTally::DISPACHER().dispatchEvent(e);
}
}  // namespace

// The leave dialog made in frame 1 writes its five texts only when a face first opens, in
// the language of then, and both faces at once.
TEST(MainLeave, TheLeaveDialogWritesItsTextsWhenAFaceFirstOpens) {
    Game g(shelltest::noAdverts);
    g.ticks(1);
    auto ui = g.root->leaveui.get();
    ASSERT_TRUE(ui);
    auto text = [&](const char* path) {
        rt::DisplayObject* o = ui.get();
        std::string rest = path;
        for (size_t dot; (dot = rest.find('.')) != std::string::npos; rest = rest.substr(dot + 1))
            o = rt::child(o, rest.substr(0, dot)).get();
        auto tf = rt::child<rt::TextField>(o, rest);
        return tf ? tf->text() : std::string("(no field)");
    };
    const std::pair<const char*, const char*> written[] = {{"resume_ui.resume", "Resume the game"},
                                                           {"resume_ui.leaveui_yes.ok", "OK"},
                                                           {"leave_ui.exit", "Leave the game?"},
                                                           {"leave_ui.leaveui_yes.yes", "YES"},
                                                           {"leave_ui.leaveui_no.no", "NO"}};
    for (auto [path, want] : written) EXPECT_NE(text(path), want) << path;
    ui->openLeave();
    for (auto [path, want] : written) EXPECT_EQ(text(path), want) << path;
    ui->closeLeave();
    ui->openResume();
    for (auto [path, want] : written) EXPECT_EQ(text(path), want) << path;
}

// A tap that sends the user out mutes the game and lets the deactivation pass without the
// resume popup; the return brings the sound back once, or leaves it to an open popup.
TEST(MainSdk, AnOutClickMutesAndTheReturnBringsTheSoundBackOnce) {
    Game g(shelltest::noAdverts);
    g.ticks(1);
    g.ticks(400);  // the title, past the guard timer
    ASSERT_EQ(g.root->currentFrame(), kTitle);
    ASSERT_FALSE(g.root->busy());
    for (const auto* tap : {&game::OrbTally::MOREAPPS_CLICKED, &game::OrbTally::BANNER_CLICKED,
                            &game::OrbTally::INTERSTITIAL_CLICKED}) {
        size_t plays = g.count("@sound play bg_sound");
        sdkEvent(*tap);
        sdkEvent(*tap);  // two taps before the return: one activation handler
        EXPECT_TRUE(g.root->OrbTallyOutClick.get()) << *tap;
        EXPECT_TRUE(g.root->muteActive.get()) << *tap;
        EXPECT_TRUE(g.root->orbtallyInterstitial.get()) << *tap;
        rt::platform::app().deactivate();
        g.ticks(1);
        EXPECT_FALSE(g.root->leaveui->resumeOn) << *tap;           // the page of the SDK was expected
        EXPECT_FALSE(g.root->orbtallyInterstitial.get()) << *tap;  // and that deactivation clears it
        rt::platform::app().activate();
        g.ticks(1);
        EXPECT_FALSE(g.root->OrbTallyOutClick.get()) << *tap;
        EXPECT_FALSE(g.root->muteActive.get()) << *tap;
        EXPECT_EQ(g.count("@sound play bg_sound"), plays + 1) << *tap;
    }

    // With the resume popup open on the return, the popup's close brings the sound back.
    sdkEvent(game::OrbTally::MOREAPPS_CLICKED);
    rt::platform::app().deactivate();
    g.root->leaveui->openResume();
    rt::platform::app().activate();
    g.ticks(1);
    EXPECT_FALSE(g.root->OrbTallyOutClick.get());
    EXPECT_TRUE(g.root->muteActive.get());
    g.root->leaveui->closeResume();
    EXPECT_FALSE(g.root->muteActive.get());

    // The house interstitial: shown, then hidden by its tap, which clears the out-click again.
    sdkEvent(game::OrbTally::INTERSTITIAL_DISPLAYED);
    EXPECT_TRUE(g.root->orbtallyInterstitial.get());
    sdkEvent(game::OrbTally::INTERSTITIAL_CLICKED);
    sdkEvent(game::OrbTally::INTERSTITIAL_DISMISSED);
    EXPECT_FALSE(g.root->OrbTallyOutClick.get());
    EXPECT_FALSE(g.root->orbtallyInterstitial.get());
    rt::platform::app().deactivate();
    g.ticks(1);
    EXPECT_TRUE(g.root->leaveui->resumeOn);  // the store page's deactivation asks to resume
    rt::platform::app().activate();
    g.root->leaveui->closeResume();

    // The panel closed after an out-click brings the sound back at once.
    sdkEvent(game::OrbTally::MOREAPPS_CLICKED);
    sdkEvent(game::OrbTally::MOREAPPS_DISMISSED);
    EXPECT_FALSE(g.root->OrbTallyOutClick.get());
    EXPECT_FALSE(g.root->muteActive.get());
}

// The more-games action: with no connection the no-network dialog instead of the panel.
TEST(MainSdk, MoreGamesOfflineShowsTheNoNetworkDialog) {
    Game g(shelltest::noAdverts);
    toTitle(g);
    rt::platform::network().setReachable(false);
    g.root->btnLinkHandler();
    ASSERT_TRUE(game::NNetwork::INS());
    EXPECT_EQ(game::NNetwork::INS()->dialog()->parent(), &g.runtime->stage());
    EXPECT_FALSE(g.traced("[OrbTally] more games"));
    rt::platform::network().setReachable(true);
    g.root->btnLinkHandler();
    EXPECT_TRUE(g.traced("[OrbTally] more games"));
}

// Faults mended -------------------------------------------------------------------------------

// Two interruptions can overlap (an interstitial and the resume popup); each resumes sound
// when it ends, and the music must come back once, not twice.
TEST(MainFaults, ResumingTwiceLeavesOneMusicChannel) {
    Game g;
    toTitle(g);
    g.root->activateSound(false);
    g.root->activateSound(true);
    auto first = g.root->myChannel.get();
    ASSERT_TRUE(first);
    g.root->activateSound(true);
    auto second = g.root->myChannel.get();
    EXPECT_FALSE(first->playing());
    EXPECT_TRUE(second->playing());
    EXPECT_NE(first, second);
}

TEST(MainFaults, ActivateSoundDoesNothingOnTheBootScreenAndNothingWithTheSwitchOff) {
    Game g(shelltest::noAdverts);
    g.ticks(1);
    g.root->activateSound(false);
    EXPECT_FALSE(g.root->muteActive.get());
    toTitle(g);
    g.root->mouseClick();  // the switch goes off
    ASSERT_FALSE(g.root->sf.get());
    size_t plays = g.count("@sound play bg_sound");
    g.root->activateSound(false);
    g.root->activateSound(true);
    EXPECT_EQ(g.count("@sound play bg_sound"), plays);
    EXPECT_FALSE(g.root->muteActive.get());
}

// A set-up delayed for one screen (the face-care game's 200 ms, the horse care game's 500 ms)
// does nothing once the root has entered another screen.
TEST(MainFaults, DelayedSetUpDoesNothingAfterItsScreenIsGone) {
    Game g(shelltest::noAdverts);
    toTitle(g);
    int calls = 0;
    g.root->defineMember("person_start_fun", [&](const std::vector<rt::Value>&) {
        ++calls;
        return rt::Value();
    });
    g.root->gotoAndStop(game::Main::PERSON_CARE);
    g.ticks(2);
    g.root->gotoAndStop(game::Main::PERSON);  // left before its 200 ms
    g.ticks(12);
    EXPECT_EQ(calls, 0);
    g.root->gotoAndStop(game::Main::PERSON_CARE);
    g.ticks(12);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(g.root->currentFrame(), kPersonCare);
}

TEST(MainFaults, ThePlayCounterStartsAtZeroWithOrWithoutAdverts) {
    for (bool adverts : {true, false}) {
        Game g([&](rt::platform::DeviceProfile& d) { d.ads.supported = adverts; });
        toTitle(g);
        EXPECT_EQ(g.root->countPlay.get(), 1) << "adverts " << adverts;
        EXPECT_EQ(bool(g.root->rateBox.get()), adverts);
    }
}

// FAILED_LOAD answers every kind of advert: a caller waiting for an interstitial takes only
// the answers of its own request.
TEST(MainFaults, EachAdvertCallerTakesOnlyItsOwnAnswer) {
    Game g;
    toTitle(g);
    g.root->playGame();
    ASSERT_TRUE(g.root->titleWaitingForAdvert());
    rt::Event other(game::AdMobAsV3::FAILED_LOAD);
    other.data = game::AdMobAsV3::KIND_REWARDED;
    g.root->adMob->dispatchEvent(other);
    EXPECT_TRUE(g.root->titleWaitingForAdvert());
    EXPECT_EQ(g.root->currentFrame(), kTitle);
    // Its own answer (no interstitial after the cover) leads on to the level page.
    EXPECT_TRUE(g.until(kLevelPage, 300));
    EXPECT_FALSE(g.root->titleWaitingForAdvert());
    EXPECT_FALSE(g.root->adMob->hasEventListener(game::AdMobAsV3::FAILED_LOAD));

    // The toggle's wait is its own too.
    g.root->gotoAndStop(game::Main::PERSON);
    g.root->countPlay = 2;
    g.root->dressUp().ctrlHandler(1);
    ASSERT_TRUE(g.root->dressUp().toggleWaitingForAdvert());
    g.root->adMob->dispatchEvent(other);
    EXPECT_TRUE(g.root->dressUp().toggleWaitingForAdvert());
    EXPECT_TRUE(g.until(kHorse, 300));
    EXPECT_FALSE(g.root->dressUp().toggleWaitingForAdvert());
}

// Bad input ---------------------------------------------------------------------------------

TEST(MainBadInput, DamagedSlotRecordsReadAsEmptyAndTheGameStarts) {
    auto dir = testsupport::freshDir("shell-log2");
    std::string huge = "[9";
    for (int i = 0; i < 5000; ++i) huge += ",1";
    huge += "]";
    testsupport::spit(dir / "stores" / "log2.json",
                      R"({"chnge_arr1": [9,1,2,3,4,5,6,7,8,9],)"
                      R"( "chnge_arr2": [9,"a",2,3,4,5,6,7,8,9],)"
                      R"( "chnge_arr3": [9,1,-2,3,4,5,6,7,8,9],)"
                      R"( "chnge_arr4": )" +
                          huge + "," +
                          R"( "horse_arr1": [6,1,2,3,4,5,100000000],)"
                          R"( "horse_arr2": [6,1,2,3,4,5,6],)"
                          R"( "bg1": 3, "bg2": -1, "star1": true, "star2": "yes",)"
                          R"( "game1_design1": true, "game1_design2": "false", "game2_design1": 1})");
    Game g(shelltest::noAdverts, {}, dir.string());
    g.ticks(1);
    auto& root = *g.root;
    EXPECT_EQ(root.dressUp().chnge_arr[1].value().length(), 10u);
    for (int n : {2, 3, 4}) EXPECT_TRUE(root.dressUp().chnge_arr[n].value().isNull()) << n;
    EXPECT_TRUE(root.dressUp().horse_arr[1].value().isNull());
    EXPECT_EQ(root.dressUp().horse_arr[2].value().length(), 7u);
    EXPECT_EQ(root.dressUp().bg[1].get(), 3);
    EXPECT_EQ(root.dressUp().bg[2].get(), 0);
    EXPECT_TRUE(root.dressUp().star[1].get());
    EXPECT_FALSE(root.dressUp().star[2].get());
    for (const char* key : {"chnge_arr2", "chnge_arr3", "chnge_arr4", "horse_arr1", "bg2", "star2"})
        EXPECT_TRUE(g.traced(std::string("@error store \"log2\" ") + key)) << key;
    toTitle(g);
    // The unlock flags that the dress-up screens read: a text unlocks nothing.
    g.root->gotoAndStop(kPerson);
    g.root->gotoAndStop(kHorse);
    EXPECT_TRUE(root.studio().game1_design[1].get());
    EXPECT_FALSE(root.studio().game1_design[2].get());
    EXPECT_TRUE(g.traced("@error store \"log2\" game1_design2"));
    EXPECT_TRUE(root.studio().game2_design[1].get());
}

// A malformed game key or advert unit switches its service off; the game starts all the same.
TEST(MainBadInput, MalformedServiceSettingsStartTheGameWithoutThoseServices) {
    const std::string key = R"("gameKey": "5f1c0a7e9b3d4c2a8e6f0b1d3c5a7e9f")";
    const std::string units = R"("adUnits": {"banner": "ca-app-pub-0000000000000000/0000000001",)"
                              R"( "interstitial": "ca-app-pub-0000000000000000/0000000002",)"
                              R"( "rewarded": "ca-app-pub-0000000000000000/0000000003"})";
    struct Case {
        const char* name;
        std::string text;
        bool sdk, interstitials;
    } cases[] = {
        {"good", "{" + key + ", " + units + "}", true, true},
        {"upper-case key", R"({"gameKey": "5F1C0A7E9B3D4C2A8E6F0B1D3C5A7E9F", )" + units + "}", false, true},
        {"short key", R"({"gameKey": "5f1c", )" + units + "}", false, true},
        {"key of another kind", R"({"gameKey": 12, )" + units + "}", false, true},
        {"bad interstitial unit",
         "{" + key + R"(, "adUnits": {"interstitial": "ca-app-pub-x/1; rm -rf", "rewarded": 3}})", true,
         false},
        {"units of another kind", "{" + key + R"(, "adUnits": "none"})", true, false},
        {"no JSON", "gameKey=5f1c", false, false},
    };
    auto dir = testsupport::freshDir("shell-settings");
    for (const auto& c : cases) {
        auto path = dir / (std::string(c.name) + ".json");
        testsupport::spit(path, c.text);
        Game g({}, {}, "", path.string());
        toTitle(g);
        EXPECT_EQ(g.traced("+++INIT [v3.7]"), c.sdk) << c.name;
        EXPECT_EQ(g.traced("@error settings"), !(c.sdk && c.interstitials)) << c.name;
        EXPECT_EQ(g.traced("[AdMob] interstitial unit"), !c.interstitials) << c.name;
        // Play reaches the level page either way: without interstitials at once.
        g.root->playGame();
        EXPECT_TRUE(g.until(kLevelPage, 300)) << c.name;
        EXPECT_EQ(g.traced("[AdMob] interstitial not shown: interstitials are not supported"),
                  !c.interstitials)
            << c.name;
    }
}

// The registration point --------------------------------------------------------------------

namespace {

// Stands in for the horse game's step controller: it counts its resets and has a stage clip
// with its own sound switch.
struct FakeController : rt::MovieClip {
    int resets = 0;
    rt::Ref<rt::MovieClip> stageClip = rt::make<rt::MovieClip>();
    rt::Ref<rt::MovieClip> gameSwitch = std::dynamic_pointer_cast<rt::MovieClip>(
        rt::Runtime::current().library().create("SoundSwitch", "music_mc1"));
    FakeController() {
        stageClip->addChild(gameSwitch);
        addChild(stageClip);
        set("m_main", rt::Value(stageClip));
        defineMember("reset_funccc", [this](const std::vector<rt::Value>&) {
            ++resets;
            return rt::Value();
        });
    }
};

}  // namespace

TEST(MainHooks, TheHorseGameAndTheCareGamesPlugInThroughTheTable) {
    rt::Ref<FakeController> made;
    int careBacks = 0;
    Game g(shelltest::noAdverts, [&] {
        auto& hooks = game::mainHooks();
        hooks.createHorseGame = [&](game::Main&) {
            made = rt::make<FakeController>();
            return made;
        };
        hooks.extendRoot.push_back([&](game::Main& root) {
            root.defineMember("backfu51", [&](const std::vector<rt::Value>& args) {
                ++careBacks;
                EXPECT_EQ(args.at(0).as<rt::DisplayObject>()->name(), "back5");
                return rt::Value();
            });
        });
    });
    toTitle(g);
    g.root->gotoAndStop(game::Main::GAME2_PLAY);
    ASSERT_TRUE(made);
    EXPECT_EQ(g.root->mn3.get(), made);
    EXPECT_EQ(made->parent(), g.root.get());
    EXPECT_FALSE(g.root->get("vari_value").toBool());

    // The switch keeps the game's own switch in step.
    g.root->mouseClick();
    EXPECT_EQ(made->gameSwitch->currentFrame(), 2);
    g.root->mouseClick();
    EXPECT_EQ(made->gameSwitch->currentFrame(), 1);

    // Home: the controller is reset and removed before the level page shows.
    g.root->mcc_func();
    EXPECT_EQ(made->resets, 1);
    EXPECT_EQ(made->parent(), nullptr);
    EXPECT_EQ(g.root->currentFrame(), kLevelPage);

    // Frame 7's Back calls the care games' own member.
    g.root->gotoAndStop(game::Main::HORSE_CARE);
    g.tap("back5");
    EXPECT_EQ(careBacks, 1);
    EXPECT_EQ(g.root->currentFrame(), 7);
}

TEST(MainScreens, TheLevelButtonsGoByTheEndOfTheirName) {
    Game g(shelltest::noAdverts);
    toTitle(g);
    g.root->gotoAndStop(kLevelPage);
    struct Case {
        const char* name;
        int frame;
    } cases[] = {{"level1", kPerson}, {"level2", kHorseGame}, {"level3", kLevelPage}, {"lvl", kLevelPage}};
    for (const auto& c : cases) {
        g.root->gotoAndStop(kLevelPage);
        auto button = rt::make<rt::Sprite>();
        button->setName(c.name);
        g.root->level_func_func(button.get());
        EXPECT_EQ(g.root->currentFrame(), c.frame) << c.name;
        if (c.frame == kHorseGame) g.root->remove_game1();
    }
}

// A child reads only the language files' texts: no art of the game's library carries a word
// (the language menu's codes aside), and a horse-game step shows no caption of its own.
TEST(MainScreens, ArtCarriesNoWords) {
    std::vector<std::string> worded;
    std::function<void(const std::string&, const rt::Value&)> walk = [&](const std::string& symbol,
                                                                         const rt::Value& v) {
        if (v.isArray()) {
            for (size_t i = 0; i < v.length(); ++i) walk(symbol, v.at(i));
        } else if (v.isObject()) {
            rt::Value caption = v.get("caption");
            if (caption.isString()) {
                const std::string& text = caption.str();
                bool letters = std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(uint8_t(c)); });
                if (letters || text.rfind("#", 0) == 0)
                    worded.push_back(symbol + ": " + text);
            }
            for (const auto& [key, item] : v.obj()) walk(symbol, item);
        }
    };
    for (const auto& entry : std::filesystem::directory_iterator(std::string(GLIM_TEST_DIR) + "/../assets/library")) {
        rt::Value file = rt::Value::fromJson(testsupport::slurp(entry.path()));
        for (const auto& [symbol, body] : file.get("symbols").obj()) walk(symbol, body);
    }
    EXPECT_TRUE(worded.empty()) << worded.size() << " captions, the first " << (worded.empty() ? "" : worded.front());
}

// The sound switch stands where the screens put it, at the top left while the slot panel shows:
// the home button and MORE GAMES stand clear of each of its places.
TEST(MainScreens, EveryTopButtonCanBeHitWhereverTheSoundSwitchStands) {
    Game g(shelltest::noAdverts);
    toTitle(g);
    struct Place {
        double x, y;
    };
    const Place places[] = {{1194, 48.15}, {1205.75, 41.15}, {73.75, 41.15}, {123.75, 64.85}};
    for (const char* screen : {"person", "horse", "show"}) {
        g.root->gotoAndStop(screen);
        g.ticks(4);
        for (const Place& p : places) {
            g.root->placeSwitch(p.x, p.y);
            rt::Rectangle sound = g.root->placed("music_mc")->getBounds(g.root.get());
            for (const char* name : {"home", "more_btn"}) {
                rt::Rectangle b = g.root->placed(name)->getBounds(g.root.get());
                bool apart = b.x + b.width <= sound.x || sound.x + sound.width <= b.x ||
                             b.y + b.height <= sound.y || sound.y + sound.height <= b.y;
                EXPECT_TRUE(apart) << screen << ": " << name << " under the switch at " << p.x << ", " << p.y;
            }
        }
    }
    // The horse game's stage covers the screen; its home button stands above it.
    g.root->gotoAndStop(kHorseGame);
    g.ticks(4);
    if (g.root->mn3.get()) {
        EXPECT_EQ(g.root->getChildIndex(g.root->placed("home").get()), g.root->numChildren() - 1);
    }
}

// Whatever store the device says it was installed from, the second start's review on the title
// is followed by Play's interstitial, which ends on the level page.
TEST(MainScreens, EveryRatingStoreLeavesTheTitleAWayOn) {
    for (const char* store : {"com.apple", "com.android.vending", "", "com.example.other"}) {
        auto dir = testsupport::freshDir("shell-rating-store");
        auto onAndroid = [store](rt::platform::DeviceProfile& d) {
            d.platform = "AND";
            d.rating.store = store;
        };
        for (int start = 1; start <= 2; ++start) {
            Game g(onAndroid, {}, dir.string());
            toTitle(g);
            g.ticks(60);
            g.tap("play_btn");
            EXPECT_TRUE(g.until(kLevelPage, 1500)) << store << ", start " << start;
            EXPECT_TRUE(g.traced("[AdMob] interstitial 1 shown")) << store << ", start " << start;
            if (start == 2) {
                EXPECT_TRUE(g.traced("[RateBox] in-app review requested") || g.traced("[RateBox] rate dialog"))
                    << store;
            }
        }
    }
}
