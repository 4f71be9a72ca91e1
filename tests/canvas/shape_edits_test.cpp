/*
 * Tests the shape edits: moveEdge dragging one end, centre or corner of each kind of shape,
 * moveShapeBy shifting a whole shape, and applyJointRule moving the neighbour's point at a joint
 * two shapes share. Each case builds a fresh shape with the test helpers, applies one edit and
 * checks the fields that define the shape afterwards. The table-driven tests loop over their cases
 * under SCOPED_TRACE, so a failure names its case.
 */
#include "canvas/shape_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "model/hw_path.h"
#include "stitching/pricking_iron.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::expectNear;

// What a dragged end turns each kind of shape into.
TEST(ShapeEdits, DraggedEndsRebuildEachKind)
{
    // One drag: a factory for a fresh shape, the handle dragged, the mouse target, whether shift
    // is held, and the checks on the result.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<THW_Path>()> make;
        // Braced as {start, end}: {true, false} drags the start (an ellipse's or dot's centre),
        // {false, true} the end (an ellipse's corner).
        TEdgeDraggingInfo edge;  // FHWPath is filled in
        TPointF to;
        bool shift;
        std::function<void(const THW_Path&)> check;
    };
    // Worked numbers: with shift, (-4, -2) projected onto the line through (0, 0) and (10, 10)
    // gives (-3, -3). The curve end moves by (1, 1), so Cp2 goes from (8, 4) to (9, 5). The
    // ellipse corner (8, 9) about centre (5, 5) gives width 2·3 = 6 and height 2·4 = 8. With
    // shift, the corner (3, 4) lies 5 from the centre, so the circle's width is 2·5/√2 = 5√2. The
    // dot's width 0.9 is twice the 0.45 passed to moveEdge.
    const Case cases[] = {
        {"line end follows the mouse", [] { return test::line({0, 0}, {10, 0}); }, {false, true}, {12, 5}, false,
         [](const THW_Path& s) {
             EXPECT_EQ(s.FStartPt, TPointF(0, 0));
             EXPECT_EQ(s.FEndPt, TPointF(12, 5));
             EXPECT_FALSE(s.FIsHorizontalLine) << "the line equation follows";
         }},
        {"line start with shift slides along the line", [] { return test::line({0, 0}, {10, 10}); }, {true, false},
         {-4, -2}, true,
         [](const THW_Path& s) {
             // The projection is computed in floats, so the check allows 1e-5 instead of exact
             // equality.
             expectNear(s.FStartPt, {-3, -3}, 1e-5f, "start");
             EXPECT_EQ(s.FEndPt, TPointF(10, 10));
         }},
        {"curve end takes its control point along", [] { return test::bezier({0, 0}, {2, 4}, {8, 4}, {10, 0}); },
         {false, true}, {11, 1}, false,
         [](const THW_Path& s) {
             EXPECT_EQ(s.FEndPt, TPointF(11, 1));
             EXPECT_EQ(s.FBezierCp2, TPointF(9, 5));
             EXPECT_EQ(s.FBezierCp1, TPointF(2, 4));
         }},
        {"curve start with shift keeps the control points",
         [] { return test::bezier({0, 0}, {2, 4}, {8, 4}, {10, 0}); }, {true, false}, {-1, 1}, true,
         [](const THW_Path& s) {
             EXPECT_EQ(s.FStartPt, TPointF(-1, 1));
             EXPECT_EQ(s.FBezierCp1, TPointF(2, 4));
         }},
        {"arc end moves on its circle and the sweep follows",
         [] { return test::arc({0, 0}, {10, 0}, 90); }, {false, true}, {-20, 0.001f}, false,
         [](const THW_Path& s) {
             // The arc runs from angle 0 at (10, 0). The target (-20, 0.001) lies at an angle just
             // under 180, so the sweep lands within 0.01 of 180 and the end is pulled onto the
             // radius-10 circle.
             EXPECT_NEAR(s.FSweepAngle, 180, 0.01);
             expectNear(s.FEndPt, {-10, 0}, 1e-3f, "end on the circle");
             EXPECT_EQ(s.FCenter, TPointF(0, 0));
         }},
        {"arc start keeps the end and the turning direction",
         [] { return test::arc({0, 0}, {10, 0}, -90); }, {true, false}, {0, 10}, false,
         [](const THW_Path& s) {
             // The end stays at angle -90. Moving the start to angle 90 while keeping the negative
             // direction gives a sweep of -180.
             EXPECT_NEAR(s.FSweepAngle, -180, 0.01);
             expectNear(s.FStartPt, {0, 10}, 1e-4f, "start");
         }},
        {"ellipse centre moves it", [] { return test::ellipse({5, 5}, 4, 2); }, {true, false}, {8, 9}, false,
         [](const THW_Path& s) {
             EXPECT_EQ(s.FCenter, TPointF(8, 9));
             EXPECT_EQ(s.FWidth, 4);
             EXPECT_EQ(s.FHeight, 2);
         }},
        {"ellipse corner resizes it about the centre", [] { return test::ellipse({5, 5}, 4, 2); }, {false, true},
         {8, 9}, false,
         [](const THW_Path& s) {
             EXPECT_EQ(s.FCenter, TPointF(5, 5));
             EXPECT_EQ(s.FWidth, 6);
             EXPECT_EQ(s.FHeight, 8);
         }},
        {"ellipse corner with shift makes a circle", [] { return test::ellipse({0, 0}, 4, 2); }, {false, true},
         {3, 4}, true,
         [](const THW_Path& s) {
             EXPECT_NEAR(s.FWidth, 5 * std::sqrt(2.0f), 1e-4);
             EXPECT_EQ(s.FWidth, s.FHeight);
         }},
        {"dot is rebuilt at the new centre with the dot radius", [] { return test::dot({1, 1}, 2); },
         {true, false}, {4, 5}, false,
         [](const THW_Path& s) {
             EXPECT_EQ(s.FCenter, TPointF(4, 5));
             EXPECT_FLOAT_EQ(s.FWidth, 0.9f);
         }},
    };
    // The table holds no shape, so each pass makes its own shape and points the copied drag info
    // at it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = c.make();
        TEdgeDraggingInfo edge = c.edge;
        edge.FHWPath = s.get();
        // The last argument is the dot radius; only the dot case shows its effect.
        moveEdge(*s, edge, c.to, c.shift, 0.45f);
        c.check(*s);
    }
}

// A hole is rebuilt rather than shifted. Its rotation and the same pricking iron object
// (shared_ptr compared by identity) must survive, and the new outline must be non-empty and
// enclose the new centre.
TEST(ShapeEdits, DraggedHoleIsRebuiltWithItsIronAtTheNewCentre)
{
    auto hole = test::newShape();
    const auto iron = std::make_shared<TPrickingIron>();
    hole->FShapeType = TShapeKind::Hole;
    hole->FPrickingIron = iron;
    hole->FRotation = 30;
    hole->FCenter = hole->FStartPt = {2, 2};
    TEdgeDraggingInfo edge{true, false, hole.get()};
    moveEdge(*hole, edge, {7, 3}, false, 0.45f);
    EXPECT_EQ(hole->FCenter, TPointF(7, 3));
    EXPECT_EQ(hole->FRotation, 30);
    EXPECT_EQ(hole->FPrickingIron, iron);
    ASSERT_FALSE(hole->FData.isEmpty());
    EXPECT_TRUE(hole->boundary().normalized().contains({7, 3})) << "the outline is around the new centre";
}

// Every defining point moves by (3, -2): the control points (2, 4) and (8, 4) go to (5, 2) and
// (11, 2), and the end (10, 0) goes to (13, -2).
TEST(ShapeEdits, MovingAShapeMovesEveryDefiningPoint)
{
    const TPointF by(3, -2);
    auto curve = test::bezier({0, 0}, {2, 4}, {8, 4}, {10, 0});
    moveShapeBy(*curve, by);
    EXPECT_EQ(curve->FBezierCp1, TPointF(5, 2));
    EXPECT_EQ(curve->FBezierCp2, TPointF(11, 2));
    EXPECT_EQ(curve->FEndPt, TPointF(13, -2));

    auto arc = test::arc({0, 0}, {10, 0}, 90);
    const float sweep = arc->FSweepAngle;
    moveShapeBy(*arc, by);
    // The arc centre starts at the origin, so after the move it equals the offset itself, and its
    // sweep is unchanged.
    EXPECT_EQ(arc->FCenter, by);
    EXPECT_EQ(arc->FSweepAngle, sweep);

    // A turned ellipse keeps its turn: its outline is moved, not drawn anew.
    auto ellipse = test::ellipse({0, 0}, 4, 2);
    // FRotation is set by hand to go with the turned outline. The check on outline point 3 shows
    // the points are translated as they stand rather than redrawn upright.
    ellipse->FData.ApplyMatrix(TMatrix::rotation(0.5));
    ellipse->FRotation = 28.6f;
    const TPathData turned = ellipse->FData;
    moveShapeBy(*ellipse, by);
    EXPECT_EQ(ellipse->FCenter, by);
    ASSERT_EQ(ellipse->FData.Count(), turned.Count());
    expectNear(ellipse->FData.Points(3).Point, turned.Points(3).Point + by, 1e-5f, "outline point");

    auto hole = test::hole({1, 1}, test::diamond(0.5f));
    hole->FStitchIn = {1, 0.5f};
    moveShapeBy(*hole, by);
    // Both the hole's centre and its stitch-in point shift: (1, 1) goes to (4, -1) and (1, 0.5)
    // goes to (4, -1.5).
    EXPECT_EQ(hole->FCenter, TPointF(4, -1));
    EXPECT_EQ(hole->FStitchIn, TPointF(4, -1.5f));
}

TEST(ShapeEdits, JointRulesAdjustTheNeighbourAtTheJoint)
{
    // This curve's second control point (7, 4) is edited; the joint is its end (10, 0).
    const auto edited = test::bezier({0, 0}, {3, 4}, {7, 4}, {10, 0});
    // Only the fields this test relies on are set: the edited curve and, per the comment above,
    // its second control point.
    const TBezierEditingInfo info{true, edited.get(), false};
    struct Case {
        const char* name;
        TJointRule rule;
        bool neighbourIsLine;
        TPointF expected;  // the neighbour's control point at the joint, or a line's far end
    };
    const float far = 5;  // the neighbour's control point lies 5 from the joint
    const float own = 5;  // |(7, 4) - (10, 0)|
    // From the joint (10, 0) the edited control point lies along (-3, 4), a unit (-0.6, 0.8) of
    // length 5. Flat puts the neighbour's point on the opposite direction (0.6, -0.8) at the
    // neighbour's own 5. SameLength keeps the neighbour's direction (0, 1) at length 5. Symmetric
    // mirrors (7, 4) to (13, -4). A line of length 10 is turned to (0.6, -0.8), so its far end
    // goes to (16, -8).
    const Case cases[] = {
        {"flat: far side, own distance", TJointRule::Flat, false, TPointF(10, 0) + TPointF(0.6f, -0.8f) * far},
        {"same length: own direction, this length", TJointRule::SameLength, false, TPointF(10, 0) + TPointF(0, 1) * own},
        {"symmetric: mirror through the joint", TJointRule::Symmetric, false, {13, -4}},
        {"symmetric turns a line about the joint", TJointRule::Symmetric, true, TPointF(10, 0) + TPointF(0.6f, -0.8f) * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto n = c.neighbourIsLine ? test::line({10, 0}, {10, 10}) : test::bezier({10, 0}, {10, 5}, {15, 5}, {20, 0});
        // applyJointRule returns true when it moved a point; every case here expects that.
        ASSERT_TRUE(applyJointRule(info, *n, c.rule));
        expectNear(c.neighbourIsLine ? n->FEndPt : n->FBezierCp1, c.expected, 1e-4f, "moved point");
        EXPECT_EQ(n->FStartPt, TPointF(10, 0)) << "the joint stays";
    }
    auto line = test::line({10, 0}, {10, 10});
    // Flat needs a control point on the neighbour, so a plain line is left alone and the call
    // returns false, while Symmetric above still turns a line.
    EXPECT_FALSE(applyJointRule(info, *line, TJointRule::Flat)) << "a line has no control point to move";
}

}  // namespace
}  // namespace hw
