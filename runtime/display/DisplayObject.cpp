/*
 * Keeps the state that display objects share: place on the tree, transform, mask, filters, bounds,
 * hit tests and members looked up by name. Setters store a value and mark what depends on it
 * stale. The matrix, its inverse and the extent are worked out on the next read, while
 * renderVersion_ counts changes to how an object draws. Bounds are gathered down the tree by
 * accumulate, with extent as the cached answer in an object's own coordinates. Hit tests carry a
 * point down through each child's inverse matrix, try the extent first, then masks, then the
 * content itself.
 */
#include "runtime/display/DisplayObject.h"

#include <algorithm>

#include "runtime/core/Runtime.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {
// Hairlines and edges: a point this close to the bounds still gets a shape test.
constexpr double kSlop = 0.5;

// A quarter turn also keeps boxes boxes, but its b and c are not zero, so it takes the slower walk
// in accumulate.
bool axisAligned(const Matrix& m) { return m.b == 0 && m.c == 0; }
// A rectangle of content: a line of zero width still has extent.
bool present(const Rectangle& r) { return r.width > 0 || r.height > 0; }
// The tolerance is absolute up to 1 and relative above it: 1e-9 for a scale of 0.5, 1e-6 for a
// value of 1000.
bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::max(std::abs(a), std::abs(b))); }
// The inverse for hit tests: an object squashed flat (scale 0) covers no point, so its
// inverse maps every point to nowhere (NaN fails every containment test) rather than
// to the identity that Matrix::inverted gives.
Matrix hitInverse(const Matrix& m) {
    double det = m.a * m.d - m.b * m.c;
    if (det == 0 || !std::isfinite(det)) return {NAN, NAN, NAN, NAN, NAN, NAN};
    return m.inverted();
}
}  // namespace

// --- construction

DisplayObject::DisplayObject() {
    // Objects can be built with no runtime at all; they then keep the default name and are not
    // placed.
    if (Runtime::exists()) {
        auto& stack = Runtime::current().constructStack();
        if (!stack.empty()) {
            auto& c = stack.back();
            name_ = c.name;
            // Only the object itself is placed, not what its constructor makes without rt::make.
            if (auto place = std::move(c.place)) {
                // A move need not leave its source empty. Cleared before place runs, the entry
                // cannot place a second object constructed during that call.
                c.place = nullptr;
                place(*this);
            }
        }
    }
}

// The runtime was given this raw pointer for frame events, so it has to be taken back before the
// object goes.
DisplayObject::~DisplayObject() {
    if ((listensEnter_ || listensExit_) && Runtime::exists()) {
        auto& rt = Runtime::current();
        if (listensEnter_) rt.removeFrameListener(Event::ENTER_FRAME, this);
        if (listensExit_) rt.removeFrameListener(Event::EXIT_FRAME, this);
    }
    // The mask is held weakly and may have gone first. If it lives it must lose this owner, or
    // pick would go on skipping it.
    if (auto m = mask_.lock()) --m->maskOwners_;
}

std::string DisplayObject::className() const { return symbolName_.empty() ? Object::className() : symbolName_; }

// --- tree

Ref<DisplayObjectContainer> DisplayObject::parentRef() const {
    return parent_ ? parent_->self<DisplayObjectContainer>() : nullptr;
}

// Walks to the top of the tree; an object whose topmost ancestor is not a stage gets null.
Stage* DisplayObject::stage() const {
    const DisplayObject* o = this;
    while (o->parent_) o = o->parent_;
    return (o->kind_ & kStage) ? static_cast<Stage*>(const_cast<DisplayObject*>(o)) : nullptr;
}

// With stage > main > clip, both clip and main give main. The stage is its own root, and a tree
// that is not on a stage has none.
DisplayObject* DisplayObject::root() const {
    const DisplayObject* o = this;
    if (o->kind_ & kStage) return const_cast<DisplayObject*>(o);
    while (o->parent_ && !(o->parent_->kind_ & kStage)) o = o->parent_;
    return o->parent_ ? const_cast<DisplayObject*>(o) : nullptr;
}

// Nearest parent first and the topmost last; the object itself is not included.
void DisplayObject::propagationPath(std::vector<EventDispatcher*>& out) const {
    for (DisplayObjectContainer* p = parent_; p; p = p->parent_) out.push_back(p);
}

void DisplayObject::listenersChanged(const std::string& type, bool present) {
    bool* flag = type == Event::ENTER_FRAME ? &listensEnter_ : type == Event::EXIT_FRAME ? &listensExit_ : nullptr;
    // The flag changes only together with the registration, so repeated calls register once and
    // the destructor knows what to remove.
    if (!flag || *flag == present || !Runtime::exists()) return;
    *flag = present;
    if (present)
        Runtime::current().addFrameListener(type, this);
    else
        Runtime::current().removeFrameListener(type, this);
}

// --- transform

void DisplayObject::transformChanged() {
    // The object's own extent stays good, being in its own coordinates; only the ancestors'
    // extents depend on where it sits.
    matrixDirty_ = true;
    ++renderVersion_;
    if (parent_) parent_->markBoundsDirty();
}

void DisplayObject::markBoundsDirty() {
    // To the top every time: a parent may have measured a rotated child without caching it.
    for (DisplayObject* o = this; o; o = o->parent_) o->boundsDirty_ = true;
}

// For a change of content: unlike a move, it makes the object's own extent stale too.
void DisplayObject::invalidate() {
    ++renderVersion_;
    markBoundsDirty();
}

void DisplayObject::setX(double v) {
    // NaN and infinity are ignored and the old value stays. A skew survives a move, since
    // cachedMatrix lays x_ and y_ over the explicit matrix.
    if (!std::isfinite(v) || v == x_) return;
    x_ = v;
    transformChanged();
}

void DisplayObject::setY(double v) {
    if (!std::isfinite(v) || v == y_) return;
    y_ = v;
    transformChanged();
}

void DisplayObject::setScaleX(double v) {
    // No early return for an equal value, as in setX: writing back the same scale must still drop
    // an explicit matrix.
    if (!std::isfinite(v)) return;
    explicitMatrix_.reset();  // a skew does not survive a new scale
    scaleX_ = v;
    transformChanged();
}

void DisplayObject::setScaleY(double v) {
    if (!std::isfinite(v)) return;
    explicitMatrix_.reset();
    scaleY_ = v;
    transformChanged();
}

void DisplayObject::setRotation(double deg) {
    if (!std::isfinite(deg)) return;
    explicitMatrix_.reset();
    rotation_ = wrapDegrees(deg);
    transformChanged();
}

// No range is applied, so 1.5 or -1 is kept as given. Neither matrix nor bounds depend on alpha,
// so only the render version moves.
void DisplayObject::setAlpha(double v) {
    if (!std::isfinite(v)) return;
    alpha_ = v;
    ++renderVersion_;
}

// Bounds are not marked stale because accumulate counts hidden objects like shown ones.
void DisplayObject::setVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    ++renderVersion_;
}

// Matrix and inverse are rebuilt together under one flag, so they cannot disagree. The reference
// returned shows later changes; matrix() gives a copy.
const Matrix& DisplayObject::cachedMatrix() const {
    if (matrixDirty_) {
        if (explicitMatrix_) {
            matrix_ = *explicitMatrix_;
            // The translation inside explicitMatrix_ goes stale after setX or setY; x_ and y_ are
            // the ones to believe.
            matrix_.tx = x_;
            matrix_.ty = y_;
        } else {
            matrix_ = Matrix::fromProperties(x_, y_, scaleX_, scaleY_, rotation_);
        }
        inverse_ = hitInverse(matrix_);
        matrixDirty_ = false;
    }
    return matrix_;
}

const Matrix& DisplayObject::inverseMatrix() const {
    // Called for its effect: it refreshes inverse_ when the matrix is stale.
    cachedMatrix();
    return inverse_;
}

Matrix DisplayObject::matrix() const { return cachedMatrix(); }

void DisplayObject::setMatrix(const Matrix& m) {
    // All six numbers are checked before anything is stored, so a bad matrix changes nothing
    // rather than half of it.
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return;
    applyMatrix(m);
}

void DisplayObject::applyMatrix(const Matrix& m) {
    // Read back as scale and rotation; a flip goes to scaleX, a skew keeps the matrix itself.
    double det = m.a * m.d - m.b * m.c;
    double sx, rot;
    // The x axis has collapsed and holds no angle, so the rotation is read from the y axis. With c
    // = -2 and d = 0 it is 90 degrees, and sy below comes to 2.
    if (m.a == 0 && m.b == 0) {
        sx = 0;
        rot = std::atan2(-m.c, m.d);
    } else if (det < 0) {
        // A negative determinant means a mirror image. An upside-down flip (a = 1, d = -1) reads
        // as scaleX -1, scaleY 1 and half a turn, which multiplies out to the same matrix.
        sx = -std::hypot(m.a, m.b);
        rot = std::atan2(-m.b, -m.a);
    } else {
        sx = std::hypot(m.a, m.b);
        rot = std::atan2(m.b, m.a);
    }
    // The y axis (c, d) measured along the turned upright. Any part of it that leans along the x
    // axis is skew and is lost here.
    double sy = m.d * std::cos(rot) - m.c * std::sin(rot);
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = sx;
    scaleY_ = sy;
    rotation_ = wrapDegrees(rot * 180 / M_PI);
    // Rebuilds the matrix from the three numbers to see whether they tell all. With a = 1, b = 0,
    // c = 0.5, d = 1 the rebuilt c is 0, so the matrix itself is kept.
    Matrix back = Matrix::fromProperties(0, 0, sx, sy, rotation_);
    if (near(back.a, m.a) && near(back.b, m.b) && near(back.c, m.c) && near(back.d, m.d))
        explicitMatrix_.reset();
    else
        explicitMatrix_ = m;
    transformChanged();
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = cachedMatrix();
    // The child's matrix comes first and each parent's after it, up to and including the topmost
    // object's own.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.concat(p->cachedMatrix());
    return m;
}

void DisplayObject::setColorTransform(const ColorTransform& ct) {
    for (double v : {ct.redMultiplier, ct.greenMultiplier, ct.blueMultiplier, ct.alphaMultiplier, ct.redOffset,
                     ct.greenOffset, ct.blueOffset, ct.alphaOffset})
        if (!std::isfinite(v)) return;
    colorTransform_ = ct;
    ++renderVersion_;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform ct = colorTransform_;
    // The parent's transform is the receiver here, the other way round from concatenatedMatrix;
    // order matters once offsets and multipliers mix. alpha_ is stored apart and does not enter
    // the result.
    for (const DisplayObject* p = parent_; p; p = p->parent_) ct = p->colorTransform_.concat(ct);
    return ct;
}

// Measured in the parent's space, so rotation counts: a box 10 wide and 20 high turned by 90
// degrees has a width of 20. No content gives 0.
double DisplayObject::width() const {
    Extent e;
    accumulate(*this, cachedMatrix(), e, true);
    return e.any() ? e.x1 - e.x0 : 0;
}

double DisplayObject::height() const {
    Extent e;
    accumulate(*this, cachedMatrix(), e, true);
    return e.any() ? e.y1 - e.y0 : 0;
}

// Solves width = |scaleX| * cs * w + |scaleY| * sn * h for one scale, where w and h are the
// unscaled size. Working from the unscaled size lets an object at scale 0 be widened again.
void DisplayObject::setWidth(double v) {
    if (!std::isfinite(v)) return;
    v = std::abs(v);
    const Extent& own = extent();
    double w = own.any() ? own.x1 - own.x0 : 0, h = own.any() ? own.y1 - own.y0 : 0;
    // Without any extent across there is nothing to stretch, and the division below would be by
    // zero.
    if (w <= 0) return;
    if (explicitMatrix_) {
        // Stretch along the parent's x axis: exact for any matrix.
        double cur = width();
        if (cur <= 0) return;
        Matrix m = cachedMatrix();
        // The parent's x is a * x + c * y + tx, so scaling a and c stretches the picture while tx
        // keeps the object's position.
        m.a *= v / cur;
        m.c *= v / cur;
        return applyMatrix(m);
    }
    double rad = rotation_ * M_PI / 180, cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
    // Picking the larger of the two keeps the divisor well away from zero. With w = 100, h = 50,
    // scaleY 1 and 30 degrees, a width of 200 gives (200 - 25) / 86.6, a scaleX of about 2.02.
    if (cs >= sn) {
        double s = std::max(0.0, v - std::abs(scaleY_) * sn * h) / (cs * w);
        // The sign is carried over so that a flipped object stays flipped. A width smaller than
        // the height alone contributes ends at scale 0.
        setScaleX(std::copysign(s, scaleX_));
    } else if (h > 0) {
        // Mostly upright on its side: the parent's width comes from the object's height.
        double s = std::max(0.0, v - std::abs(scaleX_) * cs * w) / (sn * h);
        // At 90 degrees with h = 50, a width of 200 sets scaleY to 4 and leaves scaleX alone.
        setScaleY(std::copysign(s, scaleY_));
    }
}

// The counterpart of setWidth, solving height = |scaleX| * sn * w + |scaleY| * cs * h.
void DisplayObject::setHeight(double v) {
    if (!std::isfinite(v)) return;
    v = std::abs(v);
    const Extent& own = extent();
    double w = own.any() ? own.x1 - own.x0 : 0, h = own.any() ? own.y1 - own.y0 : 0;
    if (h <= 0) return;
    if (explicitMatrix_) {
        double cur = height();
        if (cur <= 0) return;
        Matrix m = cachedMatrix();
        // The parent's y is b * x + d * y + ty, hence b and d here where setWidth scales a and c.
        m.b *= v / cur;
        m.d *= v / cur;
        return applyMatrix(m);
    }
    double rad = rotation_ * M_PI / 180, cs = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
    if (cs >= sn) {
        double s = std::max(0.0, v - std::abs(scaleX_) * sn * w) / (cs * h);
        setScaleY(std::copysign(s, scaleY_));
    } else if (w > 0) {
        double s = std::max(0.0, v - std::abs(scaleY_) * cs * h) / (sn * w);
        // Past 45 degrees the height comes mostly from the object's width, so scaleX is the one
        // that changes.
        setScaleX(std::copysign(s, scaleX_));
    }
}

// --- filters and mask

void DisplayObject::setFilters(FilterList f) {
    // Clones are kept, so the caller's filter objects are not shared with this one; null entries
    // are dropped.
    filters_.clear();
    for (auto& filter : f)
        if (filter) filters_.push_back(filter->clone());
    ++renderVersion_;
}

void DisplayObject::setMask(const Ref<DisplayObject>& m) {
    if (m.get() == this) return;  // an object cannot clip itself
    auto old = mask_.lock();
    // Setting the same mask again must not count this owner twice.
    if (old == m) return;
    if (old) {
        // A count and not a flag, because several objects may share a mask: it takes part in pick
        // again only when the last one lets it go.
        --old->maskOwners_;
        ++old->renderVersion_;
    }
    mask_ = m;
    if (m) {
        ++m->maskOwners_;
        ++m->renderVersion_;
    }
    ++renderVersion_;
}

// --- bounds

void DisplayObject::Extent::add(const Rectangle& r, const Matrix& m) {
    // All four corners are needed, since under rotation or a flip any of them may be the
    // outermost.
    Point p[4] = {m.transform({r.x, r.y}), m.transform({r.right(), r.y}), m.transform({r.x, r.bottom()}),
                  m.transform({r.right(), r.bottom()})};
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
}

void DisplayObject::Extent::addBox(const Rectangle& r) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.right());
    y1 = std::max(y1, r.bottom());
}

// Own content and children, lines included, in this object's coordinates. It must stay free of
// this object's own matrix, or a move would spoil the cache.
const DisplayObject::Extent& DisplayObject::extent() const {
    if (!boundsDirty_) return extent_;
    Extent e;
    Rectangle r = contentBounds(true);
    if (present(r)) e.addBox(r);
    if (kind_ & kContainer)
        for (auto& ch : static_cast<const DisplayObjectContainer*>(this)->children_)
            accumulate(*ch, ch->cachedMatrix(), e, true);
    extent_ = e;
    boundsDirty_ = false;
    return extent_;
}

// Under rotation the boxes are not nested but each content is carried through the whole matrix. A
// square of 10 turned by 45 degrees in a parent turned back by 45 measures 10; boxing it twice
// would give 20. Without lines the cache is no use, as it includes them.
void DisplayObject::accumulate(const DisplayObject& o, const Matrix& m, Extent& acc, bool withLines) {
    if (withLines && axisAligned(m)) {
        // Scale and translation keep boxes boxes: the cached extent is exact here.
        const Extent& e = o.extent();
        if (e.any()) acc.add(e.rect(), m);
        return;
    }
    Rectangle r = o.contentBounds(withLines);
    if (present(r)) acc.add(r, m);
    if (o.kind_ & kContainer)
        for (auto& ch : static_cast<const DisplayObjectContainer&>(o).children_)
            accumulate(*ch, ch->cachedMatrix().concat(m), acc, withLines);
}

Matrix DisplayObject::relativeMatrix(const DisplayObject* target) const {
    Matrix m;
    // No target means the object's own coordinates.
    if (!target || target == this) return m;
    for (const DisplayObject* o = this; o; o = o->parent_) {
        // The target is an ancestor: its own matrix is left out, as the result is wanted inside
        // its space.
        if (o == target) return m;
        m = m.concat(o->cachedMatrix());
    }
    // The target is not above this object, so m now reaches the top of the tree and comes back
    // down through the target's inverse.
    return m.concat(target->concatenatedMatrix().inverted());
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Extent e;
    accumulate(*this, relativeMatrix(targetSpace), e, true);
    return e.rect();
}

Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const {
    Extent e;
    accumulate(*this, relativeMatrix(targetSpace), e, false);
    return e.rect();
}

// The base has no content: an empty rectangle fails present, and no point hits it.
Rectangle DisplayObject::contentBounds(bool) const { return {}; }
bool DisplayObject::hitContent(double, double) const { return false; }

// A cheap first test before shapes. The margin is in the object's own units: a vertical line at x
// = 10 admits 9.5 to 10.5, and at scale 10 that margin is 5 units in the parent.
bool DisplayObject::extentHolds(Point p) const {
    const Extent& e = extent();
    return e.any() && p.x >= e.x0 - kSlop && p.x <= e.x1 + kSlop && p.y >= e.y0 - kSlop && p.y <= e.y1 + kSlop;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().transform(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().transform(p); }

namespace {
// An object off the stage still gets the pointer of the runtime's stage; without a runtime it gets
// a default point.
Point stagePointer(const DisplayObject& o) {
    if (Stage* s = o.stage()) return s->pointer();
    return Runtime::exists() ? Runtime::current().stage().pointer() : Point{};
}
}  // namespace

double DisplayObject::mouseX() const { return globalToLocal(stagePointer(*this)).x; }
double DisplayObject::mouseY() const { return globalToLocal(stagePointer(*this)).y; }

// Compares boxes in global space, taking no account of shape, visibility or masks. Touching is not
// hitting: 0 to 10 and 10 to 20 do not overlap.
bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    Extent a, b;
    accumulate(*this, concatenatedMatrix(), a, true);
    accumulate(other, other.concatenatedMatrix(), b, true);
    return a.any() && b.any() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const {
    if (!std::isfinite(sx) || !std::isfinite(sy)) return false;
    Matrix cm = concatenatedMatrix();
    if (!shapeFlag) {
        Extent e;
        accumulate(*this, cm, e, true);
        // Edges count here, unlike in hitTestObject, and a hidden object can still be hit.
        return e.any() && sx >= e.x0 && sx <= e.x1 && sy >= e.y0 && sy <= e.y1;
    }
    // By shape, a hidden object is not hit, though the visibility of its ancestors is not asked.
    return hitShape(*this, hitInverse(cm).transform({sx, sy}), {sx, sy}, false);
}

// --- hit tests

bool DisplayObject::hitShape(const DisplayObject& o, Point local, Point global, bool ignoreVisibility) {
    // local and global are the same point in two spaces: children are reached through local, while
    // a mask may sit anywhere in the tree and needs global.
    if (!ignoreVisibility && !o.visible_) return false;
    if (!o.extentHolds(local)) return false;
    if (!ignoreVisibility)
        if (auto m = o.mask_.lock(); m && !maskAdmits(*m, global)) return false;
    if (o.hitContent(local.x, local.y)) return true;
    if (o.kind_ & kContainer) {
        auto& kids = static_cast<const DisplayObjectContainer&>(o).children_;
        for (size_t i = kids.size(); i-- > 0;) {
            const DisplayObject& ch = *kids[i];
            // A child that serves as a mask is not content of its container, except when the
            // container is itself tested as a mask or hit area.
            if (!ignoreVisibility && ch.maskOwners_ > 0) continue;
            if (hitShape(ch, ch.inverseMatrix().transform(local), global, ignoreVisibility)) return true;
        }
    }
    return false;
}

// Ignoring visibility also skips the mask's own mask, so two objects that mask each other cannot
// recurse without end.
bool DisplayObject::maskAdmits(const DisplayObject& mask, Point global) {
    // Masks and hit areas count by their shape alone, shown or not.
    return hitShape(mask, hitInverse(mask.concatenatedMatrix()).transform(global), global, true);
}

bool DisplayObject::hitAreaHolds(const DisplayObject& area, Point global) { return maskAdmits(area, global); }

// Finds the frontmost object that takes the pointer, going from the last child to the first. The
// content of c itself is left to the caller, and null lets the search go on behind c.
InteractiveObject* DisplayObject::pick(const DisplayObjectContainer& c, Point local, Point global) {
    auto& kids = c.children_;
    for (size_t i = kids.size(); i-- > 0;) {
        const DisplayObject& ch = *kids[i];
        if (!ch.visible_ || ch.maskOwners_ > 0) continue;
        if (ch.kind_ & kSprite) {
            auto& sprite = static_cast<const Sprite&>(ch);
            // A hit area stands in for the sprite's whole shape. It is tried before the extent
            // because it may lie outside the sprite, and a miss does not fall back to the sprite's
            // children.
            if (auto area = sprite.hitArea.lock()) {
                if (sprite.mouseEnabled() && hitAreaHolds(*area, global)) {
                    auto m = ch.mask_.lock();
                    if (!m || maskAdmits(*m, global)) return const_cast<Sprite*>(&sprite);
                }
                continue;
            }
        }
        Point cl = ch.inverseMatrix().transform(local);
        if (!ch.extentHolds(cl)) continue;
        if (auto m = ch.mask_.lock(); m && !maskAdmits(*m, global)) continue;
        if (ch.kind_ & kContainer) {
            auto& cc = static_cast<const DisplayObjectContainer&>(ch);
            auto* self = const_cast<DisplayObjectContainer*>(&cc);
            // With mouseChildren_ off the subtree is one target: a hit anywhere in it gives the
            // container.
            if (!cc.mouseChildren_) {
                if (cc.mouseEnabled() && hitShape(cc, cl, global, false)) return self;
                continue;
            }
            if (auto* r = pick(cc, cl, global)) return r;
            // Tried after the children, which lie in front of the container's own content.
            if (cc.mouseEnabled() && cc.hitContent(cl.x, cl.y)) return self;
            continue;
        }
        if (ch.kind_ & kInteractive) {
            auto& io = static_cast<const InteractiveObject&>(ch);
            if (io.mouseEnabled() && ch.hitContent(cl.x, cl.y)) return const_cast<InteractiveObject*>(&io);
            // An object with the mouse disabled does not block the pointer; the search goes on to
            // what lies behind it.
            continue;
        }
        // A shape or a bitmap takes the pointer for its container.
        if (c.mouseEnabled() && ch.hitContent(cl.x, cl.y)) return const_cast<DisplayObjectContainer*>(&c);
    }
    return nullptr;
}

// Like pick but for any kind of object, with no regard to mouse settings or hit areas. Leaving out
// exclude leaves out everything inside it too.
DisplayObject* DisplayObject::topmostContent(const DisplayObjectContainer& c, Point local, Point global,
                                             const DisplayObject* exclude) {
    auto& kids = c.children_;
    for (size_t i = kids.size(); i-- > 0;) {
        const DisplayObject& ch = *kids[i];
        if (&ch == exclude || !ch.visible_ || ch.maskOwners_ > 0) continue;
        Point cl = ch.inverseMatrix().transform(local);
        if (!ch.extentHolds(cl)) continue;
        if (auto m = ch.mask_.lock(); m && !maskAdmits(*m, global)) continue;
        if (ch.kind_ & kContainer)
            if (auto* r = topmostContent(static_cast<const DisplayObjectContainer&>(ch), cl, global, exclude))
                return r;
        if (ch.hitContent(cl.x, cl.y)) return const_cast<DisplayObject*>(&ch);
    }
    return nullptr;
}

// Runs back to front, the reverse of pick, with a container ahead of its children. A container is
// listed only when its own content is hit, and the references keep the objects alive for the
// caller.
void DisplayObject::collectUnder(const DisplayObjectContainer& c, Point local, Point global,
                                 std::vector<Ref<DisplayObject>>& out) {
    for (auto& kid : c.children_) {
        const DisplayObject& ch = *kid;
        if (!ch.visible_ || ch.maskOwners_ > 0) continue;
        Point cl = ch.inverseMatrix().transform(local);
        if (!ch.extentHolds(cl)) continue;
        if (auto m = ch.mask_.lock(); m && !maskAdmits(*m, global)) continue;
        if (ch.hitContent(cl.x, cl.y)) out.push_back(kid);
        if (ch.kind_ & kContainer) collectUnder(static_cast<const DisplayObjectContainer&>(ch), cl, global, out);
    }
}

// --- dynamic and callable members

Value DisplayObject::get(const std::string& key) const {
    auto it = members_.find(key);
    return it == members_.end() ? Value() : it->second;
}

// Writes members_ alone: set with the key "x" does not move the object, whereas setProperty does.
void DisplayObject::set(const std::string& key, Value v) { members_[key] = std::move(v); }
bool DisplayObject::hasMember(const std::string& key) const { return members_.count(key) > 0; }
void DisplayObject::deleteMember(const std::string& key) { members_.erase(key); }

// An empty function removes the callable, after which a function of that name in members_ can be
// reached again.
void DisplayObject::defineMember(const std::string& name, Function fn) {
    if (fn)
        callables_[name] = std::move(fn);
    else
        callables_.erase(name);
}

bool DisplayObject::hasCallable(const std::string& name) const {
    if (callables_.count(name)) return true;
    auto it = members_.find(name);
    return it != members_.end() && it->second.isFunction();
}

Value DisplayObject::call(const std::string& name, const std::vector<Value>& args) {
    // A callable wins over a member of the same name, the order hasCallable follows too.
    if (auto it = callables_.find(name); it != callables_.end()) {
        Function fn = it->second;  // the member may redefine itself while it runs
        return fn(args);
    }
    if (auto it = members_.find(name); it != members_.end() && it->second.isFunction()) {
        Value fn = it->second;
        return fn.call(args);
    }
    throw TypeError(name + " is not a function of " + className() + (name_.empty() ? "" : " \"" + name_ + "\""));
}

// Built-in names come first, so a member stored by set under "x" is not seen here. An unknown name
// clears out and returns false.
bool DisplayObject::getProperty(const std::string& p, Value& out) const {
    if (p == "x") out = x_;
    else if (p == "y") out = y_;
    else if (p == "scaleX") out = scaleX_;
    else if (p == "scaleY") out = scaleY_;
    else if (p == "rotation") out = rotation_;
    else if (p == "alpha") out = alpha_;
    else if (p == "width") out = width();
    else if (p == "height") out = height();
    else if (p == "visible") out = visible_;
    else if (p == "name") out = name_;
    else if (p == "mouseX") out = mouseX();
    else if (p == "mouseY") out = mouseY();
    else if (p == "blendMode") out = blendMode_;
    else if (p == "cacheAsBitmap") out = cacheAsBitmap_;
    else if (auto it = members_.find(p); it != members_.end()) out = it->second;
    else {
        out = Value();
        return false;
    }
    return true;
}

// True means the name was accepted, not that the value took: a number that is NaN is ignored by
// the setter and still gives true. An unknown name becomes a new member.
bool DisplayObject::setProperty(const std::string& p, const Value& v) {
    if (p == "x") setX(v.toNumber());
    else if (p == "y") setY(v.toNumber());
    else if (p == "scaleX") setScaleX(v.toNumber());
    else if (p == "scaleY") setScaleY(v.toNumber());
    else if (p == "rotation") setRotation(v.toNumber());
    else if (p == "alpha") setAlpha(v.toNumber());
    else if (p == "width") setWidth(v.toNumber());
    else if (p == "height") setHeight(v.toNumber());
    else if (p == "visible") setVisible(v.toBool());
    else if (p == "name") setName(v.toString());
    else if (p == "blendMode") setBlendMode(v.toString());
    else if (p == "cacheAsBitmap") setCacheAsBitmap(v.toBool());
    else if (p == "mouseX" || p == "mouseY") return false;  // read only
    else members_[p] = v;
    return true;
}

}  // namespace rt
