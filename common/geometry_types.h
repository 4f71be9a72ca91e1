#pragma once
// Plane types shared by every layer: millimetres as single floats, y grows downwards.

#include <cmath>

namespace hw {

struct TPointF {
    float x = 0;
    float y = 0;

    constexpr TPointF() = default;
    constexpr TPointF(float ax, float ay) : x(ax), y(ay) {}

    friend constexpr TPointF operator+(TPointF a, TPointF b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr TPointF operator-(TPointF a, TPointF b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr TPointF operator*(TPointF a, float k) { return {a.x * k, a.y * k}; }
    friend constexpr TPointF operator*(float k, TPointF a) { return {a.x * k, a.y * k}; }
    friend constexpr TPointF operator/(TPointF a, float k) { return {a.x / k, a.y / k}; }
    TPointF& operator+=(TPointF d) { x += d.x; y += d.y; return *this; }
    TPointF& operator-=(TPointF d) { x -= d.x; y -= d.y; return *this; }

    // Equal when each coordinate differs by at most 1.25e-6 times the smaller magnitude.
    friend bool operator==(TPointF a, TPointF b) { return sameValue(a.x, b.x) && sameValue(a.y, b.y); }

    float length() const { return std::hypot(x, y); }
    bool isZero() const { return x == 0 && y == 0; }

    static bool sameValue(float a, float b);
};

// Both coordinates agree after rounding half away from zero to 2 decimals.
bool roundEqual(TPointF a, TPointF b);

// Left/Top/Right/Bottom. Also used to hold a segment (Left/Top = start, Right/Bottom = end),
// so it is never normalised behind the caller's back.
struct TRectF {
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    constexpr TRectF() = default;
    constexpr TRectF(float l, float t, float r, float b) : Left(l), Top(t), Right(r), Bottom(b) {}
    constexpr TRectF(TPointF a, TPointF b) : Left(a.x), Top(a.y), Right(b.x), Bottom(b.y) {}

    constexpr float width() const { return Right - Left; }
    constexpr float height() const { return Bottom - Top; }
    constexpr TPointF topLeft() const { return {Left, Top}; }
    constexpr TPointF bottomRight() const { return {Right, Bottom}; }
    constexpr TPointF center() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
    constexpr bool isEmpty() const { return Right <= Left || Bottom <= Top; }

    TRectF normalized() const;
    bool contains(TPointF p) const;                // inclusive of the edges
    bool intersectsWith(const TRectF& r) const;    // touching edges count
    TRectF united(const TRectF& r) const;
    TRectF inflated(float dx, float dy) const;

    friend bool operator==(const TRectF&, const TRectF&) = default;
};

// The smallest rectangle holding every point added to it.
class TPointBounds {
public:
    void add(TPointF p)
    {
        if (!any_) {
            rect_ = TRectF(p, p);
            any_ = true;
            return;
        }
        rect_.Left = p.x < rect_.Left ? p.x : rect_.Left;
        rect_.Top = p.y < rect_.Top ? p.y : rect_.Top;
        rect_.Right = p.x > rect_.Right ? p.x : rect_.Right;
        rect_.Bottom = p.y > rect_.Bottom ? p.y : rect_.Bottom;
    }
    bool empty() const { return !any_; }
    // The empty rectangle at the origin until a point was added.
    const TRectF& rect() const { return rect_; }

private:
    bool any_ = false;
    TRectF rect_;
};

// 3x3 affine matrix, points as row vectors: x' = x*m11 + y*m21 + m31, y' = x*m12 + y*m22 + m32.
struct TMatrix {
    double m11 = 1, m12 = 0, m13 = 0;
    double m21 = 0, m22 = 1, m23 = 0;
    double m31 = 0, m32 = 0, m33 = 1;

    static TMatrix identity() { return {}; }
    static TMatrix translation(double dx, double dy);
    static TMatrix scaling(double sx, double sy);
    // Angle in radians; positive turns clockwise on screen because y points down.
    static TMatrix rotation(double radians);

    // Apply this matrix, then `next`.
    TMatrix operator*(const TMatrix& next) const;
    TPointF map(TPointF p) const;
    bool invertible() const;
    TMatrix inverted() const;
};

}  // namespace hw
