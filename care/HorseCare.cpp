// The horse-care game: entry hand-over, the trash step, the body scene and the tool handling
// of all twelve tools. The mouth and hoof scenes are in HorseCareHoof.cpp.
#include "care/HorseCare.h"

#include "runtime/display/Stage.h"

namespace game {

namespace {

// The pieces are the root children l1 to l8.
constexpr int kTrash = 8;

struct HandPoint {
    const char* hand;
    double x, y;
};
// The hand that marks tool nxt (1..12).
constexpr HandPoint kHands[13] = {
    {"", 0, 0},
    {"hand_mc1", 1033.65, 161.75},
    {"hand_mc1", 1035.6, 301},
    {"hand_mc1", 1035.6, 461.75},
    {"hand_mc1", 1051.75, 624.9},
    {"hand_mc1", 1060.4, 296.6},
    {"hand_mc1", 1060.4, 481.45},
    {"hand_mc1", 1060.4, 678.55},
    {"hand_mc", 266.85, 451.35},
    {"hand_mc1", 1060.4, 306.3},
    {"hand_mc1", 1060.4, 480.1},
    {"hand_mc1", 1060.4, 668.8},
    {"hand_mc", 102.5, 465.35},
};
// The guide's start frame of each tool (the comb's tail pass: 186).
constexpr int kGuide[13] = {0, 42, 106, 136, 236, 281, 302, 318, 347, 363, 394, 482, 514};
// The look of `loader` for the tools that show it (0: none).
constexpr int kLook[13] = {0, 1, 2, 3, 4, 0, 0, 5, 0, 0, 0, 0, 0};

// These act once, where they are let go, so they get a release listener and no move listener; the
// others work while rubbed over the target.
bool isDropTool(int k) {
    return k == 5 || k == 6 || k == 8 || k == 12;
}

}  // namespace

HorseCare::HorseCare(game::Main& root) : kit(root, 7), root_(root), str_(&root, "str") {}

void HorseCare::reset() {
    tool_ = 0;
    done_.fill(false);
    nxt = 1;
    count1 = 0;
    // Starts at 1 and grows by one per binned piece, so check_fun() sees the step done at 9, after
    // the eighth.
    count = 1;
    count2 = 1;
    for (auto* f :
         {&horse_dec, &first_fin, &second_fin, &third_fin, &third_twn, &first_lev, &second_lev, &third_lev})
        *f = false;
    for (auto* n : {&item1_inc, &item2_inc, &item3_inc, &item8_inc, &item12_inc}) *n = 0;
    // The blank first entry lets the points be numbered from 1: point 3 is x 301.6, y 599.
    nail_arrX = rt::Value::array({"", 207.6, 195.6, 301.6, 301.6, 395.6, 407.6});
    nail_arrY = rt::Value::array({"", 599, 619, 599, 619, 599, 619});
}

void HorseCare::showHand(const std::string& hand, double x, double y) {
    kit.place(hand, x, y);
    kit.show(hand);
}

void HorseCare::stopHandlers() {
    // Water and tools share these two keys, so one call drops the listeners of whichever is held.
    kit.offStage(rt::MouseEvent::MOUSE_MOVE, "rub");
    kit.offStage(rt::MouseEvent::MOUSE_UP, "up");
}

// --- trash step

void HorseCare::start_fun() {
    if (auto guide = root_.placed("guide_mc"))
        if (auto* hand = dynamic_cast<rt::MovieClip*>(rt::child(guide.get(), "a").get()))
            hand->gotoAndPlay(2);
    for (int n = 1; n <= kTrash; ++n) {
        auto* item = dynamic_cast<rt::MovieClip*>(root_.placed("l" + std::to_string(n)).get());
        // Runs again after a drop or a miss; a piece is armed only on frame 1, which is why a miss
        // resets the frame before coming back here.
        if (item && item->currentFrame() == 1)
            root_.wireMember(item->self<rt::DisplayObject>(), rt::MouseEvent::MOUSE_DOWN, "strightClik_fun");
    }
}

void HorseCare::strightClik_fun(const rt::Ref<rt::DisplayObject>& piece) {
    // A second press while something is held, or one outside the visit, is dropped before any
    // state changes.
    if (!kit.active() || kit.holding() || !piece) return;
    root_.sound_fun();
    kit.disarm(piece, "strightClik_fun");
    showHand("hand_mc", 193.9, 432.05);
    str_ = std::to_string(numberAfter(piece->name(), 1));
    kit.pickUp(piece, false);
    kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { trase_relese(); });
}

void HorseCare::trase_relese() {
    auto piece = kit.dummy.get();
    kit.offStage(rt::MouseEvent::MOUSE_UP, "up");
    if (!piece) return;
    if (CareKit::touches(kit.at("trash_mc.hit").get(), piece.get())) {
        root_.call("dusbinstart");
        kit.hide("hand_mc");
        count = count + 1;
        kit.endDrag();
        piece->setVisible(false);
        int n = numberAfter(piece->name(), 1);
        // Pieces 1 to 3 play l1, 4 and 5 play l2, 6 and 7 play l3, and 8 plays l4.
        const char* anim = n <= 3 ? "trash_mc.l1" : n <= 5 ? "trash_mc.l2" : n <= 7 ? "trash_mc.l3" : "trash_mc.l4";
        kit.gotoPlay(anim, 2);
        kit.after(200, [this] { check_fun(); });
        return;
    }
    // A miss flies home; the end belongs to this piece, whichever is picked up meanwhile.
    piece->setFilters({});
    kit.endDrag();
    root_.call("dusbinstop");
    // Copied now because a pick-up during the flight overwrites index_var; the same reason rules
    // out restoreIndex() here.
    int index = kit.index_var;
    kit.flyHome(piece, [this, piece, index] {
        if (piece->parent() == &root_) root_.setChildIndex(piece, std::clamp(index, 0, root_.numChildren() - 1));
        if (auto* c = dynamic_cast<rt::MovieClip*>(piece.get())) c->gotoAndStop(1);
        start_fun();
    });
}

void HorseCare::check_fun() {
    if (count == kTrash + 1) {
        kit.guideOut();
        // Opens the way for nxt_level_fun(), which ignores calls until this is set.
        first_lev = true;
        kit.gotoPlay("black_screen", 2);
    } else {
        start_fun();
    }
}

void HorseCare::nxt_level_fun() {
    if (!kit.active() || !first_lev) return;
    for (int k = 1; k <= 4; ++k) kit.show(toolName(k));
    kit.show("water");
    kit.show("inv");
    kit.hide("trash_mc");
    kit.hide("sh1");
    water_fun1();
}

// --- the water (body scene)

void HorseCare::water_fun1() {
    // Start of a water pass, reached after the trash step, after tool 1 is finished and after a
    // release that did not complete the pass.
    showHand("hand_mc", 198.75, 501.6);
    kit.arm("water", "watertaken_fun");
}

void HorseCare::watertaken_fun() {
    auto water = kit.at("water");
    if (!kit.active() || kit.holding() || !water) return;
    kit.hide("hand_mc");
    kit.disarm(water, "watertaken_fun");
    kit.gotoStop("water", 2);
    kit.pickUp(water, false);
    kit.gotoStop("loader", 1);
    kit.show("loader");
    // first_fin is set once tool 1 is done, so the first pass shows the hint from 26 and the
    // second from 75.
    kit.guideIn(first_fin ? 75 : 26);
    kit.onStage(rt::MouseEvent::MOUSE_MOVE, "rub", [this](rt::Event&) { water_handle_move_fun(); });
    kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { water_handle_relese_fun(); });
}

void HorseCare::water_handle_move_fun() {
    // Each pointer move with the boxes overlapping is worth one frame of progress; moves elsewhere
    // count for nothing.
    if (!kit.touches("person_mc.dust.hit", "water.hit")) return;
    root_.call("waterstar_fun");
    kit.advance("loader.a");
    kit.advance("person_mc.dust");
}

void HorseCare::water_handle_relese_fun() {
    // Letting go early: person_mc.dust keeps its frame, so the next pick-up carries on from there,
    // and water_fun1() arms the water again once it is home.
    auto water = kit.at("water");
    stopHandlers();
    kit.restoreIndex(water);
    root_.call("waterstop");
    kit.hide("hand_mc");
    kit.hide("loader");
    kit.endDrag();
    kit.gotoStop("water", 1);
    kit.guideOut();
    kit.flyHome(water, [this] { water_fun1(); });
}

void HorseCare::water_tween(int endFrame) {
    // The dust clip is one scale for four steps: water ends at 20, tool 1 at 40, water again at 60
    // and tool 2 at 80. A report made at another frame has no effect.
    if (!kit.active() || kit.frameOf("person_mc.dust") != endFrame) return;
    root_.call("waterstop");
    kit.hide("loader");
    kit.gotoStop("loader.a", 1);
    kit.gotoStop("water", 1);
    kit.guideOut();
    stopHandlers();
    kit.endDrag();
    // Replaces a flight home already under way from an early release, so the water_fun1() at the
    // end of that flight does not run.
    kit.flyHome(kit.at("water"), [this] { water_fin_fun(); });
}

void HorseCare::water_fin_fun() {
    kit.endDrag();
    kit.gotoStop("water", 1);
    kit.restoreIndex(kit.at("water"));
    // After the first pass nxt stays 1 and tool 1 comes up; after the second it goes from 1 to 2.
    if (!first_fin) {
        kit.setAlpha(toolName(1), 1);
    } else {
        nxt = nxt + 1;
        kit.setAlpha(toolName(2), 1);
    }
    start_fun1();
}

// --- the tools

void HorseCare::start_fun1() {
    int k = nxt;
    // Outside 1 to 12 there is no table entry and no tool, so nothing is shown or armed.
    if (k < 1 || k > 12) return;
    showHand(kHands[k].hand, kHands[k].x, kHands[k].y);
    if (kit.frameOf(toolName(k)) == 1) kit.arm(toolName(k), "objtaken_fun");
}

void HorseCare::objtaken_fun(const rt::Ref<rt::DisplayObject>& tool) {
    if (!kit.active() || kit.holding() || !tool) return;
    // "obj12" gives 12. Only the tool whose turn it is may be taken; the 0 of a name without a
    // number is refused by the range test.
    int k = numberAfter(tool->name(), 3);
    if (k < 1 || k > 12 || k != nxt) return;
    auto dum = kit.at("dum");
    if (!dum) return;
    root_.sound_fun();
    kit.hide("hand_mc1");
    kit.hide("hand_mc");
    kit.disarm(tool, "objtaken_fun");
    // The tray clip only hides; dum, set to frame k, is what rides the pointer and flies back.
    tool->setVisible(false);
    tool_ = k;
    str1 = k;
    kit.gotoStop("dum", k);
    dum->setVisible(true);
    kit.pickUp(dum, true);
    // pickUp() has just stored dum's own place as home; the tool's place must overwrite it
    // afterwards, so that flyHome() ends on the tray.
    kit.posx = tool->x();
    kit.posy = tool->y();
    if (isDropTool(k)) {
        kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { drop(); });
    } else {
        kit.onStage(rt::MouseEvent::MOUSE_MOVE, "rub", [this](rt::Event&) { rub(); });
        kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { release(); });
    }
    if (kLook[k]) {
        kit.gotoStop("loader", kLook[k]);
        kit.show("loader");
    }
    if (k == 9 || k == 11) kit.show("loader1");
    int guide = kGuide[k];
    // The comb works in two passes under one tool number; third_twn tells which hint and hand
    // place belong to the coming one.
    if (k == 3) {
        if (third_twn) {
            guide = 186;
            showHand("hand_mc1", 774.45, 287.7);
        } else {
            showHand("hand_mc1", 408.25, 114.55);
        }
    }
    kit.guideIn(guide);
}

void HorseCare::rub() {
    // tool_ is set at the pick-up, so one move listener serves the rubbing tools. Cases 1 to 4
    // return without sound or progress when nothing touches.
    switch (tool_) {
        case 1:
            if (!kit.touches("dum", "person_mc.dust.hit")) return;
            root_.call("soap_snt");
            kit.advance("loader.a");
            kit.advance("person_mc.dust");
            return;
        case 2:
            if (!kit.touches("dum", "person_mc.dust.hit")) return;
            root_.call("movestart");
            kit.advance("loader.a");
            kit.advance("person_mc.dust");
            return;
        case 3: {
            kit.hide("hand_mc1");
            std::string part = third_twn ? "person_mc.h2" : "person_mc.h1";
            // From frame 20 on the part is finished, so more strokes neither sound nor count.
            if (!kit.touches("dum.hit", part + ".hit") || kit.frameOf(part) >= 20) return;
            root_.call("combstart");
            kit.advance("loader.a");
            kit.advance(part);
            return;
        }
        case 4:
            if (!kit.touches("dum.hit", "person_mc.dust.hit")) return;
            root_.call("spraystart");
            kit.advance("loader.a");
            kit.advance("dum.a");
            kit.advance("person_mc.paint");
            return;
        case 7:
            item7_move();
            return;
        case 9:
            item9_move();
            return;
        case 10:
            item10_move();
            return;
        case 11:
            item11_move();
            return;
        default:
            return;
    }
}

void HorseCare::release() {
    // complete() may have ended the drag already; then its flight home must not be replaced by the
    // one below.
    if (!kit.holding()) return;
    stopHandlers();
    switch (tool_) {
        case 1: root_.call("soapsun_final"); break;
        case 2: root_.call("movestop"); break;
        case 3: root_.call("combstop"); break;
        case 4:
            root_.call("spraystop");
            kit.gotoStop("dum.a", 1);
            break;
        case 7:
            root_.call("teethstop");
            kit.gotoStop("dum.aa", 1);
            rt::Mouse::show();
            break;
        case 9:
            root_.call("movestop");
            rt::Mouse::show();
            break;
        case 10:
            root_.call("towelstop");
            rt::Mouse::show();
            break;
        case 11: root_.call("movestop"); break;
        default: break;
    }
    kit.hide(tool_ == 9 || tool_ == 10 || tool_ == 11 ? "loader1" : "loader");
    kit.endDrag();
    kit.guideOut();
    // The step is unfinished, so item_fin_fun() puts the tool back armed; the target's frames are
    // untouched and the work goes on at the next pick-up.
    kit.flyHome(kit.at("dum"), [this] { item_fin_fun(); });
}

// Ends the step of tool_ once and sends dum home towards item_fin_fun1(). A null soundStop calls
// no stop routine; hideBar false leaves loader as it is.
void HorseCare::complete(const char* soundStop, bool hideBar) {
    // Several targets may report the end in one tick: the step ends once.
    if (tool_ < 1 || tool_ > 12 || done_[size_t(tool_)]) return;
    done_[size_t(tool_)] = true;
    if (soundStop) root_.call(soundStop);
    if (hideBar) {
        kit.hide("loader");
        kit.gotoStop("loader.a", 1);
    }
    kit.guideOut();
    stopHandlers();
    auto dum = kit.at("dum");
    if (!kit.holding()) {
        // Done after the tool was let go: it may still be flying home, or back on the tray and
        // armed. It is disarmed at once, and its flight home ends in the done finish instead.
        kit.disarm(toolName(tool_), "objtaken_fun");
        kit.hide("hand_mc1");
        kit.hide("hand_mc");
    }
    kit.endDrag();
    kit.flyHome(dum, [this] { item_fin_fun1(); });
}

void HorseCare::item_fin_fun() {
    // Home without being finished: the tool shows again on frame 1, which is what lets
    // start_fun1() arm it.
    kit.endDrag();
    kit.gotoStop("dum", 1);
    kit.hide("dum");
    kit.hide("hide_mc");
    kit.show(toolName(tool_));
    kit.gotoStop(toolName(tool_), 1);
    start_fun1();
}

void HorseCare::item_fin_fun1() {
    kit.endDrag();
    kit.gotoStop("dum", 1);
    kit.hide("dum");
    auto tool = kit.at(toolName(tool_));
    kit.disarm(tool, "objtaken_fun");
    kit.show(toolName(tool_));
    // Frame 2 marks the tool as spent for start_fun1().
    kit.gotoStop(toolName(tool_), 2);
    doneFollowUp(tool_);
}

void HorseCare::doneFollowUp(int k) {
    // Runs when the finished tool has landed. Tool 1 leaves nxt at 1, since the second water pass
    // moves it on; 2, 3, 9 and 10 go straight to the next tool; 4 to 7 and 11 hand over to their
    // own follow-up.
    switch (k) {
        case 1:
            first_fin = true;
            water_fun1();
            return;
        case 2:
        case 3:
        case 9:
        case 10:
            nxt = nxt + 1;
            start_fun1();
            return;
        case 4: next_fun1(); return;
        case 5: item5_chfun1(); return;
        case 6: item6_chfun1(); return;
        case 7: item7_done(); return;
        case 11: kit.after(200, [this] { next_fun11(); }); return;
        default: return;
    }
}

void HorseCare::item1_tween() {
    if (!kit.active() || tool_ != 1 || kit.frameOf("person_mc.dust") != 40) return;
    complete("soapsun_final", true);
}

void HorseCare::item2_tween() {
    if (!kit.active() || tool_ != 2 || kit.frameOf("person_mc.dust") != 80) return;
    kit.setAlpha(toolName(3), 1);
    complete("movestop", true);
}

void HorseCare::item3_tween() {
    if (!kit.active() || tool_ != 3) return;
    if (!third_twn) {
        if (kit.frameOf("person_mc.h1") != 20) return;
        // The mane is done: the comb goes home ready for the tail, counting from the start.
        third_twn = true;
        // complete() is not used here: it would set done_[3] and the tail pass could not finish.
        // nxt stays 3, and the flight ends in item_fin_fun(), so the comb is armed again.
        root_.call("combstop");
        kit.hide("loader");
        kit.gotoStop("loader.a", 1);
        kit.guideOut();
        stopHandlers();
        kit.endDrag();
        kit.flyHome(kit.at("dum"), [this] { item_fin_fun(); });
        return;
    }
    if (kit.frameOf("person_mc.h2") != 20) return;
    kit.setAlpha(toolName(4), 1);
    complete("combstop", true);
}

void HorseCare::item4_tween() {
    // Tool 4 is measured on person_mc.paint, not on the dust clip, and is done at frame 60.
    if (!kit.active() || tool_ != 4 || kit.frameOf("person_mc.paint") != 60) return;
    kit.hide("dum.a");
    complete("spraystop", true);
}

// --- leaving

void HorseCare::backfu51() {
    for (int n = 1; n <= kTrash; ++n) kit.hide("l" + std::to_string(n));
    for (int k = 1; k <= 12; ++k) kit.hide(toolName(k));
    for (const char* name : {"trash_mc", "water", "leg_panel", "lip_mc"}) kit.hide(name);
    // Closed before the frame changes, so no listener or delay of the visit fires during the
    // switch.
    kit.end();
    root_.gotoAndStop(game::Main::HORSE);
}

void HorseCare::nextClik_fun() {
    kit.end();
    root_.gotoAndStop(game::Main::HORSE);
}

// --- the root members

void HorseCare::define() {
    // A call without arguments gives a null object, which strightClik_fun() and objtaken_fun()
    // turn away.
    auto pressed = [](const std::vector<rt::Value>& a) {
        return a.empty() ? rt::Ref<rt::DisplayObject>() : a[0].as<rt::DisplayObject>();
    };
    // Wraps a handler as a root member that ignores its arguments and returns an empty value. The
    // handlers capture this, so the object must live as long as the root can call them.
    auto op = [this](const std::string& name, std::function<void()> fn) {
        root_.defineMember(name, [fn = std::move(fn)](const std::vector<rt::Value>&) {
            fn();
            return rt::Value();
        });
    };
    auto opPressed = [this, pressed](const std::string& name,
                                     std::function<void(const rt::Ref<rt::DisplayObject>&)> fn) {
        root_.defineMember(name, [fn = std::move(fn), pressed](const std::vector<rt::Value>& a) {
            fn(pressed(a));
            return rt::Value();
        });
    };
    // entry, exits and the trash step
    opPressed("backfu51", [this](auto&) { backfu51(); });
    opPressed("nextClik_fun", [this](auto&) { nextClik_fun(); });
    op("start_fun", [this] { start_fun(); });
    opPressed("strightClik_fun", [this](auto& p) { strightClik_fun(p); });
    op("trase_relese", [this] { trase_relese(); });
    op("check_fun", [this] { check_fun(); });
    op("nxt_level_fun", [this] { nxt_level_fun(); });
    // body scene
    op("water_fun1", [this] { water_fun1(); });
    opPressed("watertaken_fun", [this](auto&) { watertaken_fun(); });
    op("water_handle_move_fun", [this] { water_handle_move_fun(); });
    op("water_handle_relese_fun", [this] { water_handle_relese_fun(); });
    // One handler serves both water passes: the first ends on dust frame 20, the second on 60.
    op("water_tween", [this] { water_tween(20); });
    op("water_tween1", [this] { water_tween(60); });
    op("water_fin_fun", [this] { water_fin_fun(); });
    op("start_fun1", [this] { start_fun1(); });
    opPressed("objtaken_fun", [this](auto& p) { objtaken_fun(p); });
    op("item_fin_fun", [this] { item_fin_fun(); });
    op("item_fin_fun1", [this] { item_fin_fun1(); });
    op("item1_tween", [this] { item1_tween(); });
    op("item2_tween", [this] { item2_tween(); });
    op("item3_tween", [this] { item3_tween(); });
    op("item4_tween", [this] { item4_tween(); });
    // mouth and hoof
    op("next_fun1", [this] { next_fun1(); });
    opPressed("mouthclik_fun", [this](auto&) { mouthclik_fun(); });
    op("item5_twen", [this] { item5_twen(); });
    op("item6_twen", [this] { item6_twen(); });
    // The two teeth clips and hide_mc need no game state, so they are driven from here without a
    // handler of their own.
    op("new_teeth1", [this] { kit.gotoPlay("lip_mc.mouth_ins.tn1", 2); });
    op("new_teeth2", [this] { kit.gotoPlay("lip_mc.mouth_ins.tn2", 2); });
    op("teeth_check", [this] { teeth_check(); });
    op("visib_hide", [this] { kit.hide("hide_mc"); });
    op("next_fun2", [this] { next_fun2(); });
    opPressed("legclik_fun", [this](auto&) { legclik_fun(); });
    op("item8_twen", [this] { item8_twen(); });
    op("item8_chfun1", [this] { item8_chfun1(); });
    op("wheel_fin", [this] { wheel_fin(); });
    op("item9_tween", [this] { item9_tween(); });
    op("item10_tween", [this] { item10_tween(); });
    op("item11_tween", [this] { item11_tween(); });
    op("next_fun11", [this] { next_fun11(); });
    op("Nail_fix_fun", [this] { Nail_fix_fun(); });
    opPressed("Nail_Clik_fun", [this](auto& p) { Nail_Clik_fun(p); });
    op("Nail_relese_func1", [this] { Nail_relese_func1(); });
    op("item12_twen", [this] { item12_twen(); });
    op("item12_chfun1", [this] { item12_chfun1(); });
}

}  // namespace game
