#pragma once
// Bitmap: shows a picture (BitmapData) on the display tree. Its bounds and hit area are the
// picture's rectangle; without a picture it is empty.
#include <memory>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace rt {

class Bitmap : public DisplayObject {
  public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, std::string pixelSnapping = "auto",
                    bool smoothing = false);
    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> d);
    bool smoothing;
    std::string pixelSnapping;
    Rectangle contentBounds(bool withLines = true) const override;
    bool hitContent(double x, double y) const override;

  protected:
    Ref<DisplayObject> contentCopy() const override;  // its picture kept as it is

  private:
    std::shared_ptr<BitmapData> data_;
};

}  // namespace rt
