#pragma once
// Sprite: a container with vector art of its own; it can drag, show the hand cursor and take
// its hit shape from another sprite (hitArea). Shape (Shape.h) is the art without children.
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Sprite : public DisplayObjectContainer {
public:
    Sprite() {
        kind_ |= kSprite;
        graphics_.setOwner(this);
    }
    Graphics& graphics() {
        invalidate();
        return graphics_;
    }
    const Graphics& graphics() const { return graphics_; }
    Graphics* graphicsOrNull() override { return &graphics_; }
    const Graphics* graphicsOrNull() const override { return &graphics_; }

    bool buttonMode = false;
    bool useHandCursor = true;
    // The object whose shape takes the pointer instead of this sprite's content.
    WeakRef<Sprite> hitArea;

    // One object drags at a time; a new drag ends the old one.
    void startDrag(bool lockCenter = false, const std::optional<Rectangle>& bounds = std::nullopt);
    void stopDrag();
    // The object under the pointer below the dragged one when the drag ended.
    Ref<DisplayObject> dropTarget() const { return dropTarget_.lock(); }

    Rectangle contentBounds(bool withLines = true) const override;
    bool hitContent(double x, double y) const override;
    bool getProperty(const std::string& prop, Value& out) const override;
    bool setProperty(const std::string& prop, const Value& v) override;

protected:
    Ref<DisplayObject> contentCopy() const override;  // a Sprite with this one's art

private:
    friend class Stage;
    Graphics graphics_;
    WeakRef<DisplayObject> dropTarget_;
};

}  // namespace rt
