// The horse-care game after the body: the mouth (two drop tools and the toothbrush) and the
// hoof (six drops and the wheel, cleaning, towel, rasp, the nails from the plate, the hammer)
// up to the Next button; with the drop handling that the drop tools share.
#include "care/HorseCare.h"

#include "runtime/display/Stage.h"

namespace game {

namespace {

// Both prefixes end in a dot, so a clip's letter and number can follow at once: num(kMouth + "f",
// 3) gives "lip_mc.mouth_ins.f3".
const std::string kMouth = "lip_mc.mouth_ins.";
const std::string kLeg = "leg_panel.";

std::string num(const std::string& stem, int n) {
    return stem + std::to_string(n);
}

}  // namespace

// --- drops (tools 5, 6, 8 and 12)

void HorseCare::drop() {
    // Without a held tool there is nothing to drop, so a late release can't count a spot twice.
    if (!kit.holding()) return;
    auto hit = kit.at("dum.hit");
    // A spot is free only while it stands on frame 1, and dropTaken() plays it from frame 2, so a
    // used spot never takes a second drop. The mouth spots are tested by their "hit" child, the
    // hoof spots by the whole clip.
    auto freeSpot = [&](const std::string& spot, bool byHit) {
        auto target = kit.at(byHit ? spot + ".hit" : spot);
        return kit.frameOf(spot) == 1 && CareKit::touches(target.get(), hit.get());
    };
    switch (tool_) {
        case 5:
            for (int n = 1; n <= 4; ++n)
                if (freeSpot(num(kMouth + "f", n), true)) return dropTaken(num(kMouth + "f", n), "item1_inc", "btn1start");
            break;
        case 6:
            for (int n = 1; n <= 2; ++n)
                if (freeSpot(num(kMouth + "s", n), true)) return dropTaken(num(kMouth + "s", n), "item2_inc", "btn1start");
            break;
        case 8:
            for (int n = 1; n <= 6; ++n)
                if (freeSpot(num(kLeg + "a", n), false)) return dropTaken(num(kLeg + "a", n), "item8_inc", "fixstart");
            break;
        // The hammer works on the same clips p1 to p6 that the nails were put in. A nail fills its
        // hole by alpha and leaves the frame alone, so a hole still on frame 1 is one not yet
        // hammered.
        case 12:
            for (int n = 1; n <= 6; ++n)
                if (freeSpot(num(kLeg + "p", n), false))
                    return dropTaken(num(kLeg + "p", n), "item12_inc", "hammerstart");
            break;
        default: break;
    }
    // Reached when the tool touches no free spot, and also when it touches only used ones.
    dropMiss();
}

// The counter is raised under its root name before the spot starts to play, and spotDone()'s
// callers read it back through the member of that name. The tool is hidden but stays the one in
// use: spotDone() shows it again for the flight home.
void HorseCare::dropTaken(const std::string& spot, const char* counter, const char* sound) {
    root_.set(counter, root_.get(counter).toInt() + 1);
    root_.call(sound);
    kit.show("hide_mc");
    kit.guideOut();
    kit.endDrag();
    kit.hide("dum");
    stopHandlers();
    kit.gotoPlay(spot, 2);
}

// Nothing is counted here, and the spots stay as they were. hide_mc is shown before the flight
// starts.
void HorseCare::dropMiss() {
    kit.show("hide_mc");
    kit.guideOut();
    stopHandlers();
    kit.endDrag();
    kit.show("dum");
    kit.flyHome(kit.at("dum"), [this] { item_fin_fun(); });
}

// A taken spot's animation ended: the tool shows again where it was dropped and flies home,
// done when the counter has reached the total.
void HorseCare::spotDone(int counter, int total, void (HorseCare::*done)()) {
    if (!kit.active()) return;
    kit.hide("hide_mc");
    kit.show("dum");
    // Counted from 0, the first three mouth drops of tool 5 fly home to item_fin_fun() and the
    // fourth (4 >= 4) takes the step's own end instead.
    if (counter >= total)
        kit.flyHome(kit.at("dum"), [this, done] { (this->*done)(); });
    else
        kit.flyHome(kit.at("dum"), [this] { item_fin_fun(); });
}

// --- mouth scene

void HorseCare::next_fun1() {
    kit.hide("inv");
    kit.hide("loader");
    for (int k = 1; k <= 4; ++k) kit.hide(toolName(k));
    kit.hide("water");
    kit.gotoPlay("mouth_ani", 2);
    showHand("hand_mc2", 345, 190);  // over the mouth, which is on our horse's head
    kit.arm("mouth", "mouthclik_fun");
}

void HorseCare::mouthclik_fun() {
    if (!kit.active()) return;
    kit.show("lip_mc");
    // The mouth is disarmed on the first press, as a second one would set the step back to 5.
    kit.disarm("mouth", "mouthclik_fun");
    kit.show("inv1");
    kit.hide("hand_mc2");
    for (int k = 5; k <= 7; ++k) kit.show(toolName(k));
    nxt = 5;
    start_fun1();
}

void HorseCare::item5_twen() {
    spotDone(item1_inc, 4, &HorseCare::item_fin_fun1);
}

void HorseCare::item5_chfun1() {
    nxt = 6;
    kit.setAlpha(toolName(6), 1);
    start_fun1();
}

void HorseCare::item6_twen() {
    spotDone(item2_inc, 2, &HorseCare::item_fin_fun1);
}

void HorseCare::item6_chfun1() {
    nxt = 7;
    kit.setAlpha(toolName(7), 1);
    start_fun1();
}

// One rub works on one tooth, the lowest-numbered one that counts. Teeth 2, 4 and 9 count only on
// frame 1 and then play on by themselves, while the others move on with each rub. With t2 on frame
// 3 and both t2 and t3 under the brush, t2 is passed over and t3 moves.
void HorseCare::item7_move() {
    auto hit = kit.at("dum.hit");
    std::string acting;
    bool playOn = false;
    for (int n = 1; n <= 10 && acting.empty(); ++n) {
        std::string tooth = num(kMouth + "t", n);
        if (!CareKit::touches(hit.get(), kit.at(tooth).get())) continue;
        bool plays = n == 2 || n == 4 || n == 9;
        if (plays && kit.frameOf(tooth) != 1) continue;
        acting = tooth;
        playOn = plays;
    }
    // Off the teeth the sound stops and the brush's own animation goes back to its first frame.
    if (acting.empty()) {
        root_.call("teethstop");
        kit.gotoStop("dum.aa", 1);
        return;
    }
    kit.advance("dum.aa");
    root_.call("teethstart");
    if (playOn)
        kit.gotoPlay(acting, 2);
    else
        kit.advance(acting);
}

// The bar follows the number of calls, the end of the step follows the teeth. The third call puts
// the bar on frame 30, and from the tenth on it stays at 100, yet the step ends only when all ten
// teeth stand on frame 5. done_[7] keeps later calls from ending it again.
void HorseCare::teeth_check() {
    if (!kit.active() || done_[7]) return;
    count1 = count1 + 1;
    kit.gotoStop("loader.a", std::min(10 * count1, 100));
    for (int n = 1; n <= 10; ++n)
        if (kit.frameOf(num(kMouth + "t", n)) != 5) return;
    if (tool_ != 7 || done_[7]) return;
    count1 = 0;
    kit.gotoStop("dum.aa", 1);
    complete("teethstop", true);
}

void HorseCare::item7_done() {
    kit.after(500, [this] { next_fun2(); });
}

// --- hoof scene

void HorseCare::next_fun2() {
    kit.hide("lip_mc");
    kit.hide("inv1");
    kit.hide("loader");
    // The bar is put back to its first frame so that it doesn't keep the brush's progress.
    kit.gotoStop("loader.a", 1);
    for (int k = 5; k <= 7; ++k) kit.hide(toolName(k));
    kit.gotoStop("mouth_ani", 1);
    kit.hide("mouth_ani");
    showHand("hand_mc2", 642.3, 708.15);
    kit.arm("leg", "legclik_fun");
}

void HorseCare::legclik_fun() {
    if (!kit.active()) return;
    kit.disarm("leg", "legclik_fun");
    kit.hide("hand_mc2");
    kit.show("leg_panel");
    // The nail plate lies inside leg_panel and would show with it. It stays hidden until
    // Nail_fix_fun() brings it out.
    kit.hide(kLeg + "plate");
    for (const char* name : {"box1", "box2", "inv2"}) kit.show(name);
    for (int k = 8; k <= 12; ++k) kit.show(toolName(k));
    nxt = 8;
    start_fun1();
}

void HorseCare::item8_twen() {
    spotDone(item8_inc, 6, &HorseCare::item8_chfun1);
}

// The sixth drop ends the tool but not the step: the wheel starts to play and nxt stays at 8 until
// wheel_fin() raises it to 9. The tray tool is disarmed and left on frame 2.
void HorseCare::item8_chfun1() {
    kit.gotoPlay(kLeg + "wheel", 2);
    kit.endDrag();
    kit.gotoStop("dum", 1);
    kit.hide("dum");
    kit.disarm(toolName(8), "objtaken_fun");
    kit.show(toolName(8));
    kit.gotoStop(toolName(8), 2);
}

void HorseCare::wheel_fin() {
    if (!kit.active()) return;
    nxt = nxt + 1;
    kit.setAlpha(toolName(9), 1);
    start_fun1();
}

// The twelve dust spots come first, one for each rub. Only when no fresh spot is under the tool
// does c1 move on, together with the bar.
void HorseCare::item9_move() {
    auto hit = kit.at("dum.hit");
    for (int n = 1; n <= 12; ++n) {
        std::string spot = num(kLeg + "dust.d", n);
        if (kit.frameOf(spot) == 1 && CareKit::touches(hit.get(), kit.at(spot).get())) {
            root_.call("movestart");
            kit.gotoPlay(spot, 2);
            return;
        }
    }
    if (CareKit::touches(hit.get(), kit.at(kLeg + "dust.c1").get())) {
        root_.call("movestart");
        kit.advance("loader1.a");
        kit.advance(kLeg + "dust.c1");
        return;
    }
    root_.call("movestop");
}

// Calls may come early: nothing happens until all twelve spots stand on frame 10 and c1 on frame
// 35. The frames are compared for equality, so a change to the length of these clips needs a
// change here.
void HorseCare::item9_tween() {
    if (!kit.active() || tool_ != 9) return;
    for (int n = 1; n <= 12; ++n)
        if (kit.frameOf(num(kLeg + "dust.d", n)) != 10) return;
    if (kit.frameOf(kLeg + "dust.c1") != 35) return;
    kit.hide("loader1");
    kit.gotoStop("loader1.a", 1);
    kit.setAlpha(toolName(10), 1);
    complete("movestop", false);
}

// Each rub starts one fresh patch, which then plays on by itself to the frame 10 that
// item10_tween() waits for.
void HorseCare::item10_move() {
    auto hit = kit.at("dum.hit");
    for (int n = 1; n <= 16; ++n) {
        std::string patch = num(kLeg + "k", n);
        if (kit.frameOf(patch) == 1 && CareKit::touches(hit.get(), kit.at(patch).get())) {
            root_.call("towelstar_fun");
            kit.gotoPlay(patch, 2);
            return;
        }
    }
    root_.call("towelstop");
}

void HorseCare::item10_tween() {
    if (!kit.active() || tool_ != 10) return;
    for (int n = 1; n <= 16; ++n)
        if (kit.frameOf(num(kLeg + "k", n)) != 10) return;
    kit.hide("loader1");
    kit.gotoStop("loader1.a", 1);
    kit.setAlpha(toolName(11), 1);
    complete("towelstop", false);
}

// The bar and v1 move in step, and only v1's frame decides the end, in item11_tween().
void HorseCare::item11_move() {
    if (!CareKit::touches(kit.at("dum.hit").get(), kit.at(kLeg + "v1").get())) return;
    root_.call("movestart");
    kit.advance("loader1.a");
    kit.advance(kLeg + "v1");
}

void HorseCare::item11_tween() {
    if (!kit.active() || tool_ != 11 || kit.frameOf(kLeg + "v1") != 20) return;
    kit.hide("loader1");
    kit.gotoStop("loader1.a", 1);
    complete("movestop", false);
}

void HorseCare::next_fun11() {
    kit.gotoPlay(kLeg + "lad_wheel", 2);
}

// --- nails

void HorseCare::Nail_fix_fun() {
    if (!kit.active()) return;
    kit.show(kLeg + "plate");
    showHand("hand_mc", 339.95, 506.2);
    for (int n = 1; n <= 6; ++n) {
        std::string nail = num(kLeg + "plate.p", n);
        // A nail on frame 2 has been taken from the plate and is left unarmed, so each round
        // offers only the nails still there.
        if (kit.frameOf(nail) == 1) kit.arm(nail, "Nail_Clik_fun");
    }
}

void HorseCare::Nail_Clik_fun(const rt::Ref<rt::DisplayObject>& nail) {
    auto dum1 = kit.at("dum1");
    if (!kit.active() || kit.holding() || !nail || !dum1) return;
    // The plate's clips are named p1 to p6, so the number starts after one letter: "p4" gives 4.
    // The number is kept in str_ for the release.
    int k = numberAfter(nail->name(), 1);
    if (k < 1 || k > 6) return;
    str_ = std::to_string(k);
    root_.sound_fun();
    kit.hide("hand_mc");
    // All six are disarmed, not just the one pressed, so no second nail can be taken while this
    // one is out. Nail_fix_fun() arms the rest again.
    for (int n = 1; n <= 6; ++n) kit.disarm(num(kLeg + "plate.p", n), "Nail_Clik_fun");
    if (auto* c = dynamic_cast<rt::MovieClip*>(nail.get())) c->gotoAndStop(2);
    dum1->setVisible(true);
    kit.pickUp(dum1, true);
    kit.guideIn(498);
    kit.onStage(rt::MouseEvent::MOUSE_UP, "up", [this](rt::Event&) { Nail_relese_func1(); });
}

void HorseCare::Nail_relese_func1() {
    if (!kit.holding()) return;
    int k = numberAfter("p" + str_.get(), 1);
    auto hit = kit.at("dum1.hit");
    kit.show("hide_mc");
    kit.guideOut();
    kit.offStage(rt::MouseEvent::MOUSE_UP, "up");
    for (int n = 1; n <= 6; ++n) {
        auto hole = kit.at(num(kLeg + "p", n));
        // An alpha other than 1 marks an empty hole. The nail's number isn't compared with the
        // hole's, so any nail fits any empty hole.
        if (hole && hole->alpha() != 1 && CareKit::touches(hole.get(), hit.get())) {
            root_.call("fixstart");
            kit.endDrag();
            kit.hide("dum1");
            hole->setAlpha(1);
            Nail_check_fun();
            return;
        }
    }
    kit.show("dum1");
    kit.endDrag();
    rt::Value xs = nail_arrX.get(), ys = nail_arrY.get();
    double x = xs.isArray() ? xs[size_t(k)].toNumber() : 0, y = ys.isArray() ? ys[size_t(k)].toNumber() : 0;
    // A missed nail flies to the place stored under its own number, and only on arrival is it put
    // back on the plate.
    kit.fly(kit.at("dum1"), 0.5, x, y, [this, k] { nail_reverse(k); });
}

void HorseCare::Nail_check_fun() {
    kit.hide("hide_mc");
    count2 = count2 + 1;
    // count2 starts at 1, so it reads 7 after the sixth nail. A missed nail doesn't come through
    // here and leaves it unchanged.
    if (count2 == 7) {
        kit.hide(kLeg + "plate");
        nxt = 12;
        kit.setAlpha(toolName(12), 1);
        start_fun1();
    } else {
        Nail_fix_fun();
    }
}

void HorseCare::nail_reverse(int nail) {
    kit.hide("dum1");
    // Frame 1 has to be back before Nail_fix_fun() runs, or this nail would count as taken and not
    // be armed.
    kit.gotoStop(num(kLeg + "plate.p", nail), 1);
    kit.hide("hide_mc");
    Nail_fix_fun();
}

// --- the hammer and the end

void HorseCare::item12_twen() {
    spotDone(item12_inc, 6, &HorseCare::item12_chfun1);
}

// Runs when the hammer is home after its sixth hit. The hoof scene is cleared before the Next
// button is shown and armed.
void HorseCare::item12_chfun1() {
    kit.endDrag();
    kit.hide("dum");
    for (const char* name : {"box1", "box2", "inv2", "leg_panel"}) kit.hide(name);
    for (int k = 8; k <= 12; ++k) kit.hide(toolName(k));
    kit.show("next_btn");
    kit.arm("next_btn", "nextClik_fun");
}

}  // namespace game
