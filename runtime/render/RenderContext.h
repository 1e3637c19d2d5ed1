#pragma once
// The renderer's own state between its files (Renderer.cpp walks the tree and composites the
// frame, LeafPictures.cpp keeps the pictures of shapes and text fields): one drawing context,
// the frame's list of drawings, and the pictures kept per runtime.
#include <cairo.h>

#include <cstring>
#include <functional>
#include <string>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Geometry.h"
#include "runtime/render/Renderer.h"
#include "runtime/display/Graphics.h"
#include "runtime/render/Pictures.h"

namespace rt {

class TextField;

namespace render {

// One drawing into the stage's surface. The stage's drawings are kept until the frame's end, so
// that what later opaque pictures cover is never drawn: backdrops under backdrops are most of a
// screen's pixels.
struct Op {
    cairo_surface_t* picture = nullptr;  // a kept picture (referenced) drawn at box; or null: run draw
    Box box;                             // device pixels it may touch (empty: unknown, never skipped)
    Box solid;                           // device pixels it makes opaque (empty: none)
    std::function<void()> draw;
    std::shared_ptr<const Mixed> mixed;  // the picture's first showing: composited as its layers would draw
};

// The pixels a context draws into, where the renderer may write them itself: exactly what Cairo
// would give, without its per-drawing set-up.
struct Target {
    cairo_surface_t* surface = nullptr;
    Pixels px;  // empty: Cairo does all the drawing
    Box fast;   // the pixels the clip lets through whole
    Box clip;   // the pixels the clip touches at all
    // The picture's pixels inside box can be written directly (none is cut by the clip's edge).
    bool direct(const Box& box) const {
        if (!px.px) return false;
        Box seen = box.intersect(clip);
        return seen.empty() || fast.contains(seen);
    }
    // What cr draws into, when its clip is one box of whole pixels (or none).
    static Target of(cairo_t* cr);
};

struct RenderCache;

struct Ctx {
    cairo_t* cr;
    RenderCache* cache;
    bool maskMode = false;
    bool forceSmooth = false;
    std::vector<Op>* ops = nullptr;  // set only for the stage's own surface
    Box area;                        // the device pixels the surface shows (empty: not known)
    Target target;
};

// Runs f on the context now, or later in order when the context keeps its drawings.
template <class F>
void emit(Ctx& c, F&& f, Box box = {}) {
    if (!c.ops) {
        f(c);
        return;
    }
    Ctx now = c;
    now.ops = nullptr;
    c.ops->push_back(Op{nullptr, box, {}, [now, f = std::forward<F>(f)]() mutable { f(now); }, nullptr});
}

// A kept picture composited now (not through the frame's list), by the renderer itself where it may.
void drawPictureNow(Ctx& c, const Op& op);

// --- drawing the art

// A running hash of values, a word at a time (signatures of drawings, compared for equality only).
struct Hash {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 0x100000001B3ull;
            h ^= h >> 29;
        }
        for (; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void add(const T& v) {
        bytes(&v, sizeof(v));
    }
    void add(const std::string& s) { bytes(s.data(), s.size()); }
};

// The alpha a colour of this alpha is drawn with through a colour transform (0..1).
double drawnAlpha(double alpha, const ColorTransform& ct);
// A colour of the art through a colour transform, as the renderer hands it to Cairo.
LayerPaint colourPaint(uint32_t rgb, double alpha, const ColorTransform& ct);
// Whether a gradient fill is drawn at all (its matrix can be inverted).
bool gradientDrawable(const GradientFill& g);

// One path's fill or line, in the path's own space under m.
void drawPathFill(cairo_t* cr, const GraphicsPath& path, const Matrix& m, const ColorTransform& ct, bool maskMode);
void drawPathLine(cairo_t* cr, const GraphicsPath& path, const Matrix& m, const ColorTransform& ct, bool maskMode);
void drawVectorAndText(Ctx& c, const Graphics* g, const TextField* tf, const Matrix& m, const ColorTransform& ct);

// --- pictures kept per runtime

// A group's picture (before its mask and alpha apply).
struct GroupEntry {
    std::weak_ptr<const void> life;
    uint64_t signature = 0;
    cairo_surface_t* surface = nullptr;
    uint64_t lastUsed = 0;
    uint64_t version = 0;  // the object's own render version and alpha it was drawn at
    double alpha = 1;
};

// A piece of a leaf's kept picture. Most leaves have one; art much larger than the stage is cut
// into tiles the size of the view, on a grid that meets the view's edges where the art was first
// seen, each tile drawn when it first comes into view.
struct Tile {
    Box box;                             // from the leaf's whole-pixel origin
    Box whole;                           // the art's whole picture box (the tile's own when one)
    cairo_surface_t* surface = nullptr;  // null: not drawn yet, or nothing visible in it
    bool drawn = false;
    Box solid;                           // pixels that are all opaque, in the tile's own pixels
    bool scanned = false;                // solid is the picture's own, not only its geometry's
    uint64_t drawnFrame = 0;
    std::shared_ptr<const Mixed> mixed;  // for showing it exactly as drawn straight
};

// A shape's or text field's own drawing kept as pixels: most of a screen stands still, and
// compositing a small picture costs far less than filling paths or laying glyphs again. The
// picture is exact for the same drawing under the same matrix up to a whole-pixel move; while
// the drawing slides by parts of a pixel it stands in at the nearest whole pixel. Vector art is
// kept by what it is and how it is placed, so leaves that draw the same art the same way (a
// figure's parts when it comes back, a row of equal stars) share one picture.
struct KeptArt {
    uint64_t key = 0;                  // the art and its placement; 0: one leaf's own (text, tiled art)
    int ox = 0, oy = 0, w = 0, h = 0;  // the picture's box from the whole-pixel origin
    double fx = 0, fy = 0;             // the parts of a pixel past that origin it was drawn at
    double mtx = 0, mty = 0;           // the matrix's offset it was set up at, and its whole pixels
    int ix = 0, iy = 0;
    std::vector<Tile> tiles;
    int64_t pixels = 0;  // of its tiles' pictures
    uint64_t lastUsed = 0;
    bool ahead = false;  // drawn ahead of being shown, and not shown yet
    uint64_t shape = 0;  // drawn ahead: its key without the parts of a pixel (shapeKey)
    bool foretold = false;  // shown before, foretold again since and not shown yet: it waits as art drawn ahead does
    int64_t* counted = nullptr;  // the cache's count of kept pixels, kept true as pictures go
    KeptArt() = default;
    KeptArt(const KeptArt&) = delete;
    KeptArt& operator=(const KeptArt&) = delete;
    ~KeptArt();
};

struct LeafEntry {
    std::weak_ptr<const void> life;
    uint64_t signature = 0;
    uint64_t signedFrame = 0;  // the frame its drawing last changed on
    std::shared_ptr<KeptArt> art;
    uint64_t contentVersion = ~uint64_t(0), contentHash = 0;  // of its graphics
    double seenFx = 0, seenFy = 0;  // where it was last asked for, and on which tick
    uint64_t seenTick = 0;
    uint64_t lastUsed = 0;
    // Of tiled art, how it was last shown, for its next tiles drawn ahead: its drawing, its
    // matrix, colour transform and whole-pixel place.
    const Graphics* g = nullptr;
    Matrix m;
    ColorTransform ct;
    int x0 = 0, y0 = 0;
};

class TileDrawing;

// What may come next on the stage, drawn ahead: the large vector art the runtime's foresight
// foretells (the clip library's timelines: the frames of the clips on the stage that show
// something new), and the tiles of scenery next to the view, drawn into kept pictures under the
// matrix they will have in the time a window waits for its next frame (renderAhead), so that a
// new screen finds its pictures drawn. Nothing of the game runs to foretell it.
struct Ahead {
    // The art foretold last, held while there is no room for it.
    struct Art {
        Graphics g;
        Matrix m;
        ColorTransform ct;
        bool nearest = false;  // of the frame a clip shows next
        uint64_t frame = 0;    // the foresight's count of the frame it is of
    } art;
    bool held = false;
    // Middling art of a frame further on, held until the frame's middling pieces together are
    // worth drawing ahead (then drawn from waiting), and dropped with the frame otherwise.
    struct Frame {
        uint64_t count = 0;
        double work = 0;    // of its middling pieces, in layerWork's units
        bool worth = false;
        std::vector<Art> held;
    } frame;
    std::vector<Art> waiting;
    std::unordered_set<uint64_t> tried;    // art keys drawn ahead (or begun): each once at most
    uint64_t lookedAt = 0;                 // the frame the stage was last looked over
    int64_t drawnAtLook = 0;               // the pixels drawn on frames by then (drawnOnFrames)
    uint64_t plannedFrom = 0;              // the frame the stage was last looked over afresh
    uint64_t waitUntil = 0;                // no room for more: the frame to try again
    uint64_t toldFrames = 0;               // the foresight's count of frames the game told, as last seen
    bool toldFirst = false;                // a told frame's art is drawn before what waits
    // Nanoseconds a unit of a path's work takes, as measured, by what costs it most (workKind).
    enum { LINES, GRADIENTS, COLOURS };
    double rate[3] = {1, 1, 1};
    // The picture being drawn ahead, a few of its layers each frame.
    struct Pending {
        uint64_t key = 0;
        std::shared_ptr<const Graphics> g;
        std::shared_ptr<KeptArt> art;
        std::shared_ptr<TileDrawing> drawing;
        Matrix m;  // to device pixels
        ColorTransform ct;
        std::vector<size_t> tiles;  // the art's tiles on the page still to draw (scenery has several)
    };
    std::shared_ptr<Pending> pending;
    // The last frame's view and page: art ahead is drawn for the view the stage was drawn in.
    Matrix view;
    Box page;
    bool rendered = false;
};

struct RenderCache {
    std::unordered_map<const DisplayObject*, GroupEntry> entries;
    std::unordered_map<const DisplayObject*, LeafEntry> leaves;
    std::unordered_map<uint64_t, std::shared_ptr<KeptArt>> arts;  // shared vector art by its key
    // Art drawn once into something other than the stage (a BitmapData.draw), by its key and the
    // frame: drawn straight the first time, kept when drawn again.
    std::unordered_map<uint64_t, uint64_t> seenOnce;  // art drawn off the stage: the tick it was last drawn
    int64_t leafPixels = 0;
    uint64_t frame = 0;
    // Pixels of kept pictures looked over for their opaque box this frame: pictures are looked
    // over once, in a frame after the one that made them, a few each frame.
    int64_t scanBudget = 0;
    static constexpr int64_t SCAN_BUDGET = int64_t(2) << 20;
    static constexpr int64_t SCANNED_FROM = 256 * 256;  // smaller pictures keep their geometry's box
    PicturePool pool;
    std::vector<uint32_t> layer;     // one layer of a picture being built; clear between layers
    std::vector<uint8_t> coverage;   // the same for a colour's coverage in a tile
    cairo_t* coverageCr = nullptr;   // ... and for art in one picture, lasting, at least that large
    cairo_t* coverageScratch(int w, int h);
    LayerScratch layerScratch;
    std::vector<Tile*> shown;  // a leaf's tiles in view
    int64_t drawnOnFrames = 0, drawnOnFramesNs = 0, drawnAhead = 0, aheadShown = 0;  // for KeptStats
    int64_t prepared = 0;  // pictures taken from the build's prepared art (for KeptStats)
    static constexpr int64_t LEAF_BUDGET = int64_t(32) << 20;  // pixels kept for all leaves (128 MB)
    static constexpr int TILED_FROM = 2048;                    // art wider or taller is tiled
    static constexpr uint64_t ART_KEPT = 1800;                 // frames shared art no leaf shows is kept
    static constexpr uint64_t SEEN_AGAIN = 30;  // ticks within which art drawn off the stage is drawn again soon
    static constexpr uint64_t AHEAD_OVER = 90;                 // art unshown this long gives way to art ahead
    static constexpr uint64_t AHEAD_AGAIN = 600;               // frames after which the stage is planned anew
    static constexpr uint64_t AHEAD_LOOK_IDLE = 3;  // frames after a look that the stage is looked over when idle
    static constexpr int64_t AHEAD_PIXELS = LEAF_BUDGET * 3 / 4;  // drawn ahead only while all kept stay under
    static constexpr int64_t AHEAD_LAYER_NS = AHEAD_MOST_NS;  // a layer with its margin must fit the longest wait
    static constexpr double AHEAD_WORTH = 2e6;                  // art of less work (about 2 ms) is not drawn ahead,
    static constexpr double AHEAD_NEAR_WORTH = 2e5;             // nor, of the frame a clip shows next, of less
    Ahead ahead;
    RenderCache() = default;
    RenderCache(const RenderCache&) = delete;
    RenderCache& operator=(const RenderCache&) = delete;
    ~RenderCache();
    void prune();
    // Room for this many more pixels of pictures, dropping the art no leaf shows, oldest first.
    bool roomFor(int64_t pixels);
    // Room for a picture drawn ahead, within AHEAD_PIXELS, dropping art unshown a while for it.
    // Art of a frame the game told may take the room of any art no leaf shows, oldest first.
    bool roomAhead(int64_t pixels, bool told = false);
    // Room for more pixels under limit (and spare beyond), dropping the art no leaf shows that
    // has gone unshown minAge frames or more.
    bool dropUnused(int64_t more, int64_t limit, int64_t spare, uint64_t minAge);
};

RenderCache* currentCache();

// The key shared vector art is kept under: what it draws (its content hash and paths), the
// matrix's linear part, the colour transform and the parts of a pixel it stands at.
uint64_t artKey(uint64_t content, const Graphics& g, const Matrix& m, const ColorTransform& ct);
// The same without the parts of a pixel: the art under that matrix wherever it stands.
uint64_t shapeKey(uint64_t content, const Graphics& g, const Matrix& m, const ColorTransform& ct);
// What a graphics draws, hashed for artKey.
uint64_t contentOf(const Graphics& g);

// Vector art drawn ahead into its kept picture, as a leaf on the stage would draw it under m and
// ct, its layers until untilNs (steady clock, nanoseconds); Started: the rest in the next
// slices (continueAhead); Skipped too when its work is under worth (it may be worth it later,
// when it comes nearer; its work is then in *work). NoRoom: the pictures kept are near their budget.
enum class AheadResult { Drawn, Started, Skipped, NoRoom };
AheadResult keepAhead(RenderCache& cache, const Graphics& g, const Matrix& m, const ColorTransform& ct, const Box& page,
                      int64_t untilNs, double worth = RenderCache::AHEAD_WORTH, double* work = nullptr,
                      bool told = false);
// Goes on with the picture being drawn ahead until untilNs; true once none is left.
bool continueAhead(RenderCache& cache, int64_t untilNs);

// The tiles of scenery larger than the view that come into view next (those within a view of
// it), drawn while each is likely to end before untilNs (one longer than a slice is begun as
// the picture drawn ahead, continueAhead); false when time ran out first.
bool drawTilesAhead(RenderCache& cache, const Box& page, int64_t untilNs);

// A slice of drawing ahead, until the given time (steady clock, nanoseconds).
void drawAhead(RenderCache& cache, const DisplayObject& stage, const Matrix& view, const Box& page, int64_t untilNs);

// Art that is one see-through colour over a rectangle on whole pixels (a fade's veil, an
// advert's loading veil), its box; empty for any other art. Drawn straight, one blend a pixel as
// composited from a picture: it hides nothing below, so a picture of it (one for each step of a
// fade) would only be drawn and dropped. Its box lets the frame skip it under opaque pictures.
Box seeThroughBox(const Graphics& g, const Matrix& m, const ColorTransform& ct);
// Draws the leaf's graphics and text from its kept picture, making it when needed (a veil is
// the caller's to draw straight). False: draw it directly.
bool drawLeafCached(Ctx& c, const DisplayObject& o, const Graphics* g, const TextField* tf, const Matrix& m,
                    const ColorTransform& ct);

}  // namespace render
}  // namespace rt
