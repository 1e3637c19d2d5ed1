#include "runtime/platform/Printing.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "runtime/core/Error.h"
#include "runtime/core/Runtime.h"
#include "runtime/core/Trace.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/platform/Deliver.h"
#include "runtime/platform/Device.h"

namespace rt::platform {

namespace fs = std::filesystem;

namespace {

struct PrintState {
    Ref<PhotoAlbum> album = std::make_shared<PhotoAlbum>();
};

cairo_status_t writeFd(void* closure, const unsigned char* data, unsigned int length) {
    int fd = *static_cast<int*>(closure);
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += n;
        length -= unsigned(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

// A new numbered file in a folder of the data folder, or nothing (traced).
std::optional<NewFile> newFile(const char* folder, const char* stem, const char* ext) {
    auto dir = dataFolder(folder);
    if (!dir) return std::nullopt;
    return createNumberedFile(*dir, stem, ext);
}

}  // namespace

bool PrintJob::isSupported() {
    return device().print.supported;
}

bool PrintJob::start() {
    if (state_ != State::New) return state_ == State::Started;
    bool ok = isSupported() && !device().print.cancel;
    rt::trace(std::string("@print start ") + (ok ? "ok" : "cancelled"));
    if (ok) state_ = State::Started;
    return ok;
}

void PrintJob::addPage(const DisplayObject& sprite, const Rectangle& area) {
    if (state_ != State::Started) throw Error("print job is not started");
    double w = std::floor(area.width), h = std::floor(area.height);
    if (!std::isfinite(w) || !std::isfinite(h) || w < 1 || h < 1) throw ArgumentError("print area is empty");
    w = std::min(w, double(BitmapData::MAX_SIDE));
    h = std::min(h, double(BitmapData::MAX_SIDE));
    auto page = std::make_shared<BitmapData>(int(w), int(h), true, 0x00000000);
    Matrix m;
    m.tx = -area.x;
    m.ty = -area.y;
    page->draw(sprite, &m, nullptr, "", nullptr, true);
    pages_.push_back(std::move(page));
}

std::string PrintJob::send() {
    if (state_ != State::Started) return "";
    state_ = State::Done;
    if (pages_.empty()) return "";
    auto out = newFile("printed", "page", "pdf");
    if (!out) {
        pages_.clear();
        return "";
    }
    int fd = out->fd;
    // Page size in points: one design pixel per point.
    cairo_surface_t* pdf =
        cairo_pdf_surface_create_for_stream(&writeFd, &fd, pages_[0]->width(), pages_[0]->height());
    bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    for (auto& page : pages_) {
        if (!ok) break;
        cairo_pdf_surface_set_size(pdf, page->width(), page->height());
        cairo_t* cr = cairo_create(pdf);
        cairo_surface_t* img = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(page->data()), CAIRO_FORMAT_ARGB32, page->width(),
            page->height(), page->width() * 4);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(img);
    }
    cairo_surface_finish(pdf);
    ok = ok && cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    pages_.clear();
    bool closed = ::close(fd) == 0;  // the descriptor is released either way
    if (!ok || !closed) {
        rt::traceError("print: cannot write " + traceName(out->path));
        ::unlink(out->path.c_str());
        return "";
    }
    rt::trace("@print " + traceName(out->path));
    return out->path.string();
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
        auto out = newFile("album", "IMG", "png");
        ok = bool(out);
        if (out) {
            auto bytes = picture.encodePNG();
            int fd = out->fd;
            ok = writeFd(&fd, bytes.data(), unsigned(bytes.size())) == CAIRO_STATUS_SUCCESS;
            if (::close(fd) != 0) ok = false;
            if (!ok) ::unlink(out->path.c_str());
            if (ok)
                file = out->path.string();
            else
                rt::traceError("album: cannot write " + traceName(out->path));
        }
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
