#include "shell/dressup/WardrobeItem.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Value.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"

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
    // The thumbnail is a symbol of the library per item and box: Dress<figure>Thumb<category>_<item>,
    // with _<box> after it for a box other than the buttons' 84.
    auto thumb = rt::make<rt::Shape>();
    std::string name = std::string(figure_ == DressFigure::Horse ? "DressHorse" : "DressPrincess") + "Thumb" +
                       std::to_string(category_) + "_" + std::to_string(item_) +
                       (box_ == 84 ? "" : "_" + rt::Value(box_).toString());
    if (const auto* art = rt::Runtime::current().library().find(name))
        rt::drawArt(thumb->graphics(), art->art);
    addChild(thumb);
}

}  // namespace game
