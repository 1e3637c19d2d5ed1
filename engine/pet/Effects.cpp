// The small self-running parts of the care frames: drips, tooth foam, fur marks, stroke
// circles, falling hairs and the swat effect.
#include <algorithm>

#include "engine/pet/Drip.h"
#include "engine/pet/FoamBubble.h"
#include "engine/pet/Fur.h"
#include "engine/pet/MouseEffect.h"
#include "engine/pet/PetHair.h"
#include "engine/pet/PetLoveCircle.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "services/utils/SceneUtils.h"

namespace game {

namespace {
// An object that has no parent is left alone.
void takeOff(rt::DisplayObject& o) {
    if (o.parent()) o.parent()->removeChild(&o);
}
}  // namespace

// --- Drip

void Drip::afterConstruct() {
    rt::MovieClip::afterConstruct();
    setAlpha(0);
    gotoAndStop(1);
}

// --- FoamBubble

FoamBubble::FoamBubble() {
    // Between 0.3 and 0.7, the same on both axes so that the picture keeps its proportions.
    double scale = 0.3 + random01() * 0.4;
    setScaleX(scale);
    setScaleY(scale);
    life_ = int(100 + random01() * 50);
    addEventListener(rt::Event::ENTER_FRAME, this, &FoamBubble::frame, false, 0, true);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &FoamBubble::removed, false, 0, true);
}

void FoamBubble::frame() {
    --life_;
    // The life must fall below 0: a life of 100 gives 100 full frames, and the fade starts on the
    // next. Counting whole steps makes the last alpha exactly 1 - 20/20 = 0.
    if (life_ < 0 && fade_ < FADE_STEPS) {
        ++fade_;
        setAlpha(1 - double(fade_) / FADE_STEPS);
    }
    if (fade_ >= FADE_STEPS && parent()) takeOff(*this);
}

void FoamBubble::removed(rt::Event& e) {
    // Only the clip's own removal ends the counting, not an event aimed at another object.
    if (e.target() != this) return;
    removeEventListener(rt::Event::ENTER_FRAME, this, &FoamBubble::frame);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &FoamBubble::removed);
}

// --- Fur

Fur::Fur() {
    addEventListener(rt::Event::ENTER_FRAME, this, &Fur::frame, false, 0, true);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Fur::removed, false, 0, true);
}

void Fur::frame() {
    // From 0, six steps reach 0.9 and the seventh is held at 1; fading is held at 0 in the same
    // way.
    setAlpha(drying_ ? std::min(1.0, alpha() + 0.15) : std::max(0.0, alpha() - 0.15));
}

void Fur::removed(rt::Event& e) {
    if (e.target() == this) dispose();
}

// Alpha and the hit count stay as they are; only the two listeners go.
void Fur::dispose() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &Fur::frame);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &Fur::removed);
}

bool Fur::getProperty(const std::string& prop, rt::Value& out) const {
    if (prop == "hasFly") {
        out = hasFly();
        return true;
    }
    return rt::MovieClip::getProperty(prop, out);
}

// A write by name counts a hit instead of storing the value, so reading hasFly after writing true
// still gives false until the eighth hit.
bool Fur::setProperty(const std::string& prop, const rt::Value& v) {
    if (prop == "hasFly") {
        setHasFly(v);
        return true;
    }
    return rt::MovieClip::setProperty(prop, v);
}

// --- PetLoveCircle

PetLoveCircle::PetLoveCircle() {
    addFrameScript(1, [this] { setAlpha(0); });
}

// --- falling hairs

FallingHair::FallingHair(double lift) {
    // Negative is upward. With lift 2 the first speed lies between -0.1 and -2.1; at 0.2 a frame,
    // -2.1 turns downward after 11 frames.
    speed_ = -0.1 - lift * random01();
    spin_ = random01() * 20 - 10;
    setScaleX(0.6 + random01() * 0.8);
    addEventListener(rt::Event::ENTER_FRAME, this, &FallingHair::frame, false, 0, true);
}

void FallingHair::frame() {
    setY(y() + speed_);
    speed_ += 0.2;
    setRotation(rotation() + spin_);
    // A spin of 10 degrees becomes 9, then 8.1.
    spin_ *= 0.9;
    if (y() >= 420) {
        removeEventListener(rt::Event::ENTER_FRAME, this, &FallingHair::frame);
        takeOff(*this);
    }
}

// --- MouseEffect

MouseEffect::MouseEffect() {
    addFrameScript(LAST_FRAME, [this] {
        stop();
        takeOff(*this);
    });
}

}  // namespace game
