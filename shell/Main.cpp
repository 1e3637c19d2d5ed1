// The root clip: construction, its callable members, the start-up of frame 1 with the loading
// bar, the publisher SDK's events and the sound suspension. The screens of frames 2 to 11 are
// in MainScreens.cpp, the sounds in MainSounds.cpp.
#include "shell/Main.h"

#include <cmath>

#include "consent/BootUp.h"
#include "device/NNetwork.h"
#include "device/NPushNotification.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Stage.h"
#include "runtime/platform/Device.h"
#include "runtime/platform/NativeApplication.h"
#include "runtime/platform/Network.h"
#include "runtime/platform/Push.h"
#include "sdk/OrbTally.h"
#include "services/utils/MemberOps.h"
#include "shell/MainHooks.h"
#include "shell/MainSettings.h"
#include "shell/dressup/DressUp.h"
#include "shell/studio/Studio.h"

namespace game {

// The hooks belong to the current runtime's state. Main's constructor walks extendRoot once, so a
// hook added after that does not reach a root that already exists.
MainHooks& mainHooks() {
    return rt::Runtime::current().state<MainHooks>();
}

Main::Main() {
    // Delayed work compares this counter with the value it captured: a set-up scheduled at visit 3
    // is dropped once the counter reads 4, even if the root has come back to the same frame.
    onFrameArrived = [this](int) { ++screenVisit_; };
    addFrameScript(1, [this] { frame1(); });
    addFrameScript(2, [this] { frame2(); });
    addFrameScript(3, [this] { frame3(); });
    addFrameScript(4, [this] { frame4(); });
    addFrameScript(5, [this] { frame5(); });
    addFrameScript(6, [this] { frame6(); });
    addFrameScript(7, [this] { frame7(); });
    addFrameScript(8, [this] { frame8(); });
    addFrameScript(9, [this] { frame9(); });
    addFrameScript(10, [this] { frame10(); });
    addFrameScript(11, [this] { frame11(); });
    // The order matters: Studio takes a reference to the DressUp object, and exposeMembers calls
    // define() on both. The extendRoot hooks run last, on a root whose own members are already
    // defined.
    dressUp_ = std::make_unique<DressUp>(*this);
    studio_ = std::make_unique<Studio>(*this, *dressUp_);
    exposeMembers();
    for (const auto& extend : mainHooks().extendRoot) extend(*this);
}

// Defined here rather than in the header, where DressUp and Studio are only forward declared:
// unique_ptr needs the complete types to delete them.
Main::~Main() = default;

// Operations that other folders, library frame actions and scripts call by name. Handlers
// that take an event get the pressed object (or nothing) as their first argument.
void Main::exposeMembers() {

    // the shared context
    defineOp(*this, "locTx", [this](const std::vector<rt::Value>& a) {
        // A call by name bypasses the C++ default arguments, so they are repeated here and must
        // match the declaration in Main.h. With two arguments the text gets maxLine 3, setY true,
        // "caseNo" and toCenter true.
        locTx(arg(a, 0).as<rt::TextField>(), arg(a, 1).toString(), a.size() > 2 ? arg(a, 2).toInt() : 3,
              a.size() > 3 ? arg(a, 3).toBool() : true, a.size() > 4 ? arg(a, 4).toString() : "caseNo",
              a.size() > 5 ? arg(a, 5).toBool() : true);
    });
    defineOp(*this, "activateSound", [this](auto& a) { activateSound(arg(a, 0).toBool()); });
    // A call by name passes no event, so btnLinkHandler runs with its null default and has no
    // propagation to stop.
    defineOp(*this, "btnLinkHandler", [this](auto&) { btnLinkHandler(); });
    // start-up
    definePlain(*this, "progressing", this, &Main::progressing);
    definePlain(*this, "doLoadGame", this, &Main::doLoadGame);
    definePlain(*this, "startGamePreloader", this, &Main::startGamePreloader);
    definePlain(*this, "firebaseTimer", this, &Main::firebaseTimer);
    definePlain(*this, "firebaseTimerComplete", this, &Main::firebaseTimerComplete);
    definePlain(*this, "startFirebase", this, &Main::startFirebase);
    // SDK events
    definePlain(*this, "orbMoreAppsClicked", this, &Main::orbMoreAppsClicked);
    definePlain(*this, "orbBannerClicked", this, &Main::orbBannerClicked);
    definePlain(*this, "orbInterstitialsClicked", this, &Main::orbInterstitialsClicked);
    definePlain(*this, "orbInterstitialsDisplayed", this, &Main::orbInterstitialsDisplayed);
    definePlain(*this, "orbInterstitialsDismissed", this, &Main::orbInterstitialsDismissed);
    definePlain(*this, "orbMoreAppsDismissed", this, &Main::orbMoreAppsDismissed);
    definePlain(*this, "orbtallyOnActivate", this, &Main::orbtallyOnActivate);
    definePlain(*this, "orbtallyMoreGames", this, &Main::orbtallyMoreGames);
    // screen flow
    definePlain(*this, "playGame", this, &Main::playGame);
    definePlain(*this, "playHd", this, &Main::playHd);
    definePlain(*this, "initC", this, &Main::initC);
    defineOp(*this, "level_func_func",
             [this](auto& a) { level_func_func(arg(a, 0).template as<rt::DisplayObject>().get()); });
    definePlain(*this, "mcc_func", this, &Main::mcc_func);
    definePlain(*this, "remove_game1", this, &Main::remove_game1);
    definePlain(*this, "remove_game4", this, &Main::remove_game4);
    defineOp(*this, "gotoAndStop", [this](auto& a) { gotoAndStop(arg(a, 0)); });
    defineOp(*this, "gotoAndPlay", [this](auto& a) { gotoAndPlay(arg(a, 0)); });
    // the passages to the care games
    definePlain(*this, "backfun", this, &Main::backfun);
    definePlain(*this, "backfun2", this, &Main::backfun2);
    // sounds
    definePlain(*this, "mouseClick", this, &Main::mouseClick);
    definePlain(*this, "music_start_pos", this, &Main::music_start_pos);
    definePlain(*this, "music_close_pos", this, &Main::music_close_pos);
    definePlain(*this, "sound_fun", this, &Main::sound_fun);
    definePlain(*this, "soundHandler", this, &Main::soundHandler);
    defineOp(*this, "playSound", [this](auto& a) { playSound(arg(a, 0).toString()); });
    defineOp(*this, "commonSnd", [this](auto& a) { commonSnd(arg(a, 0).toString()); });
    definePlain(*this, "stopCommon", this, &Main::stopCommon);
    // the dress-up studio's rooms
    dressUp_->define();
    studio_->define();
}

void Main::locTx(const rt::Ref<rt::TextField>& field, const std::string& key, int maxLine, bool setY,
                 const std::string& toCase, bool toCenter) {
    // Both failures throw instead of leaving the text silently unset. A caller that can do without
    // the text wraps the call in rt::absorb, as frame1 does for the loading labels.
    if (!field) throw rt::TypeError("locTx: no text field for " + key);
    if (!LOC.get()) throw rt::TypeError("locTx: the root has no localization yet");
    LOC->locText(field, key, maxLine, setY, toCase, toCenter);
}

// --- helpers

void Main::later(double ms, std::function<void()> fn) {
    // The visit is copied when the delay is set, not when it ends; comparing frame numbers instead
    // would let old work run after the root had left the screen and returned to it.
    uint64_t visit = screenVisit_;
    rt::Runtime::current().clock().setTimeout(
        [this, visit, fn = std::move(fn)] {
            if (visit == screenVisit_) fn();
        },
        ms, this);
}

void Main::hideIfPlaced(const std::string& name) {
    if (auto c = placed(name)) c->setVisible(false);
}

void Main::wireMember(const rt::Ref<rt::DisplayObject>& child, const std::string& type,
                      const std::string& member, bool handCursor) {
    if (!child) return;
    // The id is built from type, member and root, so other code can rebuild it to remove the
    // listener. The member is looked up by name at each event, so a later redefinition takes
    // effect without wiring the child again.
    child->addEventListener(type, rt::ListenerId::keyed(type + ":" + member, this),
                            [this, member](rt::Event& e) {
                                auto pressed = e.currentTargetAs<rt::DisplayObject>();
                                call(member, {pressed ? rt::Value(pressed) : rt::Value()});
                            });
    // Only sprites have buttonMode; any other display object still gets the listener, just without
    // the hand cursor.
    if (auto* sprite = dynamic_cast<rt::Sprite*>(child.get()); sprite && handCursor)
        sprite->buttonMode = true;
}

void Main::callIfDefined(const std::string& member) {
    if (hasCallable(member)) call(member);
}

// The wait ends with its screen: once the root has entered another frame it is dropped, so a
// marker of the same name on a later screen never runs this screen's set-up.
void Main::deferUntil(const std::string& marker, const std::string& key, std::function<void()> setup) {
    // The id depends on the key and not on the marker, so a root has one wait per key and a new
    // wait replaces the old one.
    auto id = rt::ListenerId::keyed(key, this);
    uint64_t visit = screenVisit_;
    removeEventListener(rt::Event::ENTER_FRAME, id);  // a stale wait of an earlier visit
    addEventListener(rt::Event::ENTER_FRAME, id,
                     [this, marker, id, visit, setup = std::move(setup)](rt::Event&) {
                         if (visit != screenVisit_) {
                             removeEventListener(rt::Event::ENTER_FRAME, id);
                             return;
                         }
                         // Not placed yet: the listener stays and looks again on the next frame.
                         // There is no time limit; the wait ends when the marker appears or the
                         // screen changes.
                         if (!placed(marker)) return;
                         // Removed before setup runs, so setup happens once and may itself start a
                         // new wait under the same key.
                         removeEventListener(rt::Event::ENTER_FRAME, id);
                         setup();
                     });
}

// --- frame 1: start-up

void Main::frame1() {
    auto& stage = rt::Runtime::current().stage();
    const ServiceSettings services = serviceSettings();
    stop();
    bootUp_ = BootUp::init();
    addChild(bootUp_);

    reply_fun_var = false;
    dressUp_->startRun();

    // Must exist before the loading labels further down, because locTx throws without it. Like the
    // other guarded services here, it is kept when frame 1 is entered again.
    if (!LOC.get()) LOC = rt::make<LocalizationGAMETITLE>();

    if (!adMob.get()) {
        AdMobAsV3::rewardOverwriteByInterstitial() = true;
        adMob = rt::make<AdMobAsV3>(&stage, services.bannerUnit, services.interstitialUnit, "", "",
                                    stage.stageWidth(), stage.stageHeight(), false, false, true, "",
                                    services.rewardedUnit, "");
    } else if (adMob->isSupported()) {
        // On a return to frame 1 the wrapper is reused and the advert it may still hold is
        // removed.
        adMob->destroyAd();
    }

    // Held at once rather than at the first tick, so there is no gap of 100 ms. The timer runs 100
    // ticks of 100 ms, and its completion after ten seconds releases the hold.
    startupGuard_.hold(this);
    timerPreloaderFirebase = rt::make<rt::Timer>(100, 100);
    timerPreloaderFirebase->on(rt::TimerEvent::TIMER, this, &Main::firebaseTimer);
    timerPreloaderFirebase->on(rt::TimerEvent::TIMER_COMPLETE, this, &Main::firebaseTimerComplete);
    timerPreloaderFirebase->start();

    BootUp::instance().on(BootUp::CONSENT_ACQUIRE, this, &Main::startFirebase);

    OrbTally::init(this, services.gameKey);

    orbtallyInterstitial = false;
    auto& sdk = OrbTally::DISPACHER();
    sdk.on(OrbTally::MOREAPPS_CLICKED, this, &Main::orbMoreAppsClicked, 10);
    sdk.on(OrbTally::BANNER_CLICKED, this, &Main::orbBannerClicked, 10);
    sdk.on(OrbTally::INTERSTITIAL_CLICKED, this, &Main::orbInterstitialsClicked, 10);
    sdk.on(OrbTally::INTERSTITIAL_DISPLAYED, this, &Main::orbInterstitialsDisplayed, 10);
    sdk.on(OrbTally::INTERSTITIAL_DISMISSED, this, &Main::orbInterstitialsDismissed, 10);
    sdk.on(OrbTally::MOREAPPS_DISMISSED, this, &Main::orbMoreAppsDismissed, 10);

    OrbTallyOutClick = false;

    // Where adverts are not supported rateBox stays null, so code that uses it has to check first.
    if (adMob->isSupported() && !rateBox.get()) {
        countPlay = 0;
        if (rt::Capabilities::manufacturer().find("Android") != std::string::npos) {
            rateBox = rt::make<RateBoxExample>();
        } else {
            rateBox = rt::make<RateBoxExample>(std::string());
            rateBox->enableInlineStoreView();
        }
    }

    muteActive = false;

    stage.align = rt::StageAlign::TOP_LEFT;
    stage.scaleMode = rt::StageScaleMode::EXACT_FIT;
    stage.displayState = rt::StageDisplayState::FULL_SCREEN_INTERACTIVE;

    // The counters below start again from zero with each entry to frame 1. delaycount serves
    // twice: as the length of the bar in seconds and as the delay of timerPreloader.
    on(rt::Event::ENTER_FRAME, this, &Main::progressing);
    totalFrameToLoad = 0;
    frameLoaded = 0;
    percentage = 0;
    delaycount = 5;
    // One absorbed block: if a part of the bar is missing, the rest of the block is skipped and
    // start-up goes on.
    rt::absorb([&] {
        auto bar = rt::need(this, "bar_content");
        rt::need<rt::TextField>(bar, "Loader_txt")->setText("");
        rt::need(rt::need(bar, "loadbar"), "bar")->setScaleX(0);
    });

    // Keeps doLoadGame waiting until startGamePreloader sets it to 1, which happens one tick of 5
    // * 1000 = 5000 ms later.
    interstitialSkip = 0;
    startupBusy_.hold(this);
    timerPreloader = rt::make<rt::Timer>(delaycount * 1000.0, 1);
    timerPreloader->on(rt::TimerEvent::TIMER, this, &Main::startGamePreloader);
    timerPreloader->start();

    if (!leaveui.get()) leaveui = rt::make<LeaveUi>(&stage, this);

    rt::absorb([&] {
        auto bar = rt::need<rt::MovieClip>(this, "bar_content");
        locTx(rt::need<rt::TextField>(bar, "loading"), "IDS_TR_LOADING", 1, true, "caseUp");
        locTx(rt::need<rt::TextField>(bar, "wait"), "IDS_TR_PLEASE_WAIT", 1);
        // The move to frame 2 comes before the look-up of wait2, since the children of a timeline
        // clip depend on the frame it shows.
        bar->gotoAndStop(2);
        locTx(rt::need<rt::TextField>(bar, "wait2"), "IDS_TR_PLEASE_WAIT", 1);
    });
}

// The bar counts only once consent is acquired. Each display write is absorbed on its own,
// so a missing part of the loading clip never keeps the game on this screen.
void Main::progressing() {
    if (!BootUp::created() || !BootUp::instance().isInit()) return;
    rt::absorb([] { OrbTally::initByEvent(); });
    // The bar counts frames, not time. At 30 frames a second it needs 30 * 5 = 150 frames; the
    // 75th gives 0.5 and shows 50%, and the 149th is floored to 99%, so 100% appears only when the
    // count is full.
    totalFrameToLoad = rt::Runtime::current().stage().frameRate() * delaycount;
    frameLoaded = frameLoaded + 1;
    percentage = frameLoaded / totalFrameToLoad;
    int percent = int(std::floor(percentage * 100));
    rt::absorb([&] {
        rt::need<rt::TextField>(rt::need(this, "bar_content"), "Loader_txt")
            ->setText(std::to_string(percent) + "%");
    });
    rt::absorb(
        [&] { rt::need(rt::need(rt::need(this, "bar_content"), "loadbar"), "bar")->setScaleX(percentage); });
    if (percent >= 100) {
        // Stops the counting first; otherwise each further frame would start another interval.
        // doLoadGame is then tried once a second, the first time one second after the bar is full.
        off(rt::Event::ENTER_FRAME, this, &Main::progressing);
        intervalWaitLoadGame =
            int(rt::Runtime::current().clock().setInterval([this] { doLoadGame(); }, 1000, this));
    }
}

void Main::doLoadGame() {
    auto dialog = leaveui.get();
    // Returning leaves the interval running, so a refused attempt is repeated a second later. The
    // game therefore does not leave frame 1 beneath an open resume dialog or while the dialog is
    // in background mode.
    if (interstitialSkip != 1 || (dialog && (dialog->resumeOn || dialog->backgroundMode))) return;
    startupBusy_.release();
    // Without this the interval would call play() again every second on the later screens.
    rt::Runtime::current().clock().clear(unsigned(intervalWaitLoadGame.get()));
    play();
}

void Main::startGamePreloader() {
    if (auto t = timerPreloader.get()) t->off(rt::TimerEvent::TIMER, this, &Main::startGamePreloader);
    // This timer runs from the entry to frame 1, while the bar waits for consent. If consent comes
    // after 20 seconds, this condition has long been met and the bar alone decides when the game
    // starts.
    interstitialSkip = 1;
}

void Main::firebaseTimer() {
    // Each tick takes the hold again, so the guard is renewed every 100 ms until
    // firebaseTimerComplete lets it go.
    startupGuard_.hold(this);
}

void Main::firebaseTimerComplete() {
    startupGuard_.release();
}

void Main::startFirebase() {
    rt::platform::Firebase::initialise();
    // A crash report carries the device's identity: never collected from a child's device.
    rt::platform::Firebase::setCrashCollection(!BootUp::instance().isChild());
    // Detached after the first consent event, so a repeated event does not ask for push
    // authorisation again.
    BootUp::instance().off(BootUp::CONSENT_ACQUIRE, this, &Main::startFirebase);
    auto push = rt::make<NPushNotification>(this);
    // The member keeps the object alive after this method returns; the local reference alone would
    // end with it.
    push_ = push;
    push->askAuthorisation();
}

// --- publisher SDK events

void Main::orbMoreAppsClicked() {
    outClick();
}
void Main::orbBannerClicked() {
    outClick();
}
void Main::orbInterstitialsClicked() {
    outClick();
}

// Shared by the three click events. The flag records that the sound was stopped for a visit
// outside the app, and the ACTIVATE listener uses it on return to decide whether to resume.
void Main::outClick() {
    OrbTallyOutClick = true;
    activateSound(false);
    orbtallyInterstitial = true;
    rt::platform::app().on(rt::Event::ACTIVATE, this, &Main::orbtallyOnActivate);
}

// A display without a click leaves OrbTallyOutClick and the sound as they are, so with the flag
// unset the next activation merely removes the listener.
void Main::orbInterstitialsDisplayed() {
    orbtallyInterstitial = true;
    rt::platform::app().on(rt::Event::ACTIVATE, this, &Main::orbtallyOnActivate);
}

void Main::orbInterstitialsDismissed() {
    OrbTallyOutClick = false;
    if (auto ads = adMob.get()) ads->setVisibility(true);
    orbtallyInterstitial = false;
}

// After a click, this handler and orbtallyOnActivate can both follow. The first to run clears the
// flag, so the other does not start the music a second time.
void Main::orbMoreAppsDismissed() {
    if (OrbTallyOutClick) {
        activateSound(true);
        OrbTallyOutClick = false;
    }
    if (auto ads = adMob.get()) ads->setVisibility(true);
}

void Main::orbtallyOnActivate() {
    // Works once per registration: outClick or orbInterstitialsDisplayed adds the listener again
    // when it is next needed.
    rt::platform::app().off(rt::Event::ACTIVATE, this, &Main::orbtallyOnActivate);
    if (OrbTallyOutClick) {
        auto dialog = leaveui.get();
        // While the leave dialog has resumeOn set, the sound is not resumed from here, yet the
        // flag is cleared all the same.
        if (!(dialog && dialog->resumeOn)) activateSound(true);
        OrbTallyOutClick = false;
    }
}

void Main::btnLinkHandler(rt::Event* event) {
    if (event) event->stopPropagation();
    auto& net = rt::platform::network();
    // The dialog needs a definite report of no connection. Where reachability cannot be checked,
    // the more-games panel opens as if there were one.
    if (net.isSupported() && !net.isReachable()) {
        NNetwork::showOn(&rt::Runtime::current().stage());
        return;
    }
    orbtallyMoreGames();
}

void Main::orbtallyMoreGames() {
    // Hidden while the panel is open; orbMoreAppsDismissed makes the adverts visible again.
    if (auto ads = adMob.get()) ads->setVisibility(false);
    OrbTally::showMoreGamesApp(this);
}

// --- sound suspension

// Every caller resumes only after it has suspended, but two interruptions can overlap (an
// interstitial and the resume popup): the music channel is stopped before it starts again,
// so the music never plays twice.
void Main::activateSound(bool activate) {
    // During start-up both directions are ignored and muteActive keeps its value.
    if (currentFrame() == 1) return;
    if (!activate) {
        muteActive = true;
        // Stops every playing sound, effects as well as music; resuming brings back the music
        // alone.
        rt::SoundMixer::stopAll();
        return;
    }
    muteActive = false;
    // With the switch off, muteActive is still cleared but the music stays silent, so an
    // interruption cannot override the player's choice.
    if (soundSwitchOn()) restartMusic();
}

}  // namespace game
