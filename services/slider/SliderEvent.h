#pragma once
// The slider's event: its value when sent, which part the player used and how.
#include <memory>
#include <string>

#include "runtime/events/Event.h"

namespace game {

class SliderEvent : public rt::Event {
  public:
    static inline const std::string CHANGE = "change";
    static inline const std::string THUMB_DRAG = "thumbDrag";
    static inline const std::string THUMB_PRESS = "thumbPress";
    static inline const std::string THUMB_RELEASE = "thumbRelease";

    SliderEvent(std::string type, double value, std::string clickTarget, std::string triggerEvent,
                int keyCode = 0);

    double value() const { return value_; }
    const std::string& clickTarget() const { return clickTarget_; }
    const std::string& triggerEvent() const { return triggerEvent_; }
    int keyCode() const { return keyCode_; }

    // [SliderEvent type="change" value=50 bubbles=false cancelable=false keyCode=0 ...]
    std::string toString() const;
    // A fresh event of the same type with the same four values.
    std::unique_ptr<SliderEvent> clone() const;

  private:
    double value_;
    std::string clickTarget_;
    std::string triggerEvent_;
    int keyCode_;
};

}  // namespace game
