/*
 * Gives out Cairo image surfaces backed by reusable memory and composites premultiplied 32-bit
 * ARGB pixels with the same rounding as pixman and Cairo. PicturePool::take() lends a cleared
 * buffer to a surface, and destroying that surface sends the buffer back through Cairo's user
 * data; frameSurface() makes unpooled memory for a window. LayerStack merges layers into one
 * picture while noting the pixels whose merged value would differ from drawing the layers straight
 * onto the target. After the last layer, finish() turns those notes into a Mixed, and
 * compositeLayered() draws the picture and repairs the noted pixels. The pool's state sits behind
 * one mutex, while a LayerStack works in scratch memory handed to it and takes no lock.
 */
#include "runtime/render/Pictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "runtime/time/Clock.h"

namespace rt::render {

// Right and bottom edges are exclusive, so boxes that only touch give the empty box. For example
// {0,0,10,10} with {8,4,10,10} gives {8,4,2,6}.
Box Box::intersect(const Box& o) const {
    int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    int x1 = std::min(right(), o.right()), y1 = std::min(bottom(), o.bottom());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// --- the pool

namespace {
constexpr int64_t kKeepBytes = int64_t(48) << 20;  // free memory kept for reuse at most
constexpr uint64_t kKeepFrames = 900;               // a free buffer not asked for this long goes
const cairo_user_data_key_t kPoolKey{};

// Up to a whole number of 4096-byte pages: 4097 becomes 8192, and 4096 stays as it is.
size_t roundUp(size_t n) { return (n + 4095) & ~size_t(4095); }
}  // namespace

// Kept apart from PicturePool and held by shared_ptr, because a surface can outlive the pool. Each
// lent buffer's Held owns a reference, so the lock and the closed flag still exist when the buffer
// comes back.
struct PicturePool::Shared {
    struct Buffer {
        void* p = nullptr;
        size_t cap = 0;
        // The value of frame when the buffer was last given back; both the size limit and
        // endFrame() judge age by it.
        uint64_t freedAt = 0;
    };
    std::mutex lock;
    std::multimap<size_t, Buffer> free;  // by capacity
    int64_t freeBytes = 0;
    int64_t reused = 0, fresh = 0;
    uint64_t frame = 0;
    bool closed = false;  // the pool is gone: buffers coming back are released

    // Runs when the pool and the last surface made by it are gone. Until then, buffers already
    // free when the pool closed stay allocated.
    ~Shared() {
        for (auto& [cap, b] : free) std::free(b.p);
    }
    // Takes ownership of b.p in every case: it is either freed here or stored. A buffer larger
    // than the whole limit is freed at once, since storing it would push out all the others and
    // then itself.
    void give(Buffer b) {
        std::lock_guard<std::mutex> g(lock);
        if (closed || int64_t(b.cap) > kKeepBytes) {
            std::free(b.p);
            return;
        }
        b.freedAt = frame;
        free.emplace(b.cap, b);
        // freeBytes must equal the sum of the capacities in free, so each insert and erase adjusts
        // it under the same lock. The loop below relies on this: with an empty map the sum is 0
        // and it stops before reading begin().
        freeBytes += int64_t(b.cap);
        // Over the limit: the oldest go first.
        while (freeBytes > kKeepBytes) {
            auto oldest = free.begin();
            // The map is ordered by capacity, not age, so finding the oldest takes a full scan.
            // Among buffers of the same frame the strict comparison keeps the first, which is the
            // smallest.
            for (auto it = free.begin(); it != free.end(); ++it)
                if (it->second.freedAt < oldest->second.freedAt) oldest = it;
            freeBytes -= int64_t(oldest->second.cap);
            std::free(oldest->second.p);
            free.erase(oldest);
        }
    }
};

namespace {
// Travels with a surface as its user data: the buffer to return and the reference that keeps
// Shared alive until then.
struct Held {
    std::shared_ptr<PicturePool::Shared> pool;
    PicturePool::Shared::Buffer buffer;
};
// Called by Cairo when the surface is destroyed. The buffer goes back before held is deleted,
// because that delete may drop the last reference to Shared.
void giveBack(void* data) {
    auto* held = static_cast<Held*>(data);
    held->pool->give(held->buffer);
    delete held;
}
}  // namespace

PicturePool::PicturePool() : shared_(std::make_shared<Shared>()) {}

PicturePool::~PicturePool() {
    // A spare still being prepared is not in the free map yet, so nothing else would release it.
    std::free(spare_);
    std::lock_guard<std::mutex> g(shared_->lock);
    // Set under the lock, as a surface may be returning its buffer on another thread at this
    // moment. From here on give() frees instead of storing.
    shared_->closed = true;
}

// Readies one buffer ahead of need in time slices. False means the deadline came first and a later
// call goes on from spareTouched_; true means there is nothing left to do, which includes a failed
// allocation. Once a spare is started its size stays fixed, even if viewPixels changes between
// calls.
bool PicturePool::prepareSpare(int64_t viewPixels, int64_t untilNs) {
    if (viewPixels <= 0) return true;
    // A view's picture with the margins art overhangs it by (about a tenth more), and the
    // pictures take() would hand that memory to: down to four fifths of it.
    const size_t cap = roundUp(size_t(viewPixels) * 4 * 11 / 10);
    if (!spare_) {
        {
            std::lock_guard<std::mutex> g(shared_->lock);
            // For 1920 x 1080 pixels cap is 9125888 bytes, so a free buffer of 7300711 to 11407360
            // bytes already serves and no spare is made.
            auto it = shared_->free.lower_bound(cap - cap / 5);
            if (it != shared_->free.end() && it->first <= cap + cap / 4) return true;
        }
        // Allocated and touched outside the lock, so take() and give() on other threads don't wait
        // for it. It has to start cleared, since faultIn() writes zeros into it.
        spare_ = std::calloc(1, cap);
        if (!spare_) return true;
        spareCap_ = cap;
        spareTouched_ = 0;
    }
    if (!faultIn(static_cast<unsigned char*>(spare_), spareCap_, spareTouched_, untilNs)) return false;
    // spare_ is emptied as the memory changes hands; otherwise the destructor would free a buffer
    // the pool now owns. The 0 is only a placeholder, as give() stamps the current frame.
    shared_->give({std::exchange(spare_, nullptr), spareCap_, 0});
    return true;
}

// Touches one byte in each page so that page faults happen here and not while drawing. The clock
// is read before each chunk of 64 pages (256 KiB), so a call can overrun untilNs by about one
// chunk. done is kept by the caller and carries progress from call to call; p must hold zeros from
// done onwards.
bool faultIn(unsigned char* p, size_t n, size_t& done, int64_t untilNs) {
    constexpr size_t PAGE = 4096, CHUNK = 64 * PAGE;
    while (done < n) {
        if (steadyNs() >= untilNs) return false;
        // The last chunk may be short; capping it at n keeps writes inside the memory and ends the
        // loop with done equal to n.
        const size_t end = std::min(n, done + CHUNK);
        // Already clear: the write changes nothing but maps the page.
        for (size_t i = done; i < end; i += PAGE) reinterpret_cast<volatile unsigned char*>(p)[i] = 0;
        done = end;
    }
    return true;
}

// Returns a cleared surface, or null for an empty size or when memory or Cairo fails. The caller
// owns the surface; destroying it is what returns the buffer to the pool.
cairo_surface_t* PicturePool::take(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    const size_t bytes = size_t(w) * size_t(h) * 4;
    Shared::Buffer b;
    {
        std::lock_guard<std::mutex> g(shared_->lock);
        // The smallest free buffer that fits without wasting more than a quarter of it.
        auto it = shared_->free.lower_bound(bytes);
        // The flat 65536 bytes let small pictures share buffers: a 100 x 100 picture needs 40000
        // bytes and accepts up to 115536. For large ones the quarter is what counts.
        if (it != shared_->free.end() && it->first <= bytes + bytes / 4 + 65536) {
            b = it->second;
            // Taken out of the map and the sum while the lock is still held, so two threads can't
            // get the same buffer.
            shared_->freeBytes -= int64_t(b.cap);
            shared_->free.erase(it);
            ++shared_->reused;
        }
    }
    if (b.p) {
        // Outside the lock, as clearing a large picture takes time. Only the bytes this picture
        // spans are cleared; the rest of the buffer may keep old pixels, which lie beyond the
        // surface.
        std::memset(b.p, 0, bytes);
    } else {
        std::lock_guard<std::mutex> g(shared_->lock);
        ++shared_->fresh;
    }
    if (!b.p) {
        // Fresh memory comes cleared from the system.
        b.cap = roundUp(bytes);
        b.p = std::calloc(1, b.cap);
        if (!b.p) return nullptr;
    }
    // Cairo doesn't copy the memory, so it must live as long as the surface. Four bytes a pixel
    // already meets Cairo's stride alignment, so rows have no padding.
    cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(b.p), CAIRO_FORMAT_ARGB32, w,
                                                             h, w * 4);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        std::free(b.p);
        return nullptr;
    }
    auto* held = new Held{shared_, b};
    // Once this succeeds the surface owns the buffer by way of giveBack(). When it fails Cairo has
    // not registered the callback, so held and the memory are released by hand, the surface first
    // because it still points at the memory.
    if (cairo_surface_set_user_data(s, &kPoolKey, held, giveBack) != CAIRO_STATUS_SUCCESS) {
        delete held;
        cairo_surface_destroy(s);
        std::free(b.p);
        return nullptr;
    }
    return s;
}

// --- the window's frame

namespace {
constexpr size_t kLargePage = size_t(2) << 20;
const cairo_user_data_key_t kFrameKey{};

// Records how the memory was obtained, because munmap and free can't stand in for each other; cap
// must be the exact mapped length.
struct FrameMemory {
    void* p = nullptr;
    size_t cap = 0;
    bool mapped = false;
};

// Frees the frame's pixels and its record. It is Cairo's callback when the surface goes, and
// frameSurface() also calls it when the set-up fails.
void releaseFrame(void* data) {
    auto* m = static_cast<FrameMemory*>(data);
#if defined(__linux__)
    if (m->mapped) ::munmap(m->p, m->cap);
#endif
    if (!m->mapped) std::free(m->p);
    delete m;
}

// Mapped in 2 MB pages where the system has them, rounded up to whole ones when that wastes
// less than an eighth: the kernel clears each in one fault instead of 512, and those faults were
// most of what the first frame cost to draw (2 ms of 4 MB). A frame lives as long as its window,
// so it is not pooled; pictures that come and go stay in small pages, which the heap keeps.
FrameMemory* frameMemory(size_t n) {
    auto* m = new FrameMemory;
    m->cap = roundUp(n);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // Below 1.5 MiB the frame takes the calloc path, where large pages would gain little.
    if (n >= kLargePage - kLargePage / 4) {
        const size_t whole = (n + kLargePage - 1) & ~(kLargePage - 1);
        // A 1920 x 1080 frame has 8294400 bytes; four large pages are 8388608, a waste of 94208
        // against an allowed 1036800, so the whole pages are taken.
        if (whole - n <= n / 8) m->cap = whole;
        // Mapped a large page longer, then cut to start on a large page.
        const size_t span = m->cap + kLargePage;
        // Anonymous mappings start zeroed, as calloc memory does, so the frame begins clear on
        // both paths.
        void* base = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base != MAP_FAILED) {
            const auto at = reinterpret_cast<uintptr_t>(base);
            const uintptr_t start = (at + kLargePage - 1) & ~uintptr_t(kLargePage - 1);
            // mmap promises only small-page alignment, so the part before the first 2 MB boundary
            // is given back, then whatever lies past cap. What remains is exactly m->p with
            // m->cap, which is what releaseFrame() unmaps.
            if (start > at) ::munmap(base, start - at);
            if (const size_t tail = at + span - (start + m->cap))
                ::munmap(reinterpret_cast<void*>(start + m->cap), tail);
            m->p = reinterpret_cast<void*>(start);
            m->mapped = true;
            ::madvise(m->p, m->cap, MADV_HUGEPAGE);  // advice only: small pages when refused
            return m;
        }
    }
#endif
    // Also reached when mmap fails. The result may be null, which frameSurface() checks before
    // using it.
    m->p = std::calloc(1, m->cap);
    return m;
}
}  // namespace

// Null for an empty size or on failure; otherwise the caller owns the surface, and its memory goes
// back to the system with it, not to the pool.
cairo_surface_t* frameSurface(int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    FrameMemory* m = frameMemory(size_t(w) * size_t(h) * 4);
    if (!m->p) {
        delete m;
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(m->p), CAIRO_FORMAT_ARGB32, w,
                                                             h, w * 4);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &kFrameKey, m, releaseFrame) != CAIRO_STATUS_SUCCESS) {
        // The surface goes before the memory it points at. The callback was not registered in
        // either failing case, so releaseFrame() runs once.
        cairo_surface_destroy(s);
        releaseFrame(m);
        return nullptr;
    }
    return s;
}

// Advances the clock by which buffers age, so it should be called once a frame. A buffer freed at
// frame 100 is still kept at frame 1000 and released at frame 1001.
void PicturePool::endFrame() {
    std::lock_guard<std::mutex> g(shared_->lock);
    ++shared_->frame;
    for (auto it = shared_->free.begin(); it != shared_->free.end();) {
        if (shared_->frame - it->second.freedAt > kKeepFrames) {
            shared_->freeBytes -= int64_t(it->second.cap);
            std::free(it->second.p);
            it = shared_->free.erase(it);
        } else {
            ++it;
        }
    }
}

int64_t PicturePool::freeBytes() const {
    std::lock_guard<std::mutex> g(shared_->lock);
    return shared_->freeBytes;
}

int64_t PicturePool::fresh() const {
    std::lock_guard<std::mutex> g(shared_->lock);
    return shared_->fresh;
}

int64_t PicturePool::reused() const {
    std::lock_guard<std::mutex> g(shared_->lock);
    return shared_->reused;
}

// --- compositing

Pixels Pixels::of(cairo_surface_t* s) {
    // Anything other than an ARGB32 image surface gives an empty Pixels, so callers can test the
    // result and need not check the surface type.
    if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32)
        return {};
    auto* data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s));
    if (!data) return {};
    // Stride is turned from bytes into pixels, because rows are addressed through a uint32_t
    // pointer.
    return {data, cairo_image_surface_get_stride(s) / 4, cairo_image_surface_get_width(s),
            cairo_image_surface_get_height(s)};
}

namespace {
// Four channels at once, two in each half of a word (as pixman and Cairo do it): x * a / 255,
// rounded with +half (pixman: 0x80; Cairo's own blends: 0x7f).
inline uint32_t mul4(uint32_t x, uint32_t a, uint32_t half) {
    const uint32_t h2 = half | half << 16;
    // Each product has sixteen bits to itself: 255 * 255 + 128 = 65153, and the correction adds at
    // most 254, so nothing carries into the neighbouring channel.
    uint32_t rb = (x & 0x00FF00FFu) * a + h2;
    // Adding the high byte and shifting by 8 divides by 255 without a division. The choice of half
    // shows near the middle: 128 * 1 gives 1 with 0x80 but 0 with 0x7F.
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    uint32_t ag = ((x >> 8) & 0x00FF00FFu) * a + h2;
    // Alpha and green are wanted in the high bytes, so the shift down is left out and the mask
    // picks them in place.
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}
// Each channel added, saturated at 255.
inline uint32_t add4(uint32_t x, uint32_t y) {
    uint32_t rb = (x & 0x00FF00FFu) + (y & 0x00FF00FFu);
    // A sum of 300 is 0x12C: its carry turns 0x100 into 0xFF, which fills the channel with ones.
    // Without a carry only bit 8 is set, and the mask removes it.
    rb = (rb | (0x01000100u - ((rb >> 8) & 0x00FF00FFu))) & 0x00FF00FFu;
    uint32_t ag = ((x >> 8) & 0x00FF00FFu) + ((y >> 8) & 0x00FF00FFu);
    ag = (ag | (0x01000100u - ((ag >> 8) & 0x00FF00FFu))) & 0x00FF00FFu;
    return rb | ag << 8;
}
}  // namespace

// Source over destination for premultiplied pixels, so s is added as it is and only d is scaled.
// The vector versions must match this bit for bit, as rows mix vector steps with this one at their
// ends.
uint32_t overPixel(uint32_t s, uint32_t d) { return add4(s, mul4(d, 255 - (s >> 24), 0x80)); }

// The same blend with Cairo's rounding. With alpha 254 over a channel of 128, overPixel adds 1 and
// this adds 0; LayerStack exists to keep such differences right.
uint32_t lerpPixel(uint32_t t, uint32_t d) { return add4(t, mul4(d, 255 - (t >> 24), 0x7F)); }

namespace {
#if defined(__SSE2__)
// Four pixels at once, as pixman's SSE2 OVER: the same products, rounding and saturation.
inline __m128i over4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i m00ff = _mm_set1_epi16(0x00FF), m0080 = _mm_set1_epi16(0x0080), m0101 = _mm_set1_epi16(0x0101);
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    // Copies each pixel's alpha word over its four channels; the xor with 0xFF below then makes it
    // 255 - alpha.
    __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    alo = _mm_xor_si128(alo, m00ff);
    ahi = _mm_xor_si128(ahi, m00ff);
    __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
    // Taking the high half of a product with 0x0101 equals the shift-and-add in mul4: for 128 * 1,
    // 256 * 257 >> 16 is 1.
    dlo = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(dlo, alo), m0080), m0101);
    dhi = _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(dhi, ahi), m0080), m0101);
    return _mm_adds_epu8(s, _mm_packus_epi16(dlo, dhi));
}
#endif

#if defined(__SSE2__)
// Sixteen pixels, four vectors of four.
struct Block16 {
    __m128i v[4];
    explicit Block16(const uint32_t* p) {
        const __m128i* q = reinterpret_cast<const __m128i*>(p);
        for (int k = 0; k < 4; ++k) v[k] = _mm_loadu_si128(q + k);
    }
    bool clear() const {
        // Or-ing all sixteen pixels leaves zero only if each is zero in every channel, not just in
        // alpha.
        __m128i any = _mm_or_si128(_mm_or_si128(v[0], v[1]), _mm_or_si128(v[2], v[3]));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(any, _mm_setzero_si128())) == 0xFFFF;
    }
    bool opaque() const {
        const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
        // And-ing keeps an alpha of 255 only where all four vectors have it, so one comparison
        // covers sixteen pixels.
        __m128i all = _mm_and_si128(_mm_and_si128(v[0], v[1]), _mm_and_si128(v[2], v[3]));
        return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alpha), alpha)) == 0xFFFF;
    }
    void store(uint32_t* p) const {
        __m128i* o = reinterpret_cast<__m128i*>(p);
        for (int k = 0; k < 4; ++k) _mm_storeu_si128(o + k, v[k]);
    }
};
#endif

#if defined(__SSE2__)
// Four pixels: opaque ones are a copy, clear ones nothing; both are what the arithmetic gives.
inline void over4At(uint32_t* d, __m128i sv) {
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, alpha), alpha)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sv);
        return;
    }
    // The whole pixel has to be zero: one with zero alpha but some colour would still add that
    // colour.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(sv, _mm_setzero_si128())) == 0xFFFF) return;
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), over4(sv, dv));
}
#endif

void overRow(uint32_t* d, const uint32_t* s, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Sixteen opaque pixels, or sixteen clear ones, at once.
    for (; i + 16 <= n; i += 16) {
        Block16 b(s + i);
        if (b.opaque()) {
            b.store(d + i);
            continue;
        }
        if (b.clear()) continue;
        for (int k = 0; k < 4; ++k) over4At(d + i + 4 * k, b.v[k]);
    }
    for (; i + 4 <= n; i += 4) over4At(d + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
    for (; i < n; ++i) {
        uint32_t v = s[i];
        // Comparing the whole word with 0xFF000000 tests for alpha 255, because alpha is the top
        // byte.
        if (v >= 0xFF000000u) d[i] = v;
        else if (v) d[i] = overPixel(v, d[i]);
    }
}
}  // namespace

// Finds a fully opaque rectangle: first the longest opaque run of each row, then the band of rows
// whose runs share the largest area. Only one run per row is considered, so a larger rectangle may
// be missed, but the one returned is opaque throughout. Without opaque pixels it is the empty box.
Box opaqueBox(const Pixels& p) {
    std::vector<std::pair<int, int>> runs(size_t(p.h));
    for (int y = 0; y < p.h; ++y) {
        const uint32_t* row = p.row(y);
        int best0 = 0, best1 = 0, start = -1;
        int x = 0;
        // Closes the open run, if there is one, and keeps it when strictly longer than the best;
        // of equal runs the leftmost stays.
        auto end = [&](int at) {
            if (start >= 0 && at - start > best1 - best0) best0 = start, best1 = at;
            start = -1;
        };
#if defined(__SSE2__)
        const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
        for (; x + 4 <= p.w; x += 4) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            int opaque = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(v, alpha), alpha)));
            if (opaque == 0xF) {
                if (start < 0) start = x;
                continue;
            }
            if (opaque == 0 && start < 0) continue;
            for (int k = 0; k < 4; ++k) {
                if (opaque >> k & 1) {
                    if (start < 0) start = x + k;
                } else {
                    end(x + k);
                }
            }
        }
#endif
        for (; x < p.w; ++x) {
            if ((row[x] >> 24) == 0xFF) {
                if (start < 0) start = x;
            } else {
                end(x);
            }
        }
        // A run that reaches the right edge has met no pixel to close it.
        end(p.w);
        runs[size_t(y)] = {best0, best1};
    }
    int64_t best = 0;
    Box b;
    for (int y0 = 0; y0 < p.h; ++y0) {
        int l = runs[size_t(y0)].first, r = runs[size_t(y0)].second;
        for (int y1 = y0; y1 < p.h && r > l; ++y1) {
            // Runs [2,10), [4,12) and [0,3) give 8 for the first row alone, then [4,10) over two
            // rows for 12, then nothing in common. The result is {4,0,6,2}.
            l = std::max(l, runs[size_t(y1)].first), r = std::min(r, runs[size_t(y1)].second);
            if (r <= l) break;
            if (int64_t(r - l) * (y1 - y0 + 1) > best) {
                best = int64_t(r - l) * (y1 - y0 + 1);
                b = {l, y0, r - l, y1 - y0 + 1};
            }
            // The shared width only shrinks going down, so the current width times all rows left
            // from y0 bounds what this start can still reach.
            if (int64_t(r - l) * (p.h - y0) <= best) break;  // no taller band of this one can win
        }
    }
    return b;
}

namespace {
#if defined(__x86_64__) && defined(__GNUC__)
// Eight pixels at once where the processor has AVX2: the same arithmetic as over4.
__attribute__((target("avx2"))) void overRowAvx2(uint32_t* d, const uint32_t* s, int n) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i m00ff = _mm256_set1_epi16(0x00FF), m0080 = _mm256_set1_epi16(0x0080),
                  m0101 = _mm256_set1_epi16(0x0101);
    // Picks each pixel's alpha word, bytes 6-7 and 14-15, within each 128-bit half. The unpack and
    // pack steps also work per half, so pixels come out in their original order.
    const __m256i alphaLanes = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6,
                                                7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, alpha), alpha)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), sv);
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sv, zero)) == -1) continue;
        __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
        __m256i slo = _mm256_unpacklo_epi8(sv, zero), shi = _mm256_unpackhi_epi8(sv, zero);
        __m256i alo = _mm256_xor_si256(_mm256_shuffle_epi8(slo, alphaLanes), m00ff);
        __m256i ahi = _mm256_xor_si256(_mm256_shuffle_epi8(shi, alphaLanes), m00ff);
        __m256i dlo = _mm256_unpacklo_epi8(dv, zero), dhi = _mm256_unpackhi_epi8(dv, zero);
        dlo = _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(dlo, alo), m0080), m0101);
        dhi = _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(dhi, ahi), m0080), m0101);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_adds_epu8(sv, _mm256_packus_epi16(dlo, dhi)));
    }
    for (; i < n; ++i) {
        uint32_t v = s[i];
        if (v >= 0xFF000000u) d[i] = v;
        else if (v) d[i] = overPixel(v, d[i]);
    }
}
// Asked once at start-up. overRowAvx2 is compiled for AVX2 by its own attribute and must not run
// unless this is true.
const bool hasAvx2 = __builtin_cpu_supports("avx2");
#else
const bool hasAvx2 = false;
// Lets compositeOver compile on other targets; with hasAvx2 false it isn't called.
void overRowAvx2(uint32_t* d, const uint32_t* s, int n) { overRow(d, s, n); }
#endif
}  // namespace

// Does no clipping: the rectangle must lie inside both dst and src. wide only permits the AVX2
// path; the pixels come out the same either way.
void compositeOver(const Pixels& dst, int dx, int dy, const Pixels& src, int sx, int sy, int w, int h, bool wide) {
    if (wide && hasAvx2)
        for (int y = 0; y < h; ++y) overRowAvx2(dst.row(dy + y) + dx, src.row(sy + y) + sx, w);
    else
        for (int y = 0; y < h; ++y) overRow(dst.row(dy + y) + dx, src.row(sy + y) + sx, w);
}

// --- pictures built layer by layer

namespace {
// What is known of each picture pixel: untouched, one layer that plain OVER reproduces, one layer
// that needs lerpPixel, opaque, or layers written out in the log. kEmpty must stay 0, as the
// constructor clears the states with memset.
enum : uint8_t { kEmpty = 0, kSingle, kSingleLerp, kSettled, kListed };
uint16_t toShort(double d) { return uint16_t(d * 65535.0 + 0.5); }
}  // namespace

LayerPaint LayerPaint::ofColour(double r, double g, double b, double a) {
    // As Cairo keeps a colour: sixteen bits a channel, premultiplied, then the high byte of each.
    const uint16_t as = toShort(a), rs = toShort(r * a), gs = toShort(g * a), bs = toShort(b * a);
    LayerPaint p;
    // Red at half alpha gives 0x8000 for both alpha and red, so the pixel is 0x80800000. Green is
    // masked and not shifted, since its high byte already sits in place.
    p.pixel = uint32_t(as >> 8) << 24 | uint32_t(rs >> 8) << 16 | uint32_t(gs & 0xFF00) | uint32_t(bs >> 8);
    // Opaque means that the alpha byte comes out as 255, which holds from an alpha of about 0.996
    // upwards.
    p.opaque = as >= 0xFF00;
    return p;
}

// The stack keeps a pointer into scratch, so scratch must outlive it and serve one stack at a
// time. The states grow when needed and are reset here, which treats the picture as clear;
// anything already drawn in it has to be reported through addDrawn().
LayerStack::LayerStack(const Pixels& picture, LayerScratch& scratch)
    : pic_(picture), singles_(scratch.singles), log_(scratch.log), sorted_(scratch.sorted) {
    const size_t n = size_t(picture.w) * size_t(picture.h);
    if (scratch.state.size() < n) scratch.state.resize(n);
    std::memset(scratch.state.data(), 0, n);
    state_ = scratch.state.data();
    singles_.clear();
    log_.clear();
}

// One layer's value on one pixel: pv as it goes into the picture, dv as it would be drawn
// straight; dSettled: drawn straight, it leaves the pixel opaque whatever lay below.
void LayerStack::onePixel(uint32_t* p, uint8_t* st, uint32_t i, uint32_t pv, uint32_t dv, bool pLerp, bool dLerp,
                          bool dSettled) {
    drawn_ = true;
    const uint32_t before = *p;
    *p = pLerp ? lerpPixel(pv, before) : overPixel(pv, before);
    uint8_t& s = *st;
    if (s == kSettled) {
        // Opaque below: picture and straight drawing agree from here on.
    } else if (dSettled) {
        // Earlier log entries of this pixel are left in place; finish() drops them by its state.
        s = kSettled;
    } else if (s == kEmpty) {
        if (dLerp) {
            s = kSingleLerp;  // the picture holds the value; shown Cairo's way
            singles_.push_back(i);
        } else if (pv == dv) {
            s = kSingle;
        } else {
            // One layer, but its two roundings differ: colour 0x80800000 at coverage 1 on a clear
            // picture is stored as 0, while drawn straight it is 0x01010000. The straight value is
            // logged.
            s = kListed;
            log_.push_back({i, dv, false});
        }
    } else {
        if (s != kListed) {
            // A second see-through layer: from here the order matters.
            log_.push_back({i, before, s == kSingleLerp});
            s = kListed;
        }
        log_.push_back({i, dv, dLerp});
    }
}

// Blends a paint through an 8-bit mask laid out in picture coordinates. Each mask byte is set back
// to 0 as it is used, so the caller gets a cleared mask for the next layer, but only within the
// box.
void LayerStack::addCoverage(uint8_t* coverage, int stride, Box box, const LayerPaint& paint) {
    box = box.intersect({0, 0, pic_.w, pic_.h});
    // pLerp is the rounding used for the picture, dLerp the one used when drawing straight. They
    // differ only for a see-through colour on a clear picture.
    const bool pLerp = paint.opaque || paint.onClear, dLerp = paint.opaque;
    const uint32_t colour = paint.pixel;
    for (int y = box.y; y < box.bottom(); ++y) {
        uint8_t* t = coverage + int64_t(y) * stride;
        uint32_t* p = pic_.row(y);
        uint8_t* st = state_ + int64_t(y) * pic_.w;
        int x = box.x;
        const int end = box.right();
        while (x < end) {
#if defined(__SSE2__)
            if (x + 16 <= end) {
                __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + x));
                const int full = _mm_movemask_epi8(_mm_cmpeq_epi8(tv, _mm_set1_epi8(char(0xFF))));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(tv, _mm_setzero_si128())) == 0xFFFF) {
                    x += 16;  // uncovered
                    continue;
                }
                if (full == 0xFFFF && paint.opaque) {
                    // Covered whole by an opaque colour: the colour.
                    const __m128i cv = _mm_set1_epi32(int(colour));
                    __m128i* o = reinterpret_cast<__m128i*>(p + x);
                    _mm_storeu_si128(o, cv);
                    _mm_storeu_si128(o + 1, cv);
                    _mm_storeu_si128(o + 2, cv);
                    _mm_storeu_si128(o + 3, cv);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(t + x), _mm_setzero_si128());
                    std::memset(st + x, kSettled, 16);
                    drawn_ = true;
                    x += 16;
                    continue;
                }
                if (full == 0xFFFF) {
                    // A see-through colour covering sixteen pixels whole, with nothing (the
                    // picture's first layer) or something opaque under all of them: blended at once.
                    uint8_t first = paint.onClear ? uint8_t(kEmpty) : st[x];
                    bool same = paint.onClear;
                    if (!same && (first == kEmpty || first == kSettled)) {
                        uint64_t a, b;
                        std::memcpy(&a, st + x, 8);
                        std::memcpy(&b, st + x + 8, 8);
                        // The multiplication copies the state into all eight bytes, so two
                        // comparisons check sixteen states: kSettled, 3, becomes
                        // 0x0303030303030303.
                        same = a == b && a == first * 0x0101010101010101ull;
                    }
                    if (same) {
                        const __m128i cv = _mm_set1_epi32(int(colour));
                        __m128i* o = reinterpret_cast<__m128i*>(p + x);
                        for (int k = 0; k < 4; ++k)
                            _mm_storeu_si128(o + k, first == kEmpty ? cv : over4(cv, _mm_loadu_si128(o + k)));
                        // Full coverage leaves the colour unchanged under either rounding, so the
                        // stored value is also the straight one and kSingle is right.
                        if (first == kEmpty) std::memset(st + x, kSingle, 16);
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(t + x), _mm_setzero_si128());
                        drawn_ = true;
                        x += 16;
                        continue;
                    }
                }
            }
#endif
            const uint32_t m = t[x];
            if (m) {
                t[x] = 0;
                const uint32_t i = uint32_t(y) * uint32_t(pic_.w) + uint32_t(x);
                const uint32_t pv = mul4(colour, m, pLerp ? 0x7F : 0x80);
                const uint32_t dv = pLerp == dLerp ? pv : mul4(colour, m, dLerp ? 0x7F : 0x80);
                onePixel(p + x, st + x, i, pv, dv, pLerp, dLerp, dLerp ? m == 255 : dv >= 0xFF000000u);
            }
            ++x;
        }
    }
}

// Like addCoverage(), but the layer is a 32-bit picture of the same coordinates. Without
// paint.colour its pixels are drawn as they are; with it only their alpha counts, as coverage for
// the paint. Used layer pixels are cleared on the way.
void LayerStack::add(const Pixels& layer, Box box, const LayerPaint& paint) {
    box = box.intersect({0, 0, pic_.w, pic_.h});
    // How the layer goes into the picture, and how it would be drawn straight: a colour Cairo
    // takes as opaque (or any colour drawn into a clear picture) is blended Cairo's own way.
    const bool pLerp = paint.colour && (paint.opaque || paint.onClear), dLerp = paint.colour && paint.opaque;
    const uint32_t colour = paint.pixel;
    for (int y = box.y; y < box.bottom(); ++y) {
        uint32_t* t = layer.row(y);
        uint32_t* p = pic_.row(y);
        uint8_t* st = state_ + int64_t(y) * pic_.w;
        int x = box.x;
        const int end = box.right();
        while (x < end) {
#if defined(__SSE2__)
            // Sixteen uncovered pixels at once: outlines and thin lines leave most of their box empty.
            if (x + 16 <= end && Block16(t + x).clear()) {
                x += 16;
                continue;
            }
            // Runs of four uncovered pixels, and of four covered whole by an opaque paint, at once.
            if (x + 4 <= end) {
                __m128i tv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + x));
                if (_mm_movemask_epi8(_mm_cmpeq_epi32(tv, _mm_setzero_si128())) == 0xFFFF) {
                    x += 4;
                    continue;
                }
                const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
                // A see-through paint can't take this shortcut, as full coverage would still let
                // the pixels below show.
                if ((!paint.colour || paint.opaque) &&
                    _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(tv, alpha), alpha)) == 0xFFFF) {
                    __m128i v = paint.colour ? _mm_set1_epi32(int(colour)) : tv;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), v);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(t + x), _mm_setzero_si128());
                    std::memset(st + x, kSettled, 4);
                    drawn_ = true;
                    x += 4;
                    continue;
                }
            }
#endif
            const uint32_t v = t[x];
            if (!v) {
                ++x;
                continue;
            }
            t[x] = 0;
            const uint32_t i = uint32_t(y) * uint32_t(pic_.w) + uint32_t(x);
            if (!paint.colour) {
                onePixel(p + x, st + x, i, v, v, false, false, v >= 0xFF000000u);
            } else {
                const uint32_t m = v >> 24;  // a colour layer holds its coverage
                const uint32_t pv = mul4(colour, m, pLerp ? 0x7F : 0x80);
                const uint32_t dv = pLerp == dLerp ? pv : mul4(colour, m, dLerp ? 0x7F : 0x80);
                onePixel(p + x, st + x, i, pv, dv, pLerp, dLerp, dLerp ? m == 255 : dv >= 0xFF000000u);
            }
            ++x;
        }
    }
}

// Takes note of a layer that was drawn directly into the picture, by reading the result back.
// States are overwritten without looking at them or logging anything, so this must come before
// other layers touch the box.
void LayerStack::addDrawn(Box box, const LayerPaint& paint) {
    box = box.intersect({0, 0, pic_.w, pic_.h});
    const uint8_t partial = paint.colour ? kSingleLerp : kSingle;
    for (int y = box.y; y < box.bottom(); ++y) {
        const uint32_t* p = pic_.row(y);
        uint8_t* st = state_ + int64_t(y) * pic_.w;
        int x = box.x;
        const int end = box.right();
        while (x < end) {
#if defined(__SSE2__)
            // Sixteen pixels left clear, or all opaque, at once.
            if (x + 16 <= end) {
                Block16 b(p + x);
                if (b.clear()) {
                    x += 16;
                    continue;
                }
                if (b.opaque()) {
                    std::memset(st + x, kSettled, 16);
                    drawn_ = true;
                    x += 16;
                    continue;
                }
            }
#endif
            const uint32_t v = p[x];
            if (v) {
                drawn_ = true;
                if (v >= 0xFF000000u) {
                    st[x] = kSettled;
                } else {
                    st[x] = partial;
                    if (partial == kSingleLerp) singles_.push_back(uint32_t(y) * uint32_t(pic_.w) + uint32_t(x));
                }
            }
            ++x;
        }
    }
}

// Ends the stack: gathers the pixels that plain OVER would get wrong and empties both lists. A
// pixel lands in lerpSingle or in where, not both, because it has one state.
Mixed LayerStack::finish() {
    Mixed m;
    size_t singles = 0;
    // An index noted as a single may since have been settled or listed, so the current state
    // decides.
    for (uint32_t i : singles_) singles += state_[i] == kSingleLerp;
    m.lerpSingle.reserve(singles);
    for (uint32_t i : singles_)
        if (state_[i] == kSingleLerp) m.lerpSingle.push_back(i);
    singles_.clear();
    if (log_.empty()) return m;
    // Only pixels that no later opaque layer settled; each pixel's values keep their order.
    size_t kept = 0;
    for (auto& e : log_)
        if (state_[e.pixel] == kListed) log_[kept++] = e;
    log_.resize(kept);
    // Grouped by pixel, each pixel's values in drawing order: a stable radix sort, eleven bits at a time.
    std::vector<Entry>& other = sorted_;
    other.resize(kept);
    // Passes stop once the shift exceeds every index: a 1000 x 1000 picture needs two, as 2^22 is
    // above a million. Stability is essential, since it alone keeps each pixel's layers in drawing
    // order.
    for (int shift = 0; shift < 33 && (uint64_t(1) << shift) <= uint64_t(pic_.w) * uint64_t(pic_.h); shift += 11) {
        size_t count[2049] = {};
        // Counting one place further on makes the running sum below yield the first position of
        // each digit.
        for (auto& e : log_) ++count[((e.pixel >> shift) & 2047) + 1];
        for (int k = 0; k < 2048; ++k) count[k + 1] += count[k];
        for (auto& e : log_) other[count[(e.pixel >> shift) & 2047]++] = e;
        log_.swap(other);
    }
    size_t pixels = 0;
    for (size_t i = 0; i < kept; ++i) pixels += i == 0 || log_[i].pixel != log_[i - 1].pixel;
    m.where.reserve(pixels);
    m.first.reserve(pixels + 1);
    m.values.reserve(kept);
    m.lerp.reserve(kept);
    for (size_t i = 0; i < kept; ++i) {
        if (i == 0 || log_[i].pixel != log_[i - 1].pixel) {
            m.where.push_back(log_[i].pixel);
            m.first.push_back(uint32_t(m.values.size()));
        }
        m.values.push_back(log_[i].value);
        m.lerp.push_back(log_[i].lerp);
    }
    // The closing entry lets first[k] to first[k + 1] bound the last pixel too. Entries 7:a, 3:b,
    // 7:c become where {3,7}, first {0,1,3}, values {b,a,c}.
    m.first.push_back(uint32_t(m.values.size()));
    log_.clear();
    return m;
}

// Draws a finished picture at dx, dy as if its layers had been drawn straight onto dst. mixed must
// come from a stack with the width of src, because its indices are split by src.w.
void compositeLayered(const Pixels& dst, int dx, int dy, const Pixels& src, const Mixed& mixed, Box clip) {
    Box area = clip.intersect({dx, dy, src.w, src.h}).intersect({0, 0, dst.w, dst.h});
    if (area.empty()) return;
    // The listed pixels' values, drawn one after another onto what lies there now.
    std::vector<std::pair<uint32_t*, uint32_t>> exact;
    exact.reserve(mixed.lerpSingle.size() + mixed.where.size());
    for (uint32_t i : mixed.lerpSingle) {
        int x = int(i % uint32_t(src.w)) + dx, y = int(i / uint32_t(src.w)) + dy;
        if (x < area.x || x >= area.right() || y < area.y || y >= area.bottom()) continue;
        uint32_t* d = dst.row(y) + x;
        // Worked out now, while *d still holds the destination from before the picture is drawn.
        exact.emplace_back(d, lerpPixel(src.px[int64_t(i / uint32_t(src.w)) * src.stride + i % uint32_t(src.w)], *d));
    }
    for (size_t k = 0; k < mixed.where.size(); ++k) {
        int x = int(mixed.where[k] % uint32_t(src.w)) + dx, y = int(mixed.where[k] / uint32_t(src.w)) + dy;
        if (x < area.x || x >= area.right() || y < area.y || y >= area.bottom()) continue;
        uint32_t* d = dst.row(y) + x;
        uint32_t v = *d;
        for (uint32_t j = mixed.first[k]; j < mixed.first[k + 1]; ++j)
            v = mixed.lerp[j] ? lerpPixel(mixed.values[j], v) : overPixel(mixed.values[j], v);
        exact.emplace_back(d, v);
    }
    // Handles all pixels with plain OVER, which is right for single and opaque ones. The noted
    // pixels come out wrong here, so their exact values are written afterwards.
    compositeOver(dst, area.x, area.y, src, area.x - dx, area.y - dy, area.w, area.h);
    for (auto& [d, v] : exact) *d = v;
}

}  // namespace rt::render
