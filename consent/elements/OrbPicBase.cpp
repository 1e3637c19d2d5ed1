/*
 * Supplies the popups' built-in art by name, checking the name against fixed lists before the
 * library is touched. A bitmap is drawn at the first request and kept in the map for later ones; a
 * vector background is made anew, since a display object has a single parent.
 */
#include "consent/elements/OrbPicBase.h"

#include <cmath>

#include "consent/elements/ElementKeys.h"
#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/BitmapData.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace game {

namespace {

bool isPicture(const std::string& name) {
    return name == "BmpBgDark" || name == "BmpBgHoney" || name == "BmpBtnHoney" || name == "BmpFlagUp" ||
           name == "BmpFlagDown";
}

bool isVector(const std::string& name) {
    return name == "VecBgHoney" || name == "VecBgBlue";
}

// The symbol's art drawn into a picture of its bounds, the bounds' corner at the origin.
std::shared_ptr<rt::BitmapData> draw(const std::string& symbol) {
    auto& library = rt::Runtime::current().library();
    if (!library.has(symbol)) {
        rt::traceError("consent: no picture " + symbol + " in the library");
        return nullptr;
    }
    auto art = library.create(symbol);
    rt::Rectangle b = art->getBounds(art.get());
    const double k = OrbPicBase::PIXELS_PER_UNIT;
    // Rounded up so that no edge is cut, and at least 1: bounds of 100.3 by 40 units give 201 by
    // 80 pixels.
    int w = std::max(1, int(std::ceil(b.width * k))), h = std::max(1, int(std::ceil(b.height * k)));
    auto data = std::make_shared<rt::BitmapData>(w, h, true, 0);
    rt::Matrix m;
    m.scale(k, k);
    // The shift comes after the scaling and so is in pixels: a left edge at -50 goes to -100 and
    // then to 0.
    m.translate(-b.x * k, -b.y * k);
    data->draw(*art, &m, nullptr, "", nullptr, true);
    return data;
}

}  // namespace

OrbPicBase& OrbPicBase::INS() {
    return rt::Runtime::current().state<OrbPicBase>();
}

std::shared_ptr<rt::BitmapData> OrbPicBase::getPic(const std::string& name) {
    if (!isPicture(name)) return nullptr;
    auto it = pictures_.find(name);
    // A failed draw is kept as null too, so a missing symbol is looked up and traced once.
    if (it == pictures_.end()) it = pictures_.emplace(name, draw(name)).first;
    return it->second;
}

rt::Ref<rt::MovieClip> OrbPicBase::getVec(const std::string& name) {
    if (!isVector(name)) return nullptr;
    return elementClip(name, "mc");
}

}  // namespace game
