// The dress-up screens: drawing and reading back the two figures' outfits, putting items on,
// the random outfits and the resets, the wardrobe tabs, the set-up of the princess and horse
// screens, their toggle with its interstitial, and the hover glow.
#include "shell/dressup/DressUp.h"

#include <cmath>
#include <random>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Foresight.h"
#include "services/utils/MemberOps.h"
#include "shell/Main.h"
#include "shell/dressup/OutfitRecord.h"
#include "shell/dressup/Wardrobe.h"
#include "shell/dressup/WardrobeTables.h"

namespace game {

namespace {

constexpr int kPrincess = DressUp::PRINCESS, kHorse = DressUp::HORSE;
// p2, p3 and p4 end on this empty frame: the one-piece rules clear them by sending them there
// and test p2 against it to see whether a one-piece is worn.
constexpr int kPieceEmpty = 29;

rt::Ref<rt::MovieClip> layer(const rt::Ref<rt::DisplayObject>& figure, int k, const char* suffix = "") {
    return rt::child<rt::MovieClip>(figure, "p" + std::to_string(k) + suffix);
}

const WardrobeTables& tablesOf(int which) {
    return WardrobeTables::of(which == kHorse ? DressFigure::Horse : DressFigure::Princess);
}

// The frames a record sends a figure's part layers to, by the layers' names (the princess's
// front layer p1n with p1), up to a missing layer; a bad record or element sends its layer to
// its empty last frame, the problems added to `why`.
rt::Foresight::FramesOf layerFrames(int which, const rt::Value& record, const rt::Ref<rt::DisplayObject>& figure,
                                    std::string& why) {
    rt::Foresight::FramesOf out;
    if (!figure || record.isNullish()) return out;
    const auto& tables = tablesOf(which);
    std::vector<int> frames = OutfitRecord::parts(record, tables.parts, why);
    for (int k = 1; k <= tables.parts; ++k) {
        auto part = layer(figure, k);
        if (!part) break;
        int v = frames[size_t(k - 1)];
        if (v > part->totalFrames()) {
            why += (why.empty() ? "" : "; ") + std::string("element ") + std::to_string(k) + " (" +
                   std::to_string(v) + ") is past the last frame";
            v = 0;
        }
        out.emplace_back(part->name(), v ? v : part->totalFrames());
        if (which == kPrincess && k == 1)
            if (auto front = layer(figure, 1, "n")) out.emplace_back(front->name(), v ? v : part->totalFrames());
    }
    return out;
}

// Draws a record on a figure. A missing layer ends the drawing where it is; a bad record or
// element draws nothing worn in its place, with one traced line for the record.
void drawRecord(const char* op, int which, const rt::Value& record, const rt::Ref<rt::DisplayObject>& figure,
                bool stand, int bgFlag) {
    if (!figure || record.isNullish()) return;
    std::string why;
    for (const auto& [name, frame] : layerFrames(which, record, figure, why))
        rt::child<rt::MovieClip>(figure, name)->gotoAndStop(frame);
    if (!why.empty())
        rt::traceError(std::string(op) + ": bad outfit record (" + why + "); drawn as nothing worn there");
    if (!stand) return;
    if (auto st = rt::child(figure, "st_mc"))
        if (auto yy = rt::child<rt::MovieClip>(st, "yy_mc")) yy->gotoAndStop(std::max(1, bgFlag));
}

// Reads a figure back: [parts, frame of p1, ...]; null when a layer is missing.
rt::Value readBack(int which, const rt::Ref<rt::DisplayObject>& figure) {
    if (!figure) return rt::Value();
    std::vector<int> frames;
    for (int k = 1; k <= tablesOf(which).parts; ++k) {
        auto part = layer(figure, k);
        if (!part) return rt::Value();
        frames.push_back(part->currentFrame());
    }
    return OutfitRecord::make(frames);
}

bool priced(const rt::Value& table, int k, int v) {
    if (v == 0 || !table.isObject()) return false;
    double price = table.get("o_" + std::to_string(k) + "_" + std::to_string(v)).toNumber();
    return price == price && price != 0;
}

}  // namespace

DressUp::DressUp(Main& root)
    : bgFlag(&root, "bgFlag", 1),
      la(&root, "la", 4),
      pa(&root, "pa", 4),
      y0(&root, "y0", 9),
      h0(&root, "h0", 6),
      sharedobj(&root, "sharedobj"),
      sharedObj(&root, "sharedObj"),
      chnge_arr(&root, "chnge_arr", 4),
      horse_arr(&root, "horse_arr", 4),
      bg(&root, "bg", 4),
      star(&root, "star", 4),
      b1x(&root, "b1", 4),
      c1x(&root, "c1", 4),
      d1x(&root, "d1", 4),
      cf0(&root, "cf0", 9),
      hf0(&root, "hf0", 6),
      personArray1(&root, "personArray1"),
      personArray2(&root, "personArray2"),
      backFrameFlag(&root, "backFrameFlag", 0),
      backWpFrameFlag(&root, "backWpFrameFlag", 1),
      showFlag(&root, "showFlag", 0),
      okWpFlag1(&root, "okWpFlag1", 0),
      okWpFlag2(&root, "okWpFlag2", 0),
      str2(&root, "str2", 0),
      str3(&root, "str3", 0),
      frame_var(&root, "frame_var", 0),
      root_(root) {}

void DressUp::define() {
    Main& r = root_;
    // Operations without arguments, and those given the pressed object.
    const std::pair<const char*, void (DressUp::*)()> plain[] = {
        {"person_fun_arr", &DressUp::person_fun_arr},
        {"horse_fun_arr", &DressUp::horse_fun_arr},
        {"sjHandler1", &DressUp::sjHandler1},
        {"sjHandler2", &DressUp::sjHandler2},
        {"resetGame1", &DressUp::resetGame1},
        {"resetGame2", &DressUp::resetGame2},
        {"resetGame11", &DressUp::resetGame11},
        {"resetGame21", &DressUp::resetGame21},
        {"wpContrl1", &DressUp::wpContrl1},
        {"wpContrl", &DressUp::wpContrl},
        {"next_page_fun", &DressUp::next_page_fun},
        {"initB", &DressUp::initB},
        {"initA", &DressUp::initA},
        {"remove_events", &DressUp::remove_events},
        {"playHdHorse", &DressUp::playHdHorse},
        {"playHdPerson", &DressUp::playHdPerson},
        {"playHdHorse2", &DressUp::playHdHorse2},
        {"playHdPerson2", &DressUp::playHdPerson2},
    };
    for (const auto& [name, fn] : plain) definePlain(r, name, this, fn);
    const std::pair<const char*, void (DressUp::*)(rt::DisplayObject*)> pressed[] = {
        {"controlWp1", &DressUp::controlWp1},
        {"controlWp", &DressUp::controlWp},
        {"mouseOverFun", &DressUp::mouseOverFun},
        {"mouseOutFun", &DressUp::mouseOutFun},
    };
    for (const auto& [name, fn] : pressed) definePressed(r, name, this, fn);
    auto drawing = [&](const std::string& name,
                       void (DressUp::*fn)(const rt::Value&, const rt::Ref<rt::DisplayObject>&)) {
        defineOp(r, name,
                 [this, fn](auto& a) { (this->*fn)(arg(a, 0), arg(a, 1).template as<rt::DisplayObject>()); });
    };
    drawing("displayPerson1", &DressUp::displayPerson1);
    drawing("displayPerson2", &DressUp::displayPerson2);
    drawing("displayPerson11", &DressUp::displayPerson11);
    drawing("displayPerson12", &DressUp::displayPerson12);
    defineOp(r, "wearItem1", [this](auto& a) { wearItem1(arg(a, 0).toInt(), arg(a, 1).toInt()); });
    defineOp(r, "wearItem2", [this](auto& a) { wearItem2(arg(a, 0).toInt(), arg(a, 1).toInt()); });
    r.defineMember("randRange", [this](const std::vector<rt::Value>& a) {
        return rt::Value(randRange(arg(a, 0).toNumber(), arg(a, 1).toNumber()));
    });
    defineOp(r, "ctrlHandler1", [this](auto&) { ctrlHandler(1); });
    defineOp(r, "ctrlHandler2", [this](auto&) { ctrlHandler(2); });
}

// --- the run

void DressUp::startRun() {
    bgFlag = 1;
    for (int n = 1; n <= 4; ++n) {
        la[n] = false;
        pa[n] = false;
    }
    y0 = 9;
    h0 = 6;
    sharedobj = rt::SharedObject::getLocal("log2");
    readSlots();
}

void DressUp::newRun() {
    filterArray = {std::make_shared<rt::GlowFilter>(0xFFFF00, 1.0, 15, 15, 2, 3, false, false)};
    filterclear.clear();
    personArray1 = rt::Value::array({9, 1, 29, 29, 0, 0, 29, 0, 33, 0});
    personArray2 = rt::Value::array({6, 0, 0, 0, 0, 0, 0});
    backFrameFlag = 0;
    backWpFrameFlag = 1;
    showFlag = 0;
    okWpFlag1 = 0;
    okWpFlag2 = 0;
}

rt::Ref<rt::DisplayObject> DressUp::dressFigure(int which) const {
    if (root_.currentFrameLabel() != (which == kHorse ? Main::HORSE : Main::PERSON)) return nullptr;
    auto save = root_.placed("save_mc");
    return save ? rt::child(save, "person_mc") : nullptr;
}

// --- drawing and reading back

void DressUp::displayPerson1(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m) {
    drawRecord("displayPerson1", kPrincess, showListArray, _m, true, bgFlag);
}
void DressUp::displayPerson2(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m) {
    drawRecord("displayPerson2", kHorse, showListArray, _m, true, bgFlag);
}
void DressUp::displayPerson11(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m) {
    drawRecord("displayPerson11", kPrincess, showListArray, _m, false, bgFlag);
}
void DressUp::displayPerson12(const rt::Value& showListArray, const rt::Ref<rt::DisplayObject>& _m) {
    drawRecord("displayPerson12", kHorse, showListArray, _m, false, bgFlag);
}

void DressUp::person_fun_arr() {
    rt::Value record = readBack(kPrincess, dressFigure(kPrincess));
    if (record.isNullish()) return;
    personArray1 = record;
    if (auto bg = rt::child<rt::MovieClip>(root_.placed("save_mc"), "bg_mc")) bgFlag = bg->currentFrame();
}

void DressUp::horse_fun_arr() {
    rt::Value record = readBack(kHorse, dressFigure(kHorse));
    if (record.isNullish()) return;
    personArray2 = record;
    if (auto bg = rt::child<rt::MovieClip>(root_.placed("save_mc"), "bg_mc")) bgFlag = bg->currentFrame();
}

// --- putting items on

void DressUp::wearItem1(int m, int n) {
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
        case 2:
            p(2)->gotoAndStop(n);
            p(3)->gotoAndStop(kPieceEmpty);
            p(4)->gotoAndStop(kPieceEmpty);
            break;
        case 3:
        case 4: {
            p(m)->gotoAndStop(n);
            if (p(2)->currentFrame() != kPieceEmpty) p(m == 3 ? 4 : 3)->gotoAndStop(kPieceEmpty);
            p(2)->gotoAndStop(kPieceEmpty);
            break;
        }
        default:
            p(m)->gotoAndStop(n);
            break;
    }
    p(3)->setVisible(m != 2);
    p(4)->setVisible(m != 2);
    person_fun_arr();
    for (int k = 1; k <= 4; ++k) la[k] = false;
    okWpFlag1 = 1;
    if (okWpFlag1 == 1 && okWpFlag2 == 1)
        if (auto show = root_.placed("show_btn")) show->setVisible(true);
}

void DressUp::wearItem2(int m, int n) {
    auto figure = dressFigure(kHorse);
    if (!figure) return;
    if (m < 1 || m > tablesOf(kHorse).parts || n < 1) {
        rt::traceError("wearItem2: no item " + std::to_string(n) + " of category " + std::to_string(m));
        return;
    }
    rt::need<rt::MovieClip>(figure, "p" + std::to_string(m))->gotoAndStop(n);
    horse_fun_arr();
    for (int k = 1; k <= 4; ++k) pa[k] = false;
    okWpFlag2 = 1;
    if (okWpFlag1 == 1 && okWpFlag2 == 1)
        if (auto show = root_.placed("show_btn")) show->setVisible(true);
}

// --- random outfits

namespace {

// A whole number of min..max drawn from a generator, as randRange draws from the runtime's.
double drawRange(std::mt19937_64& random, double min, double max) {
    return std::floor(rt::Runtime::randomNumber(random) * (max - min + 1)) + min;
}

// A value for element k drawn from min..max among the values the price table leaves free:
// the same distribution as drawing again while the value is priced, but bounded; with every
// value priced the element keeps what it holds.
int drawUnpriced(std::mt19937_64& random, const rt::Value& table, int k, int min, int max, int current) {
    std::vector<int> free;
    for (int v = min; v <= max; ++v)
        if (!priced(table, k, v)) free.push_back(v);
    if (free.empty()) return current;
    return free[size_t(drawRange(random, 0, double(free.size() - 1)))];
}

// A figure's price table of the studio's "GlimmerfoalWp", or undefined before it is open.
rt::Value priceTable(const Main& root, const std::string& key) {
    auto prices = root.get("wpSo").as<rt::SharedObject>();
    return prices ? prices->data().get(key) : rt::Value();
}

// The live record as a sound list of parts + 1 elements, made anew when it is not one.
rt::Value soundRecord(const rt::Value& record, const rt::Value& fresh, int parts) {
    std::string why;
    OutfitRecord::parts(record, parts, why);
    return why.empty() ? record : fresh;
}

// Draws the random button's outfit from `random` into the record's elements, among the items
// the figure's price table leaves free: the princess's one-piece (p2) leaves her pair of pieces
// (p3, p4) empty, and her accessories (p6 to p9) are never priced.
void drawRandomLook(const Main& root, int which, rt::Array& e, std::mt19937_64& random) {
    const rt::Value table = priceTable(root, which == kHorse ? "Glimmerfoal_2" : "Glimmerfoal_1");
    if (which == kHorse) {
        for (int k = 1; k <= 6; ++k)
            e[size_t(k)] = drawUnpriced(random, table, k, k <= 4 ? 1 : 0, 12, e[size_t(k)].toInt());
        return;
    }
    auto pick = [&](int k, int min) {
        e[size_t(k)] = drawUnpriced(random, table, k, min, 20, e[size_t(k)].toInt());
    };
    pick(1, 1);
    pick(2, 0);
    if (e[2].toInt() == 0) {
        pick(3, 0);
        pick(4, 0);
    } else {
        e[3] = 0;
        e[4] = 0;
    }
    pick(5, 0);
    for (int k = 6; k <= 9; ++k) e[size_t(k)] = int(drawRange(random, 0, 20));
}

}  // namespace

double DressUp::randRange(double min, double max) {
    return drawRange(rt::Runtime::current().random(), min, max);
}

void DressUp::sjHandler1() {
    for (int k = 1; k <= 4; ++k) la[k] = false;
    rt::Value record = soundRecord(personArray1.get(), OutfitRecord::defaultPrincess(), 9);
    personArray1 = record;
    auto& e = record.arr();
    drawRandomLook(root_, kPrincess, e, rt::Runtime::current().random());

    if (auto channel = root_.myChannelAll.get()) channel->stop();
    root_.myChannelAll = nullptr;
    int voice = int(randRange(1, 11));
    if (auto channel = root_.playEffect(root_.voiceSound[voice].get())) root_.myChannelAll = channel;

    auto figure = dressFigure(kPrincess);
    displayPerson1(record, figure);
    okWpFlag1 = 1;
    if (figure) {
        bool onePiece = e[2].toInt() != 0;
        if (auto p3 = layer(figure, 3)) p3->setVisible(!onePiece);
        if (auto p4 = layer(figure, 4)) p4->setVisible(!onePiece);
    }
    if (okWpFlag1 == 1 && okWpFlag2 == 1)
        if (auto show = root_.placed("show_btn")) show->setVisible(true);
    foretellRandomLook(kPrincess);
}

void DressUp::sjHandler2() {
    for (int k = 1; k <= 4; ++k) pa[k] = false;
    rt::Value record = soundRecord(personArray2.get(), OutfitRecord::defaultHorse(), 6);
    personArray2 = record;
    drawRandomLook(root_, kHorse, record.arr(), rt::Runtime::current().random());

    if (auto channel = root_.myChannelAll.get()) channel->stop();
    root_.myChannelAll = nullptr;
    if (!root_.muteActive)
        if (auto channel = root_.playEffect(root_.horse1Sound.get())) root_.myChannelAll = channel;

    displayPerson2(record, dressFigure(kHorse));
    okWpFlag2 = 1;
    if (okWpFlag1 == 1 && okWpFlag2 == 1)
        if (auto show = root_.placed("show_btn")) show->setVisible(true);
    foretellRandomLook(kHorse);
}

// --- resets

void DressUp::resetGame1() {
    rt::absorb([this] {
        auto box = rt::need<rt::MovieClip>(&root_, "zc_mc3");
        if (box->currentFrame() == 1) box->gotoAndPlay(2);
    });
}

void DressUp::resetGame2() {
    resetGame1();
}

void DressUp::resetGame11() {
    for (int k = 1; k <= 4; ++k) la[k] = false;
    personArray1 = OutfitRecord::defaultPrincess();
    displayPerson1(personArray1.get(), dressFigure(kPrincess));
}

void DressUp::resetGame21() {
    for (int k = 1; k <= 4; ++k) pa[k] = false;
    personArray2 = OutfitRecord::defaultHorse();
    displayPerson2(personArray2.get(), dressFigure(kHorse));
}

// --- wardrobe tabs and the re-entry after a slot load

namespace {

void wireTabs(Main& root, int tabs, const std::string& press) {
    auto wardrobe = root.placed("wp_mc");
    auto bar = wardrobe ? rt::child(wardrobe, "wp") : nullptr;
    if (!bar) return;
    for (int j = 1; j <= tabs; ++j) {
        auto tab = rt::child<rt::MovieClip>(bar, "ctrl_mc" + std::to_string(j));
        if (!tab) return;  // a missing tab ends the set-up
        tab->set("n", j);
        tab->gotoAndStop(1);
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
        if (wardrobe->currentFrame() == n) return;
        auto bar = rt::need(wardrobe, "wp");
        for (int j = 1; j <= tabs; ++j)
            rt::need<rt::MovieClip>(bar, "ctrl_mc" + std::to_string(j))->gotoAndStop(1);
        if (auto* pressed = dynamic_cast<rt::MovieClip*>(tab)) pressed->gotoAndStop(2);
        wardrobe->gotoAndStop(n);
        wardrobe->setVariable_func();
    });
    wardrobe->setVariable_func();
    root.callIfDefined(refresh);
}

}  // namespace

void DressUp::wpContrl1() {
    wireTabs(root_, 9, "controlWp1");
}

void DressUp::wpContrl() {
    wireTabs(root_, 6, "controlWp");
}

void DressUp::controlWp1(rt::DisplayObject* tab) {
    pressTab(root_, tab, 9, "ad_call_aftr");
}

void DressUp::controlWp(rt::DisplayObject* tab) {
    pressTab(root_, tab, 6, "ad_call_aftr1");
}

void DressUp::next_page_fun() {
    if (auto panel = root_.placed("saveMC1"))
        for (int n = 1; n <= 4; ++n)
            if (auto slot = rt::child<rt::Sprite>(panel, "btn" + std::to_string(n))) {
                slot->set("id", n);
                slot->buttonMode = false;
                slot->removeEventListener(
                    rt::MouseEvent::CLICK,
                    rt::ListenerId::keyed(rt::MouseEvent::CLICK + ":clickEvt21", &root_));
            }
    root_.towhere = root_.currentFrameLabel();
    root_.gotoAndStop(Main::GOTO_PAGE);
    root_.hideIfPlaced("saveMC1");
}

// --- the screens' set-up

namespace {

// Load belongs to the save slots; until they are there the button answers nothing.
void wireLoadOf(Main& root) {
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

// The wardrobe, the buttons and the switch of a figure's screen, then the figure as the slot
// loaded last (or the live outfit) shows it.
void DressUp::initFigure(int which) {
    const bool horse = which == kHorse;
    showFlag = 0;
    if (auto show = root_.placed("show_btn")) show->setVisible(okWpFlag1 == 1 && okWpFlag2 == 1);
    if (horse) {
        // The balance, when the wallet holds one; errors leave the counter as it is.
        rt::absorb([this] {
            auto wallet = root_.get("walletSo").as<rt::SharedObject>();
            if (!wallet || !wallet->data().has("coins")) return;
            auto counter = rt::need(rt::need(root_.placed("coinsMc_mc"), "coins_mc"), "coins_txt");
            if (auto* text = dynamic_cast<rt::TextField*>(counter.get()))
                text->setText(wallet->data().get("coins").toString());
        });
    }
    horse ? wpContrl() : wpContrl1();
    for (const char* name : {"reset_btn", "show_btn", "sj_btn", "more_btn"}) asButton(root_.placed(name));
    root_.wireMember(root_.placed("reset_btn"), rt::MouseEvent::MOUSE_DOWN,
                     horse ? "resetGame2" : "resetGame1");
    asButton(root_.placed("load_btn"));
    wireLoadOf(root_);
    root_.wireMember(root_.placed("show_btn"), rt::MouseEvent::MOUSE_DOWN, "showGame");
    root_.wireMember(root_.placed("sj_btn"), rt::MouseEvent::MOUSE_DOWN, horse ? "sjHandler2" : "sjHandler1");
    if (auto more = root_.placed("more_btn"))
        more->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("btnLinkHandler", &root_),
                               [this](rt::Event& e) { root_.btnLinkHandler(&e); });
    // the switch: the button of this screen's figure selected
    if (auto* horseBtn = dynamic_cast<rt::MovieClip*>(root_.placed("ctrl_mc1").get()))
        horseBtn->gotoAndStop(horse ? 2 : 1);
    if (auto* personBtn = dynamic_cast<rt::MovieClip*>(root_.placed("ctrl_mc2").get()))
        personBtn->gotoAndStop(horse ? 1 : 2);
    for (const char* name : {"ctrl_mc1", "ctrl_mc2"}) {
        root_.wireMember(root_.placed(name), rt::MouseEvent::MOUSE_OVER, "mouseOverFun");
        root_.wireMember(root_.placed(name), rt::MouseEvent::MOUSE_OUT, "mouseOutFun");
    }
    root_.wireMember(root_.placed("ctrl_mc1"), rt::MouseEvent::MOUSE_DOWN, "ctrlHandler1");
    root_.wireMember(root_.placed("ctrl_mc2"), rt::MouseEvent::MOUSE_DOWN, "ctrlHandler2");

    auto figure = dressFigure(which);
    auto& loaded = horse ? pa : la;
    auto& records = horse ? horse_arr : chnge_arr;
    int slot = 0;
    for (int n = 4; n >= 1; --n)
        if (loaded[n]) slot = n;
    auto draw = horse ? &DressUp::displayPerson2 : &DressUp::displayPerson1;
    if (slot && !records[slot].get().isNullish()) {
        if (bg[slot] >= 1) bgFlag = bg[slot].get();
        (this->*draw)(records[slot].get(), figure);
    } else {
        (this->*draw)((horse ? personArray2 : personArray1).get(), figure);
    }
    if (auto bgClip = rt::child<rt::MovieClip>(root_.placed("save_mc"), "bg_mc"))
        bgClip->gotoAndStop(std::max(1, bgFlag.get()));
    horse ? horse_fun_arr() : person_fun_arr();
    foretellRandomLook(which);
    foretellSlots(which);
}

// The looks a tap on Load may put on this screen's figure: told to the renderer's foresight,
// their parts are drawn ahead while the child chooses.
void DressUp::foretellSlots(int which) {
    auto figure = dressFigure(which);
    if (!figure) return;
    auto& records = which == kHorse ? horse_arr : chnge_arr;
    for (int n = 1; n <= 4; ++n) {
        std::string why;  // a bad record is traced when it is drawn
        auto frames = layerFrames(which, records[n].get(), figure, why);
        if (!frames.empty()) rt::Runtime::current().foresight().mayShow(*figure, frames);
    }
}

// The look the random button gives next, drawn from a copy of the runtime's generator: told to
// the foresight, its parts (up to ten new at once) are drawn ahead while the child chooses.
// Should anything draw from the generator before the tap, the look differs and is drawn then.
void DressUp::foretellRandomLook(int which) {
    auto figure = dressFigure(which);
    if (!figure) return;
    const bool horse = which == kHorse;
    rt::Value worn = horse ? soundRecord(personArray2.get(), OutfitRecord::defaultHorse(), 6)
                           : soundRecord(personArray1.get(), OutfitRecord::defaultPrincess(), 9);
    rt::Value look = rt::Value::array(worn.arr());  // a copy: the worn record stays as it is
    std::mt19937_64 random = rt::Runtime::current().random();
    drawRandomLook(root_, which, look.arr(), random);
    std::string why;
    auto frames = layerFrames(which, look, figure, why);
    if (!frames.empty()) rt::Runtime::current().foresight().mayShow(*figure, frames);
}

void DressUp::mouseOverFun(rt::DisplayObject* target) {
    if (target) target->setFilters(filterArray);
}

void DressUp::mouseOutFun(rt::DisplayObject* target) {
    if (target) target->setFilters(filterclear);
}

void DressUp::remove_events() {
    auto detach = [this](const char* child, const std::string& type, const std::string& member) {
        if (auto c = root_.placed(child))
            c->removeEventListener(type, rt::ListenerId::keyed(type + ":" + member, &root_));
    };
    detach("reset_btn", rt::MouseEvent::MOUSE_DOWN, "resetGame1");
    detach("reset_btn", rt::MouseEvent::MOUSE_DOWN, "resetGame2");
    detach("load_btn", rt::MouseEvent::MOUSE_DOWN, "loadgame");
    detach("show_btn", rt::MouseEvent::MOUSE_DOWN, "showGame");
    detach("sj_btn", rt::MouseEvent::MOUSE_DOWN, "sjHandler1");
    detach("sj_btn", rt::MouseEvent::MOUSE_DOWN, "sjHandler2");
    if (auto more = root_.placed("more_btn"))
        more->removeEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("btnLinkHandler", &root_));
}

// --- the toggle between the two screens

// A press counts; on every third press (with adverts) an interstitial comes first, and the
// toggle waits for the answers of its own request only.
void DressUp::ctrlHandler(int button) {
    if (button == 2 && root_.currentFrameLabel() == Main::HORSE)
        if (auto* cartoon = dynamic_cast<rt::MovieClip*>(root_.placed("cartoon_mc").get()))
            cartoon->gotoAndStop(1);
    auto* pressedBtn =
        dynamic_cast<rt::MovieClip*>(root_.placed(button == 1 ? "ctrl_mc1" : "ctrl_mc2").get());
    auto* other = dynamic_cast<rt::MovieClip*>(root_.placed(button == 1 ? "ctrl_mc2" : "ctrl_mc1").get());
    if (pressedBtn) pressedBtn->gotoAndStop(2);
    if (other) other->gotoAndStop(1);
    root_.countPlay = root_.countPlay + 1;
    bool onHorse = root_.currentFrameLabel() == Main::HORSE;
    toggleWait_ = 0;
    auto ads = root_.adMob.get();
    if (ads && ads->isSupported() && root_.countPlay % 3 == 0) {
        root_.activateSound(false);
        toggleWait_ = (onHorse ? 10 : 0) + button;
        toggleAdvert_.interstitial(ads, [this](const AdvertOutcome&) { answerToggleAdvert(); });
        return;
    }
    if (onHorse)
        button == 1 ? playHdHorse2() : playHdPerson2();
    else
        button == 1 ? playHdHorse() : playHdPerson();
}

void DressUp::answerToggleAdvert() {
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

void DressUp::finishToggle(const std::string& label) {
    auto ads = root_.adMob.get();
    if (ads && ads->isSupported() && toggleWait_ != 0) {
        toggleAdvert_.cancel();
        root_.activateSound(true);
    }
    toggleWait_ = 0;
    root_.gotoAndStop(label);
}

void DressUp::playHdHorse() {
    finishToggle(Main::HORSE);
}
void DressUp::playHdPerson() {
    finishToggle(Main::PERSON);
}
void DressUp::playHdHorse2() {
    finishToggle(Main::HORSE);
}
void DressUp::playHdPerson2() {
    finishToggle(Main::PERSON);
}

// --- the save slots of "log2"

namespace {

constexpr int kMaxPartFrame = 999;  // no part layer has more frames

// A stored record is [parts, frame 1, ..., frame parts]; anything else reads as an empty
// record (null), with one traced line naming the key.
rt::Value checkedRecord(const rt::Value& v, int parts, const std::string& key) {
    if (v.isNullish()) return rt::null;
    std::string why;
    if (!v.isArray())
        why = "not a list";
    else if (int(v.length()) != parts + 1)
        why = std::to_string(v.length()) + " elements, not " + std::to_string(parts + 1);
    else
        for (size_t i = 0; i < v.length() && why.empty(); ++i) {
            rt::Value e = v.at(i);
            double d = e.isNumber() ? e.toNumber() : NAN;
            if (!e.isNumber() || d != std::floor(d))
                why = "element " + std::to_string(i) + " is not a whole number";
            else if (i == 0 && d != parts)
                why = "element 0 is not " + std::to_string(parts);
            else if (i > 0 && (d < 1 || d > kMaxPartFrame))
                why = "element " + std::to_string(i) + " is no frame (1.." + std::to_string(kMaxPartFrame) +
                      ")";
        }
    if (why.empty()) return v;
    rt::traceError("store \"log2\" " + key + ": " + why + "; read as an empty record");
    return rt::null;
}

int checkedFrame(const rt::Value& v, const std::string& key) {
    if (v.isNullish()) return 0;
    double d = v.isNumber() ? v.toNumber() : NAN;
    if (v.isNumber() && d == std::floor(d) && d >= 0 && d <= kMaxPartFrame) return int(d);
    rt::traceError("store \"log2\" " + key + ": not a background frame; read as 0");
    return 0;
}

bool checkedFlag(const rt::Value& v, const std::string& key) {
    if (v.isNullish()) return false;
    if (v.isBool() || v.isNumber()) return v.toBool();
    rt::traceError("store \"log2\" " + key + ": not a flag; read as false");
    return false;
}

}  // namespace

void DressUp::readSlots() {
    const rt::Value& data = sharedobj->data();
    for (int n = 1; n <= 4; ++n) {
        chnge_arr[n] = checkedRecord(data.get(chnge_arr[n].name()), y0, chnge_arr[n].name());
        horse_arr[n] = checkedRecord(data.get(horse_arr[n].name()), h0, horse_arr[n].name());
        bg[n] = checkedFrame(data.get(bg[n].name()), bg[n].name());
        star[n] = checkedFlag(data.get(star[n].name()), star[n].name());
        for (auto* family : {&b1x, &c1x, &d1x})
            (*family)[n] = checkedFlag(data.get((*family)[n].name()), (*family)[n].name());
    }
}

}  // namespace game
