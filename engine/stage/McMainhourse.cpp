/*
 * Sets up the stage clip as its playhead reaches certain frames: the start frame with its music
 * switch and rating offer, the dress frame with its save slots, and the final frame that shows the
 * dressed horse. After the built-in part of a frame come the set-ups registered for it in the
 * engine hooks. Clicks are tied to members by name, so other modules can supply the handlers. The
 * chosen outfit travels in the root's dvar: onshowBtn01() writes the layer frames there and
 * frame23() reads them back.
 */
#include "engine/stage/McMainhourse.h"

#include "engine/EngineHooks.h"
#include "runtime/core/Trace.h"
#include "runtime/events/Event.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "sdk/OrbTally.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "shell/Main.h"

namespace game {

McMainhourse::McMainhourse() {
    // Frames 2 and 3 have no case in frameScript(); their scripts serve the hook set-ups alone.
    for (int f : {1, 2, 3, 15, 16, 17, 22, 23}) addFrameScript(f, [this, f] { frameScript(f); });
    // Each arrival gets a new number, by which delayed work can tell that the stage has moved on
    // since it was scheduled.
    onFrameArrived = [this](int) { ++m_visit; };
    defineMember("onshowBtn01", [this](const std::vector<rt::Value>&) {
        onshowBtn01();
        return rt::Value();
    });
    defineMember("__replay_funn", [this](const std::vector<rt::Value>&) {
        __replay_funn();
        return rt::Value();
    });
    for (auto& extend : engineHooks().extendStage) extend(*this);
}

Main* McMainhourse::mainRoot() const {
    // Null when the clip's root is not a Main, so callers test the result before use.
    return dynamic_cast<Main*>(root());
}

void McMainhourse::frameScript(int frame) {
    switch (frame) {
        case 1:
            frame1();
            break;
        case 15:
        case 16:
        case 17:
            if (auto next = rt::child(this, "btnNext")) next->setVisible(false);
            break;
        case 22:
            frame22();
            break;
        case 23:
            frame23();
            break;
        default:
            break;
    }
    // Runs after the switch, so on frame 22, for example, the set-ups find the clicks wired and
    // the panels hidden.
    auto it = engineHooks().stageFrame.find(frame);
    if (it == engineHooks().stageFrame.end()) return;
    for (auto& setUp : it->second) setUp(*this);
}

void McMainhourse::callIfDefined(const std::string& member) {
    // The name is looked up at the moment of the call, so a member defined after the wiring still
    // works and an absent one is passed over.
    if (hasCallable(member)) call(member);
}

void McMainhourse::wireClick(const rt::Ref<rt::DisplayObject>& child, const std::string& member) {
    if (!child) return;
    child->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed(member, this),
                            [this, member](rt::Event&) { callIfDefined(member); });
}

void McMainhourse::frame1() {
    Main* r = mainRoot();
    if (!r) return;
    // The outfit slots load once per visit (the root clears vari_value at each entry).
    if (!r->get("vari_value").toBool()) {
        callIfDefined("outfitSlotLoad");
        r->set("vari_value", true);
    }
    if (auto sw = rt::child<rt::MovieClip>(this, "music_mc1")) {
        auto rootSwitch = std::dynamic_pointer_cast<rt::MovieClip>(r->placed("music_mc"));
        // Takes over the frame of the root's own switch, so both show the same state; without that
        // switch it shows frame 1.
        sw->gotoAndStop(rootSwitch ? rootSwitch->currentFrame() : 1);
        sw->buttonMode = true;
        sw->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("music_mc1", this),
                             [this](rt::Event&) {
                                 if (Main* m = mainRoot()) m->mouseClick();
                             });
    }
    auto box = r->rateBox.get();
    if (r->adMob.get() && r->adMob->isSupported() && box) {
        // The dialog is tested before countPlay goes up, the button after. Entering with countPlay
        // at 1 gives no dialog, but the count becomes 2 and the button may show; the dialog can
        // follow on the next entry.
        if (box->areRatingConditionsMet() && !box->didRateCurrentVersion() && r->countPlay > 1)
            box->showRatingDialog();
        box->incrementEventCounter();
    }
    r->countPlay = r->countPlay + 1;
    if (box)
        if (auto btn = rt::child(this, "rateus_btn"))
            btn->setVisible(r->countPlay > 1 && !box->didRateCurrentVersion());
    stop();
}

void McMainhourse::frame22() {
    if (auto panel = rt::child(this, "ad_panel_mc1")) panel->setVisible(false);
    personArray1 = rt::Value::array({4, 110, 81, 51, 73});
    wireClick(rt::child(this, "save_btn1"), "onSaveBtn01");
    wireClick(rt::child(this, "load_btn1"), "onLoadBtn01");
    // Before the dress step's own Show handler: the tap first keeps the layer frames.
    wireClick(rt::child(this, "btnShow"), "onshowBtn01");
    auto slotMc = rt::child(this, "slotMc");
    if (slotMc) {
        if (auto over = rt::child(slotMc, "overwriteMc")) {
            if (auto bs = rt::child(over, "bsMc")) {
                wireClick(rt::child(bs, "yesBtn"), "yesFunc001");
                wireClick(rt::child(bs, "noBtn"), "noFunc001");
            }
            over->setVisible(false);
        }
        wireClick(rt::child(slotMc, "closeBtn"), "closeFunc001");
        auto& lib = rt::Runtime::current().library();
        for (int n = 1; n <= 4; ++n) {
            auto slot = rt::child(slotMc, "a" + std::to_string(n));
            wireClick(slot, "onSaveFunc00" + std::to_string(n));
            auto holder = slot ? rt::child<rt::DisplayObjectContainer>(slot, "cont1") : nullptr;
            // A slot without its holder, or a library without both symbols, gets no thumbnails,
            // and its two members are not set here.
            if (!holder || !lib.has("backbg11") || !lib.has("horse1")) continue;
            auto bg = lib.create("backbg11");
            auto figure = lib.create("horse1");
            // The background is added first so that the figure lies on top of it. Both stay hidden
            // until something fills the slot, and are published below under names ending in the
            // slot number.
            for (const auto& thumb : {bg, figure}) {
                thumb->setScaleX(0.3);
                thumb->setScaleY(0.3);
                thumb->setVisible(false);
                holder->addChild(thumb);
            }
            set("backbg00" + std::to_string(n), rt::Value(bg));
            set("charfemale" + std::to_string(n), rt::Value(figure));
        }
        slotMc->setVisible(false);
    }
    uint64_t visit = m_visit;
    // Weak, so the waiting timer does not keep a discarded stage alive.
    rt::WeakRef<McMainhourse> weak = self<McMainhourse>();
    rt::Runtime::current().clock().setTimeout(
        [weak, visit] {
            // Only on the visit that asked for it: a skip away and back makes a new one.
            auto stage = weak.lock();
            if (stage && stage->visit() == visit && stage->currentFrame() == 22)
                stage->callIfDefined("Load_setframe");
        },
        500, this);
    checkar01 = 0;
    set("slottcount", 0);
    // The number follows a fixed 0 and is not padded: 1 gives slottcount01 and 18 gives
    // slottcount018.
    for (int n = 1; n <= 18; ++n) set("slottcount0" + std::to_string(n), 0);
    if (auto show = rt::child(this, "btnShow")) show->setVisible(false);
}

void McMainhourse::onshowBtn01() {
    Main* r = mainRoot();
    auto figure = rt::child(this, "horse");
    // On the dress frame the dressed figure stands inside the design list.
    if (auto inner = figure ? rt::child(figure, "horse") : nullptr) figure = inner;
    if (!r || !figure) return;
    // Keeps the frame of each outfit layer: with c2 on frame 7, dvar[2] becomes 7 and frame23()
    // later stops c2 there. A layer that is missing leaves its old entry as it was.
    for (int n = 1; n <= 4; ++n)
        if (auto layer = rt::child<rt::MovieClip>(figure, "c" + std::to_string(n)))
            r->dvar[n] = layer->currentFrame();
}

void McMainhourse::frame23() {
    Main* r = mainRoot();
    if (r && r->adMob.get()) r->adMob->setVisibility(false);
    OrbTally::showInterstitialAds(this);
    if (auto figure = rt::child(this, "horse")) {
        for (int n = 1; n <= 4; ++n) {
            auto layer = rt::child<rt::MovieClip>(figure, "c" + std::to_string(n));
            if (!layer) continue;
            // Puts the layer on its last frame first, as the fallback when no outfit frame is
            // stored.
            layer->gotoAndStop(layer->totalFrames());
            // Without a Main root there is no stored choice, and the layer goes to frame 1
            // instead.
            rt::Value frame = r ? r->dvar[n].get() : rt::Value(1);
            // An outfit never chosen (0 or unset) leaves the layer on its last frame.
            if (frame.toInt() >= 1) layer->gotoAndStop(frame.toInt());
        }
    }
    if (auto replay = std::dynamic_pointer_cast<rt::Sprite>(rt::child(this, "btnReplay"))) {
        replay->buttonMode = true;
        replay->addEventListener(rt::MouseEvent::MOUSE_DOWN, rt::ListenerId::keyed("replay", this),
                                 [this](rt::Event&) { __replay_funn(); });
    }
}

void McMainhourse::__replay_funn() {
    // Holds the clip until the handler ends, since the removals below may drop the last other
    // reference to it.
    auto keep = self();
    // The root has to be asked before the clip leaves its parent, because it is found through the
    // display tree. The parent is read afterwards and may be null by then, in which case there is
    // nothing left to remove.
    if (Main* r = mainRoot()) r->remove_game1();
    if (auto* p = parent()) p->removeChild(self<rt::DisplayObject>());
    MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

}  // namespace game
