#pragma once
// The banner's picture loader: one picture from the publisher service into a holder clip,
// drawn smoothed at its size (an icon at size x size, a background at 780 x 300 or 300 x 780).
// Addresses go only to the publisher service over https (http on loopback), and a picture wider
// or taller than its bound is left out, so a server cannot make the banner fetch from elsewhere
// or hold a huge picture. A failed load leaves the holder empty and traces "[Orbtally] Error: ".
//   thumb_->load(Path::icon(name), holder_.get(), false, false, 140, this);
#include <string>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/net/Loader.h"

namespace game {

class Frame1;

class LoadThumb : public rt::Object {
  public:
    static constexpr int MAX_ICON_PX = 512, MAX_BACKGROUND_PX = 1024;

    // An icon given: the facade hears of its picture before the picture is placed.
    void load(const std::string& url, rt::DisplayObjectContainer* clip, bool bg = false, bool h = false,
              double size = 192, Frame1* icon = nullptr);
    bool loading() const { return loading_; }

  private:
    void arrived();
    void failed(const std::string& why);

    rt::Ref<rt::Loader> loader_;
    rt::WeakRef<rt::DisplayObjectContainer> clip_;
    rt::WeakRef<Frame1> icon_;
    bool bg_ = false, h_ = false, loading_ = false;
    double size_ = 192;
};

// Whether a picture address may be fetched: under the publisher service's base, over https or
// loopback http, without control characters or a way up out of the picture folder.
bool bannerPictureAllowed(const std::string& url);

}  // namespace game
