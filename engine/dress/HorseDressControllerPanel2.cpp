/*
 * Drives the dress panel as a loop between the category page and the item pages. A category button
 * calls openCategory, playStep shrinks the panel, changes the page at zero size and grows it back,
 * and setItemPage wires the page buttons and has refreshPanel wire the items. A chosen item,
 * clicked or dropped, leaves as a ParamEvent; the panel itself stores nothing in DataVo and only
 * reads it to hide what is worn. Page changes drop the old listeners before wiring new ones, and
 * at most one drag helper is held in m_drag.
 */
#include "engine/dress/HorseDressControllerPanel2.h"

#include <cstdlib>

#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/tween/Tween.h"
#include "services/drag/DragManager.h"
#include "services/events/ParamEvent.h"
#include "services/sound/MusicController.h"
#include "services/sound/MusicNameDefined.h"
#include "services/store/DataVo.h"

namespace game {

namespace {
const char* kKey = "HorseDressControllerPanel2";

// The same name and owner give the same id, so endDrag can remove by key what startDrag added. The
// owner keeps the ids of two panels apart.
rt::ListenerId key(const char* what, const rt::Object* owner) {
    return rt::ListenerId::keyed(std::string(kKey) + "." + what, owner);
}

// "p1_26": part "p1", index 26; false for any other name.
bool itemName(const std::string& name, std::string& part, int& index) {
    size_t cut = name.find('_');
    // The leading "p" guarantees that part has at least one character, which the later
    // part.substr(1) calls rely on. A bare category name such as "p1" fails here because it has no
    // underscore.
    if (name.empty() || name[0] != 'p' || cut == std::string::npos || cut + 1 >= name.size()) return false;
    char* end = nullptr;
    long n = std::strtol(name.c_str() + cut + 1, &end, 10);
    // The whole tail has to be a number: "p1_26" gives 26, while "p1_2b" stops at the "b" and
    // "p1_0" is below 1, so both are refused.
    if (*end != '\0' || n < 1 || n > 100000) return false;
    part = name.substr(0, cut);
    index = int(n);
    return true;
}

void handCursor(const rt::Ref<rt::DisplayObject>& o) {
    if (auto s = std::dynamic_pointer_cast<rt::Sprite>(o)) {
        s->buttonMode = true;
        s->useHandCursor = true;
    }
    if (auto c = std::dynamic_pointer_cast<rt::MovieClip>(o)) c->setMouseChildren(false);
}
}  // namespace

HorseDressControllerPanel2::HorseDressControllerPanel2() = default;

HorseDressControllerPanel2::~HorseDressControllerPanel2() {
    // The clean-up works on runtime objects, so it is left out when the panel outlives the
    // runtime.
    if (rt::Runtime::exists()) dispose();
}

void HorseDressControllerPanel2::setPet(const rt::Ref<rt::DisplayObjectContainer>&,
                                        const rt::Ref<rt::DisplayObject>&) {
    setCategoryPage();
}

rt::Ref<rt::MovieClip> HorseDressControllerPanel2::stepMC() const {
    return rt::child<rt::MovieClip>(this, "stepMC");
}

void HorseDressControllerPanel2::setCategoryPage() {
    gotoAndStop(1);
    for (int n = 1; n <= 3; ++n) {
        auto btn = rt::child(this, "p" + std::to_string(n));
        if (!btn) continue;
        handCursor(btn);
        auto hover = rt::make<ElasticBtnHelps>();
        hover->setData(btn);
        m_hover.push_back(hover);
        m_eventMap.addListener(btn, rt::MouseEvent::CLICK, key("category", this),
                               [this, n](rt::Event&) { openCategory(n); });
        // Sliding onto a category with the button held opens it like a click, so a press that
        // began elsewhere also works.
        m_eventMap.addListener(btn, rt::MouseEvent::ROLL_OVER, key("categoryOver", this),
                               [this, n](rt::Event& e) {
                                   auto* me = dynamic_cast<rt::MouseEvent*>(&e);
                                   if (me && me->buttonDown) openCategory(n);
                               });
    }
}

void HorseDressControllerPanel2::openCategory(int category) {
    // The listeners go before the flip starts, so a second click during the animation cannot open
    // another category.
    m_eventMap.removeAllListener();
    // Frame 1 is the category page, so category 1 opens frame 2 and category 3 opens frame 4.
    playStep(category + 1);
}

void HorseDressControllerPanel2::playStep(int index) {
    if (currentFrame() == index) return;
    auto me = self<rt::DisplayObject>();
    if (!me) return;
    rt::TweenOptions out;
    out.ease = rt::Eases::elasticIn();
    // Capturing me keeps the panel alive until the tween ends, which keeps the raw this valid. The
    // page changes here, while the scale is 0 and the swap cannot be seen.
    out.onComplete = [this, index, me] {
        rt::TweenOptions in;
        in.ease = rt::Eases::elasticOut();
        rt::Tween::to(me, 0.5, {{"scaleX", 1}, {"scaleY", 1}}, std::move(in));
        if (index == 1)
            setCategoryPage();
        else
            setItemPage(index);
    };
    rt::Tween::to(me, 0.5, {{"scaleX", 0}, {"scaleY", 0}}, std::move(out));
}

void HorseDressControllerPanel2::setItemPage(int index) {
    // playStep is public and can lead here without openCategory, so the old page's listeners are
    // removed here as well.
    m_eventMap.removeAllListener();
    gotoAndStop(index);
    for (const char* name : {"btnUp", "btnDown", "btnClose"}) {
        auto btn = rt::child(this, name);
        if (!btn) continue;
        handCursor(btn);
        std::string which = name;
        m_eventMap.addListener(btn, rt::MouseEvent::CLICK, key("page", this), [this, which](rt::Event&) {
            if (which == "btnClose")
                close();
            else
                changePage(which == "btnUp");
        });
    }
    if (auto pages = stepMC()) pages->gotoAndStop(1);
    refreshPanel();
}

void HorseDressControllerPanel2::changePage(bool up) {
    // A running drag belongs to an item of the page being left, so it ends first.
    endDrag();
    auto pages = stepMC();
    if (!pages) return;
    int total = pages->totalFrames(), at = pages->currentFrame();
    // Paging wraps at both ends: with 4 pages, up from page 1 shows page 4 and down from page 4
    // shows page 1.
    int next = up ? (at <= 1 ? total : at - 1) : (at >= total ? 1 : at + 1);
    pages->gotoAndStop(next);
    refreshPanel();
}

void HorseDressControllerPanel2::close() {
    // Has to come before the flip: it silences the item page while it shrinks and clears m_hover,
    // which setCategoryPage fills again.
    dispose();
    playStep(1);
}

void HorseDressControllerPanel2::refreshPanel() {
    auto pages = stepMC();
    if (!pages) return;
    for (int i = 0; i < pages->numChildren(); ++i) {
        auto item = std::dynamic_pointer_cast<rt::MovieClip>(pages->getChildAt(i));
        std::string part;
        int index = 0;
        if (!item || !itemName(item->name(), part, index)) continue;
        // An item already on the horse is hidden: if DataVo holds 26 for "p1", then "p1_26"
        // disappears and the other p1 items stay visible.
        auto worn = DataVo::data().find(part);
        item->setVisible(!(worn != DataVo::data().end() && worn->second == index));
        handCursor(item);
        if (part == "p4") rt::absorb([&] { item->gotoAndStop(DataVo::petNo()); });
        // The listener holds a raw pointer because an owning one could keep the item alive through
        // its own listener. An owning reference is taken only when the event arrives.
        rt::MovieClip* raw = item.get();
        m_eventMap.addListener(
            item, rt::MouseEvent::MOUSE_DOWN, key("itemDown", this), [this, raw, part, index](rt::Event&) {
                if (auto it = std::dynamic_pointer_cast<rt::MovieClip>(raw->self<rt::DisplayObject>()))
                    startDrag(it, part, index);
            });
        m_eventMap.addListener(
            item, rt::MouseEvent::ROLL_OVER, key("itemOver", this), [this, raw, part, index](rt::Event& e) {
                auto* me = dynamic_cast<rt::MouseEvent*>(&e);
                // A held button that slides onto an item picks it up, unless another drag is
                // already running.
                if (!me || !me->buttonDown || DragManager::isDraging()) return;
                if (auto it = std::dynamic_pointer_cast<rt::MovieClip>(raw->self<rt::DisplayObject>()))
                    startDrag(it, part, index);
            });
        m_eventMap.addListener(item, rt::MouseEvent::CLICK, key("itemClick", this),
                               [this, part, index](rt::Event&) { select(part, index); });
        item->setFilters({});
        // Item "p1_26" has its lock under the name "lock1_26" in the same stepMC; it is hidden, so
        // the item shows as available.
        if (auto lock = rt::child(pages, "lock" + part.substr(1) + "_" + std::to_string(index)))
            lock->setVisible(false);
    }
}

void HorseDressControllerPanel2::select(const std::string& part, int index) {
    // The event goes out first, so a listener that stores the choice in DataVo has done so before
    // refreshPanel reads what is worn.
    ParamEvent e(ParamEvent::PARAM_EVENT, index, part);
    dispatchEvent(e);
    refreshPanel();
}

void HorseDressControllerPanel2::startDrag(const rt::Ref<rt::MovieClip>& item, const std::string& part,
                                           int index) {
    endDrag();
    auto container = parentRef();
    if (!container) return;
    auto pet = rt::child(container, "pet");
    m_drag = rt::make<DressItemHelp>();
    // A drop is sent on as the panel's own event with the same index and part as a click, so
    // listeners need not tell the two apart.
    m_drag->addEventListener(ParamEvent::PARAM_EVENT, key("drop", this), [this, part, index](rt::Event&) {
        ParamEvent e(ParamEvent::PARAM_EVENT, index, part);
        dispatchEvent(e);
        refreshPanel();
    });
    // A drag that ended lets go of the helper, which holds the panel's parent.
    m_drag->addEventListener(rt::Event::CHANGE, key("dropped", this), [this](rt::Event&) { m_drag.reset(); });
    m_drag->setData(container, pet, item, index, part, "Item" + part.substr(1));
    MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

void HorseDressControllerPanel2::endDrag() {
    if (!m_drag) return;
    // The local reference keeps the helper alive through dispose(). With m_drag empty and both
    // listeners off by then, nothing the helper sends while closing can reach the panel as a drop.
    auto drag = std::move(m_drag);
    m_drag.reset();
    drag->removeEventListener(ParamEvent::PARAM_EVENT, key("drop", this));
    drag->removeEventListener(rt::Event::CHANGE, key("dropped", this));
    drag->dispose();
}

void HorseDressControllerPanel2::dispose() {
    endDrag();
    m_eventMap.removeAllListener();
    for (auto& hover : m_hover) hover->dispose();
    m_hover.clear();
}

}  // namespace game
