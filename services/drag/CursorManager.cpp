/*
 * Switches between a tool clip and the system pointer as the mouse enters and leaves registered
 * buttons. Entering hides the clip and shows the pointer, leaving does the reverse, and without a
 * hands item neither does anything. The static and dynamic sets run through the same code and
 * differ in their listener keys. Entries hold weak references plus a raw address for comparison.
 */
#include "services/drag/CursorManager.h"

#include <algorithm>

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"

namespace game {

namespace {
// Separate prefixes let a button be in both sets: taking it out of one leaves the other's
// listeners in place. 0 is kStatic.
const char* prefix(int s) {
    return s == 0 ? "CursorManager.static:" : "CursorManager.dynamic:";
}
}  // namespace

CursorManager& CursorManager::getInstance() {
    return rt::Runtime::current().state<CursorManager>();
}

bool CursorManager::has(Set s, const rt::DisplayObject* button) const {
    for (auto& e : set(s))
        if (e.raw == button && !e.button.expired()) return true;
    return false;
}
bool CursorManager::hasStatic(const rt::DisplayObject* button) const {
    return has(kStatic, button);
}
bool CursorManager::hasDynamic(const rt::DisplayObject* button) const {
    return has(kDynamic, button);
}

void CursorManager::add(Set s, const rt::Ref<rt::DisplayObject>& button) {
    if (!button) return;
    auto& list = set(s);
    // Buttons that died leave their slots behind; an address may come back.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Entry& e) { return e.button.expired(); }),
               list.end());
    if (has(s, button.get())) return;
    list.push_back({button, button.get()});
    std::string p = prefix(s);
    // Captured raw, so that the button's own listener does not keep the button alive.
    rt::DisplayObject* raw = button.get();
    button->addEventListener(
        rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(p + "over", this), [this](rt::Event&) { over(); },
        false, 0, true);
    button->addEventListener(
        rt::MouseEvent::ROLL_OUT, rt::ListenerId::keyed(p + "out", this), [this](rt::Event&) { out(); },
        false, 0, true);
    button->addEventListener(
        rt::Event::REMOVED_FROM_STAGE, rt::ListenerId::keyed(p + "removed", this),
        [this, raw](rt::Event& e) {
            if (e.target() != raw) return;  // a child of the button left
            // Either set's listener clears both sets; for a set that lacks the button, remove()
            // finds nothing and returns.
            remove(kStatic, raw);
            remove(kDynamic, raw);
        },
        false, 0, true);
}

void CursorManager::unlisten(Set s, rt::DisplayObject& button) {
    std::string p = prefix(s);
    button.removeEventListener(rt::MouseEvent::ROLL_OVER, rt::ListenerId::keyed(p + "over", this));
    button.removeEventListener(rt::MouseEvent::ROLL_OUT, rt::ListenerId::keyed(p + "out", this));
    button.removeEventListener(rt::Event::REMOVED_FROM_STAGE, rt::ListenerId::keyed(p + "removed", this));
}

void CursorManager::remove(Set s, const rt::DisplayObject* button) {
    auto& list = set(s);
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->raw != button) continue;
        // A button that has died has no listeners left to take off, but its slot still goes.
        if (auto b = it->button.lock()) unlisten(s, *b);
        list.erase(it);
        // The erase invalidates the iterator, and add() keeps a button from being listed twice, so
        // the search ends here.
        return;
    }
}

void CursorManager::clear(Set s) {
    // The entries are moved out first, so the set is already empty while the listeners come off.
    auto list = std::move(set(s));
    set(s).clear();
    for (auto& e : list)
        if (auto b = e.button.lock()) unlisten(s, *b);
}

void CursorManager::addStatic(const rt::Ref<rt::DisplayObject>& button) {
    add(kStatic, button);
}
void CursorManager::addDynamic(const rt::Ref<rt::DisplayObject>& button) {
    add(kDynamic, button);
}
void CursorManager::removeStatic(const rt::Ref<rt::DisplayObject>& button) {
    remove(kStatic, button.get());
}
void CursorManager::removeDynamic(const rt::Ref<rt::DisplayObject>& button) {
    remove(kDynamic, button.get());
}
void CursorManager::clearAllStatic() {
    clear(kStatic);
}
void CursorManager::clearAllDynamic() {
    clear(kDynamic);
}

void CursorManager::addHandsItem(const rt::Ref<rt::DisplayObject>& item) {
    m_handsItem = item;
    // Without an item over() and out() return early, so a pointer hidden by out() would stay
    // hidden if it were not shown here.
    if (!item) rt::Mouse::show();
}

void CursorManager::over() {
    if (!m_handsItem) return;
    m_handsItem->setVisible(false);
    rt::Mouse::show();
}

void CursorManager::out() {
    if (!m_handsItem) return;
    m_handsItem->setVisible(true);
    rt::Mouse::hide();
}

}  // namespace game
