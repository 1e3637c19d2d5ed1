// The root's dress-up operations: drawing and reading back the two figures' outfits, putting
// items on, the random outfits and the resets, the wardrobe tabs, the set-up of the princess
// and horse screens, their toggle with its interstitial, and the hover glow.
#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "shell/Main.h"
#include "shell/dressup/OutfitRecord.h"
#include "shell/dressup/Wardrobe.h"
#include "shell/dressup/WardrobeTables.h"

namespace game {

namespace {

// The figure switch that the helpers below share. tablesOf treats any value other than kHorse as
// the princess.
constexpr int kPrincess = 1, kHorse = 2;
// p2, p3 and p4 end on this empty frame: the one-piece rules clear them by sending them there
// and test p2 against it to see whether a one-piece is worn.
constexpr int kPieceEmpty = 29;


// Layer clips are found by name: layer(figure, 3) looks up p3, and the suffix "n" with k = 1 gives
// p1n. Callers test the result, because a figure may lack a layer.
rt::Ref<rt::MovieClip> layer(const rt::Ref<rt::DisplayObject>& figure, int k, const char* suffix = "") {
    return rt::child<rt::MovieClip>(figure, "p" + std::to_string(k) + suffix);
}

const WardrobeTables& tablesOf(int which) {
    return WardrobeTables::of(which == kHorse ? DressFigure::Horse : DressFigure::Princess);
}

// Draws a record on a figure. A missing layer ends the drawing where it is; a bad record or
// element draws nothing worn in its place, with one traced line for the record.
void drawRecord(const char* op, int which, const rt::Value& record, const rt::Ref<rt::DisplayObject>& figure,
                bool stand, int bgFlag) {
    // A nullish record leaves the figure as it stands. A malformed one is still drawn, with the
    // bad elements as 0.
    if (!figure || record.isNullish()) return;
    const auto& tables = tablesOf(which);
    std::string why;
    std::vector<int> frames = OutfitRecord::parts(record, tables.parts, why);
    for (int k = 1; k <= tables.parts; ++k) {
        auto part = layer(figure, k);
        if (!part) break;
        int v = frames[size_t(k - 1)];
        // On a layer of 29 frames an element of 33 is noted in why, becomes 0 and so ends on frame
        // 29. The limit is each layer's own frame count, which is why OutfitRecord::parts can't
        // make this check.
        if (v > part->totalFrames()) {
            why += (why.empty() ? "" : "; ") + std::string("element ") + std::to_string(k) + " (" +
                   std::to_string(v) + ") is past the last frame";
            v = 0;
        }
        // Frames count from 1, so 0 is free to mean nothing worn and is turned into the layer's
        // last frame here.
        part->gotoAndStop(v ? v : part->totalFrames());
        // p1n must follow p1 or the two halves of the hair would differ. It is sent to the same
        // number, with 0 resolved by p1's frame count.
        if (which == kPrincess && k == 1)
            if (auto front = layer(figure, 1, "n")) front->gotoAndStop(v ? v : part->totalFrames());
    }
    if (!why.empty())
        rt::traceError(std::string(op) + ": bad outfit record (" + why + "); drawn as nothing worn there");
    // Only displayPerson1 and displayPerson2 go on to the stand, whose yy_mc shows the background
    // number. It is raised to at least 1, since no frame 0 exists.
    if (!stand) return;
    if (auto st = rt::child(figure, "st_mc"))
        if (auto yy = rt::child<rt::MovieClip>(st, "yy_mc")) yy->gotoAndStop(std::max(1, bgFlag));
}

// Reads a figure back: [parts, frame of p1, ...]; null when a layer is missing.
rt::Value readBack(int which, const rt::Ref<rt::DisplayObject>& figure) {
    // The frames are stored as they stand, so a layer drawn from 0 comes back as its last frame
    // number: with 29 frames, 0 is read back as 29. Both values draw the same picture, but code
    // comparing records must not expect the 0 to survive.
    if (!figure) return rt::Value();
    std::vector<int> frames;
    for (int k = 1; k <= tablesOf(which).parts; ++k) {
        auto part = layer(figure, k);
        if (!part) return rt::Value();
        frames.push_back(part->currentFrame());
    }
    return OutfitRecord::make(frames);
}

// The price key joins category and item, so item 7 of category 2 is looked up as o_2_7. An entry
// that is 0 or not a number counts as free; price == price is false for NaN alone. Item 0, nothing
// worn, is free whatever the table holds, and without a table every item is.
bool priced(const rt::Value& table, int k, int v) {
    if (v == 0 || !table.isObject()) return false;
    double price = table.get("o_" + std::to_string(k) + "_" + std::to_string(v)).toNumber();
    return price == price && price != 0;
}

}  // namespace

// Makes the operations reachable by name. The wiring further down passes names such as
// "resetGame1" and "sjHandler2" as strings, so a name changed here must change there too.
void Main::exposeDressUp() {
    auto drawing = [&](const std::string& name,
                       void (Main::*fn)(const rt::Value&, const rt::Ref<rt::DisplayObject>&)) {
        // fn is captured by value because the stored handler outlives this call and the lambda
        // that made it.
        defineOp(name, [this, fn](auto& a) { (this->*fn)(arg(a, 0), arg(a, 1).template as<rt::DisplayObject>()); });
    };
    drawing("displayPerson1", &Main::displayPerson1);
    drawing("displayPerson2", &Main::displayPerson2);
    drawing("displayPerson11", &Main::displayPerson11);
    drawing("displayPerson12", &Main::displayPerson12);
    definePlain("person_fun_arr", &Main::person_fun_arr);
    definePlain("horse_fun_arr", &Main::horse_fun_arr);
    defineOp("wearItem1", [this](auto& a) { wearItem1(arg(a, 0).toInt(), arg(a, 1).toInt()); });
    defineOp("wearItem2", [this](auto& a) { wearItem2(arg(a, 0).toInt(), arg(a, 1).toInt()); });
    // The one entry here whose handler hands a result back to its caller.
    defineMember("randRange", [this](const std::vector<rt::Value>& a) {
        return rt::Value(randRange(arg(a, 0).toNumber(), arg(a, 1).toNumber()));
    });
    definePlain("sjHandler1", &Main::sjHandler1);
    definePlain("sjHandler2", &Main::sjHandler2);
    definePlain("resetGame1", &Main::resetGame1);
    definePlain("resetGame2", &Main::resetGame2);
    definePlain("resetGame11", &Main::resetGame11);
    definePlain("resetGame21", &Main::resetGame21);
    definePlain("wpContrl1", &Main::wpContrl1);
    definePlain("wpContrl", &Main::wpContrl);
    definePressed("controlWp1", &Main::controlWp1);
    definePressed("controlWp", &Main::controlWp);
    definePlain("next_page_fun", &Main::next_page_fun);
    definePlain("initB", &Main::initB);
    definePlain("initA", &Main::initA);
    definePressed("mouseOverFun", &Main::mouseOverFun);
    definePressed("mouseOutFun", &Main::mouseOutFun);
    definePlain("remove_events", &Main::remove_events);
    defineOp("ctrlHandler1", [this](auto&) { ctrlHandler(1); });
    defineOp("ctrlHandler2", [this](auto&) { ctrlHandler(2); });
    definePlain("playHdHorse", &Main::playHdHorse);
    definePlain("playHdPerson", &Main::playHdPerson);
    definePlain("playHdHorse2", &Main::playHdHorse2);
    definePlain("playHdPerson2", &Main::playHdPerson2);
    // the show screen's first forms
    definePlain("showGame", &Main::showGame);
    definePlain("init2", &Main::init2);
    definePlain("backGame", &Main::backGame);
    definePlain("replayGame", &Main::replayGame);
}

// Finds the figure only while the root stands on that figure's own screen. Elsewhere the result is
// null, and drawRecord and readBack then do nothing, so callers may change a record on any screen
// without checking first.
rt::Ref<rt::DisplayObject> Main::dressFigure(int which) const {
    if (currentFrameLabel() != (which == kHorse ? HORSE : PERSON)) return nullptr;
    auto save = placed("save_mc");
    return save ? rt::child(save, "person_mc") : nullptr;
}

// --- drawing and reading back

void Main::displayPerson1(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m) {
    // bgFlag is passed at the moment of drawing, so callers that change the background set it
    // before they call this.
    drawRecord("displayPerson1", kPrincess, showListArray, _m, true, bgFlag);
}
void Main::displayPerson2(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m) {
    drawRecord("displayPerson2", kHorse, showListArray, _m, true, bgFlag);
}
void Main::displayPerson11(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m) {
    drawRecord("displayPerson11", kPrincess, showListArray, _m, false, bgFlag);
}
void Main::displayPerson12(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m) {
    drawRecord("displayPerson12", kHorse, showListArray, _m, false, bgFlag);
}

void Main::person_fun_arr() {
    // Takes the outfit from what the layers show, not from the last record drawn. With no figure
    // on screen, both personArray1 and bgFlag keep their values. Otherwise bgFlag follows bg_mc,
    // so that clip must already stand on the wanted frame.
    rt::Value record = readBack(kPrincess, dressFigure(kPrincess));
    if (record.isNullish()) return;
    personArray1 = record;
    if (auto bg = rt::child<rt::MovieClip>(placed("save_mc"), "bg_mc")) bgFlag = bg->currentFrame();
}

void Main::horse_fun_arr() {
    rt::Value record = readBack(kHorse, dressFigure(kHorse));
    if (record.isNullish()) return;
    personArray2 = record;
    if (auto bg = rt::child<rt::MovieClip>(placed("save_mc"), "bg_mc")) bgFlag = bg->currentFrame();
}

// --- putting items on

void Main::wearItem1(int m, int n) {
    // Puts one item on and keeps the one-piece rules between layers 2, 3 and 4. The record is not
    // edited directly: the layers are moved first and person_fun_arr then reads the whole figure
    // back.
    auto figure = dressFigure(kPrincess);
    if (!figure) return;
    if (m < 1 || m > tablesOf(kPrincess).parts || n < 1) {
        rt::traceError("wearItem1: no item " + std::to_string(n) + " of category " + std::to_string(m));
        return;
    }
    auto p = [&](int k) { return rt::need<rt::MovieClip>(figure, "p" + std::to_string(k)); };
    switch (m) {
        case 1:
            p(1)->gotoAndStop(n);
            rt::need<rt::MovieClip>(figure, "p1n")->gotoAndStop(n);
            break;
        // A one-piece replaces both separate pieces, so p3 and p4 go to their empty frame.
        case 2:
            p(2)->gotoAndStop(n);
            p(3)->gotoAndStop(kPieceEmpty);
            p(4)->gotoAndStop(kPieceEmpty);
            break;
        case 3:
        case 4: {
            // With p2 on frame 5, item 7 of category 3 gives p3 = 7, p4 = 29 and p2 = 29. With p2
            // already on 29, p4 keeps its piece. The test of p2 has to come before p2 is cleared,
            // or it would never find a one-piece.
            p(m)->gotoAndStop(n);
            if (p(2)->currentFrame() != kPieceEmpty) p(m == 3 ? 4 : 3)->gotoAndStop(kPieceEmpty);
            p(2)->gotoAndStop(kPieceEmpty);
            break;
        }
        default:
            p(m)->gotoAndStop(n);
            break;
    }
    // Any category but 2 makes the separate layers visible again. After a one-piece they still
    // stand on the empty frame, so putting on, say, an item of category 5 brings no old piece
    // back.
    p(3)->setVisible(m != 2);
    p(4)->setVisible(m != 2);
    person_fun_arr();
    // initB prefers the outfit of a flagged slot to personArray1. Clearing the flags makes the
    // outfit just put on the one that is drawn on the next visit.
    for (int k = 1; k <= 4; ++k) la[k] = false;
    okWpFlag1 = 1;
    // The show button appears once both figures have been dressed, by hand or at random. Each
    // figure sets its own flag and tests both, so the order of dressing doesn't matter.
    if (okWpFlag1 == 1 && okWpFlag2 == 1)
        if (auto show = placed("show_btn")) show->setVisible(true);
}

void Main::wearItem2(int m, int n) {
    auto figure = dressFigure(kHorse);
    if (!figure) return;
    if (m < 1 || m > tablesOf(kHorse).parts || n < 1) {
        rt::traceError("wearItem2: no item " + std::to_string(n) + " of category " + std::to_string(m));
        return;
    }
    // The horse has no pieces that exclude each other, so one layer moves and the rest stay.
    rt::need<rt::MovieClip>(figure, "p" + std::to_string(m))->gotoAndStop(n);
    horse_fun_arr();
    // The horse's counterpart of la: initA would otherwise draw the flagged slot's outfit again.
    for (int k = 1; k <= 4; ++k) pa[k] = false;
    okWpFlag2 = 1;
    if (okWpFlag1 == 1 && okWpFlag2 == 1)
        if (auto show = placed("show_btn")) show->setVisible(true);
}

// --- random outfits

double Main::randRange(double min, double max) {
    // Both ends can be drawn when the random number runs from 0 up to but not including 1. A
    // number of 0.5 with min 1 and max 11 gives floor(5.5) + 1 = 6.
    return std::floor(rt::Runtime::current().randomNumber() * (max - min + 1)) + min;
}

namespace {

// A value for element k drawn from min..max among the values the price table leaves free:
// the same distribution as drawing again while the value is priced, but bounded; with every
// value priced the element keeps what it holds.
int drawUnpriced(Main& root, const rt::Value& table, int k, int min, int max, int current) {
    // If 3 is the only priced value in 1..20, free holds 19 values and index 2 yields 4. A range
    // starting at 0 never leaves the list empty, because priced calls 0 free, so only ranges
    // starting at 1 can fall back to current.
    std::vector<int> free;
    for (int v = min; v <= max; ++v)
        if (!priced(table, k, v)) free.push_back(v);
    if (free.empty()) return current;
    return free[size_t(root.randRange(0, double(free.size() - 1)))];
}

// The live record as a sound list of parts + 1 elements, made anew when it is not one.
rt::Value soundRecord(const rt::Value& record, const rt::Value& fresh, int parts) {
    std::string why;
    // parts is called only for its list of problems; the frames it returns are dropped.
    OutfitRecord::parts(record, parts, why);
    return why.empty() ? record : fresh;
}

}  // namespace

void Main::sjHandler1() {
    for (int k = 1; k <= 4; ++k) la[k] = false;
    // The picks below index elements 1 to 9 directly, so the list must have ten elements.
    // soundRecord guarantees that by replacing an unsound record with the default outfit.
    rt::Value record = soundRecord(personArray1.get(), OutfitRecord::defaultPrincess(), 9);
    personArray1 = record;
    rt::Value table = wpSo.get() ? wpSo->data().get("Glimmerfoal_1") : rt::Value();
    auto& e = record.arr();
    auto pick = [&](int k, int min) {
        e[size_t(k)] = drawUnpriced(*this, table, k, min, 20, e[size_t(k)].toInt());
    };
    pick(1, 1);
    // The one-piece is drawn before the separate pieces because it decides about them: 0 means
    // none, and only then are 3 and 4 drawn. With nothing priced, 0 is one of 21 equally likely
    // values, so most random outfits have a one-piece.
    pick(2, 0);
    if (e[2].toInt() == 0) {
        pick(3, 0);
        pick(4, 0);
    } else {
        e[3] = 0;
        e[4] = 0;
    }
    pick(5, 0);
    for (int k = 6; k <= 9; ++k) e[size_t(k)] = int(randRange(0, 20));

    // The last voice is stopped first so that quick presses don't overlap. The member is cleared
    // as well, so no stopped channel stays in it when playEffect returns none.
    if (auto channel = myChannelAll.get()) channel->stop();
    myChannelAll = nullptr;
    int voice = int(randRange(1, 11));
    if (auto channel = playEffect(voiceSound[voice].get())) myChannelAll = channel;

    auto figure = dressFigure(kPrincess);
    displayPerson1(record, figure);
    okWpFlag1 = 1;
    if (figure) {
        // displayPerson1 sets frames but not visibility. Without this, separate pieces drawn here
        // would stay hidden after wearItem1 had put on a one-piece.
        bool onePiece = e[2].toInt() != 0;
        if (auto p3 = layer(figure, 3)) p3->setVisible(!onePiece);
        if (auto p4 = layer(figure, 4)) p4->setVisible(!onePiece);
    }
    if (okWpFlag1 == 1 && okWpFlag2 == 1)
        if (auto show = placed("show_btn")) show->setVisible(true);
}

void Main::sjHandler2() {
    for (int k = 1; k <= 4; ++k) pa[k] = false;
    rt::Value record = soundRecord(personArray2.get(), OutfitRecord::defaultHorse(), 6);
    personArray2 = record;
    rt::Value table = wpSo.get() ? wpSo->data().get("Glimmerfoal_2") : rt::Value();
    auto& e = record.arr();
    // Elements 1 to 4 start at 1, so the draw itself always gives them an item, while 5 and 6 may
    // come out as 0 and stay bare. An element whose values are all priced keeps its present item.
    for (int k = 1; k <= 6; ++k)
        e[size_t(k)] = drawUnpriced(*this, table, k, k <= 4 ? 1 : 0, 12, e[size_t(k)].toInt());

    if (auto channel = myChannelAll.get()) channel->stop();
    myChannelAll = nullptr;
    if (!muteActive)
        if (auto channel = playEffect(horse1Sound.get())) myChannelAll = channel;

    displayPerson2(record, dressFigure(kHorse));
    okWpFlag2 = 1;
    if (okWpFlag1 == 1 && okWpFlag2 == 1)
        if (auto show = placed("show_btn")) show->setVisible(true);
}

// --- resets

void Main::resetGame1() {
    rt::absorb([this] {
        // The outfit is not touched here; resetGame11 and resetGame21 put the defaults back.
        // Playing starts only from frame 1, so a second press while the box is elsewhere doesn't
        // restart it.
        auto box = rt::need<rt::MovieClip>(this, "zc_mc3");
        if (box->currentFrame() == 1) box->gotoAndPlay(2);
    });
}

void Main::resetGame2() {
    resetGame1();
}

void Main::resetGame11() {
    // The slot flags go too, otherwise initB would draw the slot's outfit over the defaults on the
    // next visit. The record is replaced even when the princess is not on screen.
    for (int k = 1; k <= 4; ++k) la[k] = false;
    personArray1 = OutfitRecord::defaultPrincess();
    displayPerson1(personArray1.get(), dressFigure(kPrincess));
}

void Main::resetGame21() {
    for (int k = 1; k <= 4; ++k) pa[k] = false;
    personArray2 = OutfitRecord::defaultHorse();
    displayPerson2(personArray2.get(), dressFigure(kHorse));
}

// --- wardrobe tabs and the re-entry after a slot load

namespace {

// Prepares the tabs ctrl_mc1 to ctrl_mcN, one for each category. The number stored as n is what
// pressTab later uses as the wardrobe's frame.
void wireTabs(Main& root, int tabs, const std::string& press) {
    auto wardrobe = root.placed("wp_mc");
    auto bar = wardrobe ? rt::child(wardrobe, "wp") : nullptr;
    if (!bar) return;
    for (int j = 1; j <= tabs; ++j) {
        auto tab = rt::child<rt::MovieClip>(bar, "ctrl_mc" + std::to_string(j));
        if (!tab) return;  // a missing tab ends the set-up
        tab->set("n", j);
        tab->gotoAndStop(1);
        // Keeps the tab itself the target of the mouse events, not a clip inside it; n is set on
        // the tab alone.
        tab->setMouseChildren(false);
        tab->buttonMode = true;
        root.wireMember(tab, rt::MouseEvent::MOUSE_OVER, "mouseOverFun");
        root.wireMember(tab, rt::MouseEvent::MOUSE_OUT, "mouseOutFun");
        root.wireMember(tab, rt::MouseEvent::MOUSE_DOWN, press);
    }
}

void pressTab(Main& root, rt::DisplayObject* tab, int tabs, const std::string& refresh) {
    auto* wardrobe = dynamic_cast<Wardrobe*>(root.placed("wp_mc").get());
    if (!wardrobe || !tab) return;
    rt::absorb([&] {
        int n = tab->get("n").toInt();
        // Leaves only the lambda. Pressing the tab that is already open skips the frame changes,
        // but setVariable_func and the refresh below still run.
        if (wardrobe->currentFrame() == n) return;
        auto bar = rt::need(wardrobe, "wp");
        for (int j = 1; j <= tabs; ++j)
            rt::need<rt::MovieClip>(bar, "ctrl_mc" + std::to_string(j))->gotoAndStop(1);
        // Must follow the loop, which puts every tab back on frame 1, the pressed one included.
        if (auto* pressed = dynamic_cast<rt::MovieClip*>(tab)) pressed->gotoAndStop(2);
        wardrobe->gotoAndStop(n);
        wardrobe->setVariable_func();
    });
    wardrobe->setVariable_func();
    root.callIfDefined(refresh);
}

}  // namespace

void Main::wpContrl1() {
    // The tab counts here and in wpContrl equal the part counts, nine for the princess and six for
    // the horse. pressTab must be given the same number, or some tabs would not be put back.
    wireTabs(*this, 9, "controlWp1");
}

void Main::wpContrl() {
    wireTabs(*this, 6, "controlWp");
}

void Main::controlWp1(rt::DisplayObject* tab) {
    pressTab(*this, tab, 9, "ad_call_aftr");
}

void Main::controlWp(rt::DisplayObject* tab) {
    pressTab(*this, tab, 6, "ad_call_aftr1");
}

void Main::next_page_fun() {
    if (auto panel = placed("saveMC1"))
        for (int n = 1; n <= 4; ++n)
            if (auto slot = rt::child<rt::Sprite>(panel, "btn" + std::to_string(n))) {
                slot->set("id", n);
                slot->buttonMode = false;
                slot->removeEventListener(rt::MouseEvent::CLICK,
                                          rt::ListenerId::keyed(rt::MouseEvent::CLICK + ":clickEvt21", this));
            }
    // The label is saved before the jump, since afterwards currentFrameLabel would name the new
    // page.
    towhere = currentFrameLabel();
    gotoAndStop(GOTO_PAGE);
    hideIfPlaced("saveMC1");
}

// --- the screens' set-up

namespace {

// Load belongs to the save slots; until they are there the button answers nothing.
void wireLoadOf(Main& root) {
    // The name is looked up at each press, so loadgame may be defined after the button is wired.
    // The listener key has the form that remove_events builds, type and member joined by a colon;
    // they must match for the button to be detached.
    auto load = root.placed("load_btn");
    if (!load) return;
    load->addEventListener(rt::MouseEvent::MOUSE_DOWN,
                           rt::ListenerId::keyed(rt::MouseEvent::MOUSE_DOWN + ":loadgame", &root),
                           [&root](rt::Event&) { root.callIfDefined("loadgame"); });
}

void asButton(const rt::Ref<rt::DisplayObject>& o) {
    if (auto* s = dynamic_cast<rt::Sprite*>(o.get())) {
        s->buttonMode = true;
        s->setMouseChildren(false);
    }
}

}  // namespace

void Main::initB() {
    // Frames start afresh with each visit, so the button's visibility is worked out again from the
    // two flags.
    if (auto show = placed("show_btn")) show->setVisible(okWpFlag1 == 1 && okWpFlag2 == 1);
    wpContrl1();
    for (const char* name : {"reset_btn", "show_btn", "sj_btn", "more_btn"}) asButton(placed(name));
    wireMember(placed("reset_btn"), rt::MouseEvent::MOUSE_DOWN, "resetGame1");
    asButton(placed("load_btn"));
    wireLoadOf(*this);
    wireMember(placed("show_btn"), rt::MouseEvent::MOUSE_DOWN, "showGame");
    wireMember(placed("sj_btn"), rt::MouseEvent::MOUSE_DOWN, "sjHandler1");
    if (auto more = placed("more_btn"))
        more->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("btnLinkHandler", this),
                               [this](rt::Event& e) { btnLinkHandler(&e); });
    // the switch: the princess button selected
    if (auto* horseBtn = dynamic_cast<rt::MovieClip*>(placed("ctrl_mc1").get())) horseBtn->gotoAndStop(1);
    if (auto* personBtn = dynamic_cast<rt::MovieClip*>(placed("ctrl_mc2").get())) personBtn->gotoAndStop(2);
    for (const char* name : {"ctrl_mc1", "ctrl_mc2"}) {
        wireMember(placed(name), rt::MouseEvent::MOUSE_OVER, "mouseOverFun");
        wireMember(placed(name), rt::MouseEvent::MOUSE_OUT, "mouseOutFun");
    }
    wireMember(placed("ctrl_mc1"), rt::MouseEvent::MOUSE_DOWN, "ctrlHandler1");
    wireMember(placed("ctrl_mc2"), rt::MouseEvent::MOUSE_DOWN, "ctrlHandler2");

    auto figure = dressFigure(kPrincess);
    int slot = 0;
    // Counting down makes the lowest flagged slot win: with 2 and 4 flagged, slot ends as 2. No
    // flag leaves 0, which means the live outfit.
    for (int n = 4; n >= 1; --n)
        if (la[n]) slot = n;
    if (slot && !chnge_arr[slot].get().isNullish()) {
        // A slot without a background number keeps the current one. bgFlag is set before
        // displayPerson1, which passes it on to the stand.
        if (bg[slot] >= 1) bgFlag = bg[slot].get();
        displayPerson1(chnge_arr[slot].get(), figure);
    } else {
        displayPerson1(personArray1.get(), figure);
    }
    if (auto bgClip = rt::child<rt::MovieClip>(placed("save_mc"), "bg_mc"))
        bgClip->gotoAndStop(std::max(1, bgFlag.get()));
    // Comes last because it reads the figure and bg_mc back into personArray1 and bgFlag. Before
    // the lines above, it would store the clips' old frames and lose the loaded outfit and
    // background.
    person_fun_arr();
}

void Main::initA() {
    if (auto show = placed("show_btn")) show->setVisible(okWpFlag1 == 1 && okWpFlag2 == 1);
    // The balance, when the wallet holds one; errors leave the counter as it is.
    rt::absorb([this] {
        if (!walletSo.get() || !walletSo->data().has("coins")) return;
        auto counter = rt::need(rt::need(placed("coinsMc_mc"), "coins_mc"), "coins_txt");
        if (auto* text = dynamic_cast<rt::TextField*>(counter.get()))
            text->setText(walletSo->data().get("coins").toString());
    });
    // From here the set-up mirrors initB with the horse's tabs, handlers, slot flags and records.
    // bg and bgFlag are shared by both screens, so a background taken from a slot here also
    // applies to the princess.
    wpContrl();
    for (const char* name : {"reset_btn", "show_btn", "sj_btn", "more_btn"}) asButton(placed(name));
    wireMember(placed("reset_btn"), rt::MouseEvent::MOUSE_DOWN, "resetGame2");
    asButton(placed("load_btn"));
    wireLoadOf(*this);
    wireMember(placed("show_btn"), rt::MouseEvent::MOUSE_DOWN, "showGame");
    wireMember(placed("sj_btn"), rt::MouseEvent::MOUSE_DOWN, "sjHandler2");
    if (auto more = placed("more_btn"))
        more->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("btnLinkHandler", this),
                               [this](rt::Event& e) { btnLinkHandler(&e); });
    // the switch: the horse button selected
    if (auto* horseBtn = dynamic_cast<rt::MovieClip*>(placed("ctrl_mc1").get())) horseBtn->gotoAndStop(2);
    if (auto* personBtn = dynamic_cast<rt::MovieClip*>(placed("ctrl_mc2").get())) personBtn->gotoAndStop(1);
    for (const char* name : {"ctrl_mc1", "ctrl_mc2"}) {
        wireMember(placed(name), rt::MouseEvent::MOUSE_OVER, "mouseOverFun");
        wireMember(placed(name), rt::MouseEvent::MOUSE_OUT, "mouseOutFun");
    }
    wireMember(placed("ctrl_mc1"), rt::MouseEvent::MOUSE_DOWN, "ctrlHandler1");
    wireMember(placed("ctrl_mc2"), rt::MouseEvent::MOUSE_DOWN, "ctrlHandler2");

    auto figure = dressFigure(kHorse);
    int slot = 0;
    for (int n = 4; n >= 1; --n)
        if (pa[n]) slot = n;
    if (slot && !horse_arr[slot].get().isNullish()) {
        if (bg[slot] >= 1) bgFlag = bg[slot].get();
        displayPerson2(horse_arr[slot].get(), figure);
    } else {
        displayPerson2(personArray2.get(), figure);
    }
    if (auto bgClip = rt::child<rt::MovieClip>(placed("save_mc"), "bg_mc"))
        bgClip->gotoAndStop(std::max(1, bgFlag.get()));
    // As in initB, the read-back has to wait until the figure and bg_mc stand on their final
    // frames.
    horse_fun_arr();
}

void Main::mouseOverFun(rt::DisplayObject* target) {
    if (target) target->setFilters(filterArray);
}

void Main::mouseOutFun(rt::DisplayObject* target) {
    if (target) target->setFilters(filterclear);
}

void Main::remove_events() {
    auto detach = [this](const char* child, const std::string& type, const std::string& member) {
        if (auto c = placed(child))
            c->removeEventListener(type, rt::ListenerId::keyed(type + ":" + member, this));
    };
    // Both screens' handlers are detached, so this can be called from either without asking which
    // one is up.
    detach("reset_btn", rt::MouseEvent::MOUSE_DOWN, "resetGame1");
    detach("reset_btn", rt::MouseEvent::MOUSE_DOWN, "resetGame2");
    detach("load_btn", rt::MouseEvent::MOUSE_DOWN, "loadgame");
    detach("show_btn", rt::MouseEvent::MOUSE_DOWN, "showGame");
    detach("sj_btn", rt::MouseEvent::MOUSE_DOWN, "sjHandler1");
    detach("sj_btn", rt::MouseEvent::MOUSE_DOWN, "sjHandler2");
    // Handled apart from the rest because its listener key is the bare name, without the event
    // type in front.
    if (auto more = placed("more_btn"))
        more->removeEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("btnLinkHandler", this));
}

// --- the toggle between the two screens

// A press counts; on every third press (with adverts) an interstitial comes first, and the
// toggle waits for the answers of its own request only.
void Main::ctrlHandler(int button) {
    if (button == 2 && currentFrameLabel() == HORSE)
        if (auto* cartoon = dynamic_cast<rt::MovieClip*>(placed("cartoon_mc").get())) cartoon->gotoAndStop(1);
    auto* pressedBtn = dynamic_cast<rt::MovieClip*>(placed(button == 1 ? "ctrl_mc1" : "ctrl_mc2").get());
    auto* other = dynamic_cast<rt::MovieClip*>(placed(button == 1 ? "ctrl_mc2" : "ctrl_mc1").get());
    // Button 1 leads to the horse and button 2 to the princess; frame 2 marks the selected one.
    // The switch changes at once, even if an advert delays the screen.
    if (pressedBtn) pressedBtn->gotoAndStop(2);
    if (other) other->gotoAndStop(1);
    countPlay = countPlay + 1;
    bool onHorse = currentFrameLabel() == HORSE;
    // Drops any earlier request: an answer that arrives with 0 here falls into the default case of
    // answerToggleAdvert and moves nothing.
    toggleWait_ = 0;
    auto ads = adMob.get();
    if (ads && ads->isSupported() && countPlay % 3 == 0) {
        activateSound(false);
        preloaderActive = 1;
        // The code holds both the starting screen and the button: button 2 pressed on the horse
        // screen gives 12, which answerToggleAdvert turns into playHdPerson2. From the princess
        // screen the codes are 1 and 2.
        toggleWait_ = (onHorse ? 10 : 0) + button;
        // Both endings are listened for, because a failed load must move the toggle on just as a
        // dismissed advert does.
        for (const auto* type : {&AdMobAsV3::SCREEN_DISMISSED, &AdMobAsV3::FAILED_LOAD})
            ads->addEventListener(*type, rt::ListenerId::keyed("playHdToggle", this),
                                  [this](rt::Event& e) { answerToggleAdvert(e); });
        ads->showInterstitialAd(true);
        return;
    }
    if (onHorse)
        button == 1 ? playHdHorse2() : playHdPerson2();
    else
        button == 1 ? playHdHorse() : playHdPerson();
}

void Main::answerToggleAdvert(rt::Event& e) {
    // A failed load of another kind of advert is not the answer to this request, so the wait goes
    // on.
    if (e.type() == AdMobAsV3::FAILED_LOAD && e.data.toString() != AdMobAsV3::KIND_INTERSTITIAL) return;
    switch (toggleWait_) {
        case 1:
            playHdHorse();
            break;
        case 2:
            playHdPerson();
            break;
        case 11:
            playHdHorse2();
            break;
        case 12:
            playHdPerson2();
            break;
        default:
            break;
    }
}

namespace {

// Ends a toggle, whether it came straight from the press or after an advert. wait is the root's
// toggleWait_ by reference; nonzero means an advert was asked for, so the preloader, listeners and
// sound are put back. It must be tested before it is zeroed.
void finishToggle(Main& root, int& wait, const std::string& label, bool advertsSupported) {
    if (advertsSupported && wait != 0) {
        root.preloaderActive = 0;
        if (auto ads = root.adMob.get()) {
            ads->removeEventListener(AdMobAsV3::SCREEN_DISMISSED,
                                     rt::ListenerId::keyed("playHdToggle", &root));
            ads->removeEventListener(AdMobAsV3::FAILED_LOAD, rt::ListenerId::keyed("playHdToggle", &root));
        }
        root.activateSound(true);
    }
    wait = 0;
    root.gotoAndStop(label);
}

}  // namespace

void Main::playHdHorse() {
    // The adMob test comes first so that isSupported is not called without an object. The four
    // functions differ only in their label, HORSE or PERSON; the starting screen no longer matters
    // here.
    finishToggle(*this, toggleWait_, HORSE, adMob.get() && adMob->isSupported());
}
void Main::playHdPerson() {
    finishToggle(*this, toggleWait_, PERSON, adMob.get() && adMob->isSupported());
}
void Main::playHdHorse2() {
    finishToggle(*this, toggleWait_, HORSE, adMob.get() && adMob->isSupported());
}
void Main::playHdPerson2() {
    finishToggle(*this, toggleWait_, PERSON, adMob.get() && adMob->isSupported());
}

}  // namespace game
