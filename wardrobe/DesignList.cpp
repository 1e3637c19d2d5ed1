/*
 * Runs the scrolling picker of the dress frame, where a tapped design is put on the horse figure
 * beside it. A press is timed and followed until its release, which either counts as a tap or lets
 * the list coast. A tapped item's number and category are kept in id and frame_var, because an
 * advert may answer much later. The frame of the item clip is the category on show, and the scroll
 * limit, unlock flag and figure layer go by the same number. Set-up waits for the stage, since the
 * unlock flags come from a store held by the root.
 */
#include "wardrobe/DesignList.h"

#include <cmath>

#include "device/AdMobAsV3.h"
#include "engine/stage/OutfitArt.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Event.h"
#include "runtime/core/Trace.h"
#include "runtime/storage/SharedObject.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "services/localization/LocalizationGAMETITLE.h"
#include "services/store/StoredValue.h"
#include "shell/Main.h"

namespace game {

namespace {

// The window of the list that shows items; the rest of the item clip is masked.
constexpr double WINDOW_W = 190, WINDOW_H = 520;

// Reads the digits behind a prefix: "ac12" with prefix length 2 gives 12. No digits, another
// character among them or more than six of them give 0, so the int cannot overflow and callers
// take 0 as "no number".
int numberAfter(const std::string& name, size_t prefixLength) {
    if (name.size() <= prefixLength || name.size() > prefixLength + 6) return 0;
    int n = 0;
    for (size_t i = prefixLength; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// Null while the list is off the stage or under another kind of root, so callers check it.
Main* rootOf(const rt::DisplayObject& o) {
    return dynamic_cast<Main*>(o.root());
}

rt::Ref<rt::MovieClip> stageClip(const rt::DisplayObject& o) {
    // The list is the stage clip's own child on the dress frame.
    auto* p = o.parent();
    return p ? std::dynamic_pointer_cast<rt::MovieClip>(p->self<rt::DisplayObject>()) : nullptr;
}

}  // namespace

// Row k - 1 belongs to frame k of the item clip: item prefix, overlay prefix, number of items and
// lowest y. The limits are negative because the clip moves up to show its later items.
const std::array<DesignList::Category, DesignList::CATEGORIES>& DesignList::categories() {
    static const std::array<Category, CATEGORIES> table = {{{"ac", "de", 109, -20118},
                                                            {"bc", "ba", 80, -15248.05},
                                                            {"cc", "ma", 50, -9600.95},
                                                            {"dc", "sa", 72, -14153.55}}};
    return table;
}

// The two members are defined by name as well, so that other clips can reach them through call().
DesignList::DesignList() {
    timer_ = rt::make<rt::Timer>(60);
    defineMember("rewardCheck3", [this](const std::vector<rt::Value>&) {
        rewardCheck3();
        return rt::Value();
    });
    defineMember("ad_panel_dip", [this](const std::vector<rt::Value>&) {
        ad_panel_dip();
        return rt::Value();
    });
}

DesignList::~DesignList() {
    if (timer_) timer_->stop();
}

rt::Ref<rt::MovieClip> DesignList::items() const {
    auto holder = rt::child(this, "list2");
    return holder ? rt::child<rt::MovieClip>(holder, "itemList2") : nullptr;
}

rt::Ref<rt::MovieClip> DesignList::figure() const {
    return rt::child<rt::MovieClip>(this, "horse");
}

int DesignList::shown() const {
    auto list = items();
    return list ? list->currentFrame() : 1;
}

void DesignList::afterConstruct() {
    rt::MovieClip::afterConstruct();
    stop();
    // The opening needs the root (the store "log2"): it runs once the list is on the stage.
    on(rt::Event::ADDED_TO_STAGE, this, &DesignList::open);
}

// Runs once, even if the list is put on the stage again; a second run would add another window and
// reset the scrolling.
void DesignList::open() {
    if (opened_) return;
    opened_ = true;
    timer_->reset();
    scrollSpeed = 0;
    scrollDeceleration = 10;
    maxSpeed = 100;
    scrollMode = false;
    topY = TOP_Y;
    bottomY = categories()[0].bottomY;
    if (auto list = items()) {
        list->gotoAndStop(1);
        list->setY(TOP_Y);
        list->on(rt::MouseEvent::MOUSE_DOWN, this, &DesignList::mouseDown);
        list->on(rt::Event::ENTER_FRAME, this, &DesignList::moveGallery1);
        // The window is a child of the holder and not of the item clip, so it stays in place while
        // the items scroll behind it.
        if (auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(rt::child(this, "list2"))) {
            auto window = rt::make<rt::Shape>();
            window->graphics().beginFill(0xffffff);
            window->graphics().drawRect(0, 0, WINDOW_W, WINDOW_H);
            window->graphics().endFill();
            window->setName("window");
            holder->addChild(window);
            list->setMask(window);
        }
    }
    if (auto tabs = rt::child(this, "itemList3")) tabs->on(rt::MouseEvent::CLICK, this, &DesignList::onButtonClick);
    rt::Ref<rt::SharedObject> log2;
    if (Main* r = rootOf(*this)) log2 = r->get("sharedobj").as<rt::SharedObject>();
    for (int k = 1; k <= CATEGORIES; ++k) {
        // A value other than null can only come from a store that was found, so log2 needs no
        // second check below.
        rt::Value v = log2 ? log2->data().get(unlockKey(k)) : rt::Value();
        game3_design[k] = v.isBool() && v.toBool();
        // Only a stored true opens a category; anything else but absence is damage, said once.
        if (!v.isNullish() && !v.isBool()) {
            rt::traceError("store \"log2\" " + unlockKey(k) + ": " + describeStored(v) + " is no flag; read as locked");
            log2->data().obj().erase(unlockKey(k));
        }
    }
    // The timeout holds the list weakly: a list gone by then is left alone.
    rt::WeakRef<DesignList> weak = self<DesignList>();
    rt::Runtime::current().clock().setTimeout(
        [weak] {
            if (auto list = weak.lock()) list->ad_call_aftr1();
        },
        1, this);
    // The last frame of each layer is the bare one, so the figure starts undressed.
    if (auto f = figure())
        for (int n = 1; n <= 4; ++n)
            if (auto layer = rt::child<rt::MovieClip>(f, "c" + std::to_string(n))) layer->gotoAndStop(layer->totalFrames());
}

// Takes the lock badges off the category on show once it is open. The first two items are free and
// have no overlay, hence items - 2: with 109 items, de1 to de107 belong to ac3 to ac109.
void DesignList::ad_call_aftr1() {
    int k = shown();
    if (k < 1 || k > CATEGORIES || !game3_design[k].get()) return;
    auto list = items();
    if (!list) return;
    const Category& c = categories()[size_t(k - 1)];
    for (int n = 1; n <= c.items - 2; ++n)
        if (auto overlay = rt::child(list, c.overlay + std::to_string(n)))
            if (auto badge = rt::child(overlay, "btnRewardLock")) badge->setVisible(false);
}

void DesignList::mouseDown(rt::Event& e) {
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    auto list = items();
    if (!me || !list) return;
    // The release is listened for on the stage, so it still ends the drag when the pointer has
    // left the list.
    if (auto* st = this->stage()) st->on(rt::MouseEvent::MOUSE_UP, this, &DesignList::mouseUp);
    deltaX = me->stageX;
    // Each press counts its own time, whatever an earlier release left behind.
    timer_->reset();
    timer_->start();
    list->on(rt::MouseEvent::MOUSE_MOVE, this, &DesignList::scrollMove);
    // Kept in the item clip's own coordinates: the spot that was grabbed, which scrollMove holds
    // under the pointer.
    startScrollY = list->globalToLocal({me->stageX, me->stageY}).y;
}

void DesignList::clamp(rt::MovieClip& list) {
    if (list.y() >= topY.get()) list.setY(topY.get());
    if (list.y() <= bottomY.get()) list.setY(bottomY.get());
}

void DesignList::scrollMove(rt::Event& e) {
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    auto list = items();
    if (!me || !list) return;
    double before = list->y();
    scrollMode = true;
    // Grabbed at local y 100 and moved 30 down, the pointer reads 130, so the clip moves by 30 and
    // the pointer reads 100 again.
    list->setY(list->y() + list->globalToLocal({me->stageX, me->stageY}).y - startScrollY.get());
    clamp(*list);
    // Measured after the clamp, so a drag against either end leaves no speed to coast with.
    scrollSpeed = list->y() - before;
}

// Gives the number of the item under a stage point, or 0. Hits are tried from the top down, and
// each is followed up to the item clip's direct child. Over a locked item the badge leads to de1,
// which lacks the prefix "ac", so the next hit below is tried until ac3 gives 3.
int DesignList::itemAt(double stageX, double stageY) const {
    auto* st = this->stage();
    auto list = items();
    int k = shown();
    if (!st || !list || k < 1 || k > CATEGORIES) return 0;
    const Category& c = categories()[size_t(k - 1)];
    auto under = st->getObjectsUnderPoint({stageX, stageY});
    for (auto it = under.rbegin(); it != under.rend(); ++it) {
        for (rt::DisplayObject* o = it->get(); o && o != list.get(); o = o->parent()) {
            if (o->parent() != list.get()) continue;
            const std::string& name = o->name();
            if (name.rfind(c.item, 0) != 0) break;  // an overlay or other art: look further down
            int n = numberAfter(name, 2);
            return n >= 1 && n <= c.items ? n : 0;
        }
    }
    return 0;
}

void DesignList::mouseUp(rt::Event& e) {
    auto* me = dynamic_cast<rt::MouseEvent*>(&e);
    auto list = items();
    if (auto* st = this->stage()) st->off(rt::MouseEvent::MOUSE_UP, this, &DesignList::mouseUp);
    if (list) list->off(rt::MouseEvent::MOUSE_MOVE, this, &DesignList::scrollMove);
    timer_->stop();
    // The count must be read before the reset below clears it. A tap is short and ends less than
    // 10 from its start, measured across the list.
    bool tap = me && timer_->currentCount() < TAP_TICKS && std::abs(me->stageX - deltaX.get()) < 10;
    timer_->reset();
    if (!tap) {
        // Lets moveGallery1 take over with the speed of the last move.
        scrollMode = false;
        return;
    }
    int n = itemAt(me->stageX, me->stageY);
    if (n == 0) return;  // not over an item of the shown category
    id = n;
    frame_var = shown();
    // Items 1 and 2 are free; the others go past the category's lock first.
    if (n >= 3) {
        ad_panel_dip();
        return;
    }
    applay_func();
    showButton();
}

// Coasts one step each frame while no drag holds the list. A step is at most maxSpeed, and speeds
// above that fall by 20 instead of 10: from 115 the list moves 100, then 95, then 85. The max and
// min stop the speed at 0 so that it never turns the list back.
void DesignList::moveGallery1() {
    auto list = items();
    if (!list || scrollMode.get()) return;
    double speed = scrollSpeed.get();
    double dec = 10;
    if (std::abs(speed) > maxSpeed.get()) {
        dec = 20;
        list->setY(list->y() + (speed > 0 ? maxSpeed.get() : -maxSpeed.get()));
    } else {
        list->setY(list->y() + speed);
    }
    clamp(*list);
    if (speed > 0)
        scrollSpeed = std::max(0.0, speed - dec);
    else if (speed < 0)
        scrollSpeed = std::min(0.0, speed + dec);
}

void DesignList::onButtonClick(rt::Event& e) {
    int k = 0;
    for (auto* o = dynamic_cast<rt::DisplayObject*>(e.target()); o && !k; o = o->parent()) {
        const std::string& name = o->name();
        // Any third character is taken here; the range check below turns away what is no category.
        if (name.size() == 3 && name.rfind("ec", 0) == 0) k = name[2] - '0';
    }
    auto list = items();
    if (k < 1 || k > CATEGORIES || !list || k == shown()) return;
    // The frame changes first, because ad_call_aftr1 works on the category then on show.
    list->gotoAndStop(k);
    bottomY = categories()[size_t(k - 1)].bottomY;
    list->setY(TOP_Y);
    scrollSpeed = 0;
    ad_call_aftr1();
}

rt::Ref<AdMobAsV3> DesignList::adverts() const {
    Main* r = rootOf(*this);
    return r ? r->adMob.get() : nullptr;
}

bool DesignList::advertsSupported() const {
    auto ads = adverts();
    return ads && ads->isSupported();
}

// With adverts at hand and the category locked, the stage clip's common_call takes over and
// nothing is put on yet. Otherwise the item goes straight on through rewardCheck3, so without
// adverts a lock holds nothing back.
void DesignList::ad_panel_dip() {
    int k = frame_var.get();
    bool locked = k >= 1 && k <= CATEGORIES && !game3_design[k].get();
    if (advertsSupported() && locked) {
        if (auto stage = stageClip(*this); stage && stage->hasCallable("common_call")) {
            stage->call("common_call");
            return;
        }
    }
    rewardCheck3();
}

// Tests the lock again, since it can also be called by name. The sound is off while the advert
// runs.
void DesignList::rewardCheck3() {
    int k = frame_var.get();
    bool locked = k >= 1 && k <= CATEGORIES && !game3_design[k].get();
    if (advertsSupported() && locked) {
        Main* r = rootOf(*this);
        if (r) r->activateSound(false);
        rewardAd_.rewarded(adverts(), [this](const AdvertOutcome& outcome) { rewardCall2(outcome); });
        return;
    }
    ad_call_aftr_apply1();
}

void DesignList::rewardCall2(const AdvertOutcome& outcome) {
    auto keep = self();
    Main* r = rootOf(*this);
    // Comes before the outcome is looked at, so the sound returns after an advert without a reward
    // too.
    if (r) r->activateSound(true);
    if (!outcome.rewarded()) return;
    int k = frame_var.get();
    if (k < 1 || k > CATEGORIES) return;
    // One reward opens the whole category, not just the tapped item.
    game3_design[k] = true;
    if (auto log2 = r ? r->get("sharedobj").as<rt::SharedObject>() : nullptr)
        log2->data().set(unlockKey(k), true);  // written when the app closes
    ad_call_aftr_apply1();
}

void DesignList::ad_call_aftr_apply1() {
    ad_call_aftr1();
    showButton();
    applay_func();
}

void DesignList::applay_func() {
    int k = shown();
    auto f = figure();
    auto layer = f ? rt::child<rt::MovieClip>(f, "c" + std::to_string(k)) : nullptr;
    int n = id.get();
    // The last frame is the bare layer and no design, so it is refused along with numbers out of
    // range.
    if (!layer || n < 1 || n >= layer->totalFrames()) return;
    layer->gotoAndStop(n);
}

void DesignList::showButton() {
    if (auto stage = stageClip(*this))
        if (auto show = rt::child(stage, "btnShow")) show->setVisible(true);
}

// Draws its own card from its instance name: the first letter picks the kind and the digits from
// the third character on the design, so "bc7" is hat 7.
void DesignItem::afterConstruct() {
    rt::MovieClip::afterConstruct();
    const std::string& n = name();
    int design = numberAfter(n, 2);
    char kind = n.empty() ? 'a' : n[0];
    auto& g = graphics();
    g.lineStyle(3, 0x6a1b9a);
    g.beginFill(0xfff8e1);
    g.drawRoundRect(-80, -75, 160, 150, 24);
    g.endFill();
    // The design as the figure's layer shows it.
    OutfitKind k = kind == 'a'   ? OutfitKind::SaddleCloth
                   : kind == 'b' ? OutfitKind::Hat
                   : kind == 'c' ? OutfitKind::Bridle
                                 : OutfitKind::LegWraps;
    drawOutfitPicture(g, k, design, 124, 110);
}

void DesignTab::afterConstruct() {
    rt::MovieClip::afterConstruct();
    const std::string& symbolName = symbol() ? symbol()->name : std::string();
    // The tab's number comes from its symbol's name and is cast to OutfitKind below, so the enum's
    // values must keep the order of the tabs.
    int k = numberAfter(symbolName, SYMBOL_PREFIX.size());
    if (k < 1 || k > TABS) return;
    auto icon = rt::make<rt::Shape>();
    icon->setName("icon");
    // Each tab in a colour of its own: the designs k, k + 4, ... share it.
    drawOutfitPicture(icon->graphics(), OutfitKind(k), 20 + 2 * k, 46, 38);
    addChild(icon);
}

void SlotPanel::afterConstruct() {
    rt::MovieClip::afterConstruct();
    // Hidden from the start, so the panel shows only once something opens it.
    setVisible(false);
    if (auto txt = rt::child<rt::TextField>(this, "txt"))
        LocalizationGAMETITLE::INS()->locText(txt, "IDS_TR_CHOOSE_A_SLOT", 3, true, "caseUp", true);
}

}  // namespace game
