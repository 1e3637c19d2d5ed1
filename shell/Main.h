#pragma once
// The root clip of the game (library symbol "Main", assets/library/shell.json): its eleven
// frames are the app's screens, and it is the shared context that every screen clip, the
// advert wrapper, the leave dialog, the boot controller and the other game folders reach as
// the root. Declared members live in the member bag (game::Member), so C++ code uses them as
// fields and everyone else by name: root->get("countPlay"), root->call("activateSound", {false}),
// `expect root countPlay 1` in a script. Operations that others call by name are callable
// members (defineMember); those that take an event are given the pressed object instead.
//
// Sections below follow the topics of the shared context. The dress-up studio is two rooms of
// its own (DressUp and Studio) whose members live in the same bag; the care games and the
// horse game plug in through mainHooks() (shell/MainHooks.h) and reach the rest by name.
#include <functional>
#include <memory>
#include <string>

#include "device/AdMobAsV3.h"
#include "device/AdvertRequest.h"
#include "device/LeaveUi.h"
#include "device/RateBoxExample.h"
#include "runtime/media/Sound.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "runtime/timeline/MovieClip.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/utils/BusyHold.h"
#include "services/utils/Member.h"

namespace game {

class DressUp;
class Studio;

class Main : public rt::MovieClip {
  public:
    static inline const std::string SYMBOL = "Main";
    // Frame labels of the screens.
    static inline const std::string LEVEL_SELECT = "level_select_page", PERSON = "person", HORSE = "horse",
                                    HORSE_CARE = "horse1", PERSON_CARE = "person1", SHOW = "show",
                                    GOTO_PAGE = "gotopage", GAME2_PLAY = "game2_play";

    Main();
    ~Main() override;

    // --- the shared context: services every folder reaches through the root
    Member<rt::Ref<AdMobAsV3>> adMob{this, "adMob"};
    Member<rt::Ref<RateBoxExample>> rateBox{this, "rateBox"};  // only where adverts are supported
    Member<rt::Ref<LeaveUi>> leaveui{this, "leaveui"};
    Member<rt::Ref<LocalizationGAMETITLE>> LOC{this, "LOC"};
    // LOC's locText (callable member "locTx").
    void locTx(const rt::Ref<rt::TextField>& field, const std::string& key, int maxLine = 3, bool setY = true,
               const std::string& toCase = "caseNo", bool toCenter = true);

    // --- busy flag, sound suspension, play counter
    // Only its truth counts. Its holders share it through BusyHold (services/utils/BusyHold.h).
    Member<rt::Value> preloaderActive{this, "preloaderActive", false};
    Member<bool> orbtallyInterstitial{this, "orbtallyInterstitial", false};
    Member<bool> muteActive{this, "muteActive", false};
    Member<int> countPlay{this, "countPlay", 0};  // 0 in every run, with or without a rate box
    bool busy() const { return preloaderActive.get().toBool(); }
    void activateSound(bool activate);

    // --- start-up: frame 1 and the loading bar
    Member<rt::Ref<rt::Timer>> timerPreloaderFirebase{this, "timerPreloaderFirebase"};  // 100 ticks of 100 ms
    Member<rt::Ref<rt::Timer>> timerPreloader{this, "timerPreloader"};  // one tick after 5000 ms
    Member<int> interstitialSkip{this, "interstitialSkip", 0};
    Member<int> delaycount{this, "delaycount", 5};
    Member<double> totalFrameToLoad{this, "totalFrameToLoad", 0};
    Member<double> frameLoaded{this, "frameLoaded", 0};
    Member<double> percentage{this, "percentage", 0};
    Member<int> intervalWaitLoadGame{this, "intervalWaitLoadGame", 0};
    void progressing();
    void doLoadGame();
    void startGamePreloader();
    void firebaseTimer();
    void firebaseTimerComplete();
    void startFirebase();

    // --- publisher SDK events and the more-games action
    Member<bool> OrbTallyOutClick{this, "OrbTallyOutClick", false};
    void orbMoreAppsClicked();
    void orbBannerClicked();
    void orbInterstitialsClicked();
    void orbInterstitialsDisplayed();
    void orbInterstitialsDismissed();
    void orbMoreAppsDismissed();
    void orbtallyOnActivate();
    // Stops the event's propagation when there is one; with no connection shows the
    // no-network dialog instead of the panel.
    void btnLinkHandler(rt::Event* event = nullptr);
    void orbtallyMoreGames();

    // --- screen flow (frames 2 to 11)
    Member<bool> reply_fun_var{this, "reply_fun_var", false};  // the show screen's Replay passes the title
    Member<std::string> towhere{this, "towhere"};              // the label frame 10 re-enters
    void playGame();
    void playHd();
    void initC();  // the title's set-up, once its marker detectMcC is placed
    void level_func_func(rt::DisplayObject* pressed);
    void mcc_func();
    // Runs fn after ms unless the root has entered another frame since: a set-up delayed for
    // one screen never acts on the next screen's children of the same names.
    void later(double ms, std::function<void()> fn);
    bool titleWaitingForAdvert() const { return titleWait_; }

    // --- passages from the dress-up screens to the care games (frames 7 and 8), whose
    // operations and state care/ defines as root members through mainHooks().extendRoot
    void backfun();
    void backfun2();

    // --- the rooms of the dress-up studio: the two dress-up screens with the slots' records
    // (shell/dressup/DressUp.h) and the studio around them (shell/studio/Studio.h); their
    // members are root members
    DressUp& dressUp() const { return *dressUp_; }
    Studio& studio() const { return *studio_; }

    // --- horse game host (frame 11)
    Member<rt::Ref<rt::DisplayObject>> mn3{this, "mn3"};  // the step controller while the game runs
    MemberFamily<rt::Value> dvar{this, "dvar", 4};        // dvar1..dvar4
    void remove_game1();
    void remove_game4();

    // --- sounds and the sound switch
    Member<rt::Ref<rt::Sound>> mymp3{this, "mymp3"};
    Member<rt::Ref<rt::SoundChannel>> myChannel{this, "myChannel"};
    Member<bool> sf{this, "sf", true};
    Member<double> volumeSize{this, "volumeSize", 1};
    Member<rt::Ref<rt::Sound>> btnSound{this, "btnSound"}, horse1Sound{this, "horse1Sound"},
        horse2Sound{this, "horse2Sound"}, horse3Sound{this, "horse3Sound"}, horse4Sound{this, "horse4Sound"};
    MemberFamily<rt::Ref<rt::Sound>> voiceSound{this, "voice", 11, nullptr,
                                                "Sound"};  // voice1Sound..voice11Sound
    Member<rt::Ref<rt::Sound>> sparkSound{this, "sparkSound"}, starSound{this, "starSound"},
        watersound{this, "watersound"}, soapSound{this, "soapSound"}, towelSound{this, "towelSound"},
        btn1Sound{this, "btn1Sound"}, cleanSound{this, "cleanSound"}, cutSound{this, "cutSound"},
        fixSound{this, "fixSound"}, lipSound{this, "lipSound"}, alarmSound{this, "alarmSound"},
        alarm1Sound{this, "alarm1Sound"}, combSound{this, "combSound"}, dusbinSound{this, "dusbinSound"},
        spraySound{this, "spraySound"}, hammerSound{this, "hammerSound"}, moveSound{this, "moveSound"},
        teethSound{this, "teethSound"};
    Member<rt::Ref<rt::SoundChannel>> myChannelAll{this, "myChannelAll"}, myChannelBtn{this, "myChannelBtn"},
        myChannelwater{this, "myChannelwater"}, myChannelsoap{this, "myChannelsoap"},
        myChanneltowel{this, "myChanneltowel"}, myChannelbtn1{this, "myChannelbtn1"},
        myChannelclean{this, "myChannelclean"}, myChannelcut{this, "myChannelcut"},
        myChannelfix{this, "myChannelfix"}, myChannellip{this, "myChannellip"},
        myChannelalarm{this, "myChannelalarm"}, myChannelalarm1{this, "myChannelalarm1"},
        myChannelcomb{this, "myChannelcomb"}, myChanneldusbin{this, "myChanneldusbin"},
        myChannelspray{this, "myChannelspray"}, myChannelhammer{this, "myChannelhammer"},
        myChannelmove{this, "myChannelmove"}, myChannelmove1{this, "myChannelmove1"},
        myChannelteeth{this, "myChannelteeth"};
    void createSounds();
    void musicStart();
    void mouseClick();
    void music_start_pos();
    void music_close_pos();
    void sound_fun();
    void soundHandler();
    void playSound(const std::string& soundId);
    void commonSnd(const std::string& soundId);
    void stopCommon() {}  // the time sound plays on to its own end
    // Whether effect sounds play: the switch shows frame 1.
    bool soundSwitchOn() const;
    // Plays an effect sound while the switch is on; the channel, or null.
    rt::Ref<rt::SoundChannel> playEffect(const rt::Ref<rt::Sound>& sound);
    void placeSwitch(double x, double y);

    // --- helpers for screen code
    // A placed child of the root, or null.
    rt::Ref<rt::DisplayObject> placed(const std::string& name) const { return rt::child(this, name); }
    void hideIfPlaced(const std::string& name);
    // Calls the root member `member` with the pressed object on each `type` event of `child`.
    void wireMember(const rt::Ref<rt::DisplayObject>& child, const std::string& type,
                    const std::string& member, bool handCursor = true);
    // Calls a root member that a later part of the game defines; nothing while it is undefined.
    void callIfDefined(const std::string& member);

  private:
    void exposeMembers();
    void outClick();
    void restartMusic();
    void frame1();
    void frame2();
    void frame3();
    void frame4();
    void frame5();
    void frame6();
    void frame7();
    void frame8();
    void frame9();
    void frame10();
    void frame11();
    void deferUntil(const std::string& marker, const std::string& key, std::function<void()> setup);

    rt::Ref<rt::DisplayObject> bootUp_;
    rt::Ref<rt::Object> push_;  // the push notifications, kept for the run
    uint64_t screenVisit_ = 0;  // raised on every frame entry
    bool titleWait_ = false;    // the title's Play waits for its interstitial
    AdvertRequest titleAdvert_;
    BusyHold startupGuard_;  // frame 1's guard timer, ten seconds
    BusyHold startupBusy_;   // from frame 1 until the loading bar leaves for frame 2
    std::unique_ptr<DressUp> dressUp_;
    std::unique_ptr<Studio> studio_;
};

}  // namespace game
