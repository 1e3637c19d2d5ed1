/*
 * Gives each care tool its press handling and sounds, called once a frame by the base class. The
 * three brushes and the towel need both flags, the sponge the press alone, while the dryer and the
 * shower turn the press into a fade counter. Those two start an endless sound muted in their
 * constructors and set its volume each frame, so their disposal has to stop it.
 */
#include "engine/props/Tools.h"

#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "services/sound/MusicController.h"

namespace game {

namespace {
bool pressedOver(const CareProp& p) {
    return p.isMouseDown() && p.hasTest();
}
}  // namespace

// The brush and the dryer hang straight: a tilt would carry the dryer's air zone onto the
// neighbouring fur mark.
Brush::Brush() = default;

void Brush::pressFrame() {
    if (!pressedOver(*this)) return;
    if (strokeFrame()) {
        rt::Event e(rt::Event::CHANGE);
        dispatchEvent(e);
        if (count_ % 3 == 0) playOnce("brush");
    }
    // Counts pressed-and-over frames, strokes or not, so a stroke sounds when it falls on count 0,
    // 3, 6 and so on.
    ++count_;
}

LittleBrush::LittleBrush() {
    useSwing(0.8, 0.4, 1);
}

void LittleBrush::pressFrame() {
    if (!pressedOver(*this)) return;
    if (strokeFrame() && count_ % 3 == 0) playOnce("brush");
    ++count_;
}

Towel::Towel() {
    // From rest, a move of 100 px gives a speed of 10 in the first pass and 90 * 0.1 + 10 * 0.4 =
    // 13 in the second.
    useSwing(0.1, 0.4, 2);
    frameRule_ = true;
}

void Towel::pressFrame() {
    if (!pressedOver(*this)) return;
    if (strokeFrame() && count_ % 5 == 0) playOnce("towel");
    ++count_;
}

ToothBrush::ToothBrush() = default;

void ToothBrush::pressFrame() {
    if (!pressedOver(*this)) return;
    if (strokeFrame() && !MusicController::getInstance().isActive("toothBrush")) playOnce("toothBrush");
}

Sponge::Sponge() = default;

void Sponge::pressFrame() {
    if (!isMouseDown() || !strokeFrame()) return;
    // Counts strokes, not frames, and before the test, so the third stroke is the first to sound.
    ++count_;
    if (count_ % 3 == 0) playOnce("sponge");
}

Dryer::Dryer() {
    stop();
    MusicController& music = MusicController::getInstance();
    music.playSound("dryer");
    music.setSoundVolume("dryer", 0);
}

// A tool that goes without being disposed takes its endless sound with it.
Dryer::~Dryer() {
    // Here the call resolves to this class's own dispose(); from the base destructor it would not
    // reach the code that stops the sound.
    dispose();
}

void Dryer::afterConstruct() {
    CareProp::afterConstruct();
    if (auto circle = rt::child(this, "circle")) circle->setAlpha(0);
}

void Dryer::pressFrame() {
    if (isMouseDown()) {
        if (steps_ < VOLUME_STEPS) ++steps_;
    } else if (steps_ > 0) {
        --steps_;
    }
    MusicController::getInstance().setSoundVolume("dryer", volume());
}

void Dryer::dispose() {
    // Tested before the base call, which sets the flag; in the other order the sound would play
    // on.
    if (disposed()) return;
    CareProp::dispose();
    if (rt::Runtime::exists()) MusicController::getInstance().stopSound("dryer");
}

Shower::Shower() {
    keepOnRemoval();
    MusicController& music = MusicController::getInstance();
    music.playSound("shower");
    music.setSoundVolume("shower", 0);
}

Shower::~Shower() {
    dispose();
}

void Shower::afterConstruct() {
    CareProp::afterConstruct();
    if (auto b = rt::child(this, "b")) b->setAlpha(0);
}

bool Shower::wash(const rt::Point& p) const {
    auto b = rt::child(this, "b");
    return b && b->hitTestPoint(p.x, p.y, true);
}

void Shower::pressFrame() {
    if (isMouseDown()) {
        if (steps_ < SPRAY_STEPS) ++steps_;
    } else if (steps_ > 0) {
        --steps_;
    }
    double alpha = double(steps_) / SPRAY_STEPS;
    if (auto b = rt::child(this, "b")) b->setAlpha(alpha);
    MusicController::getInstance().setSoundVolume("shower", alpha);
}

void Shower::dispose() {
    if (disposed()) return;
    CareProp::dispose();
    if (rt::Runtime::exists()) MusicController::getInstance().stopSound("shower");
}

}  // namespace game
