/*
 * Turns a drag of the thumb into a number between two limits, and a number back into the thumb's
 * place. A press on the thumb starts listening to the stage; each move then converts the pointer's
 * position to a value, snaps it, places the thumb and sends events. Setting the value or a limit
 * from code moves the thumb too, but sends no event. Presses are heard once the slider is on the
 * stage, and leaving the stage disposes of it, after which listenForPresses does nothing.
 */
#include "services/slider/Slider.h"

#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/core/Value.h"
#include "runtime/display/Stage.h"
#include "services/slider/InteractionInputType.h"
#include "services/slider/SliderEvent.h"
#include "services/slider/SliderEventClickTarget.h"

namespace game {

namespace {
void takesNoPointer(rt::Sprite& s) {
    s.setMouseEnabled(false);
    s.setMouseChildren(false);
}
}  // namespace

Slider::Slider() = default;

void Slider::afterConstruct() {
    rt::MovieClip::afterConstruct();  // builds the timeline children of frame 1
    track_ = rt::need<rt::Sprite>(this, "track");
    thumb_ = rt::need<rt::Sprite>(this, "thumb");
    // The index is optional, so its uses test for null; the track and the thumb are required.
    index_ = rt::child<rt::Sprite>(this, "index");
    takesNoPointer(*track_);
    if (index_) takesNoPointer(*index_);
    thumb_->buttonMode = true;
    positionThumb();
    if (onStage())
        listenForPresses();
    else
        addEventListener(rt::Event::ADDED_TO_STAGE, this, &Slider::onAddedToStage, false, 0, true);
}

// The value is only pulled up to the new limit, not snapped again; setMaximum does the same
// downward.
void Slider::setMinimum(double v) {
    if (std::isnan(v)) return;
    m_minimum = v;
    if (m_value < m_minimum) m_value = m_minimum;
    positionThumb();
}

void Slider::setMaximum(double v) {
    if (std::isnan(v)) return;
    m_maximum = v;
    if (m_value > m_maximum) m_value = m_maximum;
    positionThumb();
}

void Slider::setValue(double v) {
    if (std::isnan(v)) return;  // NaN would stick: no later snap or limit could undo it
    m_value = snapAndClamp(v);
    positionThumb();
}

double Slider::snapAndClamp(double v) const {
    double candidate;
    // An interval of 0 would be a division by zero below, so it rounds to whole numbers, as 1
    // does.
    if (m_snapInterval != 0 && m_snapInterval != 1) {
        // Work in whole numbers of the interval's last decimal, so 0.05 steps land on 0.55, not 0.5500001.
        std::string text = rt::numberToString(m_snapInterval);
        // Interval 0.05 has 2 digits, so p = 100 and s = 5. For v = 0.537, a = 54, b = round(10.8)
        // * 5 = 55 and the result is 0.55.
        size_t point = text.find('.');
        int digits = point == std::string::npos ? 0 : int(text.size() - point - 1);
        double p = std::pow(10.0, digits);
        double s = m_snapInterval * p;
        double a = rt::round(v * p);
        double b = rt::round(a / s) * s;
        candidate = b / p;
    } else {
        candidate = rt::round(v);
    }
    // The limits come last, so the result may lie off the steps: with maximum 1 and interval 0.6,
    // a v of 1 snaps to 1.2 and ends at 1.
    return std::max(std::min(candidate, m_maximum), m_minimum);
}

void Slider::positionThumb() {
    // A setter may run before afterConstruct has found the clips; the number is kept, and
    // afterConstruct places the thumb from it.
    if (!track_ || !thumb_) return;
    double range = m_maximum - m_minimum;
    // An empty range has no position along the track: the thumb rests at its start.
    double f = range != 0 && std::isfinite(range) ? (m_value - m_minimum) / range : 0;
    // With a track 200 wide and limits 0 and 1, a value of 0.25 puts the thumb at x = 50 and
    // scales the index to 0.25.
    thumb_->setX(track_->width() * f);
    if (index_) index_->setScaleX(f);
}

void Slider::listenForPresses() {
    if (started_ || disposed_) return;
    started_ = true;
    thumb_->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Slider::onThumbPress, false, 0, true);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Slider::onRemovedFromStage, false, 0, true);
}

void Slider::onAddedToStage() {
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &Slider::onAddedToStage);
    listenForPresses();
}

void Slider::onRemovedFromStage() {
    dispose();
}

void Slider::dispose() {
    disposed_ = true;
    removeEventListener(rt::Event::ADDED_TO_STAGE, this, &Slider::onAddedToStage);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Slider::onRemovedFromStage);
    // The thumb is null if afterConstruct has not run yet.
    if (thumb_) thumb_->removeEventListener(rt::MouseEvent::MOUSE_DOWN, this, &Slider::onThumbPress);
}

void Slider::onThumbPress(rt::MouseEvent&) {
    rt::Stage& stage = rt::Runtime::current().stage();
    // The stage is listened to, not the thumb, so the drag goes on when the pointer slips off the
    // thumb.
    stage.addEventListener(rt::MouseEvent::MOUSE_MOVE, this, &Slider::onStageMove, false, 0, true);
    stage.addEventListener(rt::MouseEvent::MOUSE_UP, this, &Slider::onStageRelease, false, 0, true);
}

void Slider::onStageMove(rt::MouseEvent& e) {
    double before = m_value;
    setValue(valueAtStagePoint(e.stageX, e.stageY));
    // A move within the same step leaves the value alone and sends only THUMB_DRAG.
    if (m_value != before) send(SliderEvent::CHANGE);
    send(SliderEvent::THUMB_DRAG);
}

void Slider::onStageRelease(rt::MouseEvent&) {
    rt::Stage& stage = rt::Runtime::current().stage();
    stage.removeEventListener(rt::MouseEvent::MOUSE_MOVE, this, &Slider::onStageMove);
    stage.removeEventListener(rt::MouseEvent::MOUSE_UP, this, &Slider::onStageRelease);
    send(SliderEvent::THUMB_RELEASE);
    // Sent on each release, even if the value has not changed since the last CHANGE.
    send(SliderEvent::CHANGE);
}

double Slider::valueAtStagePoint(double stageX, double stageY) const {
    // Measured in the slider's space from the track's origin, the units of the track's laid-out
    // width (and of the thumb's x), so the thumb stays under the pointer on a scaled track too.
    double x = globalToLocal({stageX, stageY}).x - track_->x();
    double w = track_->width();
    // Written as a negation so that a NaN width is caught too. Without a usable width, a pointer
    // right of the track's start gives the maximum, any other the minimum.
    if (!(w > 0) || !std::isfinite(w)) return x > 0 ? m_maximum : m_minimum;
    // Not limited here: a pointer past the ends gives a value out of range, which setValue brings
    // back. With width 200 and limits 0 and 10, x = 50 gives 2.5.
    return m_minimum + x / w * (m_maximum - m_minimum);
}

void Slider::send(const std::string& type) {
    dispatchEvent(SliderEvent(type, m_value, SliderEventClickTarget::THUMB, InteractionInputType::MOUSE));
}

// Other names go on to MovieClip, so the clip's own properties can still be read.
bool Slider::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "value")
        out = m_value;
    else if (prop == "minimum")
        out = m_minimum;
    else if (prop == "maximum")
        out = m_maximum;
    else if (prop == "snapInterval")
        out = m_snapInterval;
    else
        return rt::MovieClip::getProperty(prop, out);
    return true;
}

// Writes go through the setters, so a value set by name is snapped, limited and shown by the thumb
// like any other.
bool Slider::setProperty(const std::string& prop, const rt::Value& v) {
    if (prop == "value")
        setValue(v.toNumber());
    else if (prop == "minimum")
        setMinimum(v.toNumber());
    else if (prop == "maximum")
        setMaximum(v.toNumber());
    else if (prop == "snapInterval")
        setSnapInterval(v.toNumber());
    else
        return rt::MovieClip::setProperty(prop, v);
    return true;
}

}  // namespace game
