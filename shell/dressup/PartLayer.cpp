#include "shell/dressup/PartLayer.h"

#include "runtime/core/Runtime.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "shell/dressup/ItemArt.h"

namespace game {

PartLayer::PartLayer() {
    if (const auto* s = symbol()) {
        figure_ = figureOfExtra(s->extra);
        category_ = s->extra.get("category").toInt();
        front_ = s->extra.get("front").toBool();
    }
    onFrameArrived = [this](int frame) { redraw(frame); };
}

void PartLayer::afterConstruct() {
    rt::MovieClip::afterConstruct();
    stop();
    art_ = rt::make<rt::Shape>();
    addChild(art_);
    redraw(currentFrame());
}

void PartLayer::redraw(int frame) {
    if (!art_ || frame == drawn_) return;
    drawn_ = frame;
    auto& g = art_->graphics();
    g.clear();
    if (frame < totalFrames()) ItemArt::draw(g, ItemArt::picture(figure_, category_, frame, front_));
}

}  // namespace game
