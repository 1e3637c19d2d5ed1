#pragma once
// Geometry of the display tree: points, rectangles, affine matrices, colour transforms.
#include <cmath>
#include <cstdint>
#include <string>

namespace rt {

struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
    double length() const { return std::hypot(x, y); }
    static double distance(const Point& a, const Point& b) { return std::hypot(a.x - b.x, a.y - b.y); }
    static Point interpolate(const Point& a, const Point& b, double f) {
        return {b.x + (a.x - b.x) * f, b.y + (a.y - b.y) * f};
    }
    static Point polar(double len, double angle) { return {len * std::cos(angle), len * std::sin(angle)}; }
};

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rectangle&) const = default;
    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool intersects(const Rectangle& o) const {
        return !isEmpty() && !o.isEmpty() && o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
    }
    Rectangle intersection(const Rectangle& o) const;
    Rectangle unite(const Rectangle& o) const;  // an empty side is ignored
    void inflate(double dx, double dy) {
        x -= dx;
        y -= dy;
        width += 2 * dx;
        height += 2 * dy;
    }
};

// [a c tx; b d ty]: x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const Matrix&) const = default;
    Point transform(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Point deltaTransform(Point p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    // this then m (m applied after this).
    Matrix concat(const Matrix& m) const {
        return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d,
                tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
    }
    Matrix inverted() const;  // the identity for a singular matrix
    void translate(double dx, double dy) {
        tx += dx;
        ty += dy;
    }
    void scale(double sx, double sy) { *this = concat({sx, 0, 0, sy, 0, 0}); }
    void rotate(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        *this = concat({cs, sn, -sn, cs, 0, 0});
    }
    void identity() { *this = Matrix{}; }
    Rectangle transformRect(const Rectangle& r) const;  // bounding box of the transformed rectangle
    // scaleX, scaleY, rotation (degrees) of a display object that has this matrix.
    static Matrix fromProperties(double x, double y, double scaleX, double scaleY, double rotationDeg);
};

// A rotation in degrees as a display object keeps it: in (-180, 180].
inline double wrapDegrees(double d) {
    double r = std::fmod(d, 360.0);
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    return r;
}

struct ColorTransform {
    double redMultiplier = 1, greenMultiplier = 1, blueMultiplier = 1, alphaMultiplier = 1;
    double redOffset = 0, greenOffset = 0, blueOffset = 0, alphaOffset = 0;
    bool operator==(const ColorTransform&) const = default;
    bool isIdentity() const { return *this == ColorTransform{}; }
    // Setting color makes a tint: multipliers 0, offsets the colour's channels.
    uint32_t color() const;
    void setColor(uint32_t rgb);
    // this applied after inner.
    ColorTransform concat(const ColorTransform& inner) const;
    uint32_t apply(uint32_t argb) const;
};

}  // namespace rt
