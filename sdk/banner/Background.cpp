/*
 * Draws the clear design box first, then loads the picture into a holder above it.
 */
#include "sdk/banner/Background.h"

#include "runtime/core/Make.h"
#include "runtime/core/Trace.h"
#include "sdk/Path.h"

namespace game {

Background::Background(const std::string& type, const std::string& pictureName)
    : horizontal_(type == "horizontal") {
    setName(horizontal_ ? "bgH" : "bgV");
    graphics().beginFill(0xffffff, 0);
    graphics().drawRect(0, 0, horizontal_ ? 780 : 300, horizontal_ ? 300 : 780);
    holder_ = rt::make<rt::Sprite>();
    holder_->setName("holder");
    addChild(holder_);
    thumb_ = rt::make<LoadThumb>();
    // An empty name would address the upload folder itself; the box keeps its size without a
    // picture.
    if (pictureName.empty())
        rt::trace("[Orbtally] Error: no background picture for the " + type + " banner");
    else
        thumb_->load(Path::icon(pictureName), holder_.get(), true, horizontal_);
}

}  // namespace game
