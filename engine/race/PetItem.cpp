/*
 * Moves one race horse tick by tick and switches it between standing, running and jumping. jump()
 * starts the animation and hangs land() on its last frame; until that runs, upd() slides the horse
 * forward, and afterwards it lets the horse drift back towards its start point plus the offset.
 * Collisions work through a flag on each obstacle, cleared by isHit() or disabledHit() and raised
 * again by reset().
 */
#include "engine/race/PetItem.h"

#include <algorithm>

#include "runtime/display/DisplayObjectContainer.h"

namespace game {

namespace {
bool armed(const rt::DisplayObject& o) {
    return o.get("hitTest").toBool();
}
}  // namespace

PetItem::PetItem() {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void PetItem::afterConstruct() {
    rt::MovieClip::afterConstruct();
    gotoAndStop(NORMAL);
}

void PetItem::showHorse() {
    // the race sets index before it shows a horse; 0 (never set) shows the first
    if (auto pet = rt::child<rt::MovieClip>(this, "pet")) pet->gotoAndStop(std::max(1, index.get()));
}

void PetItem::run() {
    gotoAndStop(RUN);
    showHorse();
}

void PetItem::normal() {
    gotoAndStop(NORMAL);
    showHorse();
}

void PetItem::upd() {
    if (jumping_) {
        accelerate = 0;
        setX(x() + 8);
        return;
    }
    if (accelerate > 0) {
        accelerate = accelerate - 1;
        // The limit is tested before the step, so a boost can carry slightly past it: from oldX +
        // 798 the horse goes to oldX + 803.
        if (x() < oldX + 800) setX(x() + 5);
        return;
    }
    if (x() > oldX + offset_) setX(x() - 8);
}

void PetItem::jump(double offsetX, std::function<void()> callback) {
    jumping_ = true;
    offset_ = offsetX;
    if (currentFrameLabel() == JUMP || currentLabel() == JUMP) return;
    callback_ = std::move(callback);
    gotoAndStop(JUMP);
    // Fetched after the frame change, so that it is the jump frame's pet and not that of the frame
    // before.
    auto pet = rt::need<rt::MovieClip>(this, "pet");
    int horse = std::max(1, index.get());
    for (int i = 0; i < pet->numChildren(); ++i)
        if (auto part = std::dynamic_pointer_cast<rt::MovieClip>(pet->getChildAt(i)))
            part->gotoAndStop(horse);
    jumpAnimation_ = pet;
    pet->addFrameScript(pet->totalFrames(), [this] { land(); });
    pet->gotoAndPlay(1);
}

void PetItem::land() {
    rt::Ref<rt::MovieClip> pet = jumpAnimation_;
    jumpAnimation_.reset();
    if (pet) {
        pet->addFrameScript(pet->totalFrames(), {});
        pet->stop();
    }
    run();
    setX(x() + 200);
    // The callback finds the horse on its run frame, 200 px further on and with jumping() still
    // true. canJump and the jumping flag are cleared after it, which overwrites what it sets
    // there.
    auto callback = std::move(callback_);
    callback_ = nullptr;
    if (callback) callback();
    canJump = false;
    jumping_ = false;
}

bool PetItem::isHit() {
    if (currentLabel() == JUMP) return false;
    auto pet = rt::child(this, "pet");
    if (!pet) return false;
    for (auto& obstacle : hitArr) {
        if (!obstacle || !armed(*obstacle)) continue;
        if (obstacle->hitTestObject(*pet)) {
            // Clearing the flag makes one collision count once, though the boxes may overlap for
            // several ticks.
            obstacle->set("hitTest", false);
            return true;
        }
    }
    return false;
}

void PetItem::disabledHit(const std::string& text) {
    for (auto& obstacle : hitArr) {
        // Matches part of a name, so "2" also finds "12"; the search ends at the first match even
        // if that obstacle is already disarmed.
        if (obstacle && obstacle->name().find(text) != std::string::npos) {
            obstacle->set("hitTest", false);
            return;
        }
    }
}

void PetItem::reset() {
    for (auto& obstacle : hitArr)
        if (obstacle) obstacle->set("hitTest", true);
    // A reset in mid-jump would otherwise take the animation away before its landing runs,
    // leaving the jumping flag set and the horse sliding on.
    if (jumpAnimation_) jumpAnimation_->addFrameScript(jumpAnimation_->totalFrames(), {});
    jumpAnimation_.reset();
    callback_ = nullptr;
    jumping_ = false;
    offset_ = 0;
    accelerate = 0;
    gotoAndStop(NORMAL);
    setX(oldX);
    setY(oldY);
    canJump = false;
}

}  // namespace game
