/*
 * Implements the comparisons, rectangle operations and affine matrix helpers of the plane types.
 * Points compare either with a relative tolerance or after rounding to two decimals, rectangles
 * keep their corners as given, and matrices act on row vectors, so a product applies its left
 * matrix first.
 */
#include "common/geometry_types.h"

#include <algorithm>

namespace hw {

bool TPointF::sameValue(float a, float b)
{
    const float smaller = std::min(std::fabs(a), std::fabs(b));
    // The tolerance scales with the smaller magnitude, so 1000 and 1000.001 compare equal while 0
    // equals only 0; the final a == b covers equal infinities, whose difference is not a number.
    return std::fabs(a - b) <= 1.25e-6f * smaller || a == b;
}

// std::round rounds halves away from zero.
static double roundHalfAway2(double v)
{
    // 0.125 becomes 12.5, rounds to 13 and gives 0.13; -0.125 gives -0.13.
    return std::round(v * 100.0) / 100.0;
}

bool roundEqual(TPointF a, TPointF b)
{
    return roundHalfAway2(a.x) == roundHalfAway2(b.x) && roundHalfAway2(a.y) == roundHalfAway2(b.y);
}

TRectF TRectF::normalized() const
{
    return {std::min(Left, Right), std::min(Top, Bottom), std::max(Left, Right), std::max(Top, Bottom)};
}

bool TRectF::contains(TPointF p) const
{
    return p.x >= Left && p.x <= Right && p.y >= Top && p.y <= Bottom;
}

bool TRectF::intersectsWith(const TRectF& r) const
{
    return Left <= r.Right && r.Left <= Right && Top <= r.Bottom && r.Top <= Bottom;
}

TRectF TRectF::united(const TRectF& r) const
{
    // Takes the extremes of the corners as stored; a reversed rectangle is not normalised first.
    return {std::min(Left, r.Left), std::min(Top, r.Top), std::max(Right, r.Right), std::max(Bottom, r.Bottom)};
}

TRectF TRectF::inflated(float dx, float dy) const
{
    return {Left - dx, Top - dy, Right + dx, Bottom + dy};
}

TMatrix TMatrix::translation(double dx, double dy)
{
    TMatrix m;
    m.m31 = dx;
    m.m32 = dy;
    return m;
}

TMatrix TMatrix::scaling(double sx, double sy)
{
    TMatrix m;
    m.m11 = sx;
    m.m22 = sy;
    return m;
}

TMatrix TMatrix::rotation(double radians)
{
    TMatrix m;
    // Maps (1, 0) to (cos, sin): a quarter turn sends (1, 0) to (0, 1), downwards on screen.
    m.m11 = std::cos(radians);
    m.m12 = std::sin(radians);
    m.m21 = -std::sin(radians);
    m.m22 = std::cos(radians);
    return m;
}

TMatrix TMatrix::operator*(const TMatrix& n) const
{
    TMatrix r;
    r.m11 = m11 * n.m11 + m12 * n.m21 + m13 * n.m31;
    r.m12 = m11 * n.m12 + m12 * n.m22 + m13 * n.m32;
    r.m13 = m11 * n.m13 + m12 * n.m23 + m13 * n.m33;
    r.m21 = m21 * n.m11 + m22 * n.m21 + m23 * n.m31;
    r.m22 = m21 * n.m12 + m22 * n.m22 + m23 * n.m32;
    r.m23 = m21 * n.m13 + m22 * n.m23 + m23 * n.m33;
    r.m31 = m31 * n.m11 + m32 * n.m21 + m33 * n.m31;
    r.m32 = m31 * n.m12 + m32 * n.m22 + m33 * n.m32;
    r.m33 = m31 * n.m13 + m32 * n.m23 + m33 * n.m33;
    return r;
}

TPointF TMatrix::map(TPointF p) const
{
    // The third column is not read; the matrix is treated as affine.
    return {static_cast<float>(p.x * m11 + p.y * m21 + m31), static_cast<float>(p.x * m12 + p.y * m22 + m32)};
}

bool TMatrix::invertible() const
{
    // inverted() divides by this determinant, so callers check this first.
    return std::fabs(m11 * m22 - m12 * m21) > 1e-300;
}

TMatrix TMatrix::inverted() const
{
    // Affine inverse: the last column stays (0, 0, 1).
    const double det = m11 * m22 - m12 * m21;
    TMatrix r;
    // The 2x2 part is inverted directly and the translation row is moved back through it:
    // translation(5, 2) inverts to m31 = -5, m32 = -2, and scaling(2, 4) to 0.5 and 0.25.
    r.m11 = m22 / det;
    r.m12 = -m12 / det;
    r.m21 = -m21 / det;
    r.m22 = m11 / det;
    r.m31 = -(m31 * r.m11 + m32 * r.m21);
    r.m32 = -(m31 * r.m12 + m32 * r.m22);
    return r;
}

}  // namespace hw
