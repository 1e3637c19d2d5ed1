/*
 * Runs one frame of a care tool: the optional swing follows the tool's x and tilts it,
 * pressFrame() lets the concrete tool react to the press, and the position is then stored for the
 * next stroke test. The activity's two flags reach the tool through setters or by property name.
 * dispose() ends this loop, and leaving the stage leads to it unless the tool opted out.
 */
#include "engine/props/CareProp.h"

#include <cmath>

#include "services/sound/MusicController.h"
#include "services/utils/MathUtils.h"

namespace game {

CareProp::CareProp() {
    lastX_ = x();
    lastY_ = y();
    // weak, as the design's tools: they never keep the tool alive
    addEventListener(rt::Event::ENTER_FRAME, this, &CareProp::frame, false, 0, true);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &CareProp::removed, false, 0, true);
}

void CareProp::useSwing(double c1, double c2, int passes) {
    swing_.emplace(c1, c2);
    swing_->start(x());
    passes_ = passes;
}

void CareProp::removed(rt::Event& e) {
    if (e.target() != this || !disposeOnRemoval_) return;  // a child of the tool left
    dispose();
}

void CareProp::dispose() {
    if (disposed_) return;
    disposed_ = true;
    removeEventListener(rt::Event::ENTER_FRAME, this, &CareProp::frame);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &CareProp::removed);
}

bool CareProp::strokeFrame() const {
    // Exactly 10 px is no stroke: a move of 6 and 8 gives 36 + 64 = 100, which fails the test,
    // while 6 and 9 gives 117.
    double dx = lastX_ - x(), dy = lastY_ - y();
    return dx * dx + dy * dy > 100;
}

void CareProp::playOnce(const std::string& sound) {
    MusicController::getInstance().playSound(sound, 1);
}

void CareProp::frame() {
    if (swing_) {
        ToolSwing& s = *swing_;
        for (int i = 0; i < passes_; ++i) {
            s.xs = (x() - s.rx) * s.c1 + s.xs * s.c2;
            s.rx += s.xs;
        }
        // A pointer thrown absurdly far would leave the swing infinite and then undefined:
        // it starts again from where the tool stands.
        if (!std::isfinite(s.xs) || !std::isfinite(s.rx)) {
            s.xs = 0;
            s.rx = x();
        }
        // At rest xs is 0, atan2 gives 90 degrees and the rotation is 360, so the tool hangs
        // upright; xs = 35 gives 135 degrees, hence 405, a tilt of 45.
        setRotation(270 + MathUtils::deg(std::atan2(35.0, -s.xs)));
        if (frameRule_ && s.xs < 10) gotoAndStop(1);
    }
    // Must run before the last position is overwritten: the tools call strokeFrame() in it, and
    // afterwards the distance would be 0.
    pressFrame();
    lastX_ = x();
    lastY_ = y();
}

bool CareProp::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "isMouseDown") {
        out = isMouseDown_;
        return true;
    }
    if (prop == "hasTest") {
        out = hasTest_;
        return true;
    }
    return rt::MovieClip::getProperty(prop, out);
}

bool CareProp::setProperty(const std::string& prop, const rt::Value& v) {
    if (prop == "isMouseDown") {
        isMouseDown_ = v.toBool();
        return true;
    }
    if (prop == "hasTest") {
        hasTest_ = v.toBool();
        return true;
    }
    return rt::MovieClip::setProperty(prop, v);
}

}  // namespace game
