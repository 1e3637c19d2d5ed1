// Drawing ahead (see Ahead in RenderContext.h), in the waits between frames. The frames of the
// clips on the stage that show something new (a screen, a scene's next step, a transition still
// to play) are planned, the nearest after the one each shows first. A planned frame is walked
// from the library as the timeline would build it (its art, its children where their keys put
// them, their first frames in turn), and each large vector art found is drawn into the picture a
// leaf showing it there would look for. Objects are never made: the game's classes and scripts do not run, and what
// they change on the way (a frame chosen, a part moved) is simply not found and drawn as new.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/RenderContext.h"
#include "runtime/timeline/Library.h"
#include "runtime/timeline/MovieClip.h"

namespace rt::render {

namespace {

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The keyframe of a child that holds at a frame (the first when none is at or before it).
const ChildDef::Key* keyAt(const ChildDef& d, int frame) {
    if (d.keys.empty()) return nullptr;
    const ChildDef::Key* k = &d.keys.front();
    for (auto& key : d.keys)
        if (key.frame <= frame) k = &key;
    return k;
}

// A child's matrix from its key, as a display object makes it from the key's properties.
Matrix keyMatrix(const ChildDef::Key& k) {
    double r = std::fmod(k.rotation, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return Matrix::fromProperties(k.x, k.y, k.scaleX, k.scaleY, r);
}

bool inSpan(const SymbolDef& s, const ChildDef& c, int frame) {
    if (s.kind == "clip" || s.kind == "button") return c.first <= frame && frame <= c.last;
    return c.first == 1;  // a sprite places its frame-1 children once
}

// The frames of a clip planned at a time.
constexpr size_t AHEAD_FRAMES = 8;

// Whether a clip's frame shows something new: art of its own, a child coming in or moving.
bool changesAt(const SymbolDef& s, int frame) {
    if (s.frameArt.count(frame)) return true;
    for (auto& c : s.children) {
        if (c.first == frame) return true;
        if (frame < c.first || frame > c.last) continue;
        for (auto& k : c.keys)
            if (k.frame == frame) return true;
    }
    return false;
}

// The art a clip shows at a frame (its own, then the frame's), captions left out: they are
// text fields beside the art, not part of it.
bool artAt(const SymbolDef& s, int frame, Graphics& g, bool& captions) {
    auto draw = [&](const std::vector<ArtDef>& art) {
        std::vector<ArtDef> plain;
        plain.reserve(art.size());
        for (auto& a : art) {
            if (a.kind == "caption")
                captions = true;
            else
                plain.push_back(a);
        }
        drawArt(g, plain);
    };
    if (!s.art.empty()) draw(s.art);
    if (s.kind == "clip" || s.kind == "button")
        if (auto it = s.frameArt.find(frame); it != s.frameArt.end()) draw(it->second);
    return !g.empty();
}

// The clips on the stage, looked over for frames not planned yet: a clip's frames that show
// something new, those after the one it shows first, nearest first (a clip of screens, a
// scene's steps, a transition still to play). Under a colour transform the art's colours cannot
// be foretold: those parts are left.
void plan(Ahead& ahead, const DisplayObject& o, const Matrix& parent, int depth) {
    if (depth > 12 || !o.colorTransform().isIdentity()) return;
    const Matrix m = o.matrix().concat(parent);
    if (auto* clip = dynamic_cast<const MovieClip*>(&o);
        clip && clip->symbol() && clip->symbol()->totalFrames > 1 && clip->symbol()->kind == "clip") {
        const SymbolDef& s = *clip->symbol();
        const int now = clip->currentFrame();
        // The frames after this one, nearest first, then those before, nearest first: the next
        // few, those reachable soonest. Planned again when the clip shows another frame, so that
        // what went since is drawn again for a frame that comes back.
        std::vector<int> frames;
        for (int d = 1; d < s.totalFrames && frames.size() < AHEAD_FRAMES; ++d)
            if (now + d <= s.totalFrames && changesAt(s, now + d)) frames.push_back(now + d);
        for (int f = now - 1; f >= 1 && frames.size() < AHEAD_FRAMES; --f)
            if (changesAt(s, f)) frames.push_back(f);
        // On a stack: the first to draw goes on last.
        for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
            Hash id;
            id.add(&s), id.add(*it), id.add(now), id.add(m);
            if (ahead.planned.insert(id.h).second) ahead.todo.push_back({&s, *it, m, o.alpha(), 0});
        }
    }
    if (auto* c = dynamic_cast<const DisplayObjectContainer*>(&o))
        for (auto& child : c->children()) plan(ahead, *child, m, depth + 1);
}

// One place: its own art drawn ahead, its children put on the stack. False: no room left.
bool walk(RenderCache& cache, const Library& lib, const Ahead::Place& p, const Box& page, int64_t untilNs) {
    const SymbolDef& s = *p.symbol;
    if (s.kind == "text" || s.kind == "sound" || s.kind == "bitmap") return true;
    std::vector<const ChildDef*> kids;
    for (auto& c : s.children)
        if (inSpan(s, c, p.frame)) kids.push_back(&c);
    Graphics g;
    bool captions = false;
    if (artAt(s, p.frame, g, captions)) {
        // A leaf's alpha goes into its colours; a container's makes it a group, drawn as it is.
        ColorTransform ct;
        if (kids.empty() && !captions) ct.alphaMultiplier = p.alpha;
        if (keepAhead(cache, g, p.m, ct, page, untilNs) == AheadResult::NoRoom) return false;
    }
    if (p.depth >= int(Library::kMaxNesting)) return true;
    // Children are drawn in depth order; on the stack the first goes on last.
    std::stable_sort(kids.begin(), kids.end(), [](auto* a, auto* b) { return a->depth > b->depth; });
    for (const ChildDef* c : kids) {
        const SymbolDef* child = lib.find(c->symbol);
        if (!child) continue;
        Ahead::Place next{child, 1, p.m, 1, p.depth + 1};
        if (const ChildDef::Key* k = keyAt(*c, p.frame)) {
            if (!k->visible || !(k->alpha > 0)) continue;
            next.m = keyMatrix(*k).concat(p.m);
            next.alpha = std::min(1.0, k->alpha);
        }
        cache.ahead.todo.push_back(next);
    }
    return true;
}

}  // namespace

void drawAhead(RenderCache& cache, const DisplayObject& stage, const Matrix& view, const Box& page, int64_t untilNs) {
    Ahead& ahead = cache.ahead;
    // Scenery scrolling into view first: it comes on the next frames.
    if (!drawTilesAhead(cache, page, untilNs)) return;
    if (cache.frame < ahead.waitUntil || !Runtime::exists()) return;
    // Read only from a library read whole: reading a symbol is the game's to do.
    const Library& lib = Runtime::current().library();
    if (lib.unreadCount() != 0) return;
    if (ahead.lookedAt == 0 || cache.frame - ahead.lookedAt >= 15) {
        ahead.lookedAt = cache.frame;
        // Now and then from the start: art drawn ahead may have given its room to newer.
        if (cache.frame - ahead.plannedFrom >= RenderCache::AHEAD_AGAIN) {
            ahead.planned.clear();
            ahead.plannedFrom = cache.frame;
        }
        plan(ahead, stage, view, 0);
    }
    if (!continueAhead(cache, untilNs)) return;
    while (!ahead.todo.empty() && !ahead.pending && nowNs() < untilNs) {
        Ahead::Place p = ahead.todo.back();
        ahead.todo.pop_back();
        if (!walk(cache, lib, p, page, untilNs)) {
            // Kept pictures fill the room: later, once some have gone.
            ahead.todo.push_back(p);
            ahead.waitUntil = cache.frame + 60;
            return;
        }
    }
}

}  // namespace rt::render
