// The root clip: construction, its callable members, the start-up of frame 1 with the loading
// bar, the publisher SDK's events and the sound suspension. The screens of frames 2 to 11 are
// in MainScreens.cpp, the sounds in MainSounds.cpp, the first forms of later screens in
// MainFirstForms.cpp.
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
#include "shell/MainHooks.h"
#include "shell/MainSettings.h"

namespace game {

MainHooks& mainHooks() {
    return rt::Runtime::current().state<MainHooks>();
}

Main::Main() {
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
    exposeMembers();
    for (const auto& extend : mainHooks().extendRoot) extend(*this);
}

Main::~Main() = default;

void Main::defineOp(const std::string& name, std::function<void(const std::vector<rt::Value>&)> fn) {
    defineMember(name, [fn = std::move(fn)](const std::vector<rt::Value>& a) {
        fn(a);
        return rt::Value();
    });
}

void Main::definePlain(const std::string& name, void (Main::*fn)()) {
    defineOp(name, [this, fn](auto&) { (this->*fn)(); });
}

void Main::definePressed(const std::string& name, void (Main::*fn)(rt::DisplayObject*)) {
    defineOp(name, [this, fn](auto& a) { (this->*fn)(arg(a, 0).template as<rt::DisplayObject>().get()); });
}

// Operations that other folders, library frame actions and scripts call by name. Handlers
// that take an event get the pressed object (or nothing) as their first argument.
void Main::exposeMembers() {

    // the shared context
    defineOp("locTx", [this](const std::vector<rt::Value>& a) {
        locTx(arg(a, 0).as<rt::TextField>(), arg(a, 1).toString(), a.size() > 2 ? arg(a, 2).toInt() : 3,
              a.size() > 3 ? arg(a, 3).toBool() : true, a.size() > 4 ? arg(a, 4).toString() : "caseNo",
              a.size() > 5 ? arg(a, 5).toBool() : true);
    });
    defineOp("activateSound", [this](auto& a) { activateSound(arg(a, 0).toBool()); });
    defineOp("btnLinkHandler", [this](auto&) { btnLinkHandler(); });
    // start-up
    definePlain("progressing", &Main::progressing);
    definePlain("doLoadGame", &Main::doLoadGame);
    definePlain("startGamePreloader", &Main::startGamePreloader);
    definePlain("firebaseTimer", &Main::firebaseTimer);
    definePlain("firebaseTimerComplete", &Main::firebaseTimerComplete);
    definePlain("startFirebase", &Main::startFirebase);
    // SDK events
    definePlain("orbMoreAppsClicked", &Main::orbMoreAppsClicked);
    definePlain("orbBannerClicked", &Main::orbBannerClicked);
    definePlain("orbInterstitialsClicked", &Main::orbInterstitialsClicked);
    definePlain("orbInterstitialsDisplayed", &Main::orbInterstitialsDisplayed);
    definePlain("orbInterstitialsDismissed", &Main::orbInterstitialsDismissed);
    definePlain("orbMoreAppsDismissed", &Main::orbMoreAppsDismissed);
    definePlain("orbtallyOnActivate", &Main::orbtallyOnActivate);
    definePlain("orbtallyMoreGames", &Main::orbtallyMoreGames);
    // screen flow
    definePlain("playGame", &Main::playGame);
    definePlain("playHd", &Main::playHd);
    definePlain("initC", &Main::initC);
    defineOp("level_func_func",
       [this](auto& a) { level_func_func(arg(a, 0).template as<rt::DisplayObject>().get()); });
    definePlain("mcc_func", &Main::mcc_func);
    definePlain("remove_game1", &Main::remove_game1);
    definePlain("remove_game4", &Main::remove_game4);
    defineOp("gotoAndStop", [this](auto& a) { gotoAndStop(arg(a, 0)); });
    defineOp("gotoAndPlay", [this](auto& a) { gotoAndPlay(arg(a, 0)); });
    // care games: the passages; the games' own operations are first forms until care/ replaces them
    definePlain("backfun", &Main::backfun);
    definePlain("backfun2", &Main::backfun2);
    definePlain("backfun3", &Main::backfun3);
    definePlain("start_fun", &Main::start_fun);
    // sounds
    definePlain("mouseClick", &Main::mouseClick);
    definePlain("music_start_pos", &Main::music_start_pos);
    definePlain("music_close_pos", &Main::music_close_pos);
    definePlain("sound_fun", &Main::sound_fun);
    definePlain("soundHandler", &Main::soundHandler);
    defineOp("playSound", [this](auto& a) { playSound(arg(a, 0).toString()); });
    defineOp("commonSnd", [this](auto& a) { commonSnd(arg(a, 0).toString()); });
    definePlain("stopCommon", &Main::stopCommon);
    // dress-up studio
    exposeDressUp();
    exposeCareFirstForms();
    exposeStudio();
}

void Main::locTx(const rt::Ref<rt::TextField>& field, const std::string& key, int maxLine, bool setY,
                 const std::string& toCase, bool toCenter) {
    if (!field) throw rt::TypeError("locTx: no text field for " + key);
    if (!LOC.get()) throw rt::TypeError("locTx: the root has no localization yet");
    LOC->locText(field, key, maxLine, setY, toCase, toCenter);
}

// --- helpers

void Main::later(double ms, std::function<void()> fn) {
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
    child->addEventListener(type, rt::ListenerId::keyed(type + ":" + member, this),
                            [this, member](rt::Event& e) {
                                auto pressed = e.currentTargetAs<rt::DisplayObject>();
                                call(member, {pressed ? rt::Value(pressed) : rt::Value()});
                            });
    if (auto* sprite = dynamic_cast<rt::Sprite*>(child.get()); sprite && handCursor)
        sprite->buttonMode = true;
}

void Main::callIfDefined(const std::string& member) {
    if (hasCallable(member)) call(member);
}

// The wait ends with its screen: once the root has entered another frame it is dropped, so a
// marker of the same name on a later screen never runs this screen's set-up.
void Main::deferUntil(const std::string& marker, const std::string& key, std::function<void()> setup) {
    auto id = rt::ListenerId::keyed(key, this);
    uint64_t visit = screenVisit_;
    removeEventListener(rt::Event::ENTER_FRAME, id);  // a stale wait of an earlier visit
    addEventListener(rt::Event::ENTER_FRAME, id,
                     [this, marker, id, visit, setup = std::move(setup)](rt::Event&) {
                         if (visit != screenVisit_) {
                             removeEventListener(rt::Event::ENTER_FRAME, id);
                             return;
                         }
                         if (!placed(marker)) return;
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
    bgFlag = 1;
    for (int n = 1; n <= 4; ++n) {
        la[n] = false;
        pa[n] = false;
    }
    y0 = 9;
    h0 = 6;
    sharedobj = rt::SharedObject::getLocal("log2");
    readSlots();

    if (!LOC.get()) LOC = rt::make<LocalizationGAMETITLE>();

    if (!adMob.get()) {
        AdMobAsV3::rewardOverwriteByInterstitial() = true;
        adMob = rt::make<AdMobAsV3>(&stage, services.bannerUnit, services.interstitialUnit, "", "",
                                    stage.stageWidth(), stage.stageHeight(), false, false, true, "",
                                    services.rewardedUnit, "");
    } else if (adMob->isSupported()) {
        adMob->destroyAd();
    }

    preloaderActive = true;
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

    on(rt::Event::ENTER_FRAME, this, &Main::progressing);
    totalFrameToLoad = 0;
    frameLoaded = 0;
    percentage = 0;
    delaycount = 5;
    rt::absorb([&] {
        auto bar = rt::need(this, "bar_content");
        rt::need<rt::TextField>(bar, "Loader_txt")->setText("");
        rt::need(rt::need(bar, "loadbar"), "bar")->setScaleX(0);
    });

    interstitialSkip = 0;
    preloaderActive = true;
    timerPreloader = rt::make<rt::Timer>(delaycount * 1000.0, 1);
    timerPreloader->on(rt::TimerEvent::TIMER, this, &Main::startGamePreloader);
    timerPreloader->start();

    if (!leaveui.get()) leaveui = rt::make<LeaveUi>(&stage, this);

    rt::absorb([&] {
        auto bar = rt::need<rt::MovieClip>(this, "bar_content");
        locTx(rt::need<rt::TextField>(bar, "loading"), "IDS_TR_LOADING", 1, true, "caseUp");
        locTx(rt::need<rt::TextField>(bar, "wait"), "IDS_TR_PLEASE_WAIT", 1);
        bar->gotoAndStop(2);
        locTx(rt::need<rt::TextField>(bar, "wait2"), "IDS_TR_PLEASE_WAIT", 1);
    });
}

// The bar counts only once consent is acquired. Each display write is absorbed on its own,
// so a missing part of the loading clip never keeps the game on this screen.
void Main::progressing() {
    if (!BootUp::created() || !BootUp::instance().isInit()) return;
    rt::absorb([] { OrbTally::initByEvent(); });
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
        off(rt::Event::ENTER_FRAME, this, &Main::progressing);
        intervalWaitLoadGame =
            int(rt::Runtime::current().clock().setInterval([this] { doLoadGame(); }, 1000, this));
    }
}

void Main::doLoadGame() {
    auto dialog = leaveui.get();
    if (interstitialSkip != 1 || (dialog && (dialog->resumeOn || dialog->backgroundMode))) return;
    preloaderActive = false;
    rt::Runtime::current().clock().clear(unsigned(intervalWaitLoadGame.get()));
    play();
}

void Main::startGamePreloader() {
    if (auto t = timerPreloader.get()) t->off(rt::TimerEvent::TIMER, this, &Main::startGamePreloader);
    interstitialSkip = 1;
}

void Main::firebaseTimer() {
    preloaderActive = true;
}

void Main::firebaseTimerComplete() {
    preloaderActive = false;
}

void Main::startFirebase() {
    rt::platform::Firebase::initialise();
    // A crash report carries the device's identity: never collected from a child's device.
    rt::platform::Firebase::setCrashCollection(!BootUp::instance().isChild());
    BootUp::instance().off(BootUp::CONSENT_ACQUIRE, this, &Main::startFirebase);
    auto push = rt::make<NPushNotification>(this);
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

void Main::outClick() {
    OrbTallyOutClick = true;
    activateSound(false);
    orbtallyInterstitial = true;
    rt::platform::app().on(rt::Event::ACTIVATE, this, &Main::orbtallyOnActivate);
}

void Main::orbInterstitialsDisplayed() {
    orbtallyInterstitial = true;
    rt::platform::app().on(rt::Event::ACTIVATE, this, &Main::orbtallyOnActivate);
}

void Main::orbInterstitialsDismissed() {
    OrbTallyOutClick = false;
    if (auto ads = adMob.get()) ads->setVisibility(true);
    orbtallyInterstitial = false;
}

void Main::orbMoreAppsDismissed() {
    if (OrbTallyOutClick) {
        activateSound(true);
        OrbTallyOutClick = false;
    }
    if (auto ads = adMob.get()) ads->setVisibility(true);
}

void Main::orbtallyOnActivate() {
    rt::platform::app().off(rt::Event::ACTIVATE, this, &Main::orbtallyOnActivate);
    if (OrbTallyOutClick) {
        auto dialog = leaveui.get();
        if (!(dialog && dialog->resumeOn)) activateSound(true);
        OrbTallyOutClick = false;
    }
}

void Main::btnLinkHandler(rt::Event* event) {
    if (event) event->stopPropagation();
    auto& net = rt::platform::network();
    if (net.isSupported() && !net.isReachable()) {
        NNetwork::showOn(&rt::Runtime::current().stage());
        return;
    }
    orbtallyMoreGames();
}

void Main::orbtallyMoreGames() {
    if (auto ads = adMob.get()) ads->setVisibility(false);
    OrbTally::showMoreGamesApp(this);
}

// --- sound suspension

// Every caller resumes only after it has suspended, but two interruptions can overlap (an
// interstitial and the resume popup): the music channel is stopped before it starts again,
// so the music never plays twice.
void Main::activateSound(bool activate) {
    if (currentFrame() == 1) return;
    if (!activate) {
        muteActive = true;
        rt::SoundMixer::stopAll();
        return;
    }
    muteActive = false;
    if (soundSwitchOn()) restartMusic();
}

}  // namespace game
