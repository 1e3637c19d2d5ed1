#include "runtime/render/PreparedArt.h"

#include <cairo.h>
#include <fcntl.h>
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

// The prepared file of this process, opened when a picture is first wanted from it.
struct Store {
    std::mutex lock;
    std::optional<std::string> path;  // unset: the build's
    bool opened = false;
    int fd = -1;
    uint64_t size = 0;
    std::unordered_map<uint64_t, Entry> entries;

    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
        entries.clear();
        opened = false;
    }
    bool readAt(void* to, uint64_t bytes, uint64_t offset) const {
        auto* p = static_cast<unsigned char*>(to);
        while (bytes > 0) {
            const ssize_t n = ::pread(fd, p, bytes, off_t(offset));
            if (n <= 0) return false;
            p += n, bytes -= uint64_t(n), offset += uint64_t(n);
        }
        return true;
    }
    void open() {
        opened = true;
        const std::string file = path ? *path : std::string(GLIM_PREPARED_ART_PATH);
        if (file.empty()) return;
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        const off_t end = ::lseek(fd, 0, SEEK_END);
        Header h{};
        char stamp[64];
        stampOf(stamp);
        if (end < off_t(sizeof h) || !readAt(&h, sizeof h, 0) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
            h.form != kForm || std::memcmp(h.stamp, stamp, sizeof stamp) != 0 ||
            uint64_t(h.count) * sizeof(Entry) > uint64_t(end) - sizeof h) {
            close();
            opened = true;
            return;
        }
        size = uint64_t(end);
        std::vector<Entry> all(h.count);
        if (!readAt(all.data(), all.size() * sizeof(Entry), sizeof h)) {
            close();
            opened = true;
            return;
        }
        for (const Entry& e : all) entries.emplace(e.key, e);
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
    uint64_t at = sizeof h + pieces.size() * sizeof(Entry);
    for (Piece& p : pieces) p.e.offset = at, at += p.e.bytes;
    // Written beside and moved over: a start never reads half a file.
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(&h, sizeof h, 1, f) == 1;
    for (const Piece& p : pieces) ok = ok && std::fwrite(&p.e, sizeof p.e, 1, f) == 1;
    auto put = [&](const void* data, size_t bytes) { ok = ok && (bytes == 0 || std::fwrite(data, bytes, 1, f) == 1); };
    for (const Piece& p : pieces) {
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
    if (s.fd < 0) return false;
    auto it = s.entries.find(art.key);
    if (it == s.entries.end()) return false;
    const Entry& e = it->second;
    // Of this art's box, whole, and inside the file.
    if (e.ox != art.ox || e.oy != art.oy || e.w != art.w || e.h != art.h || tile.box.x != art.ox ||
        tile.box.y != art.oy || tile.box.w != e.w || tile.box.h != e.h || e.w <= 0 || e.h <= 0)
        return false;
    const uint64_t pixels = uint64_t(e.w) * uint64_t(e.h);
    const uint64_t want = (e.blank ? 0 : pixels * 4) + 4 * (uint64_t(e.singles) + e.where + e.first + e.values) + e.values;
    if (want != e.bytes || e.offset > s.size || e.bytes > s.size - e.offset || pixels > UINT32_MAX) return false;
    if (e.blank) {
        tile.drawn = true;
        return true;
    }
    cairo_surface_t* pic = cache.pool.take(e.w, e.h);
    if (!pic) return false;
    uint64_t at = e.offset;
    unsigned char* data = cairo_image_surface_get_data(pic);
    const int stride = cairo_image_surface_get_stride(pic);
    bool ok = true;
    if (stride == e.w * 4) {
        ok = s.readAt(data, pixels * 4, at);
    } else {
        for (int y = 0; ok && y < e.h; ++y) ok = s.readAt(data + int64_t(y) * stride, uint64_t(e.w) * 4, at + uint64_t(y) * e.w * 4);
    }
    at += pixels * 4;
    Mixed m;
    auto take = [&](auto& v, uint32_t n, size_t each) {
        v.resize(n);
        ok = ok && (n == 0 || s.readAt(v.data(), uint64_t(n) * each, at));
        at += uint64_t(n) * each;
    };
    take(m.lerpSingle, e.singles, 4);
    take(m.where, e.where, 4);
    take(m.first, e.first, 4);
    take(m.values, e.values, 4);
    take(m.lerp, e.values, 1);
    if (!ok || !fits(m, uint32_t(pixels))) {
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
