/*
 * Works out figure, category, item and box size from the symbol's extra and the instance name,
 * turns them into the name of a thumbnail symbol and draws that symbol's art into a child shape.
 * thumbnailSymbol takes the same two steps without an instance, so a name told to the renderer
 * ahead matches the one drawn later. Both paths must keep sharing thumbOf and thumbName.
 */
#include "shell/dressup/WardrobeItem.h"

#include "runtime/core/Runtime.h"
#include "runtime/core/Value.h"
#include "runtime/time/Clock.h"
#include "runtime/timeline/Library.h"

namespace game {

namespace {

struct Thumb {
    DressFigure figure = DressFigure::Princess;
    int category = 0, item = 0;
    double box = 84;
};

Thumb thumbOf(const rt::SymbolDef* s, const std::string& instanceName) {
    Thumb t;
    if (s) {
        t.figure = figureOfExtra(s->extra);
        t.category = s->extra.get("category").toInt();
        if (s->extra.has("item")) t.item = s->extra.get("item").toInt();
        if (s->extra.has("box")) t.box = s->extra.get("box").toNumber();
    }
    // The extra's item wins. Only when it is missing or 0 is the name read, so a17 gives 17.
    if (!t.item && instanceName.size() > 1) {
        double n = rt::parseInt(instanceName.substr(1));
        if (n == n) t.item = int(n);
    }
    return t;
}

// The thumbnail is a symbol of the library per item and box: Dress<figure>Thumb<category>_<item>,
// with _<box> after it for a box other than the buttons' 84.
std::string thumbName(const Thumb& t) {
    // Horse, category 2, item 15 and box 84 give DressHorseThumb2_15.
    return std::string(t.figure == DressFigure::Horse ? "DressHorse" : "DressPrincess") + "Thumb" +
           std::to_string(t.category) + "_" + std::to_string(t.item) +
           (t.box == 84 ? "" : "_" + rt::Value(t.box).toString());
}

}  // namespace

WardrobeItem::WardrobeItem() {
    const Thumb t = thumbOf(symbol(), name());
    figure_ = t.figure, category_ = t.category, item_ = t.item, box_ = t.box;
}

std::string WardrobeItem::thumbnailSymbol(const rt::SymbolDef& symbol, const std::string& instanceName) {
    return thumbName(thumbOf(&symbol, instanceName));
}

void WardrobeItem::afterConstruct() {
    rt::MovieClip::afterConstruct();
    stop();
    auto thumb = rt::make<rt::Shape>();
    if (const auto* art = rt::Runtime::current().library().find(thumbName({figure_, category_, item_, box_})))
        rt::drawArt(thumb->graphics(), art->art);
    addChild(thumb);
}

}  // namespace game
