/*
 * Leads the player through ten numbered tools used on a face, with nxt as the step that decides
 * which tool can be taken. person_start_fun() arms that one tool, and objclick_fun() hides it in
 * the tray, shows its copy "tum" under the pointer and puts on the handlers for rubbing or
 * dropping. A release before the step's end sends the tool home to be armed again; the end of a
 * rubbing step goes through complete(), whose flight home opens the next part. Soap and cream are
 * each followed by water and towel, and nxt moves on only after the towel. The flags in done_,
 * washed_ and dried_ let each end run once, so reset() has to clear them before a new visit.
 */
#include "care/PrincessCare.h"

#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/display/Foresight.h"
#include "runtime/display/Stage.h"
#include "runtime/media/Sound.h"

namespace game {

namespace {

// The pointing hand for a step: which hand clip to show and where.
struct HandPoint {
    const char* hand;
    double x, y;
};
// Row 0 is a filler, so the step number is the index. Steps 5 and 6, the two cucumbers, share one
// place.
constexpr HandPoint kHands[11] = {
    {"", 0, 0},
    {"hand1", 997.65, 163.6},
    {"hand2", 1145.8, 230.05},
    {"hand1", 1110.85, 614.75},
    {"hand1", 997.65, 163.6},
    {"hand1", 1028, 400.4},
    {"hand1", 1028, 400.4},
    {"hand4", 1019.1, 574.7},
    {"hand1", 1019.6, 231.65},
    {"hand1", 1093.6, 354.4},
    {"hand1", 1093.6, 608.8},
};
// What guideIn() is given for each tool, again indexed from 1. Water and towel have values of
// their own in their click handlers.
constexpr int kGuide[11] = {0, 2, 77, 97, 139, 183, 183, 237, 301, 334, 378};
// The frame of the soap's and the cream's layers where the water has washed them off.
constexpr int kWashed = 20;

// Where the soap and the cream put their pieces, in the coordinates of the mask clip.
constexpr double kSoap[18][2] = {{375.95, -229.1}, {453.9, -227.3}, {309.85, -189}, {400.05, -156.75},
                                 {486.1, -161.2},  {242.6, -145.45}, {334.55, -98.1}, {428.1, -67.45},
                                 {518.9, -83.9},   {232.6, -54.7},   {298.35, -14.95}, {357.9, 8.9},
                                 {393.65, 2.95},   {484.95, -14.85}, {253.6, 31.55},  {312.65, 104.4},
                                 {397.3, 105.9},   {467.1, 56.2}};
// The rows count from 0 and the clips from 1, so piece n takes row n - 1: cream piece m1 goes to
// 458.15, -198.25. The row counts, 18 and 28, are also the loop limits in rub() and in the checks
// that end the steps, and have to change together.
constexpr double kCream[28][2] = {
    {458.15, -198.25}, {441.6, -171.05}, {409.1, -160.4},  {367.9, -153.35}, {326.05, -129.95}, {298.35, -105},
    {282.4, -29.9},    {309.2, 38.85},   {296.7, 73.85},   {323.45, 105.75}, {380.05, 128.15},  {409.25, 147.75},
    {459.15, -128.05}, {500.7, -137.7},  {405.9, -108.85}, {353.45, -88.25}, {394.25, -60.75},  {525.2, -51.3},
    {395.2, -22.3},    {327, 10.25},     {356.6, 64.25},   {399.45, 45.4},   {405.65, 15.8},    {506.5, -4},
    {494.85, 29.4},    {443.55, 64.45},  {508.2, 62.65},   {458.45, 105.75}};

// A clip and the place it slides to.
struct Slide {
    const char* clip;
    double x, y;
};
// The last clip of each group is missing from these tables on purpose of order: it is slid
// separately, with the callback that starts the next part.
constexpr Slide kTray1Out[] = {{"obj1", 1522, 97.85}, {"obj2", 1551.2, 357.75}, {"obj3", 1561, 526.55}};
constexpr Slide kTray1In[] = {{"bow", 1106.7, 112.05}, {"obj4", 1180.15, 89.15}, {"obj5", 1125.4, 321.25},
                              {"obj6", 1176.9, 321.25}};
constexpr Slide kTray2In[] = {{"obj8", 1153.3, 131.25}, {"obj9", 1156.05, 303.4}};

std::string num(const std::string& stem, int n) {
    return stem + std::to_string(n);
}

}  // namespace

PrincessCare::PrincessCare(game::Main& root) : kit(root, 8), root_(root) {}

// The counters don't all start at 0: nxt and cnt begin at 1, and obj1_inc must begin at 0, because
// obj5_twen() takes 2 to mean both cucumbers are on.
void PrincessCare::reset() {
    nxt = 1;
    str1 = 0;
    cnt = 1;
    obj1_inc = 0;
    obj2_inc = 1;
    obj3_inc = 1;
    first_fin1 = false;
    first_fin2 = false;
    // The flags are numbered from 1 like the pieces they stand for, so the loops run up to and
    // including size().
    for (int n = 1; n <= a.size(); ++n) a[n] = false;
    for (int n = 1; n <= z.size(); ++n) z[n] = false;
    tool_ = 0;
    done_.fill(false);
    washed_.fill(false);
    dried_.fill(false);
}

void PrincessCare::showHand(const std::string& hand, double x, double y) {
    kit.place(hand, x, y);
    kit.show(hand);
}

// Tools, water and towel put their handlers on under the same three names, so this one call ends
// whichever of them is in use.
void PrincessCare::stopHandlers() {
    kit.offStage(rt::Event::ENTER_FRAME, "tick");
    kit.offStage(rt::MouseEvent::MOUSE_MOVE, "rub");
    kit.offStage(rt::MouseEvent::MOUSE_UP, "up");
}

void PrincessCare::effect() {
    kit.gotoPlay("face.cartoon_mc", 2);
}

// --- arming

void PrincessCare::person_start_fun() {
    int k = nxt;
    if (!kit.active() || k < 1 || k > 10) return;
    showHand(kHands[k].hand, kHands[k].x, kHands[k].y);
    // Frame 1 means not yet done: obj_fin_fun1() and water1_fun() leave a finished tool on frame
    // 2, which can't be armed again.
    if (kit.frameOf(toolName(k)) == 1) kit.arm(toolName(k), "objclick_fun");
}

// Follows the soap and, later, the cucumbers. It runs again after each release that comes too
// early, since waterclick_fun() disarms the water.
void PrincessCare::water_fun() {
    showHand("hand3", 387.95, 658.35);
    kit.arm("water", "waterclick_fun");
    // Each rub moves the layer on a frame, and a quick stroke rubs many times a tick: its washed
    // look, the sheen at its fullest, is drawn ahead while the hand shows the child the water.
    if (const char* path = washLayer())
        if (auto* layer = kit.clip(path)) rt::Runtime::current().foresight().mayGoTo(*layer, kWashed);
}

void PrincessCare::twel_fun() {
    showHand("hand3", 183.9, 403.45);
    kit.arm("towel", "towelclick_fun");
}

void PrincessCare::bow_fun() {
    // The cover was put up when tool 3 ended and stayed through the tray change. It has to go
    // before the bow can be pressed.
    kit.hide("hide_mc");
    showHand("hand1", 997.65, 163.6);
    kit.show("bow1");
    kit.arm("bow1", "bowclick_fun");
}

// --- pick-ups

void PrincessCare::objclick_fun(const rt::Ref<rt::DisplayObject>& tool) {
    if (!kit.active() || kit.holding() || !tool) return;
    // The number follows the three letters of "obj", so "obj10" gives 10. A tool other than the
    // current step's is refused even if it is still armed.
    int k = numberAfter(tool->name(), 3);
    auto tum = kit.at("tum");
    if (k < 1 || k > 10 || k != nxt || !tum) return;
    root_.sound_fun();
    for (const char* hand : {"hand1", "hand2", "hand4"}) kit.hide(hand);
    kit.disarm(tool, "objclick_fun");
    tool->setVisible(false);
    tool_ = k;
    // str1 keeps the last tool taken. Water and towel read it to tell the soap's wash (1) from the
    // cream's, where it is 6.
    str1 = k;
    kit.gotoStop("tum", k);
    tum->setVisible(true);
    kit.pickUp(tum, true);
    kit.posx = tool->x();
    kit.posy = tool->y();
    // Tools 5, 6 and 7 are dropped on a spot and need only the release. Tools 1 and 4 work on
    // every frame, so they go on while held still; the others work only while the pointer moves.
    if (k == 5 || k == 6) {
        kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { dropCucumber(); });
    } else if (k == 7) {
        kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { dropMask(); });
    } else {
        if (k == 1 || k == 4)
            kit.onStage(rt::Event::ENTER_FRAME, "tick", [this](rt::Event&) { rub(); });
        else
            kit.onStage(rt::MouseEvent::MOUSE_MOVE, "rub", [this](rt::Event&) { rub(); });
        kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { release(); });
    }
    // The eye clip holds the brows that tool 9 works on. It stays on frame 3 over a release, and
    // obj9_tween() moves it to frame 4.
    if (k == 9) kit.gotoStop("face.eye", 3);
    kit.guideIn(kGuide[k]);
}

void PrincessCare::waterclick_fun() {
    auto water = kit.at("water");
    if (!kit.active() || kit.holding() || !water) return;
    root_.sound_fun();
    kit.disarm(water, "waterclick_fun");
    kit.gotoStop("water", 2);
    kit.hide("hand3");
    kit.guideIn(str1 == 1 ? 37 : 197);
    // The water clip itself is dragged, not a copy as with the tools, which is why its index is
    // restored once it is let go.
    kit.pickUp(water, false);
    kit.onStage(rt::MouseEvent::MOUSE_MOVE, "rub", [this](rt::Event&) { water_move_fun(); });
    kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { water_relese_fun(); });
}

void PrincessCare::towelclick_fun() {
    auto towel = kit.at("towel");
    if (!kit.active() || kit.holding() || !towel) return;
    root_.sound_fun();
    kit.disarm(towel, "towelclick_fun");
    kit.gotoStop("towel", 2);
    kit.hide("hand3");
    kit.hide("towel_shad");
    kit.guideIn(str1 == 1 ? 59 : 219);
    kit.pickUp(towel, false);
    kit.onStage(rt::MouseEvent::MOUSE_MOVE, "rub", [this](rt::Event&) { towel_move_fun(); });
    kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { towel_relese_fun(); });
}

void PrincessCare::bowclick_fun() {
    // Only a bow still on frame 1 reacts. The press starts its animation, and bowel_fun() later
    // shows tool 4 and takes the cover away again.
    if (!kit.active() || kit.frameOf("bow") != 1) return;
    root_.sound_fun();
    kit.disarm("bow1", "bowclick_fun");
    kit.hide("bow1");
    kit.gotoPlay("bow", 2);
    kit.hide(toolName(4));
    kit.hide("hand1");
    kit.show("hide_mc");
}

// --- rubbing

void PrincessCare::rub() {
    auto hit = kit.at("tum.hit");
    auto touchesHit = [&](const std::string& path) { return CareKit::touches(kit.at(path).get(), hit.get()); };
    switch (tool_) {
        case 1: {
            kit.gotoStop("face.eye", 2);
            // One tick can place several pieces, as every touched area counts. obj1_tween() may
            // end the step in the middle of the loop, and the test of done_[1] then stops it, so
            // the soap sound isn't started again after its final one.
            for (int n = 1; n <= 18 && !done_[1]; ++n) {
                if (!touchesHit(num("face.s1.a", n))) continue;
                root_.call("soap_snt");
                std::string piece = num("face.s1.mk.m", n);
                kit.place(piece, kSoap[n - 1][0], kSoap[n - 1][1]);
                kit.show(piece);
                z[n] = true;
                obj1_tween();
            }
            return;
        }
        case 2:
            // Tools 2 and 3 work on the same six clips. Tool 2 takes each from frame 1 to 2, one
            // for each move, and a clip already on frame 2 is passed over.
            for (int n = 1; n <= 6; ++n) {
                std::string p = num("face.p", n);
                if (kit.frameOf(p) == 1 && touchesHit(p)) {
                    root_.call("btn1start");
                    kit.advance(p);
                    return;
                }
            }
            return;
        case 3:
            // Here the clips go on from frame 2, and buts_twen() waits for all six on frame 10. If
            // several are touched, only the one with the lowest number moves.
            for (int n = 1; n <= 6; ++n) {
                std::string p = num("face.p", n);
                if (touchesHit(p)) {
                    kit.advance(p);
                    return;
                }
            }
            return;
        case 4: {
            kit.gotoStop("face.eye", 2);
            for (int n = 1; n <= 28 && !done_[4]; ++n) {
                if (!touchesHit(num("face.cream.a", n))) continue;
                std::string piece = num("face.cream.maskMc.m", n);
                kit.place(piece, kCream[n - 1][0], kCream[n - 1][1]);
                kit.show(piece);
                a[n] = true;
                obj4_tween();
                // The move sound stops with the step: no new play on the tick that ends it.
                if (!done_[4]) root_.call("movestart");
            }
            return;
        }
        case 8:
            // A strand still on frame 1 is started once and then plays by itself. The tool's own
            // animation moves only with a cut and returns to frame 1 when no uncut strand is under
            // it.
            for (int n = 1; n <= 26; ++n) {
                std::string hair = num("face.l1.a", n);
                if (kit.frameOf(hair) == 1 && touchesHit(hair)) {
                    kit.advance("tum.a");
                    root_.call("cutstart");
                    kit.gotoPlay(hair, 2);
                    return;
                }
            }
            kit.gotoStop("tum.a", 1);
            return;
        case 9:
            if (touchesHit("face.eye.e.e1.brow")) {
                root_.call("lipstart");
                // The first brow is tested by its whole clip, the second by its "hit" child, and
                // one move works on one brow at most.
                kit.advance("face.eye.e.e1.brow");
            } else if (touchesHit("face.eye.e.e2.brow.hit")) {
                root_.call("lipstart");
                kit.advance("face.eye.e.e2.brow");
            }
            return;
        case 10:
            if (!touchesHit("face.lip.hit")) return;
            root_.call("lipstart");
            kit.advance("face.lip");
            return;
        default: return;
    }
}

// Washing happens with nxt at 1 for the soap and at 6 for the cream, because the second cucumber
// leaves nxt at 6. At other steps there is no layer, and callers have to expect null.
const char* PrincessCare::washLayer() const { return nxt == 1 ? "face.s1" : nxt == 6 ? "face.cream" : nullptr; }

// The layer keeps its frame between strokes, so an early release loses nothing: from frame 1 it
// takes 19 steps to reach kWashed. Only the soap's wash also moves face.b1.
void PrincessCare::water_move_fun() {
    auto hit = kit.at("water.hit");
    const char* layer = washLayer();
    if (!layer || !CareKit::touches(kit.at(layer).get(), hit.get())) return;
    root_.call("waterstar_fun");
    kit.gotoStop("face.eye", 2);
    if (nxt == 1) kit.advance("face.b1");
    kit.advance(layer);
}

// Goes on with the layer where the water left it, on frame 20: the soap's runs to 70 and the
// cream's to 60, the frames towel_tween_fun() waits for. The soap is tested by its "hit" child,
// the cream by its whole clip.
void PrincessCare::towel_move_fun() {
    auto towel = kit.at("towel");
    bool first = nxt == 1;
    if (!first && nxt != 6) return;
    if (!CareKit::touches(kit.at(first ? "face.s1.hit" : "face.cream").get(), towel.get())) return;
    root_.call("movestart");
    kit.gotoStop("face.eye", 2);
    if (first) kit.advance("face.b1");
    kit.advance(first ? "face.s1" : "face.cream");
}

// --- letting go

void PrincessCare::release() {
    // complete() ends the drag itself, so a release that comes after the step's end stops here and
    // can't start a second flight with the wrong finish.
    if (!kit.holding()) return;
    stopHandlers();
    switch (tool_) {
        case 1:
            root_.call("soapsun_final");
            kit.gotoStop("face.eye", 1);
            break;
        case 4: root_.call("movestop"); break;
        case 8: kit.gotoStop("tum.a", 1); break;
        case 9:
        case 10: root_.call("lipstop"); break;
        default: break;
    }
    kit.endDrag();
    kit.guideOut();
    // On arrival obj_fin_fun() puts the tool back in the tray and arms the same step again, as nxt
    // hasn't changed.
    kit.flyHome(kit.at("tum"), [this] { obj_fin_fun(); });
}

void PrincessCare::water_relese_fun() {
    auto water = kit.at("water");
    stopHandlers();
    kit.restoreIndex(water);
    kit.hide("hand3");
    root_.call("waterstop");
    kit.endDrag();
    kit.gotoStop("water", 1);
    kit.guideOut();
    kit.gotoStop("face.eye", 1);
    // water_fun() arms the water again only when it is home, so it can't be caught in flight.
    kit.flyHome(water, [this] { water_fun(); });
}

void PrincessCare::towel_relese_fun() {
    auto towel = kit.at("towel");
    stopHandlers();
    kit.restoreIndex(towel);
    kit.hide("hand3");
    root_.call("movestop");
    kit.endDrag();
    kit.gotoStop("towel", 1);
    kit.gotoStop("face.eye", 1);
    kit.guideOut();
    kit.flyHome(towel, [this] { towel_retun_fun(); });
}

void PrincessCare::towel_retun_fun() {
    kit.gotoStop("towel", 1);
    // The shadow was hidden at the pick-up and comes back only when the towel lies in its place
    // again.
    kit.show("towel_shad");
    kit.restoreIndex(kit.at("towel"));
    twel_fun();
}

// For the cucumbers and the mask let go off their spot. The cover put up here stays for the
// flight, and obj_fin_fun() takes it away.
void PrincessCare::miss() {
    kit.show("hide_mc");
    kit.guideOut();
    stopHandlers();
    kit.endDrag();
    kit.show("tum");
    kit.flyHome(kit.at("tum"), [this] { obj_fin_fun(); });
}

// The undone finish: the tray tool returns on frame 1, the frame person_start_fun() asks for
// before it arms a tool.
void PrincessCare::obj_fin_fun() {
    kit.endDrag();
    kit.gotoStop("tum", 1);
    kit.hide("tum");
    kit.hide("hide_mc");
    kit.show(toolName(tool_));
    kit.gotoStop(toolName(tool_), 1);
    person_start_fun();
}

// --- ends of steps

void PrincessCare::complete(void (PrincessCare::*then)()) {
    kit.guideOut();
    stopHandlers();
    auto tum = kit.at("tum");
    // This has to be asked before endDrag() below, which ends the holding.
    if (!kit.holding()) {
        // The step ended after its tool was let go: the tool is disarmed at once, and its
        // flight home (still under way, or made anew from the tray) ends in the done finish.
        kit.disarm(toolName(tool_), "objclick_fun");
        for (const char* hand : {"hand1", "hand2", "hand4"}) kit.hide(hand);
    }
    kit.endDrag();
    kit.flyHome(tum, [this, then] { (this->*then)(); });
}

void PrincessCare::obj_fin_fun1() {
    kit.endDrag();
    kit.gotoStop("tum", 1);
    kit.hide("tum");
    kit.disarm(toolName(tool_), "objclick_fun");
    kit.show(toolName(tool_));
    kit.gotoStop(toolName(tool_), 2);
    // Tools 3 and 10 don't raise nxt here. After tool 3 the trays change and the bow is pressed
    // first, and bowel_fun() then takes nxt from 3 to 4; after tool 10 only the button is left.
    if (tool_ == 3) {
        kit.show("hide_mc");
        kit.after(300, [this] { next_obj_fun1(); });
    } else if (tool_ == 10) {
        kit.show("next_btn1");
        kit.arm("next_btn1", "backfun3");
    } else {
        nxt = nxt + 1;
        person_start_fun();
    }
}

// Called from rub() for each piece placed. The step ends when all 18 flags are set, and done_[1]
// is set before complete() so that the end can't run twice.
void PrincessCare::obj1_tween() {
    if (done_[1] || tool_ != 1) return;
    for (int n = 1; n <= 18; ++n)
        if (!z[n]) return;
    done_[1] = true;
    root_.call("soapsun_final");
    effect();
    kit.gotoStop("face.eye", 1);
    complete(&PrincessCare::water1_fun);
}

// Puts the soap away as done but leaves nxt at 1, since washLayer() and the towel still need it to
// find the soap layer. towel_final_fun() raises it.
void PrincessCare::water1_fun() {
    kit.endDrag();
    kit.gotoStop("tum", 1);
    kit.hide("tum");
    kit.hide("hide_mc");
    kit.disarm(toolName(1), "objclick_fun");
    kit.show(toolName(1));
    kit.gotoStop(toolName(1), 2);
    water_fun();
}

void PrincessCare::water_tween_fun() {
    if (!kit.active()) return;
    // In the cream's wash the soap layer has long passed frame 20 and rests on 70, so the first
    // test fails and the second one picks index 1. washed_ then lets each wash end once.
    int wash = kit.frameOf("face.s1") == kWashed ? 0 : kit.frameOf("face.cream") == kWashed ? 1 : -1;
    if (wash < 0 || washed_[size_t(wash)]) return;
    washed_[size_t(wash)] = true;
    voice_sound();
    root_.call("waterstop");
    kit.gotoStop("water", 1);
    kit.guideOut();
    stopHandlers();
    kit.endDrag();
    kit.flyHome(kit.at("water"), [this] { water_final_fun(); });
}

void PrincessCare::water_final_fun() {
    kit.endDrag();
    kit.gotoStop("water", 1);
    kit.restoreIndex(kit.at("water"));
    kit.gotoStop("face.eye", 1);
    twel_fun();
}

void PrincessCare::towel_tween_fun() {
    // Unlike the water's check this one also asks for nxt, so a soap layer left on frame 70 counts
    // only in step 1.
    if (!kit.active()) return;
    int wash = kit.frameOf("face.s1") == 70 && nxt == 1      ? 0
               : kit.frameOf("face.cream") == 60 && nxt == 6 ? 1
                                                             : -1;
    if (wash < 0 || dried_[size_t(wash)]) return;
    dried_[size_t(wash)] = true;
    voice_sound();
    root_.call("movestop");
    kit.gotoStop("towel", 1);
    kit.guideOut();
    stopHandlers();
    kit.endDrag();
    kit.flyHome(kit.at("towel"), [this] { towel_final_fun(); });
}

void PrincessCare::towel_final_fun() {
    kit.gotoStop("towel", 1);
    kit.show("towel_shad");
    kit.gotoStop("face.eye", 1);
    kit.restoreIndex(kit.at("towel"));
    // The wash is part of the step before it, so nxt moves on only now: from 1 to 2 after the
    // soap, from 6 to 7 after the cream.
    nxt = nxt + 1;
    person_start_fun();
}

void PrincessCare::obj2_twen() {
    // The check of tool_ matters because tool 3 works on the same clips.
    if (!kit.active() || done_[2] || tool_ != 2) return;
    for (int n = 1; n <= 6; ++n)
        if (kit.frameOf(num("face.p", n)) != 2) return;
    done_[2] = true;
    effect();
    complete(&PrincessCare::obj_fin_fun1);
}

void PrincessCare::buts_twen() {
    if (!kit.active() || done_[3] || tool_ != 3) return;
    for (int n = 1; n <= 6; ++n)
        if (kit.frameOf(num("face.p", n)) != 10) return;
    done_[3] = true;
    voice_sound();
    effect();
    complete(&PrincessCare::obj_fin_fun1);
}

// Works like the soap's check with 28 pieces, but ends in obj_fin_fun1(): the cucumbers come next,
// and the cream is washed off only after them.
void PrincessCare::obj4_tween() {
    if (done_[4] || tool_ != 4) return;
    for (int n = 1; n <= 28; ++n)
        if (!a[n]) return;
    done_[4] = true;
    effect();
    root_.call("movestop");
    complete(&PrincessCare::obj_fin_fun1);
}

void PrincessCare::obj8_tween() {
    if (!kit.active() || done_[8] || tool_ != 8) return;
    // A strand counts once it has played to frame 7, so the step can end some time after the last
    // cut, even with the tool already let go. complete() handles both cases.
    for (int n = 1; n <= 26; ++n)
        if (kit.frameOf(num("face.l1.a", n)) != 7) return;
    done_[8] = true;
    voice_sound();
    effect();
    kit.gotoStop("tum.a", 1);
    complete(&PrincessCare::obj_fin_fun1);
}

void PrincessCare::obj9_tween() {
    if (!kit.active() || done_[9] || tool_ != 9) return;
    // Both brows have to stand on frame 30; the order in which they are done doesn't matter.
    if (kit.frameOf("face.eye.e.e1.brow") != 30 || kit.frameOf("face.eye.e.e2.brow") != 30) return;
    done_[9] = true;
    root_.call("lipstop");
    voice_sound();
    effect();
    kit.gotoStop("face.eye", 4);
    complete(&PrincessCare::obj_fin_fun1);
}

void PrincessCare::obj10_tween() {
    if (!kit.active() || done_[10] || tool_ != 10 || kit.frameOf("face.lip") != 80) return;
    done_[10] = true;
    voice_sound();
    effect();
    root_.call("lipstop");
    complete(&PrincessCare::obj_fin_fun1);
}

// --- cucumbers and the clock

void PrincessCare::dropCucumber() {
    if (!kit.holding()) return;
    auto hit = kit.at("tum.hit");
    for (const char* place : {"face.c1", "face.c2"}) {
        auto spot = kit.at(place);
        // Alpha 1 marks an eye that is already covered. Either cucumber may go on either eye, but
        // the second has to find the free one.
        if (!spot || spot->alpha() == 1 || !CareKit::touches(kit.at(std::string(place) + ".hit").get(), hit.get()))
            continue;
        obj1_inc = obj1_inc + 1;
        root_.call("btn1start");
        kit.show("hide_mc");
        kit.guideOut();
        kit.endDrag();
        kit.hide("tum");
        spot->setAlpha(1);
        stopHandlers();
        obj5_twen();
        return;
    }
    miss();
}

// The first cucumber makes obj1_inc 1, so the cover goes and step 6 offers the other one. The
// second makes it 2: the clock starts and the cover stays up until clock_final_fun().
void PrincessCare::obj5_twen() {
    if (obj1_inc == 2) {
        kit.gotoPlay("clock", 2);
        return;
    }
    kit.hide("hide_mc");
    nxt = 6;
    person_start_fun();
}

void PrincessCare::clock_final_fun() {
    if (!kit.active()) return;
    kit.hide("hide_mc");
    kit.gotoPlay("face.c1", 2);
    kit.gotoPlay("face.c2", 2);
}

// The cream's wash starts here with nxt still at 6, which is how washLayer() finds the cream.
void PrincessCare::cuk_final_fun() {
    if (!kit.active()) return;
    effect();
    water_fun();
}

// --- the mouth mask

void PrincessCare::dropMask() {
    if (!kit.holding()) return;
    auto mask = kit.at("face.m1");
    // A mask with alpha 1 is already on. After a miss the tool flies home and step 7 is armed
    // again.
    if (!mask || mask->alpha() == 1 || !kit.touches("face.m1.hit", "tum.hit")) return miss();
    kit.show("hide_mc");
    root_.call("btn1start");
    kit.guideOut();
    kit.endDrag();
    kit.hide("tum");
    mask->setAlpha(1);
    // From here the steps follow each other under the cover: m_load plays, obj7_twen() starts m1,
    // and mouse_mask_fun() lifts the cover and changes the trays.
    kit.gotoPlay("face.m_load", 2);
    stopHandlers();
}

void PrincessCare::obj7_twen() {
    if (!kit.active()) return;
    kit.gotoPlay("face.m1", 2);
    root_.call("dusbinstart");
}

void PrincessCare::mouse_mask_fun() {
    if (!kit.active()) return;
    voice_sound();
    kit.hide("hide_mc");
    next_obj_fun2();
}

// --- the bow and the trays

void PrincessCare::bowel_fun() {
    if (!kit.active()) return;
    kit.hide("hide_mc");
    kit.show(toolName(4));
    kit.setAlpha(toolName(4) + ".a", 1);
    // The step from 3 to 4 that obj_fin_fun1() left out. Tool 4 has to be visible before
    // person_start_fun() arms it and points at it.
    nxt = nxt + 1;
    person_start_fun();
}

void PrincessCare::next_obj_fun1() {
    for (const auto& s : kTray1Out) kit.slide(s.clip, s.x, s.y);
    // Only this slide carries a callback, so the new tray comes in when "ob" has arrived, whatever
    // the other three are doing.
    kit.slide("ob", 1509.4, 517, [this] { obj_next_fun1(); });
}

void PrincessCare::obj_next_fun1() {
    for (const auto& s : kTray1In) kit.slide(s.clip, s.x, s.y);
    kit.slide(toolName(7), 1164.6, 552.2, [this] { bow_fun(); });
}

void PrincessCare::next_obj_fun2() {
    kit.slide(toolName(4), 1680.15, 89.15);
    kit.slide("bow", 1606.7, 112.05, [this] { obj_next_fun2(); });
}

void PrincessCare::obj_next_fun2() {
    for (const auto& s : kTray2In) kit.slide(s.clip, s.x, s.y);
    kit.slide(toolName(10), 1157.25, 520.8, [this] { objcom_fun(); });
}

void PrincessCare::objcom_fun() {
    // nxt is set outright, since the mask's step ends without passing through obj_fin_fun1().
    nxt = 8;
    person_start_fun();
}

// --- voice line and leaving

void PrincessCare::voice_sound() {
    // randRange(1, 11): every line equally likely
    int n = int(std::floor(rt::Runtime::current().randomNumber() * 11)) + 1;
    // A random value of 0.5 gives floor(5.5) + 1 = 6. The min() keeps a value of exactly 1, which
    // would give 12, within the eleven lines. myChannelAll is replaced only if a channel came
    // back.
    if (auto channel = root_.playEffect(root_.voiceSound[std::min(n, 11)].get())) root_.myChannelAll = channel;
}

void PrincessCare::backfun3() {
    for (int k = 1; k <= 10; ++k) kit.hide(toolName(k));
    kit.hide("towel");
    kit.hide("water");
    kit.end();
    root_.gotoAndStop(game::Main::PERSON);
}

// --- the root members

void PrincessCare::define() {
    // For handlers that take nothing: arguments are ignored and an empty value is returned. The
    // stored functions keep this object's address, so it has to live as long as they can be
    // called.
    auto op = [this](const std::string& name, std::function<void()> fn) {
        root_.defineMember(name, [fn = std::move(fn)](const std::vector<rt::Value>&) {
            fn();
            return rt::Value();
        });
    };
    // For handlers of a press: the first argument is the pressed clip. Called without one they get
    // a null reference, which objclick_fun() turns away. The names must match the strings given to
    // arm() and disarm().
    auto pressed = [this](const std::string& name, std::function<void(const rt::Ref<rt::DisplayObject>&)> fn) {
        root_.defineMember(name, [fn = std::move(fn)](const std::vector<rt::Value>& a) {
            fn(a.empty() ? rt::Ref<rt::DisplayObject>() : a[0].as<rt::DisplayObject>());
            return rt::Value();
        });
    };
    op("person_start_fun", [this] { person_start_fun(); });
    op("water_fun", [this] { water_fun(); });
    op("twel_fun", [this] { twel_fun(); });
    op("bow_fun", [this] { bow_fun(); });
    pressed("objclick_fun", [this](auto& t) { objclick_fun(t); });
    pressed("waterclick_fun", [this](auto&) { waterclick_fun(); });
    pressed("towelclick_fun", [this](auto&) { towelclick_fun(); });
    pressed("bowclick_fun", [this](auto&) { bowclick_fun(); });
    pressed("backfun3", [this](auto&) { backfun3(); });
    // Seven names lead to one rub(), which goes by tool_ and not by the name it was called under.
    // The release names below work the same way.
    for (const char* rubber : {"obj1_movefunc1", "obj2_movefunc1", "obj3_movefunc1", "obj4_movefunc1",
                               "obj8_movefunc1", "obj9_movefunc1", "obj10_movefunc1"})
        op(rubber, [this] { rub(); });
    op("water_move_fun", [this] { water_move_fun(); });
    op("towel_move_fun", [this] { towel_move_fun(); });
    for (const char* releaser : {"obj1_relese_fun1", "obj2_relese_fun1", "obj3_relese_fun1", "obj4_relese_fun1",
                                 "obj8_relese_fun1", "obj9_relese_fun1", "obj10_relese_fun1"})
        op(releaser, [this] { release(); });
    op("obj5_relese_fun1", [this] { dropCucumber(); });
    op("obj7_relese_fun1", [this] { dropMask(); });
    op("water_relese_fun", [this] { water_relese_fun(); });
    op("towel_relese_fun", [this] { towel_relese_fun(); });
    op("obj1_tween", [this] { obj1_tween(); });
    op("obj4_tween", [this] { obj4_tween(); });
    op("obj5_twen", [this] { obj5_twen(); });
    op("water_tween_fun", [this] { water_tween_fun(); });
    op("towel_tween_fun", [this] { towel_tween_fun(); });
    op("obj2_twen", [this] { obj2_twen(); });
    op("buts_twen", [this] { buts_twen(); });
    op("obj8_tween", [this] { obj8_tween(); });
    op("obj9_tween", [this] { obj9_tween(); });
    op("obj10_tween", [this] { obj10_tween(); });
    op("obj_fin_fun", [this] { obj_fin_fun(); });
    op("obj_fin_fun1", [this] { obj_fin_fun1(); });
    op("water1_fun", [this] { water1_fun(); });
    op("water_final_fun", [this] { water_final_fun(); });
    op("towel_final_fun", [this] { towel_final_fun(); });
    op("towel_retun_fun", [this] { towel_retun_fun(); });
    op("bowel_fun", [this] { bowel_fun(); });
    op("clock_final_fun", [this] { clock_final_fun(); });
    op("cuk_final_fun", [this] { cuk_final_fun(); });
    op("obj7_twen", [this] { obj7_twen(); });
    op("mouse_mask_fun", [this] { mouse_mask_fun(); });
    op("eye_fun1", [this] {
        kit.gotoPlay("face.eye.e.e1.a1", 2);
        kit.gotoPlay("face.eye.e.e1.a2", 2);
    });
    op("eye_fun2", [this] {
        kit.gotoPlay("face.eye.e.e2.a1", 2);
        kit.gotoPlay("face.eye.e.e2.a2", 2);
    });
    op("next_obj_fun1", [this] { next_obj_fun1(); });
    op("obj_next_fun1", [this] { obj_next_fun1(); });
    op("next_obj_fun2", [this] { next_obj_fun2(); });
    op("obj_next_fun2", [this] { obj_next_fun2(); });
    op("objcom_fun", [this] { objcom_fun(); });
    op("voice_sound", [this] { voice_sound(); });
}

}  // namespace game
