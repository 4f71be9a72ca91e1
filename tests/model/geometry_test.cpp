/*
 * Checks the plane geometry helpers: rounding, vector angles and directions, rotations, triangle
 * heights, the start angle of an arc, and Bezier arc length with the point found at a given
 * length. Angles follow screen coordinates, where y grows downwards, so turning from +x towards +y
 * is clockwise.
 */
#include "model/geometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace hw {
namespace {

constexpr double kPi = std::numbers::pi;

// 0.125 and 0.375 are exact binary fractions, so these are true ties; 0.125 goes to 0.13 and
// -0.125 to -0.13. For -0.004 the result is a zero that EXPECT_DOUBLE_EQ accepts whatever its
// sign.
TEST(PlaneGeometry, RoundTo2IsHalfAwayFromZero)
{
    struct Case {
        double in, out;
    };
    const Case cases[] = {
        {0.125, 0.13}, {-0.125, -0.13}, {0.375, 0.38}, {2.344, 2.34}, {0.004, 0}, {-0.004, 0}, {7, 7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(roundTo2(c.in), c.out) << c.in;
}

// Angles lie in [0, 2π): (0, 1) gives π/2, (1, -1) gives 7π/4 rather than -π/4, and the zero
// vector gives 0.
TEST(PlaneGeometry, VectorAngleIsInOneTurnClockwiseFromX)
{
    struct Case {
        TPointF v;
        double radians;
    };
    const Case cases[] = {
        {{1, 0}, 0},          {{0, 1}, kPi / 2},     {{-1, 0}, kPi},   {{0, -1}, 3 * kPi / 2},
        {{1, -1}, 7 * kPi / 4}, {{0, 0}, 0},         {{1, -1e-9f}, 0},  // a hair above +x stays below 2*pi
    };
    for (const Case& c : cases) {
        const float a = vectorAngle(c.v);
        EXPECT_NEAR(a, c.radians, 1e-6) << c.v.x << "," << c.v.y;
        // The upper bound is checked for every case; a tiny negative angle plus 2π would round to
        // exactly 2π in float.
        EXPECT_LT(a, 2 * kPi);
    }
}

// unitVector of two equal points gives (0, 0). From (1, 1) to (4, 5) the step is (3, 4) of length
// 5, giving (0.6, 0.8). A zero vector passed to cosineBetween yields -1. perpendicular with true
// turns (x, y) into (y, -x), and with false into (-y, x).
TEST(PlaneGeometry, DirectionsAndTurns)
{
    EXPECT_EQ(unitVector({1, 1}, {1, 1}), TPointF(0, 0));
    EXPECT_EQ(unitVector({1, 1}, {4, 5}), TPointF(0.6f, 0.8f));
    EXPECT_EQ(distanceBetween({1, 1}, {4, 5}), 5.0f);
    EXPECT_EQ(cosineBetween({0, 0}, {1, 0}), -1.0f);
    EXPECT_FLOAT_EQ(cosineBetween({2, 0}, {0, 3}), 0.0f);
    EXPECT_EQ(perpendicular({1, 2}, true), TPointF(2, -1));
    EXPECT_EQ(perpendicular({1, 2}, false), TPointF(-2, 1));

    const TPointF turned = rotatePointAround({11, 5}, {10, 5}, 90);  // clockwise on screen: +x to +y
    EXPECT_NEAR(turned.x, 10, 1e-6);
    EXPECT_NEAR(turned.y, 6, 1e-6);
    const TPointF dir = rotateDirection({5, 0}, -90);  // length is not kept
    EXPECT_NEAR(dir.x, 0, 1e-6);
    EXPECT_NEAR(dir.y, -1, 1e-6);
    // Each coordinate is rounded to 4 decimals: 1.23456 becomes 1.2346 and -1.23456 becomes
    // -1.2346.
    EXPECT_EQ(roundPointTo4({1.23456f, -1.23456f}), TPointF(1.2346f, -1.2346f));
}

// The first argument is the base. Sides 3, 4 and 5 make a right triangle of area 6, so the height
// over base 5 is 2 * 6 / 5 = 2.4. Sides that cannot form a triangle, or a zero base, give 0.
TEST(PlaneGeometry, HeightOverBase)
{
    EXPECT_FLOAT_EQ(heightOverBase(5, 3, 4), 2.4f);
    EXPECT_EQ(heightOverBase(1, 1, 5), 0.0f);  // no such triangle
    EXPECT_EQ(heightOverBase(0, 2, 2), 0.0f);  // no base
}

// The centre is (10, 10) and results are in degrees. The cases fit acos(dx / r), with dx / r
// clamped to [-1, 1], negated when the point lies above the centre. (5, 9) has dx / r = -1 and
// lies above, so it gives -180, not 180. (12.5, 5.67) gives acos(0.5) = 60, negated to -60. With
// radius 0 only the side of dx decides between 0 and 180.
TEST(PlaneGeometry, ArcStartAngle)
{
    struct Case {
        TPointF point;
        float radius;
        float degrees;
    };
    const Case cases[] = {
        {{15, 10}, 5, 0},       {{10, 5}, 5, -90},  {{10, 15}, 5, 90},     {{5, 10}, 5, 180},
        {{5, 9}, 5, -180},      {{20, 12}, 5, 0},   // beyond the radius: clamped
        {{10, 10}, 0, 0},       {{8, 10}, 0, 180},  // no radius: only the side is known
        {{10 + 2.5f, 10 - 4.330127f}, 5, -60},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(arcStartAngle({10, 10}, c.point, c.radius), c.degrees, 1e-3) << c.point.x << "," << c.point.y;
}

// Evenly spaced control points on a straight line move at constant speed, so the length is 3 and
// the stretch from t = 0.25 to 0.5 is a quarter of it, 0.75.
TEST(PlaneGeometry, BezierArcLength)
{
    const CubicBezier straight{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    EXPECT_NEAR(bezierArcLength(straight), 3, 1e-12);
    EXPECT_NEAR(bezierArcLength(straight, 0.25, 0.5), 0.75, 1e-12);

    // The usual four-piece circle: each quarter is a little longer than a true quarter turn.
    const double k = 0.5522847498;
    const CubicBezier quarter{{10, 0}, {10, float(10 * k)}, {float(10 * k), 10}, {0, 10}};
    EXPECT_NEAR(bezierArcLength(quarter), 10 * kPi / 2 * 1.00014, 1e-3);
    // The lengths over [0, 0.3] and [0.3, 1] must add up to the whole within 1e-9.
    EXPECT_NEAR(bezierArcLength(quarter, 0, 0.3) + bezierArcLength(quarter, 0.3, 1), bezierArcLength(quarter), 1e-9);
    EXPECT_EQ(bezierPointAt(quarter, 0), quarter.p0);
    EXPECT_EQ(bezierPointAt(quarter, 1), quarter.p3);
}

TEST(PlaneGeometry, BezierPointAtLength)
{
    // Control points on the ends: the parameter crawls there, arc length does not.
    const CubicBezier clustered{{0, 0}, {0, 0}, {10, 0}, {10, 0}};
    struct Case {
        double length;
        TPointF point;
    };
    // Lengths below 0 stay at the start, and lengths past the curve's length of 10 stay at the
    // end. In between, the point lies that far along the line: 2.5 gives (2.5, 0), although the
    // curve at t = 0.25 has x = 1.5625.
    const Case cases[] = {
        {-1, {0, 0}}, {0, {0, 0}}, {2.5, {2.5f, 0}}, {5, {5, 0}}, {9.99, {9.99f, 0}}, {10, {10, 0}}, {25, {10, 0}},
    };
    for (const Case& c : cases) {
        const TPointF p = bezierPointAtLength(clustered, c.length);
        EXPECT_NEAR(p.x, c.point.x, 1e-4) << c.length;
        EXPECT_NEAR(p.y, c.point.y, 1e-4) << c.length;
    }
    // A curve without length stays on its start.
    const CubicBezier point{{3, 4}, {3, 4}, {3, 4}, {3, 4}};
    EXPECT_EQ(bezierPointAtLength(point, 1), TPointF(3, 4));
}

}  // namespace
}  // namespace hw
