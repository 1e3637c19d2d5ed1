/*
 * Gives the care scene's clips their timeline behaviour. Constructors attach scripts to numbered
 * frames, which stop the clip, play sounds or call back into the CareStage that holds it. Two
 * clips are small games, one of taps and one of drags, that halt their timeline for the player and
 * move on once four pieces or gems, or the full set of pieces, are done. The engine and the root
 * are looked up through the display tree at the moment of each call, so a callback or root sound
 * is simply dropped when they cannot be found.
 */
#include "activities/carestage/CareClips.h"

#include "activities/carestage/CareStage.h"
#include "engine/Horse_GameMain.h"
#include "engine/stage/McMainhourse.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"
#include "shell/Main.h"

namespace game {

namespace {
Main* rootOf(const rt::DisplayObject* clip) {
    return clip ? dynamic_cast<Main*>(clip->root()) : nullptr;
}
// Each link may be missing: no Main at the root, no Horse_GameMain in mn3, or no m_main. All of
// these give null, which callers must check.
rt::Ref<McMainhourse> stageClipOf(const rt::DisplayObject* clip) {
    Main* r = rootOf(clip);
    auto ctrl = r ? std::dynamic_pointer_cast<Horse_GameMain>(r->mn3.get()) : nullptr;
    return ctrl ? ctrl->m_main.get() : nullptr;
}
void playOn(const rt::Ref<rt::MovieClip>& c) {
    // Starting one frame further on leaves behind the frame on which the clip was halted.
    if (c) c->gotoAndPlay(c->currentFrame() + 1);
}
void restartAnim(rt::MovieClip* c) {
    if (auto anim = rt::child<rt::MovieClip>(c, "anim")) anim->gotoAndPlay(2);
}
}  // namespace

CareStage* careEngineOf(const rt::DisplayObject* clip) {
    CareStage* own = nullptr;
    // Starts at the parent and stops at the nearest CareStage above the clip. The result is a
    // plain pointer that gives the caller no ownership.
    for (auto* p = clip ? clip->parent() : nullptr; p && !own; p = p->parent()) own = dynamic_cast<CareStage*>(p);
    if (!own) return nullptr;
    // Only the engine the stage shows now; a clip of an engine that has left answers nobody.
    auto stage = stageClipOf(clip);
    auto shown = stage ? rt::child(stage, "bgclip") : nullptr;
    return shown.get() == own ? own : nullptr;
}

void careRootSound(const rt::DisplayObject* clip, const std::string& soundId) {
    if (Main* r = rootOf(clip)) {
        // timesound takes its own route because the clips that start it end it later through
        // stopCommon().
        if (soundId == MusicNameDefined::timesound)
            r->commonSnd(soundId);
        else
            r->playSound(soundId);
    }
}

// --- targets

CareTarget::CareTarget() {
    addFrameScript(1, [this] {
        stop();
        if (auto marker = rt::child(this, "target1")) marker->setVisible(false);
    });
}

// Builds the usual end of a target's run: stop on frame f, then the optional star sound, then the
// optional engine call. The engine is looked up when the frame is reached, so a clip whose engine
// is no longer shown still stops but calls nothing.
void CareTarget::stopAt(int f, bool star, void (CareStage::*callback)()) {
    addFrameScript(f, [this, star, callback] {
        stop();
        if (star) careRootSound(this, MusicNameDefined::starmc);
        if (callback)
            if (auto* engine = careEngineOf(this)) (engine->*callback)();
    });
}

Symbol137_4129::Symbol137_4129() {
    stopAt(17, true, &CareStage::visiblefun1);
}

Symbol138_4135::Symbol138_4135() {
    // This target halts twice: silently at TAP_WAIT, where something else must set it playing
    // again, and at frame 11 with the star and the engine call.
    stopAt(TAP_WAIT, false);
    stopAt(11, true, &CareStage::visiblefun);
}

Symbol139_4092::Symbol139_4092() {
    // The sound runs from frame 26 to frame 119, so it has been ended before the star plays on
    // frame 121.
    addFrameScript(26, [this] { careRootSound(this, MusicNameDefined::timesound); });
    addFrameScript(119, [this] {
        if (Main* r = rootOf(this)) r->stopCommon();
    });
    stopAt(121, true, &CareStage::visiblefun);
}

Symbol49_4134::Symbol49_4134() {
    stopAt(20, false, &CareStage::visiblefun);
}

Symbol10copy4_4221::Symbol10copy4_4221() {
    stopAt(40, true);
}

Symbol143_4232::Symbol143_4232() {
    stopAt(80, true);
}

Symbol141_4197::Symbol141_4197() {
    stopAt(9, true, &CareStage::visiblefun);
}

Symbol90copy3_4228::Symbol90copy3_4228() {
    stopAt(80, true, &CareStage::visiblefun4);
}

Symbol144_4222::Symbol144_4222() {
    stopAt(20, true);
}

Symbol51_4220::Symbol51_4220() {
    addFrameScript(1, [this] {
        stop();
        // The pet number is used directly as the frame number, so pet 3 shows frame 3.
        gotoAndStop(DataVo::petNo());
    });
}

// --- the tap game

Symbol3copy9_4138::Symbol3copy9_4138() {
    // The tap count starts afresh here, and the gems gm1 to gm4 become tappable one after another
    // as the timeline passes their frames. The last script stops the clip, which leaves time for
    // gems not yet tapped.
    addFrameScript(1, [this] { clickfun = 0; });
    addFrameScript(14, [this] { arm(1); });
    addFrameScript(34, [this] { arm(2); });
    addFrameScript(49, [this] { arm(3); });
    addFrameScript(54, [this] {
        stop();
        arm(4);
    });
    addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::ListenerId::keyed("tapgame", this), [this](rt::Event& e) {
        // Reacts to this clip's own removal, not to an event aimed at another object.
        if (e.target() == this) cancel();
    });
}

Symbol3copy9_4138::~Symbol3copy9_4138() {
    cancel();
}

bool Symbol3copy9_4138::armedGem(int n) const {
    auto gm = rt::child<rt::Sprite>(this, "gm" + std::to_string(n));
    return gm && gm->buttonMode;
}

// buttonMode doubles as the "may be tapped" flag, which armedGem() and fffun() read. The listener
// key must match the one fffun() uses to remove it.
void Symbol3copy9_4138::arm(int n) {
    auto gm = rt::child<rt::MovieClip>(this, "gm" + std::to_string(n));
    if (!gm) return;
    gm->buttonMode = true;
    gm->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("gem", this),
                         [this, n](rt::Event&) { fffun(n); });
}

void Symbol3copy9_4138::fffun(int n) {
    auto gm = rt::child<rt::MovieClip>(this, "gm" + std::to_string(n));
    if (!gm || !gm->buttonMode) return;
    gm->stop();
    if (auto ss = rt::child<rt::MovieClip>(gm, "ss")) ss->gotoAndPlay(2);
    if (auto stage = stageClipOf(this))
        if (auto sud = rt::child<rt::MovieClip>(stage, "sudCtrl")) sud->gotoAndStop(2);
    // Clearing the flag and the listener makes each armed gem count once. Taps may come in any
    // order, since only the number of them matters.
    gm->buttonMode = false;
    gm->removeEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("gem", this));
    clickfun = clickfun + 1;
    if (clickfun == 4 && !m_delay) {
        // The timer holds a weak reference, so it neither keeps the game alive nor touches one
        // that is gone. m_delay is cleared before fun1() because the timer has already fired and
        // there is nothing left to cancel.
        rt::WeakRef<Symbol3copy9_4138> weak = self<Symbol3copy9_4138>();
        m_delay = rt::Runtime::current().clock().setTimeout(
            [weak] {
                if (auto game = weak.lock()) {
                    game->m_delay = 0;
                    game->fun1();
                }
            },
            PLAY_ON_MS, this);
    }
}

// Plays on the target that holds this game, and only while its engine is the one shown.
void Symbol3copy9_4138::fun1() {
    if (!careEngineOf(this)) return;
    auto holder = parent() ? parent()->self<rt::MovieClip>() : nullptr;
    // A holder with any other name is left where it is.
    if (holder && holder->name() == "place21") playOn(holder);
}

void Symbol3copy9_4138::cancel() {
    // Called on removal and again from the destructor, which may run after the runtime has gone,
    // hence the exists() test.
    if (m_delay && rt::Runtime::exists()) rt::Runtime::current().clock().clear(m_delay);
    m_delay = 0;
}

// --- the drag game

Symbol11copy3_4104::Symbol11copy3_4104() {
    // Frame 19 waits for the pieces. itemfuns1() restarts the clip after the last one, and it
    // halts again at frame 24 with a star and a visiblefun() call; the run to frame 136 ends with
    // a second such call.
    addFrameScript(19, [this] {
        stop();
        str1 = 0;
        arm();
    });
    addFrameScript(24, [this] {
        stop();
        careRootSound(this, MusicNameDefined::starmc);
        if (auto* engine = careEngineOf(this)) engine->visiblefun();
        if (auto marker = rt::child(this, "target1")) marker->setVisible(false);
    });
    addFrameScript(28, [this] { careRootSound(this, MusicNameDefined::starmc); });
    addFrameScript(41, [this] { careRootSound(this, MusicNameDefined::timesound); });
    addFrameScript(134, [this] {
        if (Main* r = rootOf(this)) r->stopCommon();
    });
    stopAt(136, true, &CareStage::visiblefun);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::ListenerId::keyed("draggame", this), [this](rt::Event& e) {
        if (e.target() == this) endPieces();
    });
}

void Symbol11copy3_4104::arm() {
    for (int n = 1; n <= PIECES; ++n) {
        auto piece = rt::child<rt::MovieClip>(this, "ss" + std::to_string(n));
        if (!piece) continue;
        piece->buttonMode = true;
        piece->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("piece", this),
                                [this, n](rt::Event&) { itemfun1(n); });
    }
}

void Symbol11copy3_4104::itemfun1(int n) {
    // A set dummy_mc means a piece is already in hand, so a second one cannot be picked up.
    if (dummy_mc.get()) return;
    auto piece = rt::child<rt::MovieClip>(this, "ss" + std::to_string(n));
    if (!piece || !piece->buttonMode) return;
    dummy_mc = rt::Ref<rt::DisplayObject>(piece);
    str = n;
    piece->startDrag(true);
    // Moves the piece above its siblings, so it is not hidden behind them while dragged.
    setChildIndex(piece, numChildren() - 1);
    piece->removeEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("piece", this));
    piece->addEventListener(rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed("drop", this),
                            [this](rt::Event&) { itemfuns1(); });
}

void Symbol11copy3_4104::itemfuns1() {
    auto piece = std::dynamic_pointer_cast<rt::MovieClip>(dummy_mc.get());
    if (!piece) return;
    auto slot = rt::child(this, "s" + std::to_string(int(str)));
    // A release elsewhere changes nothing: the piece stays on the pointer with its listener in
    // place, and the next release tries again. Piece ss2, for instance, fits only slot s2.
    if (!slot || !slot->hitTestObject(*piece)) return;  // only its own slot takes it
    str1 = str1 + 1;
    slot->setAlpha(1);
    piece->setVisible(false);
    piece->stopDrag();
    piece->buttonMode = false;
    piece->removeEventListener(rt::MouseEvent::MOUSE_UP, rt::ListenerId::keyed("drop", this));
    // Frees the hand for the next piece. Once str1 reaches PIECES, the timeline leaves its stop.
    dummy_mc = nullptr;
    if (str1 == PIECES) play();
}

void Symbol11copy3_4104::endPieces() {
    // The game may leave the stage with a piece still in hand, so the drag is ended here.
    if (auto piece = std::dynamic_pointer_cast<rt::Sprite>(dummy_mc.get())) piece->stopDrag();
}

// --- the tool panel

CarePanel::CarePanel(int lastPageFirst) {
    auto hideTicks = [this](int a, int b) {
        for (int n : {a, b})
            if (auto tick = rt::child(this, "ti" + std::to_string(n))) tick->setVisible(false);
    };
    addFrameScript(1, [this, hideTicks] {
        stop();
        hideTicks(1, 2);
    });
    // Page k owns two ticks, numbered 2k - 1 and 2k: page 3 hides ti5 and ti6. The last page takes
    // its first number from the constructor instead.
    for (int k = 2; k <= 5; ++k) addFrameScript(k, [hideTicks, k] { hideTicks(2 * k - 1, 2 * k); });
    addFrameScript(6, [hideTicks, lastPageFirst] { hideTicks(lastPageFirst, lastPageFirst + 1); });
}

// --- the praise bubble

const char* const Symbol1copy5_4329::KEYS[6] = {"IDS_TR_FANTASTIC", "IDS_TR_FABULOUS", "IDS_TR_NICE",
                                                "IDS_TR_AMAZING",   "IDS_TR_AWESOME",  "IDS_TR_EXCELLENT"};

Symbol1copy5_4329::Symbol1copy5_4329() {
    for (int f = 1; f <= 6; ++f)
        addFrameScript(f, [this, f] {
            if (f == 1) stop();
            restartAnim(this);
            Main* r = rootOf(this);
            auto field = rt::child<rt::TextField>(this, "txt1" + std::to_string(f));
            // Frames count from 1 but KEYS from 0, so frame 3 fills txt13 with KEYS[2],
            // "IDS_TR_NICE". Without the root or the field, the animation still restarts but no
            // text is set.
            if (r && field) r->locTx(field, KEYS[f - 1], 2, true, "caseUp", true);
        });
}

Symbol1copy30_4238::Symbol1copy30_4238() {
    for (int f = 1; f <= 6; ++f)
        addFrameScript(f, [this, f] {
            if (f == 1) stop();
            restartAnim(this);
        });
}

HorseFramePicture::HorseFramePicture() {
    addFrameScript(1, [this] { gotoAndStop(DataVo::petNo()); });
}

anim001_4240::anim001_4240() {
    addFrameScript(LAST, [this] {
        Main* r = rootOf(this);
        // On reaching LAST, the pet inside the sibling clip "horse" is moved to frame 2 if the
        // root's stayval1 is 1. The loop then resumes at frame 2, so frame 1 is shown only on the
        // first pass.
        if (r && r->get("stayval1").toNumber() == 1 && parent())
            if (auto horse = rt::child(parent(), "horse"))
                if (auto pet = rt::child<rt::MovieClip>(horse, "pet")) pet->gotoAndStop(2);
        gotoAndPlay(2);
    });
}

dfdf_4391::dfdf_4391() {
    addFrameScript(1, [this] { stop(); });
    // Sending the clip to frame 2 plays the sound once and returns it to rest on frame 1, ready
    // for the next time.
    addFrameScript(2, [this] {
        MusicController::getInstance().playSound(MusicNameDefined::gemsSound, 1);
        gotoAndStop(1);
    });
}

Symbol140_4271::Symbol140_4271() {
    addFrameScript(1, [this] { stop(); });
    // Returns to the resting frame after one run, so the clip can be started again.
    addFrameScript(15, [this] { gotoAndStop(1); });
}

}  // namespace game
