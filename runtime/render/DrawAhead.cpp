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

void drawAhead(RenderCache& cache, const DisplayObject& stage, const Matrix& view, const Box& page, int64_t untilNs) {
    Ahead& ahead = cache.ahead;
    // Pictures loaded or made to be shown, before they are: decoded now, not on their first frame.
    makeWaitingPictures(untilNs, AHEAD_MOST_NS);
    // Scenery scrolling into view next: it comes on the next frames.
    if (!drawTilesAhead(cache, page, untilNs)) return;
    if (cache.frame < ahead.waitUntil || !Runtime::exists()) return;
    Foresight& foresight = Runtime::current().foresight();
    if (ahead.lookedAt == 0 || cache.frame - ahead.lookedAt >= 15) {
        ahead.lookedAt = cache.frame;
        // Now and then from the start: art drawn ahead may have given its room to newer.
        const bool afresh = cache.frame - ahead.plannedFrom >= RenderCache::AHEAD_AGAIN;
        if (afresh) ahead.plannedFrom = cache.frame;
        foresight.lookOver(stage, view, afresh);
    }
    if (!continueAhead(cache, untilNs)) return;
    while (!ahead.pending && steadyNs() < untilNs) {
        if (!ahead.held && !foresight.next(ahead.art.g, ahead.art.m, ahead.art.ct, ahead.art.nearest)) return;
        ahead.held = false;
        // The next screen's small pieces together make its first frame late; further on, only
        // large art is worth its room.
        const double worth = ahead.art.nearest ? RenderCache::AHEAD_NEAR_WORTH : RenderCache::AHEAD_WORTH;
        if (keepAhead(cache, ahead.art.g, ahead.art.m, ahead.art.ct, page, untilNs, worth) == AheadResult::NoRoom) {
            // Kept pictures fill the room: later, once some have gone.
            ahead.held = true;
            ahead.waitUntil = cache.frame + 60;
            return;
        }
    }
}

}  // namespace rt::render
