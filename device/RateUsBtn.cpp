/*
 * A button that opens the rating dialog through the root's rateBox, looked up at each use. On
 * reaching the stage it subscribes to the box's events that hide it and sets its first visibility.
 */
#include "device/RateUsBtn.h"

#include "device/AdMobAsV3.h"
#include "device/RateBoxExample.h"

namespace game {

RateUsBtn::RateUsBtn() {
    buttonMode = true;
    on(rt::Event::ADDED_TO_STAGE, this, &RateUsBtn::addedToStage);
    on(rt::MouseEvent::CLICK, this, &RateUsBtn::pressed);
}

rt::Ref<RateBoxExample> RateUsBtn::rateBox() const {
    auto* r = root();
    return r ? r->get("rateBox").as<RateBoxExample>() : nullptr;
}

void RateUsBtn::addedToStage() {
    // A button can be added to the stage again; its listeners and visibility are set the first
    // time only.
    if (wired_) return;
    wired_ = true;
    auto box = rateBox();
    if (box) {
        box->on(RateBoxExample::DID_RATE, this, &RateUsBtn::hideSelf);
        box->on(RateBoxExample::REVIEW_LIMIT_REACHED, this, &RateUsBtn::hideSelf);
    }
    auto* r = root();
    auto ads = r ? r->get("adMob").as<AdMobAsV3>() : nullptr;
    if (ads && ads->isSupported())
        setVisible(box && !box->didRateCurrentVersion() && !box->isRatingControllerLimitReached());
    else
        setVisible(true);
}

void RateUsBtn::pressed() {
    if (auto box = rateBox()) box->showRatingDialog();
}

}  // namespace game
