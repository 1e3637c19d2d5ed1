#pragma once
// DisplayObjectContainer: an interactive object with children in display order, the last on top.
// need<T>() and child<T>() find a child by instance name.
#include <vector>

#include "runtime/display/InteractiveObject.h"

namespace rt {

class DisplayObjectContainer : public InteractiveObject {
public:
    DisplayObjectContainer() { kind_ |= kContainer; }
    ~DisplayObjectContainer() override;

    Ref<DisplayObject> addChild(const Ref<DisplayObject>& child);
    Ref<DisplayObject> addChildAt(const Ref<DisplayObject>& child, int index);  // RangeError past the end
    Ref<DisplayObject> removeChild(const Ref<DisplayObject>& child);  // ArgumentError when not a child
    Ref<DisplayObject> removeChild(DisplayObject* child);
    Ref<DisplayObject> removeChildAt(int index);
    void removeChildren(int begin = 0, int end = 0x7fffffff);
    Ref<DisplayObject> getChildAt(int index) const;  // RangeError out of range
    Ref<DisplayObject> getChildByName(const std::string& name) const;  // null when none
    int getChildIndex(const DisplayObject* child) const;  // ArgumentError when not a child
    void setChildIndex(const Ref<DisplayObject>& child, int index);
    void swapChildren(const Ref<DisplayObject>& a, const Ref<DisplayObject>& b);
    void swapChildrenAt(int a, int b);
    bool contains(const DisplayObject* obj) const;  // itself or a descendant
    int numChildren() const { return int(children_.size()); }
    const std::vector<Ref<DisplayObject>>& children() const { return children_; }

    bool mouseChildren() const { return mouseChildren_; }
    void setMouseChildren(bool v) { mouseChildren_ = v; }
    bool tabChildren = true;

    // Every drawn object under a stage point, bottom first (the topmost last).
    std::vector<Ref<DisplayObject>> getObjectsUnderPoint(Point stagePoint) const;

    bool getProperty(const std::string& prop, Value& out) const override;
    bool setProperty(const std::string& prop, const Value& v) override;

protected:
    // Timeline children are inserted by depth; code places them itself.
    void insertChild(const Ref<DisplayObject>& child, int index);
    // Called after a child joined or left (timelines keep their own records).
    virtual void childAdded(DisplayObject*) {}
    virtual void childRemoved(DisplayObject*) {}

private:
    friend class Stage;
    friend class DisplayObject;
    void detach(const Ref<DisplayObject>& child);  // with REMOVED and REMOVED_FROM_STAGE
    std::vector<Ref<DisplayObject>> children_;
    bool mouseChildren_ = true;
};

}  // namespace rt

namespace rt {
template <class T>
Ref<T> child(const DisplayObject* parent, const std::string& name) {
    auto* c = dynamic_cast<const DisplayObjectContainer*>(parent);
    if (!c) return nullptr;
    return std::dynamic_pointer_cast<T>(c->getChildByName(name));
}
template <class T>
Ref<T> need(const DisplayObject* parent, const std::string& name) {
    if (!parent) throw TypeError("Cannot access child \"" + name + "\" of a null object reference");
    auto* c = dynamic_cast<const DisplayObjectContainer*>(parent);
    auto found = c ? c->getChildByName(name) : nullptr;
    if (!found) throw TypeError("\"" + parent->name() + "\" has no child \"" + name + "\"");
    auto typed = std::dynamic_pointer_cast<T>(found);
    if (!typed) throw TypeError("child \"" + name + "\" of \"" + parent->name() + "\" is a " + found->className());
    return typed;
}
}  // namespace rt
