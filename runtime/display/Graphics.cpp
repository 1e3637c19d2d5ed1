/*
 * Turns drawing commands into flattened outlines, and answers bounds and hit queries from them.
 * Fill and line are state: current() copies them into a new path when the first contour needs one.
 * Lines and curves extend the open contour from the pen through addPoint, while whole shapes go in
 * through addClosed. Copies share the path vector, so edits to it go through own(), and changed()
 * must follow to raise the version, drop the cached bounds and tell the owner. The queries rebuild
 * that cache on first use.
 */
#include "runtime/display/Graphics.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/DisplayObject.h"

namespace rt {

namespace {
constexpr double kTolerance = 0.1;  // how far a flattened curve may stray from the true one, in pixels

bool finite(std::initializer_list<double> vs) {
    for (double v : vs)
        if (!std::isfinite(v)) return false;
    return true;
}

// Segments for a whole ellipse: a multiple of four, so the extremes are vertices and the
// bounds stay exact.
int ellipseSegments(double r) {
    // For small radii 1 - kTolerance / r falls to 0 or less, and under r = 0.05 below -1, where
    // acos gives NaN.
    if (r <= kTolerance) return 16;
    double step = std::acos(1 - kTolerance / r);
    // Clamped as a double: a radius so large that the step is 0 (or not a number) gives no int.
    const double want = std::ceil(2 * M_PI / step);
    // NaN fails the first comparison and gives 16. For r = 100 the step is about 0.0447, so want
    // is 141, and rounding up to a multiple of four makes 144.
    const int n = want >= 16 ? (want <= 256 ? int(want) : 256) : 16;
    return (n + 3) / 4 * 4;
}

double distanceSq(Point p, Point a, Point b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = dx * dx + dy * dy;
    // A segment of no length is treated as the point a.
    double t = len > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len : 0;
    // Past either end the distance is taken to the end point, so hitTest sees round line ends
    // whatever the cap.
    t = std::clamp(t, 0.0, 1.0);
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return ex * ex + ey * ey;
}

// Unlike Rectangle::contains, the right and bottom edges count as inside.
bool holds(const Rectangle& r, double x, double y) {
    return x >= r.x && x <= r.right() && y >= r.y && y <= r.bottom();
}
}  // namespace

Graphics::Graphics(const Graphics& o)
    : paths_(o.paths_), fill_(o.fill_), line_(o.line_), pen_(o.pen_), open_(o.open_),
      contourOpen_(o.contourOpen_), version_(o.version_), cache_(o.cache_) {}

// owner_ is left alone, and the version goes on from this object's own count instead of taking
// o's, so whoever caches by it sees a change.
Graphics& Graphics::operator=(const Graphics& o) {
    if (this == &o) return *this;
    paths_ = o.paths_;
    fill_ = o.fill_;
    line_ = o.line_;
    pen_ = o.pen_;
    open_ = o.open_;
    contourOpen_ = o.contourOpen_;
    changed();
    // Must come after changed(), which resets cache_.
    cache_ = o.cache_;  // the same drawing has the same bounds
    return *this;
}

const std::vector<GraphicsPath>& Graphics::drawn() const {
    static const std::vector<GraphicsPath> none;
    return paths_ ? *paths_ : none;
}

// Copies that still share the vector keep the old one. A reference taken earlier from drawn() may
// point at that old vector, so take it again after this call.
std::vector<GraphicsPath>& Graphics::own() {
    if (!paths_)
        paths_ = std::make_shared<std::vector<GraphicsPath>>();
    else if (paths_.use_count() > 1)
        paths_ = std::make_shared<std::vector<GraphicsPath>>(*paths_);
    return *paths_;
}

void Graphics::changed() {
    ++version_;
    cache_.reset();
    if (owner_) owner_->invalidate();
}

void Graphics::clear() {
    // Lets go of the vector instead of emptying it, since copies may share it.
    paths_.reset();
    fill_.reset();
    line_.reset();
    pen_ = {};
    open_ = contourOpen_ = false;
    changed();
}

void Graphics::closeFillPath() {
    if (open_ && !drawn().empty() && drawn().back().fill) {
        // A fill always closes its outline, the line with it.
        auto unclosed = [](const std::vector<Point>& c) { return c.size() > 2 && !(c.front() == c.back()); };
        // Looks through the shared vector first: own() would copy it even when every contour is
        // closed already.
        const auto& contours = drawn().back().contours;
        if (std::any_of(contours.begin(), contours.end(), unclosed))
            for (auto& c : own().back().contours)
                if (unclosed(c)) c.push_back(c.front());
    }
    open_ = contourOpen_ = false;
}

GraphicsPath& Graphics::current() {
    if (!open_) {
        // The styles are fixed here, at the first contour, so a beginFill with nothing drawn after
        // it leaves no path behind.
        own().push_back(GraphicsPath{fill_, line_, {}, true});
        open_ = true;
        contourOpen_ = false;
    }
    return own().back();
}

void Graphics::beginFill(uint32_t color, double alpha) {
    closeFillPath();
    fill_ = FillStyle{color & 0xFFFFFF, std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0, std::nullopt};
    changed();
}

void Graphics::beginGradientFill(const GradientFill& g) {
    closeFillPath();
    FillStyle f;
    // Colour and alpha follow the first stop, or are 0 and 1 where the gradient lists none.
    f.color = g.colors.empty() ? 0 : g.colors.front() & 0xFFFFFF;
    f.alpha = g.alphas.empty() ? 1 : g.alphas.front();
    f.gradient = g;
    fill_ = f;
    changed();
}

void Graphics::endFill() {
    closeFillPath();
    fill_.reset();
    changed();
}

double LineStyle::reach() const {
    double r = 0.5;
    // In thicknesses: a miter reaches 4 / 2 = 2, a square cap's corner the diagonal of half by
    // half, about 0.707. The larger wins.
    if (join == LineJoin::Miter) r = kMiterLimit / 2;
    if (cap == LineCap::Square) r = std::max(r, M_SQRT1_2);
    return r;
}

void Graphics::lineStyle(double thickness, uint32_t color, double alpha, LineCap cap, LineJoin join) {
    // A new line style starts a new path; the open contour goes on from the pen.
    if (open_ && !drawn().back().contours.empty()) open_ = contourOpen_ = false;
    if (std::isnan(thickness)) {
        line_.reset();
    } else {
        line_ = LineStyle{std::clamp(thickness, 0.0, 255.0), color & 0xFFFFFF,
                          std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0, cap, join};
    }
    if (open_) own().back().line = line_;
    changed();
}

void Graphics::moveTo(double x, double y) {
    if (!finite({x, y})) return;
    // Nothing is drawn yet, so there is no changed() call; the pen becomes a contour's first point
    // only once addPoint runs.
    pen_ = {x, y};
    contourOpen_ = false;
}

// Leaves changed() to the caller, so that a curve of many points raises the version once.
void Graphics::addPoint(Point p) {
    auto& path = current();
    if (!contourOpen_) {
        path.contours.push_back({pen_});
        contourOpen_ = true;
    }
    path.contours.back().push_back(p);
    pen_ = p;
}

void Graphics::lineTo(double x, double y) {
    if (!finite({x, y})) return;
    addPoint({x, y});
    changed();
}

namespace {

// Flattening segments for a curve that wants `want` of them: 1 to 100, bounded before it becomes
// an int, since control points far out (finite, but huge) give a want no int holds.
int segments(double want) {
    // The negated test sends NaN to 1 as well.
    if (!(want > 1)) return 1;
    return int(std::ceil(std::min(want, 100.0)));
}

}  // namespace

void Graphics::curveTo(double cx, double cy, double ax, double ay) {
    if (!finite({cx, cy, ax, ay})) return;
    // Copied because addPoint moves pen_ at every step.
    Point p0 = pen_;
    // Segments so that the flattened curve strays less than the tolerance.
    double dd = std::hypot(p0.x - 2 * cx + ax, p0.y - 2 * cy + ay);
    // With n pieces the curve strays by dd / (4 n²). From (0, 0) by (50, 100) to (100, 0), dd is
    // 200, so n is sqrt(500) rounded up, 23.
    int n = segments(std::sqrt(dd / (4 * kTolerance)));
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        addPoint({u * u * p0.x + 2 * u * t * cx + t * t * ax, u * u * p0.y + 2 * u * t * cy + t * t * ay});
    }
    changed();
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay) {
    if (!finite({c1x, c1y, c2x, c2y, ax, ay})) return;
    Point p0 = pen_;
    // The larger second difference of the control points bounds the bend of the whole cubic; dd =
    // 30 gives sqrt(225) = 15 segments.
    double dd = std::max(std::hypot(p0.x - 2 * c1x + c2x, p0.y - 2 * c1y + c2y),
                         std::hypot(c1x - 2 * c2x + ax, c1y - 2 * c2y + ay));
    int n = segments(std::sqrt(3 * dd / (4 * kTolerance)));
    for (int i = 1; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        addPoint({b0 * p0.x + b1 * c1x + b2 * c2x + b3 * ax, b0 * p0.y + b1 * c1y + b2 * c2y + b3 * ay});
    }
    changed();
}

void Graphics::addClosed(std::vector<Point> contour) {
    if (contour.size() < 2) return;
    if (!(contour.front() == contour.back())) contour.push_back(contour.front());
    auto& path = current();
    // Read before the move below empties contour. A lineTo that follows starts a new contour from
    // this point, in the same path; shapes under one fill share that path, so by the even-odd rule
    // a circle inside a rectangle is a hole.
    pen_ = contour.front();
    path.contours.push_back(std::move(contour));
    contourOpen_ = false;
    changed();
}

void Graphics::drawRect(double x, double y, double w, double h) {
    if (!finite({x, y, w, h})) return;
    addClosed({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

void Graphics::addEllipse(double cx, double cy, double rx, double ry) {
    rx = std::abs(rx);
    ry = std::abs(ry);
    // With just one radius 0 the ellipse is kept, as a flat outline.
    if (rx == 0 && ry == 0) return;
    int n = ellipseSegments(std::max(rx, ry));
    std::vector<Point> pts;
    pts.reserve(n + 1);
    for (int i = 0; i < n; ++i) {
        double t = 2 * M_PI * i / n;
        // Exact extremes: cos and sin of the quarter turns are not exactly 0 and 1 in floating point.
        double cs = i * 4 % n == 0 ? (i == 0 ? 1 : i * 2 == n ? -1 : 0) : std::cos(t);
        double sn = i * 4 % n == 0 ? (i * 4 == n ? 1 : i * 4 == 3 * n ? -1 : 0) : std::sin(t);
        pts.push_back({cx + rx * cs, cy + ry * sn});
    }
    addClosed(std::move(pts));
}

void Graphics::drawCircle(double x, double y, double r) {
    if (!finite({x, y, r})) return;
    addEllipse(x, y, r, r);
}

void Graphics::drawEllipse(double x, double y, double w, double h) {
    if (!finite({x, y, w, h})) return;
    addEllipse(x + w / 2, y + h / 2, w / 2, h / 2);
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ew, double eh) {
    // Has to precede the finite check, which would reject the NaN that stands for "same as ew".
    if (std::isnan(eh)) eh = ew;
    if (!finite({x, y, w, h, ew, eh})) return;
    // A negative size is turned round first, or the radius limits below would be negative.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    // Held to half the side so that opposite corners at most meet: 40 by 20 with ew = eh = 30
    // gives rx 15, ry 10.
    double rx = std::min(std::abs(ew) / 2, w / 2), ry = std::min(std::abs(eh) / 2, h / 2);
    if (rx <= 0 || ry <= 0) return drawRect(x, y, w, h);
    int q = ellipseSegments(std::max(rx, ry)) / 4;
    std::vector<Point> pts;
    pts.reserve(4 * (q + 1) + 1);
    // Corners clockwise from the top right; each quarter arc ends on the straight edges.
    struct Corner {
        double cx, cy, start;
    } corners[4] = {{x + w - rx, y + ry, -M_PI / 2},
                    {x + w - rx, y + h - ry, 0},
                    {x + rx, y + h - ry, M_PI / 2},
                    {x + rx, y + ry, M_PI}};
    // Directions where each quarter starts: up, right, down, left. A quarter ends where the next
    // one starts, hence (k + 1) % 4 below.
    static const double kCos[4] = {0, 1, 0, -1}, kSin[4] = {-1, 0, 1, 0};
    for (int k = 0; k < 4; ++k) {
        for (int i = 0; i <= q; ++i) {
            double cs, sn;
            if (i == 0) {
                cs = kCos[k], sn = kSin[k];
            } else if (i == q) {
                cs = kCos[(k + 1) % 4], sn = kSin[(k + 1) % 4];
            } else {
                double t = corners[k].start + (M_PI / 2) * i / q;
                cs = std::cos(t), sn = std::sin(t);
            }
            pts.push_back({corners[k].cx + rx * cs, corners[k].cy + ry * sn});
        }
    }
    addClosed(std::move(pts));
}

void Graphics::drawPolygon(const std::vector<Point>& points) {
    // One non-finite point drops the whole polygon, before anything is added.
    for (auto& p : points)
        if (!finite({p.x, p.y})) return;
    addClosed(points);
}

const std::vector<GraphicsPath>& Graphics::paths() const { return drawn(); }

bool Graphics::empty() const {
    for (auto& p : drawn())
        if ((p.fill || p.line) && !p.contours.empty()) return false;
    return true;
}

const Graphics::Cache& Graphics::cache() const {
    if (cache_) return *cache_;
    const std::vector<GraphicsPath>& paths = drawn();
    Cache c;
    double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;  // with lines
    double ol = INFINITY, ot = INFINITY, orr = -INFINITY, ob = -INFINITY;
    c.pathBounds.reserve(paths.size());
    for (auto& p : paths) {
        double pl = INFINITY, pt = INFINITY, pr = -INFINITY, pb = -INFINITY;
        if (p.fill || p.line) {
            for (auto& contour : p.contours) {
                for (auto& pt2 : contour) {
                    pl = std::min(pl, pt2.x);
                    pr = std::max(pr, pt2.x);
                    pt = std::min(pt, pt2.y);
                    pb = std::max(pb, pt2.y);
                }
            }
        }
        if (pl > pr) {
            // A path without points or style still gets an entry, as pathBounds is indexed in step
            // with paths.
            c.pathBounds.push_back({});
            continue;
        }
        ol = std::min(ol, pl), ot = std::min(ot, pt), orr = std::max(orr, pr), ob = std::max(ob, pb);
        // A hairline counts as one unit wide here: 0.5 on each side with round joins, 2 with
        // miters.
        double half = p.line ? std::max(p.line->thickness, 1.0) * p.line->reach() : 0;
        Rectangle pbr{pl - half, pt - half, pr - pl + 2 * half, pb - pt + 2 * half};
        c.pathBounds.push_back(pbr);
        // The hairline's reach counts for hits, not for the reported bounds.
        double rh = p.line ? p.line->thickness * p.line->reach() : 0;
        l = std::min(l, pl - rh), t = std::min(t, pt - rh), r = std::max(r, pr + rh), b = std::max(b, pb + rh);
    }
    // Equality passes, so a vertical hairline keeps its position and height though its width is 0.
    if (l <= r) c.bounds = {l, t, r - l, b - t};
    if (ol <= orr) c.outline = {ol, ot, orr - ol, ob - ot};
    cache_ = std::make_shared<const Cache>(std::move(c));
    return *cache_;
}

Rectangle Graphics::bounds() const { return cache().bounds; }
Rectangle Graphics::outlineBounds() const { return cache().outline; }
Rectangle Graphics::pathBounds(size_t index) const {
    const Cache& c = cache();
    return index < c.pathBounds.size() ? c.pathBounds[index] : Rectangle{};
}

bool Graphics::hitTest(double x, double y) const {
    const Cache& c = cache();
    Point p{x, y};
    const std::vector<GraphicsPath>& paths = drawn();
    // Starts with the path drawn last; the order affects only how soon a hit is found, not the
    // answer.
    for (size_t i = paths.size(); i-- > 0;) {
        const GraphicsPath& path = paths[i];
        const Rectangle& pb = c.pathBounds[i];
        if (!holds(pb, x, y)) continue;
        if (path.fill) {
            // Even-odd: every contour is closed for the fill.
            bool inside = false;
            for (auto& contour : path.contours) {
                size_t n = contour.size();
                if (n < 3) continue;
                // b trails a and starts at the last point, which adds the closing edge of an open
                // contour. If the contour is closed already, that edge has no length and never
                // crosses.
                for (size_t a = 0, b = n - 1; a < n; b = a++) {
                    const Point& pa = contour[a];
                    const Point& pb2 = contour[b];
                    // The strict comparison counts a vertex shared by two edges once and skips
                    // level edges, so the division is never by zero. An odd number of crossings
                    // over all contours means inside.
                    if ((pa.y > y) != (pb2.y > y) && x < (pb2.x - pa.x) * (y - pa.y) / (pb2.y - pa.y) + pa.x)
                        inside = !inside;
                }
            }
            if (inside) return true;
        }
        if (path.line) {
            // The same one-unit minimum as in cache(), so a hairline can be hit within 0.5. Miter
            // points and square cap corners beyond half the width do not count.
            double half = std::max(path.line->thickness, 1.0) / 2;
            double h2 = half * half;
            for (auto& contour : path.contours)
                for (size_t k = 1; k < contour.size(); ++k)
                    if (distanceSq(p, contour[k - 1], contour[k]) <= h2) return true;
        }
    }
    return false;
}

}  // namespace rt
