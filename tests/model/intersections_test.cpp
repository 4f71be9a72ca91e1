/*
 * Tests how crossings and touches between shapes are found and kept. lineLineCrossing meets two
 * infinite lines. calcPairIntersections turns a pair of shapes into records, each marked as a
 * crossing or as a touch at an end. TIntersections holds the records and refuses one already
 * present for the same pair and rounded point. It can update the records of one shape
 * (addIntersectionsOf, removeIntersectionsOf) or rebuild them all (recomputeAll). Random documents
 * check these indexed operations, record for record and in order, against plain loops over every
 * pair or every other shape. This includes the rule that copies meet other shapes only through the
 * first copy in drawing order.
 */
#include "model/intersections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::describe;

using Build = std::function<void(THW_Path&)>;

// Each Build draws into a shape that make creates later, so a case table can describe shapes
// before any exist.
Build line(TPointF a, TPointF b)
{
    return [=](THW_Path& s) { s.drawLinePath(a, b); };
}

// The dimension flag is set after drawing, on an otherwise plain line.
Build dimensionLine(TPointF a, TPointF b)
{
    return [=](THW_Path& s) {
        s.drawLinePath(a, b);
        s.FIsDimensionLine = true;
    };
}

// Width and height are both the diameter.
Build circle(TPointF c, float diameter)
{
    return [=](THW_Path& s) { s.drawEllipsePath(c, diameter, diameter); };
}

// test::drawArc takes the centre, the start point and the sweep in degrees.
Build arc(TPointF c, TPointF start, float sweep)
{
    return [=](THW_Path& s) { test::drawArc(s, c, start, sweep); };
}

Build dot(TPointF c, float radius)
{
    return [=](THW_Path& s) { s.drawDotPath(c, radius); };
}

Build bezier(TPointF start, TPointF cp1, TPointF cp2, TPointF end)
{
    return [=](THW_Path& s) { s.drawBezierPath(start, cp1, cp2, end); };
}

// An outline through the points, held as a Bezier holds its flattened path.
Build polyline(std::vector<TPointF> pts)
{
    // The outline is typed as Bezier so the pair code treats it as an outline. Start and end
    // points are set by hand because touches are checked at them, and resetBoundary refreshes the
    // boundary after FData is rewritten. pts must not be empty.
    return [=](THW_Path& s) {
        s.FShapeType = TShapeKind::Bezier;
        s.FData.Clear();
        s.FData.MoveTo(pts.front());
        for (size_t i = 1; i < pts.size(); ++i)
            s.FData.LineTo(pts[i]);
        s.FStartPt = pts.front();
        s.FEndPt = pts.back();
        s.resetBoundary();
    };
}

// Both ends are included: (0, 10) gives eleven points one unit apart.
std::vector<TPointF> pointsAlongX(int from, int to)
{
    std::vector<TPointF> pts;
    for (int x = from; x <= to; ++x)
        pts.push_back({static_cast<float>(x), 0});
    return pts;
}

// The id given here is copied into records as FPathID1 or FPathID2.
std::unique_ptr<THW_Path> make(const Build& build, int id)
{
    auto s = test::newShape({.id = id});
    build(*s);
    return s;
}

struct Expected {
    TPointF point;
    bool crossing;
};

// Records are compared in order. A failed size assertion ends only this helper, and each record's
// point is named in any failure message.
void expectRecords(const std::vector<TIntersection*>& actual, const std::vector<Expected>& expected, float eps)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i) + " at " + describe(actual[i]->FPoint));
        EXPECT_NEAR(actual[i]->FPoint.x, expected[i].point.x, eps);
        EXPECT_NEAR(actual[i]->FPoint.y, expected[i].point.y, eps);
        EXPECT_EQ(actual[i]->FIsCrossing, expected[i].crossing);
    }
}

// Plain pointers let one helper check both kinds of list; the lists keep owning the records.
std::vector<TIntersection*> pointers(const TIntersectionList& list)
{
    std::vector<TIntersection*> result;
    for (const auto& r : list)
        result.push_back(r.get());
    return result;
}

std::vector<TIntersection*> pointers(const TIntersections& list)
{
    std::vector<TIntersection*> result;
    for (const auto& r : list)
        result.push_back(r.get());
    return result;
}

// The lines are infinite, so "beyond both segments" meets at (2.5, 2.5), outside both segments.
// Slopes within 0.001 count as parallel: in that case they are 1 and 10.005 / 10 = 1.0005.
// Collinear lines give no point either.
TEST(LineLineCrossing, FollowsTheSlopeAndInterceptCases)
{
    struct Case {
        const char* name;
        TPointF p1, p2, p3, p4;
        bool found;
        TPointF at;
    };
    const Case cases[] = {
        {"X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}},
        {"horizontal and vertical", {0, 2}, {10, 2}, {3, -5}, {3, 5}, true, {3, 2}},
        {"vertical and horizontal", {3, -5}, {3, 5}, {0, 2}, {10, 2}, true, {3, 2}},
        {"vertical and slanted", {3, -5}, {3, 5}, {0, 0}, {10, 10}, true, {3, 3}},
        {"slanted and vertical", {0, 0}, {10, 10}, {3, -5}, {3, 5}, true, {3, 3}},
        {"horizontal and slanted", {0, 2}, {10, 2}, {0, 0}, {10, 10}, true, {2, 2}},
        {"slanted and horizontal", {0, 0}, {10, 10}, {0, 2}, {10, 2}, true, {2, 2}},
        {"beyond both segments", {0, 0}, {1, 1}, {5, 0}, {6, -1}, true, {2.5f, 2.5f}},
        {"both vertical", {3, 0}, {3, 5}, {4, 0}, {4, 5}, false, {}},
        {"both horizontal", {0, 1}, {5, 1}, {0, 2}, {5, 2}, false, {}},
        {"parallel", {0, 0}, {10, 10}, {0, 1}, {10, 11}, false, {}},
        {"slopes within 0.001", {0, 0}, {10, 10}, {0, 1}, {10, 11.005f}, false, {}},
        {"collinear", {0, 0}, {10, 10}, {5, 5}, {15, 15}, false, {}},
        // Rounded to 4 decimals first, the first segment lies exactly on y = 0.
        {"rounded to 4 decimals", {0, 0.00004f}, {10, 0.00004f}, {5, -1}, {5, 1}, true, {5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts at (-99, -99), so a call that reports success without writing it
        // fails.
        TPointF at{-99, -99};
        ASSERT_EQ(lineLineCrossing(c.p1, c.p2, c.p3, c.p4, at), c.found);
        if (c.found) {
            EXPECT_NEAR(at.x, c.at.x, 1e-5);
            EXPECT_NEAR(at.y, c.at.y, 1e-5);
        }
    }
    // 0.00004 rounded to 4 decimals is exactly 0, so the point's y is exactly 0.0f, not merely
    // near it.
    TPointF at;
    ASSERT_TRUE(lineLineCrossing({0, 0.00004f}, {10, 0.00004f}, {5, -1}, {5, 1}, at));
    EXPECT_EQ(at.y, 0.0f);
}

TEST(PairIntersections, EdgeCases)
{
    // A vertex in the middle of a flattened quarter circle, and a point 0.09 short of it on
    // its radius: too far for the widened ranges, near enough to touch.
    THW_Path probe(0, 0, 0, TStrokeDash::Solid, 0);
    arc({0, 0}, {10, 0}, 90)(probe);
    // The middle entry of the flattened arc's points is taken as the vertex; it lies on the circle
    // of radius 10.
    const TPointF vertex = probe.FData.Points(probe.FData.Count() / 2).Point;
    // Scaling by 1 - 0.009 moves the vertex 0.09 towards the centre along its radius.
    const TPointF shortOfVertex = vertex * (1 - 0.09f / 10);

    struct Case {
        const char* name;
        Build a, b;
        std::vector<Expected> records;
    };
    // Ends that meet are touches, recorded with crossing false, while a T junction counts as a
    // crossing. Lines lying along one another give nothing. Ends 0.07 apart still touch, but ends
    // 0.2 apart do not. A dimension line's crossing gives nothing, though its end still touches. A
    // dot touches a line only at the line's end.
    const Case cases[] = {
        {"X", line({0, 0}, {10, 10}), line({0, 10}, {10, 0}), {{{5, 5}, true}}},
        {"end to end", line({0, 0}, {10, 0}), line({10, 0}, {10, 10}), {{{10, 0}, false}}},
        {"T junction", line({0, 0}, {10, 0}), line({5, 0}, {5, 10}), {{{5, 0}, true}}},
        {"collinear overlap, horizontal", line({0, 0}, {10, 0}), line({5, 0}, {15, 0}), {}},
        {"collinear overlap, vertical", line({0, 0}, {0, 10}), line({0, 5}, {0, 15}), {}},
        {"collinear overlap, slanted", line({0, 0}, {10, 10}), line({5, 5}, {15, 15}), {}},
        // The touch is recorded at the first shape's end.
        {"ends 0.07 apart", line({0, 0}, {10, 0}), line({10.05f, 0.05f}, {20, 5}), {{{10, 0}, false}}},
        {"ends 0.2 apart", line({0, 0}, {10, 0}), line({10.2f, 0}, {20, 0}), {}},
        // The stem stops 0.008 short of the bar: inside the 0.05 widening of its range.
        {"T stopping just short", line({0, 0}, {10, 0}), line({5, 0.008f}, {5, 10}), {{{5, 0}, true}}},
        // The crossing 0.05 from the recorded touch is the same place.
        {"crossing next to a touch", line({0, 0}, {10, 0}), line({10.005f, 0.05f}, {10.005f, -5}),
         {{{10, 0}, false}}},
        {"dimension line crossing", dimensionLine({0, 0}, {10, 10}), line({0, 10}, {10, 0}), {}},
        {"dimension line end to end", line({0, 0}, {10, 0}), dimensionLine({10, 0}, {10, 10}),
         {{{10, 0}, false}}},
        {"dot on a line end", dot({10, 0}, 0.5f), line({10, 0}, {20, 0}), {{{10, 0}, false}}},
        {"dot in the middle of a line", dot({5, 0}, 0.5f), line({0, 0}, {10, 0}), {}},
        // A new dot's end point was never set and stays at the origin, where this line ends.
        {"dot far from a line ending at the origin", dot({30, 30}, 0.5f), line({0, 0}, {-10, 0}), {}},
        {"line through a circle", line({-20, 0}, {20, 0}), circle({0, 0}, 20),
         {{{-10, 0}, true}, {{10, 0}, true}}},
        // The outline starts with a pen move to the centre; the line's end there is no touch.
        {"line from a circle's centre", line({0, 0}, {15, 0}), circle({0, 0}, 20), {{{10, 0}, true}}},
        {"circle and line from its centre", circle({0, 0}, 20), line({0, 0}, {15, 0}), {{{10, 0}, true}}},
        {"end near a vertex of the other outline", line({0, 0}, shortOfVertex), arc({0, 0}, {10, 0}, 90),
         {{shortOfVertex, false}}},
        {"far apart", line({0, 0}, {10, 0}), line({50, 50}, {60, 60}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = make(c.a, 11);
        auto b = make(c.b, 22);
        // No shape list is passed, so layer rules play no part.
        const TIntersectionList found = calcPairIntersections(a.get(), b.get());
        expectRecords(pointers(found), c.records, 2e-3f);
        for (const auto& r : found) {
            // Every record holds the pair in argument order, with the ids given to make.
            EXPECT_EQ(r->FPath1, a.get());
            EXPECT_EQ(r->FPath2, b.get());
            EXPECT_EQ(r->FPathID1, 11);
            EXPECT_EQ(r->FPathID2, 22);
        }
    }
}

// OTHER and TEXT give nothing in either position. A hole gives nothing as the second shape, but as
// the first it still yields the crossing its path data holds.
TEST(PairIntersections, TypesThatNeverTakePart)
{
    struct Case {
        const char* name;
        TShapeKind typeA, typeB;
        bool empty;
    };
    const Case cases[] = {
        {"OTHER first", TShapeKind::Other, TShapeKind::Line, true},
        {"TEXT first", TShapeKind::Text, TShapeKind::Line, true},
        {"hole second", TShapeKind::Line, TShapeKind::Hole, true},
        {"OTHER second", TShapeKind::Line, TShapeKind::Other, true},
        {"TEXT second", TShapeKind::Line, TShapeKind::Text, true},
        {"hole first", TShapeKind::Hole, TShapeKind::Line, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = make(line({0, 0}, {10, 10}), 1);
        auto b = make(line({0, 10}, {10, 0}), 2);
        // Only the type changes; both paths stay crossing lines, so an empty result comes from the
        // type alone.
        a->FShapeType = c.typeA;
        b->FShapeType = c.typeB;
        EXPECT_EQ(calcPairIntersections(a.get(), b.get()).empty(), c.empty);
    }
}

// When the list is passed, shapes on different layers, one of them independent, do not meet.
// Without the list the same pair crosses once. Moving b onto layer 0 brings the crossing back.
TEST(PairIntersections, IndependentLayerIsolatesOnlyWithAShapeList)
{
    TShapeList doc;
    doc.addLayer(1, "other", true);
    doc.setIndependentLayer(1, true);
    // add returns the position in the list, which doc[] turns back into the shape.
    THW_Path* a = doc[doc.add(make(line({0, 0}, {10, 10}), 1), 0)];
    THW_Path* b = doc[doc.add(make(line({0, 10}, {10, 0}), 2), 1)];
    EXPECT_TRUE(calcPairIntersections(a, b, &doc).empty());
    EXPECT_EQ(calcPairIntersections(a, b).size(), 1u);
    b->FLayerID = 0;
    EXPECT_EQ(calcPairIntersections(a, b, &doc).size(), 1u);
}

// The fourth argument extends both lines, so "corner beyond both" meets at (10, 0), which neither
// segment reaches. Pairs that already cross or meet keep their records unchanged, and parallel
// lines still give none.
TEST(PairIntersections, ExtendFlagMeetsTheLinesBeyondTheirEnds)
{
    struct Case {
        const char* name;
        Build a, b;
        std::vector<Expected> plain, extended;
    };
    const Case cases[] = {
        {"corner beyond both", line({0, 0}, {4, 0}), line({10, 5}, {10, 1}), {}, {{{10, 0}, true}}},
        {"one line reaching past the other", line({0, 0}, {4, 0}), line({2, 5}, {2, 1}), {}, {{{2, 0}, true}}},
        {"crossing", line({0, 0}, {10, 10}), line({0, 10}, {10, 0}), {{{5, 5}, true}}, {{{5, 5}, true}}},
        {"meeting at the ends", line({0, 0}, {10, 0}), line({10, 0}, {10, 10}), {{{10, 0}, false}},
         {{{10, 0}, false}}},
        {"parallel", line({0, 0}, {10, 0}), line({0, 5}, {10, 5}), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = make(c.a, 1);
        auto b = make(c.b, 2);
        expectRecords(pointers(calcPairIntersections(a.get(), b.get())), c.plain, 1e-4f);
        expectRecords(pointers(calcPairIntersections(a.get(), b.get(), nullptr, true)), c.extended, 1e-4f);
    }
}

// Outlines lying over one another share every vertex along the common stretch; only the ends
// of the stretch are points where they meet, and the records stay two or so however finely
// the outlines are sampled.
TEST(PairIntersections, OutlinesOverOneAnotherGiveTheEndsOfTheOverlap)
{
    // One Build serves both shapes, so the second curve lies exactly on the first.
    const Build curve = bezier({0, 0}, {0, 10}, {10, 10}, {10, 0});
    // The outline runs out to x = 8 and back to x = 2, so it starts at (0, 0) and ends at (2, 0):
    // the two records expected.
    const std::vector<TPointF> outAndBack = {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {4, 0}, {2, 0}};
    struct Case {
        const char* name;
        Build a, b;
        std::vector<Expected> records;
    };
    // Where one outline covers half of another, the shared stretch from x = 5 to 10 gives records
    // only at its two ends, both marked as crossings.
    const Case cases[] = {
        {"one line over another", line({0, 0}, {10, 0}), line({0, 0}, {10, 0}), {{{0, 0}, false}, {{10, 0}, false}}},
        {"a curve over its copy", curve, curve, {{{0, 0}, false}, {{10, 0}, false}}},
        {"an outline over half of another", polyline(pointsAlongX(0, 10)), polyline(pointsAlongX(5, 15)),
         {{{5, 0}, true}, {{10, 0}, true}}},
        {"an outline doubling back over itself, over its copy", polyline(outAndBack), polyline(outAndBack),
         {{{0, 0}, false}, {{2, 0}, false}}},
        // Shared vertices where the outlines do not run along each other on both sides stay.
        {"outlines sharing one edge, then parting", polyline({{0, 0}, {5, 0}, {10, 5}}),
         polyline({{0, 0}, {5, 0}, {10, -5}}), {{{0, 0}, false}, {{5, 0}, true}}},
        {"outlines touching at a shared vertex", polyline({{0, 0}, {5, 5}, {10, 0}}),
         polyline({{0, 10}, {5, 5}, {10, 10}}), {{{5, 5}, true}}},
        {"outlines crossing at a shared vertex", polyline({{0, 0}, {5, 5}, {10, 10}}),
         polyline({{0, 10}, {5, 5}, {10, 0}}), {{{5, 5}, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto a = make(c.a, 1);
        auto b = make(c.b, 2);
        expectRecords(pointers(calcPairIntersections(a.get(), b.get())), c.records, 1e-4f);
    }
}

TEST(IntersectionRecords, AddKeepsOneRecordPerPairAndRoundedPoint)
{
    auto a = make(line({0, 0}, {1, 1}), 1);
    auto b = make(line({0, 1}, {1, 0}), 2);
    auto c = make(line({0, 2}, {2, 0}), 3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Step {
        const char* name;
        THW_Path* first;
        THW_Path* second;
        TPointF point;
        int index;
    };
    const Step steps[] = {
        {"first", a.get(), b.get(), {1, 1}, 0},
        {"same pair, same point", a.get(), b.get(), {1, 1}, -1},
        {"pair reversed, point equal at 2 decimals", b.get(), a.get(), {1.004f, 0.996f}, -1},
        {"point apart at 2 decimals", a.get(), b.get(), {1.006f, 1}, 1},
        {"other pair, same point", a.get(), c.get(), {1, 1}, 2},
        {"minus zero is zero", a.get(), b.get(), {-0.001f, 0}, 3},
        {"and zero", b.get(), a.get(), {0.001f, 0}, -1},
        {"no point", a.get(), b.get(), {nan, 0}, 4},
        {"no point again", a.get(), b.get(), {nan, 0}, 5},
    };
    TIntersections list;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        EXPECT_EQ(list.Add(std::make_unique<TIntersection>(s.point, s.first, s.second)), s.index);
    }
    // A null record is refused with -1; six records were kept, at positions 0 to 5.
    EXPECT_EQ(list.Add(nullptr), -1);
    EXPECT_EQ(list.Count(), 6);

    // c takes part only in record 2, while b is in all five of the others.
    EXPECT_EQ(list.intersectionsOf(c.get()).size(), 1u);
    EXPECT_EQ(list.intersectionsOf(b.get()).size(), 5u);
    // Removing b's records leaves only the record of a and c, now at position 0.
    list.removeIntersectionsOf(b.get());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list[0]->FPath2, c.get());
    // Gone records no longer block their point.
    EXPECT_EQ(list.Add(std::make_unique<TIntersection>(TPointF(1, 1), b.get(), a.get())), 1);
    // After Clear, positions start again from 0.
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Add(std::make_unique<TIntersection>(TPointF(1, 1), c.get(), a.get())), 0);
}

// A new record has ids -1 and is not a crossing. createCopy keeps the point, the shapes and the
// crossing flag, but resets the ids to -1.
TEST(IntersectionRecords, CopyKeepsPointShapesAndCrossingButNotIds)
{
    auto a = make(line({0, 0}, {1, 1}), 1);
    auto b = make(line({0, 1}, {1, 0}), 2);
    TIntersection r({0.5f, 0.5f}, a.get(), b.get());
    EXPECT_EQ(r.FPathID1, -1);
    EXPECT_EQ(r.FPathID2, -1);
    EXPECT_FALSE(r.FIsCrossing);
    r.FIsCrossing = true;
    r.FPathID1 = 1;
    r.FPathID2 = 2;
    const auto copy = r.createCopy();
    EXPECT_EQ(copy->FPoint, r.FPoint);
    EXPECT_EQ(copy->FPath1, a.get());
    EXPECT_EQ(copy->FPath2, b.get());
    EXPECT_TRUE(copy->FIsCrossing);
    EXPECT_EQ(copy->FPathID1, -1);
    EXPECT_EQ(copy->FPathID2, -1);
}

// The document cases: shapes are drawn one after the other (each update sees the shapes before
// it), then everything is recomputed.
struct DocShape {
    // The layer passed to doc.add; 0 unless a case says otherwise.
    Build build;
    int layer = 0;
};

// incremental is what addIntersectionsOf gives as the shapes are added one by one, and recomputed
// is what recomputeAll leaves afterwards. updateLastTwice repeats the last update to show that a
// second pass adds no records.
struct DocCase {
    const char* name;
    std::vector<DocShape> shapes;
    std::vector<Expected> incremental;
    std::vector<Expected> recomputed;
    // Points on flattened outlines lie up to the flatness inside the curve.
    float eps = 1e-3f;
    bool updateLastTwice = false;
};

TEST(DocumentIntersections, IncrementalUpdateAndRecomputation)
{
    // Layer 1 is independent, layer 2 hidden.
    const DocCase cases[] = {
        {"X", {{line({0, 0}, {10, 10})}, {line({0, 10}, {10, 0})}}, {{{5, 5}, true}}, {{{5, 5}, true}}},
        {"end to end", {{line({0, 0}, {10, 0})}, {line({10, 0}, {10, 10})}}, {{{10, 0}, false}}, {{{10, 0}, false}}},
        {"same pair added twice", {{line({0, 0}, {10, 10})}, {line({0, 10}, {10, 0})}}, {{{5, 5}, true}},
         {{{5, 5}, true}}, 1e-3f, true},
        {"line through a circle", {{circle({0, 0}, 20)}, {line({-20, 0}, {20, 0})}},
         {{{-10, 0}, true}, {{10, 0}, true}}, {{{-10, 0}, true}, {{10, 0}, true}}},
        {"slanted line through a circle", {{circle({0, 0}, 20)}, {line({-20, -5}, {20, 5})}},
         {{{-9.70143f, -2.42536f}, true}, {{9.70143f, 2.42536f}, true}},
         {{{-9.70143f, -2.42536f}, true}, {{9.70143f, 2.42536f}, true}}, 0.05f},
        // Exactly: one touch. On the flattened circle the line's end lies on a vertex, which
        // the polyline rule reports as a crossing.
        {"line tangent to a circle at its end", {{circle({0, 0}, 20)}, {line({10, 0}, {10, 10})}},
         {{{10, 0}, false}}, {{{10, 0}, true}}},
        {"arc ending on a circle", {{circle({0, 0}, 20)}, {arc({15, 0}, {10, 0}, 90)}}, {{{10, 0}, false}},
         {{{10, 0}, true}}},
        {"circle added after the line", {{line({-20, 0}, {20, 0})}, {circle({0, 0}, 20)}},
         {{{-10, 0}, true}, {{10, 0}, true}}, {{{-10, 0}, true}, {{10, 0}, true}}},
        {"line from a circle's centre", {{circle({0, 0}, 20)}, {line({0, 0}, {15, 0})}}, {{{10, 0}, true}},
         {{{10, 0}, true}}},
        {"different layers, one independent", {{line({0, 0}, {10, 10}), 0}, {line({0, 10}, {10, 0}), 1}}, {}, {}},
        {"same independent layer", {{line({0, 0}, {10, 10}), 1}, {line({0, 10}, {10, 0}), 1}}, {{{5, 5}, true}},
         {{{5, 5}, true}}},
        // The hidden shape comes first, so the update of the second one passes it over.
        {"hidden layer", {{line({0, 0}, {10, 10}), 2}, {line({0, 10}, {10, 0}), 0}}, {}, {{{5, 5}, true}}},
        // The update leaves dimension lines out; the recomputation takes shapes by type and
        // finds the touch of their ends.
        {"dimension line", {{dimensionLine({0, 0}, {10, 0})}, {line({10, 0}, {10, 10})}}, {}, {{{10, 0}, false}}},
        // Circles 15 apart with radius 10 cross; an arc's FWidth is its radius, not its diameter.
        {"two crossing arcs", {{arc({0, 0}, {10, 0}, 90)}, {arc({15, 0}, {5, 0}, -90)}}, {{{7.5f, 6.614f}, true}},
         {{{7.5f, 6.614f}, true}}, 0.05f},
        {"circles apart", {{circle({0, 0}, 10)}, {circle({30, 0}, 10)}}, {}, {}},
    };
    for (const DocCase& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeList doc;
        doc.addLayer(1, "independent", true);
        doc.setIndependentLayer(1, true);
        doc.addLayer(2, "hidden", false);
        TIntersections list;
        std::vector<THW_Path*> shapes;
        for (const DocShape& s : c.shapes) {
            // Ids follow drawing order, starting at 1.
            THW_Path* added = doc[doc.add(make(s.build, static_cast<int>(shapes.size()) + 1), s.layer)];
            shapes.push_back(added);
            // Each update sees only the shapes already in the document, so each pair is found from
            // its later shape.
            list.addIntersectionsOf(added, doc);
        }
        if (c.updateLastTwice)
            list.addIntersectionsOf(shapes.back(), doc);
        {
            SCOPED_TRACE("incremental");
            expectRecords(pointers(list), c.incremental, c.eps);
        }
        // recomputeAll works on the same list, and the expectations show that only the recomputed
        // records remain.
        list.recomputeAll(doc);
        {
            SCOPED_TRACE("recomputed");
            expectRecords(pointers(list), c.recomputed, c.eps);
        }
    }
}

// What a list holds, in order, compared bit for bit.
struct RecordRow {
    const THW_Path* path1;
    const THW_Path* path2;
    // Coordinates are kept as their bits, so 0.0 and -0.0, or points that differ only in the last
    // bit, count as different.
    std::uint32_t x, y;
    bool crossing;
    int id1, id2;
    // The defaulted comparison checks every field, in declaration order.
    friend bool operator==(const RecordRow&, const RecordRow&) = default;
};

std::vector<RecordRow> rows(const TIntersections& list)
{
    std::vector<RecordRow> result;
    for (const auto& r : list)
        result.push_back({r->FPath1, r->FPath2, std::bit_cast<std::uint32_t>(r->FPoint.x),
                          std::bit_cast<std::uint32_t>(r->FPoint.y), r->FIsCrossing, r->FPathID1, r->FPathID2});
    return result;
}

// Only the first differing record is reported, with both shapes' positions and points, since one
// record out of place shifts all that follow. The sizes are compared only when the common part
// matched.
void expectSameRecords(const TIntersections& actual, const TIntersections& reference, const TShapeList& doc)
{
    const std::vector<RecordRow> a = rows(actual);
    const std::vector<RecordRow> r = rows(reference);
    for (size_t i = 0; i < std::min(a.size(), r.size()); ++i) {
        if (a[i] == r[i])
            continue;
        ADD_FAILURE() << "record " << i << ": shapes " << doc.indexOf(a[i].path1) << "," << doc.indexOf(a[i].path2)
                      << " at " << describe(actual[static_cast<int>(i)]->FPoint) << ", expected shapes "
                      << doc.indexOf(r[i].path1) << "," << doc.indexOf(r[i].path2) << " at "
                      << describe(reference[static_cast<int>(i)]->FPoint);
        return;
    }
    EXPECT_EQ(a.size(), r.size());
}

// The straightforward loops over every pair and every other shape that the indexed update and
// recomputation must agree with, record for record and in the same order.
bool eligibleByType(const THW_Path& s)
{
    // Holes, OTHER and TEXT shapes are left out by type.
    return s.FShapeType == TShapeKind::Line || s.FShapeType == TShapeKind::Bezier || s.FShapeType == TShapeKind::Arc ||
           s.FShapeType == TShapeKind::Ellipse || s.FShapeType == TShapeKind::Dot;
}

// Returns the diameter when the shape is a circle and -1 otherwise; width and height must be
// within 0.01. An ellipse's FWidth is already the diameter. An arc's FWidth is its radius, so it
// is doubled: an arc of radius 10 gives 20.
float circleDiameter(const THW_Path& s)
{
    if ((s.FShapeType != TShapeKind::Ellipse && s.FShapeType != TShapeKind::Arc) || std::fabs(s.FWidth - s.FHeight) > 0.01f)
        return -1;
    return s.FShapeType == TShapeKind::Ellipse ? s.FWidth : 2 * s.FWidth;
}

// No shape before it in the document is a copy of it.
bool firstOfItsCopies(const TShapeList& doc, const THW_Path* s)
{
    // Only shapes before s in drawing order are checked, and sameForIntersections decides what
    // counts as a copy.
    for (int i = 0; i < doc.Count() && doc[i] != s; ++i)
        if (sameForIntersections(*doc[i], *s))
            return false;
    return true;
}

// Without the copies rule: every pair, as a document without copies has it.
void referenceRecompute(TIntersections& list, const TShapeList& doc, bool copiesRule = true)
{
    // The list is cleared first, and pairs are taken with i < j, so the earlier shape is always
    // the first argument.
    list.Clear();
    for (int i = 0; i < doc.Count(); ++i) {
        for (int j = i + 1; j < doc.Count(); ++j) {
            THW_Path* a = doc[i];
            THW_Path* b = doc[j];
            if (!eligibleByType(*a) || !eligibleByType(*b))
                continue;
            // With the rule on, a pair is skipped only when neither shape is the first of its
            // copies, so every copy still meets each first copy.
            if (copiesRule && !firstOfItsCopies(doc, a) && !firstOfItsCopies(doc, b))
                continue;
            const float da = circleDiameter(*a);
            const float db = circleDiameter(*b);
            const float d = distanceBetween(a->FCenter, b->FCenter);
            // Two circles are skipped when their centres are more than 1.1 times both diameters
            // apart: diameters 10 with centres 30 apart give 30 > 11, so no records.
            if (da >= 0 && db >= 0 && d > 1.1f * da && d > 1.1f * db)
                continue;
            // Records go through Add, so a repeated pair and point is dropped here just as in the
            // indexed code.
            for (auto& r : calcPairIntersections(a, b, &doc))
                list.Add(std::move(r));
        }
    }
}

void referenceUpdate(TIntersections& list, THW_Path* shape, const TShapeList& doc)
{
    // Dimension lines and shapes of other types get no update at all.
    if (!eligibleByType(*shape) || shape->FIsDimensionLine)
        return;
    // Copies share the layer: on a hidden one the shape meets none of its own.
    const bool shapeFirst = !doc.layerVisible(shape->FLayerID) || firstOfItsCopies(doc, shape);
    // The walk covers the whole document in order, before and after the shape; the transform turns
    // each owning pointer into a plain one.
    for (THW_Path* other : doc | std::views::transform([](const auto& p) { return p.get(); })) {
        // The shape itself, shapes of other types, dimension lines and shapes on hidden layers are
        // passed over. The shape's own layer is not checked, so a hidden shape still meets visible
        // ones.
        if (other == shape || !eligibleByType(*other) || other->FIsDimensionLine ||
            !doc.layerVisible(other->FLayerID))
            continue;
        // Across two layers, either one being independent keeps the shapes apart; within one
        // independent layer, shapes still meet.
        if (other->FLayerID != shape->FLayerID &&
            (doc.IsIndependentLayer(shape->FLayerID) || doc.IsIndependentLayer(other->FLayerID)))
            continue;
        // A shape that is a later copy meets only others that are the first of their copies.
        if (!shapeFirst && !firstOfItsCopies(doc, other))
            continue;
        // The pair's records are added to the list.
        list.addIntersectionsBetween(shape, other);
    }
}

// Patterns of a few hundred shapes of every kind in a 100 mm square, on three layers (1 is
// independent, 2 hidden), with ends placed on other shapes' ends and outlines often enough to
// give touches, T-junctions and circle tests besides chance crossings.
class RandomDocument {
public:
    explicit RandomDocument(unsigned seed) : rng_(seed) {}

    // rng_() >> 8 keeps the top 24 bits of the 32-bit output, which a float holds exactly.
    // Dividing by 2^24 gives a fraction in [0, 1), which is then scaled to the range.
    float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng_() >> 8) / 16777216.0f; }
    // n must be positive; the modulo gives 0 to n - 1.
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    bool chance(float p) { return uniform(0, 1) < p; }

    static void setUpLayers(TShapeList& doc)
    {
        doc.addLayer(1, "independent", true);
        doc.setIndependentLayer(1, true);
        doc.addLayer(2, "hidden", false);
    }

    int layer()
    {
        const int r = below(10);
        // Layers 0, 1 and 2 are drawn in the ratio 6 : 2 : 2.
        return r < 6 ? 0 : (r < 8 ? 1 : 2);
    }

    // Once the document has shapes, 35 % of points come from an existing shape, so ends land on
    // other shapes. For an ellipse the point lies on the circle of half its width. For an arc,
    // half the time it lies on the circle of its radius; otherwise the shape's start or end is
    // used.
    TPointF point(const TShapeList& doc)
    {
        if (doc.isEmpty() || !chance(0.35f))
            return {uniform(0, 100), uniform(0, 100)};
        const THW_Path& s = *doc[below(doc.Count())];
        const float angle = uniform(0, 6.2832f);
        if (s.FShapeType == TShapeKind::Ellipse)
            return s.FCenter + TPointF(std::cos(angle), std::sin(angle)) * (s.FWidth / 2);
        if (s.FShapeType == TShapeKind::Arc && chance(0.5f))
            return s.FCenter + TPointF(std::cos(angle), std::sin(angle)) * s.FWidth;
        return chance(0.5f) ? s.FStartPt : s.FEndPt;
    }

    // The offset lies within a square of side 2 * reach centred on p.
    TPointF near(TPointF p, float reach) { return p + TPointF(uniform(-reach, reach), uniform(-reach, reach)); }

    void build(THW_Path& s, const TShapeList& doc)
    {
        s.FIsDimensionLine = false;
        const int kind = below(100);
        const TPointF a = point(doc);
        if (kind < 40) {
            TPointF b = chance(0.3f) ? point(doc) : near(a, 25);
            // Some lines are made exactly horizontal or vertical, the cases lineLineCrossing
            // handles separately.
            if (chance(0.15f))
                b.y = a.y;
            else if (chance(0.15f))
                b.x = a.x;
            s.drawLinePath(a, b);
            s.FIsDimensionLine = chance(0.05f);
        } else if (kind < 55) {
            s.drawBezierPath(a, near(a, 20), near(a, 20), chance(0.3f) ? point(doc) : near(a, 25));
        } else if (kind < 70) {
            const float r = uniform(2, 15);
            const TPointF c = near(a, r);
            const float start = uniform(0, 6.2832f);
            const TPointF st = c + TPointF(std::cos(start), std::sin(start)) * r;
            const float sweep = uniform(-300, 300);
            // One arc in five gets a different vertical radius, so circleDiameter must tell
            // circles from ellipses.
            const float ry = chance(0.2f) ? r * uniform(0.5f, 1.5f) : r;
            // The end is the start turned by the sweep around the centre.
            s.drawArcPath(c, {r, ry}, st, rotatePointAround(st, c, sweep), sweep);
        } else if (kind < 85) {
            const float w = uniform(2, 30);
            s.drawEllipsePath(a, w, chance(0.7f) ? w : uniform(2, 30));
        } else if (kind < 92) {
            s.drawDotPath(a, uniform(0.2f, 1));
        } else if (kind < 95) {
            s.drawDotPath(a, 0.6f);
            s.FShapeType = TShapeKind::Hole;
        } else {
            s.FData.Clear();
            s.FData.MoveTo(a);
            for (int i = 0; i < 4; ++i)
                s.FData.LineTo(near(a, 15));
            // Both types are excluded by type, so these outlines must give no records.
            s.FShapeType = below(2) == 0 ? TShapeKind::Other : TShapeKind::Text;
            s.resetBoundary();
        }
    }

    std::unique_ptr<THW_Path> shape(const TShapeList& doc, int id)
    {
        auto s = test::newShape({.id = id});
        build(*s, doc);
        return s;
    }

    // Everywhere and nowhere: non-finite coordinates must neither crash nor hide the end that
    // is finite, which still touches.
    std::unique_ptr<THW_Path> brokenLine(const TShapeList& doc, int id)
    {
        // The start is NaN; the end is the first shape's start, or the origin when the document is
        // empty.
        auto s = test::line({std::numeric_limits<float>::quiet_NaN(), 5}, doc.isEmpty() ? TPointF{} : doc[0]->FStartPt,
                            {.id = id});
        return s;
    }

private:
    std::mt19937 rng_;
};

// Counts the records whose crossing flag equals the one given.
int countCrossings(const TIntersections& list, bool crossing)
{
    int n = 0;
    for (const auto& r : list)
        n += r->FIsCrossing == crossing ? 1 : 0;
    return n;
}

// Four seeds of 300 shapes each, with shape 150 the broken line. recomputeAll must give the
// reference's records in the same order.
TEST(IntersectionIndex, RecomputationMatchesTheAllPairsLoop)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomDocument gen(seed);
        TShapeList doc;
        RandomDocument::setUpLayers(doc);
        for (int i = 0; i < 300; ++i) {
            const int layer = gen.layer();
            doc.add(i == 150 ? gen.brokenLine(doc, i + 1) : gen.shape(doc, i + 1), layer);
        }

        TIntersections indexed;
        TIntersections reference;
        indexed.recomputeAll(doc);
        referenceRecompute(reference, doc);
        expectSameRecords(indexed, reference, doc);
        // Enough of both kinds for the comparison to mean something.
        EXPECT_GT(countCrossings(reference, true), 100);
        EXPECT_GT(countCrossings(reference, false), 20);
    }
}

// 200 shapes are drawn with an update after each, then 60 random edits follow, each checked by a
// comparison. Every edit reaches both lists through the same calls.
TEST(IntersectionIndex, IncrementalUpdateMatchesTheWalkOverAllShapes)
{
    for (unsigned seed : {11u, 12u, 13u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomDocument gen(seed);
        TShapeList doc;
        RandomDocument::setUpLayers(doc);
        TIntersections indexed;
        TIntersections reference;
        int lastId = 0;
        const auto update = [&](THW_Path* s) {
            indexed.addIntersectionsOf(s, doc);
            referenceUpdate(reference, s, doc);
        };
        const auto removeOf = [&](THW_Path* s) {
            indexed.removeIntersectionsOf(s);
            reference.removeIntersectionsOf(s);
        };

        // Drawn shape by shape.
        for (int i = 0; i < 200; ++i) {
            const int layer = gen.layer();
            update(doc[doc.add(i == 100 ? gen.brokenLine(doc, ++lastId) : gen.shape(doc, ++lastId), layer)]);
        }
        expectSameRecords(indexed, reference, doc);
        EXPECT_GT(reference.Count(), 100);

        for (int step = 0; step < 60; ++step) {
            // Replacing all shapes and recomputing cost a walk per shape: once each.
            const int op = step == 20 ? 6 : (step == 40 ? 7 : gen.below(6));
            SCOPED_TRACE("step " + std::to_string(step) + ", edit " + std::to_string(op));
            // The shape to edit is picked before the kind of edit is applied.
            THW_Path* s = doc[gen.below(doc.Count())];
            switch (op) {
            case 0:  // reshape one
                removeOf(s);
                gen.build(*s, doc);
                update(s);
                break;
            case 1: {  // drag two that meet: both have moved before either is updated
                const std::vector<TIntersection*> met = indexed.intersectionsOf(s);
                // The partner is the other shape of s's first record, or a random shape when s
                // meets nothing.
                THW_Path* t = met.empty() ? doc[gen.below(doc.Count())]
                                          : (met.front()->FPath1 == s ? met.front()->FPath2 : met.front()->FPath1);
                // Both shapes lose their records and move by the same d before either is updated,
                // so the first update already sees the second shape in its new place.
                removeOf(s);
                removeOf(t);
                const TPointF d(gen.uniform(-20, 20), gen.uniform(-20, 20));
                for (THW_Path* m : {s, t}) {
                    m->FData.Translate(d.x, d.y);
                    m->FStartPt += d;
                    m->FEndPt += d;
                    m->FCenter += d;
                    m->resetBoundary();
                }
                update(s);
                update(t);
                break;
            }
            case 2:  // delete
                // Records are removed before the shape is deleted, so none is left pointing at it.
                removeOf(s);
                doc.removeAt(doc.indexOf(s));
                break;
            case 3: {  // insert in the middle of the drawing order
                auto added = gen.shape(doc, ++lastId);
                // The layer is set before insertion, and the pointer is taken before the shape is
                // moved into the document.
                added->FLayerID = gen.layer();
                THW_Path* p = added.get();
                doc.insert(gen.below(doc.Count() + 1), std::move(added));
                update(p);
                break;
            }
            case 4:  // restack, then update: the walk follows the new order
                // Drawing order decides which copy comes first and the order of the records, so
                // the update after the move must follow the new order.
                doc.move(doc.indexOf(s), gen.below(doc.Count()));
                removeOf(s);
                update(s);
                break;
            case 5:  // layer flags are read at update time
                // Both layer flags flip but only s is updated; the records of other shapes stay as
                // they were, in both lists alike.
                doc.setLayerVisible(2, !doc.layerVisible(2));
                doc.setIndependentLayer(1, !doc.IsIndependentLayer(1));
                removeOf(s);
                update(s);
                break;
            case 6: {  // the document replaced behind a Clear, as restoring a snapshot does
                indexed.Clear();
                reference.Clear();
                // Every third shape is rebuilt in place, so the same object now lies elsewhere.
                // The next is replaced by a copy, a new object at the same position, and the rest
                // stay as they are. All are then updated in order, with nothing left over from
                // before Clear.
                for (int i = 0; i < doc.Count(); ++i) {
                    if (i % 3 == 0) {
                        gen.build(*doc[i], doc);  // the same object, somewhere else
                    } else if (i % 3 == 1) {
                        auto copy = doc[i]->createCopy();
                        doc.removeAt(i);
                        doc.insert(i, std::move(copy));
                    }
                }
                for (int i = 0; i < doc.Count(); ++i)
                    update(doc[i]);
                break;
            }
            default:
                indexed.recomputeAll(doc);
                referenceRecompute(reference, doc);
                break;
            }
            expectSameRecords(indexed, reference, doc);
            // The first failing step ends the test, since later edits would build on lists that
            // already differ.
            if (testing::Test::HasFailure())
                return;
        }
    }
}


// The points a list holds for each shape, rounded to 2 decimals.
std::vector<std::set<std::pair<double, double>>> pointsByShape(const TIntersections& list, const TShapeList& doc)
{
    std::vector<std::set<std::pair<double, double>>> points(static_cast<size_t>(doc.Count()));
    // Adding 0.0 turns a rounded -0.0 into 0.0.
    for (int i = 0; i < doc.Count(); ++i)
        for (const TIntersection* r : list.intersectionsOf(doc[i]))
            points[static_cast<size_t>(i)].insert({roundTo2(r->FPoint.x) + 0.0, roundTo2(r->FPoint.y) + 0.0});
    return points;
}

TEST(DocumentIntersections, CopiesMeetThroughTheFirstOfThem)
{
    // Eight copies of a line crossed by three copies of another. Each shape keeps every point
    // where it meets something (its ends, where its copies lie on it, and the crossing), met
    // through the first copy of the other shape, so the records grow with the copies and not
    // with the pairs of them: 7 * 2 among the lines, 8 + 7 crossings, 2 * 2 among the others.
    constexpr int kLines = 8;
    constexpr int kCrossing = 3;
    constexpr int kRecords = 28;
    TShapeList doc;
    std::vector<THW_Path*> shapes;
    for (int i = 0; i < kLines + kCrossing; ++i)
        shapes.push_back(
            doc[doc.add(make(i < kLines ? line({0, 0}, {10, 0}) : line({5, -5}, {5, 5}), i + 1), 0)]);
    // Each line must hold its two ends and (5, 0), and each crossing line must hold its two ends
    // and (5, 0), all shifted by the given offset.
    const auto expectPoints = [&](const TIntersections& list, TPointF shift) {
        const auto points = pointsByShape(list, doc);
        for (int i = 0; i < doc.Count(); ++i) {
            SCOPED_TRACE("shape " + std::to_string(i));
            const std::vector<TPointF> expected = i < kLines ? std::vector<TPointF>{{0, 0}, {5, 0}, {10, 0}}
                                                             : std::vector<TPointF>{{5, -5}, {5, 0}, {5, 5}};
            std::set<std::pair<double, double>> want;
            for (TPointF p : expected)
                want.insert({roundTo2(p.x + shift.x) + 0.0, roundTo2(p.y + shift.y) + 0.0});
            EXPECT_EQ(points[static_cast<size_t>(i)], want);
        }
    };

    TIntersections list;
    // recomputeAll over the eight lines and three crossing lines sets the count and points the
    // later updates must reproduce.
    list.recomputeAll(doc);
    {
        SCOPED_TRACE("recomputed");
        EXPECT_EQ(list.Count(), kRecords);
        expectPoints(list, {0, 0});
    }

    // Drawing the shapes one by one must reach the same count and points as the recomputation.
    TIntersections drawn;
    for (THW_Path* s : shapes)
        drawn.addIntersectionsOf(s, doc);
    {
        SCOPED_TRACE("drawn one by one");
        EXPECT_EQ(drawn.Count(), kRecords);
        expectPoints(drawn, {0, 0});
    }

    // All moved together, as a dragged selection is updated.
    for (THW_Path* s : shapes)
        drawn.removeIntersectionsOf(s);
    // Every moved shape's records were removed before any shape moved. The whole set is then
    // updated in one call and must again keep 28 records, at the shifted points.
    for (THW_Path* s : shapes) {
        s->FData.Translate(1, 2);
        s->FStartPt += TPointF(1, 2);
        s->FEndPt += TPointF(1, 2);
        s->FCenter += TPointF(1, 2);
        s->resetBoundary();
    }
    drawn.addIntersectionsOf(shapes, doc);
    {
        SCOPED_TRACE("moved together");
        EXPECT_EQ(drawn.Count(), kRecords);
        expectPoints(drawn, {1, 2});
    }
}

TEST(DocumentIntersections, ThousandsOfCopiesKeepAFewRecordsEach)
{
    // Before the copies rule, 2,000 copies of a line made two million records.
    constexpr int kCopies = 2000;
    struct Case {
        const char* name;
        Build build;
        int recordsPerCopy;  // with the first copy
    };
    const Case cases[] = {
        {"lines", line({10, 10}, {40, 10}), 2},
        {"dots", dot({25, 10}, 0.5f), 1},
        {"curves", bezier({0, 0}, {0, 10}, {10, 10}, {10, 0}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TShapeList doc;
        std::vector<THW_Path*> shapes;
        for (int i = 0; i < kCopies; ++i)
            shapes.push_back(doc[doc.add(make(c.build, i + 1), 0)]);
        TIntersections list;
        list.recomputeAll(doc);
        // Each later copy meets only the first, so the count grows linearly: 1999 * 2 = 3998
        // records for the lines and 1999 for the dots.
        EXPECT_EQ(list.Count(), (kCopies - 1) * c.recordsPerCopy);
        TIntersections moved;
        // moved starts empty and receives the whole set in one call, as a dragged selection does.
        moved.addIntersectionsOf(shapes, doc);
        EXPECT_EQ(moved.Count(), (kCopies - 1) * c.recordsPerCopy);
    }
}

// For seeds 21 and 22: 200 random shapes, then 70 copies inserted anywhere in the order.
TEST(IntersectionIndex, CopiesFollowTheAllPairsLoop)
{
    for (unsigned seed : {21u, 22u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomDocument gen(seed);
        TShapeList doc;
        RandomDocument::setUpLayers(doc);
        for (int i = 0; i < 200; ++i) {
            const int layer = gen.layer();
            doc.add(gen.shape(doc, i + 1), layer);
        }
        // Copies of a quarter of the shapes, some twice, anywhere in the drawing order: before
        // and after their originals.
        for (int i = 0; i < 70; ++i) {
            const THW_Path& original = *doc[gen.below(doc.Count())];
            auto copy = original.createCopy();
            // Copies get ids from 1000, apart from the originals' ids 1 to 200.
            copy->updateId(1000 + i);
            doc.insert(gen.below(doc.Count() + 1), std::move(copy));
        }

        TIntersections indexed;
        TIntersections reference;
        indexed.recomputeAll(doc);
        referenceRecompute(reference, doc);
        expectSameRecords(indexed, reference, doc);

        // Every shape still has every point it meets something at: with the first copy of the
        // other shape instead of with each copy, the same point or one within the 0.1 that
        // makes a touch (the record of a pair lies on its earlier shape).
        TIntersections everyPair;
        // The same loop without the copies rule, used to compare counts and points.
        referenceRecompute(everyPair, doc, false);
        // The rule must keep strictly fewer records than every pair gives.
        EXPECT_LT(indexed.Count(), everyPair.Count());
        const auto kept = pointsByShape(indexed, doc);
        const auto all = pointsByShape(everyPair, doc);
        const auto covered = [](const std::set<std::pair<double, double>>& by, std::pair<double, double> p) {
            return std::any_of(by.begin(), by.end(), [p](const auto& q) {
                // The extra 1e-6 keeps a point lying exactly 0.1 away, after rounding, covered.
                return std::hypot(q.first - p.first, q.second - p.second) <= 0.1 + 1e-6;
            });
        };
        // Checked both ways: no point lost, and none gained that the full loop lacks.
        for (size_t i = 0; i < all.size(); ++i) {
            for (const auto& p : all[i])
                EXPECT_TRUE(covered(kept[i], p)) << "shape " << i << " lost " << p.first << "," << p.second;
            for (const auto& p : kept[i])
                EXPECT_TRUE(covered(all[i], p)) << "shape " << i << " gained " << p.first << "," << p.second;
        }

        // Shape by shape in drawing order, and all at once as a moved selection is.
        TIntersections oneByOne;
        TIntersections walked;
        TIntersections together;
        std::vector<THW_Path*> everyShape;
        for (int i = 0; i < doc.Count(); ++i) {
            oneByOne.addIntersectionsOf(doc[i], doc);
            referenceUpdate(walked, doc[i], doc);
            everyShape.push_back(doc[i]);
        }
        // The single call for every shape must match the update made one shape at a time.
        together.addIntersectionsOf(everyShape, doc);
        // The indexed update in drawing order must match the walk over all shapes.
        expectSameRecords(oneByOne, walked, doc);
        expectSameRecords(together, oneByOne, doc);
    }
}

}  // namespace
}  // namespace hw
