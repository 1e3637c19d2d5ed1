#pragma once
// The renderer's kept pictures at the pixel level: pooled pixel memory, compositing that gives
// exactly the bytes Cairo's own OVER gives, and pictures built one layer at a time that can be
// composited exactly as drawing their layers one after another would have drawn them.
//   PicturePool pool;  cairo_surface_t* s = pool.take(w, h);  ...  cairo_surface_destroy(s);
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rt::render {

// A box of whole pixels.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool contains(const Box& o) const {
        return !o.empty() && o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    Box intersect(const Box& o) const;
    int64_t area() const { return empty() ? 0 : int64_t(w) * h; }
    cairo_rectangle_int_t cairo() const { return {x, y, w, h}; }
};

// Pixel memory for pictures, handed out cleared and taken back when the last reference to its
// surface goes: screens that come and go reuse memory the process already has, instead of
// having fresh pages faulted in and cleared by the kernel while a frame waits.
class PicturePool {
public:
    PicturePool();
    ~PicturePool();
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;
    // A cleared ARGB32 surface of w x h (stride w * 4); null when memory runs out.
    cairo_surface_t* take(int w, int h);
    // Memory kept for later that has not been asked for lately goes back to the system.
    void endFrame();
    // In a wait between frames, until untilNs: memory for one picture the size of a view of
    // viewPixels, faulted in page by page (over waits if need be) and kept free, unless the pool
    // holds free memory of that size already. A screen's new backdrop then waits for no page
    // faults on its frame (a thousand, 2.5 ms, for a 4 MB picture). False when time ran out.
    bool prepareSpare(int64_t viewPixels, int64_t untilNs);
    int64_t freeBytes() const;
    int64_t reused() const;  // buffers handed out again
    int64_t fresh() const;   // buffers asked of the system

    struct Shared;  // outlives the pool while its surfaces live

private:
    std::shared_ptr<Shared> shared_;
    void* spare_ = nullptr;  // being faulted in
    size_t spareCap_ = 0, spareTouched_ = 0;
};

// Fresh memory is mapped by the system page by page as it is first written. Maps n bytes of
// clear memory at p (writing a zero to each page, 64 pages at a time) from `done` bytes on, until
// untilNs (steady clock, nanoseconds); true once all of it is mapped.
bool faultIn(unsigned char* p, size_t n, size_t& done, int64_t untilNs);

// A cleared ARGB32 surface of w x h (stride w * 4) that a window draws its frames on, in large
// pages of memory where the system has them; null when memory runs out.
cairo_surface_t* frameSurface(int w, int h);

// The pixels of an ARGB32 image surface, or of part of one.
struct Pixels {
    uint32_t* px = nullptr;
    int stride = 0;  // in pixels
    int w = 0, h = 0;
    uint32_t* row(int y) const { return px + int64_t(y) * stride; }
    static Pixels of(cairo_surface_t* s);  // empty unless an ARGB32 image surface
};

// src OVER dst over w x h pixels, byte for byte what Cairo's (pixman's) OVER gives. wide: with
// the widest instructions the processor has (false: the ones every x86-64 has, for tests).
void compositeOver(const Pixels& dst, int dx, int dy, const Pixels& src, int sx, int sy, int w, int h,
                   bool wide = true);

// A large box of the picture whose pixels are all opaque (empty: none): the rows' longest opaque
// runs, intersected over the band of rows that gives the most area.
Box opaqueBox(const Pixels& p);

// One premultiplied pixel over another, as pixman does it (rounded, each channel saturated).
uint32_t overPixel(uint32_t s, uint32_t d);

// What one layer is drawn with. A colour layer is drawn as coverage alone (opaque white): the
// renderer then blends the colour itself, as Cairo would have (for a colour Cairo takes as
// opaque, its own rounding, +0x7f, rather than pixman's OVER); a pattern layer is drawn as it is.
struct LayerPaint {
    bool colour = true;
    uint32_t pixel = 0;    // the colour, premultiplied, as Cairo makes it from its channels
    bool opaque = false;   // Cairo takes the colour as opaque (alpha at least 0xff00 of 0xffff)
    bool onClear = false;  // the first drawing into the picture: Cairo blends even a see-through colour its own way
    static LayerPaint ofColour(double r, double g, double b, double a);  // Cairo's 0..1 channels
    static LayerPaint ofPattern() { return {false, 0, false, false}; }
};

// The pixels where a picture built layer by layer, composited as one, would not give exactly
// what drawing its layers straight onto what lies below gives: those at the soft edge of a
// colour Cairo blends its own way, and those where two or more layers are partly transparent.
// Each such pixel keeps its layers' values as drawn straight.
struct Mixed {
    std::vector<uint32_t> lerpSingle;  // pixel indexes whose one layer the picture holds, blended Cairo's way
    std::vector<uint32_t> where;   // pixel index (y * w + x) in the picture, ascending
    std::vector<uint32_t> first;   // where[i]'s layers are values[first[i] .. first[i + 1])
    std::vector<uint32_t> values;  // premultiplied, in drawing order
    std::vector<uint8_t> lerp;     // per value: blended Cairo's own way
    bool empty() const { return where.empty() && lerpSingle.empty(); }
};

// Memory a LayerStack works in, kept by its caller from one picture to the next.
struct LayerScratch {
    struct Entry {
        uint32_t pixel, value;
        bool lerp;
    };
    std::vector<uint8_t> state;      // a byte a pixel
    std::vector<uint32_t> singles;   // pixels that took one layer of a colour Cairo blends its own way
    std::vector<Entry> log;          // values of pixels that may need to be drawn as their layers
    std::vector<Entry> sorted;       // the same, grouped by pixel
};

// Builds a picture from layers, each drawn alone onto cleared pixels, giving the bytes Cairo
// gives drawing them into the picture in turn; keeps track of the pixels where showing the
// picture would differ from drawing the layers straight.
class LayerStack {
public:
    // picture: cleared pixels the layers go into.
    LayerStack(const Pixels& picture, LayerScratch& scratch);
    // Merges the layer's pixels inside box into the picture and clears them in layer.
    void add(const Pixels& layer, Box box, const LayerPaint& paint);
    // The same for a colour layer drawn as coverage alone, a byte a pixel (stride in bytes).
    void addCoverage(uint8_t* coverage, int stride, Box box, const LayerPaint& paint);
    // The first layer, drawn by Cairo straight into the clear picture inside box (a colour Cairo
    // takes as opaque, or a pattern).
    void addDrawn(Box box, const LayerPaint& paint);
    bool blank() const { return !drawn_; }
    // The mixed pixels, once every layer is in.
    Mixed finish();

private:
    void onePixel(uint32_t* p, uint8_t* st, uint32_t i, uint32_t pv, uint32_t dv, bool pLerp, bool dLerp, bool dSettled);
    using Entry = LayerScratch::Entry;
    Pixels pic_;
    uint8_t* state_;
    bool drawn_ = false;
    std::vector<uint32_t>& singles_;
    std::vector<Entry>& log_;
    std::vector<Entry>& sorted_;
};

// Cairo's blend of a colour it takes as opaque: t is the colour times the coverage (its alpha
// is the coverage), d what lies below.
uint32_t lerpPixel(uint32_t t, uint32_t d);

// The picture at (dx, dy) over dst inside clip, exactly as drawing its layers in order would
// have drawn them onto dst.
void compositeLayered(const Pixels& dst, int dx, int dy, const Pixels& src, const Mixed& mixed, Box clip);

}  // namespace rt::render
