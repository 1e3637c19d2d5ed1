#include "shell/dressup/SkinColour.h"

#include "runtime/core/Runtime.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "shell/dressup/ItemArt.h"

namespace game {

SkinColour::SkinColour() {
    addFrameScript(1, [this] {
        stop();
        auto* r = root();
        int coat = r ? r->get("personArray2").at(2).toInt() : 0;
        if (coat >= 1) gotoAndStop(coat);
    });
    onFrameArrived = [this](int frame) { redraw(frame); };
}

void SkinColour::afterConstruct() {
    rt::MovieClip::afterConstruct();
    art_ = rt::make<rt::Shape>();
    addChild(art_);
    redraw(currentFrame());
}

void SkinColour::redraw(int frame) {
    if (!art_) return;
    auto& g = art_->graphics();
    g.clear();
    g.lineStyle(2, 0x6D4C41);
    g.beginFill(frame <= 1 ? 0xF8C8C0 : ItemArt::colour(DressFigure::Horse, 2, frame));
    g.drawEllipse(-22, -18, 44, 36);
    g.endFill();
}

}  // namespace game
