/*
 * Takes figure and category from the symbol's extra, keeps the defaults without a symbol, and
 * stops once constructed.
 */
#include "shell/dressup/PartLayer.h"

#include "runtime/timeline/Library.h"

namespace game {

PartLayer::PartLayer() {
    if (const auto* s = symbol()) {
        figure_ = figureOfExtra(s->extra);
        category_ = s->extra.get("category").toInt();
    }
}

void PartLayer::afterConstruct() {
    rt::MovieClip::afterConstruct();
    stop();
}

}  // namespace game
