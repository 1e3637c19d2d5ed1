/*
 * Runs one care stage as a loop over its tools. The panel slides in, startFun arms the button of
 * tool nxtVar, and a press on it leads through itemfun1 to setUpTool, which prepares the targets.
 * From then on two stage-wide pointer watches steer the work by flags: drops end in itemfuns1,
 * rubs in rubAct, the lens search in lenseMove. A finished tool arrives at visiblefun, and praise,
 * delay and comFun lead to the next slide. The member str holds the tool being worked, nxtVar the
 * one the panel offers, and dummy_mc whatever is in the hand. Timers, tweens and pointer listeners
 * go through m_run, which end() closes.
 */
#include "activities/carestage/CareStage.h"

#include <cmath>

#include "activities/carestage/CareClips.h"
#include "engine/EngineHooks.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "services/drag/DragManager.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"
#include "services/utils/SceneUtils.h"
#include "shell/Main.h"

namespace game {

namespace {
void show(const rt::Ref<rt::DisplayObject>& o, bool on) {
    if (o) o->setVisible(on);
}
// A missing clip counts as not touching, so callers can pass the result of a lookup without
// checking it.
bool over(const rt::Ref<rt::DisplayObject>& a, const rt::Ref<rt::DisplayObject>& b) {
    return a && b && a->hitTestObject(*b);
}
// Gives 0 for a missing clip, which fails tests such as "is on frame 1" or "is past frame 1". An
// upper limit such as "at most 19" would accept 0, so the code with such limits checks the pointer
// as well.
int frameOf(const rt::Ref<rt::MovieClip>& c) {
    return c ? c->currentFrame() : 0;
}
// The part of a spot the tools are tested against: its `hit`, or the spot itself.
rt::Ref<rt::DisplayObject> hitOf(const rt::Ref<rt::MovieClip>& spot) {
    if (!spot) return nullptr;
    if (auto h = rt::child(spot, "hit")) return h;
    return spot;
}
}  // namespace

CareStage::CareStage(int stage) : m_stage(stage) {
    // The whole setup hangs on frame 1 being entered; the constructor itself looks up no child
    // clip.
    addFrameScript(1, [this] { start(); });
    // Leaving the stage frame removes the engine: its pending work goes with it.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, rt::ListenerId::keyed("carestage", this),
                     [this](rt::Event& e) {
                         if (e.target() == this) end();
                     });
    // These three callbacks are also published by name, so a caller that holds the engine as a
    // plain clip can reach them. The arguments are ignored and the result is an empty value.
    defineMember("visiblefun", [this](const std::vector<rt::Value>&) {
        visiblefun();
        return rt::Value();
    });
    defineMember("visiblefun1", [this](const std::vector<rt::Value>&) {
        visiblefun1();
        return rt::Value();
    });
    defineMember("visiblefun4", [this](const std::vector<rt::Value>&) {
        visiblefun4();
        return rt::Value();
    });
}

// Covers an engine destroyed without a removal event. After a normal removal the run is already
// inactive and this second end() returns at once.
CareStage::~CareStage() {
    end();
}

// The tools are numbered through all three stages: 1 to 4, 5 to 9, 10 to 11. These bounds must
// agree with the nxtVar values set in level2, and delay() compares with lastTool() to end the
// stage.
int CareStage::firstTool() const {
    return m_stage == 1 ? 1 : m_stage == 2 ? 5 : 10;
}
int CareStage::lastTool() const {
    return m_stage == 1 ? 4 : m_stage == 2 ? 9 : 11;
}

rt::Ref<rt::MovieClip> CareStage::clip(const std::string& name) const {
    return rt::child<rt::MovieClip>(this, name);
}
// Builds the child name from stem and tool number, so "item" and 7 find "item7", and "ti" with the
// same number finds its tick.
rt::Ref<rt::MovieClip> CareStage::panelChild(const std::string& stem, int n) const {
    auto panel = clip("panelm");
    return panel ? rt::child<rt::MovieClip>(panel, stem + std::to_string(n)) : nullptr;
}
rt::Ref<rt::MovieClip> CareStage::ear() const {
    auto p51 = clip("place51");
    return p51 ? rt::child<rt::MovieClip>(p51, "ear") : nullptr;
}
rt::Ref<rt::MovieClip> CareStage::earSpot(const std::string& name) const {
    auto e = ear();
    return e ? rt::child<rt::MovieClip>(e, name) : nullptr;
}

void CareStage::showMarker(const rt::Ref<rt::MovieClip>& target, bool on) {
    if (target) show(rt::child(target, "target1"), on);
}

// Only direct children can be raised, because the index belongs to this clip's own child list.
// When several are raised in a row, the last one ends on top.
void CareStage::raise(const rt::Ref<rt::DisplayObject>& o) {
    if (o && o->parent() == this) setChildIndex(o, numChildren() - 1);
}

// Puts the clip under the pointer before the drag starts, so it does not wait at its old place for
// the first move. The point is in the engine's own space, so the clip must be a direct child, as
// obj and lense are.
void CareStage::follow(const rt::Ref<rt::MovieClip>& o) {
    if (!o) return;
    if (auto* s = o->stage()) {
        rt::Point p = globalToLocal(s->pointer());
        o->setX(p.x);
        o->setY(p.y);
    }
    DragManager::startDrag(o, true);
}

// The drag manager is shared, so the drag is stopped only if it carries this very clip. Without
// the comparison, cleaning up an idle tool could drop something another clip is dragging.
void CareStage::unfollow(const rt::Ref<rt::MovieClip>& o) {
    if (o && DragManager::isDraging() && DragManager::getDragMC() == o) DragManager::stopDrag();
}

// One pair of listeners on the display stage serves every tool, and the m_watch and m_lens flags
// decide what a release or move means. It is called at each pick, but after the first one the flag
// makes it return. With no stage yet it does nothing and leaves the flag down, so a later pick
// tries again.
void CareStage::watchPointer() {
    if (m_pointerWatched || !stage()) return;
    auto st = stage()->self<rt::EventDispatcher>();
    m_pointerWatched = true;
    m_run.on(st, rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) {
        // One release may end the lens, a drop, and the extra watch of the rub-on-two-spots tool.
        if (m_lensFollows) stopfuns();
        if (m_watchUp) itemfuns1();
        if (m_watch8Up) stageitemfuns1();
    });
    m_run.on(st, rt::MouseEvent::MOUSE_MOVE, "move", [this](rt::Event&) {
        if (m_watchMoves) itemmovefuns();
        if (m_lensSearching) lenseMove();
    });
}

// Only notes the hint number and makes the box visible. The box turns to that frame when the
// player presses it, in hinboxfffun.
void CareStage::showHint(int hint) {
    hintboxcount = hint;
    show(clip("hinbox"), true);
}

// --- start

void CareStage::start() {
    stop();
    m_run.begin();
    m_pointerWatched = false;
    for (const char* name : {"hinbox", "dreenbubble", "loader", "angle", "dreamBubble", "plate", "maskbg"})
        show(clip(name), false);
    if (auto panel = clip("panelm")) show(rt::child(panel, "hand_mc"), false);
    if (auto box = clip("hinbox")) {
        handCursor(box, true);
        m_run.on(box, rt::MouseEvent::MOUSE_DOWN, "hint", [this](rt::Event&) { hinboxfffun(); });
    }
    // The plate's laid-out position is kept here because visiblefun1 throws the plate off to the
    // left and needs this x to bring it back.
    if (auto plate = clip("plate")) m_plateX = plate->x();
    nxtVar = 1;
    str = 1;
    dummy_mc = nullptr;
    movecnt = 1;
    hintboxcount = 0;
    lenseHitBool1 = 0;
    lenseHitBool2 = 0;
    lenseHitBool3 = 0;
    level2();
}

// Stage 1 keeps the nxtVar of 1 that start() has just set. Stage 3 opens on page 6 with tool 10,
// and comFun asks for page 6 again before tool 11, so both tools are taken from the same page.
void CareStage::level2() {
    auto panel = clip("panelm");
    if (m_stage == 2) {
        if (panel) panel->gotoAndStop(3);
        nxtVar = 5;
    } else if (m_stage == 3) {
        if (panel) panel->gotoAndStop(6);
        nxtVar = 10;
    }
    m_run.after(FIRST_SLIDE_MS, [this] { tweenfun(); });
}

void CareStage::tweenfun() {
    slidePanel(0, true);
}

// With armAfter set, the end of the slide calls startFun, so a button listens only once the panel
// stands still. Without a panel there is no tween to wait for, and startFun is called directly to
// keep the chain going.
void CareStage::slidePanel(double x, bool armAfter) {
    auto panel = clip("panelm");
    if (!panel) {
        if (armAfter) startFun();
        return;
    }
    rt::TweenOptions o;
    if (armAfter) o.onComplete = [this] { startFun(); };
    m_run.tween("panel", panel, SLIDE_S, {{"x", x}, {"y", 0}}, std::move(o));
}

// --- arming and picking

void CareStage::startFun() {
    if (m_stage == 3)
        inUseSwitch();
    else
        idleSwitch();
    armItem(nxtVar);
    raise(clip("hand_mc"));
}

// Does not move the panel, so it can also put a tool back on offer in the middle of its work, as
// the spray (7) and the two-spot rub (8) need. The pointing hand is set HAND_LEFT units left of
// the button; a button at x 150 gets it at 40.
void CareStage::armItem(int tool) {
    auto item = panelChild("item", tool);
    auto panel = clip("panelm");
    if (!item) return;
    show(item, true);
    if (auto hand = panel ? rt::child(panel, "hand_mc") : nullptr) {
        hand->setX(item->x() - HAND_LEFT);
        hand->setY(item->y());
        hand->setVisible(true);
    }
    handCursor(item, true);
    m_armed = tool;
    m_run.on(item, rt::MouseEvent::MOUSE_DOWN, "pick", [this, tool](rt::Event&) { itemfun1(tool); });
}

void CareStage::itemfun1(int tool) {
    // The armed number is cleared once a tool is taken, so a second press, or a press for another
    // tool, ends here.
    if (m_armed != tool || m_finished) return;
    watchPointer();
    if (auto horse = clip("horse"))
        if (auto pet = rt::child<rt::MovieClip>(horse, "pet")) pet->gotoAndStop(1);
    // Tools 7 and 8 can return to their button several times, and armItem does not slide the panel
    // back in. If it left the view here, the player could not pick them up again.
    if (!(m_stage == 2 && (tool == 7 || tool == 8))) slidePanel(PANEL_OUT_X, false);
    if (auto panel = clip("panelm")) show(rt::child(panel, "hand_mc"), false);
    if (m_stage == 3)
        idleSwitch();
    else
        inUseSwitch();
    effectSound(MusicNameDefined::btn_click);
    str = tool;
    if (dummy_mc.get()) return;
    if (auto item = panelChild("item", tool)) {
        item->setVisible(false);
        handCursor(item, false);
        m_run.off(item, rt::MouseEvent::MOUSE_DOWN, "pick");
    }
    m_armed = 0;
    // Tool 6 is the lens, a clip of its own, so obj stays out of it and no drop or rub watch is
    // set. setUpTool raises its own flags for it.
    if (!(m_stage == 2 && tool == 6)) {
        auto obj = clip("obj");
        if (obj) {
            obj->gotoAndStop(tool);
            obj->setVisible(true);
            obj->setAlpha(1);
            follow(obj);
            raise(obj);
            raise(clip("hinbox"));
            dummy_mc = rt::Ref<rt::DisplayObject>(obj);
        }
        // Tools 4, 8, 9 and 10 work by moving over their targets, the others by being released on
        // them. Tool 8 gets a release watch on top, because letting go sends it back to the panel.
        if (tool == 4 || tool == 8 || tool == 9 || tool == 10)
            m_watchMoves = true;
        else
            m_watchUp = true;
        if (tool == 8) m_watch8Up = true;
    }
    setUpTool(tool);
}

// The table is indexed by tool number, with entry 0 as filler: tool 3 gives hint 5, tool 11 gives
// hint 4. The numbers skipped within a stage belong to second phases, such as hint 2 in
// visiblefun1 and hint 4 after the drop of tool 2.
void CareStage::setUpTool(int tool) {
    static const int hints[12] = {0, 1, 3, 5, 6, 2, 3, 4, 5, 6, 2, 4};
    showHint(hints[tool]);
    switch (tool) {
        case 1: showMarker(clip("place11"), true); break;
        case 2: showMarker(clip("place21"), true); break;
        case 3: showMarker(clip("place31"), true); break;
        case 4: showMarker(clip("place41"), true); break;
        case 5: showMarker(clip("place51"), true); break;
        case 6: {
            auto p51 = clip("place51");
            if (auto lenn = p51 ? rt::child<rt::MovieClip>(p51, "lenn") : nullptr) lenn->gotoAndStop(2);
            // The ear is turned to its magnified frame before its spots are looked up by name, so
            // the lookups below see the children of that frame. The mask then limits place51 to
            // the shape of hides inside the lens.
            if (auto e = ear()) e->gotoAndStop(Symbol51_4220::MAGNIFIED);
            show(clip("maskbg"), true);
            auto lens = clip("lense");
            if (p51 && lens) p51->setMask(rt::child(lens, "hides"));
            for (const char* s : {"place71", "place72", "place73", "place81"})
                if (auto spot = earSpot(s)) spot->setAlpha(1);
            if (auto p61 = p51 ? rt::child<rt::MovieClip>(p51, "place61") : nullptr) p61->gotoAndStop(40);
            if (lens) {
                lens->setVisible(true);
                raise(lens);
                follow(lens);
            }
            m_lensFollows = true;
            m_lensSearching = true;
            break;
        }
        case 7:
            for (const char* s : {"place71", "place72", "place73"})
                if (auto spot = earSpot(s); spot && spot->currentFrame() == 1) showMarker(spot, true);
            break;
        case 8:
            for (const char* s : {"place81", "place82"})
                if (auto spot = earSpot(s); spot && spot->currentFrame() <= 19) showMarker(spot, true);
            break;
        case 9: {
            auto p51 = clip("place51");
            // Removes what the lens tool left behind before the ear returns to the frame of the
            // chosen horse. The marker of place91 is looked up after that change of frame.
            if (p51) p51->setMask(nullptr);
            if (auto lens = clip("lense")) lens->setX(LENS_PARK_X);
            if (auto e = ear()) e->gotoAndStop(DataVo::petNo());
            if (auto lenn = p51 ? rt::child<rt::MovieClip>(p51, "lenn") : nullptr) lenn->gotoAndStop(1);
            showMarker(earSpot("place91"), true);
            break;
        }
        case 10:
        case 11: showMarker(clip("place101"), true); break;
        default: break;
    }
}

// --- a drop tool released

void CareStage::itemfuns1() {
    auto obj = clip("obj");
    if (!obj || !m_watchUp) return;
    int tool = str;
    auto ob = rt::child<rt::MovieClip>(obj, "ob");
    rt::Ref<rt::MovieClip> target;
    switch (tool) {
        // Tool 1 is dropped twice. The first drop needs place11 and ob both on frame 1; the second
        // needs place11 past frame 1 and ob on frame 2, which visiblefun1 sets. The frames
        // therefore tell the phases apart without a separate flag.
        case 1: {
            auto p11 = clip("place11"), plate = clip("plate");
            if (frameOf(p11) == 1 && frameOf(ob) == 1 && over(obj, p11)) {
                target = p11;
            } else if (frameOf(p11) > 1 && frameOf(ob) == 2 && over(obj, plate)) {
                target = plate;
            }
            if (target) showMarker(target, false);
            break;
        }
        case 2:
        case 3:
        case 5: {
            auto t = clip(tool == 2 ? "place21" : tool == 3 ? "place31" : "place51");
            if (frameOf(t) == 1 && over(obj, t)) target = t;
            break;
        }
        case 7:
            for (const char* s : {"place71", "place72", "place73"}) {
                auto spot = earSpot(s);
                if (spot && spot->currentFrame() == 1 && over(hitOf(spot), obj)) {
                    target = spot;
                    break;
                }
            }
            if (!target) {
                // No unsprayed spot under the spray: it goes back to the panel.
                obj->setVisible(false);
                unfollow(obj);
                m_watchUp = false;
                emptyHand();
                armItem(7);
                return;
            }
            break;
        case 11: {
            auto t = clip("place101");
            if (over(obj, t)) target = t;
            break;
        }
        default: break;
    }
    if (!target) return;
    effectSound(tool == 7 ? MusicNameDefined::sprays : MusicNameDefined::btn_click);
    show(clip("hand_mc"), false);
    obj->setVisible(false);
    unfollow(obj);
    m_watchUp = false;
    // The hand is empty while the target plays: the next pick (the spray's next spot) works.
    emptyHand();
    // The frame after the current one starts the target's own timeline, so a target waiting on 1
    // plays from 2. Leaving frame 1 also marks it as used, since the tests above and visiblefun4
    // read that frame.
    target->gotoAndPlay(target->currentFrame() + 1);
    if (tool == 2) showHint(4);  // the tap game's hint, until the praise
    if (tool == 7) hidefun4();
}

// itemfun1 gives out no tool while dummy_mc is set, so each path that takes a tool away must pass
// through here before the next pick.
void CareStage::emptyHand() {
    dummy_mc = nullptr;
}

// Hides the markers of the spots still on frame 1 while the sprayed one plays. They come back in
// setUpTool when the spray is picked again.
void CareStage::hidefun4() {
    for (const char* s : {"place71", "place72", "place73"})
        if (auto spot = earSpot(s); spot && spot->currentFrame() == 1) showMarker(spot, false);
}

// --- rubbing and touching

void CareStage::itemmovefuns() {
    if (!m_watchMoves) return;
    // Halves the rate of rubbing. From its start value of 1 the first move makes 2 and acts; the
    // counter then falls to 0, so after that every second move acts.
    movecnt = movecnt + 1;
    if (m_stage == 3)
        idleSwitch();
    else
        inUseSwitch();
    if (movecnt < 2) return;
    movecnt = 0;
    rubAct(str);
}

void CareStage::rubAct(int tool) {
    auto obj = clip("obj");
    if (!obj) return;
    // Tool 10 needs no release: the first counted move that touches place101 hides the tool and
    // sets the target playing.
    if (tool == 10) {
        auto p101 = clip("place101");
        if (!over(obj, p101)) return;
        obj->setVisible(false);
        unfollow(obj);
        showHint(3);
        m_watchMoves = false;
        emptyHand();
        p101->gotoAndPlay(p101->currentFrame() + 1);
        return;
    }
    auto loader = clip("loader");
    // The tool's own animation starts again whenever it is found on frame 1, even away from a
    // spot. For tool 9 this also resets the loader, so the loader cannot measure that tool's
    // progress; the frame of place91 does.
    if (auto ob = rt::child<rt::MovieClip>(obj, "ob"); ob && ob->currentFrame() == 1) {
        ob->gotoAndPlay(2);
        if (tool == 9 && loader) loader->gotoAndStop(1);
    }
    struct Spot {
        rt::Ref<rt::MovieClip> clip;
        rt::Ref<rt::DisplayObject> hit;
        // Last frame at which the spot still accepts a rub. With 39 the final step lands on 40,
        // with 19 on 20.
        int upTo;
    };
    std::vector<Spot> spots;
    if (tool == 4) {
        auto t = clip("place41");
        spots.push_back({t, t, 39});
    } else if (tool == 8) {
        for (const char* s : {"place81", "place82"}) {
            auto t = earSpot(s);
            spots.push_back({t, hitOf(t), 19});
        }
    } else if (tool == 9) {
        auto t = earSpot("place91");
        spots.push_back({t, t, 39});
    }
    // Each touched spot moves itself and the loader on by one frame, so a move over both spots of
    // tool 8 counts twice on the loader.
    for (auto& s : spots) {
        if (!s.clip || s.clip->currentFrame() > s.upTo || !over(s.hit, obj)) continue;
        if (loader) {
            loader->setVisible(true);
            loader->gotoAndStop(loader->currentFrame() + 1);
        }
        s.clip->gotoAndStop(s.clip->currentFrame() + 1);
        if (tool == 4)
            if (auto p31 = clip("place31")) p31->setAlpha(p31->alpha() + 0.3);
    }
    bool done = false;
    // A loader starting on frame 1 reaches 37 after 36 counted rubs. place41 would then be on 37
    // and is moved to 40. For tool 8 the 36 may be 19 on one spot and 17 on the other, which
    // leaves that one on 18, so both are set to 20.
    if (tool == 4 && frameOf(loader) >= LOADER_DONE) {
        if (auto t = clip("place41")) t->gotoAndStop(40);
        show(clip("place31"), false);
        done = true;
    } else if (tool == 8 && frameOf(loader) >= LOADER_DONE) {
        for (const char* s : {"place81", "place82"})
            if (auto t = earSpot(s)) t->gotoAndStop(20);
        done = true;
    } else if (tool == 9 && frameOf(earSpot("place91")) == 40) {
        obj->setVisible(false);
        done = true;
    }
    if (!done) return;
    if (loader) {
        loader->setVisible(false);
        loader->gotoAndStop(1);
    }
    unfollow(obj);
    m_watchMoves = false;
    // The release watch of the two-spot rub ends with its tool: left on, it would take the
    // next tool out of the hand.
    m_watch8Up = false;
    visiblefun();
}

// Release of the two-spot rub: the tool goes back to the panel while a spot still needs it.
void CareStage::stageitemfuns1() {
    if (!m_watch8Up) return;
    auto obj = clip("obj");
    show(obj, false);
    unfollow(obj);
    m_watchMoves = false;
    m_watch8Up = false;
    auto e = ear();
    auto s1 = earSpot("place81"), s2 = earSpot("place82");
    // The tool is offered again only while the magnified ear shows and a spot is at 19 or below.
    // The loader and the spots keep their frames, so the next pick goes on from there.
    if (frameOf(e) == Symbol51_4220::MAGNIFIED && ((s1 && s1->currentFrame() <= 19) || (s2 && s2->currentFrame() <= 19))) {
        emptyHand();
        armItem(8);
    }
}

// --- the magnifier

void CareStage::lenseMove() {
    auto lens = clip("lense");
    if (!lens || !m_lensSearching) return;
    auto hit = rt::child(lens, "hit");
    if (!hit) hit = lens;
    Member<int>* flags[3] = {&lenseHitBool1, &lenseHitBool2, &lenseHitBool3};
    for (int i = 0; i < 3; ++i) {
        auto spot = earSpot("place7" + std::to_string(i + 1));
        if (spot && over(spot, hit)) *flags[i] = 1;
    }
    if (lenseHitBool1 == 1 && lenseHitBool2 == 1 && lenseHitBool3 == 1) {
        if (auto p51 = clip("place51")) p51->setMask(nullptr);
        unfollow(lens);
        lens->setX(LENS_PARK_X);
        show(clip("maskbg"), false);
        m_lensFollows = false;
        m_lensSearching = false;
        m_run.off(lens, rt::MouseEvent::MOUSE_DOWN, "lens");
        m_run.after(10, [this] { visiblefun(); });
    }
}

// Letting go leaves the lens where it is with the mask still on and makes it listen for a press.
// maskcount then takes it up again, so the search can go on over several drags.
void CareStage::stopfuns() {
    auto lens = clip("lense");
    m_lensFollows = false;
    unfollow(lens);
    if (!lens || !m_lensSearching) return;
    m_run.on(lens, rt::MouseEvent::MOUSE_DOWN, "lens", [this](rt::Event&) { maskcount(); });
    auto p51 = clip("place51");
    if (auto lenn = p51 ? rt::child<rt::MovieClip>(p51, "lenn") : nullptr) lenn->gotoAndStop(2);
}

void CareStage::maskcount() {
    auto lens = clip("lense");
    if (!lens || !m_lensSearching) return;
    m_run.off(lens, rt::MouseEvent::MOUSE_DOWN, "lens");
    show(clip("maskbg"), true);
    if (auto p51 = clip("place51")) p51->setMask(rt::child(lens, "hides"));
    follow(lens);
    m_lensFollows = true;
}

// --- tool 1's second phase

void CareStage::visiblefun1() {
    if (str != 1 || m_praising) return;
    auto obj = clip("obj");
    if (obj) {
        obj->gotoAndStop(1);
        obj->setVisible(true);
        if (auto ob = rt::child<rt::MovieClip>(obj, "ob")) ob->gotoAndStop(2);
        follow(obj);
        raise(obj);
        raise(clip("hinbox"));
        dummy_mc = rt::Ref<rt::DisplayObject>(obj);
    }
    showHint(2);
    m_watchUp = true;
    if (auto plate = clip("plate")) {
        plate->setVisible(true);
        plate->setX(PLATE_OUT_X);
        rt::TweenOptions o;
        o.onComplete = [this] { platefun(); };
        m_run.tween("plate", plate, SLIDE_S, {{"x", m_plateX}}, std::move(o));
    }
}

void CareStage::platefun() {
    showMarker(clip("plate"), true);
}

// --- the spray's spots

void CareStage::visiblefun4() {
    if (m_praising || str != 7) return;
    bool all = true;
    for (const char* s : {"place71", "place72", "place73"})
        if (auto spot = earSpot(s); !spot || spot->currentFrame() == 1) all = false;
    if (all)
        visiblefun();
    else
        armItem(7);
}

// --- praise and the next tool

void CareStage::visiblefun() {
    // The flag stays up until delay(), so a second report during the praise cannot start another
    // one and move nxtVar on twice.
    if (m_praising || m_finished) return;
    m_praising = true;
    int tool = str;
    if (!(m_stage == 2 && tool == 6)) show(clip("hinbox"), false);
    effectSound(tool == 11 ? MusicNameDefined::horsesoundjump : MusicNameDefined::horsesound);
    if (m_stage == 2 && tool == 9) {
        show(clip("maskbg"), false);
        show(clip("lense"), false);
    }
    show(clip("dreenbubble"), true);
    auto angle = clip("angle");
    show(angle, true);
    if (auto bubble = angle ? rt::child<rt::MovieClip>(angle, "dreenbubble") : nullptr) {
        // Steps through the six praises and wraps around: from 1 it goes to 2, from 6 back to 1. A
        // bubble resting on frame 1 therefore shows frame 2 first.
        int f = bubble->currentFrame() >= 6 ? 1 : bubble->currentFrame() + 1;
        bubble->gotoAndStop(f);
        bubble->setVisible(true);
    }
    show(clip("obj"), false);
    m_run.after(praiseMs(), [this] { delay(); });
}

void CareStage::delay() {
    m_praising = false;
    auto angle = clip("angle");
    if (angle) show(rt::child(angle, "dreenbubble"), false);
    if (str == lastTool()) {
        if (m_stage == 2)
            if (auto p51 = clip("place51")) p51->gotoAndStop(p51->totalFrames());
        m_finished = true;
        // Visibility alone: no sound, no replay of the button's animation.
        if (auto* stageClip = parent())
            if (auto next = rt::child(stageClip, "btnNext")) next->setVisible(true);
        return;
    }
    // Stage 2 goes straight to the next tool. In the others the dream starts after 100 ms, begins
    // to fade 2000 ms later and is gone at about 3100 ms, before comFun runs at 4000.
    if (m_stage == 2) {
        comFun();
        return;
    }
    m_run.after(DREAM_MS, [this] { dreamFunc1(); });
    m_run.after(NEXT_TOOL_MS, [this] { comFun(); });
}

void CareStage::comFun() {
    if (auto panel = clip("panelm")) show(rt::child(panel, "hand_mc"), false);
    emptyHand();
    m_watchUp = m_watchMoves = m_watch8Up = false;
    auto obj = clip("obj");
    show(obj, false);
    unfollow(obj);
    // Works from nxtVar, the tool just finished, and brings back its button and tick before moving
    // the number on.
    int done = nxtVar;
    if (done == 1)
        if (auto plate = clip("plate")) m_run.tween("plate", plate, SLIDE_S, {{"x", PLATE_OUT_X}});
    show(panelChild("item", done), true);
    show(panelChild("ti", done), true);
    nxtVar = done + 1;
    // The page changes only when the next tool is the first of a new pair: after tool 2 the next
    // is 3, so page 2 opens; after tool 3 the page stays at 0 here, meaning no change.
    int page = 0;
    switch (done + 1) {
        case 3: page = 2; break;
        case 5: page = 3; break;
        case 7: page = 4; break;
        case 9: page = 5; break;
        case 11: page = 6; break;
        default: break;
    }
    if (page)
        if (auto panel = clip("panelm")) panel->gotoAndStop(page);
    slidePanel(0, true);
}

void CareStage::dreamFunc1() {
    auto dream = clip("dreamBubble");
    if (!dream) return;
    // For a random value r from 0 to 1 this gives frames 1 to 5, with the ends half as likely as
    // the rest: r below 0.125 rounds to 1, while 0.125 up to 0.375 gives 2.
    int n = int(std::lround(1 + 4 * rt::Runtime::current().randomNumber()));
    dream->gotoAndStop(n);
    effectSound(MusicNameDefined::effectsSound);
    dream->setAlpha(0);
    dream->setVisible(true);
    rt::TweenOptions o;
    o.ease = rt::Eases::quintOut();
    m_run.tween("dream", dream, 1, {{"alpha", 1}}, std::move(o));
    m_run.after(DREAM_SHOW_MS, [this] { dreamFunc2(); });
}

void CareStage::dreamFunc2() {
    rt::TweenOptions o;
    o.ease = rt::Eases::quintOut();
    if (auto dream = clip("dreamBubble")) m_run.tween("dream", dream, 1, {{"alpha", 0}}, std::move(o));
}

// --- the hint box

void CareStage::hinboxfffun() {
    auto box = clip("hinbox");
    // The flag is needed beside the frame test because hint 1 leaves the box on frame 1, where the
    // frame alone would let a second press through.
    if (!box || box->currentFrame() != 1 || m_hintShows) return;
    m_hintShows = true;
    effectSound(MusicNameDefined::btn_click);
    box->gotoAndStop(std::max(1, int(hintboxcount)));
    show(rt::child(box, "play_bt"), false);
    m_run.after(HINT_MS, [this] { hintdelay(); });
}

void CareStage::hintdelay() {
    m_hintShows = false;
    auto box = clip("hinbox");
    if (!box) return;
    box->gotoAndStop(1);
    show(rt::child(box, "play_bt"), true);
}

// --- idle switches

void CareStage::idleSwitch() {
    if (auto* r = dynamic_cast<Main*>(root())) r->set("stayval1", 1);
    if (auto timer = clip("ani01")) timer->gotoAndPlay(2);
}

void CareStage::inUseSwitch() {
    if (auto* r = dynamic_cast<Main*>(root())) r->set("stayval1", 0);
    if (auto timer = clip("ani01")) timer->gotoAndStop(1);
}

// --- leaving

void CareStage::end() {
    // Makes end() harmless before start() and on a second call. The run closes first, then the
    // flags are lowered and a drag of obj or lense is let go.
    if (!m_run.active()) return;
    m_run.end();
    m_pointerWatched = false;
    m_watchUp = m_watchMoves = m_watch8Up = false;
    m_lensFollows = m_lensSearching = false;
    m_armed = 0;
    for (const char* name : {"obj", "lense"})
        if (auto o = clip(name)) unfollow(o);
    if (auto timer = clip("ani01")) timer->stop();
}

// The string is the key a class is registered under and need not match the C++ name:
// Yuanjian7_4562 and Mazhang_3806 have keys spelled differently. Renaming a class must leave its
// key unchanged.
void registerCareStage(rt::ClassRegistry& classes) {
    classes.registerClass<Symbol52_4328>("Symbol52_4328");
    classes.registerClass<Symbol13copy2_3877>("Symbol13copy2_3877");
    classes.registerClass<Symbol14_4392>("Symbol14_4392");
    classes.registerClass<Symbol137_4129>("Symbol137_4129");
    classes.registerClass<Symbol138_4135>("Symbol138_4135");
    classes.registerClass<Symbol139_4092>("Symbol139_4092");
    classes.registerClass<Symbol49_4134>("Symbol49_4134");
    classes.registerClass<Symbol10copy4_4221>("Symbol10copy4_4221");
    classes.registerClass<Symbol143_4232>("Symbol143_4232");
    classes.registerClass<Symbol141_4197>("Symbol141_4197");
    classes.registerClass<Symbol51_4220>("Symbol51_4220");
    classes.registerClass<Symbol90copy3_4228>("Symbol90copy3_4228");
    classes.registerClass<Symbol144_4222>("Symbol144_4222");
    classes.registerClass<Symbol11copy3_4104>("Symbol11copy3_4104");
    classes.registerClass<Symbol3copy9_4138>("Symbol3copy9_4138");
    classes.registerClass<Symbol19copy2_4393>("Symbol19copy2_4393");
    classes.registerClass<Symbol19copy3_4330>("Symbol19copy3_4330");
    classes.registerClass<Symbol1copy5_4329>("Symbol1copy5_4329");
    classes.registerClass<Symbol1copy30_4238>("Symbol1copy30_4238");
    classes.registerClass<Symbol2copy7_3878>("Symbol2copy7_3878");
    classes.registerClass<Symbol37_4136>("Symbol37_4136");
    classes.registerClass<Yuanjian7_4562>("元件7副本2_4562");
    classes.registerClass<Mazhang_3806>("马掌_3806");
    classes.registerClass<anim001_4240>("anim001_4240");
    classes.registerClass<dfdf_4391>("dfdf_4391");
    classes.registerClass<Symbol140_4271>("Symbol140_4271");
}

}  // namespace game
