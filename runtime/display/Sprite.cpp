/*
 * Hands drags to a stage, which holds the drag state, answers bounds and hits from the sprite's
 * own graphics, and looks up two flags by name before passing other names to the container.
 */
#include "runtime/display/Sprite.h"

#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"

namespace rt {

namespace {
// The stage that runs drags: the runtime's (an object may leave the tree while it drags).
Stage* dragStage(const DisplayObject& o) {
    if (Runtime::exists()) return &Runtime::current().stage();
    // With no runtime this is the object's own stage, which may be null, so both callers test the
    // result.
    return o.stage();
}
}  // namespace

void Sprite::startDrag(bool lockCenter, const std::optional<Rectangle>& bounds) {
    if (Stage* s = dragStage(*this)) s->beginDrag(this, lockCenter, bounds);
}

// Has no effect unless this sprite is the one being dragged: endDrag compares it with the current
// one.
void Sprite::stopDrag() {
    if (Stage* s = dragStage(*this)) s->endDrag(this);
}

Rectangle Sprite::contentBounds(bool withLines) const {
    return withLines ? graphics_.bounds() : graphics_.outlineBounds();
}

bool Sprite::hitContent(double x, double y) const { return graphics_.hitTest(x, y); }

bool Sprite::getProperty(const std::string& p, Value& out) const {
    if (p == "buttonMode") out = buttonMode;
    else if (p == "useHandCursor") out = useHandCursor;
    else return DisplayObjectContainer::getProperty(p, out);
    return true;
}

bool Sprite::setProperty(const std::string& p, const Value& v) {
    if (p == "buttonMode") buttonMode = v.toBool();
    else if (p == "useHandCursor") useHandCursor = v.toBool();
    else return DisplayObjectContainer::setProperty(p, v);
    return true;
}

}  // namespace rt
