/*
 * Tests the corner-joining helpers on lines built with test::line. filletBetween makes an arc of
 * radius r that touches two lines in one corner, and lineCutBackToFillet trims each line back to
 * the arc's tangent point. Other tests cover parallel lines (no fillet), joining two touching
 * collinear lines into one span, and moving Bezier ends onto nearby line ends. The fillet checks
 * do not compare against stored results: they re-derive tangency, setback and sweep with the small
 * geometry helpers below, so any correct arc passes.
 */
#include "model/line_joins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::describe;
using test::expectNear;

// Z part of the 2D cross product. Its sign tells which side of u the vector v lies on, and with a
// unit u its size is the distance of v's tip from the line along u. For example,
// cross({1,0},{0,3}) = 3.
float cross(TPointF u, TPointF v)
{
    return u.x * v.y - u.y * v.x;
}

// Distance from p to the infinite line through a shape's end points.
float distanceToLine(TPointF p, const THW_Path& line)
{
    // Measures to the line extended past both ends, so a point beyond the segment still gets its
    // perpendicular distance.
    return std::fabs(cross(unitVector(line.FStartPt, line.FEndPt), p - line.FStartPt));
}

// Degrees between the directions from `corner` to a and to b.
float angleAt(TPointF corner, TPointF a, TPointF b)
{
    // acos gives 0..pi, so the result is 0..180 degrees and does not tell which way the corner
    // turns.
    return std::acos(cosineBetween(a - corner, b - corner)) * 180 / std::numbers::pi_v<float>;
}

// One fillet scenario: two lines by their end points, the clicked points, the corner and the
// radius.
struct FilletCase {
    const char* name;
    TPointF a0, a1, b0, b1;
    // Where a line not ending at the corner was clicked.
    TPointF clickedA, clickedB;
    TPointF corner;
    float r;
    // Left empty where no centre was worked out by hand; the tangency checks still fix the arc.
    std::optional<TPointF> centre;
};

// gtest calls PrintTo for a parameter in failure messages, so a failing case shows its name.
void PrintTo(const FilletCase& c, std::ostream* os)
{
    *os << c.name;
}

// Right angle: with r 5 the centre sits 5 in from both lines at (35,15). Obtuse: the tangent
// points lie 4·tan(22.5°) ≈ 1.657 from (30,0), so the centre is (28.3431,4). In the crossing
// cases, r 3 puts the centre 3 from both lines on the clicked sides, so clicks at (30,20) and
// (20,30) give (23,23). The last case also runs the second line upward, to show its direction does
// not matter.
const FilletCase kFilletCases[] = {
    {"right angle, lines ending at the corner", {10, 10}, {40, 10}, {40, 10}, {40, 40}, {}, {}, {40, 10}, 5,
     TPointF{35, 15}},
    // 135 degrees: the centre lies r / sin(67.5 degrees) from the corner along the bisector.
    {"obtuse corner", {0, 0}, {30, 0}, {30, 0}, {50, 20}, {}, {}, {30, 0}, 4, TPointF{28.3431f, 4}},
    {"slanted acute corner", {0, 0}, {40, 10}, {40, 10}, {5, 30}, {}, {}, {40, 10}, 3, std::nullopt},
    {"a vertical first line", {20, 0}, {20, 40}, {20, 40}, {50, 10}, {}, {}, {20, 40}, 6, std::nullopt},
    // Lines crossing through the corner: the clicked points tell which of the four corners.
    {"crossing, lower right", {0, 20}, {40, 20}, {20, 0}, {20, 40}, {30, 20}, {20, 30}, {20, 20}, 3, TPointF{23, 23}},
    {"crossing, lower left", {0, 20}, {40, 20}, {20, 0}, {20, 40}, {10, 20}, {20, 30}, {20, 20}, 3, TPointF{17, 23}},
    {"crossing, upper left", {0, 20}, {40, 20}, {20, 0}, {20, 40}, {10, 20}, {20, 10}, {20, 20}, 3, TPointF{17, 17}},
    {"crossing, upper right", {0, 20}, {40, 20}, {20, 40}, {20, 0}, {30, 20}, {20, 10}, {20, 20}, 3, TPointF{23, 17}},
};

// Value-parameterized fixture with no state of its own.
struct FilletBetween : ::testing::TestWithParam<FilletCase> {};

TEST_P(FilletBetween, TheArcTouchesBothLinesInTheReferredCornerAndTheLinesEndWhereItStarts)
{
    const FilletCase& c = GetParam();
    SCOPED_TRACE(c.name);
    // Only line a carries a palette index and layer, so the checks below show the arc takes them
    // from the first line.
    const auto a = test::line(c.a0, c.a1, {.id = 1, .pallet = 5, .layer = 3});
    const auto b = test::line(c.b0, c.b1, {.id = 2});
    // The clicked points pick one of the four corners when the lines cross; in the end-to-end
    // cases they stay at the origin.
    a->FClickedPoint = c.clickedA;
    b->FClickedPoint = c.clickedB;
    // An empty result means no fillet could be built. The ASSERT stops the test before *f is read.
    const std::optional<TFillet> f = filletBetween(*a, *b, c.corner, c.r);
    ASSERT_TRUE(f);
    const THW_Path& arc = *f->arc;
    EXPECT_EQ(arc.FShapeType, TShapeKind::Arc);
    // The arc gets id -1, not the id of either line.
    EXPECT_EQ(arc.FID, -1);
    EXPECT_EQ(arc.FPaletteIndex, 5);
    EXPECT_EQ(arc.FLayerID, 3);
    // Equal width and height equal to r make the arc circular.
    EXPECT_NEAR(arc.FWidth, c.r, 1e-5);
    EXPECT_NEAR(arc.FHeight, c.r, 1e-5);
    if (c.centre)
        expectNear(arc.FCenter, *c.centre, 1e-3f, "centre");
    // The arc starts at the first line's tangent point and ends at the second's.
    expectNear(arc.FStartPt, f->tangents[0], 1e-4f, "arc start");
    expectNear(arc.FEndPt, f->tangents[1], 1e-4f, "arc end");

    // Each reference point marks which side of the corner a line is used on. The angle between the
    // two references is the corner's inside angle: 90 gives a sweep of 90, and the obtuse 135
    // gives 45.
    const TPointF refs[] = {cornerReference(*a, c.corner), cornerReference(*b, c.corner)};
    // The arc turns by what the corner lacks of a straight line.
    EXPECT_NEAR(std::fabs(arc.FSweepAngle), 180 - angleAt(c.corner, refs[0], refs[1]), 0.01f);
    const THW_Path* lines[] = {a.get(), b.get()};
    for (size_t side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "first line" : "second line");
        const THW_Path& line = *lines[side];
        const TPointF t = f->tangents[side];
        const TPointF dir = unitVector(line.FStartPt, line.FEndPt);
        // Tangent: the centre lies r from the line, straight across from the tangent point on it.
        EXPECT_NEAR(distanceToLine(arc.FCenter, line), c.r, 1e-3);
        EXPECT_NEAR(distanceToLine(t, line), 0, 1e-3) << describe(t);
        // Dot product of centre-minus-tangent with the line direction; 0 means the radius meets
        // the line at a right angle.
        EXPECT_NEAR((arc.FCenter - t).x * dir.x + (arc.FCenter - t).y * dir.y, 0, 1e-3);
        // Both tangent points lie the same setback from the corner; in the right-angle case that
        // is 5.
        EXPECT_NEAR(distanceBetween(t, c.corner), f->setback, 1e-3);
        // In the corner that holds the other line's reference point.
        EXPECT_GT(cross(dir, arc.FCenter - c.corner) * cross(dir, refs[1 - side] - c.corner), 0);

        // What is left runs from the tangent point to the end beyond it.
        const std::optional<TLineEnds> left = lineCutBackToFillet(line, *f, side);
        ASSERT_TRUE(left);
        // Exact equality: the cut end must be the tangent point itself, not merely close to it.
        const bool fromStart = left->first == t;
        EXPECT_TRUE(fromStart || left->second == t) << describe(left->first) << " " << describe(left->second);
        const TPointF far = fromStart ? left->second : left->first;
        // The far end is kept unchanged.
        EXPECT_EQ(far, fromStart ? line.FEndPt : line.FStartPt);
        const TPointF away = f->directions[side];
        // directions[side] points from the corner along the kept part, so the far end must lie
        // beyond the setback in that direction.
        EXPECT_GT((far - c.corner).x * away.x + (far - c.corner).y * away.y, f->setback);
    }
}

// The case names hold spaces and commas, which gtest does not accept in test names, so cases are
// named by index.
INSTANTIATE_TEST_SUITE_P(Cases, FilletBetween, ::testing::ValuesIn(kFilletCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(FilletBetweenParallelLines, IsNone)
{
    struct Case {
        const char* name;
        TPointF a0, a1, b0, b1;
    };
    const Case cases[] = {
        {"level", {0, 0}, {40, 0}, {0, 10}, {40, 10}},
        {"upright", {0, 0}, {0, 40}, {10, 40}, {10, 0}},
        {"slanted", {0, 0}, {40, 20}, {0, 10}, {40, 30}},
    };
    for (const Case& c : cases) {
        const auto a = test::line(c.a0, c.a1);
        const auto b = test::line(c.b0, c.b1);
        // The corner passed is a's end point; no fillet is possible for any pair. The upright case
        // runs b the other way, so opposite directions also count as parallel.
        EXPECT_FALSE(filletBetween(*a, *b, c.a1, 3)) << c.name;
        EXPECT_TRUE(linesParallel(*a, *b)) << c.name;
    }
}

// Joins (0,0)-(10,0) with a touching line on either side, given in either direction. The result
// always runs toward larger x like the first line, e.g. touching (20,0)-(10,0) gives (0,0)-(20,0).
TEST(JoinedCollinearLine, SpansBothAndKeepsTheDirectionOfTheFirst)
{
    struct Case {
        TPointF t0, t1;  // the touching line
        TLineEnds joined;
    };
    const Case cases[] = {
        {{10, 0}, {20, 0}, {{0, 0}, {20, 0}}},
        {{20, 0}, {10, 0}, {{0, 0}, {20, 0}}},
        {{-10, 0}, {0, 0}, {{-10, 0}, {10, 0}}},
        {{0, 0}, {-10, 0}, {{-10, 0}, {10, 0}}},
    };
    const auto line = test::line({0, 0}, {10, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.t0) + " to " + describe(c.t1));
        const TLineEnds joined = joinedCollinearLine(*line, *test::line(c.t0, c.t1));
        expectNear(joined.first, c.joined.first);
        expectNear(joined.second, c.joined.second);
    }
}

TEST(CurveEndsOnLines, EndsWithinATenthOfALineEndMoveOntoIt)
{
    struct Case {
        const char* name;
        TPointF start, end;
        std::vector<std::pair<TPointF, TPointF>> lines;
        TLineEnds expected;
    };
    // An end 0.05 from a line end is moved onto it, but an end exactly 0.1 away stays, so the
    // reach is strictly below 0.1. With two lines in reach, the later one decides: (0,0.05) rather
    // than (0.05,0).
    const Case cases[] = {
        {"start near a line's end", {0, 0.05f}, {30, 30}, {{{-10, 0}, {0, 0}}}, {{0, 0}, {30, 30}}},
        {"end near a line's start", {0, 0}, {30, 30.05f}, {{{30, 30}, {40, 30}}}, {{0, 0}, {30, 30}}},
        {"a tenth away stays", {0, 0.1f}, {30, 30}, {{{-10, 0}, {0, 0}}}, {{0, 0.1f}, {30, 30}}},
        {"both ends, each onto its own line",
         {0.05f, 0},
         {30, 29.95f},
         {{{-10, 0}, {0, 0}}, {{30, 30}, {30, 40}}},
         {{0, 0}, {30, 30}}},
        {"two lines in reach: the last listed wins",
         {0, 0},
         {30, 30},
         {{{-10, 0}, {0.05f, 0}}, {{-10, 0}, {0, 0.05f}}},
         {{0, 0.05f}, {30, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The control points sit 10 along x from each end, so only the end points can come near
        // the lines.
        const auto curve = test::bezier(c.start, c.start + TPointF(10, 0), c.end - TPointF(10, 0), c.end);
        // owned keeps the lines alive while lines holds the plain const pointers that
        // curveEndsOnLines takes.
        std::vector<std::unique_ptr<THW_Path>> owned;
        std::vector<const THW_Path*> lines;
        for (const auto& [p, q] : c.lines) {
            owned.push_back(test::line(p, q));
            lines.push_back(owned.back().get());
        }
        const TLineEnds ends = curveEndsOnLines(*curve, lines);
        // Exact equality: a moved end must equal the line end, not lie near it.
        EXPECT_EQ(ends.first, c.expected.first) << describe(ends.first);
        EXPECT_EQ(ends.second, c.expected.second) << describe(ends.second);
    }
}

}  // namespace
}  // namespace hw
