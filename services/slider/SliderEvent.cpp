/*
 * Builds the slider's event as one that neither bubbles nor can be cancelled, and renders or
 * copies it from the four values it was given.
 */
#include "services/slider/SliderEvent.h"

#include "runtime/core/Value.h"

namespace game {

SliderEvent::SliderEvent(std::string type, double value, std::string clickTarget, std::string triggerEvent,
                         int keyCode)
    : rt::Event(std::move(type), false, false),
      value_(value),
      clickTarget_(std::move(clickTarget)),
      triggerEvent_(std::move(triggerEvent)),
      keyCode_(keyCode) {}

std::string SliderEvent::toString() const {
    auto b = [](bool v) { return v ? "true" : "false"; };
    // rt::numberToString writes 50 as "50", where std::to_string on a double would give
    // "50.000000"; keyCode_ is an int, so std::to_string suits it.
    return "[SliderEvent type=\"" + type() + "\" value=" + rt::numberToString(value_) +
           " bubbles=" + b(bubbles()) + " cancelable=" + b(cancelable()) +
           " keyCode=" + std::to_string(keyCode_) + " triggerEvent=\"" + triggerEvent_ + "\" clickTarget=\"" +
           clickTarget_ + "\"]";
}

std::unique_ptr<SliderEvent> SliderEvent::clone() const {
    return std::make_unique<SliderEvent>(type(), value_, clickTarget_, triggerEvent_, keyCode_);
}

}  // namespace game
