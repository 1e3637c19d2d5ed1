/*
 * Holds a shared picture and answers bounds and hit tests from its whole rectangle, whatever its
 * pixels show; replacing the picture calls invalidate() once the new one is stored.
 */
#include "runtime/display/Bitmap.h"

namespace rt {

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, std::string snapping, bool smooth)
    : smoothing(smooth), pixelSnapping(std::move(snapping)), data_(std::move(data)) {}

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d) {
    data_ = std::move(d);
    invalidate();
}

Rectangle Bitmap::contentBounds(bool) const {
    if (!data_) return {};
    return data_->rect();
}

bool Bitmap::hitContent(double x, double y) const {
    return data_ && data_->rect().contains(x, y);
}

}  // namespace rt
