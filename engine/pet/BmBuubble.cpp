/*
 * Gives a bubble its picture from a cache held in the runtime's state. setShowNum() looks the face
 * up there first; only on a miss does it make a Bubble clip, draw it and store the pixels.
 */
#include "engine/pet/BmBuubble.h"

#include <algorithm>
#include <cmath>

#include "engine/pet/Bubble.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/timeline/Library.h"

namespace game {

BmBuubble::FaceCache& BmBuubble::cache() {
    return rt::Runtime::current().state<FaceCache>();
}

BmBuubble::BmBuubble() {
    bitmap_ = rt::make<rt::Bitmap>();
    addChild(bitmap_);
    // bubbles lie over the horse and must not catch the presses meant for it
    setMouseEnabled(false);
    setMouseChildren(false);
}

void BmBuubble::setShowNum(int n) {
    FaceCache& c = cache();
    auto found = c.faces.find(n);
    if (found == c.faces.end()) {
        auto bubble =
            std::dynamic_pointer_cast<Bubble>(rt::Runtime::current().library().create(Bubble::SYMBOL));
        // Nothing is stored here, so the bubble keeps its last picture and a later call tries
        // again.
        if (!bubble) return;
        bubble->setShowNum(n);
        rt::Rectangle r = bubble->getBounds(bubble.get());
        // Rounded up so that no edge is cut, and at least 1: a width of 20.3 gives 21.
        int w = std::max(1, int(std::ceil(r.width))), h = std::max(1, int(std::ceil(r.height)));
        auto data = std::make_shared<rt::BitmapData>(w, h, true, 0);
        rt::Matrix m;
        // Bounds that start at -12 are shifted by 12, to begin at 0.
        m.tx = -r.x;
        m.ty = -r.y;
        data->draw(*bubble, &m);
        ++c.draws;
        found = c.faces.emplace(n, data).first;
    }
    bitmap_->setBitmapData(found->second);
}

void BmBuubble::remove() {
    if (parent()) parent()->removeChild(this);
}

}  // namespace game
