#pragma once
// InteractiveObject: a display object that can be the target of pointer and key events
// (containers and text fields). With mouseEnabled false it lets the pointer through to its
// children and to what lies below.
#include "runtime/display/DisplayObject.h"

namespace rt {

class InteractiveObject : public DisplayObject {
  public:
    InteractiveObject() { kind_ |= kInteractive; }
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    bool doubleClickEnabled = false;
    bool tabEnabled = false;
    bool getProperty(const std::string& prop, Value& out) const override;
    bool setProperty(const std::string& prop, const Value& v) override;

  private:
    bool mouseEnabled_ = true;
};

}  // namespace rt

// The container comes last: DisplayObject.h promises it (for need and child) through this header.
#include "runtime/display/DisplayObjectContainer.h"
