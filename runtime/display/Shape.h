#pragma once
// Shape: vector art and nothing else. It has no children and takes no pointer itself: a hit on
// its art goes to its container.
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace rt {

class Shape : public DisplayObject {
  public:
    Shape() { graphics_.setOwner(this); }
    Graphics& graphics() {
        invalidate();
        return graphics_;
    }
    const Graphics& graphics() const { return graphics_; }
    Graphics* graphicsOrNull() override { return &graphics_; }
    const Graphics* graphicsOrNull() const override { return &graphics_; }
    Rectangle contentBounds(bool withLines = true) const override;
    bool hitContent(double x, double y) const override;

  protected:
    Ref<DisplayObject> contentCopy() const override;

  private:
    Graphics graphics_;
};

}  // namespace rt
