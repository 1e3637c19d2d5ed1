#pragma once
// Printing (pages drawn into a PDF file under <data>/printed/) and the photo album (PNG
// files under <data>/album/).
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/events/EventDispatcher.h"

namespace rt {
class DisplayObject;
class BitmapData;
}  // namespace rt

namespace rt::platform {

class PrintJob {
  public:
    static bool isSupported();
    // The print dialog: false when printing is not possible or the user cancels.
    bool start();
    // Draws the object now (what it shows at this moment is what is printed); the area is in
    // the object's own coordinates. Throws rt::Error before start() or after send().
    void addPage(const DisplayObject& sprite, const Rectangle& area);
    // Writes the PDF and traces "@print FILE"; returns the file ("" when there was nothing).
    std::string send();
    void terminate();
    size_t pageCount() const { return pages_.size(); }

  private:
    enum class State { New, Started, Done } state_ = State::New;
    std::vector<std::shared_ptr<BitmapData>> pages_;
};

class PhotoAlbum : public EventDispatcher {
  public:
    // COMPLETE (data {file}) or IOErrorEvent::IO_ERROR, between ticks.
    std::string className() const override { return "PhotoAlbum"; }
    static bool isSupported();
    bool supportsAddBitmapData() const { return isSupported(); }
    void addBitmapData(const BitmapData& picture);
};

PhotoAlbum& photoAlbum();

}  // namespace rt::platform
