// The text engine's cache of finished layouts: the exact key of a layout's inputs and the
// least-recently-used table that keeps them.
#include <cstring>

#include "runtime/text/TextLayout.h"

namespace rt {
namespace text {
namespace {

// Binary key material: exact and cheap to build.
struct KeyWriter {
    std::string& s;
    void raw(const void* p, size_t n) { s.append(static_cast<const char*>(p), n); }
    void i(int v) { raw(&v, sizeof v); }
    void d(double v) { raw(&v, sizeof v); }
    // The length goes in first so that neighbouring strings cannot run together: "ab" then "c" and
    // "a" then "bc" give different bytes.
    void str(const std::string& v) {
        i(int(v.size()));
        s += v;
    }
    // Unset properties are written as their defaults, so a format without a size and one with size
    // 12 give the same bytes.
    void fmt(const TextFormat& f) {
        str(f.font.value_or(""));
        d(f.size.value_or(12));
        i(int(f.color.value_or(0)));
        i(f.bold.value_or(false) | f.italic.value_or(false) << 1 | f.underline.value_or(false) << 2);
        d(f.letterSpacing.value_or(0));
    }
};

}  // namespace

void Engine::clearCache() {
    cache_.clear();
}

// The slot count is the first power of two at least twice the capacity: 100 entries get 256 slots
// and a mask of 255. Half the slots or more thus stay at -1, which is what ends a probe.
Engine::Cache::Cache(size_t capacity) : capacity_(capacity) {
    size_t n = 1;
    while (n < 2 * capacity) n *= 2;
    mask_ = n - 1;
    slots_.assign(n, -1);
    entries_.reserve(capacity);
}

void Engine::Cache::clear() {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), -1);
    head_ = tail_ = -1;
}

std::shared_ptr<const TextField::Layout> Engine::Cache::find(std::string_view key, size_t hash) {
    for (size_t i = hash & mask_; slots_[i] >= 0; i = (i + 1) & mask_) {
        Entry& e = entries_[size_t(slots_[i])];
        if (e.hash == hash && e.key == key) {
            if (head_ != slots_[i]) {
                int at = slots_[i];
                unlink(at);
                pushFront(at);
            }
            return e.layout;
        }
    }
    return nullptr;
}

// The key must not be in the table yet, as no check is made here; layout() inserts only after
// find() has missed.
void Engine::Cache::insert(std::string_view key, size_t hash,
                           std::shared_ptr<const TextField::Layout> layout) {
    int at;
    if (entries_.size() < capacity_) {
        at = int(entries_.size());
        entries_.emplace_back();
    } else {
        at = tail_;
        // The slot goes first, while the entry still holds its old hash: slotOf() probes from it.
        eraseSlot(slotOf(at));
        unlink(at);
    }
    Entry& e = entries_[size_t(at)];
    e.key.assign(key);  // into the old key's room
    e.hash = hash;
    e.layout = std::move(layout);
    size_t i = hash & mask_;
    while (slots_[i] >= 0) i = (i + 1) & mask_;
    slots_[i] = at;
    pushFront(at);
}

// The entry must have a slot: the loop does not stop at an empty one.
size_t Engine::Cache::slotOf(int entry) const {
    size_t i = entries_[size_t(entry)].hash & mask_;
    while (slots_[i] != entry) i = (i + 1) & mask_;
    return i;
}

void Engine::Cache::unlink(int e) {
    // A missing neighbour means the entry is at an end of the list, so head_ or tail_ takes the
    // link instead.
    Entry& x = entries_[size_t(e)];
    (x.prev >= 0 ? entries_[size_t(x.prev)].next : head_) = x.next;
    (x.next >= 0 ? entries_[size_t(x.next)].prev : tail_) = x.prev;
    x.prev = x.next = -1;
}

void Engine::Cache::pushFront(int e) {
    Entry& x = entries_[size_t(e)];
    x.prev = -1;
    x.next = head_;
    if (head_ >= 0) entries_[size_t(head_)].prev = e;
    head_ = e;
    if (tail_ < 0) tail_ = e;
}

// Linear probing without tombstones: later entries of the run move back into the hole unless
// their own home slot lies after it.
void Engine::Cache::eraseSlot(size_t hole) {
    for (size_t j = (hole + 1) & mask_; slots_[j] >= 0; j = (j + 1) & mask_) {
        size_t home = entries_[size_t(slots_[j])].hash & mask_;
        // With 8 slots and the hole at 6, an entry in slot 7 with home 6 moves back; the hole is
        // then 7, and an entry in slot 0 with home 7 follows it. The second form is for runs that
        // wrap past the last slot.
        bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (stays) continue;
        slots_[hole] = slots_[j];
        hole = j;
    }
    slots_[hole] = -1;
}

void Engine::key(const LayoutParams& p, std::string& k) {
    k.clear();
    k.reserve(p.text->size() + 64 + p.runs->size() * 48);
    KeyWriter w{k};
    w.str(*p.text);
    w.i(int(p.runs->size()));
    for (auto& r : *p.runs) {
        w.i(r.begin);
        w.i(r.end);
        w.fmt(r.format);
    }
    const TextFormat* first = p.runs->empty() ? p.base : &p.runs->front().format;
    if (first) {
        w.fmt(*first);
        w.d(first->leading.value_or(0));
        w.d(first->indent.value_or(0));
        w.d(first->leftMargin.value_or(0));
        w.d(first->rightMargin.value_or(0));
    }
    w.i(p.wrap);
    // Without wrapping the width has no part in the key, so fields of different widths share one
    // layout.
    w.d(p.wrap ? p.wrapWidth : 0);
    w.str(p.language ? *p.language : std::string());
}

std::shared_ptr<const TextField::Layout> Engine::layout(const LayoutParams& p, FieldsOwn* own) {
    // The buffer's room is reused from one call to the next.
    std::string k = std::move(keyBuffer_);
    key(p, k);
    // A layout over kCacheMaxChars is kept by its field, not by the table; comparing keys here
    // spares hashing a long text again.
    if (own && own->layout && own->key == k) {
        keyBuffer_ = std::move(k);
        return own->layout;
    }
    const size_t hash = std::hash<std::string_view>()(k);
    auto found = cache_.find(k, hash);
    if (!found) {
        found = build(p);
        if (found->laidOutChars <= int(kCacheMaxChars)) cache_.insert(k, hash, found);
    }
    if (own) {
        if (found->laidOutChars > int(kCacheMaxChars))
            own->key = k, own->layout = found;
        else
            *own = {};
    }
    keyBuffer_ = std::move(k);
    return found;
}

}  // namespace text
}  // namespace rt
