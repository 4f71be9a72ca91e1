/*
 * Checks TVertexNetwork and calcPathLen, which find and measure routes between two points over
 * lines, arcs and Bézier curves that meet at their ends or at recorded crossings. Drawing gathers
 * named shapes and recomputes their intersections before each network is built from them. Fixed
 * cases check route shapes, which are read from the goal back to the start, along with lengths,
 * connection points, drawn joints, sampled points and rebuilding. A randomised test then compares
 * every vertex, joint and distance with plain::Network, a slow direct reading of the same
 * algorithm, and compares the goal distance with exact Dijkstra distances over the network's own
 * joints.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <queue>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"
#include "stitching/path_connection.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::describe;

// Every shape in Drawing is added to this one layer.
constexpr int kLayer = -1;

// Projects p onto segment ab, with t clamped to [0,1] so that points beyond an end are measured to
// that end. A zero-length segment gives t = 0, which is the distance to a. For example, p = (5,3)
// with a = (0,0) and b = (10,0) gives t = 0.5 and a distance of 3.
double segmentDistance(TPointF p, TPointF a, TPointF b)
{
    const double dx = double(b.x) - a.x;
    const double dy = double(b.y) - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Distance from p to the stored outline of s.
double distanceToOutline(const std::vector<TRectF>& outline, TPointF p)
{
    // Each TRectF of the outline is read as a segment from its top left to its bottom right, and
    // the nearest one wins. An empty outline gives infinity, which fails any bound it is checked
    // against.
    double best = std::numeric_limits<double>::infinity();
    for (const TRectF& r : outline)
        best = std::min(best, segmentDistance(p, r.topLeft(), r.bottomRight()));
    return best;
}

double distanceToOutline(const THW_Path& s, TPointF p)
{
    // Reads the shape's outline pieces with getIntervals(false), the same call the route checks
    // use.
    return distanceToOutline(s.getIntervals(false), p);
}

double polylineLength(const std::vector<TPointF>& pts)
{
    // Sums the straight steps between neighbouring points. An outline with fewer than two points
    // has length 0.
    double total = 0;
    for (size_t i = 1; i < pts.size(); ++i)
        total += std::hypot(double(pts[i].x) - pts[i - 1].x, double(pts[i].y) - pts[i - 1].y);
    return total;
}

// A document under construction: named shapes, intersections recomputed on demand.
struct Drawing {
    TShapeList shapes;
    TIntersections intersections;
    std::map<std::string, THW_Path*> named;

    // The shape list takes ownership, and the raw pointer kept under the name stays valid while
    // the Drawing lives. Reusing a name would rebind the name but keep both shapes in the list.
    THW_Path* add(const std::string& name, std::unique_ptr<THW_Path> s)
    {
        THW_Path* raw = s.get();
        shapes.add(std::move(s), kLayer);
        named[name] = raw;
        return raw;
    }
    THW_Path* line(const std::string& name, TPointF a, TPointF b) { return add(name, test::line(a, b)); }
    THW_Path* bezier(const std::string& name, TPointF a, TPointF c1, TPointF c2, TPointF b)
    {
        return add(name, test::bezier(a, c1, c2, b));
    }
    // Circular arc about `centre` from `start` through `sweep` degrees.
    THW_Path* arc(const std::string& name, TPointF centre, TPointF start, float sweep)
    {
        return add(name, test::arc(centre, start, sweep));
    }
    THW_Path* circle(const std::string& name, TPointF centre, float diameter)
    {
        return add(name, test::circle(centre, diameter));
    }
    THW_Path* dot(const std::string& name, TPointF centre) { return add(name, test::dot(centre, 1)); }
    // Must be called after the last shape is added and before a network is built, because networks
    // read the intersections as they stand.
    void recompute() { intersections.recomputeAll(shapes); }

    // Throws for a name that was never added.
    double total(const std::string& name) const { return named.at(name)->calcTotalLength(); }
    // A linear search over the names. Shapes made elsewhere, such as drawn joint pieces, come back
    // as "?".
    std::string nameOf(const THW_Path* s) const
    {
        for (const auto& [name, shape] : named)
            if (shape == s)
                return name;
        return "?";
    }
    std::vector<std::string> names(const std::vector<THW_Path*>& list) const
    {
        std::vector<std::string> out;
        for (const THW_Path* s : list)
            out.push_back(nameOf(s));
        return out;
    }
    // Matches the two shapes in either order and returns the first crossing found. When there is
    // none it fails the test and returns a default point, so later checks run against (0,0).
    TPointF crossingOf(const std::string& a, const std::string& b) const
    {
        for (const auto& ict : intersections) {
            const bool match = (ict->FPath1 == named.at(a) && ict->FPath2 == named.at(b)) ||
                               (ict->FPath1 == named.at(b) && ict->FPath2 == named.at(a));
            if (match)
                return ict->FPoint;
        }
        ADD_FAILURE() << "no crossing between " << a << " and " << b;
        return {};
    }
};

// ---------------------------------------------------------------------------------------------
// Routes over lines and the cases without one

TEST(VertexNetwork, FindsNoRouteWhereThereIsNone)
{
    // One drawing serves every case, and each case builds its own network so that no state carries
    // over.
    Drawing d;
    d.line("a", {0, 0}, {10, 0});
    d.line("b", {10, 0}, {10, 10});
    d.circle("circle", {100, 100}, 20);
    d.dot("dot", {50, 50});
    d.line("far", {60, 0}, {70, 0});
    d.recompute();

    struct Case {
        const char* name;
        TPointF from, to;
    };
    // Each case fails for a different reason: equal points, no shape at an end, a shape that is
    // not connected, a shape kind that does not count, or a point that is not usable.
    const Case cases[] = {
        {"start equals goal", {10, 0}, {10, 0}},
        {"start equals goal after rounding", {10.001f, 0}, {10.004f, 0.002f}},
        {"goal on no shape", {0, 0}, {5, 5}},
        {"goal in the middle of a shape without a crossing", {0, 0}, {10, 5}},
        {"goal on a shape that is not connected", {0, 0}, {70, 0}},
        {"start on no shape", {5, 5}, {10, 10}},
        // A circle's stored end points are its centre and a corner of its box, not on it.
        {"circle centre to box corner", {100, 100}, {110, 110}},
        {"dot centre", {50, 50}, {0, 0}},
        {"start not a number", {std::numeric_limits<float>::quiet_NaN(), 0}, {10, 0}},
        {"goal out of all reach", {0, 0}, {3e30f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TVertexNetwork net(d.shapes, d.intersections);
        // A failed connect must leave no goal and no distances, so callers can rely on FEndVertex
        // being null after false.
        EXPECT_FALSE(net.dpConnect(c.from, c.to));
        EXPECT_EQ(net.FEndVertex, nullptr);
        for (const auto& v : net)
            EXPECT_EQ(v->FMinDistJoint, nullptr) << "no distances are computed";
    }
}

TEST(VertexNetwork, RoutesAlongLines)
{
    struct Case {
        const char* name;
        std::vector<std::pair<TPointF, TPointF>> lines;  // named l0, l1, ... in this order
        TPointF from, to;
        std::vector<std::string> route;  // shapes from the goal back to the start
        double length;
    };
    // Lengths are summed from the pieces walked. For the T junction, the first leg from (0,10) to
    // (10,0) is the square root of 200, about 14.1421, then 20 up l1 and 20 along l2 to (30,20),
    // or 10 to (0,20) the other way.
    const Case cases[] = {
        {"two lines end to end", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}}, {0, 0}, {10, 5}, {"l1", "l0"}, 15},
        {"two lines end to end, second drawn backwards",
         {{{0, 0}, {10, 0}}, {{10, 5}, {10, 0}}}, {0, 0}, {10, 5}, {"l1", "l0"}, 15},
        {"two lines end to end, from the other free end",
         {{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}}, {10, 5}, {0, 0}, {"l0", "l1"}, 15},
        // The second joint starts where the route stands, not at the line's own start.
        {"ends meeting within the tolerance", {{{0, 0}, {10, 0}}, {{10.015f, 0}, {10, 5}}}, {0, 0}, {10, 5},
         {"l1", "l0"}, 15},
        // A crossing recorded at the goal ends the joint there instead of at the line's end.
        {"goal at a crossing in the middle of a line", {{{0, 0}, {20, 0}}, {{10, -5}, {10, 5}}}, {0, 0}, {10, 0},
         {"l0"}, 10},
        {"start at a crossing", {{{0, 0}, {20, 0}}, {{10, -5}, {10, 5}}}, {10, 0}, {10, 5}, {"l1"}, 5},
        // A line ending on the middle of another turns there onto either half.
        {"T junction", {{{0, 10}, {10, 0}}, {{10, 0}, {10, 20}}, {{0, 20}, {30, 20}}}, {0, 10}, {30, 20},
         {"l2", "l1", "l0"}, 14.1421 + 20 + 20},
        {"T junction, other half", {{{0, 10}, {10, 0}}, {{10, 0}, {10, 20}}, {{0, 20}, {30, 20}}}, {0, 10},
         {0, 20}, {"l2", "l1", "l0"}, 14.1421 + 20 + 10},
        // Both ways round the square are 20 long; the first relaxation in queue order stays.
        {"square, first way relaxed first", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}},
                                              {{0, 10}, {0, 0}}},
         {0, 0}, {10, 10}, {"l1", "l0"}, 20},
        {"square listed from the other side", {{{0, 10}, {0, 0}}, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}},
                                               {{10, 10}, {0, 10}}},
         {0, 0}, {10, 10}, {"l3", "l0"}, 20},
        {"square, way round unequal", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}},
                                       {{0, 10}, {0, 0}}},
         {0, 0}, {10, 0}, {"l0"}, 10},
        {"square, closing line the short way", {{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}},
                                                {{0, 10}, {0, 0}}},
         {0, 0}, {0, 10}, {"l3"}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        for (size_t i = 0; i < c.lines.size(); ++i)
            d.line("l" + std::to_string(i), c.lines[i].first, c.lines[i].second);
        d.recompute();
        TVertexNetwork net(d.shapes, d.intersections);
        // The goal and start vertices must be the ones GetVertex finds at the query points. The
        // start keeps no incoming joint because it is never relaxed.
        ASSERT_TRUE(net.dpConnect(c.from, c.to));
        ASSERT_NE(net.FEndVertex, nullptr);
        EXPECT_EQ(net.FEndVertex, net.GetVertex(c.to));
        EXPECT_EQ(net.FStartVertex, net.GetVertex(c.from));
        EXPECT_EQ(d.names(net.getActualPathList(net.FEndVertex)), c.route);
        EXPECT_NEAR(net.FEndVertex->FMinDist, c.length, 0.01);
        EXPECT_EQ(net.FStartVertex->FMinDistJoint, nullptr);
    }
}

TEST(VertexNetwork, JointAtACrossingGoalEndsAtTheGoal)
{
    Drawing d;
    d.line("outline", {0, 0}, {20, 0});
    d.line("cross", {10, -5}, {10, 5});
    d.recompute();
    TVertexNetwork net(d.shapes, d.intersections);
    ASSERT_TRUE(net.dpConnect({0, 0}, {10, 0}));
    // routeJoints lists the joints walked. Here the single joint stops at the crossing (10,0)
    // instead of at the line's end (20,0), so its length is 10, not 20.
    const std::vector<TJointInfo*> route = net.routeJoints(net.FEndVertex);
    ASSERT_EQ(route.size(), 1u);
    EXPECT_TRUE(roundEqual(route[0]->FPoints[0].FPoint, {0, 0}));
    EXPECT_TRUE(roundEqual(route[0]->FPoints[1].FPoint, {10, 0}));
    EXPECT_FLOAT_EQ(route[0]->FLength, 10);
}

TEST(VertexNetwork, ConnectionPointsFollowTheShapesAtAPoint)
{
    Drawing d;
    d.line("a", {0, 0}, {10, 0});
    d.line("b", {10, 0}, {10, 10});        // meets a end to end
    d.line("c", {0, 10}, {20, 10});        // b ends on its middle
    d.line("d", {15, 5}, {15, 15});        // crosses c
    d.circle("circle", {40, 0}, 10);       // stored end points (40,0) and (45,5)
    d.dot("dot", {60, 0});
    d.line("e", {40, -20}, {40, -10});
    d.recompute();

    struct Expected {
        std::string shape;
        bool start, end, crossing;
    };
    struct Case {
        const char* name;
        TPointF at;
        std::vector<Expected> points;
    };
    // Found points come in a fixed order: shape ends in shape order, then crossings, and points in
    // the middle of a shape only when nothing else was found. Circles and dots give nothing.
    const Case cases[] = {
        // The touching record adds nothing where both shapes end anyway.
        {"shared end of two lines", {10, 0}, {{"a", false, true, false}, {"b", true, false, false}}},
        {"shared end within tolerance", {10.01f, 0.01f}, {{"a", false, true, false}, {"b", true, false, false}}},
        {"line ending on another's middle", {10, 10}, {{"b", false, true, false}, {"b", false, false, true}}},
        {"crossing of two middles", {15, 10}, {{"c", false, false, true}}},
        {"middle of a line", {5, 0}, {{"a", false, false, false}}},
        {"near the middle of a line", {5, 0.05f}, {{"a", false, false, false}}},
        {"circle centre", {40, 0}, {}},
        {"circle box corner", {45, 5}, {}},
        {"dot", {60, 0}, {}},
        {"nowhere", {5, 5}, {}},
    };
    // One network serves all cases, since searchEdgeAndIntersections only reads the shapes and
    // intersections.
    TVertexNetwork net(d.shapes, d.intersections);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<TConnectionPointInfo> found = net.searchEdgeAndIntersections(c.at);
        ASSERT_EQ(found.size(), c.points.size());
        for (size_t i = 0; i < found.size(); ++i) {
            const Expected& e = c.points[i];
            EXPECT_EQ(found[i].FIsStartPt, e.start) << i;
            EXPECT_EQ(found[i].FIsEndPt, e.end) << i;
            EXPECT_EQ(found[i].FIntersection != nullptr, e.crossing) << i;
            // A crossing entry's FPath is not checked, only that it carries the intersection.
            if (!e.crossing) {
                EXPECT_EQ(d.nameOf(found[i].FPath), e.shape) << i;
            }
            // Each found point is reported at the queried point itself, not moved onto the shape's
            // end or the crossing.
            EXPECT_EQ(found[i].FPoint.x, c.at.x);
            EXPECT_EQ(found[i].FPoint.y, c.at.y);
        }
    }
}

TEST(CalcPathLen, MeasuresThePieceBetweenTwoPoints)
{
    Drawing d;
    THW_Path* line = d.line("line", {0, 0}, {30, 40});
    THW_Path* arc = d.arc("arc", {0, 0}, {10, 0}, 180);  // through (0,10) to (-10,0)
    THW_Path* curve = d.bezier("curve", {0, 0}, {0, 20}, {40, 20}, {40, 0});
    // Half the arc's length is the exact value for either half of a 180° arc. Measuring along the
    // outline pieces lands within 0.02 of it.
    const double half = arc->calcTotalLength() / 2;

    struct Case {
        const char* name;
        const THW_Path* shape;
        TPointF from, to;
        double expected;
        double eps;
    };
    const Case cases[] = {
        {"line, whole", line, {0, 0}, {30, 40}, 50, 1e-4},
        {"line, straight even off the line", line, {0, 0}, {50, 0}, 50, 1e-4},
        {"arc, end to end", arc, {10, 0}, {-10, 0}, arc->calcTotalLength(), 1e-4},
        {"arc, end to end reversed", arc, {-10, 0}, {10, 0}, arc->calcTotalLength(), 1e-4},
        {"arc, start to middle", arc, {10, 0}, {0, 10}, half, 0.02},
        {"arc, middle to end", arc, {0, 10}, {-10, 0}, half, 0.02},
        {"arc, end to middle", arc, {-10, 0}, {0, 10}, half, 0.02},
        // Ends within the tolerance count as the ends, whatever their place on the outline.
        {"curve, both ends within tolerance", curve, {0.01f, 0}, {40, 0.01f}, curve->calcTotalLength(), 1e-4},
        // Points the outline never passes count as its total when neither is found.
        {"curve, neither point on it", curve, {100, 100}, {200, 200}, curve->calcTotalLength(), 1e-4},
        {"curve, same point twice", curve, {20, 15}, {20, 15}, curve->calcTotalLength(), 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(calcPathLen(*c.shape, c.from, c.to), c.expected, c.eps);
    }
}

// ---------------------------------------------------------------------------------------------
// Routes along curves

// Lines, arcs and curves meeting end to end, drawn either way, and routes that start, end or
// turn at crossings.
void drawCurvedPattern(Drawing& d, bool reversed)
{
    // Chain: l1 -> a1 -> b1 -> l2.
    if (!reversed) {
        // The chain meets end to end at (20,0), (30,10) and (40,30).
        d.line("l1", {0, 0}, {20, 0});
        d.arc("a1", {20, 10}, {20, 0}, 90);  // to (30,10)
        d.bezier("b1", {30, 10}, {30, 20}, {40, 20}, {40, 30});
        d.line("l2", {40, 30}, {40, 50});
    } else {
        // The backwards drawing swaps every start and end but keeps the same geometry, so every
        // route and length must match the forward one. The arc goes from (30,10) through −90° back
        // to (20,0).
        d.line("l1", {20, 0}, {0, 0});
        d.arc("a1", {20, 10}, {30, 10}, -90);  // to (20,0)
        d.bezier("b1", {40, 30}, {40, 20}, {30, 20}, {30, 10});
        d.line("l2", {40, 50}, {40, 30});
    }
    // An S-curve crossed in its middle by a line.
    d.bezier("s", {100, 0}, {110, -20}, {130, 20}, {140, 0});
    d.line("x", {120, -10}, {120, 10});
    // Arc into a line that ends on the middle of another.
    d.arc("a2", {60, 110}, {60, 100}, 90);  // to (70,110)
    d.line("l5", {70, 110}, {70, 130});
    d.line("l6", {50, 130}, {90, 130});
    // A closed loop: a long curve out and a half circle back, so that the short way runs
    // against the direction the network was built in.
    d.bezier("c1", {0, 200}, {0, 260}, {40, 260}, {40, 200});
    d.arc("c2", {20, 200}, {40, 200}, 180);  // to (0,200)
    // The intersections are computed once, after every shape is added.
    d.recompute();
}

TEST(VertexNetwork, RoutesAlongLinesArcsAndCurves)
{
    struct Case {
        const char* name;
        TPointF from;
        TPointF to;  // NaN x: the crossing of s and x
        std::vector<std::string> route;
        // Each expected length is part plus partOfS times the length of s plus the whole shapes
        // listed. For "start in the middle of a line", 10 of l1 from (10,0) to (20,0) is added to
        // the whole of a1 and b1.
        std::vector<std::string> whole;  // shapes walked end to end
        double part;                     // plus this much of other shapes
        double partOfS;                  // plus this share of s
    };
    // A NaN x marks the crossing of s and x, which is only known after the intersections are
    // recomputed.
    const float kCross = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"chain forwards", {0, 0}, {40, 50}, {"l2", "b1", "a1", "l1"}, {"l1", "a1", "b1", "l2"}, 0, 0},
        {"chain backwards", {40, 50}, {0, 0}, {"l1", "a1", "b1", "l2"}, {"l1", "a1", "b1", "l2"}, 0, 0},
        {"chain from its middle", {30, 10}, {0, 0}, {"l1", "a1"}, {"l1", "a1"}, 0, 0},
        {"start in the middle of a line", {10, 0}, {40, 30}, {"b1", "a1", "l1"}, {"a1", "b1"}, 10, 0},
        {"crossing to a curve's end", {kCross, 0}, {140, 0}, {"s"}, {}, 0, 0.5},
        {"crossing back to a curve's start", {kCross, 0}, {100, 0}, {"s"}, {}, 0, 0.5},
        {"curve's start to the crossing", {100, 0}, {kCross, 0}, {"s"}, {}, 0, 0.5},
        {"line end to the crossing", {120, -10}, {kCross, 0}, {"x"}, {}, 10, 0},
        {"turn at a T junction", {60, 100}, {90, 130}, {"l6", "l5", "a2"}, {"a2", "l5"}, 20, 0},
        {"turn the other way", {60, 100}, {50, 130}, {"l6", "l5", "a2"}, {"a2", "l5"}, 20, 0},
        {"closed loop, the short way", {0, 200}, {40, 200}, {"c2"}, {"c2"}, 0, 0},
        {"closed loop, the short way back", {40, 200}, {0, 200}, {"c2"}, {"c2"}, 0, 0},
    };
    // Every case runs on both drawings, so routes must not depend on which way a shape was drawn.
    for (bool reversed : {false, true}) {
        Drawing d;
        drawCurvedPattern(d, reversed);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? ", drawn backwards" : ""));
            const TPointF crossing = d.crossingOf("s", "x");
            const TPointF from = std::isnan(c.from.x) ? crossing : c.from;
            const TPointF to = std::isnan(c.to.x) ? crossing : c.to;

            TVertexNetwork net(d.shapes, d.intersections);
            ASSERT_TRUE(net.dpConnect(from, to));
            EXPECT_EQ(d.names(net.getActualPathList(net.FEndVertex)), c.route);
            double expected = c.part + c.partOfS * d.total("s");
            for (const std::string& w : c.whole)
                expected += d.total(w);
            EXPECT_NEAR(net.FEndVertex->FMinDist, expected, 0.05);

            const std::vector<TPointF> outline = net.routeOutline(net.FEndVertex);
            // The drawn outline of the route must be as long as the distance the solver found,
            // within 0.02.
            EXPECT_NEAR(polylineLength(outline), net.FEndVertex->FMinDist, 0.02);

            const std::vector<THW_Path*> shapes = net.getActualPathList(net.FEndVertex);
            std::map<const THW_Path*, std::vector<TRectF>> outlines;
            for (const THW_Path* shape : shapes)
                outlines[shape] = shape->getIntervals(false);
            const double length = net.FEndVertex->FMinDist;
            // Samples every 0.5 up to half a step past the end. Each sample must lie within 0.01
            // of the outline of a shape on the route and have a unit direction.
            for (double at = 0; at <= length + 0.5; at += 0.5) {
                const std::optional<RoutePoint> p = net.pointAtDistance(net.FEndVertex, at);
                ASSERT_TRUE(p.has_value());
                ASSERT_NE(p->shape, nullptr);
                ASSERT_EQ(outlines.count(p->shape), 1u);
                EXPECT_LE(distanceToOutline(outlines[p->shape], p->point), 0.01) << "at " << at << " " << describe(p->point);
                EXPECT_NEAR(p->direction.length(), 1, 1e-4);
            }
            const std::optional<RoutePoint> first = net.pointAtDistance(net.FEndVertex, 0);
            const std::optional<RoutePoint> last = net.pointAtDistance(net.FEndVertex, length);
            // The route's first and last points must sit on the query points, with a little more
            // room at the goal end.
            EXPECT_LE(distanceBetween(first->point, from), 0.02) << describe(first->point);
            EXPECT_LE(distanceBetween(last->point, to), 0.03) << describe(last->point);
        }
    }
}

TEST(VertexNetwork, PointAtDistanceWalksTheRouteInOrder)
{
    Drawing d;
    // The backwards drawing makes every shape run against the route, so points and directions must
    // follow the route's order, not the shapes' own.
    drawCurvedPattern(d, true);
    TVertexNetwork net(d.shapes, d.intersections);
    ASSERT_TRUE(net.dpConnect({0, 0}, {40, 50}));
    const double l1 = d.total("l1");
    const double a1 = d.total("a1");

    struct Case {
        double at;
        const char* shape;
        TPointF point;
        TPointF direction;
        float eps;
    };
    // s is cos 45°. Half way round the quarter arc about (20,10) from (20,0) is at 45°, which
    // gives (20 + 10s, 10 − 10s), heading (s, s) toward (30,10).
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {-3, "l1", {0, 0}, {1, 0}, 1e-4f},
        {5, "l1", {5, 0}, {1, 0}, 1e-4f},
        // Half way round the quarter arc about (20,10).
        {l1 + a1 / 2, "a1", {20 + 10 * s, 10 - 10 * s}, {s, s}, 0.01f},
        {1e6, "l2", {40, 50}, {0, 1}, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        const std::optional<RoutePoint> p = net.pointAtDistance(net.FEndVertex, c.at);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(d.nameOf(p->shape), c.shape);
        EXPECT_NEAR(p->point.x, c.point.x, c.eps);
        EXPECT_NEAR(p->point.y, c.point.y, c.eps);
        EXPECT_NEAR(p->direction.x, c.direction.x, 0.02);
        EXPECT_NEAR(p->direction.y, c.direction.y, 0.02);
    }
    // A null vertex gives no point. The start vertex has no route behind it, so any distance gives
    // its own point.
    EXPECT_FALSE(net.pointAtDistance(nullptr, 1).has_value());
    const std::optional<RoutePoint> atStart = net.pointAtDistance(net.FStartVertex, 5);
    ASSERT_TRUE(atStart.has_value());
    EXPECT_TRUE(roundEqual(atStart->point, {0, 0}));
}

TEST(VertexNetwork, StartInTheMiddleOfAShapeLeadsBothWays)
{
    Drawing d;
    d.line("l", {0, 0}, {10, 0});
    d.arc("a", {0, 0}, {10, 0}, 180);
    d.recompute();
    struct Case {
        TPointF from, to;
        std::vector<std::string> route;
        double length;
    };
    const double half = d.total("a") / 2;
    // From (3,0) the route runs 3 to (0,0) or 7 to (10,0), and from (7,0) the other way round.
    // From the top of the arc, each half is half its length.
    const Case cases[] = {
        {{3, 0}, {0, 0}, {"l"}, 3},
        {{7, 0}, {0, 0}, {"l"}, 7},
        {{7, 0}, {10, 0}, {"l"}, 3},
        {{3, 0}, {10, 0}, {"l"}, 7},
        {{0, 10}, {-10, 0}, {"a"}, half},
        {{0, 10}, {10, 0}, {"a"}, half},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.from) + " to " + describe(c.to));
        TVertexNetwork net(d.shapes, d.intersections);
        ASSERT_TRUE(net.dpConnect(c.from, c.to));
        EXPECT_EQ(d.names(net.getActualPathList(net.FEndVertex)), c.route);
        EXPECT_NEAR(net.FEndVertex->FMinDist, c.length, 0.02);
    }
}

TEST(VertexNetwork, DrawnJointsFollowTheOutline)
{
    Drawing d;
    drawCurvedPattern(d, false);
    const TPointF crossing = d.crossingOf("s", "x");
    TVertexNetwork net(d.shapes, d.intersections);
    ASSERT_TRUE(net.dpConnect(crossing, {140, 0}));
    const std::vector<TJointInfo*> route = net.routeJoints(net.FEndVertex);
    // The route from the crossing to (140,0) is one joint covering half of s.
    ASSERT_EQ(route.size(), 1u);

    // A piece of a curve is drawn along the curve, not as the chord between its ends.
    const std::unique_ptr<THW_Path> piece = route[0]->getActualPath();
    ASSERT_NE(piece, nullptr);
    std::vector<TPointF> pts;
    for (const TPathPoint& p : piece->FData.points()) {
        pts.push_back(p.Point);
        EXPECT_LE(distanceToOutline(*d.named.at("s"), p.Point), 0.01) << describe(p.Point);
    }
    EXPECT_NEAR(polylineLength(pts), route[0]->FLength, 0.02);
    // The piece is longer than the chord by more than 1, so it cannot be the straight line between
    // its ends.
    EXPECT_GT(polylineLength(pts), distanceBetween(crossing, {140, 0}) + 1);
    EXPECT_EQ(piece->FShapeType, TShapeKind::Bezier);

    // A joint walked end to end keeps the shape's whole outline.
    TVertexNetwork chain(d.shapes, d.intersections);
    ASSERT_TRUE(chain.dpConnect({0, 0}, {40, 50}));
    // On the chain, every joint covers its shape end to end, so its drawn path must keep the
    // shape's data unchanged.
    for (const TJointInfo* j : chain.routeJoints(chain.FEndVertex)) {
        const std::unique_ptr<THW_Path> whole = j->getActualPath();
        EXPECT_EQ(whole->FData, j->FPath->FData) << d.nameOf(j->FPath);
    }
}

TEST(VertexNetwork, JointsOfNoLengthDoNotHoldTheSolver)
{
    // Curves whose outline was lost (a damaged file) still join their end points, with no
    // length; a ring of them once kept handing the same vertices round for ever.
    Drawing d;
    // Each hollow shape is a Bézier with ends but only a MoveTo in its data, so its joints have
    // length 0.
    const auto hollow = [&d](const std::string& name, TPointF a, TPointF b) {
        auto s = test::newShape();
        s->FShapeType = TShapeKind::Bezier;
        s->FStartPt = a;
        s->FEndPt = b;
        s->FData.MoveTo(a);
        d.add(name, std::move(s));
    };
    // sa leads into a ring ab, bc, ca, and the tail leaves the ring at (15,5). Since the ring adds
    // no length, the distance is the tail's 15 and the route goes through ca, not through ab and
    // bc.
    hollow("sa", {0, 0}, {10, 0});
    hollow("ab", {10, 0}, {20, 0});
    hollow("bc", {20, 0}, {15, 5});
    hollow("ca", {15, 5}, {10, 0});
    d.line("tail", {15, 5}, {15, 20});
    d.recompute();
    TVertexNetwork net(d.shapes, d.intersections);
    ASSERT_TRUE(net.dpConnect({0, 0}, {15, 20}));
    EXPECT_NEAR(net.FEndVertex->FMinDist, 15, 1e-4);
    EXPECT_EQ(d.names(net.getActualPathList(net.FEndVertex)), (std::vector<std::string>{"tail", "ca", "sa"}));
}

TEST(VertexNetwork, RebuildingStartsAfresh)
{
    Drawing d;
    d.line("a", {0, 0}, {10, 0});
    d.line("b", {10, 0}, {20, 0});
    d.recompute();
    TVertexNetwork net(d.shapes, d.intersections);
    // Connecting (0,0) to (20,0) over two lines gives three vertices.
    ASSERT_TRUE(net.dpConnect({0, 0}, {20, 0}));
    EXPECT_EQ(net.Count(), 3);
    // A second connect must start afresh: from (10,0) the distance is 10, and the queue is empty
    // once it finishes.
    ASSERT_TRUE(net.dpConnect({10, 0}, {0, 0}));
    EXPECT_NEAR(net.FEndVertex->FMinDist, 10, 1e-4);
    EXPECT_EQ(net.FVertexQueue.size(), 0u);
    // Equal points fail and leave the network empty. clearAll afterwards leaves no vertex to find.
    EXPECT_FALSE(net.dpConnect({0, 0}, {0, 0}));
    EXPECT_EQ(net.Count(), 0);
    EXPECT_TRUE(net.FJoints.empty());
    net.clearAll();
    EXPECT_EQ(net.GetVertex({0, 0}), nullptr);
}

// ---------------------------------------------------------------------------------------------
// The indexed network against a plain reading of the algorithm

namespace plain {

// Within the connection tolerance, with the bound itself included.
bool isNear(TPointF a, TPointF b)
{
    return distanceBetween(a, b) <= kConnectionTolerance;
}

// Only lines, Béziers and arcs carry routes, so circles and dots never give joints.
bool isCarrier(const THW_Path* s)
{
    return s != nullptr && (s->FShapeType == TShapeKind::Line || s->FShapeType == TShapeKind::Bezier || s->FShapeType == TShapeKind::Arc);
}

// One walkable piece of a path between p0 and p1, with its length from calcPathLen.
struct Joint {
    THW_Path* path;
    float length;
    TPointF p0, p1;
};

// minDist 0 means not yet reached, and it is also the start's value. joint and from are −1 until
// the vertex is relaxed, and joints holds joint indices in the order they were added.
struct Vertex {
    TPointF point;
    std::vector<int> joints;
    float minDist = 0;
    int joint = -1;
    int from = -1;
};

// Linear scans everywhere, recursion, and the queue searched before every append.
class Network {
public:
    Network(const TShapeList& shapes, const TIntersections& intersections)
        : shapes_(shapes), intersections_(intersections)
    {
    }

    // Runs in three steps. Joints are discovered by recursion from rp1, then each joint is
    // attached to the vertices at both its ends, then distances are relaxed from a FIFO queue
    // until it is empty.
    bool connect(TPointF rp1, TPointF rp2)
    {
        // Points that are equal after rounding give no route and no joints.
        if (roundEqual(rp1, rp2))
            return false;
        rp1_ = rp1;
        addJoints(rp1, rp2);
        // addJoints attached each joint only to the vertex it started from. This adds it to its
        // far vertex, and the find keeps the start from listing it twice.
        for (int k = 0; k < static_cast<int>(joints.size()); ++k) {
            for (TPointF end : {joints[k].p0, joints[k].p1}) {
                std::vector<int>& list = vertices[static_cast<size_t>(vertexAt(end))].joints;
                if (std::find(list.begin(), list.end(), k) == list.end())
                    list.push_back(k);
            }
        }
        // The goal must be one of the vertices found from the start. Otherwise connect fails,
        // though the joints stay built.
        const int goal = vertexAt(rp2);
        if (goal < 0)
            return false;
        const int start = vertexAt(rp1);
        // enqueue skips every joint that leads back to rp1, so the start never appears as A and
        // keeps its minDist of 0.
        enqueue(start, -1);
        while (!queue_.empty()) {
            const auto [ai, k] = queue_.front();
            queue_.pop_front();
            const Joint& j = joints[static_cast<size_t>(k)];
            Vertex& A = vertices[static_cast<size_t>(ai)];
            const int bi = vertexAt(opponent(j, A.point));
            Vertex& B = vertices[static_cast<size_t>(bi)];
            // A is the vertex reached through joint k and B the one it came from. A first visit
            // copies B's distance plus the length. Later updates go whichever way is shorter after
            // rounding to two decimals, so equal lengths keep the earlier choice.
            const double a = roundTo2(double(A.minDist) + j.length);
            const double b = roundTo2(double(B.minDist) + j.length);
            if (A.minDist == 0) {
                A.minDist = B.minDist + j.length;
                A.joint = k;
                A.from = bi;
                enqueue(ai, k);
            } else if (roundTo2(A.minDist) > b) {
                A.minDist = static_cast<float>(b);
                A.joint = k;
                A.from = bi;
                enqueue(ai, k);
            } else if (roundTo2(B.minDist) > a) {
                B.minDist = static_cast<float>(a);
                B.joint = k;
                B.from = ai;
                enqueue(bi, k);
            }
        }
        return true;
    }

    // Returns the first vertex whose point matches p after rounding, or −1.
    int vertexAt(TPointF p) const
    {
        for (size_t i = 0; i < vertices.size(); ++i)
            if (roundEqual(vertices[i].point, p))
                return static_cast<int>(i);
        return -1;
    }

    std::vector<Vertex> vertices;
    std::vector<Joint> joints;

private:
    // Mirrors TConnectionPointInfo: which path, whether p is at its start or end, and the
    // crossing, if any.
    struct Cp {
        THW_Path* path;
        bool start, end;
        TIntersection* crossing;
        TPointF point;
    };

    // Returns p1 when p matches p0, and p0 otherwise.
    static TPointF opponent(const Joint& j, TPointF p) { return roundEqual(p, j.p0) ? j.p1 : j.p0; }
    // Compares ends by tolerance, not by rounding, so ends that are close together match a joint
    // already built.
    static bool touches(const Joint& j, THW_Path* s, TPointF p)
    {
        return j.path == s && (isNear(j.p0, p) || isNear(j.p1, p));
    }
    static bool hasEnd(const Joint& j, TPointF p) { return roundEqual(j.p0, p) || roundEqual(j.p1, p); }

    // Shape ends come first in shape order, with the start checked before the end. Crossings
    // follow, except where both paths end at p. Only when nothing was found do carriers passing
    // within 0.1 of p count as points in the middle.
    std::vector<Cp> connectionPoints(TPointF p) const
    {
        std::vector<Cp> found;
        for (int i = 0; i < shapes_.Count(); ++i) {
            THW_Path* s = shapes_[i];
            if (!isCarrier(s))
                continue;
            if (isNear(s->FStartPt, p))
                found.push_back({s, true, false, nullptr, p});
            else if (isNear(s->FEndPt, p))
                found.push_back({s, false, true, nullptr, p});
        }
        const auto atEnd = [p](const THW_Path* s) { return s && (isNear(s->FStartPt, p) || isNear(s->FEndPt, p)); };
        for (const auto& ict : intersections_) {
            if (roundEqual(ict->FPoint, p) && !(atEnd(ict->FPath1) && atEnd(ict->FPath2)))
                found.push_back({ict->FPath1, false, false, ict.get(), p});
        }
        if (found.empty()) {
            for (int i = 0; i < shapes_.Count(); ++i) {
                int idx = -1;
                if (isCarrier(shapes_[i]) && shapes_[i]->isOnPath(p, idx, 0.1f))
                    found.push_back({shapes_[i], false, false, nullptr, p});
            }
        }
        return found;
    }

    // True when s has a crossing at the goal that is not at the joint's own start. The joint is
    // then cut short at the goal.
    bool intersectionGoal(const THW_Path* s, TPointF goal, TPointF from) const
    {
        for (const auto& ict : intersections_) {
            if ((ict->FPath1 == s || ict->FPath2 == s) && isNear(ict->FPoint, goal) && !isNear(ict->FPoint, from))
                return true;
        }
        return false;
    }

    // Adds a vertex at p rounded to two decimals if there is none, then builds joints toward the
    // ends of each shape at p. At a crossing both shapes lead to both ends, a shape's start leads
    // to its end and its end to its start, and a middle point leads both ways.
    void addJoints(TPointF p, TPointF goal)
    {
        int vi = vertexAt(p);
        if (vi < 0) {
            Vertex v;
            v.point = {static_cast<float>(roundTo2(p.x)), static_cast<float>(roundTo2(p.y))};
            vertices.push_back(v);
            vi = static_cast<int>(vertices.size()) - 1;
        }
        for (const Cp& c : connectionPoints(p)) {
            if (c.crossing) {
                for (THW_Path* s : {c.crossing->FPath1, c.crossing->FPath2}) {
                    if (isCarrier(s)) {
                        addJoint(vi, c, s, s->FStartPt, goal);
                        addJoint(vi, c, s, s->FEndPt, goal);
                    }
                }
            } else if (c.start) {
                addJoint(vi, c, c.path, c.path->FEndPt, goal);
            } else if (c.end) {
                addJoint(vi, c, c.path, c.path->FStartPt, goal);
            } else {
                // The farther end goes first. From (3,0) on a line from (0,0) to (10,0), the joint
                // to (10,0) is built before the one to (0,0).
                const bool startFarther =
                    distanceBetween(p, c.path->FStartPt) > distanceBetween(p, c.path->FEndPt);
                addJoint(vi, c, c.path, startFarther ? c.path->FStartPt : c.path->FEndPt, goal);
                addJoint(vi, c, c.path, startFarther ? c.path->FEndPt : c.path->FStartPt, goal);
            }
        }
    }

    // A joint already built on the same path between ends near c.point and to ends the recursion
    // here, which stops loops from recursing for ever. The new joint is attached to its start
    // vertex only, and the recursion creates the far vertex.
    void addJoint(int vi, const Cp& c, THW_Path* s, TPointF to, TPointF goal)
    {
        if (intersectionGoal(s, goal, c.point))
            to = goal;
        for (const Joint& j : joints)
            if (touches(j, s, c.point) && touches(j, s, to))
                return;
        joints.push_back({s, calcPathLen(*s, c.point, to), c.point, to});
        vertices[static_cast<size_t>(vi)].joints.push_back(static_cast<int>(joints.size()) - 1);
        addJoints(to, goal);
    }

    // Queues the far vertex of each of the vertex's joints. It skips the joint just walked, joints
    // leading back to the start, joints with both ends equal to the walked one's ends, and pairs
    // already waiting.
    void enqueue(int vi, int leftOut)
    {
        const Vertex v = vertices[static_cast<size_t>(vi)];
        for (int k : v.joints) {
            if (k == leftOut)
                continue;
            const Joint& j = joints[static_cast<size_t>(k)];
            const TPointF far = opponent(j, v.point);
            if (roundEqual(far, rp1_))
                continue;
            if (leftOut >= 0) {
                const Joint& l = joints[static_cast<size_t>(leftOut)];
                if (hasEnd(j, l.p0) && hasEnd(j, l.p1))
                    continue;
            }
            const std::pair<int, int> pair{vertexAt(far), k};
            if (std::find(queue_.begin(), queue_.end(), pair) == queue_.end())
                queue_.push_back(pair);
        }
    }

    const TShapeList& shapes_;
    const TIntersections& intersections_;
    TPointF rp1_;
    // Pairs of the vertex to relax and the joint it is reached through.
    std::deque<std::pair<int, int>> queue_;
};

}  // namespace plain

// Shapes between the points of a coarse lattice, so that many ways have equal lengths, drawn
// either way round, with long lines across them for crossings and T junctions.
void drawRandomPattern(Drawing& d, std::mt19937& rng)
{
    // A 5 by 5 lattice with step 10 covers coordinates 0 to 40. A step out of the lattice can put
    // b outside it, at −10 or 50.
    const int n = 5;
    const float step = 10;
    std::vector<TPointF> lattice;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            lattice.push_back({i * step, j * step});
    std::uniform_int_distribution<int> pick(0, n * n - 1);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> coin(0, 1);
    std::uniform_real_distribution<float> wiggle(-8, 8);
    // Each pattern has between 6 and 28 shapes.
    const int count = std::uniform_int_distribution<int>(6, 28)(rng);
    for (int k = 0; k < count; ++k) {
        const std::string name = "s" + std::to_string(k);
        const TPointF a = lattice[static_cast<size_t>(pick(rng))];
        const int dir = std::uniform_int_distribution<int>(0, 3)(rng);
        const TPointF offsets[] = {{step, 0}, {0, step}, {-step, 0}, {0, -step}};
        const TPointF b = a + offsets[dir];
        // Of the ten kinds, four are a single step drawn either way, two a long line, two a
        // quarter arc and two a Bézier. So equal lengths often meet on the lattice.
        const int what = kind(rng);
        if (what < 4) {
            if (coin(rng))
                d.line(name, a, b);
            else
                d.line(name, b, a);
        } else if (what < 6) {
            // Any two lattice points: long lines cross others and end on their middles.
            const TPointF c = lattice[static_cast<size_t>(pick(rng))];
            // A long line would have no length, so no shape is drawn and the pattern has one shape
            // fewer.
            if (roundEqual(a, c))
                continue;
            d.line(name, a, c);
        } else if (what < 8) {
            // Quarter arc about a lattice point between two of its neighbours.
            const float sweep = coin(rng) ? 90.f : -90.f;
            // The arc's centre is a and it starts at b, a lattice neighbour of a, turning a
            // quarter either way.
            d.arc(name, a, b, sweep);
        } else {
            // Control points stray up to 8 from the ends, so curves bend but mostly stay near
            // their step.
            const TPointF c1 = a + TPointF(wiggle(rng), wiggle(rng));
            const TPointF c2 = b + TPointF(wiggle(rng), wiggle(rng));
            if (coin(rng))
                d.bezier(name, a, c1, c2, b);
            else
                d.bezier(name, b, c2, c1, a);
        }
    }
    d.recompute();
}

// Exact shortest distances over the network's joints, to check the route is the shortest.
std::vector<double> exactDistances(const TVertexNetwork& net)
{
    // Vertices are numbered by their place in the network. Dijkstra with stale heap entries
    // skipped then gives every distance over FJoints, and vertices that cannot be reached stay
    // infinite.
    std::map<const TRouteVertex*, size_t> index;
    for (int i = 0; i < net.Count(); ++i)
        index[net[i]] = static_cast<size_t>(i);
    std::vector<double> dist(static_cast<size_t>(net.Count()), std::numeric_limits<double>::infinity());
    using Item = std::pair<double, size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> heap;
    dist[index[net.FStartVertex]] = 0;
    heap.push({0, index[net.FStartVertex]});
    while (!heap.empty()) {
        const auto [du, u] = heap.top();
        heap.pop();
        if (du > dist[u])
            continue;
        for (const TJointInfo* j : net[static_cast<int>(u)]->FJoints) {
            // A joint's far end is whichever of its two vertices is not u.
            const TRouteVertex* other = j->vertexAt(0) == net[static_cast<int>(u)] ? j->vertexAt(1) : j->vertexAt(0);
            const size_t w = index[other];
            if (du + j->FLength < dist[w]) {
                dist[w] = du + j->FLength;
                heap.push({dist[w], w});
            }
        }
    }
    return dist;
}

TEST(VertexNetwork, MatchesAPlainReadingOfTheAlgorithmOnRandomPatterns)
{
    // A fixed seed makes every pattern and query repeat from run to run.
    std::mt19937 rng(20240611);
    int routed = 0;
    int tiesSeen = 0;
    for (int trial = 0; trial < 150; ++trial) {
        Drawing d;
        drawRandomPattern(d, rng);
        // Shape ends and crossings, where routes start and end.
        std::vector<TPointF> places;
        for (const auto& s : d.shapes) {
            places.push_back(s->FStartPt);
            places.push_back(s->FEndPt);
        }
        for (const auto& ict : d.intersections)
            places.push_back(ict->FPoint);
        // This extra place falls on no shape or in a shape's middle, which tests the cases with no
        // route and the starts in the middle.
        places.push_back({12.5f, 3});  // on no shape, or in the middle of one
        std::uniform_int_distribution<size_t> pick(0, places.size() - 1);

        for (int query = 0; query < 4; ++query) {
            const TPointF from = places[pick(rng)];
            const TPointF to = places[pick(rng)];
            SCOPED_TRACE("trial " + std::to_string(trial) + " from " + describe(from) + " to " + describe(to));

            TVertexNetwork net(d.shapes, d.intersections);
            plain::Network ref(d.shapes, d.intersections);
            const bool ok = net.dpConnect(from, to);
            const bool refOk = ref.connect(from, to);
            // Both must agree on success, then on the counts and order of joints and vertices,
            // each joint's path, length and ends, and each vertex's joint order.
            ASSERT_EQ(ok, refOk);

            ASSERT_EQ(static_cast<size_t>(net.Count()), ref.vertices.size());
            ASSERT_EQ(net.FJoints.size(), ref.joints.size());
            std::map<const TJointInfo*, int> jointIndex;
            for (size_t k = 0; k < ref.joints.size(); ++k) {
                const TJointInfo& j = *net.FJoints[k];
                jointIndex[&j] = static_cast<int>(k);
                ASSERT_EQ(j.FPath, ref.joints[k].path) << k;
                ASSERT_EQ(j.FLength, ref.joints[k].length) << k;
                ASSERT_TRUE(roundEqual(j.FPoints[0].FPoint, ref.joints[k].p0)) << k;
                ASSERT_TRUE(roundEqual(j.FPoints[1].FPoint, ref.joints[k].p1)) << k;
            }
            std::map<const TRouteVertex*, int> vertexIndex;
            for (int i = 0; i < net.Count(); ++i)
                vertexIndex[net[i]] = i;
            for (int i = 0; i < net.Count(); ++i) {
                const TRouteVertex& v = *net[i];
                const plain::Vertex& r = ref.vertices[static_cast<size_t>(i)];
                ASSERT_TRUE(roundEqual(v.FPoint, r.point)) << i;
                std::vector<int> joints;
                for (const TJointInfo* j : v.FJoints)
                    joints.push_back(jointIndex[j]);
                ASSERT_EQ(joints, r.joints) << "joint order at vertex " << i;
                if (!ok)
                    continue;
                // Distances are compared for exact float equality, along with the joint and vertex
                // each was reached through.
                ASSERT_EQ(v.FMinDist, r.minDist) << i;
                ASSERT_EQ(v.FMinDistJoint ? jointIndex[v.FMinDistJoint] : -1, r.joint) << i;
                ASSERT_EQ(v.FMinDistFromVertex ? vertexIndex[v.FMinDistFromVertex] : -1, r.from) << i;
            }
            if (!ok)
                continue;
            ++routed;

            const std::vector<double> exact = exactDistances(net);
            const double exactToGoal = exact[static_cast<size_t>(vertexIndex[net.FEndVertex])];
            // Each relaxation rounds to two decimals, so the error allowed grows by 0.005 for
            // every vertex.
            EXPECT_NEAR(net.FEndVertex->FMinDist, exactToGoal, 0.005 * net.Count() + 1e-3);
            // A second way of the same length to the goal: the tie rule decided.
            int equalWays = 0;
            for (const TJointInfo* j : net.FEndVertex->FJoints) {
                const TRouteVertex* other = j->vertexAt(0) == net.FEndVertex ? j->vertexAt(1) : j->vertexAt(0);
                const double via = exact[static_cast<size_t>(vertexIndex[other])] + j->FLength;
                if (other != net.FEndVertex && std::fabs(via - exactToGoal) < 1e-3)
                    ++equalWays;
            }
            if (equalWays > 1)
                ++tiesSeen;
        }
    }
    // The patterns must exercise both routes and ties, or the comparison proves little.
    EXPECT_GT(routed, 150);
    EXPECT_GT(tiesSeen, 15);
}

}  // namespace
}  // namespace hw
