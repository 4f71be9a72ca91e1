/*
 * Exercises the geometric queries of THW_Path against small shapes built by the test support
 * helpers. Outlines are flattened into intervals, each stored as a rectangle whose top-left is the
 * segment's start and bottom-right its end. The length tests sum these intervals by index, from a
 * point and in either direction, wrapping round on an ellipse but not on a path or curve. Further
 * tests cover hit tests and boundaries, the crossing of two infinite lines, the nearest curve
 * parameter, converting and splitting arcs, reversing a shape in place, and moving an outline onto
 * the origin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::arc;
using test::bezier;
using test::circle;
using test::describe;
using test::expectNear;
using test::line;
using test::newShape;
using test::outline;

float lengthOf(const TRectF& interval)
{
    // An interval keeps its segment's start as top-left and its end as bottom-right, so its length
    // is the distance between those two corners; a reversed interval such as (10, 0, 0, 0) still
    // measures 10.
    return distanceBetween(interval.topLeft(), interval.bottomRight());
}

// The drawn points in order, with a point repeated in place counted once.
std::vector<TPointF> distinctPoints(const TPathData& path)
{
    std::vector<TPointF> pts;
    for (const TPathPoint& p : path.points())
        if (pts.empty() || !(pts.back() == p.Point))
            pts.push_back(p.Point);
    return pts;
}

TEST(Intervals, SegmentsOfTheFlattenedOutline)
{
    struct Case {
        const char* name;
        std::unique_ptr<THW_Path> shape;
        size_t count;  // 0: not checked
        double total;
        double tolerance;
    };
    // Expected totals: the rectangle's Z adds no edge, so 10 + 5 + 10 = 25. The path with a move
    // counts 3 + 4 = 7. After Z the L runs from (0, 0) to (0, 5), so 10 + 5 = 15. The circle's
    // second argument is its diameter, giving 20 pi.
    const Case cases[] = {
        {"10 mm line", line({0, 0}, {10, 0}), 1, 10, 1e-6},
        {"closed rectangle: no closing edge", outline(TShapeKind::Other, "M0,0 L10,0 L10,5 L0,5 Z"), 3, 25, 1e-6},
        {"a move is not a segment", outline(TShapeKind::Other, "M0,0 L3,0 M10,0 L10,4"), 2, 7, 1e-6},
        {"after a close the pen is back at the start", outline(TShapeKind::Other, "M0,0 L10,0 Z L0,5"), 2, 15, 1e-6},
        // The lone move to the centre adds nothing; the chords are a hair short of the circle.
        {"circle", circle({50, 50}, 20), 0, 20 * 3.14159265, 0.02},
        {"bezier", bezier({0, 0}, {0, 30}, {40, 30}, {40, 0}),
         0, bezierArcLength({{0, 0}, {0, 30}, {40, 30}, {40, 0}}), 0.02},
        {"empty", outline(TShapeKind::Other, ""), 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<TRectF> intervals = c.shape->getIntervals(false);
        // A zero count leaves the number of intervals unchecked, which the circle, curve and empty
        // cases use.
        if (c.count) {
            EXPECT_EQ(intervals.size(), c.count) << c.name;
        }
        EXPECT_NEAR(c.shape->calcTotalLength(), c.total, c.tolerance) << c.name;
    }
}

TEST(Intervals, ReversedRunFromTheEndToTheStart)
{
    const auto l = line({0, 0}, {10, 0});
    // Reversed, the single segment comes back with its ends swapped.
    const std::vector<TRectF> reversed = l->getIntervals(true);
    ASSERT_EQ(reversed.size(), 1u);
    EXPECT_EQ(reversed[0], TRectF(10, 0, 0, 0));

    const auto path = outline(TShapeKind::Other, "M0,0 L1,0 L1,2 L4,2");
    const std::vector<TRectF> forward = path->getIntervals(false);
    const std::vector<TRectF> backward = path->getIntervals(true);
    ASSERT_EQ(forward.size(), 3u);
    ASSERT_EQ(backward.size(), 3u);
    EXPECT_EQ(forward[0], TRectF(0, 0, 1, 0));
    EXPECT_EQ(forward[2], TRectF(1, 2, 4, 2));
    // The reversed list starts with the last segment and swaps each segment's ends: (1, 2)-(4, 2)
    // comes back as (4, 2)-(1, 2).
    EXPECT_EQ(backward[0], TRectF(4, 2, 1, 2));
    EXPECT_EQ(backward[2], TRectF(1, 0, 0, 0));
}

TEST(LengthBetween, WalksInTheGivenDirection)
{
    // Segments of length 1, 2, 3 and 4.
    const auto path = outline(TShapeKind::Other, "M0,0 L1,0 L1,2 L4,2 L4,6");
    const double nan = std::nan("");
    struct Case {
        int from, to, direction;
        double length;
    };
    // Both end intervals count: 1 to 2 forward is 2 + 3 = 5, and 2 to 2 is just the 3 of interval
    // 2. A NaN comes back instead of a length when the walk goes against the direction, when a
    // zero direction joins different intervals, or when an index falls outside 0 to 3.
    const Case cases[] = {
        {0, 3, +1, 10}, {3, 0, -1, 10}, {1, 2, +1, 5}, {2, 2, +1, 3}, {2, 2, -1, 3},
        {3, 1, +1, nan},  // against the direction
        {1, 3, -1, nan},
        {0, 3, +5, 10},  // only the sign of the direction counts
        {2, 2, 0, 3},    {1, 2, 0, nan},  // no direction
        {-1, 2, +1, nan}, {0, 4, +1, nan}, {4, 4, -1, nan},  // off the outline
    };
    for (const Case& c : cases) {
        const double got = path->calcLengthBetween(c.from, c.to, c.direction);
        const std::string what = std::to_string(c.from) + " to " + std::to_string(c.to) + " by " +
                                 std::to_string(c.direction);
        // NaN never equals itself, so expected NaNs are checked with isnan instead of EXPECT_NEAR.
        if (std::isnan(c.length)) {
            EXPECT_TRUE(std::isnan(got)) << what << " gave " << got;
        } else {
            EXPECT_NEAR(got, c.length, 1e-6) << what;
        }
    }

    const auto curve = bezier({0, 0}, {0, 30}, {40, 30}, {40, 0});
    // An open curve does not wrap round either: walking forward from a later interval to an
    // earlier one gives NaN.
    EXPECT_TRUE(std::isnan(curve->calcLengthBetween(3, 1, +1)));
}

TEST(LengthBetween, WrapsRoundOnAnEllipse)
{
    const auto c = circle({0, 0}, 20);
    const std::vector<TRectF> intervals = c->getIntervals(false);
    const int n = static_cast<int>(intervals.size());
    // More than 8 intervals keep indexes 0 to 3 and n - 1 apart, so the wrapping cases below do
    // not overlap.
    ASSERT_GT(n, 8);
    const double total = c->calcTotalLength();
    const auto len = [&](int i) { return double(lengthOf(intervals[static_cast<size_t>(i)])); };
    struct Case {
        int from, to, direction;
        double length;
    };
    // On an ellipse a walk past the last interval carries on from the first. Going from 3 to 1
    // forward covers everything but interval 2, and going from n - 1 to 0 covers just those two.
    const Case cases[] = {
        {3, 1, +1, total - len(2)},
        {1, 3, -1, total - len(2)},
        {n - 1, 0, +1, len(n - 1) + len(0)},
        {0, n - 1, -1, len(0) + len(n - 1)},
        {1, 3, +1, len(1) + len(2) + len(3)},  // no wrap needed
    };
    for (const Case& k : cases)
        EXPECT_NEAR(c->calcLengthBetween(k.from, k.to, k.direction), k.length, 1e-4)
            << k.from << " to " << k.to << " by " << k.direction;
}

TEST(LengthFromAPoint, ToTheEndOrToTheStart)
{
    const auto l = line({0, 0}, {10, 0});
    // The point splits the 10 long line into 5 and 5, so both directions give 5.
    EXPECT_NEAR(l->calcLengthFromAPoint({5, 0}, +1), 5, 1e-6);
    EXPECT_NEAR(l->calcLengthFromAPoint({5, 0}, -1), 5, 1e-6);
    // A point off the outline gives 0, not NaN.
    EXPECT_EQ(l->calcLengthFromAPoint({5, 3}, +1), 0);  // not on the outline

    const auto path = outline(TShapeKind::Other, "M0,0 L1,0 L1,2 L4,2 L4,6");
    // (2.5, 2) sits 1.5 along interval 2, which runs (1, 2)-(4, 2). Forward adds the remaining 1.5
    // and the last interval's 4. Backward adds the first 1.5 and then intervals 1 and 0, which are
    // 2 and 1.
    EXPECT_NEAR(path->calcLengthFromAPoint({2.5f, 2}, +1), 1.5 + 4, 1e-6);
    EXPECT_NEAR(path->calcLengthFromAPoint({2.5f, 2}, -1), 1.5 + 2 + 1, 1e-6);
}

TEST(LengthFromAPoint, ForwardAndBackwardAddUpToTheTotal)
{
    std::unique_ptr<THW_Path> shapes[] = {
        line({3, 4}, {-7, 12}),
        bezier({0, 0}, {30, -20}, {10, 40}, {40, 20}),
        arc({50, 50}, {70, 50}, 250),
        circle({0, 0}, 30),
        outline(TShapeKind::Other, "M0,0 L1,0 L1,2 L4,2 L4,6"),
    };
    for (const auto& shape : shapes) {
        const double total = shape->calcTotalLength();
        const std::vector<TRectF> intervals = shape->getIntervals(false);
        ASSERT_FALSE(intervals.empty()) << static_cast<int>(shape->FShapeType);
        // A few dozen intervals per shape are plenty, with the last one always among them.
        const size_t stride = 1 + intervals.size() / 30;
        std::vector<size_t> picked;
        for (size_t i = 0; i < intervals.size(); i += stride)
            picked.push_back(i);
        picked.push_back(intervals.size() - 1);
        for (size_t i : picked) {
            const TRectF& interval = intervals[i];
            for (float f : {0.0f, 0.3f, 1.0f}) {
                // Points at the start, 30% along and the end of each picked interval, so the ends
                // also check the hand-over between neighbouring intervals.
                const TPointF p = interval.topLeft() + (interval.bottomRight() - interval.topLeft()) * f;
                // Whatever the point, what lies ahead of it and what lies behind it together make
                // the whole length.
                const double sum = shape->calcLengthFromAPoint(p, +1) + shape->calcLengthFromAPoint(p, -1);
                EXPECT_NEAR(sum, total, 1e-3) << static_cast<int>(shape->FShapeType) << " at " << describe(p);
            }
        }
    }
}

TEST(OnPath, WithinTheThresholdAndBetweenTheEnds)
{
    const auto l = line({0, 0}, {10, 0});
    // A hairpin: segment 2 runs back 0.1 below segment 0, so both are candidates; the one with
    // the nearer end wins.
    const auto hairpin = outline(TShapeKind::Other, "M0,0 L10,0 L10,0.1 L0,0.1");
    // Its first step goes nowhere, so the only real segment is interval 1.
    const auto withEmptyStep = outline(TShapeKind::Other, "M0,0 L0,0 L10,0");
    struct Case {
        const char* name;
        const THW_Path& shape;
        TPointF p;
        float threshold;
        int interval;  // -1: not on the outline
    };
    // The hairpin cases turn on end distances. (9, 0.04) is sqrt(1.0016) from (10, 0), the
    // outgoing end, and sqrt(1.0036) from (10, 0.1), the returning start, so interval 0 wins. At
    // (9, 0.06) the figures swap and interval 2 wins. Points within the threshold but beyond
    // either end of the line still miss.
    const Case cases[] = {
        {"0.05 off the line", *l, {5, 0.05f}, 0.1f, 0},
        {"0.2 off the line", *l, {5, 0.2f}, 0.1f, -1},
        {"a tighter threshold", *l, {5, 0.05f}, 0.04f, -1},
        {"on the start", *l, {0, 0}, 0.1f, 0},
        {"beyond the end", *l, {10.05f, 0}, 0.1f, -1},
        {"before the start", *l, {-0.05f, 0}, 0.1f, -1},
        {"nearer the end of the outgoing segment", *hairpin, {9, 0.04f}, 0.1f, 0},
        {"nearer the start of the returning segment", *hairpin, {9, 0.06f}, 0.1f, 2},
        {"zero-length segments are skipped", *withEmptyStep, {0, 0.01f}, 0.1f, 1},
    };
    for (const Case& c : cases) {
        // Starts at a value no case expects, so a miss must itself set the index to -1.
        int idx = 99;
        EXPECT_EQ(c.shape.isOnPath(c.p, idx, c.threshold), c.interval >= 0) << c.name;
        EXPECT_EQ(idx, c.interval) << c.name;
    }
}

TEST(BoundaryTests, InRange)
{
    const auto l = line({10, 10}, {20, 20});
    auto hole = outline(TShapeKind::Hole, "M0,0 L2,0 L2,1 L0,1 Z");
    struct Case {
        const char* name;
        THW_Path& shape;
        TPointF a, b;
        bool partial;
        bool expected;
    };
    // Without partial, the line's whole bounding box (10, 10)-(20, 20) must lie within the range,
    // with its corners given in either order. With partial, the line needs only overlap in the x
    // range or in the y range alone. The hole needs a corner of the range inside it, and mere
    // overlap is not enough.
    const Case cases[] = {
        {"inside", *l, {0, 0}, {30, 30}, false, true},
        {"edges touching", *l, {10, 10}, {20, 20}, false, true},
        {"corners given the other way round", *l, {30, 30}, {0, 0}, false, true},
        {"partly inside", *l, {15, 0}, {30, 30}, false, false},
        {"partly inside, partial allowed", *l, {15, 0}, {30, 30}, true, true},
        {"clear of both ranges", *l, {25, 25}, {30, 30}, true, false},
        {"beside, in the y range only", *l, {0, 12}, {5, 14}, true, true},
        {"hole: a corner inside", *hole, {1, 0.5f}, {5, 5}, true, true},
        {"hole: overlapping without a corner", *hole, {0.5f, -1}, {1.5f, 5}, true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shape.inRange(c.a, c.b, c.partial), c.expected) << c.name;
}

TEST(BoundaryTests, PointInsideAndNearbyShapes)
{
    const auto l = line({10, 10}, {20, 20});
    EXPECT_TRUE(l->isAPointInsideShape({15, 12}));  // the boundary, not the stroke
    EXPECT_TRUE(l->isAPointInsideShape({20, 20}));
    // (21, 15) lies outside the line's bounding box.
    EXPECT_FALSE(l->isAPointInsideShape({21, 15}));

    // Without an outline the boundary is the start-end rectangle, whichever way it runs.
    auto empty = newShape();
    empty->FStartPt = {20, 20};
    empty->FEndPt = {10, 10};
    EXPECT_TRUE(empty->isAPointInsideShape({15, 15}));

    struct Case {
        const char* name;
        TPointF a, b;
        bool expected;
    };
    // Two boxes closer than a small gap still count: 0.005 apart meets and 0.02 apart does not. A
    // shared x range alone is not enough when the boxes are 0.5 apart in y.
    const Case cases[] = {
        {"overlapping", {15, 15}, {30, 30}, true},
        {"touching", {20, 20}, {30, 30}, true},
        {"0.005 apart", {20.005f, 10}, {30, 20}, true},
        {"0.02 apart", {20.02f, 10}, {30, 20}, false},
        {"same x range, 0.5 apart in y", {10, 20.5f}, {20, 30}, false},
    };
    for (const Case& c : cases) {
        const auto other = line(c.a, c.b);
        EXPECT_EQ(l->doesItIntersectWith(*other), c.expected) << c.name;
        // The answer must not depend on which shape asks.
        EXPECT_EQ(other->doesItIntersectWith(*l), c.expected) << c.name << ", asked the other way";
    }
}

TEST(CrossPoint, OfTwoInfiniteLines)
{
    struct Case {
        const char* name;
        TPointF a1, a2, b1, b2;
        bool crosses;
        TPointF at;
    };
    // Each segment stands for its whole infinite line. y = x and y = 10 - x meet at (5, 5), and
    // the crossing outside both segments meets at (50, 50). Slopes of 1 and 1.004 agree to 2
    // decimals, so those lines count as parallel.
    const Case cases[] = {
        {"slanted", {0, 0}, {1, 1}, {0, 10}, {1, 9}, true, {5, 5}},
        {"vertical with horizontal", {3, 0}, {3, 1}, {0, 5}, {1, 5}, true, {3, 5}},
        {"slanted with horizontal", {0, 0}, {1, 2}, {7, 5}, {9, 5}, true, {2.5f, 5}},
        {"slanted with vertical", {0, 1}, {1, 3}, {4, 0}, {4, 1}, true, {4, 9}},
        {"horizontal with slanted", {0, 5}, {1, 5}, {0, 0}, {1, 1}, true, {5, 5}},
        {"vertical with slanted", {3, 0}, {3, 1}, {0, 0}, {1, 2}, true, {3, 6}},
        {"crossing outside both segments", {0, 0}, {1, 1}, {100, 0}, {101, -1}, true, {50, 50}},
        {"slopes equal to 2 decimals", {0, 0}, {100, 100}, {0, 10}, {100, 110.4f}, false, {}},
        {"both horizontal", {0, 0}, {1, 0}, {0, 3}, {1, 3}, false, {}},
        {"both vertical", {0, 0}, {0, 1}, {3, 0}, {3, 1}, false, {}},
    };
    for (const Case& c : cases) {
        const auto first = line(c.a1, c.a2);
        const auto second = line(c.b1, c.b2);
        // Set to a value no case expects; after a miss the point is not checked.
        TPointF pt{-1, -1};
        ASSERT_EQ(first->calcCrossPointWith(*second, pt), c.crosses) << c.name;
        if (c.crosses) {
            expectNear(pt, c.at, 1e-4f, c.name);
        }
    }
}

TEST(NearestBezierT, EndsAndPointsOnTheCurve)
{
    const auto b = bezier({0, 0}, {30, -20}, {10, 40}, {40, 20});
    TPointF actual;
    // The ends come back as exactly 0 and 1, with the end points themselves.
    EXPECT_EQ(b->findNearestBezierT({0, 0}, actual), 0.0);
    EXPECT_EQ(actual, TPointF(0, 0));
    EXPECT_DOUBLE_EQ(b->findNearestBezierT({40, 20}, actual), 1.0);
    EXPECT_EQ(actual, TPointF(40, 20));
    // Beyond the end the end is still the nearest.
    EXPECT_DOUBLE_EQ(b->findNearestBezierT({45, 22}, actual), 1.0);

    const CubicBezier curve{b->FStartPt, b->FBezierCp1, b->FBezierCp2, b->FEndPt};
    // Points taken at known t on the curve must give that t back within 1e-4.
    for (double t : {0.1, 0.37, 0.5, 0.9}) {
        const TPointF on = bezierPointAt(curve, t);
        EXPECT_NEAR(b->findNearestBezierT(on, actual), t, 1e-4) << t;
        EXPECT_LT(distanceBetween(actual, on), 0.01) << t;
    }
}

TEST(ArcToBezier, HandlesFollowTheArc)
{
    struct Case {
        float sweep;
    };
    // Sweeps of up to half a turn either way, including exactly 180 and -180, all convert.
    const Case cases[] = {{90}, {-90}, {45}, {-30}, {120}, {179}, {180}, {-180}, {-150}};
    const TPointF centre{50, 50};
    const TPointF start{60, 50};
    for (const Case& c : cases) {
        auto shape = arc(centre, start, c.sweep);
        const TPointF end = shape->FEndPt;
        ASSERT_TRUE(shape->convertArcToBezier()) << c.sweep;
        EXPECT_EQ(shape->FShapeType, TShapeKind::Bezier);
        EXPECT_EQ(shape->FStartPt, start);
        EXPECT_EQ(shape->FEndPt, end);
        // A wrong tangent bends the curve off the circle or onto the other side of it.
        const CubicBezier curve{shape->FStartPt, shape->FBezierCp1, shape->FBezierCp2, shape->FEndPt};
        const TPointF middle = bezierPointAt(curve, 0.5);
        // Rotating the start by half the sweep gives where the arc's middle lies; a 90 degree
        // sweep puts it 45 degrees round from (60, 50).
        expectNear(middle, rotatePointAround(start, centre, c.sweep / 2), 0.03f, "middle of " + std::to_string(c.sweep));
        // One cubic strays up to 2% of the radius from a half circle, far less on shorter arcs.
        for (double t : {0.2, 0.4, 0.8})
            EXPECT_NEAR(distanceBetween(bezierPointAt(curve, t), centre), 10, 0.2) << c.sweep << " at " << t;
    }

    // The usual quarter: handles of 4/3 tan(22.5 degrees) times the radius.
    auto quarter = arc({0, 0}, {10, 0}, 90);
    ASSERT_TRUE(quarter->convertArcToBezier());
    // With radius 10, the first handle runs up from (10, 0) and the second runs across from (0,
    // 10).
    expectNear(quarter->FBezierCp1, {10, 5.5228475f}, 1e-4f, "first handle");
    expectNear(quarter->FBezierCp2, {5.5228475f, 10}, 1e-4f, "second handle");
}

TEST(ArcToBezier, OnlyArcsOfAtMostHalfATurn)
{
    auto wide = arc({0, 0}, {10, 0}, 200);
    // The outline's text is kept to show that a refused conversion leaves the outline untouched.
    const std::string before = wide->FData.Data();
    EXPECT_FALSE(wide->convertArcToBezier());
    EXPECT_EQ(wide->FShapeType, TShapeKind::Arc);
    EXPECT_EQ(wide->FData.Data(), before);

    auto l = line({0, 0}, {10, 0});
    // Only arcs convert; a line is refused and keeps its kind.
    EXPECT_FALSE(l->convertArcToBezier());
    EXPECT_EQ(l->FShapeType, TShapeKind::Line);
}

TEST(SplitArc, PiecesCoverTheSweepAndJoinEndToEnd)
{
    struct Case {
        float sweep;
        size_t listed;  // pieces returned; the shape itself is the last one
        float pieceSweep;
    };
    // A 270 degree arc comes back as three listed pieces plus the shape, four of 67.5 each. 180
    // gives three of 60, 100 gives two of 50, 359 gives four of 89.75, and -91 gives two of -45.5,
    // the sign following the sweep.
    const Case cases[] = {
        {270, 3, 67.5f}, {-270, 3, -67.5f}, {180, 2, 60}, {100, 1, 50}, {359, 3, 89.75f}, {-91, 1, -45.5f},
    };
    const TPointF centre{50, 50};
    const TPointF start{70, 50};
    for (const Case& c : cases) {
        auto shape = arc(centre, start, c.sweep);
        const int id = shape->FID;
        const TGUID guid = shape->FGUID;
        const TPointF end = shape->FEndPt;
        std::vector<std::unique_ptr<THW_Path>> pieces = shape->splitArc();
        ASSERT_EQ(pieces.size(), c.listed) << c.sweep;

        std::vector<THW_Path*> all;
        for (auto& p : pieces)
            all.push_back(p.get());
        // The shape itself is the last piece, after the listed ones.
        all.push_back(shape.get());

        double covered = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            const THW_Path& p = *all[i];
            const std::string what = std::to_string(c.sweep) + " piece " + std::to_string(i);
            EXPECT_EQ(p.FShapeType, TShapeKind::Arc) << what;
            // Every piece keeps the original's FID and GUID.
            EXPECT_EQ(p.FID, id) << what;
            EXPECT_EQ(p.FGUID, guid) << what;
            EXPECT_NEAR(p.FSweepAngle, c.pieceSweep, 1e-4) << what;
            EXPECT_EQ(p.FCenter, centre) << what;
            covered += p.FSweepAngle;
            // The outline runs from the piece's start round its own sweep. The start angle is taken
            // from a cosine rounded to 5 decimals, which near 180 degrees costs a few hundredths.
            expectNear(p.FData.Points(0).Point, p.FStartPt, 0.1f, what + " outline start");
            expectNear(p.FData.LastPoint(), rotatePointAround(p.FStartPt, centre, p.FSweepAngle), 0.1f,
                       what + " outline end");
            // Neighbours must share the exact end point, not one merely close to it.
            if (i + 1 < all.size()) {
                EXPECT_EQ(p.FEndPt, all[i + 1]->FStartPt) << what << " does not meet the next";
            }
        }
        EXPECT_NEAR(covered, c.sweep, 1e-3);
        EXPECT_EQ(all.front()->FStartPt, start);
        EXPECT_EQ(all.back()->FEndPt, end);
        // The last piece's own sweep from its start reaches the original end.
        expectNear(rotatePointAround(all.back()->FStartPt, centre, c.pieceSweep), end, 1e-3f, "last piece end");
    }
}

TEST(SplitArc, LeavesShortArcsAndOtherShapesAlone)
{
    auto quarter = arc({0, 0}, {10, 0}, 90);
    EXPECT_TRUE(quarter->splitArc().empty());
    // A 90 degree arc is not split and keeps its sweep.
    EXPECT_EQ(quarter->FSweepAngle, 90);

    auto l = line({0, 0}, {10, 0});
    EXPECT_TRUE(l->splitArc().empty());

    auto broken = arc({0, 0}, {10, 0}, 200);
    // A NaN sweep splits into nothing.
    broken->FSweepAngle = std::nanf("");
    EXPECT_TRUE(broken->splitArc().empty());
}

TEST(ReversePath, TwiceRestoresTheShape)
{
    std::unique_ptr<THW_Path> shapes[] = {
        line({0, 5}, {20, 5.003f}),
        line({1, 2}, {7, -3}),
        bezier({0, 0}, {30, -20}, {10, 40}, {40, 20}),
        arc({50, 50}, {70, 50}, 250),
        arc({50, 50}, {50, 30}, -120),
    };
    for (auto& shape : shapes) {
        // A copy taken before reversing, to compare both reversals against.
        const auto original = shape->createCopy();
        EXPECT_TRUE(shape->reversePath()) << static_cast<int>(original->FShapeType);
        EXPECT_EQ(shape->FStartPt, original->FEndPt) << static_cast<int>(original->FShapeType);
        EXPECT_EQ(shape->FEndPt, original->FStartPt) << static_cast<int>(original->FShapeType);
        EXPECT_EQ(shape->FBezierCp1, original->FBezierCp2) << static_cast<int>(original->FShapeType);
        // Reversing swaps the ends and handles and negates the sweep: a 250 degree arc becomes a
        // -250 one.
        EXPECT_EQ(shape->FSweepAngle, -original->FSweepAngle) << static_cast<int>(original->FShapeType);
        // Repeated points are collapsed first, so the check sees only the order of the distinct
        // points.
        std::vector<TPointF> forward = distinctPoints(original->FData);
        std::vector<TPointF> backward = distinctPoints(shape->FData);
        ASSERT_EQ(backward.size(), forward.size()) << static_cast<int>(original->FShapeType);
        for (size_t i = 0; i < forward.size(); ++i)
            EXPECT_EQ(backward[i], forward[forward.size() - 1 - i]) << static_cast<int>(original->FShapeType) << " point " << i;

        EXPECT_TRUE(shape->reversePath());
        EXPECT_EQ(shape->FStartPt, original->FStartPt);
        EXPECT_EQ(shape->FEndPt, original->FEndPt);
        EXPECT_EQ(shape->FBezierCp1, original->FBezierCp1);
        EXPECT_EQ(shape->FBezierCp2, original->FBezierCp2);
        EXPECT_EQ(shape->FSweepAngle, original->FSweepAngle);
        // The start angle is worked out again, so it only has to come back within 1e-4.
        EXPECT_NEAR(shape->FStartAngle, original->FStartAngle, 1e-4);
        // The line parameters must come back exactly.
        EXPECT_EQ(shape->FLine_param_a, original->FLine_param_a);
        EXPECT_EQ(shape->FLine_param_b, original->FLine_param_b);
        EXPECT_EQ(distinctPoints(shape->FData), forward) << static_cast<int>(original->FShapeType);
    }
}

TEST(ReversePath, ReversedArcStartsAtItsStartAngle)
{
    auto a = arc({50, 50}, {70, 50}, 250);
    a->reversePath();
    // FStartAngle is in degrees; converted to radians, it places the start on the circle of radius
    // 20 about (50, 50).
    const double angle = a->FStartAngle * std::numbers::pi / 180;
    const TPointF expected{static_cast<float>(50 + 20 * std::cos(angle)), static_cast<float>(50 + 20 * std::sin(angle))};
    expectNear(a->FData.Points(0).Point, expected, 1e-3f, "first outline point");
    expectNear(a->FStartPt, expected, 1e-3f, "start point");
}

TEST(ReversePath, ForgetsControlPointsOfTheOldDirection)
{
    auto b = bezier({0, 0}, {30, -20}, {10, 40}, {40, 20});
    // After reversal the list follows the new direction: its first two entries are the new start
    // (40, 20) and the new end (0, 0).
    const std::vector<TPointF> before = b->getControlPoints(false, false, true);
    b->reversePath();
    const std::vector<TPointF> after = b->getControlPoints(false, false, true);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0], TPointF(40, 20));
    EXPECT_EQ(after[1], TPointF(0, 0));
    // Equal up to the quadrature error of the full length, which the two directions split
    // differently.
    expectNear(after[2], before[4], 0.02f, "first quarter point, the old third one");
}

// The editor beeps where a reversal stops (tests/app/export_command_test.cpp); the shape is then
// drawn anew from its reversed defining points instead of keeping half an outline.
TEST(ReversePath, StopsAtAStepItCannotWalkBackAndSaysSo)
{
    struct Case {
        const char* path;
        TShapeKind type;
        const char* reversed;  // empty: drawn anew
        bool complete;
    };
    // Plain line steps reverse in place, and a repeated point is dropped. A curve step in a Bezier
    // or a second move in an arc stops the reversal, which then returns false. A kind that is not
    // reversed, such as Other, and an empty outline both return true with the outline as it was.
    const Case cases[] = {
        {"M0,0 L5,0 L5,5 ", TShapeKind::Line, "M5,5 L5,0 L0,0 ", true},
        {"M0,0 L5,0 L5,0 L5,5 ", TShapeKind::Bezier, "M5,5 L5,0 L0,0 ", true},  // the repeat is dropped
        {"M0,0 C1,1 2,2 3,3 L10,0 ", TShapeKind::Bezier, "", false},
        {"M0,0 L4,0 M8,0 L9,0 ", TShapeKind::Arc, "", false},
        {"M0,0 L5,0 L5,5 ", TShapeKind::Other, "M0,0 L5,0 L5,5 ", true},  // not a reversible type
        {"", TShapeKind::Line, "", true},
    };
    for (const Case& c : cases) {
        auto shape = outline(c.type, c.path);
        if (c.type == TShapeKind::Arc) {
            // Half a circle from (0, 0) to (9, 0).
            shape->FCenter = {4.5f, 0};
            // The arc's width and height hold its radius, 4.5, which matches the radius
            // drawArcPath is given below.
            shape->FWidth = shape->FHeight = 4.5f;
            shape->FSweepAngle = 180;
        }
        EXPECT_EQ(shape->reversePath(), c.complete) << c.path;
        if (c.complete) {
            EXPECT_EQ(shape->FData.Data(), c.reversed) << c.path;
            continue;
        }
        // A fresh shape drawn from the reversed defining points gives the outline that the stopped
        // reversal must leave.
        auto drawn = outline(c.type, "");
        if (c.type == TShapeKind::Bezier)
            drawn->drawBezierPath(shape->FStartPt, shape->FBezierCp1, shape->FBezierCp2, shape->FEndPt);
        else
            drawn->drawArcPath(shape->FCenter, {4.5f, 4.5f}, shape->FStartPt, shape->FEndPt, shape->FSweepAngle);
        EXPECT_EQ(shape->FData.Data(), drawn->FData.Data()) << c.path;
        EXPECT_LT(distanceBetween(shape->FData.points().front().Point, shape->FStartPt), 1e-4f)
            << "begins at the new start";
    }
}

TEST(FirstTwoPoints, FirstPointAndTheNextDifferentOne)
{
    struct Case {
        const char* path;
        bool found;
        TPointF pt1, pt2;
    };
    // Repeated points and moves are passed over: in M0,0 L0,0 M4,4 L5,5 the empty step is skipped
    // and the pair starts again at (4, 4). Curve control points count as points, so C0,0 3,0 gives
    // (3, 0). With no second distinct point the call fails and leaves pt1 at the first point.
    const Case cases[] = {
        {"M1,1 L1,1 L2,2", true, {1, 1}, {2, 2}},
        {"M0,0 M5,5 L5,5 L6,5", true, {5, 5}, {6, 5}},
        {"M0,0 L0,0 M4,4 L5,5", true, {4, 4}, {5, 5}},
        {"M0,0 C0,0 3,0 3,3", true, {0, 0}, {3, 0}},
        {"M3,3", false, {3, 3}, {}},
        {"M1,1 L1,1 Z", false, {1, 1}, {}},
    };
    for (const Case& c : cases) {
        const auto shape = outline(TShapeKind::Other, c.path);
        TPointF pt1{-1, -1};
        TPointF pt2{-1, -1};
        ASSERT_EQ(shape->getFirstTwoPoints(pt1, pt2), c.found) << c.path;
        EXPECT_EQ(pt1, c.pt1) << c.path;
        if (c.found) {
            EXPECT_EQ(pt2, c.pt2) << c.path;
        }
    }
}

TEST(CalcCenter, MovesTheOutlineAroundTheOrigin)
{
    auto shape = outline(TShapeKind::Other, "M10,20 L30,20 L30,60 L10,60 Z");
    // The outline spans (10, 20) to (30, 60), so its centre is (20, 40).
    EXPECT_EQ(shape->getBoundary(false), TRectF(10, 20, 30, 60));
    // Recentring moves every point by (-20, -40), which puts the centre on the origin, and the
    // call returns (0, 0) here.
    EXPECT_EQ(shape->calcCenter(), TPointF(0, 0));
    EXPECT_EQ(shape->FData.Data(), "M-10,-20 L10,-20 L10,20 L-10,20 Z ");
    EXPECT_EQ(shape->getBoundary(false), TRectF(-10, -20, 10, 20));
}

}  // namespace
}  // namespace hw
