// Copies of how a branch of the display tree draws, for drawings made later (see drawingCopy in
// DisplayObject.h).
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/core/Runtime.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"

namespace rt {

struct DisplayObject::Copier {
    explicit Copier(const std::function<bool(const DisplayObject&)>& r) : refuse(r) {}
    const std::function<bool(const DisplayObject&)>& refuse;
    // What the copy holds: the top of the copied parents, and copies of masks outside the branch.
    struct Held {
        std::vector<Ref<DisplayObject>> roots;
    };
    std::shared_ptr<Held> held = std::make_shared<Held>();
    std::unordered_map<const DisplayObject*, Ref<DisplayObject>> made;  // originals to their copies
    std::vector<std::pair<DisplayObject*, const DisplayObject*>> masked;  // a copy and its original's mask
    bool failed = false;

    // Only what the matrix is made of, exactly: a matrix made again from the same values is the
    // same to the bit.
    static void copyTransform(const DisplayObject& from, DisplayObject& to) {
        to.x_ = from.x_, to.y_ = from.y_, to.scaleX_ = from.scaleX_, to.scaleY_ = from.scaleY_;
        to.rotation_ = from.rotation_;
        to.explicitMatrix_ = from.explicitMatrix_;
        to.matrixDirty_ = true;
    }

    static void copyLook(const DisplayObject& from, DisplayObject& to) {
        copyTransform(from, to);
        to.alpha_ = from.alpha_;
        to.visible_ = from.visible_;
        to.cacheAsBitmap_ = from.cacheAsBitmap_;
        to.colorTransform_ = from.colorTransform_;
        to.blendMode_ = from.blendMode_;
        to.filters_.clear();
        for (auto& f : from.filters_) {
            auto c = f->clone();  // a filter changed in place later does not reach the copy
            if (auto* d = dynamic_cast<DisplacementMapFilter*>(c.get()); d && d->mapBitmap)
                d->mapBitmap = d->mapBitmap->keptAsItIs();
            to.filters_.push_back(std::move(c));
        }
        // A mask of something outside the branch is not drawn in it either.
        to.maskOwners_ = from.maskOwners_;
    }

    static void adopt(DisplayObjectContainer& parent, const Ref<DisplayObject>& child) {
        parent.children_.push_back(child);
        child->parent_ = &parent;
    }

    // A bare container in the place of each of o's parents, the topmost held; o's copy goes
    // into the last of them.
    DisplayObjectContainer* copyParents(const DisplayObject& o) {
        std::vector<const DisplayObject*> chain;
        for (const DisplayObject* p = o.parent_; p; p = p->parent_) chain.push_back(p);
        DisplayObjectContainer* under = nullptr;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            auto p = make<Sprite>();
            copyTransform(**it, *p);
            if (under)
                adopt(*under, p);
            else
                held->roots.push_back(p);
            under = p.get();
        }
        return under;
    }

    // o and everything below it; withMasks: masks are copied too (not inside a mask, which
    // draws only its coverage).
    Ref<DisplayObject> copy(const DisplayObject& o, bool withMasks) {
        if (refuse && refuse(o)) {
            failed = true;
            return nullptr;
        }
        Ref<DisplayObject> c = o.contentCopy();
        if (!c) c = o.isContainer() ? Ref<DisplayObject>(make<Sprite>()) : Ref<DisplayObject>(make<Shape>());
        if (o.isContainer() && !c->isContainer()) {  // children it could not hold
            failed = true;
            return nullptr;
        }
        copyLook(o, *c);
        made.emplace(&o, c);
        if (withMasks)
            if (auto* m = o.mask()) masked.emplace_back(c.get(), m);
        if (o.isContainer()) {
            auto& to = static_cast<DisplayObjectContainer&>(*c);
            const auto& kids = static_cast<const DisplayObjectContainer&>(o).children_;
            to.children_.reserve(kids.size());
            for (auto& ch : kids) {
                auto cc = copy(*ch, withMasks);
                if (failed) return nullptr;
                adopt(to, cc);
            }
        }
        return c;
    }

    // Each mask as its object's copy sees it: the copy of one in the branch, or a copy of one
    // outside it under copies of its own parents.
    void linkMasks() {
        for (auto& [object, mask] : masked) {
            auto it = made.find(mask);
            if (it == made.end()) {
                auto* under = copyParents(*mask);
                auto c = copy(*mask, false);
                if (failed) return;
                if (under)
                    adopt(*under, c);
                else
                    held->roots.push_back(c);
                it = made.find(mask);
            }
            object->mask_ = it->second;  // owners counted as the originals count them
        }
    }
};

Ref<DisplayObject> Shape::contentCopy() const {
    auto c = make<Shape>();
    if (!graphics_.empty()) c->graphics() = graphics_;
    return c;
}

Ref<DisplayObject> Sprite::contentCopy() const {
    auto c = make<Sprite>();
    if (!graphics_.empty()) c->graphics() = graphics_;
    return c;
}

Ref<DisplayObject> Bitmap::contentCopy() const {
    return make<Bitmap>(data_ ? data_->keptAsItIs() : nullptr, pixelSnapping, smoothing);
}

std::shared_ptr<const DisplayObject> DisplayObject::drawingCopy(
    const std::function<bool(const DisplayObject&)>& refuse) const {
    Copier c(refuse);
    auto* under = c.copyParents(*this);
    auto self = c.copy(*this, true);
    if (c.failed) return nullptr;
    if (under)
        Copier::adopt(*under, self);
    else
        c.held->roots.push_back(self);
    c.linkMasks();
    if (c.failed) return nullptr;
    return std::shared_ptr<const DisplayObject>(c.held, self.get());
}

}  // namespace rt
