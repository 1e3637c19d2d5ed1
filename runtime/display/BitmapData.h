#pragma once
// BitmapData: a picture of 32-bit ARGB pixels (premultiplied in storage, straight at the API).
// Bitmap (Bitmap.h) shows one on the display tree.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Filters.h"

namespace rt {

class BitmapData : public std::enable_shared_from_this<BitmapData> {
public:
    // RangeError for a size that is not positive or past the limit (8192 per side, 2^24 pixels).
    BitmapData(int width, int height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData();
    // Pictures are shared, not copied (clone makes another): what waits for one refers to it.
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;
    static constexpr int MAX_SIDE = 8192;
    static constexpr int64_t MAX_PIXELS = int64_t(1) << 24;
    // Throws the RangeError of the constructor for a size past the limit, before anything is allocated.
    static void checkSize(int64_t width, int64_t height);

    int width() const { return width_; }
    int height() const { return height_; }
    bool transparent() const { return transparent_; }
    Rectangle rect() const { return {0, 0, double(width_), double(height_)}; }

    uint32_t getPixel(int x, int y) const;    // RGB; 0 outside
    uint32_t getPixel32(int x, int y) const;  // ARGB; 0 outside
    void setPixel(int x, int y, uint32_t rgb);
    void setPixel32(int x, int y, uint32_t argb);
    void fillRect(const Rectangle& r, uint32_t argb);
    void copyPixels(const BitmapData& src, const Rectangle& srcRect, Point dest, bool mergeAlpha = false);
    // draw and applyFilter are defined in render/BitmapDataDraw.cpp, the encoders and decode in
    // render/BitmapDataCodec.cpp: they need the renderer and the picture libraries.
    // Drawing a display object is done when the pixels are first wanted (read, drawn, saved,
    // written to again), from a copy of how the object draws now (DisplayObject::drawingCopy),
    // so what it gives is what drawing it now gives. Drawn at once when the renderer keeps
    // pictures of part of it (drawing it now would use them), while a picture is being made, or
    // without a runtime. Drawn into again, it draws what waits first. A picture filled whole
    // (by fillRect, or made with a colour) is filled when first wanted too, and lets what waited
    // go undrawn.
    void draw(const DisplayObject& source, const Matrix* matrix = nullptr, const ColorTransform* ct = nullptr,
              const std::string& blendMode = "", const Rectangle* clipRect = nullptr, bool smoothing = false);
    void draw(const BitmapData& source, const Matrix* matrix = nullptr, const ColorTransform* ct = nullptr,
              const std::string& blendMode = "", const Rectangle* clipRect = nullptr, bool smoothing = false);
    void noise(int randomSeed, unsigned low = 0, unsigned high = 255, unsigned channelOptions = 7,
               bool grayScale = false);
    void perlinNoise(double baseX, double baseY, unsigned numOctaves, int randomSeed, bool stitch,
                     bool fractalNoise, unsigned channelOptions = 7, bool grayScale = false,
                     const std::vector<Point>& offsets = {});
    void applyFilter(const BitmapData& src, const Rectangle& srcRect, Point dest, const BitmapFilter& filter);
    void colorTransform(const Rectangle& r, const ColorTransform& ct);
    std::shared_ptr<BitmapData> clone() const;
    void dispose();

    std::vector<uint8_t> encodePNG() const;
    std::vector<uint8_t> encodeJPEG(int quality = 80) const;
    // Decodes PNG or JPEG bytes; throws rt::Error with the reason on bad input. A PNG's chunks
    // are checked whole here, but its pixels are decoded when first wanted: a loaded picture that
    // is never drawn or read (a headless run, a creative not shown) costs only that check.
    static std::shared_ptr<BitmapData> decode(const std::vector<uint8_t>& bytes);

    // A clear picture whose pixels make draws when they are first wanted, or in the waits between
    // a window's frames (makeWaitingPictures), whichever comes first: make must give the same
    // pixels whenever it runs.
    static std::shared_ptr<BitmapData> madeWhenWanted(int width, int height, bool transparent,
                                                      std::function<void(BitmapData&)> make);
    bool pixelsReady() const { return !pending_; }
    // A picture that keeps this one's pixels as they are now, whatever is done to this one
    // later: they are copied only if this one changes or goes before they are read.
    std::shared_ptr<BitmapData> keptAsItIs() const;

    // Cairo-compatible storage: premultiplied ARGB32, stride width*4.
    uint32_t* data() { return px().data(); }
    const uint32_t* data() const { return px().data(); }
    uint64_t version() const { return version_; }
    void touch() { ++version_; }

    // Pixel memory asked of the system already cleared, and left as it comes: a large clear
    // picture then has its pages mapped only where it is drawn, not all cleared at once.
    template <class T>
    struct ClearedAllocator {
        using value_type = T;
        ClearedAllocator() = default;
        template <class U>
        ClearedAllocator(const ClearedAllocator<U>&) {}
        T* allocate(size_t n) {
            if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
            throw std::bad_alloc();
        }
        void deallocate(T* p, size_t) { std::free(p); }
        template <class U>
        void construct(U* p) noexcept {
            ::new (static_cast<void*>(p)) U;  // no value: the memory is clear already
        }
        template <class U, class... A>
        void construct(U* p, A&&... a) {
            ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
        }
        template <class U>
        bool operator==(const ClearedAllocator<U>&) const { return true; }
    };
    using PixelVector = std::vector<uint32_t, ClearedAllocator<uint32_t>>;

private:
    struct Waiting {};
    // A picture whose pixels, and their memory, come with a pending make.
    BitmapData(int width, int height, bool transparent, Waiting);
    bool disposed() const { return width_ == 0; }
    // Every use of the pixels goes through px(), which makes pending pixels first; a change
    // first gives the pictures kept of this one (keptAsItIs) their pixels.
    PixelVector& px() {
        if (hasKept_) keepBeforeChange();
        if (pending_) makePending();
        return pixels_;
    }
    const PixelVector& px() const {
        if (pending_) makePending();
        return pixels_;
    }
    // The pixels are the picture's from the start, whenever they are made: a const picture
    // makes them too.
    void makePending() const;
    // The pictures kept of this one made now, before it changes (not while its own pending
    // work runs: the pictures kept since wait for what that work draws).
    void keepBeforeChange() const;
    void drawNow(const DisplayObject& source, const Matrix& matrix, const ColorTransform* ct,
                 const std::string& blendMode, const Rectangle* clipRect, bool smoothing);
    void waitInLine();  // among the pictures a window makes in its waits
    void fillWhenWanted(uint32_t premultiplied);  // every pixel, in place of anything pending
    void decodePng(const std::vector<uint8_t>& bytes);  // render/BitmapDataCodec.cpp

    int width_, height_;
    bool transparent_;
    mutable PixelVector pixels_;
    mutable std::function<void(BitmapData&)> pending_;  // empty once the pixels are made
    mutable bool making_ = false;       // pending_ is running
    bool pendingDraw_ = false;          // pending_ ends with a drawing (one waits at most)
    mutable bool hasKept_ = false;      // kept_ may wait for this picture's pixels
    mutable std::weak_ptr<BitmapData> kept_;
    mutable uint64_t keptVersion_ = 0;  // the version kept_ keeps
    uint64_t version_ = 0;
};

// Makes the pixels of pictures made when wanted (oldest first) while each is likely to be done
// before the steady clock reaches untilNs (steadyNs): a window's wait between frames. One whose
// foretold time passes longestNs, the longest wait, is left to its first use.
void makeWaitingPictures(int64_t untilNs, int64_t longestNs);

}  // namespace rt
