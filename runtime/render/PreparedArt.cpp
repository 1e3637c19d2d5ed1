#include "runtime/render/PreparedArt.h"

#include <cairo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <pixman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/render/RenderContext.h"

// The build's file (beside the clip library's index), unless set.
#ifdef GLIM_PREPARED_ART
#define GLIM_PREPARED_ART_PATH GLIM_PREPARED_ART
#else
#define GLIM_PREPARED_ART_PATH ""
#endif

namespace rt::render {

namespace {

// The file: a header, one entry a picture, then each picture's pixels and the values of its
// first showing. Made and read on one machine, in its own byte order.
constexpr char kMagic[8] = {'G', 'L', 'I', 'M', 'A', 'R', 'T', '1'};
constexpr uint32_t kForm = 1;

struct Header {
    char magic[8];
    uint32_t form;
    uint32_t count;
    char stamp[64];  // the Cairo and pixman that drew the pictures
};

struct Entry {
    uint64_t key;
    int32_t ox, oy, w, h;  // the picture's box from the art's whole-pixel origin
    int32_t sx, sy, sw, sh;  // its opaque box, in its own pixels
    uint32_t blank;          // nothing visible: no pixels
    uint32_t singles, where, first, values;  // the sizes of its Mixed
    uint32_t unused;
    uint64_t offset, bytes;  // its data in the file
};

void stampOf(char (&stamp)[64]) {
    std::memset(stamp, 0, sizeof stamp);
    std::snprintf(stamp, sizeof stamp, "cairo %s pixman %s", cairo_version_string(), PIXMAN_VERSION_STRING);
}

// The file mapped whole, private to the process: a picture taken from it shows its pages as
// they are (the page cache's), nothing copied or cleared. Held by every picture that shows it.
struct Mapping {
    unsigned char* p = nullptr;
    size_t n = 0;
    ~Mapping() {
        if (p) ::munmap(p, n);
    }
};
const cairo_user_data_key_t kMappingKey{};
void letGo(void* held) { delete static_cast<std::shared_ptr<Mapping>*>(held); }

// The prepared file of this process, opened when a picture is first wanted from it.
struct Store {
    std::mutex lock;
    std::optional<std::string> path;  // unset: the build's
    bool opened = false;
    std::shared_ptr<Mapping> map;
    std::unordered_map<uint64_t, Entry> entries;

    void close() {
        entries.clear();
        map.reset();
        opened = false;
    }
    void open() {
        opened = true;
        const std::string file = path ? *path : std::string(GLIM_PREPARED_ART_PATH);
        if (file.empty()) return;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        const off_t end = ::lseek(fd, 0, SEEK_END);
        void* p = end > 0 ? ::mmap(nullptr, size_t(end), PROT_READ | PROT_WRITE, MAP_PRIVATE, fd, 0) : MAP_FAILED;
        ::close(fd);
        if (p == MAP_FAILED) return;
        auto m = std::make_shared<Mapping>();
        m->p = static_cast<unsigned char*>(p), m->n = size_t(end);
        Header h{};
        char stamp[64];
        stampOf(stamp);
        if (m->n < sizeof h) return;
        std::memcpy(&h, m->p, sizeof h);
        if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.form != kForm ||
            std::memcmp(h.stamp, stamp, sizeof stamp) != 0 || uint64_t(h.count) * sizeof(Entry) > m->n - sizeof h)
            return;
        for (uint32_t i = 0; i < h.count; ++i) {
            Entry e;
            std::memcpy(&e, m->p + sizeof h + size_t(i) * sizeof e, sizeof e);
            entries.emplace(e.key, e);
        }
        map = std::move(m);
    }
};

Store& store() {
    static Store s;
    return s;
}

// The values of a first showing, as read: every index inside the picture, in the order a
// LayerStack gives them.
bool fits(const Mixed& m, uint32_t pixels) {
    for (uint32_t i : m.lerpSingle)
        if (i >= pixels) return false;
    for (size_t k = 0; k < m.where.size(); ++k)
        if (m.where[k] >= pixels || (k && m.where[k] <= m.where[k - 1])) return false;
    if (m.where.empty()) return m.first.empty() && m.values.empty();
    if (m.first.size() != m.where.size() + 1 || m.first.front() != 0 || m.first.back() != m.values.size()) return false;
    for (size_t k = 1; k < m.first.size(); ++k)
        if (m.first[k] < m.first[k - 1]) return false;
    return m.lerp.size() == m.values.size();
}

}  // namespace

void usePreparedArt(std::string path) {
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    s.close();
    s.path = std::move(path);
}

bool writePreparedArt(const std::string& path) {
    RenderCache* cache = currentCache();
    if (!cache) return false;
    struct Piece {
        Entry e;
        const Tile* tile;
    };
    std::vector<Piece> pieces;
    for (const auto& [key, art] : cache->arts) {
        if (!key || art->tiles.size() != 1 || !art->tiles[0].drawn) continue;
        const Tile& t = art->tiles[0];
        Entry e{};
        e.key = key;
        e.ox = art->ox, e.oy = art->oy, e.w = art->w, e.h = art->h;
        e.sx = t.solid.x, e.sy = t.solid.y, e.sw = t.solid.w, e.sh = t.solid.h;
        e.blank = t.surface ? 0 : 1;
        if (t.mixed) {
            e.singles = uint32_t(t.mixed->lerpSingle.size()), e.where = uint32_t(t.mixed->where.size());
            e.first = uint32_t(t.mixed->first.size()), e.values = uint32_t(t.mixed->values.size());
        }
        e.bytes = (t.surface ? uint64_t(e.w) * uint64_t(e.h) * 4 : 0) +
                  4 * (uint64_t(e.singles) + e.where + e.first + e.values) + e.values;
        pieces.push_back({e, &t});
    }
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.form = kForm;
    h.count = uint32_t(pieces.size());
    stampOf(h.stamp);
    // Each picture's pixels start on a cache line, as a picture's own memory would.
    auto aligned = [](uint64_t n) { return (n + 63) & ~uint64_t(63); };
    uint64_t at = aligned(sizeof h + pieces.size() * sizeof(Entry));
    for (Piece& p : pieces) p.e.offset = at, at = aligned(at + p.e.bytes);
    // Written beside and moved over: a start never reads half a file.
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1;
    for (const Piece& p : pieces) ok = ok && std::fwrite(&p.e, sizeof p.e, 1, f) == 1;
    auto put = [&](const void* data, size_t bytes) { ok = ok && (bytes == 0 || std::fwrite(data, bytes, 1, f) == 1); };
    for (const Piece& p : pieces) {
        while (ok && uint64_t(std::ftell(f)) < p.e.offset) ok = std::fputc(0, f) != EOF;
        if (cairo_surface_t* s = p.tile->surface) {
            cairo_surface_flush(s);
            const unsigned char* data = cairo_image_surface_get_data(s);
            const int stride = cairo_image_surface_get_stride(s);
            for (int y = 0; y < p.e.h; ++y) put(data + int64_t(y) * stride, size_t(p.e.w) * 4);
        }
        if (const auto& m = p.tile->mixed) {
            put(m->lerpSingle.data(), m->lerpSingle.size() * 4);
            put(m->where.data(), m->where.size() * 4);
            put(m->first.data(), m->first.size() * 4);
            put(m->values.data(), m->values.size() * 4);
            put(m->lerp.data(), m->lerp.size());
        }
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

bool takePreparedArt(RenderCache& cache, const KeptArt& art, Tile& tile) {
    Store& s = store();
    std::lock_guard<std::mutex> g(s.lock);
    if (!s.opened) s.open();
    if (!s.map) return false;
    auto it = s.entries.find(art.key);
    if (it == s.entries.end()) return false;
    const Entry& e = it->second;
    // Of this art's box, whole, and inside the file.
    if (e.ox != art.ox || e.oy != art.oy || e.w != art.w || e.h != art.h || tile.box.x != art.ox ||
        tile.box.y != art.oy || tile.box.w != e.w || tile.box.h != e.h || e.w <= 0 || e.h <= 0)
        return false;
    const uint64_t pixels = uint64_t(e.w) * uint64_t(e.h);
    const uint64_t want = (e.blank ? 0 : pixels * 4) + 4 * (uint64_t(e.singles) + e.where + e.first + e.values) + e.values;
    if (want != e.bytes || e.offset > s.map->n || e.bytes > s.map->n - e.offset || pixels > UINT32_MAX) return false;
    if (e.blank) {
        tile.drawn = true;
        return true;
    }
    if (e.offset % 64 != 0) return false;
    // The values of its first showing, copied; its pixels, shown where they lie in the file.
    const unsigned char* at = s.map->p + e.offset + pixels * 4;
    Mixed m;
    auto take = [&](auto& v, uint32_t n, size_t each) {
        v.resize(n);
        if (n) std::memcpy(v.data(), at, size_t(n) * each);
        at += size_t(n) * each;
    };
    take(m.lerpSingle, e.singles, 4);
    take(m.where, e.where, 4);
    take(m.first, e.first, 4);
    take(m.values, e.values, 4);
    take(m.lerp, e.values, 1);
    if (!fits(m, uint32_t(pixels))) return false;
    cairo_surface_t* pic =
        cairo_image_surface_create_for_data(s.map->p + e.offset, CAIRO_FORMAT_ARGB32, e.w, e.h, e.w * 4);
    auto* held = new std::shared_ptr<Mapping>(s.map);
    if (cairo_surface_status(pic) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(pic, &kMappingKey, held, letGo) != CAIRO_STATUS_SUCCESS) {
        delete held;
        cairo_surface_destroy(pic);
        return false;
    }
    cairo_surface_mark_dirty(pic);
    tile.surface = pic;
    tile.drawn = true;
    tile.scanned = false;
    tile.solid = Box{e.sx, e.sy, e.sw, e.sh}.intersect({0, 0, e.w, e.h});
    if (!m.empty()) tile.mixed = std::make_shared<const Mixed>(std::move(m));
    ++cache.prepared;
    return true;
}

}  // namespace rt::render
