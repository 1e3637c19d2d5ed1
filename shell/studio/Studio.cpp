// The studio: the rewarded unlock of a wardrobe category, the four save slots of "log2" with
// their thumbnails and the overwrite question, Show with the show screen, Back and Replay, and
// the coin wallet with the price tables of "GlimmerfoalWp".
#include "shell/studio/Studio.h"

#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/core/Value.h"
#include "runtime/display/Foresight.h"
#include "runtime/tween/Tween.h"
#include "sdk/OrbTally.h"
#include "services/store/StoredValue.h"
#include "services/utils/MemberOps.h"
#include "shell/Main.h"
#include "shell/dressup/DressUp.h"

namespace game {

namespace {

constexpr int kPrincess = DressUp::PRINCESS, kHorse = DressUp::HORSE;
constexpr int kSlots = 4;
const char* const kLog2 = "log2";
// The wallet only grows by a few coins a Show: a balance past this is damage, not play.
constexpr double kMaxCoins = 1e9;

// The slot a slot button stands for: the digit that ends its name, or 0.
int slotOf(const rt::DisplayObject* button) {
    if (!button || button->name().empty()) return 0;
    char c = button->name().back();
    // With 4 slots, btn3 gives 3, while btn5 or a name that ends in a letter gives 0. Callers take
    // 0 as no slot and return.
    return c >= '1' && c <= '0' + kSlots ? c - '0' : 0;
}

void setButton(const rt::Ref<rt::DisplayObject>& o, bool on) {
    if (auto* s = dynamic_cast<rt::Sprite*>(o.get())) s->buttonMode = on;
}

// A listener is found by its id, not by its callback. The id joins the event type, a colon and the
// member name, with the root as owner, so it must match the one the listener was added under or
// the removal finds nothing.
void unwire(Main& root, const rt::Ref<rt::DisplayObject>& o, const std::string& type,
            const std::string& member) {
    if (o) o->removeEventListener(type, rt::ListenerId::keyed(type + ":" + member, &root));
}

rt::Ref<rt::MovieClip> clipIn(const rt::Ref<rt::DisplayObject>& parent, const std::string& name) {
    return parent ? rt::child<rt::MovieClip>(parent, name) : nullptr;
}

// Walks from the figure through st_mc to yy_mc and does nothing where a clip is missing. Timeline
// frames start at 1, so a 0 is raised to 1.
void standTo(const rt::Ref<rt::DisplayObject>& figure, int frame) {
    if (auto st = figure ? rt::child(figure, "st_mc") : nullptr)
        if (auto yy = rt::child<rt::MovieClip>(st, "yy_mc")) yy->gotoAndStop(std::max(1, frame));
}

}  // namespace

// Each of these members is tied to the root under the quoted name. The flag families hold 9 and 6
// flags, one for each wardrobe category of the princess and of the horse.
Studio::Studio(Main& root, DressUp& dress)
    : game1_design(&root, "game1_design", 9),
      game2_design(&root, "game2_design", 6),
      awardFlag(&root, "awardFlag", 1),
      addCoinsFlag(&root, "addCoinsFlag", 0),
      SO_WALLET_NAME(&root, "SO_WALLET_NAME"),
      walletSo(&root, "walletSo"),
      wpSo(&root, "wpSo"),
      Glimmerfoal_ITEMS_PRICE_1(&root, "Glimmerfoal_ITEMS_PRICE_1"),
      Glimmerfoal_ITEMS_PRICE_2(&root, "Glimmerfoal_ITEMS_PRICE_2"),
      root_(root),
      dress_(dress) {}

// Puts the studio's methods on the root under the names by which buttons and other clips refer to
// them as strings, such as "closeEvt21" in loadgame or "ad_panel_func" in the wardrobe. Renaming
// an entry means changing those strings too.
void Studio::define() {
    Main& r = root_;
    // Operations without arguments, and those given the pressed object.
    const std::pair<const char*, void (Studio::*)()> plain[] = {
        {"ad_panel_func", &Studio::ad_panel_func},
        {"play_btn_funcc", &Studio::play_btn_funcc},
        {"cls_funcc", &Studio::cls_funcc},
        {"rewardCheck1", &Studio::rewardCheck1},
        {"rewardCheck2", &Studio::rewardCheck2},
        {"ad_call_aftr_apply", &Studio::ad_call_aftr_apply},
        {"ad_call_aftr_apply1", &Studio::ad_call_aftr_apply1},
        {"ad_call_aftr", &Studio::ad_call_aftr},
        {"ad_call_aftr1", &Studio::ad_call_aftr1},
        {"addfun", &Studio::addfun},
        {"resetEvt1", &Studio::resetEvt1},
        {"mk", &Studio::mk},
        {"resave_fun", &Studio::resave_fun},
        {"yesEvt1", &Studio::yesEvt1},
        {"noEvt1", &Studio::noEvt1},
        {"save_over_fun", &Studio::save_over_fun},
        {"frame_check_fun", &Studio::frame_check_fun},
        {"slot_store_fun", &Studio::slot_store_fun},
        {"shared", &Studio::shared},
        {"closeEvt1", &Studio::closeEvt1},
        {"loadgame", &Studio::loadgame},
        {"closeEvt21", &Studio::closeEvt21},
        {"showResult", &Studio::showResult},
        {"showGame", &Studio::showGame},
        {"init2", &Studio::init2},
        {"backGame", &Studio::backGame},
        {"replayGame", &Studio::replayGame},
    };
    for (const auto& [name, fn] : plain) definePlain(r, name, this, fn);
    // Both need the pressed object because slotOf reads the slot number from its name: btn2 means
    // slot 2.
    const std::pair<const char*, void (Studio::*)(rt::DisplayObject*)> pressed[] = {
        {"clickEvt1", &Studio::clickEvt1},
        {"clickEvt21", &Studio::clickEvt21},
    };
    for (const auto& [name, fn] : pressed) definePressed(r, name, this, fn);
    defineOp(r, "addIncome", [this](auto& a) { addIncome(arg(a, 0).toInt()); });
}

MemberFamily<bool>& Studio::flagsOf(int which) {
    // Any value but kHorse gets the princess's flags, so a 0 from figureOfScreen must be turned
    // away before this is called, as ad_panel_func does.
    return which == kHorse ? game2_design : game1_design;
}

// An unlock flag is a Boolean or a number; anything else (a text such as "true") reads as
// locked, said once: the damaged key leaves the store.
void Studio::readDesignFlags(int which) {
    auto& flags = flagsOf(which);
    for (int n = 1; n <= flags.size(); ++n) flags[n] = false;
    const rt::Value& data = dress_.sharedObj->data();
    for (int n = 1; n <= flags.size(); ++n) {
        rt::Value v = data.get(flags[n].name());
        // A missing key counts as usable, so a category that was never opened reads as locked
        // without an error line. A stored 1 opens it, a stored 0 does not.
        bool usable = v.isNullish() || v.isBool() || v.isNumber();
        if (!usable) {
            rt::traceError("store \"log2\" " + flags[n].name() + ": " + describeStored(v) +
                           " is no flag; read as locked");
            data.obj().erase(flags[n].name());
        }
        flags[n] = usable && v.toBool();
    }
}

// --- rewarded category unlock

namespace {

// Gives 0 on a screen that is neither dress-up screen; the offer and its play button then unlock
// nothing.
int figureOfScreen(const Main& root) {
    std::string label = root.currentFrameLabel();
    return label == Main::PERSON ? kPrincess : label == Main::HORSE ? kHorse : 0;
}

bool advertsOn(const Main& root) {
    auto ads = root.adMob.get();
    return ads && ads->isSupported();
}

}  // namespace

// The panel opens only while adverts work and the category is still locked. Otherwise the reward
// check runs at once, finds nothing to request, and goes straight on to refresh the badges and
// wear the tapped item. With adverts off, the item is therefore worn while the category's flag
// stays as it was.
void Studio::ad_panel_func() {
    int which = figureOfScreen(root_);
    if (!which) return;
    auto& flags = flagsOf(which);
    // frame_var indexes the flags, so it must lie within 1 to 9 for the princess or 1 to 6 for the
    // horse.
    if (dress_.frame_var < 1 || dress_.frame_var > flags.size()) return;
    if (advertsOn(root_) && !flags[dress_.frame_var]) {
        auto holder = root_.placed("ad_panel_mc");
        if (!holder) return;
        holder->setVisible(true);
        auto pan = rt::child(holder, "ad_pan");
        root_.wireMember(pan ? rt::child(pan, "cls_btn") : nullptr, rt::MouseEvent::MOUSE_DOWN, "cls_funcc");
        root_.wireMember(pan ? rt::child(pan, "play_btn") : nullptr, rt::MouseEvent::MOUSE_DOWN,
                         "play_btn_funcc");
        return;
    }
    which == kHorse ? rewardCheck2() : rewardCheck1();
}

namespace {

// Undoes what ad_panel_func set up: the holder is hidden, and both listeners and button modes go,
// so the next offer starts from an unwired panel.
void disarmPanel(Main& root) {
    auto holder = root.placed("ad_panel_mc");
    if (!holder) return;
    holder->setVisible(false);
    if (auto pan = rt::child(holder, "ad_pan")) {
        auto cls = rt::child(pan, "cls_btn"), play = rt::child(pan, "play_btn");
        unwire(root, cls, rt::MouseEvent::MOUSE_DOWN, "cls_funcc");
        unwire(root, play, rt::MouseEvent::MOUSE_DOWN, "play_btn_funcc");
        setButton(cls, false);
        setButton(play, false);
    }
}

}  // namespace

void Studio::cls_funcc() {
    disarmPanel(root_);
}

// If adverts have become unavailable since the panel opened, the press does nothing and the panel
// stays up. Otherwise it is put away before the request starts.
void Studio::play_btn_funcc() {
    if (!advertsOn(root_)) return;
    disarmPanel(root_);
    int which = figureOfScreen(root_);
    if (which == kPrincess) rewardCheck1();
    if (which == kHorse) rewardCheck2();
}

void Studio::rewardCheck1() {
    rewardCheck(kPrincess);
}
void Studio::rewardCheck2() {
    rewardCheck(kHorse);
}

// The request remembers the category and item that asked, and the input blocker stays up
// until its answer, so the reward always opens what the child tapped.
void Studio::rewardCheck(int which) {
    auto& flags = flagsOf(which);
    bool locked = dress_.frame_var >= 1 && dress_.frame_var <= flags.size() && !flags[dress_.frame_var];
    // No request is made when adverts are off, the category is out of range or its flag is already
    // set. The badges are then refreshed and the item is worn without waiting.
    if (!(advertsOn(root_) && locked)) {
        which == kHorse ? ad_call_aftr_apply1() : ad_call_aftr_apply();
        return;
    }
    // Only one request runs at a time. A second one would overwrite the category, figure and item
    // that the pending answer needs.
    if (rewardWait_) return;
    rewardWait_ = dress_.frame_var;
    rewardFigure_ = which;
    auto wardrobe = root_.placed("wp_mc");
    // The item is copied now because the wardrobe may show another category, or be gone, when the
    // answer comes. rewardCall works from this copy.
    rewardItem_ = wardrobe ? wardrobe->get("str").toString() : std::string();
    root_.activateSound(false);
    if (auto blocker = root_.placed("hide_mc")) blocker->setVisible(true);
    // While adverts are paused the request is answered (failed) at the next activation.
    rewardAd_.rewarded(root_.adMob.get(), [this, which](const AdvertOutcome& outcome) {
        which == kHorse ? rewardCall2(outcome) : rewardCall1(outcome);
    });
}

void Studio::rewardCall1(const AdvertOutcome& outcome) {
    rewardCall(kPrincess, outcome);
}
void Studio::rewardCall2(const AdvertOutcome& outcome) {
    rewardCall(kHorse, outcome);
}

void Studio::rewardCall(int which, const AdvertOutcome& outcome) {
    // An answer is dropped when no request is waiting or when it is for the other figure. Since
    // rewardWait_ is cleared just below, a repeated answer changes nothing.
    if (!rewardWait_ || rewardFigure_ != which) return;
    int category = rewardWait_;
    // The waiting state, the blocker and the sound are put back before the outcome is tested, so a
    // failed advert also leaves the screen usable and allows a new request.
    rewardWait_ = 0;
    rewardFigure_ = 0;
    root_.hideIfPlaced("hide_mc");
    root_.activateSound(true);
    if (!outcome.rewarded()) return;
    auto& flag = flagsOf(which)[category];
    flag = true;
    auto store = rt::SharedObject::getLocal(kLog2);
    store->data().set(flag.name(), true);
    store->flush();  // a paid-for unlock survives the game being killed
    // The category that asked, even if another shows now.
    auto* wardrobe = dynamic_cast<rt::MovieClip*>(root_.placed("wp_mc").get());
    // While the asking category still shows, str is put back so that applay_func wears the item
    // that asked. On another category applay_func would use the wrong one, so there only the
    // badges are refreshed and the item goes directly to dress_ with its own category.
    if (wardrobe && wardrobe->currentFrame() == category) {
        wardrobe->set("str", rewardItem_);
        badgeRefresh(which, true);
        return;
    }
    badgeRefresh(which, false);
    double item = rt::parseInt(rewardItem_);
    if (item == item)
        which == kHorse ? dress_.wearItem2(category, int(item)) : dress_.wearItem1(category, int(item));
}

void Studio::ad_call_aftr() {
    badgeRefresh(kPrincess, false);
}
void Studio::ad_call_aftr1() {
    badgeRefresh(kHorse, false);
}
void Studio::ad_call_aftr_apply() {
    badgeRefresh(kPrincess, true);
}
void Studio::ad_call_aftr_apply1() {
    badgeRefresh(kHorse, true);
}

// The order matters. The wardrobe first looks up its page, which sets the lock range; the badges
// in that range are then hidden if the category is open; the item is worn last. On page 2 of
// princess category 1 the range is 2 to 7, so de2 to de7 lose their badges.
void Studio::badgeRefresh(int which, bool wear) {
    auto wardrobe = std::dynamic_pointer_cast<rt::MovieClip>(root_.placed("wp_mc"));
    if (!wardrobe) return;
    bool horse = which == kHorse;
    if (wardrobe->hasCallable(horse ? "setVariable_func1" : "setVariable_func"))
        wardrobe->call(horse ? "setVariable_func1" : "setVariable_func");
    auto& flags = flagsOf(which);
    int shown = wardrobe->currentFrame();
    if (shown >= 1 && shown <= flags.size() && flags[shown]) {
        auto page = rt::child(wardrobe, "p");
        int first = wardrobe->get(horse ? "start_ad1" : "start_ad").toInt();
        int last = wardrobe->get(horse ? "end_ad1" : "end_ad").toInt();
        // The range members start at 0, before any page has been looked up. The test k > 0 ends
        // the loop at once in that case.
        for (int k = first; page && k <= last && k > 0; ++k)
            if (auto lock = rt::child(page, "de" + std::to_string(k)))
                if (auto badge = rt::child(lock, "btnRewardLock")) badge->setVisible(false);
    }
    if (wear && wardrobe->hasCallable(horse ? "applay_func1" : "applay_func"))
        wardrobe->call(horse ? "applay_func1" : "applay_func");
}

// --- save slots

namespace {

// The button is looked up anew on each call. A screen without the panel gives null, which
// thumbnail passes on to its callers.
rt::Ref<rt::DisplayObject> slotButton(const Main& root, int n) {
    auto panel = root.placed("saveMC1");
    return panel ? rt::child(panel, "btn" + std::to_string(n)) : nullptr;
}

rt::Ref<rt::DisplayObject> thumbnail(const Main& root, int n) {
    auto button = slotButton(root, n);
    return button ? rt::child(button, "save_mc") : nullptr;
}

rt::Ref<rt::DisplayObject> panelClose(const Main& root) {
    auto panel = root.placed("saveMC1");
    return panel ? rt::child(panel, "close") : nullptr;
}

// Frames of p1..pN of a figure as [N, frames...]; a missing layer reads as its empty 0.
rt::Value framesOf(const rt::Ref<rt::DisplayObject>& figure, int parts) {
    rt::Array out;
    // The count goes in first so that layer k sits at index k. A princess with p1 on frame 17 and
    // p2 on frame 29 starts as [9, 17, 29].
    out.push_back(parts);
    for (int k = 1; k <= parts; ++k) {
        auto layer = clipIn(figure, "p" + std::to_string(k));
        out.push_back(layer ? layer->currentFrame() : 0);
    }
    return rt::Value::array(std::move(out));
}

// One panel serves both saving and loading, and the member names decide which. disarmSlots must
// get the same pair on closing, or the old listeners would stay beside those of the next mode.
void armSlots(Main& root, const std::string& member, const std::string& closeMember) {
    for (int n = 1; n <= kSlots; ++n) root.wireMember(slotButton(root, n), rt::MouseEvent::CLICK, member);
    auto close = panelClose(root);
    if (close) close->setVisible(true);
    root.wireMember(close, rt::MouseEvent::CLICK, closeMember);
}

void disarmSlots(Main& root, const std::string& member, const std::string& closeMember) {
    for (int n = 1; n <= kSlots; ++n) {
        auto button = slotButton(root, n);
        unwire(root, button, rt::MouseEvent::CLICK, member);
        setButton(button, false);
    }
    auto close = panelClose(root);
    unwire(root, close, rt::MouseEvent::CLICK, closeMember);
}

}  // namespace

// Redraws the thumbnail of each slot whose star is set from the slot's records; other slots are
// left as they are. The background number also sets yy_mc in both figures, and a number below 1 is
// taken as 1.
void Studio::addfun() {
    for (int n = 1; n <= kSlots; ++n) {
        if (!dress_.star[n]) continue;
        auto thumb = thumbnail(root_, n);
        if (!thumb) continue;
        thumb->setAlpha(1);
        int frame = std::max(1, dress_.bg[n].get());
        if (auto bgClip = clipIn(thumb, "bg_mc")) bgClip->gotoAndStop(frame);
        auto princess = rt::child(thumb, "person_mc1"), horse = rt::child(thumb, "person_mc2");
        standTo(princess, frame);
        standTo(horse, frame);
        dress_.displayPerson12(dress_.horse_arr[n].get(), horse);
        dress_.displayPerson11(dress_.chnge_arr[n].get(), princess);
    }
}

// Opens the panel for saving. closeEvt1 is its other half: it removes the same listeners, hides
// the panel and moves the switch back.
void Studio::resetEvt1() {
    root_.placeSwitch(73.75, 41.15);
    if (auto panel = root_.placed("saveMC1")) panel->setVisible(true);
    mk();
}

void Studio::mk() {
    armSlots(root_, "clickEvt1", "closeEvt1");
}

// A slot without a star is marked and saved at once, while a filled one asks first. str2 carries
// the slot number across that question, because yesEvt1 gets no argument.
void Studio::clickEvt1(rt::DisplayObject* slot) {
    int n = slotOf(slot);
    if (!n) return;
    dress_.str2 = n;
    if (!dress_.star[n]) {
        dress_.star[n] = true;
        // shared() leaves the stars out, so the star must go into the store here, ahead of the
        // flush that ends a save.
        rt::SharedObject::getLocal(kLog2)->data().set(dress_.star[n].name(), true);
        save_over_fun();
        return;
    }
    resave_fun();
    if (auto box = root_.placed("over_btn")) {
        root_.wireMember(rt::child(box, "yes_btn"), rt::MouseEvent::CLICK, "yesEvt1");
        root_.wireMember(rt::child(box, "no_btn"), rt::MouseEvent::CLICK, "noEvt1");
    }
}

void Studio::resave_fun() {
    if (auto box = root_.placed("over_btn")) box->setVisible(true);
}

// The slot to overwrite is the one clickEvt1 left in str2. The save_play clip runs only on this
// path, since a first save calls save_over_fun directly.
void Studio::yesEvt1() {
    auto box = root_.placed("over_btn");
    if (box) {
        box->setVisible(false);
        unwire(root_, rt::child(box, "yes_btn"), rt::MouseEvent::CLICK, "yesEvt1");
    }
    save_over_fun();
    if (auto feedback = std::dynamic_pointer_cast<rt::MovieClip>(root_.placed("save_play")))
        feedback->gotoAndPlay(2);
}

// Neither the records nor the store are touched, so the slot keeps its earlier save.
void Studio::noEvt1() {
    auto box = root_.placed("over_btn");
    if (!box) return;
    box->setVisible(false);
    unwire(root_, rt::child(box, "no_btn"), rt::MouseEvent::CLICK, "noEvt1");
}

// A save goes by way of the picture. The live records are drawn on the thumbnail, frame_check_fun
// and slot_store_fun read the frames back from its clips, and shared writes them out. In another
// order the slot would store what the thumbnail showed before.
void Studio::save_over_fun() {
    int n = dress_.str2;
    auto thumb = thumbnail(root_, n);
    // Without a thumbnail there is nothing to read back, so the slot's records stay unchanged.
    if (n < 1 || n > kSlots || !thumb) return;
    thumb->setAlpha(1);
    if (auto bgClip = clipIn(thumb, "bg_mc")) bgClip->gotoAndStop(std::max(1, dress_.bgFlag.get()));
    dress_.displayPerson2(dress_.personArray2.get(), rt::child(thumb, "person_mc2"));
    dress_.displayPerson1(dress_.personArray1.get(), rt::child(thumb, "person_mc1"));
    frame_check_fun();
    slot_store_fun();
    shared();
}

// The thumbnail's layers as they show: a stored record holds frames, never 0.
void Studio::frame_check_fun() {
    auto thumb = thumbnail(root_, dress_.str2);
    if (!thumb) return;
    // y0 and h0 are both the number of layers read and element 0 of the record that results.
    dress_.chnge_arr[dress_.str2] = framesOf(rt::child(thumb, "person_mc1"), dress_.y0);
    dress_.horse_arr[dress_.str2] = framesOf(rt::child(thumb, "person_mc2"), dress_.h0);
}

// The number comes from the clip and not from bgFlag, so a bgFlag of 0 is kept as the frame 1 that
// is shown. Without the clip the slot's earlier number stays.
void Studio::slot_store_fun() {
    auto thumb = thumbnail(root_, dress_.str2);
    if (auto bgClip = clipIn(thumb, "bg_mc")) dress_.bg[dress_.str2] = bgClip->currentFrame();
}

// Every slot key but the stars, then the store is written at once: a save must survive the
// game being killed.
void Studio::shared() {
    auto store = rt::SharedObject::getLocal(kLog2);
    rt::Value data = store->data();
    // All four slots are written each time, not only the one just saved.
    for (int n = 1; n <= kSlots; ++n) {
        rt::Value princess = dress_.chnge_arr[n].get(), horse = dress_.horse_arr[n].get();
        // A record that was never set is written as an explicit null, so its key is still present
        // in the store.
        data.set(dress_.chnge_arr[n].name(), princess.isNullish() ? rt::Value(rt::null) : princess);
        data.set(dress_.horse_arr[n].name(), horse.isNullish() ? rt::Value(rt::null) : horse);
        for (auto* family : {&dress_.b1x, &dress_.c1x, &dress_.d1x})
            data.set((*family)[n].name(), (*family)[n].get());
        data.set(dress_.bg[n].name(), dress_.bg[n].get());
    }
    store->flush();
}

// The overwrite question may still be open when the panel is closed, so it is hidden as well.
// Loading asks no such question, and closeEvt21 has none to hide.
void Studio::closeEvt1() {
    disarmSlots(root_, "clickEvt1", "closeEvt1");
    root_.hideIfPlaced("saveMC1");
    root_.hideIfPlaced("over_btn");
    root_.placeSwitch(1205.75, 41.15);
}

// Shows the same panel as resetEvt1, but with the load handlers on its buttons.
void Studio::loadgame() {
    if (auto panel = root_.placed("saveMC1")) panel->setVisible(true);
    root_.placeSwitch(73.75, 41.15);
    armSlots(root_, "clickEvt21", "closeEvt21");
}

// A slot without a star ends here with only str3 changed. For a filled slot exactly one la and one
// pa flag end up true: slot 2 gives false, true, false, false. They are set before next_page_fun
// is called.
void Studio::clickEvt21(rt::DisplayObject* slot) {
    int n = slotOf(slot);
    if (!n) return;
    dress_.str3 = n;
    if (!dress_.star[n]) return;
    for (int k = 1; k <= kSlots; ++k) {
        dress_.la[k] = k == n;
        dress_.pa[k] = k == n;
    }
    dress_.next_page_fun();
}

void Studio::closeEvt21() {
    disarmSlots(root_, "clickEvt21", "closeEvt21");
    root_.hideIfPlaced("saveMC1");
    root_.placeSwitch(1205.75, 41.15);
}

// --- Show, the show screen, Back and Replay

void Studio::showGame() {
    dress_.remove_events();
    // The root's frame and the wardrobe's category are noted while the dress-up screen is still
    // up, because backGame returns to them.
    dress_.backFrameFlag = root_.currentFrame();
    if (auto* wardrobe = dynamic_cast<rt::MovieClip*>(root_.placed("wp_mc").get()))
        dress_.backWpFrameFlag = wardrobe->currentFrame();
    // This must be set before showResult, which plays the award popup for any other value.
    dress_.showFlag = 1;
    awardFlag = 1;
    showResult();
    if (auto* cartoon = dynamic_cast<rt::MovieClip*>(root_.placed("cartoon_mc").get()))
        cartoon->gotoAndStop(1);
    // Clears the marks that clickEvt21 sets for a loaded slot.
    for (int n = 1; n <= kSlots; ++n) {
        dress_.la[n] = false;
        dress_.pa[n] = false;
    }
    // The transition takes the root to the show screen on its frame 14.
    if (auto* transition = dynamic_cast<rt::MovieClip*>(root_.placed("zc_mc2").get()))
        transition->gotoAndPlay(2);
    else
        root_.gotoAndStop(Main::SHOW);
}

// Fills the show screen from the live records and bgFlag, not from a save slot, then wires its
// buttons and slides both figures in.
void Studio::init2() {
    auto save = root_.placed("save_mc");
    if (auto bgClip = clipIn(save, "bg_mc")) bgClip->gotoAndStop(std::max(1, dress_.bgFlag.get()));
    root_.wireMember(root_.placed("back_btn"), rt::MouseEvent::CLICK, "backGame");
    root_.wireMember(root_.placed("replay_btn"), rt::MouseEvent::CLICK, "replayGame");
    if (auto more = root_.placed("more_btn"))
        more->addEventListener(rt::MouseEvent::CLICK, rt::ListenerId::keyed("btnLinkHandler", &root_),
                               [this](rt::Event& e) { root_.btnLinkHandler(&e); });
    for (const char* name : {"back_btn", "replay_btn", "more_btn"})
        if (auto* s = dynamic_cast<rt::Sprite*>(root_.placed(name).get())) {
            s->buttonMode = true;
            // With mouse events off for its children, a press on a button's inner art targets the
            // button itself.
            s->setMouseChildren(false);
        }
    auto princess = save ? rt::child(save, "person_mc1") : nullptr;
    auto horse = save ? rt::child(save, "person_mc2") : nullptr;
    dress_.displayPerson1(dress_.personArray1.get(), princess);
    dress_.displayPerson2(dress_.personArray2.get(), horse);
    for (const auto& [figure, from] : {std::pair{princess, 1050.0}, {horse, -1050.0}}) {
        if (!figure) continue;
        double home = figure->x();
        // Where the tween brings it, it stands dressed as now: its pictures there drawn ahead.
        rt::Runtime::current().foresight().comesToRest(*figure, figure->matrix());
        // The figure is moved only after its home x and resting matrix have been taken; otherwise
        // the tween would end where it starts. The princess comes in from x 1050 and the horse
        // from -1050, each back to its own home.
        figure->setX(from);
        rt::TweenOptions o;
        o.delay = 0.8;
        o.ease = rt::Eases::expoOut();
        rt::Tween::to(figure, 1, {{"x", home}}, std::move(o));
    }
    if (auto ads = root_.adMob.get()) ads->setVisibility(false);
    OrbTally::showInterstitialAds(&root_);
}

void Studio::backGame() {
    rt::absorb([this] {
        // The root must change frame first, because the wardrobe looked up next belongs to the
        // screen it returns to. Any noted frame other than 6 leads to frame 5.
        root_.gotoAndStop(dress_.backFrameFlag == 6 ? 6 : 5);
        if (auto* wardrobe = dynamic_cast<rt::MovieClip*>(root_.placed("wp_mc").get()))
            wardrobe->gotoAndStop(std::max(1, dress_.backWpFrameFlag.get()));
    });
}

// Every step stands on its own: a music channel that is not there never keeps the child on
// the show screen.
void Studio::replayGame() {
    rt::absorb([this] {
        if (auto channel = root_.myChannel.get())
            channel->setSoundTransform(rt::SoundTransform(root_.volumeSize, 0));
    });
    // Set before the root moves, so code that runs during gotoAndPlay already sees it.
    root_.reply_fun_var = true;
    root_.gotoAndPlay(3);
    rt::absorb([this] {
        if (advertsOn(root_)) root_.adMob->destroyAd();
    });
}

// --- wallet and price tables

namespace {

// Keys have the form o_layer_item. Items 4, 5 and 6 take the first price of the layer's row, items
// 10, 11 and 12 the second: o_3_5 costs 150 and o_3_11 costs 200.
rt::Value princessSeed() {
    rt::Map m;
    const int prices[5][2] = {{200, 200}, {200, 200}, {150, 200}, {200, 200}, {100, 100}};
    for (int layer = 1; layer <= 5; ++layer)
        for (int item : {4, 5, 6, 10, 11, 12})
            m["o_" + std::to_string(layer) + "_" + std::to_string(item)] =
                prices[layer - 1][item < 10 ? 0 : 1];
    return rt::Value::object(std::move(m));
}

// The keys have the same form as the princess's, but the priced items differ from layer to layer:
// layer 1 has items 3 and 4, layer 2 has 4, 5 and 6.
rt::Value horseSeed() {
    return rt::Value::object({{"o_1_3", 100},
                              {"o_1_4", 100},
                              {"o_2_4", 50},
                              {"o_2_5", 50},
                              {"o_2_6", 50},
                              {"o_3_4", 150},
                              {"o_3_5", 150},
                              {"o_3_6", 150},
                              {"o_4_3", 100},
                              {"o_4_4", 100},
                              {"o_5_3", 150},
                              {"o_5_4", 150},
                              {"o_6_3", 50},
                              {"o_6_4", 50}});
}

// A stored table keeps every entry that is a price (a number); the rest is dropped, said in one
// line for the table. A value that is no table at all is replaced by the seed. True when the
// store must be written.
bool checkTable(rt::Value& data, const std::string& key, const rt::Value& seed) {
    rt::Value table = data.get(key);
    // A missing table is the ordinary state of a new store, so it is seeded without an error line.
    // A value of the wrong kind is reported first.
    if (table.isNullish()) {
        data.set(key, seed);
        return true;
    }
    if (!table.isObject()) {
        rt::traceError("store \"GlimmerfoalWp\" " + key + ": not a price table; the first prices are used");
        data.set(key, seed);
        return true;
    }
    auto& m = table.obj();
    size_t dropped = 0;
    std::string first;
    for (auto it = m.begin(); it != m.end();) {
        // Anything but a number becomes NAN, so the one isfinite test turns away texts, NaN and
        // infinities alike.
        double v = it->second.isNumber() ? it->second.toNumber() : NAN;
        if (std::isfinite(v)) {
            ++it;
            continue;
        }
        // The old count is tested before it goes up, so only the first dropped key is kept for the
        // message.
        if (!dropped++) first = it->first;
        // erase returns the entry after the removed one. Advancing the old iterator instead would
        // be invalid.
        it = m.erase(it);
    }
    if (!dropped) return false;
    rt::traceError("store \"GlimmerfoalWp\" " + key + ": " + std::to_string(dropped) +
                   (dropped == 1 ? " entry is" : " entries are") + " no price (" + first.substr(0, 24) +
                   (dropped > 1 ? " and more" : "") + "); dropped");
    return true;
}

}  // namespace

// Both stores are opened before setUpWallet, which skips a store that is not there.
void Studio::openWallet() {
    awardFlag = 1;
    addCoinsFlag = 0;
    SO_WALLET_NAME = "beauty-wallet";
    walletSo = rt::SharedObject::getLocal(SO_WALLET_NAME, "/");
    wpSo = rt::SharedObject::getLocal("GlimmerfoalWp", "/");
    setUpWallet();
}

void Studio::setUpWallet() {
    // The members get the seeds first, because checkTable is handed its fallback prices from them.
    Glimmerfoal_ITEMS_PRICE_1 = princessSeed();
    Glimmerfoal_ITEMS_PRICE_2 = horseSeed();
    if (auto prices = wpSo.get()) {
        rt::Value data = prices->data();
        bool seeded = checkTable(data, "Glimmerfoal_1", Glimmerfoal_ITEMS_PRICE_1.get());
        // checkTable stands to the left of || so that it runs even when the first table already
        // needs writing. The other way round, short-circuiting would leave the second table
        // unchecked.
        seeded = checkTable(data, "Glimmerfoal_2", Glimmerfoal_ITEMS_PRICE_2.get()) || seeded;
        if (seeded) prices->flush();
    }
    if (auto wallet = walletSo.get()) {
        rt::Value data = wallet->data();
        if (data.has("coins")) {
            rt::Value coins = data.get("coins");
            double v = coins.isNumber() ? coins.toNumber() : NAN;
            // The whole condition is negated so that NaN fails too, since every ordered comparison
            // with NaN is false. 120 passes; -5, 12.5 and 2e9 do not.
            if (!(v >= 0 && v <= kMaxCoins && v == std::floor(v))) {
                rt::traceError("store \"beauty-wallet\" coins: " + describeStored(coins) +
                               " is no balance; the wallet starts empty");
                data.obj().erase("coins");
                wallet->flush();
            }
        }
    }
}

// Pays 6 coins for each layer that is not 0, over both figures. Four on the princess and three on
// the horse give 7 * 6 = 42.
void Studio::showResult() {
    int worn = 0;
    for (const auto& [record, parts] :
         {std::pair{dress_.personArray1.get(), 9}, {dress_.personArray2.get(), 6}}) {
        if (!record.isArray()) continue;
        // Layers start at index 1, so a record of length 10 gives 9 layers. A shorter record
        // lowers the limit, and an empty one gives -1, for which the loop does not run.
        int n = std::min(parts, int(record.length()) - 1);
        for (int k = 1; k <= n; ++k)
            if (record.at(size_t(k)).toNumber() != 0) ++worn;
    }
    int coins = worn * 6;
    addIncome(coins);
    addCoinsFlag = coins;
    if (dress_.showFlag != 1)
        if (auto* popup = dynamic_cast<rt::MovieClip*>(root_.placed("awardZc_mc").get()))
            popup->gotoAndPlay(2);
}

void Studio::addIncome(int n) {
    auto wallet = walletSo.get();
    // Opens the wallet itself when walletSo is not set, under the same default name that
    // openWallet uses.
    if (!wallet)
        wallet = rt::SharedObject::getLocal(
            SO_WALLET_NAME.get().empty() ? "beauty-wallet" : SO_WALLET_NAME.get(), "/");
    rt::Value data = wallet->data();
    // Held at the cap: a balance past it would read as damage at the next start.
    double balance = std::min(kMaxCoins, (data.has("coins") ? data.get("coins").toNumber() : 0) + n);
    data.set("coins", balance);
    // The coins are written before the counter is touched. On a screen without the counter the
    // lookup fails inside absorb, and the new balance is already stored.
    wallet->flush();
    rt::absorb([&] {
        auto counter = rt::need(rt::need(root_.placed("coinsMc_mc"), "coins_mc"), "coins_txt");
        if (auto* text = dynamic_cast<rt::TextField*>(counter.get()))
            text->setText(balance == 0 ? "0" : rt::Value(balance).toString());
    });
}

}  // namespace game
