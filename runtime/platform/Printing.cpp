/*
 * Turns display objects into a numbered PDF and pictures into numbered PNG files, with the
 * device's settings deciding whether each service is supported, cancelled or failing. A print job
 * moves one way, from start() through addPage() to send() or terminate(), and holds its pages as
 * bitmaps until send() has cairo build the PDF in memory. Both kinds of file reach the disk
 * through newFile(), but the album reports its result later, as an event.
 */
#include "runtime/platform/Printing.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/platform/Deliver.h"
#include "runtime/platform/Device.h"
#include "runtime/storage/FileIO.h"

namespace rt::platform {

namespace fs = std::filesystem;

namespace {

struct PrintState {
    Ref<PhotoAlbum> album = std::make_shared<PhotoAlbum>();
};

// Cairo calls this for each chunk of output, so chunks are appended; closure is the string send()
// passes, which must outlive the surface.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The bytes, whole, as a new numbered file in a folder of the data folder: a kill while it is
// written leaves no part of it under its name. The path, or nothing (traced).
std::optional<fs::path> newFile(const char* folder, const char* stem, const char* ext, std::string_view bytes) {
    auto dir = dataFolder(folder);
    if (!dir) return std::nullopt;
    try {
        return fileio::writeNumbered(*dir, stem, ext, bytes);
    } catch (const IOError& e) {
        rt::traceError(std::string(folder) + ": cannot write " + stem + "." + ext + ": " + e.what());
        return std::nullopt;
    }
}

}  // namespace

bool PrintJob::isSupported() {
    return device().print.supported;
}

bool PrintJob::start() {
    // A repeated call while started gives true again, and one after send() or terminate() gives
    // false. A cancelled start leaves the state at New, so it may be tried again.
    if (state_ != State::New) return state_ == State::Started;
    bool ok = isSupported() && !device().print.cancel;
    rt::trace(std::string("@print start ") + (ok ? "ok" : "cancelled"));
    if (ok) state_ = State::Started;
    return ok;
}

void PrintJob::addPage(const DisplayObject& sprite, const Rectangle& area) {
    if (state_ != State::Started) throw Error("print job is not started");
    double w = std::floor(area.width), h = std::floor(area.height);
    // Checked before the casts to int, which are undefined for NaN or infinity. The sides are
    // already rounded down, so 200.7 by 0.9 becomes 200 by 0 and is refused.
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) throw ArgumentError("print area is empty");
    w = std::min(w, double(BitmapData::MAX_SIDE));
    h = std::min(h, double(BitmapData::MAX_SIDE));
    auto page = std::make_shared<BitmapData>(int(w), int(h), true, 0x00000000);
    Matrix m;
    // Moves the area's top left corner to pixel 0,0: with area.x at 50, a point at x 60 lands at
    // 10.
    m.tx = -area.x;
    m.ty = -area.y;
    page->draw(sprite, &m, nullptr, "", nullptr, true);
    pages_.push_back(std::move(page));
}

std::string PrintJob::send() {
    if (state_ != State::Started) return "";
    // Set before anything can fail, so a job is sent at most once, even when no file results.
    state_ = State::Done;
    if (pages_.empty()) return "";
    std::string bytes;
    // Page size in points: one design pixel per point.
    cairo_surface_t* pdf =
        cairo_pdf_surface_create_for_stream(&appendTo, &bytes, pages_[0]->width(), pages_[0]->height());
    bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    for (auto& page : pages_) {
        if (!ok) break;
        cairo_pdf_surface_set_size(pdf, page->width(), page->height());
        cairo_t* cr = cairo_create(pdf);
        // Borrows the page's pixels in rows of width * 4 bytes, which is why pages_ is cleared
        // only after the surface is finished.
        cairo_surface_t* img = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(page->data()), CAIRO_FORMAT_ARGB32, page->width(),
            page->height(), page->width() * 4);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(img);
    }
    // Finishing flushes the rest of the PDF through appendTo and can itself fail, so the status is
    // read after it and before the surface is destroyed.
    cairo_surface_finish(pdf);
    ok = ok && cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    pages_.clear();
    if (!ok) {
        rt::traceError("print: the page could not be made");
        return "";
    }
    auto out = newFile("printed", "page", "pdf", bytes);
    if (!out) return "";
    rt::trace("@print " + traceName(*out));
    return out->string();
}

void PrintJob::terminate() {
    state_ = State::Done;
    pages_.clear();
}

PhotoAlbum& photoAlbum() {
    return *Runtime::current().state<PrintState>().album;
}

bool PhotoAlbum::isSupported() {
    return device().album.supported;
}

void PhotoAlbum::addBitmapData(const BitmapData& picture) {
    rt::trace("@album add");
    if (!isSupported()) throw Error("the photo album is not supported on this device");
    const auto& a = device().album;
    std::string file;
    bool ok = !a.fails;
    if (ok) {
        // Encoded and saved during the call, so later changes to the picture do not matter; the
        // file is written even when no answer will follow.
        auto bytes = picture.encodePNG();
        auto out = newFile("album", "IMG", "png",
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        ok = bool(out);
        if (out) file = out->string();
    }
    if (!a.responds) return;  // the album never answers
    deliver(
        a.delayMs,
        [this, ok, file] {
            if (ok) {
                rt::trace("@album saved " + traceName(file));
                Event e(Event::COMPLETE);
                e.data = Value::object({{"file", file}});
                dispatchEvent(e);
            } else {
                rt::trace("@album failed");
                dispatchEvent(
                    IOErrorEvent(IOErrorEvent::IO_ERROR, "the picture could not be added to the album"));
            }
        },
        this);
}

}  // namespace rt::platform
