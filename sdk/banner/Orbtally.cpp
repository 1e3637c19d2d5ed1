/*
 * Turns a clip placed on the stage into a banner box: arriving there registers it under its
 * parent's name and shows the banner, leaving hides it. show measures the box and hands
 * OrbTally::show the design's icon area scaled to it. The script command only scales and places
 * the library symbol, so the banner comes up through the same stage event.
 */
#include "sdk/banner/Orbtally.h"

#include <cmath>
#include <map>

#include "runtime/core/Make.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/ScriptCommands.h"
#include "runtime/core/Trace.h"
#include "runtime/timeline/Library.h"
#include "sdk/OrbTally.h"

namespace game {

namespace {

// The full design box, the icon area inside it and the side of an icon, in design pixels.
struct Design {
    double boxW, boxH, x, y, w, h, icon;
};
constexpr Design kHorizontal{780, 300, 20, 20, 742, 264, 242};
constexpr Design kVertical{300, 780, 18, 28, 264, 742, 242};

// Holds weak references, so an entry does not keep a removed clip alive. Of parents with the same
// name, the last one registered wins.
std::map<std::string, rt::WeakRef<Orbtally>>& instances() {
    return rt::Runtime::current().state<std::map<std::string, rt::WeakRef<Orbtally>>>();
}

}  // namespace

Orbtally::Orbtally() {
    on(rt::Event::ADDED_TO_STAGE, this, &Orbtally::added);
    on(rt::Event::REMOVED_FROM_STAGE, this, &Orbtally::removed);
}

void Orbtally::added() {
    if (parent()) instances()[parent()->name()] = self<Orbtally>();
    show();
}

void Orbtally::removed() {
    hide();
}

void Orbtally::show() {
    auto btn = rt::child(this, "orbtally_btn");
    // The clip's scale gives the box; the banner is laid out at scale 1 inside it.
    if (btn && btn->visible()) {
        // The size is read before the scale goes back to 1: a button 780 wide at scale 0.5 gives a
        // box of 390. Hiding the button afterwards makes later calls skip this block and reuse the
        // stored size.
        width_ = btn->width() * scaleX();
        height_ = btn->height() * scaleY();
        setScaleX(1);
        setScaleY(1);
        btn->setWidth(width_);
        btn->setHeight(height_);
        btn->setVisible(false);
    }
    // A square box counts as vertical.
    bool horizontal = width_ > height_;
    const Design& d = horizontal ? kHorizontal : kVertical;
    // A box of 390 x 150 has both ratios at 0.5, so the icon area is 371 x 132 at 10, 10 and an
    // icon 121. The icon follows the height ratio alone.
    double wr = width_ / d.boxW, hr = height_ / d.boxH;
    rt::absorb([&] {
        OrbTally::show(horizontal ? "horizontal" : "vertical", 0, 0, width_, height_, this, std::floor(d.x * wr),
                       std::floor(d.y * hr), std::floor(d.w * wr), std::floor(d.h * hr), std::floor(d.icon * hr));
    });
}

void Orbtally::hide() {
    rt::absorb([] { OrbTally::hide(); });
}

// Gives null for a null mc, an unknown name or a clip that no longer exists. The pointer is
// borrowed, not owned.
Orbtally* Orbtally::getInstance(const rt::DisplayObject* mc) {
    if (!mc) return nullptr;
    auto it = instances().find(mc->name());
    return it == instances().end() ? nullptr : it->second.lock().get();
}

void Orbtally::setVisible(bool visible) {
    rt::trace(std::string("[orbtally] set visible ") + (visible ? "true" : "false"));
    rt::MovieClip::setVisible(visible);
}

void registerOrbtallyScriptCommand() {
    rt::registerScriptCommand(
        "orbtally",
        [](rt::ScriptContext& ctx, const std::vector<std::string>& args, const std::string&) {
            auto host = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(ctx.need(args.at(0)));
            if (!host) throw rt::Error("orbtally: " + args[0] + " holds no children");
            if (args.size() == 2 && args[1] == "off") {
                // Switching off where no box was placed does nothing.
                if (auto box = rt::child(host.get(), "orbtally")) host->removeChild(box);
                return;
            }
            auto box = rt::Runtime::current().library().create(Orbtally::SYMBOL, "orbtally");
            double w = rt::stringToNumber(args.at(1)), h = rt::stringToNumber(args.at(2));
            // The clip's button is drawn at the horizontal design box: its scale makes the box.
            box->setScaleX(w / kHorizontal.boxW);
            // A width of 390 and a height of 150 give a scale of 0.5 each way.
            box->setScaleY(h / kHorizontal.boxH);
            if (args.size() >= 5) {
                box->setX(rt::stringToNumber(args[3]));
                box->setY(rt::stringToNumber(args[4]));
            }
            // Comes last, because reaching the stage runs show, which reads the scale set above.
            host->addChild(box);
        },
        [](const std::vector<std::string>& args) {
            // Only "off" may come with two arguments, and X needs its Y.
            bool off = args.size() == 2 && args[1] == "off";
            if (!off && args.size() != 3 && args.size() != 5)
                throw rt::Error("usage: orbtally PATH WIDTH HEIGHT [X Y] | orbtally PATH off");
        });
}

}  // namespace game
