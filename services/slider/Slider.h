#pragma once
// A horizontal slider made from a library clip with the children `track`, `thumb` and, optionally,
// `index` (the fill bar). The player drags the thumb; the value is snapped to the snap interval,
// kept between the minimum and the maximum, and reported through SliderEvent.
#include <cmath>
#include <string>

#include "runtime/display/Sprite.h"
#include "runtime/events/Event.h"
#include "runtime/timeline/MovieClip.h"
#include "services/bus/IDispose.h"

namespace game {

class Slider : public rt::MovieClip, public IDispose {
  public:
    Slider();
    void afterConstruct() override;

    double minimum() const { return m_minimum; }
    // Raises the value to the new minimum when below it; no snapping, no event.
    void setMinimum(double v);
    double maximum() const { return m_maximum; }
    // Lowers the value to the new maximum when above it; no event.
    void setMaximum(double v);
    double value() const { return m_value; }
    // Snaps and limits the value and places the thumb; sends no event.
    void setValue(double v);
    double snapInterval() const { return m_snapInterval; }
    // Only stored: the value is snapped again at its next change. A step that is not a finite
    // number is ignored (it would snap every value to NaN).
    void setSnapInterval(double v) {
        if (std::isfinite(v)) m_snapInterval = v;
    }
    bool liveDragging() const { return m_liveDragging; }

    // Stops listening for presses on the thumb for good (a drag under way runs to its release).
    void dispose() override;

    // The value v snapped to the snap interval and limited to the range.
    double snapAndClamp(double v) const;

    bool getProperty(const std::string& prop, rt::Value& out) const override;
    bool setProperty(const std::string& prop, const rt::Value& v) override;

  protected:
    // Places the thumb and the fill from the current value.
    void positionThumb();

    double m_minimum = 0;
    double m_maximum = 100;
    double m_value = 50;
    double m_snapInterval = 1;
    bool m_liveDragging = true;

  private:
    void onAddedToStage();
    void onRemovedFromStage();
    void listenForPresses();
    void onThumbPress(rt::MouseEvent& e);
    void onStageMove(rt::MouseEvent& e);
    void onStageRelease(rt::MouseEvent& e);
    void send(const std::string& type);
    double valueAtStagePoint(double stageX, double stageY) const;

    rt::Ref<rt::Sprite> track_;
    rt::Ref<rt::Sprite> thumb_;
    rt::Ref<rt::Sprite> index_;  // null when the clip has no fill bar
    bool started_ = false;
    bool disposed_ = false;
};

}  // namespace game
