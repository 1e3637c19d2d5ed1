/*
 * Turns pointer and key input into events on the display tree and runs the single drag. Each
 * pointer call stores the position, moves the dragged sprite, picks the target, updates the hover
 * and then sends its own events, so listeners find the sprite already moved. Objects are
 * remembered through weak references, and one that has gone locks to null and is skipped. A null
 * target stands for the stage.
 */
#include "runtime/display/Stage.h"

#include <algorithm>

#include "runtime/core/Runtime.h"
#include "runtime/display/Sprite.h"

namespace rt {

namespace {
// Lives in the Runtime's state, so hidden() first asks whether a runtime exists and answers false
// without one.
struct MouseState {
    bool hidden = false;
};
}  // namespace

void Mouse::hide() { Runtime::current().state<MouseState>().hidden = true; }
void Mouse::show() { Runtime::current().state<MouseState>().hidden = false; }
bool Mouse::hidden() { return Runtime::exists() && Runtime::current().state<MouseState>().hidden; }

Stage::Stage() { kind_ |= kStage; }

void Stage::setStageSize(double w, double h) {
    // A bad or unchanged size returns early, so RESIZE means a real change, and both fields are
    // set before listeners run.
    if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) return;
    if (w == stageWidth_ && h == stageHeight_) return;
    stageWidth_ = w;
    stageHeight_ = h;
    dispatchEvent(Event(Event::RESIZE));
}

Ref<InteractiveObject> Stage::pointerTarget(double x, double y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return nullptr;
    InteractiveObject* t = pick(*this, inverseMatrix().transform({x, y}), {x, y});
    // A hit on the stage itself is reported as null; targetOrStage turns that back into the stage
    // for the senders.
    if (!t || t == this) return nullptr;
    return t->self<InteractiveObject>();
}

Ref<InteractiveObject> Stage::targetOrStage(const Ref<InteractiveObject>& t) {
    return t ? t : self<InteractiveObject>();
}

void Stage::sendMouse(const std::string& type, const Ref<InteractiveObject>& target, bool bubbles,
                      InteractiveObject* related) {
    Ref<InteractiveObject> t = targetOrStage(target);
    InteractiveObject* to = t ? t.get() : this;
    MouseEvent e(type, bubbles);
    e.stageX = pointer_.x;
    e.stageY = pointer_.y;
    // Local coordinates are relative to the object that receives the event, not to the related
    // one.
    Point local = to->globalToLocal(pointer_);
    e.localX = local.x;
    e.localY = local.y;
    e.buttonDown = buttonDown_;
    e.relatedObject = related;
    to->dispatchEvent(e);
}

void Stage::updateHover(const Ref<InteractiveObject>& t) {
    Ref<InteractiveObject> target = targetOrStage(t);
    Ref<InteractiveObject> old = hovered_.lock();
    if (old == target) return;
    std::vector<Ref<InteractiveObject>> now, before;
    for (DisplayObject* o = target.get(); o; o = o->parent_)
        if (auto io = o->self<InteractiveObject>()) now.push_back(io);
    // The chain saved at the last change is used, not today's parents, so an object since taken
    // out of the tree still gets its ROLL_OUT.
    for (auto& w : hoverChain_)
        if (auto io = w.lock()) before.push_back(io);
    // Stored before any event goes out, so a listener that feeds in more pointer input starts from
    // the new hover. The strong references in now and before keep the objects alive meanwhile.
    hovered_ = target;
    hoverChain_.assign(now.begin(), now.end());
    auto in = [](const std::vector<Ref<InteractiveObject>>& chain, const Ref<InteractiveObject>& o) {
        return std::find(chain.begin(), chain.end(), o) != chain.end();
    };
    // Out, the roll-outs inner first, the roll-overs outer first, then over.
    if (old) sendMouse(MouseEvent::MOUSE_OUT, old, true, target.get());
    // An ancestor in both chains gets no roll event: going from A to B inside the same panel rolls
    // out of A and over B, but not the panel.
    for (auto& o : before)
        if (!in(now, o)) sendMouse(MouseEvent::ROLL_OUT, o, false, target.get());
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!in(before, *it)) sendMouse(MouseEvent::ROLL_OVER, *it, false, old.get());
    sendMouse(MouseEvent::MOUSE_OVER, target, true, old.get());
}

void Stage::pointerDown(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    pointer_ = {x, y};
    moveDragged();
    buttonDown_ = true;
    Ref<InteractiveObject> t = pointerTarget(x, y);
    updateHover(t);
    // Over empty space this is the stage, so a press and release there still make a click on the
    // stage.
    pressed_ = targetOrStage(t);
    sendMouse(MouseEvent::MOUSE_DOWN, t, true);
}

void Stage::pointerMove(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    pointer_ = {x, y};
    moveDragged();
    Ref<InteractiveObject> t = pointerTarget(x, y);
    updateHover(t);
    // Bubbles to the stage; with nothing under the pointer the stage is the target itself.
    sendMouse(MouseEvent::MOUSE_MOVE, t, true);
}

void Stage::pointerUp(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    pointer_ = {x, y};
    moveDragged();
    buttonDown_ = false;
    Ref<InteractiveObject> t = pointerTarget(x, y);
    updateHover(t);
    Ref<InteractiveObject> target = targetOrStage(t);
    Ref<InteractiveObject> pressed = pressed_.lock();
    // Cleared before the events below, while the local reference keeps the pressed object for the
    // comparison. Down on A and up on B sends MOUSE_UP to B and RELEASE_OUTSIDE to A, with no
    // CLICK.
    pressed_.reset();
    sendMouse(MouseEvent::MOUSE_UP, t, true);
    if (pressed && pressed == target)
        sendMouse(MouseEvent::CLICK, t, true);
    else if (pressed && pressed.get() != this)
        sendMouse(MouseEvent::RELEASE_OUTSIDE, pressed, false);
}

bool Stage::handCursor() const {
    // Picks afresh at the last pointer position, so a change in the tree counts without a pointer
    // move. One ancestor sprite with both flags set is enough.
    Ref<InteractiveObject> t = pointerTarget(pointer_.x, pointer_.y);
    for (DisplayObject* o = t.get(); o; o = o->parent_) {
        if (o->kind_ & kSprite) {
            auto* s = static_cast<Sprite*>(o);
            if (s->buttonMode && s->useHandCursor) return true;
        }
    }
    return false;
}

namespace {
bool sendKey(Stage& stage, const std::string& type, unsigned keyCode, unsigned charCode) {
    Ref<InteractiveObject> target = stage.focus.lock();
    // A focused object that is no longer on this stage is passed over, and the key goes to the
    // stage.
    if (target && target->stage() != &stage) target = nullptr;
    KeyboardEvent e(type, true, true);
    e.keyCode = keyCode;
    e.charCode = charCode;
    return target ? target->dispatchEvent(e) : stage.dispatchEvent(e);
}
}  // namespace

bool Stage::keyDown(unsigned keyCode, unsigned charCode) {
    return sendKey(*this, KeyboardEvent::KEY_DOWN, keyCode, charCode);
}

bool Stage::keyUp(unsigned keyCode, unsigned charCode) {
    return sendKey(*this, KeyboardEvent::KEY_UP, keyCode, charCode);
}

void Stage::beginDrag(Sprite* s, bool lockCenter, const std::optional<Rectangle>& bounds) {
    if (!s) return;
    Ref<Sprite> ref = s->self<Sprite>();
    if (!ref) return;
    // Starting again on the same sprite replaces bounds and offset without ending the drag, so its
    // drop target is left alone.
    if (auto old = drag_.lock(); old && old != ref) endDrag(old.get());
    drag_ = ref;
    dragBounds_.reset();
    if (bounds && std::isfinite(bounds->x) && std::isfinite(bounds->y) && std::isfinite(bounds->width) &&
        std::isfinite(bounds->height)) {
        Rectangle b = *bounds;
        // std::clamp needs its low bound first: x 10 with width -4 becomes x 6 with width 4.
        if (b.width < 0) b.x += b.width, b.width = -b.width;
        if (b.height < 0) b.y += b.height, b.height = -b.height;
        dragBounds_ = b;
    }
    if (lockCenter) {
        dragOffset_ = {0, 0};
    } else {
        Point p = s->parent() ? s->parent()->globalToLocal(pointer_) : pointer_;
        // The offset keeps the grab point: sprite at 50, pointer at 47 gives 3, so a pointer at 60
        // puts the sprite at 63.
        dragOffset_ = {s->x() - p.x, s->y() - p.y};
    }
    // Applied at once, so bounds and a locked centre take effect before the pointer next moves.
    moveDragged();
}

void Stage::moveDragged() {
    Ref<Sprite> s = drag_.lock();
    if (!s) return;
    // Converted on each call, because the sprite's parent may have moved or changed since the drag
    // began.
    Point p = s->parent() ? s->parent()->globalToLocal(pointer_) : pointer_;
    double x = p.x + dragOffset_.x, y = p.y + dragOffset_.y;
    if (dragBounds_) {
        x = std::clamp(x, dragBounds_->x, dragBounds_->right());
        y = std::clamp(y, dragBounds_->y, dragBounds_->bottom());
    }
    s->setX(x);
    s->setY(y);
}

void Stage::endDrag(Sprite* s) {
    Ref<Sprite> cur = drag_.lock();
    if (!cur || cur.get() != s) return;
    drag_.reset();
    dragBounds_.reset();
    DisplayObject* under = topmostContent(*this, inverseMatrix().transform(pointer_), pointer_, s);
    // Overwrites the result of an earlier drag, with null when nothing lies under the pointer.
    cur->dropTarget_ = under ? under->self<DisplayObject>() : nullptr;
}

}  // namespace rt
