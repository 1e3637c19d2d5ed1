/*
 * Runs the choice of a horse on a stage clip: a strip that scrolls under the finger, taps that
 * pick a horse, and a rewarded advert that opens the locked ones. frame2() sets up a visit and
 * gives it a number, against which delayed calls check themselves. press() begins a possible drag,
 * move() turns taps off once it is a real one, and release() flings the strip and turns them on
 * again later. A tap leads to applay_func(), for a locked horse by way of the offer panel and the
 * advert where these apply.
 */
#include "engine/picker/HorsePicker.h"

#include <algorithm>

#include "device/AdMobAsV3.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Foresight.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"
#include "services/store/StoredValue.h"

namespace game {

namespace {
const char* kMember = "horsePicker";
const char* kTap = "HorsePicker.tap";
const int kDesignFrame = 22;  // the design list's frame, to which the offer panel hands over

// Stem "a" and number 3 give a3, the name of a picture in the strip.
std::string horseName(const char* stem, int n) {
    return stem + std::to_string(n);
}
}  // namespace

bool HorsePicker::isLocked(int horse) {
    return std::find(LOCKED.begin(), LOCKED.end(), horse) != LOCKED.end();
}

HorsePicker::HorsePicker(rt::MovieClip& stage)
    : game4_design1(&stage, "game4_design1", false),
      sharedObj(&stage, "sharedObj"),
      str4(&stage, "str4", 0),
      scv(&stage, "scv", false),
      _mouseOver(&stage, "_mouseOver", false),
      stage_(&stage) {
    glow_ = rt::GlowFilter(0xFFFFFF, 5, 5, 5, 4, 4, false, false);
    scroller_.orientation = TouchScroller::Orientation::Horizontal;
    scroller_.ease = rt::Eases::expoOut();
    scroller_.duration = 0.8;
    scroller_.holdArea = 10;
    scroller_.sticky = false;
}

HorsePicker::~HorsePicker() = default;

// One picker per stage: the first call makes it and stores it as a member of the stage, and later
// calls give back that one.
rt::Ref<HorsePicker> HorsePicker::of(rt::MovieClip& stage) {
    if (auto kept = stage.get(kMember).as<HorsePicker>()) return kept;
    auto picker = rt::make<HorsePicker>(stage);
    stage.set(kMember, rt::Value(rt::Ref<rt::Object>(picker)));
    // The stage's members by name: the design list calls common_call and ad_panel_func1.
    auto op = [&stage](const char* name, std::function<void(HorsePicker&)> fn) {
        // The callback looks the picker up on the stage at each call instead of holding a
        // reference to it, which would tie stage and picker together in a cycle.
        rt::MovieClip* owner = &stage;
        stage.defineMember(name, [owner, fn](const std::vector<rt::Value>&) {
            if (auto kept = owner->get(kMember).as<HorsePicker>()) fn(*kept);
            return rt::Value();
        });
    };
    op("ad_panel_func1", [](HorsePicker& h) { h.ad_panel_func1(); });
    op("common_call", [](HorsePicker& h) { h.common_call(); });
    op("play_btn_funcc", [](HorsePicker& h) { h.play_btn_funcc(); });
    op("cls_funcc", [](HorsePicker& h) { h.cls_funcc(); });
    op("rewardCheck1", [](HorsePicker& h) { h.rewardCheck1(); });
    op("ad_call_aftr_apply2", [](HorsePicker& h) { h.ad_call_aftr_apply2(); });
    op("ad_call_aftr2", [](HorsePicker& h) { h.ad_call_aftr2(); });
    op("applay_func", [](HorsePicker& h) { h.applay_func(); });
    return picker;
}

// --- helpers

rt::Ref<rt::DisplayObjectContainer> HorsePicker::strip() const {
    // Either level may be absent, so callers must test the result for null.
    auto holder = rt::child<rt::DisplayObjectContainer>(stage_, "stepMCnew");
    return holder ? rt::child<rt::DisplayObjectContainer>(holder, "childMain") : nullptr;
}

rt::Ref<rt::DisplayObject> HorsePicker::stripPart(const std::string& name) const {
    auto s = strip();
    return s ? rt::child(s, name) : nullptr;
}

rt::Ref<AdMobAsV3> HorsePicker::adverts() const {
    rt::DisplayObject* root = stage_->root();
    return root ? root->get("adMob").as<AdMobAsV3>() : nullptr;
}

bool HorsePicker::advertsSupported() const {
    auto ads = adverts();
    return ads && ads->isSupported();
}

void HorsePicker::rootCall(const std::string& member, const rt::Value& arg) {
    // A root without such a member is passed over in silence.
    rt::DisplayObject* root = stage_->root();
    if (root && root->hasCallable(member)) root->call(member, {arg});
}

bool HorsePicker::sameVisit(uint64_t visit) const {
    // Both tests are needed: the number rules out a later entry to frame 2, and the frame rules
    // out a stage that has moved on since.
    return visit == visit_ && stage_->currentFrame() == 2;
}

// --- frame 2

void HorsePicker::frame2() {
    // Raising the number makes the timers of earlier visits void: one set in visit 3 does nothing
    // once visit 4 has begun.
    uint64_t visit = ++visit_;
    if (auto panel = rt::child(stage_, "ad_panel_mc1")) panel->setVisible(false);
    stage_->stop();
    game4_design1 = false;
    sharedObj = rt::SharedObject::getLocal("log2");
    // Only a stored true opens the horses: anything else a damaged store holds reads as locked.
    rt::Value stored = sharedObj->data().get(UNLOCK_KEY);
    // The type is tested first, so toBool() is asked only of a real flag.
    game4_design1 = stored.isBool() && stored.toBool();
    if (!stored.isNullish() && !stored.isBool()) {
        rt::traceError("store \"log2\" " + UNLOCK_KEY + ": " + describeStored(stored) + " is no flag; read as locked");
        sharedObj->data().obj().erase(UNLOCK_KEY);  // said once: the damaged value leaves the store
    }
    rt::Runtime::current().clock().setTimeout(
        [this, visit] {
            if (sameVisit(visit)) ad_call_aftr2();
        },
        1, this);
    scv = false;

    auto s = strip();
    if (!s) return;
    // Brings back a strip that was scrolled on an earlier visit, before the scroller takes it
    // over.
    s->setX(0);
    s->setY(0);
    // the window: the strip shows only inside it, and only what shows takes the pointer
    if (auto holder = rt::child(stage_, "stepMCnew"))
        if (auto window = rt::child(holder, "maskMC")) s->setMask(window);
    s->on(rt::MouseEvent::MOUSE_DOWN, this, &HorsePicker::press);
    scroller_.setContent(s);
    scroller_.setBounds(MASK_WIDTH, MASK_HEIGHT);
    armTaps(true);
    // The horse chosen earlier is marked from the start. It gets a clone, so glow_ itself stays
    // the pattern for later choices.
    if (auto pic = stripPart(horseName("a", DataVo::petNo()))) pic->setFilters({glow_.clone()});
}

void HorsePicker::armTaps(bool on) {
    armed_ = on;
    for (int n = 1; n <= HORSES; ++n) {
        auto area = std::dynamic_pointer_cast<rt::Sprite>(stripPart(horseName("p", n)));
        if (!area) continue;
        area->setMouseEnabled(on);
        area->setMouseChildren(on);
        area->buttonMode = on;
        area->useHandCursor = on;
        // Two lambdas cannot be compared, so the listener goes by a key made of the name and this
        // picker. Both branches must build the same key, or the removal would not find it.
        rt::ListenerId id = rt::ListenerId::keyed(kTap, this);
        if (on)
            area->addEventListener(rt::MouseEvent::CLICK, id, [this, n](rt::Event&) {
                // release() clears scv at once but leaves armed_ false for another 100 ms, so it
                // is armed_ that holds back a click arriving right after a drag.
                if (armed_ && !scv.get()) tap(n);
            });
        else
            area->removeEventListener(rt::MouseEvent::CLICK, id);
    }
}

void HorsePicker::press(rt::Event& e) {
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    auto s = strip();
    if (!me || !s) return;
    // The release is heard on the whole stage, so a finger lifted outside the strip still ends the
    // drag.
    if (auto* st = stage_->stage()) st->on(rt::MouseEvent::MOUSE_UP, this, &HorsePicker::release);
    if (_mouseOver.get()) return;
    s->on(rt::MouseEvent::MOUSE_MOVE, this, &HorsePicker::move);
    pressAt_ = {me->stageX, me->stageY};
    // Ends a fling that is still running before the new drag takes its starting point.
    scroller_.stop();
    scroller_.startScroll(pressAt_);
    _mouseOver = true;
}

void HorsePicker::move(rt::Event& e) {
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    if (!me || !me->buttonDown || !_mouseOver.get()) return;
    scroller_.startScroll({me->stageX, me->stageY});
    // A finger that stays within the hold area is still a tap: small trembles choose the horse.
    if (scroller_.dragging() && armed_) {
        // Done once in a drag: afterwards armed_ is false and the test above no longer passes.
        armTaps(false);
        scv = true;
    }
}

void HorsePicker::release(rt::Event&) {
    scv = false;
    uint64_t visit = visit_;
    // The wait lets the click that ends a drag find the taps still off. If the stage has left the
    // visit by then, nothing is turned on.
    rt::Runtime::current().clock().setTimeout(
        [this, visit] {
            if (sameVisit(visit)) armTaps(true);
        },
        100, this);
    if (auto s = strip()) s->off(rt::MouseEvent::MOUSE_MOVE, this, &HorsePicker::move);
    if (auto* st = stage_->stage()) st->off(rt::MouseEvent::MOUSE_UP, this, &HorsePicker::release);
    // The fling needs a press that started a drag, so the flag is read here and cleared only
    // afterwards.
    if (_mouseOver.get()) scroller_.fling();
    _mouseOver = false;
}

// --- choosing

void HorsePicker::tap(int horse) {
    if (pending_) return;  // the horse that asked for the advert gets its answer first
    MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
    // Set before the lock test because both ways read it: applay_func() to apply the horse,
    // rewardCheck1() to remember which one asked.
    str4 = horse;
    // This tells only that the horse belongs to the locked set; whether the set has been opened is
    // decided in ad_panel_func1().
    if (isLocked(horse)) {
        ad_panel_func1();
        return;
    }
    applay_func();
}

void HorsePicker::applay_func() {
    int horse = str4.get();
    // 0, the starting value, and numbers past HORSES leave the earlier choice in place.
    if (horse < 1 || horse > HORSES) return;
    DataVo::petNo() = horse;
    for (int n = 1; n <= HORSES; ++n)
        if (auto pic = stripPart(horseName("a", n))) pic->setFilters({});
    // The glow has just been taken off every picture, so only the new choice carries one.
    if (auto pic = stripPart(horseName("a", horse))) pic->setFilters({glow_.clone()});
    // the stage's own picture of the chosen horse, where the frame has one, follows the choice
    if (auto pet = rt::child<rt::MovieClip>(stage_, "pet")) rt::absorb([&] { pet->gotoAndStop(horse); });
    // The next step shows the chosen horse: foretold again, with its coat.
    if (stage_->currentFrame() < stage_->totalFrames())
        rt::Runtime::current().foresight().mayGoTo(*stage_, stage_->currentFrame() + 1);
}

// --- the offer panel and the rewarded unlock

void HorsePicker::ad_panel_func1() {
    // On the design frame the list clip shows its own offer. Elsewhere the panel opens only while
    // adverts are supported and the horses are not yet opened; otherwise rewardCheck1() goes on to
    // apply the choice without an advert.
    if (stage_->currentFrame() == kDesignFrame) {
        if (auto list = rt::child(stage_, "horse")) list->call("ad_panel_dip");
        return;
    }
    if (advertsSupported() && !game4_design1.get())
        common_call();
    else
        rewardCheck1();
}

// Adds or removes the handlers of the panel's two buttons. common_call() turns them on as the
// panel opens, and both ways of closing it turn them off again.
void HorsePicker::panelButtons(bool on) {
    auto panel = rt::child(stage_, "ad_panel_mc1");
    auto inner = panel ? rt::child(panel, "ad_pan") : nullptr;
    if (!inner) return;
    for (const char* name : {"cls_btn", "play_btn"}) {
        auto btn = std::dynamic_pointer_cast<rt::Sprite>(rt::child(inner, name));
        if (!btn) continue;
        btn->buttonMode = on;
        btn->useHandCursor = on;
        // Made a std::string because == on two character pointers would compare addresses, not
        // text.
        bool play = std::string(name) == "play_btn";
        if (on && play)
            btn->on(rt::MouseEvent::MOUSE_DOWN, this, &HorsePicker::play_btn_funcc);
        else if (on)
            btn->on(rt::MouseEvent::MOUSE_DOWN, this, &HorsePicker::cls_funcc);
        else if (play)
            btn->off(rt::MouseEvent::MOUSE_DOWN, this, &HorsePicker::play_btn_funcc);
        else
            btn->off(rt::MouseEvent::MOUSE_DOWN, this, &HorsePicker::cls_funcc);
    }
}

void HorsePicker::common_call() {
    auto panel = rt::child(stage_, "ad_panel_mc1");
    if (!panel) return;
    panel->setVisible(true);
    if (auto inner = rt::child(panel, "ad_pan"))
        if (auto text = rt::child<rt::TextField>(inner, "txt")) {
            // The text is asked for each time the panel opens; if the root has no locTx, the field
            // keeps what it holds.
            rt::DisplayObject* root = stage_->root();
            if (root && root->hasCallable("locTx"))
                root->call("locTx", {rt::Value(rt::Ref<rt::Object>(text)), "IDS_TR_UNLOCK_LEVEL_REWARD_ADS",
                                     3, true, "caseUp"});
        }
    panelButtons(true);
}

void HorsePicker::cls_funcc() {
    panelButtons(false);
    if (auto panel = rt::child(stage_, "ad_panel_mc1")) panel->setVisible(false);
}

void HorsePicker::play_btn_funcc() {
    // Tested before anything closes: if support has gone since the offer, the panel stays open
    // with its close button working.
    if (!advertsSupported()) return;
    if (auto panel = rt::child(stage_, "ad_panel_mc1")) panel->setVisible(false);
    panelButtons(false);
    if (stage_->currentFrame() == kDesignFrame) {
        if (auto list = rt::child(stage_, "horse")) list->call("rewardCheck3");
        return;
    }
    rewardCheck1();
}

void HorsePicker::rewardCheck1() {
    auto ads = adverts();
    if (!(ads && ads->isSupported() && !game4_design1.get())) {
        ad_call_aftr_apply2();
        return;
    }
    if (pending_) return;
    // pending_ is also the busy flag, so it must not be 0: with str4 still at 0, horse 1 is noted
    // as the one asking.
    pending_ = std::max(1, str4.get());
    // Sound goes off for the advert; rewardCall2() turns it on again whether or not a reward was
    // earned.
    rootCall("activateSound", false);
    // While adverts are paused the request is answered (failed) at the next activation.
    rewardAd_.rewarded(ads, [this](const AdvertOutcome& outcome) { rewardCall2(outcome); });
}

void HorsePicker::rewardCall2(const AdvertOutcome& outcome) {
    if (!pending_) return;
    int asked = pending_;
    // Cleared before the outcome is looked at, so that taps are taken again after a failed advert
    // too.
    pending_ = 0;
    rootCall("activateSound", true);
    if (!outcome.rewarded()) return;
    // One flag opens all the locked horses, not just the one that asked.
    game4_design1 = true;
    // Written at once: a reward watched must survive the game being killed.
    if (auto so = sharedObj.get()) {
        so->data().set(UNLOCK_KEY, true);
        so->flush();
    }
    str4 = asked;  // the horse that asked, whatever was tapped meanwhile
    ad_call_aftr_apply2();
}

void HorsePicker::showBadges() {
    if (!game4_design1.get()) return;
    // k is a running number, not a horse from the list: four locked horses would mean holders de1
    // to de4.
    for (int k = 1; k <= int(LOCKED.size()); ++k)
        if (auto holder = stripPart(horseName("de", k)))
            if (auto badge = rt::child(holder, "btnRewardLock")) badge->setVisible(false);
}

// Carries on after an advert, or where none is needed: badges first, then the horse in str4.
void HorsePicker::ad_call_aftr_apply2() {
    showBadges();
    applay_func();
}

// Called at the start of a visit, when only the badges need bringing up to date and no choice may
// be applied.
void HorsePicker::ad_call_aftr2() {
    showBadges();
}

}  // namespace game
