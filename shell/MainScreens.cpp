// The root's screens, frames 2 to 11: run set-up, title, level page, the dress-up frames'
// entries, the care games' entries and passages, the show screen's entry, the re-entry
// passage and the host of the horse game.
#include <cmath>

#include "device/GalleryWallpaper.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/timeline/Library.h"
#include "shell/Main.h"
#include "shell/MainHooks.h"
#include "shell/dressup/DressUp.h"
#include "shell/studio/Studio.h"

namespace game {

namespace {
// Does not own the clip; null both for a missing child and for one that is not a timeline clip, so
// callers test it.
rt::MovieClip* asClip(const rt::Ref<rt::DisplayObject>& o) {
    return dynamic_cast<rt::MovieClip*>(o.get());
}
}  // namespace

// --- frame 2: run set-up, once per run

void Main::frame2() {
    studio_->openWallet();
    dressUp_->cf0 = 9;
    dressUp_->hf0 = 6;
    callIfDefined("addfun");  // the save slots' thumbnails
    stop();
    hideIfPlaced("ad_panel_mc");
    musicStart();
    dressUp_->newRun();
    hideIfPlaced("saveMC1");
    hideIfPlaced("over_btn");
    createSounds();
    placeSwitch(1194, 48.15);
    gotoAndStop(3);
}

// --- frame 3: title

void Main::frame3() {
    deferUntil("detectMcC", "doLaterC", [this] { initC(); });
    auto box = rateBox.get();
    if (adMob.get() && adMob->isSupported() && box) {
        // The conditions are tested before this visit is counted, so an event added here can only
        // matter from the next visit to the title.
        if (box->areRatingConditionsMet() && !box->didRateCurrentVersion()) box->showRatingDialog();
        box->incrementEventCounter();
    }
    // Counted before the test below: from a start of 0, the first title gives 1 and keeps the rate
    // button hidden, the second gives 2 and lets it show if the box agrees.
    countPlay = countPlay + 1;
    if (box)
        if (auto rateUs = placed("rateus_btn"))
            rateUs->setVisible(countPlay > 1 && !box->didRateCurrentVersion() &&
                               !box->isRatingControllerLimitReached());
    placeSwitch(1194, 48.15);
}

// Wires the title's controls. With reply_fun_var set, the sound switch is still wired but the play
// button is not; frame 4 clears the flag.
void Main::initC() {
    if (auto sw = placed("music_mc")) wireMember(sw, rt::MouseEvent::MOUSE_DOWN, "mouseClick");
    if (reply_fun_var) return;
    if (auto* sw = asClip(placed("music_mc"))) sw->gotoAndStop(sf ? 1 : 2);
    if (auto playBtn = std::dynamic_pointer_cast<rt::MovieClip>(placed("play_btn"))) {
        playBtn->buttonMode = true;
        playBtn->setMouseChildren(false);
        wireMember(playBtn, rt::MouseEvent::MOUSE_DOWN, "playGame");
    }
}

// Play waits for its own interstitial: it takes only the answers of that request, so another
// caller's advert neither ends nor swallows its wait.
void Main::playGame() {
    auto ads = adMob.get();
    if (!ads || !ads->isSupported()) {
        playHd();
        return;
    }
    activateSound(false);
    // Set before the request, because playHd() turns the sound back on only when it finds this
    // flag.
    titleWait_ = true;
    // The outcome is not looked at: whatever the advert's answer is, the game goes on to the next
    // screen.
    titleAdvert_.interstitial(ads, [this](const AdvertOutcome&) { playHd(); });
}

// Leaves the title for frame 4, either straight from playGame() or from the advert's answer. Only
// the second way finds titleWait_ set with adverts supported, and so only it cancels the request
// and restores the sound.
void Main::playHd() {
    if (adMob.get() && adMob->isSupported() && titleWait_) {
        titleWait_ = false;
        titleAdvert_.cancel();
        activateSound(true);
    }
    rt::absorb([this] { nextFrame(); });
}

// --- frame 4: level page

void Main::frame4() {
    stop();
    hideIfPlaced("ad_panel_mc");
    hideIfPlaced("hide_mc");
    reply_fun_var = false;
    placeSwitch(1194, 48.15);
    for (const char* name : {"level1", "level2"})
        wireMember(placed(name), rt::MouseEvent::MOUSE_DOWN, "level_func_func");
}

// Picks the screen from the pressed clip's name: in "level1" the part after the fifth character is
// "1", which leads to PERSON. A name of five characters or fewer gives an empty string and no
// jump; the length test also keeps substr from throwing on a shorter name.
void Main::level_func_func(rt::DisplayObject* pressed) {
    if (!pressed) return;
    std::string which = pressed->name().size() > 5 ? pressed->name().substr(5) : "";
    if (which == "1")
        gotoAndStop(PERSON);
    else if (which == "2")
        gotoAndStop(GAME2_PLAY);
}

// --- frames 5 and 6: the dress-up screens' entries

void Main::frame5() {
    stop();
    hideIfPlaced("hide_mc");
    deferUntil("detectMcB", "doLaterB", [this] { dressUp_->initB(); });
    hideIfPlaced("saveMC1");
    hideIfPlaced("over_btn");
    placeSwitch(1194, 48.15);
    auto& gallery = GalleryWallpaper::instance();
    gallery.setE_gameTitle("Glimmerfoal2");
    gallery.setE_btnGallary(placed("gallery_btn"));
    gallery.setE_btnWallpaper(placed("wallpaper_btn"));
    gallery.setE_printMcArr(rt::Value::array({self<rt::DisplayObject>()}));
    gallery.setE_hideMcArr(rt::Value::array({placed("gallery_btn"), placed("wallpaper_btn")}));
    // A weak reference: the gallery is a shared object, and its callback must neither keep the
    // root alive nor reach it once it is gone.
    gallery.setE_funSfxOnLoadingComplete([me = rt::WeakRef<Main>(self<Main>())] {
        if (auto root = me.lock()) root->playEffect(rt::Sound::fromLibrary(GalleryWallpaper::DONE_SOUND));
    });
    gallery.start(nullptr, this);
    wireMember(placed("back2"), rt::MouseEvent::MOUSE_DOWN, "backfun2");
    wireMember(placed("reset_btn1"), rt::MouseEvent::MOUSE_DOWN, "resetGame11");
    dressUp_->sharedObj = rt::SharedObject::getLocal("log2");
    studio_->readDesignFlags(DressUp::PRINCESS);
    later(1, [this] { callIfDefined("ad_call_aftr"); });
}

void Main::frame6() {
    stop();
    hideIfPlaced("hide_mc");
    deferUntil("detectMcA", "doLaterA", [this] { dressUp_->initA(); });
    hideIfPlaced("saveMC1");
    hideIfPlaced("over_btn");
    placeSwitch(1194, 48.15);
    wireMember(placed("back1"), rt::MouseEvent::MOUSE_DOWN, "backfun");
    wireMember(placed("reset_btn1"), rt::MouseEvent::MOUSE_DOWN, "resetGame21");
    // Frame 5 opens "log2" on each entry; here it is opened only when sharedObj is not yet set.
    if (!dressUp_->sharedObj.get()) dressUp_->sharedObj = rt::SharedObject::getLocal("log2");
    studio_->readDesignFlags(DressUp::HORSE);
    later(1, [this] { callIfDefined("ad_call_aftr1"); });
}

// --- passages between the dress-up screens and the care games

void Main::backfun2() {
    gotoAndStop(PERSON_CARE);
}

void Main::backfun() {
    gotoAndStop(HORSE_CARE);
}

// --- frame 7: horse care game (its state is reset by care/ on each entry)

void Main::frame7() {
    if (auto more = placed("more_btn"))
        more->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("btnLinkHandler", this),
                               [this](rt::Event& e) { btnLinkHandler(&e); });
    stop();
    hideIfPlaced("next_btn");
    // Only queued here, so the clips hidden below are already out of sight when start_fun runs.
    later(500, [this] { callIfDefined("start_fun"); });
    for (const char* name : {"loader", "loader1", "hide_mc", "inv", "lip_mc", "inv1", "leg_panel", "box1",
                             "box2", "inv2", "water", "saveMC1"})
        hideIfPlaced(name);
    for (int n = 1; n <= 12; ++n) hideIfPlaced("obj" + std::to_string(n));
    placeSwitch(783.95, 44.85);
    wireMember(placed("back5"), rt::MouseEvent::MOUSE_DOWN, "backfu51");
}

// --- frame 8: princess face-care game (its state is reset by care/ on each entry)

void Main::frame8() {
    if (auto more = placed("more_btn"))
        more->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("btnLinkHandler", this),
                               [this](rt::Event& e) { btnLinkHandler(&e); });
    stop();
    // Called without the callIfDefined that frame 7 uses, so the care game must have added
    // person_start_fun by the time this runs.
    later(200, [this] { call("person_start_fun"); });
    if (auto guide = placed("guide_mc")) {
        guide->setScaleX(0.7);
        guide->setScaleY(0.7);
        guide->setAlpha(0);
    }
    hideIfPlaced("next_btn1");
    hideIfPlaced("bow1");
    hideIfPlaced("saveMC1");
    placeSwitch(825.95, 62.85);
    wireMember(placed("back3"), rt::MouseEvent::MOUSE_DOWN, "backfun3");
}

// --- frame 9: show screen; frame 10: re-entry passage

void Main::frame9() {
    hideIfPlaced("hide_mc");
    hideIfPlaced("saveMC1");
    dressUp_->str2 = 0;
    dressUp_->str3 = 0;
    hideIfPlaced("over_btn");
    deferUntil("detect2Mc", "doLater2", [this] { studio_->init2(); });
    placeSwitch(123.75, 64.85);
}

// Goes straight on to the frame held in towhere, so whoever sends the root here must set towhere
// first.
void Main::frame10() {
    gotoAndStop(rt::Value(towhere.get()));
}

// --- frame 11: the horse game's host

void Main::frame11() {
    stop();
    hideIfPlaced("ad_panel_mc");
    auto& create = mainHooks().createHorseGame;
    // With no hook set, mn3 becomes null, which also drops the game of the last visit.
    mn3 = create ? create(*this) : nullptr;
    set("vari_value", false);
    if (auto game = mn3.get()) {
        addChild(game);
        // The game's stage covers the whole screen: the home button stands above it.
        if (auto home = placed("home")) setChildIndex(home, numChildren() - 1);
    }
    for (int n = 1; n <= 4; ++n) dvar[n] = 0;
}

// Ends the horse game: its reset is called before it is taken off the root. mn3 goes on holding it
// until frame 11 is entered again, so a set mn3 does not mean that the game is on screen.
void Main::remove_game1() {
    if (auto game = mn3.get()) {
        game->call("reset_funccc");
        if (game->parent() == this) removeChild(game);
    }
    gotoAndStop(LEVEL_SELECT);
}

void Main::remove_game4() {
    remove_game1();
}

// Called by name from the home button. The label is read before any jump, so the horse game is
// taken down only when it is the current screen; elsewhere the last jump alone does the work.
// hide_mc is shown first, and frame 4 hides it again.
void Main::mcc_func() {
    if (auto blocker = placed("hide_mc")) blocker->setVisible(true);
    if (currentFrameLabel() == GAME2_PLAY) remove_game4();
    gotoAndStop(LEVEL_SELECT);
}

}  // namespace game
