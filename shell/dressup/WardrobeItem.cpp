#include "shell/dressup/WardrobeItem.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Value.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"
#include "shell/dressup/ItemArt.h"

namespace game {

WardrobeItem::WardrobeItem() {
    if (const auto* s = symbol()) {
        figure_ = figureOfExtra(s->extra);
        category_ = s->extra.get("category").toInt();
        if (s->extra.has("item")) item_ = s->extra.get("item").toInt();
        if (s->extra.has("box")) box_ = s->extra.get("box").toNumber();
    }
    if (!item_ && name().size() > 1) {
        double n = rt::parseInt(name().substr(1));
        if (n == n) item_ = int(n);
    }
}

void WardrobeItem::afterConstruct() {
    rt::MovieClip::afterConstruct();
    stop();
    auto thumb = rt::make<rt::Shape>();
    ItemArt::drawFitted(thumb->graphics(), ItemArt::thumbnail(figure_, category_, item_), box_);
    addChild(thumb);
}

}  // namespace game
