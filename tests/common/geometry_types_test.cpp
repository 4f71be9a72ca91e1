/*
 * Tests point equality, rounded comparison, matrices and rectangles. Point equality scales its
 * tolerance by the smaller magnitude, so zero only matches zero. Matrices act on row vectors and
 * rotate clockwise on a y-down screen, and a rectangle built from two points keeps them as given
 * until normalized.
 */
#include "common/geometry_types.h"

#include <gtest/gtest.h>

#include <numbers>

namespace hw {
namespace {

TEST(PointF, EqualityIsRelativeToTheSmallerMagnitude)
{
    struct Case {
        TPointF a, b;
        bool equal;
    };
    const Case cases[] = {
        {{1, 2}, {1, 2}, true},
        {{0, 0}, {0, 0}, true},
        {{1000, 0}, {1000.0001f, 0}, true},   // one float step at this magnitude
        {{1, 0}, {1.00001f, 0}, false},
        {{0, 0}, {1e-30f, 0}, false},          // zero only equals zero
        {{-5, 3}, {5, 3}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.x << "," << c.a.y << " vs " << c.b.x << "," << c.b.y;
}

TEST(PointF, RoundEqualAtTwoDecimalsHalfAwayFromZero)
{
    // At two decimals, 1.004 rounds to 1.00 and matches, while 1.006 rounds to 1.01 and does not.
    EXPECT_TRUE(roundEqual({1.004f, 2}, {1.0f, 2}));
    EXPECT_FALSE(roundEqual({1.006f, 2}, {1.0f, 2}));
    EXPECT_TRUE(roundEqual({-1.237f, 0}, {-1.24f, 0}));
}

TEST(Matrix, RotationTurnsClockwiseOnScreenWithYDown)
{
    const TPointF p = TMatrix::rotation(std::numbers::pi / 2).map({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, 1, 1e-6);  // +x turns to +y, i.e. downwards on screen
}

TEST(Matrix, ComposeAndInvert)
{
    const TMatrix m = TMatrix::scaling(2, 3) * TMatrix::rotation(0.3) * TMatrix::translation(5, -7);
    const TPointF p{1.5f, -2.25f};
    // Mapping forward and then through the inverse must return the point to within 1e-5.
    const TPointF back = m.inverted().map(m.map(p));
    EXPECT_NEAR(back.x, p.x, 1e-5);
    EXPECT_NEAR(back.y, p.y, 1e-5);
    // Row vectors: the scale applies before the translation.
    const TPointF q = (TMatrix::scaling(2, 2) * TMatrix::translation(1, 0)).map({1, 1});
    EXPECT_FLOAT_EQ(q.x, 3);
    EXPECT_FLOAT_EQ(q.y, 2);
}

TEST(RectF, SegmentsAreNotNormalised)
{
    // Built from start (5,6) to end (1,2), Left stays 5 and Right stays 1 until normalized swaps
    // them.
    const TRectF seg({5, 6}, {1, 2});
    EXPECT_EQ(seg.Left, 5);
    EXPECT_EQ(seg.Right, 1);
    EXPECT_EQ(seg.normalized(), TRectF(1, 2, 5, 6));
}

}  // namespace
}  // namespace hw
