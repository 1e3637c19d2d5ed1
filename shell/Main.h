#pragma once
// The root clip of the game (library symbol "Main", assets/library/shell.json): its eleven
// frames are the app's screens, and it is the shared context that every screen clip, the
// advert wrapper, the leave dialog, the boot controller and the other game folders reach as
// the root. Declared members live in the member bag (game::Member), so C++ code uses them as
// fields and everyone else by name: root->get("countPlay"), root->call("activateSound", {false}),
// `expect root countPlay 1` in a script. Operations that others call by name are callable
// members (defineMember); those that take an event are given the pressed object instead.
//
// Sections below follow the topics of the root context; a later topic (the dress-up studio,
// the care games, the horse game) adds its members in a section and a .cpp of its own, and
// other folders plug in through mainHooks() (shell/MainHooks.h) without including this file's
// implementation.
#include <functional>
#include <string>

#include "device/AdMobAsV3.h"
#include "device/LeaveUi.h"
#include "device/RateBoxExample.h"
#include "runtime/media/Sound.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "runtime/timeline/MovieClip.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/utils/Member.h"

namespace game {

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
    // Written as true/false by some and 1/0 by others: only its truth counts.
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

    // --- care games (frames 7 and 8): the state that the frames reset, the passages and the
    // first phase of the horse care game; the games' own operations (backfu51, nextClik_fun,
    // strightClik_fun, person_start_fun) are root members that care/ defines through
    // mainHooks().extendRoot, with the shell's placeholder games until then.
    Member<int> nxt{this, "nxt", 1};
    Member<int> count1{this, "count1", 0}, count{this, "count", 1}, count2{this, "count2", 1};
    Member<bool> horse_dec{this, "horse_dec"}, first_fin{this, "first_fin"}, second_fin{this, "second_fin"},
        third_fin{this, "third_fin"}, third_twn{this, "third_twn"}, first_lev{this, "first_lev"},
        second_lev{this, "second_lev"}, third_lev{this, "third_lev"};
    Member<int> item1_inc{this, "item1_inc"}, item2_inc{this, "item2_inc"}, item3_inc{this, "item3_inc"},
        item8_inc{this, "item8_inc"}, item12_inc{this, "item12_inc"};
    Member<rt::Value> nail_arrX{this, "nail_arrX"}, nail_arrY{this, "nail_arrY"};
    Member<int> str1{this, "str1", 0}, cnt{this, "cnt", 1}, obj1_inc{this, "obj1_inc", 0},
        obj2_inc{this, "obj2_inc", 1}, obj3_inc{this, "obj3_inc", 1};
    Member<bool> first_fin1{this, "first_fin1"}, first_fin2{this, "first_fin2"};
    MemberFamily<bool> a{this, "a", 28}, z{this, "z", 18};
    void backfun();
    void backfun2();
    void backfun3();
    void start_fun();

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

    // --- dress-up studio: the run's initial values and the store "log2" (frames 1 and 2)
    Member<int> bgFlag{this, "bgFlag", 1};
    MemberFamily<bool> la{this, "la", 4}, pa{this, "pa", 4};         // slot N loaded, per figure
    Member<int> y0{this, "y0", 9}, h0{this, "h0", 6};                // part counts heading stored records
    Member<rt::Ref<rt::SharedObject>> sharedobj{this, "sharedobj"};  // "log2", opened in frame 1
    Member<rt::Ref<rt::SharedObject>> sharedObj{this, "sharedObj"};  // "log2", opened again on frame 5
    MemberFamily<rt::Value> chnge_arr{this, "chnge_arr", 4}, horse_arr{this, "horse_arr", 4};
    MemberFamily<int> bg{this, "bg", 4};
    MemberFamily<bool> star{this, "star", 4};
    MemberFamily<bool> b1x{this, "b1", 4}, c1x{this, "c1", 4}, d1x{this, "d1", 4};  // b11..b14, c11.., d11..
    Member<int> awardFlag{this, "awardFlag", 1}, addCoinsFlag{this, "addCoinsFlag", 0};
    Member<std::string> SO_WALLET_NAME{this, "SO_WALLET_NAME"};
    Member<rt::Ref<rt::SharedObject>> walletSo{this, "walletSo"},
        wpSo{this, "wpSo"};  // "beauty-wallet", "GlimmerfoalWp"
    Member<int> cf0{this, "cf0", 9}, hf0{this, "hf0", 6};
    rt::FilterList filterArray, filterclear;  // the hover glow and no filter
    Member<rt::Value> personArray1{this, "personArray1"}, personArray2{this, "personArray2"};
    Member<int> backFrameFlag{this, "backFrameFlag", 0}, backWpFrameFlag{this, "backWpFrameFlag", 1},
        showFlag{this, "showFlag", 0};
    Member<int> okWpFlag1{this, "okWpFlag1", 0}, okWpFlag2{this, "okWpFlag2", 0};
    MemberFamily<bool> game1_design{this, "game1_design", 9}, game2_design{this, "game2_design", 6};
    Member<int> str2{this, "str2", 0}, str3{this, "str3", 0};
    // Reads the save slots of "log2" into the slot members; a damaged record reads as empty.
    void readSlots();

    // --- dress-up studio: outfits, wardrobes and the two screens (shell/dressup/MainDressUp.cpp)
    Member<int> frame_var{this, "frame_var", 0};  // the category of the last wardrobe tap
    // Drawing a record on a figure clip: the 1 and 2 forms put the stand on bgFlag too, the
    // 11 and 12 forms (slot thumbnails) leave it. A bad record draws the nearest sound outfit.
    void displayPerson1(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m);
    void displayPerson2(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m);
    void displayPerson11(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m);
    void displayPerson12(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m);
    void person_fun_arr();
    void horse_fun_arr();
    void wearItem1(int category, int item);
    void wearItem2(int category, int item);
    double randRange(double min, double max);
    void sjHandler1();
    void sjHandler2();
    void resetGame1();
    void resetGame2();
    void resetGame11();
    void resetGame21();
    void wpContrl1();
    void wpContrl();
    void controlWp1(rt::DisplayObject* tab);
    void controlWp(rt::DisplayObject* tab);
    void next_page_fun();
    void initB();
    void initA();
    void mouseOverFun(rt::DisplayObject* target);
    void mouseOutFun(rt::DisplayObject* target);
    void remove_events();
    void ctrlHandler(int button);  // 1: horse, 2: princess
    void playHdHorse();
    void playHdPerson();
    void playHdHorse2();
    void playHdPerson2();
    bool toggleWaitingForAdvert() const { return toggleWait_ != 0; }
    // The dress-up figure (save_mc.person_mc) while its screen shows: 1 princess, 2 horse.
    rt::Ref<rt::DisplayObject> dressFigure(int which) const;
    void exposeDressUp();
    // First forms of the show screen: Show, and the show screen's Back and Replay.
    void showGame();
    void init2();
    void backGame();
    void replayGame();

    // --- dress-up studio: rewarded category unlock, save slots, show screen, wallet (shell/studio/)
    void ad_panel_func();
    void play_btn_funcc();
    void cls_funcc();
    void rewardCheck1();
    void rewardCheck2();
    void rewardCall1(rt::Event& e);
    void rewardCall2(rt::Event& e);
    void ad_call_aftr_apply();
    void ad_call_aftr_apply1();
    void ad_call_aftr();
    void ad_call_aftr1();
    bool rewardWaiting() const { return rewardWait_ != 0; }
    void addfun();
    void resetEvt1();
    void mk();
    void clickEvt1(rt::DisplayObject* slot);
    void resave_fun();
    void yesEvt1();
    void noEvt1();
    void save_over_fun();
    void frame_check_fun();
    void slot_store_fun();
    void shared();
    void closeEvt1();
    void loadgame();
    void clickEvt21(rt::DisplayObject* slot);
    void closeEvt21();
    Member<rt::Value> Glimmerfoal_ITEMS_PRICE_1{this, "Glimmerfoal_ITEMS_PRICE_1"},
        Glimmerfoal_ITEMS_PRICE_2{this, "Glimmerfoal_ITEMS_PRICE_2"};
    void setUpWallet();  // frame 2: the wallet checked, the price tables seeded once
    void showResult();
    void addIncome(int n);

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
    // Callable members that answer nothing: one taking the call's arguments, one taking none,
    // one taking the pressed object (the first argument).
    void defineOp(const std::string& name, std::function<void(const std::vector<rt::Value>&)> fn);
    void definePlain(const std::string& name, void (Main::*fn)());
    void definePressed(const std::string& name, void (Main::*fn)(rt::DisplayObject*));
    // Argument i of a call, or undefined.
    static rt::Value arg(const std::vector<rt::Value>& a, size_t i) { return i < a.size() ? a[i] : rt::Value(); }

    void exposeMembers();
    void exposeCareFirstForms();
    void exposeStudio();
    void rewardCheck(int which);
    void rewardCall(int which, rt::Event& e);
    void badgeRefresh(int which, bool wear);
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
    void readDesignFlags(MemberFamily<bool>& flags);
    void resetHorseCare();
    void resetPersonCare();
    void deferUntil(const std::string& marker, const std::string& key, std::function<void()> setup);
    void answerTitleAdvert(rt::Event& e);
    void answerToggleAdvert(rt::Event& e);
    void stopWaiting(const std::string& key);

    rt::Ref<rt::DisplayObject> bootUp_;
    rt::Ref<rt::Object> push_;  // the push notifications, kept for the run
    uint64_t screenVisit_ = 0;  // raised on every frame entry
    bool titleWait_ = false;    // the title's Play waits for its interstitial
    int toggleWait_ = 0;        // the toggle button whose interstitial is awaited (1 or 2)
    int rewardWait_ = 0;        // the category whose rewarded advert is awaited
    int rewardFigure_ = 0;      // and its figure (1 princess, 2 horse)
    std::string rewardItem_;    // the item tapped then
};

}  // namespace game
