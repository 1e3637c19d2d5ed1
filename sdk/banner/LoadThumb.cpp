/*
 * Checks a picture address, loads it and places the result in a holder clip under the name
 * "picture". The holder and the icon are kept as weak references, so either may go away while the
 * load runs. A load ends in arrived or failed, and both let go of the loader.
 */
#include "sdk/banner/LoadThumb.h"

#include "runtime/core/Make.h"
#include "runtime/core/Trace.h"
#include "runtime/display/Bitmap.h"
#include "sdk/OrbTally.h"
#include "sdk/Path.h"
#include "sdk/banner/Frame1.h"

namespace game {

// Refuses addresses over 2048 bytes, outside the base or with control characters before anything
// is fetched.
bool bannerPictureAllowed(const std::string& url) {
    const std::string base = Path::base();
    if (url.size() > 2048 || url.rfind(base, 0) != 0 || !Path::allowed(url)) return false;
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return false;
    // The search starts at the base's last character, so a slash that closes the base can be the
    // first one of "/../".
    return url.find("/../", base.size() - 1) == std::string::npos && url.find("/./") == std::string::npos;
}

void LoadThumb::load(const std::string& url, rt::DisplayObjectContainer* clip, bool bg, bool h, double size,
                     Frame1* icon) {
    clip_ = clip ? clip->self<rt::DisplayObjectContainer>() : nullptr;
    icon_ = icon ? icon->self<Frame1>() : nullptr;
    bg_ = bg;
    h_ = h;
    size_ = size;
    if (!bannerPictureAllowed(url)) {
        failed("the picture is not fetched: only the publisher service's pictures are");
        return;
    }
    loader_ = rt::make<rt::Loader>();
    auto& info = *loader_->contentLoaderInfo();
    // Both listeners are in place before load starts, so no result can come unheard.
    info.on(rt::Event::COMPLETE, this, &LoadThumb::arrived);
    info.addEventListener(rt::IOErrorEvent::IO_ERROR, rt::ListenerId::keyed("loadthumb", this), [this](rt::Event& e) {
        failed(rt::detail::traceable(static_cast<rt::IOErrorEvent&>(e).text));
    });
    loading_ = true;
    try {
        loader_->load(rt::URLRequest(url));
    } catch (const rt::Error& e) {
        // An error thrown at once ends the same way as one reported by event.
        failed(e.what());
    }
}

void LoadThumb::failed(const std::string& why) {
    loading_ = false;
    loader_.reset();
    rt::trace("[Orbtally] Error: " + why);
}

void LoadThumb::arrived() {
    loading_ = false;
    // The content is taken before the loader is dropped.
    auto picture = loader_ ? loader_->content() : nullptr;
    loader_.reset();
    if (!picture) return;
    int bound = bg_ ? MAX_BACKGROUND_PX : MAX_ICON_PX;
    // A picture exactly at the bound passes: an icon 512 px wide is placed, one of 513 px is not.
    if (picture->width() > bound || picture->height() > bound) {
        failed("the picture is larger than " + std::to_string(bound) + " px");
        return;
    }
    if (auto icon = icon_.lock()) OrbTally::iconLoadedUpdBanner(icon.get());
    auto clip = clip_.lock();
    if (!clip) return;
    // Taken out of its present parent before it moves to the holder.
    if (picture->parent()) picture->parent()->removeChild(picture);
    picture->smoothing = true;
    if (bg_) {
        picture->setWidth(h_ ? 780 : 300);
        picture->setHeight(h_ ? 300 : 780);
    } else {
        // Width and height are set separately, so a picture that is not square is stretched to
        // one.
        picture->setWidth(size_);
        picture->setHeight(size_);
    }
    picture->setName("picture");
    clip->addChild(picture);
}

}  // namespace game
