#pragma once
// Drawing the display tree with Cairo.
#include <cairo.h>

#include <cstdint>
#include <cstddef>

#include <algorithm>
#include <chrono>

#include <memory>
#include <string>

#include "runtime/display/Geometry.h"
#include "runtime/time/Clock.h"

namespace rt {

class Stage;
class DisplayObject;
class BitmapData;

// Draws the stage's tree through the view matrix (stage coordinates to device pixels). The stage's
// area (stageWidth x stageHeight) is painted white first; nothing outside it is touched.
void renderStage(cairo_t* cr, Stage& stage, const Matrix& view);

// Work for the time a window waits for its next frame, until untilNs (steady clock,
// nanoseconds): the art of the screens the stage's clips may show next, as the library places
// it, drawn ahead into the pictures the renderer keeps, in the view of the last renderStage, so
// that a new screen finds its art drawn. Changes nothing the next frames show: a picture drawn
// ahead is the one drawing it then would make. Nothing before the stage was first drawn. Until
// INT64_MAX: all that is foreseen, whatever it costs.
void renderAhead(Stage& stage, int64_t untilNs);
// The ends of renderAhead are on the steady clock (steadyNs, time/Clock.h). The longest work of
// one wait: a piece of work that could not fit it is not begun in any. A frame of the game's 30
// a second that took a few milliseconds leaves about this much before the next is due; a
// shorter cap gave up a screen's long gradient (guessed at 21 ms, drawn in 12) and left it to
// its frame.
constexpr int64_t AHEAD_MOST_NS = 26'000'000;
// When the work of a wait that starts at nowNs ends, for a frame due at nextNs: a little before
// the frame is due, and never longer than AHEAD_MOST_NS.
inline int64_t aheadUntil(int64_t nowNs, int64_t nextNs) {
    constexpr int64_t MARGIN = 4'000'000;
    return std::min(nextNs - MARGIN, nowNs + AHEAD_MOST_NS);
}

// Draws an object as BitmapData.draw does: its own transform, colour transform, alpha and blend
// mode are ignored (matrix places its own space), its filters and mask apply; children keep theirs.
// smoothing forces smoothing on the bitmaps it holds.
void renderObject(cairo_t* cr, const DisplayObject& obj, const Matrix& matrix, bool smoothing = false);

// The stage drawn into a new picture of width x height (the stage's area scaled to fit), or of
// the stage's own size.
std::shared_ptr<BitmapData> renderToBitmap(Stage& stage, int width, int height);
std::shared_ptr<BitmapData> renderToBitmap(Stage& stage);

// A Cairo image surface over a picture's pixels (no copy); destroy it before the picture changes size.
// Call BitmapData::touch() after drawing into it.
cairo_surface_t* surfaceFor(const BitmapData& bd);

namespace render {
// The Cairo operator of a blend mode name; false for modes drawn as normal.
bool blendOperator(const std::string& mode, cairo_operator_t& op);

// What the current runtime's renderer keeps of shapes' and text fields' drawings (for tests and
// benchmarks): pictures' pixels, the pieces of art kept, and the picture memory it took again.
struct KeptStats {
    int64_t pixels = 0;
    size_t arts = 0;      // vector art kept by what it is, shared by the leaves that draw it
    size_t tiles = 0;     // pictures drawn, tiles of large art counted apart
    int64_t reused = 0;   // pictures whose memory came back from earlier ones
    int64_t fresh = 0;    // pictures whose memory was asked of the system
    // Pixels of vector art drawn into pictures on the stage's frames (and the time it took), and
    // in the waits between them (drawn ahead; and of those, shown later), since the runtime began.
    int64_t drawnOnFrames = 0, drawnOnFramesNs = 0, drawnAhead = 0, aheadShown = 0;
    // Pictures taken from the art the build prepared, not drawn (render/PreparedArt.h).
    int64_t prepared = 0;
};
KeptStats keptStats();
}  // namespace render

}  // namespace rt
