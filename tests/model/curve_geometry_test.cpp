#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "tests/support/point_checks.h"

namespace hw {
namespace {

using test::describe;

TEST(PlaneHelpers, RotatePointAroundACentreClockwiseOnScreen)
{
    struct Case {
        TPointF p;
        float degrees;
        TPointF expected;
    };
    const TPointF c{10, 20};
    const Case cases[] = {
        {{13, 20}, 0, {13, 20}},    {{13, 20}, 90, {10, 23}},   {{13, 20}, 180, {7, 20}},
        {{13, 20}, -90, {10, 17}},  {{13, 20}, 360, {13, 20}},  {{13, 24}, 90, {6, 23}},
        {{10, 20}, 45, {10, 20}},  // the centre stays put
    };
    for (const Case& k : cases) {
        const TPointF r = rotatePointAround(k.p, c, k.degrees);
        EXPECT_NEAR(r.x, k.expected.x, 1e-5) << describe(k.p) << " by " << k.degrees;
        EXPECT_NEAR(r.y, k.expected.y, 1e-5) << describe(k.p) << " by " << k.degrees;
    }
}

TEST(PlaneHelpers, RotateDirectionGivesAUnitVector)
{
    struct Case {
        TPointF v;
        float degrees;
        TPointF expected;
    };
    const Case cases[] = {
        {{3, 0}, 90, {0, 1}},  {{0, -2}, 90, {1, 0}},   {{-4, 0}, -90, {0, 1}},
        {{1, 1}, 0, {0.70710678f, 0.70710678f}},        {{0, 0}, 180, {-1, 0}},  // zero vector points along +x
    };
    for (const Case& k : cases) {
        const TPointF r = rotateDirection(k.v, k.degrees);
        EXPECT_NEAR(r.x, k.expected.x, 1e-6) << describe(k.v) << " by " << k.degrees;
        EXPECT_NEAR(r.y, k.expected.y, 1e-6) << describe(k.v) << " by " << k.degrees;
    }
}

TEST(PlaneHelpers, CosineBetween)
{
    struct Case {
        TPointF u, v;
        float cosine;
    };
    const Case cases[] = {
        {{1, 0}, {5, 0}, 1}, {{1, 0}, {-2, 0}, -1}, {{1, 1}, {0, 3}, 0.70710678f}, {{1, 0}, {0, 0}, -1},
    };
    for (const Case& k : cases)
        EXPECT_NEAR(cosineBetween(k.u, k.v), k.cosine, 1e-6) << describe(k.u) << " " << describe(k.v);
}

TEST(PlaneHelpers, ColourToHexIsAlphaRedGreenBlue)
{
    struct Case {
        TAlphaColor colour;
        const char* hex;
    };
    const Case cases[] = {
        {0xFF112233, "FF112233"}, {0x00000000, "00000000"}, {0x80ABCDEF, "80ABCDEF"}, {0x0000000F, "0000000F"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(colourToHex(k.colour), k.hex);
}

// Curves of different character: a plain arch, an S, one with its control points on the ends
// (the parameter crawls there), a loop, a straight one and one far from the origin.
const CubicBezier kCurves[] = {
    {{0, 0}, {0, 30}, {40, 30}, {40, 0}},
    {{0, 0}, {30, -20}, {10, 40}, {40, 20}},
    {{0, 0}, {0, 0}, {25, 5}, {25, 5}},
    {{0, 0}, {50, 40}, {-10, 40}, {40, 0}},
    {{-5, -5}, {0, 0}, {5, 5}, {10, 10}},
    {{9000, 9000}, {9030, 9050}, {9080, 8950}, {9100, 9010}},
};

TEST(NearestBezierSample, FindsTheSameSampleAsVisitingEverySample)
{
    std::mt19937 random(12345);
    for (const CubicBezier& curve : kCurves) {
        std::vector<TPointF> probes = {curve.p0, curve.p3, curve.p1, curve.p2};
        const TPointF origin = curve.p0;
        std::uniform_real_distribution<float> spread(-80.0f, 140.0f);
        for (int i = 0; i < 24; ++i)
            probes.push_back(origin + TPointF(spread(random), spread(random)));
        // Points on and just beside the curve halfway between two samples, which are then
        // almost equally near.
        for (int i = 1; i < 10; ++i) {
            const TPointF on = bezierPointAt(curve, i / 10.0 + 0.00005);
            probes.push_back(on);
            probes.push_back(on + TPointF(0.01f, -0.02f));
        }
        for (TPointF pt : probes) {
            const BezierSample fast = nearestBezierSample(curve, pt);
            const BezierSample all = nearestBezierSampleExhaustive(curve, pt);
            EXPECT_EQ(fast.index, all.index) << "curve from " << describe(curve.p0) << ", point " << describe(pt);
            EXPECT_EQ(fast.t, all.t);
        }
    }
}

TEST(NearestBezierSample, TiesGoToTheFirstSample)
{
    // A symmetric arch and a point on its axis: both ends are equally near.
    const CubicBezier arch{{0, 0}, {0, 30}, {40, 30}, {40, 0}};
    const BezierSample s = nearestBezierSample(arch, {20, -100});
    EXPECT_EQ(s.index, 0);
    EXPECT_EQ(s.point, arch.p0);

    // Every sample of a curve shrunk to a point is equally near.
    const CubicBezier dot{{3, 4}, {3, 4}, {3, 4}, {3, 4}};
    EXPECT_EQ(nearestBezierSample(dot, {0, 0}).index, 0);
}

TEST(NearestBezierSample, SamplesRunFromZeroToJustBelowOne)
{
    const CubicBezier& curve = kCurves[1];
    const BezierSample first = nearestBezierSample(curve, curve.p0);
    const BezierSample last = nearestBezierSample(curve, curve.p3);
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(first.t, 0.0);
    EXPECT_EQ(last.index, kNearestBezierSamples - 1);
    EXPECT_DOUBLE_EQ(last.t, 1.0);
    EXPECT_EQ(last.point, curve.p3);
    // Extended-precision steps: the samples are not exact multiples of 0.0001.
    const BezierSample mid = nearestBezierSample(curve, bezierPointAt(curve, 0.5));
    EXPECT_NEAR(mid.t, 0.5, 1e-12);
}

TEST(BezierPointAtLength, MovesForwardAlongTheCurveAndReachesBothEnds)
{
    // The loop crosses itself, where "which part is nearest" has two answers; the others do not.
    const CubicBezier curves[] = {kCurves[0], kCurves[1], kCurves[2], kCurves[4], kCurves[5]};
    for (const CubicBezier& curve : curves) {
        const double total = bezierArcLength(curve);
        ASSERT_GT(total, 0);
        EXPECT_EQ(bezierPointAtLength(curve, 0), curve.p0);
        EXPECT_EQ(bezierPointAtLength(curve, total), curve.p3);
        const TPointF nearStart = bezierPointAtLength(curve, 1e-6);
        const TPointF nearEnd = bezierPointAtLength(curve, total - 1e-6);
        EXPECT_LT(distanceBetween(nearStart, curve.p0), 1e-3) << describe(nearStart);
        EXPECT_LT(distanceBetween(nearEnd, curve.p3), 1e-3) << describe(nearEnd);

        double previousT = 0;
        constexpr int kSteps = 100;
        for (int i = 1; i < kSteps; ++i) {
            const double s = total * i / kSteps;
            const TPointF p = bezierPointAtLength(curve, s);
            const BezierSample at = nearestBezierSample(curve, p);
            EXPECT_LT(distanceBetween(at.point, p), 0.01) << "off the curve at length " << s;
            EXPECT_GE(at.t, previousT) << "went backwards at length " << s;
            // The sample grid is 0.0001 apart in t, so the length there is only that exact.
            EXPECT_NEAR(bezierArcLength(curve, 0, at.t), s, total * 2e-4 + 0.01) << "at length " << s;
            previousT = at.t;
        }
    }
}

}  // namespace
}  // namespace hw
