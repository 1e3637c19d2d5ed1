#include "runtime/platform/Printing.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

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

// The first free numbered name in a folder of the data folder, made on demand.
std::string nextFile(const char* folder, const char* stem, const char* ext) {
    fs::path dir = fs::path(Runtime::current().dataDir()) / folder;
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (int n = 1;; ++n) {
        char name[64];
        std::snprintf(name, sizeof name, "%s-%04d.%s", stem, n, ext);
        fs::path p = dir / name;
        if (!fs::exists(p, ec)) return p.string();
    }
}

}  // namespace

bool PrintJob::isSupported() { return device().print.supported; }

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
    std::string file = nextFile("printed", "page", "pdf");
    // Page size in points: one design pixel per point.
    cairo_surface_t* pdf = cairo_pdf_surface_create(file.c_str(), pages_[0]->width(), pages_[0]->height());
    if (cairo_surface_status(pdf) != CAIRO_STATUS_SUCCESS) {
        rt::traceError("print: cannot write " + file);
        cairo_surface_destroy(pdf);
        return "";
    }
    for (auto& page : pages_) {
        cairo_pdf_surface_set_size(pdf, page->width(), page->height());
        cairo_t* cr = cairo_create(pdf);
        cairo_surface_t* img = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(page->data()), CAIRO_FORMAT_ARGB32, page->width(), page->height(),
            page->width() * 4);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(img);
    }
    cairo_surface_finish(pdf);
    bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    pages_.clear();
    if (!ok) {
        rt::traceError("print: cannot write " + file);
        return "";
    }
    rt::trace("@print " + file);
    return file;
}

void PrintJob::terminate() {
    state_ = State::Done;
    pages_.clear();
}

PhotoAlbum& photoAlbum() { return *Runtime::current().state<PrintState>().album; }

bool PhotoAlbum::isSupported() { return device().album.supported; }

void PhotoAlbum::addBitmapData(const BitmapData& picture) {
    rt::trace("@album add");
    if (!isSupported()) throw Error("the photo album is not supported on this device");
    std::string file;
    bool ok = !device().album.fails;
    if (ok) {
        file = nextFile("album", "IMG", "png");
        auto bytes = picture.encodePNG();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ok = bool(out);
    }
    deliver(device().album.delayMs, [this, ok, file] {
        if (ok) {
            rt::trace("@album saved " + file);
            Event e(Event::COMPLETE);
            e.data = Value::object({{"file", file}});
            dispatchEvent(e);
        } else {
            rt::trace("@album failed");
            dispatchEvent(IOErrorEvent(IOErrorEvent::IO_ERROR, "the picture could not be added to the album"));
        }
    }, this);
}

}  // namespace rt::platform
