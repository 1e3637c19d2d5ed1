// Drawing ahead (see Ahead in RenderContext.h), in the waits between frames: the pixels of
// pictures made when wanted, the tiles of scenery next to the view, then the art the runtime's foresight foretells (from the clip
// library: the next frames of the clips on the stage), each large vector art drawn into the
// picture a leaf showing it there would look for.
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Foresight.h"
#include "runtime/render/RenderContext.h"
#include "runtime/render/Renderer.h"

namespace rt::render {

namespace {

// With nothing left to draw, and new art drawn on a frame since the last look (a screen not
// foretold came in), the stage is looked over again a few frames on rather than at the next
// regular look: what that screen may bring next (its transition, what a tap on it shows) is
// planned while the child looks at it, not up to half a second later. Clips met before are not
// planned again. True when it looked.
bool lookOverIdle(RenderCache& cache, Foresight& foresight, const DisplayObject& stage, const Matrix& view) {
    Ahead& ahead = cache.ahead;
    if (cache.frame - ahead.lookedAt < RenderCache::AHEAD_LOOK_IDLE || cache.drawnOnFrames == ahead.drawnAtLook)
        return false;
    ahead.lookedAt = cache.frame;
    ahead.drawnAtLook = cache.drawnOnFrames;
    foresight.lookOver(stage, view, false);
    return true;
}

}  // namespace

void drawAhead(RenderCache& cache, const DisplayObject& stage, const Matrix& view, const Box& page, int64_t untilNs) {
    Ahead& ahead = cache.ahead;
    // Pictures loaded or made to be shown, before they are: decoded now, not on their first frame.
    makeWaitingPictures(untilNs, AHEAD_MOST_NS);
    if (!cache.pool.prepareSpare(page.area(), untilNs)) return;
    // The picture begun in an earlier wait first, then scenery scrolling into view next: it
    // comes on the next frames.
    if (!continueAhead(cache, untilNs) || !drawTilesAhead(cache, page, untilNs)) return;
    if (!Runtime::exists()) return;
    Foresight& foresight = Runtime::current().foresight();
    // The game's word on what comes next is worth trying for at once, room or not yet.
    if (foresight.toldFrames() != ahead.toldFrames) {
        ahead.toldFrames = foresight.toldFrames();
        ahead.waitUntil = 0;
        if (ahead.held) ahead.waiting.insert(ahead.waiting.begin(), std::move(ahead.art));
        ahead.held = false;
        ahead.toldFirst = true;
    }
    if (cache.frame < ahead.waitUntil) return;
    if (ahead.lookedAt == 0 || cache.frame - ahead.lookedAt >= 15) {
        ahead.lookedAt = cache.frame;
        ahead.drawnAtLook = cache.drawnOnFrames;
        // Now and then from the start: art drawn ahead may have given its room to newer.
        const bool afresh = cache.frame - ahead.plannedFrom >= RenderCache::AHEAD_AGAIN;
        if (afresh) ahead.plannedFrom = cache.frame;
        foresight.lookOver(stage, view, afresh);
    }
    Ahead::Art& art = ahead.art;
    while (!ahead.pending && steadyNs() < untilNs) {
        if (!ahead.held) {
            // The frame the game told comes before what waits.
            const bool got = ahead.toldFirst && foresight.next(art.g, art.m, art.ct, art.nearest, art.frame);
            ahead.toldFirst = got && foresight.told(art.frame);
            if (!got && !ahead.waiting.empty()) {
                art = std::move(ahead.waiting.back());
                ahead.waiting.pop_back();
            } else if (!got && !foresight.next(art.g, art.m, art.ct, art.nearest, art.frame) &&
                       !(lookOverIdle(cache, foresight, stage, view) &&
                         foresight.next(art.g, art.m, art.ct, art.nearest, art.frame))) {
                return;
            }
        }
        ahead.held = false;
        if (art.frame != ahead.frame.count) ahead.frame = {art.frame, 0, false, {}};
        // The next screen's small pieces together make its first frame late, and so do those of a
        // frame further on when they are many; otherwise only large art is worth its room.
        const bool middling = art.nearest || ahead.frame.worth;
        const double worth = middling ? RenderCache::AHEAD_NEAR_WORTH : RenderCache::AHEAD_WORTH;
        double work = 0;
        const AheadResult r = keepAhead(cache, art.g, art.m, art.ct, page, untilNs, worth, &work, foresight.told(art.frame));
        if (r == AheadResult::NoRoom) {
            // Kept pictures fill the room: later, once some have gone.
            ahead.held = true;
            ahead.waitUntil = cache.frame + 60;
            return;
        }
        if (r == AheadResult::Skipped && !middling && work >= RenderCache::AHEAD_NEAR_WORTH) {
            ahead.frame.work += work;
            ahead.frame.held.push_back(art);
            if (ahead.frame.work >= RenderCache::AHEAD_WORTH) {
                ahead.frame.worth = true;
                // Drawn first, in the order they came.
                ahead.waiting.insert(ahead.waiting.end(), std::make_move_iterator(ahead.frame.held.rbegin()),
                                     std::make_move_iterator(ahead.frame.held.rend()));
                ahead.frame.held.clear();
            }
        }
    }
}

}  // namespace rt::render
