/*
 * Keeps a container's ordered child list and each child's raw parent_ pointer in step. Additions
 * end in insertChild, which takes the child from its old parent through detach, places it and then
 * dispatches the added events; removals end in detach, which dispatches first and unlinks
 * afterwards. Handlers run in the middle of both and can rearrange the tree, so parent_ is tested
 * again before the work goes on. Reordering edits children_ directly and sends no events.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>

#include "runtime/display/Stage.h"

namespace rt {

namespace {
void subtree(const Ref<DisplayObject>& o, std::vector<Ref<DisplayObject>>& out) {
    out.push_back(o);
    if (auto* c = dynamic_cast<DisplayObjectContainer*>(o.get()))
        for (auto& k : c->children()) subtree(k, out);
}

// The object first, then its descendants in display order; a handler may take some of them off
// the stage meanwhile, and those hear nothing more.
void sendToSubtree(const Ref<DisplayObject>& root, const std::string& type) {
    // The list is complete before the first event goes out, and its Refs keep the objects alive
    // while handlers edit the child lists. A child added by a handler is not in it, but
    // insertChild sends that one its own events.
    std::vector<Ref<DisplayObject>> all;
    subtree(root, all);
    for (auto& o : all)
        if (o->onStage()) o->dispatchEvent(Event(type));
}

[[noreturn]] void outOfRange() { throw RangeError("The supplied index is out of bounds."); }
// Being noreturn lets getChildIndex and removeChild end on this call without a return value.
[[noreturn]] void notAChild() { throw ArgumentError("The supplied DisplayObject must be a child of the caller."); }
}  // namespace

// parent_ is a raw pointer, so it is cleared here; otherwise a surviving child would walk up into
// freed memory. No removal events are sent.
DisplayObjectContainer::~DisplayObjectContainer() {
    // Children that code still holds outlive their parent.
    for (auto& c : children_)
        if (c->parent_ == this) c->parent_ = nullptr;
}

Ref<DisplayObject> DisplayObjectContainer::addChild(const Ref<DisplayObject>& child) {
    insertChild(child, numChildren());
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::addChildAt(const Ref<DisplayObject>& child, int index) {
    if (index < 0 || index > numChildren()) outOfRange();
    insertChild(child, index);
    return child;
}

void DisplayObjectContainer::insertChild(const Ref<DisplayObject>& child, int index) {
    if (!child) throw TypeError("Parameter child must be non-null.");
    // Adding an ancestor would close a loop of parent_ links, and walks up the tree such as
    // contains would then never end.
    if (child.get() == this || (child->kind_ & kStage) ||
        ((child->kind_ & kContainer) && static_cast<DisplayObjectContainer*>(child.get())->contains(this)))
        throw ArgumentError("An object cannot be added as a child of itself or one of its children.");
    Ref<DisplayObject> hold = child;
    // A handler of the removal may place the child anywhere; take it from wherever it ends up.
    for (int guard = 0; child->parent_ && child->parent_ != this && guard < 8; ++guard) {
        // One pass is usual, since detach leaves parent_ null. Another follows only when a handler
        // has put the child into a different container meanwhile.
        DisplayObjectContainer* old = child->parent_;
        old->detach(child);
    }
    if (child->parent_ && child->parent_ != this) return;  // handlers keep moving it: leave it where it is
    if (child->parent_ == this) {
        // Already a child here: it is lifted out without removal events, though the added events
        // below still go out.
        children_.erase(std::find(children_.begin(), children_.end(), child));
    } else {
        child->parent_ = this;
    }
    // Lifting the child out shortens the list, and removal handlers may have changed it too. With
    // children A, B, C, addChild(A) asks for index 3; two are left, so it becomes 2 and A lands on
    // top.
    index = std::clamp(index, 0, numChildren());
    children_.insert(children_.begin() + index, child);
    markBoundsDirty();
    ++renderVersion_;
    childAdded(child.get());
    child->dispatchEvent(Event(Event::ADDED, true));
    if (child->parent_ == this && onStage()) sendToSubtree(child, Event::ADDED_TO_STAGE);
}

void DisplayObjectContainer::detach(const Ref<DisplayObject>& child) {
    Ref<DisplayObject> hold = child;
    // The events go out while the child is still in place.
    child->dispatchEvent(Event(Event::REMOVED, true));
    // A handler has already removed or moved the child. Going on would make find return end(),
    // which must not be passed to erase.
    if (child->parent_ != this) return;
    if (onStage()) sendToSubtree(child, Event::REMOVED_FROM_STAGE);
    if (child->parent_ != this) return;
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->parent_ = nullptr;
    markBoundsDirty();
    ++renderVersion_;
    childRemoved(child.get());
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(const Ref<DisplayObject>& child) {
    if (!child) throw TypeError("Parameter child must be non-null.");
    if (child->parent_ != this) notAChild();
    detach(child);
    return child;
}

Ref<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    if (!child) throw TypeError("Parameter child must be non-null.");
    // The matching Ref is copied for the call, because detach erases from children_ and a
    // reference into that list would not survive it.
    for (auto& c : children_)
        if (c.get() == child) return removeChild(Ref<DisplayObject>(c));
    notAChild();
}

Ref<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) outOfRange();
    Ref<DisplayObject> child = children_[index];
    detach(child);
    return child;
}

void DisplayObjectContainer::removeChildren(int begin, int end) {
    int n = numChildren();
    // The default end means "through the last child", and on an empty container it does nothing.
    // An explicit end is inclusive: of five children, begin 1 and end 3 remove three and leave the
    // first and last.
    if (end == 0x7fffffff) {
        if (n == 0) return;
        end = n - 1;
    }
    if (begin < 0 || begin >= n || end < begin || end >= n) outOfRange();
    // Taken first: handlers of the removals may reorder the rest.
    std::vector<Ref<DisplayObject>> gone(children_.begin() + begin, children_.begin() + end + 1);
    for (auto& c : gone)
        if (c->parent_ == this) detach(c);
}

Ref<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) outOfRange();
    return children_[index];
}

Ref<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name() == name) return c;
    return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return int(i);
    notAChild();
}

void DisplayObjectContainer::setChildIndex(const Ref<DisplayObject>& child, int index) {
    if (!child) throw TypeError("Parameter child must be non-null.");
    int from = getChildIndex(child.get());
    if (index < 0 || index >= numChildren()) outOfRange();
    if (from == index) return;
    Ref<DisplayObject> hold = child;
    // The index is the child's final position, counted after it is lifted out: moving A to 2 in A,
    // B, C, D gives B, C, A, D. The copy in hold matters because child may refer to the very slot
    // being erased.
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + index, hold);
    ++renderVersion_;
}

void DisplayObjectContainer::swapChildren(const Ref<DisplayObject>& a, const Ref<DisplayObject>& b) {
    if (!a || !b) throw TypeError("Parameter child must be non-null.");
    swapChildrenAt(getChildIndex(a.get()), getChildIndex(b.get()));
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || a >= numChildren() || b < 0 || b >= numChildren()) outOfRange();
    std::swap(children_[a], children_[b]);
    ++renderVersion_;
}

// Climbs from obj instead of searching downwards, so the cost is the depth of obj; null gives
// false.
bool DisplayObjectContainer::contains(const DisplayObject* obj) const {
    for (const DisplayObject* o = obj; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

std::vector<Ref<DisplayObject>> DisplayObjectContainer::getObjectsUnderPoint(Point stagePoint) const {
    std::vector<Ref<DisplayObject>> out;
    if (!std::isfinite(stagePoint.x) || !std::isfinite(stagePoint.y)) return out;
    Point local = concatenatedMatrix().inverted().transform(stagePoint);
    collectUnder(*this, local, stagePoint, out);
    return out;
}

bool DisplayObjectContainer::getProperty(const std::string& p, Value& out) const {
    if (p == "mouseChildren") out = mouseChildren_;
    else if (p == "tabChildren") out = tabChildren;
    else if (p == "numChildren") out = numChildren();
    else return InteractiveObject::getProperty(p, out);
    return true;
}

// The child count follows from the list, so writing it is refused with false, while unknown names
// go on to the base class.
bool DisplayObjectContainer::setProperty(const std::string& p, const Value& v) {
    if (p == "mouseChildren") mouseChildren_ = v.toBool();
    else if (p == "tabChildren") tabChildren = v.toBool();
    else if (p == "numChildren") return false;
    else return InteractiveObject::setProperty(p, v);
    return true;
}

}  // namespace rt
