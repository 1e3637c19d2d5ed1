#include "runtime/display/PathData.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <system_error>

#include "runtime/display/Graphics.h"

namespace rt {

namespace {

// The C locale's classes, without a call per character.
constexpr bool space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool digit(char c) { return c >= '0' && c <= '9'; }

class Reader {
public:
    explicit Reader(std::string_view s) : s_(s) {}

    void skipSpace() {
        while (i_ < s_.size() && space(s_[i_])) ++i_;
    }
    // Space and at most one comma between two parameters.
    void skipSeparator() {
        skipSpace();
        if (i_ < s_.size() && s_[i_] == ',') ++i_, skipSpace();
    }
    bool done() {
        skipSpace();
        return i_ >= s_.size();
    }
    size_t at() const { return i_; }
    char peek() const { return i_ < s_.size() ? s_[i_] : '\0'; }
    char take() { return s_[i_++]; }
    // Whether a number starts here (more parameters for the command in force).
    bool numberNext() {
        skipSeparator();
        char c = peek();
        return digit(c) || c == '-' || c == '+' || c == '.';
    }

    double number() {
        skipSeparator();
        size_t start = i_;
        const bool negative = i_ < s_.size() && s_[i_] == '-';
        if (i_ < s_.size() && (s_[i_] == '-' || s_[i_] == '+')) ++i_;
        size_t digits = 0, fraction = 0;
        uint64_t mantissa = 0;  // of the first 19 digits; exact while digits <= 15
        auto take = [&] {
            if (digits < 19) mantissa = mantissa * 10 + uint64_t(s_[i_] - '0');
            ++i_, ++digits;
        };
        while (i_ < s_.size() && digit(s_[i_])) take();
        if (i_ < s_.size() && s_[i_] == '.') {
            ++i_;
            while (i_ < s_.size() && digit(s_[i_])) take(), ++fraction;
        }
        if (digits == 0) throw PathDataError("expected a number at " + std::to_string(start), start);
        bool exponent = false;
        if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
            size_t e = i_ + 1;
            if (e < s_.size() && (s_[e] == '-' || s_[e] == '+')) ++e;
            if (e < s_.size() && digit(s_[e])) {
                i_ = e, exponent = true;
                while (i_ < s_.size() && digit(s_[i_])) ++i_;
            }
        }
        // Most coordinates are short decimals: a whole number of at most 15 digits over an exact
        // power of ten is one correctly rounded division, the very double strtod reads.
        static constexpr double tens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        if (!exponent && digits <= 15) {
            const double v = double(mantissa) / tens[fraction];
            return negative ? -v : v;
        }
        // from_chars reads as strtod does, without a copy; it refuses a leading '+'.
        const char* first = s_.data() + start + (s_[start] == '+');
        double v = 0;
        if (std::from_chars(first, s_.data() + i_, v).ec == std::errc::result_out_of_range)
            v = std::strtod(std::string(first, s_.data() + i_).c_str(), nullptr);  // underflow reads as strtod reads it
        if (!std::isfinite(v)) throw PathDataError("expected a finite number at " + std::to_string(start), start);
        return v;
    }
    // An arc flag is one character, so "a5 5 0 1010 10" reads flags 1 and 0.
    bool flag() {
        skipSeparator();
        size_t start = i_;
        char c = peek();
        if (c != '0' && c != '1') throw PathDataError("expected an arc flag 0 or 1 at " + std::to_string(start), start);
        ++i_;
        return c == '1';
    }

private:
    std::string_view s_;
    size_t i_ = 0;
};

// An elliptical arc from p0 to p as cubic curves (the endpoint to centre conversion of SVG).
void addArc(std::vector<PathCommand>& out, Point p0, double rx, double ry, double angle, bool large, bool sweep,
            Point p) {
    if (p0 == p) return;
    rx = std::abs(rx), ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        out.push_back({PathCommand::Line, {p}});
        return;
    }
    const double phi = angle * M_PI / 180, cs = std::cos(phi), sn = std::sin(phi);
    const double dx = (p0.x - p.x) / 2, dy = (p0.y - p.y) / 2;
    const double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    // Radii too small to reach are scaled up until they just do.
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) rx *= std::sqrt(lambda), ry *= std::sqrt(lambda);
    const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double k = den > 0 ? std::sqrt(std::max(0.0, num / den)) : 0;
    if (large == sweep) k = -k;
    const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
    const double cx = cs * cx1 - sn * cy1 + (p0.x + p.x) / 2, cy = sn * cx1 + cs * cy1 + (p0.y + p.y) / 2;
    auto angleOf = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry, vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    double start = angleOf(1, 0, ux, uy), delta = angleOf(ux, uy, vx, vy);
    if (!sweep && delta > 0) delta -= 2 * M_PI;
    if (sweep && delta < 0) delta += 2 * M_PI;
    if (!std::isfinite(delta) || !std::isfinite(start)) {  // radii or points beyond what doubles square
        out.push_back({PathCommand::Line, {p}});
        return;
    }
    // At most a quarter turn a curve keeps the cubic within a hair of the ellipse.
    const int n = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / n, t = 4.0 / 3 * std::tan(step / 4);
    auto onEllipse = [&](double a, double ox, double oy) {
        const double ex = rx * std::cos(a) - ox * rx * std::sin(a), ey = ry * std::sin(a) + oy * ry * std::cos(a);
        return Point{cx + cs * ex - sn * ey, cy + sn * ex + cs * ey};
    };
    for (int i = 0; i < n; ++i) {
        const double a0 = start + step * i, a1 = a0 + step;
        Point c1 = onEllipse(a0, t, t), c2 = onEllipse(a1, -t, -t);
        Point end = i == n - 1 ? p : onEllipse(a1, 0, 0);
        out.push_back({PathCommand::Cubic, {c1, c2, end}});
    }
}

}  // namespace

std::vector<PathCommand> parsePathData(std::string_view data) {
    Reader r(data);
    // Read into a reused scratch list and copied out at its size: the library holds thousands of
    // paths, and growing each list as it is read copied it several times over.
    thread_local std::vector<PathCommand> scratch;
    std::vector<PathCommand>& out = scratch;
    out.clear();
    Point cur{0, 0}, start{0, 0};
    Point lastCubic{0, 0}, lastQuad{0, 0};  // the control points S and T reflect
    char prev = 0;                           // the command before, upper case
    if (r.done()) throw PathDataError("empty", 0);
    while (!r.done()) {
        const size_t at = r.at();
        const char c = r.take();
        const char up = char(std::toupper((unsigned char)c));
        const bool rel = c != up;
        if (std::string_view("MLHVCSQTAZ").find(up) == std::string_view::npos)
            throw PathDataError("unknown command \"" + std::string(1, c) + "\" at " + std::to_string(at), at);
        if (out.empty() && prev == 0 && up != 'M')
            throw PathDataError("the path must start with M or m", at);
        auto point = [&] {
            double x = r.number(), y = r.number();
            return rel ? Point{cur.x + x, cur.y + y} : Point{x, y};
        };
        if (up == 'Z') {
            out.push_back({PathCommand::Close, {start}});
            cur = start;
            prev = 'Z';
            continue;
        }
        bool first = true;
        do {
            char cmd = up;
            if (up == 'M' && !first) cmd = 'L';  // pairs after a moveto are linetos
            switch (cmd) {
            case 'M':
                cur = start = point();
                out.push_back({PathCommand::Move, {cur}});
                break;
            case 'L':
                cur = point();
                out.push_back({PathCommand::Line, {cur}});
                break;
            case 'H': {
                double x = r.number();
                cur.x = rel ? cur.x + x : x;
                out.push_back({PathCommand::Line, {cur}});
                break;
            }
            case 'V': {
                double y = r.number();
                cur.y = rel ? cur.y + y : y;
                out.push_back({PathCommand::Line, {cur}});
                break;
            }
            case 'C': {
                Point c1 = point(), c2 = point(), p = point();
                out.push_back({PathCommand::Cubic, {c1, c2, p}});
                lastCubic = c2, cur = p;
                break;
            }
            case 'S': {
                Point c1 = (prev == 'C' || prev == 'S') ? Point{2 * cur.x - lastCubic.x, 2 * cur.y - lastCubic.y} : cur;
                Point c2 = point(), p = point();
                out.push_back({PathCommand::Cubic, {c1, c2, p}});
                lastCubic = c2, cur = p;
                break;
            }
            case 'Q': {
                Point q = point(), p = point();
                out.push_back({PathCommand::Quad, {q, p}});
                lastQuad = q, cur = p;
                break;
            }
            case 'T': {
                Point q = (prev == 'Q' || prev == 'T') ? Point{2 * cur.x - lastQuad.x, 2 * cur.y - lastQuad.y} : cur;
                Point p = point();
                out.push_back({PathCommand::Quad, {q, p}});
                lastQuad = q, cur = p;
                break;
            }
            case 'A': {
                double rx = r.number(), ry = r.number(), angle = r.number();
                bool large = r.flag(), sweep = r.flag();
                Point p = point();
                addArc(out, cur, rx, ry, angle, large, sweep, p);
                cur = p;
                break;
            }
            }
            prev = cmd;
            first = false;
        } while (r.numberNext());
    }
    return {out.begin(), out.end()};
}

void drawPathData(Graphics& g, const std::vector<PathCommand>& commands) {
    Point pen{0, 0}, start{0, 0};
    for (const PathCommand& c : commands) {
        switch (c.kind) {
        case PathCommand::Move:
            g.moveTo(c.p[0].x, c.p[0].y);
            pen = start = c.p[0];
            break;
        case PathCommand::Line:
            g.lineTo(c.p[0].x, c.p[0].y);
            pen = c.p[0];
            break;
        case PathCommand::Quad:
            g.curveTo(c.p[0].x, c.p[0].y, c.p[1].x, c.p[1].y);
            pen = c.p[1];
            break;
        case PathCommand::Cubic:
            g.cubicCurveTo(c.p[0].x, c.p[0].y, c.p[1].x, c.p[1].y, c.p[2].x, c.p[2].y);
            pen = c.p[2];
            break;
        case PathCommand::Close:
            if (!(pen == start)) g.lineTo(start.x, start.y);
            // What follows a close starts a new outline at the same point.
            g.moveTo(start.x, start.y);
            pen = start;
            break;
        }
    }
}

}  // namespace rt
