#pragma once
// Graphics: the vector drawing of a Shape, Sprite or MovieClip. The commands are kept
// so that both the renderer and the hit test read the same shapes.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"

namespace rt {

class DisplayObject;

struct GradientFill {
    bool radial = false;
    std::vector<uint32_t> colors;
    std::vector<double> alphas;
    std::vector<double> ratios;  // 0..255
    Matrix matrix;
    bool operator==(const GradientFill&) const = default;

    // Before its matrix a gradient spans -HALF..HALF along x (a radial one: a radius of HALF).
    static constexpr double HALF = 819.2;
    // The matrix of a radial gradient with radii rx, ry about (cx, cy).
    static Matrix radialBox(double cx, double cy, double rx, double ry) {
        return Matrix{rx / HALF, 0, 0, ry / HALF, cx, cy};
    }
    // The matrix of a linear gradient from (x0, y0) to (x1, y1).
    static Matrix linearBox(double x0, double y0, double x1, double y1) {
        const double k = 1 / (2 * HALF), dx = x1 - x0, dy = y1 - y0;
        return Matrix{dx * k, dy * k, -dy * k, dx * k, (x0 + x1) / 2, (y0 + y1) / 2};
    }
};

struct FillStyle {
    uint32_t color = 0;
    double alpha = 1;
    std::optional<GradientFill> gradient;
};

enum class LineCap : uint8_t { Round, Butt, Square };
enum class LineJoin : uint8_t { Round, Miter, Bevel };

struct LineStyle {
    double thickness = 0;  // 0: hairline
    uint32_t color = 0;
    double alpha = 1;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    // How far the stroke reaches past the outline, in thicknesses: a miter's point or a square
    // cap's corner reaches further than half the line.
    double reach() const;
};

// Miters longer than this many line widths are cut to a bevel.
constexpr double kMiterLimit = 4;

// One closed or open path with the fill and line in force when it was drawn.
struct GraphicsPath {
    std::optional<FillStyle> fill;
    std::optional<LineStyle> line;
    // Flattened outline: curves are subdivided into line segments when drawn.
    std::vector<std::vector<Point>> contours;
    bool evenOdd = true;
};

class Graphics {
public:
    Graphics() = default;
    // Copies the drawing only: a copy belongs to no display object.
    Graphics(const Graphics& o);
    Graphics& operator=(const Graphics& o);

    void clear();
    void beginFill(uint32_t color, double alpha = 1.0);
    void beginGradientFill(const GradientFill& g);
    void endFill();
    void lineStyle(double thickness = NAN, uint32_t color = 0, double alpha = 1.0,  // NaN: no line
                   LineCap cap = LineCap::Round, LineJoin join = LineJoin::Round);
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double ax, double ay);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH = NAN);
    void drawCircle(double x, double y, double r);
    void drawEllipse(double x, double y, double w, double h);
    void drawPolygon(const std::vector<Point>& points);

    const std::vector<GraphicsPath>& paths() const;
    bool empty() const;
    // Bounds in the object's own space, with half the line thickness.
    Rectangle bounds() const;
    // Bounds of the outlines alone (no line thickness).
    Rectangle outlineBounds() const;
    // Bounds of one path with half its line (at least half a unit), in the object's own space;
    // empty for a path with no points.
    Rectangle pathBounds(size_t index) const;
    // Whether a point of the object's own space lies on a fill or a line.
    bool hitTest(double x, double y) const;
    // Raised on every change (renderers cache by it).
    uint64_t version() const { return version_; }

private:
    friend class Sprite;
    friend class Shape;
    struct Cache {
        Rectangle bounds, outline;
        std::vector<Rectangle> pathBounds;  // per path, with its line
    };
    void closeFillPath();
    GraphicsPath& current();
    const std::vector<GraphicsPath>& drawn() const;
    std::vector<GraphicsPath>& own();  // the paths to change, no longer shared
    void addPoint(Point p);   // extends the open contour from the pen
    void addClosed(std::vector<Point> contour);
    void addEllipse(double cx, double cy, double rx, double ry);
    void changed();
    const Cache& cache() const;
    void setOwner(DisplayObject* o) { owner_ = o; }

    // Shared by copies until one of them changes (a symbol's drawing, copied by every instance
    // of it, is one vector for them all); null for none.
    std::shared_ptr<std::vector<GraphicsPath>> paths_;
    std::optional<FillStyle> fill_;
    std::optional<LineStyle> line_;
    Point pen_;
    bool open_ = false;         // paths_.back() takes new contours
    bool contourOpen_ = false;  // lineTo extends the last contour
    uint64_t version_ = 0;
    DisplayObject* owner_ = nullptr;  // told of every change (drops its cached bounds)
    mutable std::shared_ptr<const Cache> cache_;  // shared with copies, as the drawing is
};

}  // namespace rt
