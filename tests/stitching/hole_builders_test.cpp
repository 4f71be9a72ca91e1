/*
 * Tests the hole builders that turn a shape into a stitching hole for a pricking iron.
 * createStitchPath picks an outline by the iron's blade letter ("D", "F", "L" and "R" here) and
 * places it at a centre, turned by the rotation and the iron's slant. It also sets the thread in
 * and out points and the shape's common fields. Expected points are written in the hole's local
 * frame and moved into place by placed(). Later tests cover zero width, the axis cross drawn by
 * the last argument, an unknown letter, and calling setAsFrenchHole directly. Rebuilding from a
 * hole's own fields must give identical data, and regenerateAllHoles must follow edits to the
 * shared iron while leaving a plain line untouched.
 */
#include "stitching/hole_builders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/geometry.h"
#include "model/shape_list.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::expectNear;

// Outline and thread points hold to four decimals.
constexpr float kEps = 1e-4f;

// Pitch defaults to 4 and no case varies it. Holes keep this shared_ptr, so later edits to the
// iron reach regenerateAllHoles.
std::shared_ptr<TPrickingIron> makeIron(std::string letter, float width, float height, float angle, float pitch = 4)
{
    auto iron = std::make_shared<TPrickingIron>();
    iron->FBladeType = std::move(letter);
    iron->FWidth = width;
    iron->FHeight = height;
    iron->FAngle = angle;
    iron->FPitch = pitch;
    return iron;
}

// Neither solid nor 1 wide, so the pen a hole builder sets shows.
constexpr test::ShapeStyle kPen{.id = 11, .pallet = 2, .color = 0xFF0000FF, .thickness = 0.3f, .dash = TStrokeDash::Dash};

// Point kinds in order, so an outline's structure can be compared apart from its coordinates.
std::vector<TPathPointKind> kinds(const TPathData& data)
{
    std::vector<TPathPointKind> result;
    for (const TPathPoint& p : data.points())
        result.push_back(p.Kind);
    return result;
}

using K = TPathPointKind;
// Four sides plus an explicit line back to the start, five points in all, with no Close.
const std::vector<K> kOutlineKinds{K::MoveTo, K::LineTo, K::LineTo, K::LineTo, K::LineTo};

// The local outline turned by `degrees` about the origin and moved to `center`.
std::vector<TPointF> placed(const std::vector<TPointF>& local, TPointF center, float degrees)
{
    // Rotation is applied before translation, so the local origin lands on center.
    std::vector<TPointF> result;
    for (TPointF p : local)
        result.push_back(rotatePointAround(p, {0, 0}, degrees) + center);
    return result;
}

TEST(HoleBuilders, OutlinesOfTheBladeKinds)
{
    // rhombus spans the 0.8 x 2.2 diamond iron (±0.4, ±1.1) and slit the 0.25 x 2 irons (±0.125,
    // ±1), each with its first point repeated to close it.
    const std::vector<TPointF> rhombus{{0, -1.1f}, {0.4f, 0}, {0, 1.1f}, {-0.4f, 0}, {0, -1.1f}};
    const std::vector<TPointF> slit{{-0.125f, -1}, {0.125f, -1}, {0.125f, 1}, {-0.125f, 1}, {-0.125f, -1}};
    // turn, worked from the rows: diamond slant 32 at rotation 0 gives -32, reversed gives +32,
    // and rotation 90 gives 90 - 32 = 58. French reversed at rotation 30 gives 30 + 45 = 75. Flat
    // ignores the slant: 0, or 120 at rotation 120.
    struct Case {
        const char* name;
        std::shared_ptr<TPrickingIron> iron;
        bool inverted;
        float rotation;
        std::vector<TPointF> local;
        float turn;  // rotation plus slant
    };
    const Case cases[] = {
        {"diamond", makeIron("D", 0.8f, 2.2f, 32), false, 0, rhombus, -32},
        {"diamond reversed", makeIron("D", 0.8f, 2.2f, 32), true, 0, rhombus, 32},
        {"diamond turned", makeIron("D", 0.8f, 2.2f, 32), false, 90, rhombus, 58},
        {"French", makeIron("F", 0.25f, 2, 45), false, 0, slit, -45},
        {"French reversed", makeIron("F", 0.25f, 2, 45), true, 30, slit, 75},
        {"flat ignores the angle", makeIron("L", 0.25f, 2, 45), true, 0, slit, 0},
        {"flat turned", makeIron("L", 0.25f, 2, 45), false, 120, slit, 120},
    };
    const TPointF center(10, 10);
    for (const Case& c : cases) {
        auto hole = test::newShape(kPen);
        createStitchPath(*hole, center, c.inverted, c.iron, c.rotation, 0);
        // Closed by an explicit line back to the start, never by a close step.
        EXPECT_EQ(kinds(hole->FData), kOutlineKinds) << c.name;
        const std::vector<TPointF> expected = placed(c.local, center, c.turn);
        // Bounded by both sizes, so a short outline fails on the kinds check above rather than
        // reading past the end.
        for (size_t i = 0; i < expected.size() && i < static_cast<size_t>(hole->FData.Count()); ++i)
            expectNear(hole->FData.Points(static_cast<int>(i)).Point, expected[i], kEps,
                       std::string(c.name) + " " + std::to_string(i));
        // The stitch type copies the blade letter, and width and height come from the iron.
        EXPECT_EQ(hole->FStitchType, c.iron->FBladeType) << c.name;
        EXPECT_FLOAT_EQ(hole->FWidth, c.iron->FWidth) << c.name;
        EXPECT_FLOAT_EQ(hole->FHeight, c.iron->FHeight) << c.name;
    }
}

TEST(HoleBuilders, RotatedFrenchHoleMatchesTheWorkedExample)
{
    // Rotation 180 with the blade's -45 turns the slit by 135 degrees. The example's centre is
    // itself given to 3 decimals, so its points hold to within one unit of the 4th decimal.
    auto hole = test::newShape(kPen);
    // Rotation 180 with the blade's -45 turn gives 135 degrees.
    createStitchPath(*hole, {-16.722f, 5.697f}, false, makeIron("F", 0.25f, 2.0f, 45), 180, 0);
    expectNear(hole->FData.Points(0).Point, {-15.9265f, 6.3157f}, kEps, "outline start");
    expectNear(hole->FStitchIn, {-16.2182f, 6.2539f}, kEps, "in");
    expectNear(hole->FStitchOut, {-17.2258f, 5.1402f}, kEps, "out");
}

TEST(HoleBuilders, ThreadPointsPerKind)
{
    struct Case {
        const char* name;
        std::shared_ptr<TPrickingIron> iron;
        bool inverted;
        float rotation;
        // Thread points in the local frame, placed in and out symmetrically about the centre.
        TPointF in, out;  // local, before turning
        float turn;
    };
    const Case cases[] = {
        {"diamond", makeIron("D", 1, 2, 30), false, 0, {0.15f, -0.65f}, {-0.15f, 0.65f}, -30},
        {"diamond reversed", makeIron("D", 1, 2, 30), true, 10, {0.15f, -0.65f}, {-0.15f, 0.65f}, 40},
        {"French", makeIron("F", 1, 2, 30), false, 0, {0.15f, -0.75f}, {-0.15f, 0.75f}, -30},
        // Flat and round holes still take the iron's slant for their thread points.
        {"flat", makeIron("L", 1, 2, 20), false, 90, {0.05f, -0.75f}, {-0.05f, 0.75f}, 70},
        {"round", makeIron("R", 1.2f, 2, 0), false, 0, {0, -0.45f}, {0, 0.45f}, 0},
        {"round turned", makeIron("R", 1.2f, 2, 0), false, 90, {0, -0.45f}, {0, 0.45f}, 90},
    };
    const TPointF center(3, -2);
    for (const Case& c : cases) {
        auto hole = test::newShape(kPen);
        createStitchPath(*hole, center, c.inverted, c.iron, c.rotation, 0);
        expectNear(hole->FStitchIn, rotatePointAround(c.in, {0, 0}, c.turn) + center, kEps,
                   std::string(c.name) + " in");
        expectNear(hole->FStitchOut, rotatePointAround(c.out, {0, 0}, c.turn) + center, kEps,
                   std::string(c.name) + " out");
    }
}

TEST(HoleBuilders, RoundHoleIsACircleOfTheIronWidth)
{
    auto hole = test::newShape(kPen);
    // Preset to true while false is passed below, to show a round hole leaves the flag as it was.
    hole->FStitchInversed = true;
    createStitchPath(*hole, {5, 5}, false, makeIron("R", 1.2f, 2.0f, 0), 0, 0);
    // Both sizes take the iron width 1.2 and ignore its 2.0 height, so the bounds are 5 ± 0.6.
    EXPECT_FLOAT_EQ(hole->FWidth, 1.2f);
    EXPECT_FLOAT_EQ(hole->FHeight, 1.2f);
    EXPECT_TRUE(hole->FStitchInversed) << "a round hole leaves the reversal alone";
    const TRectF bounds = hole->FData.GetBounds();
    expectNear(bounds.topLeft(), {4.4f, 4.4f}, kEps, "bounds");
    expectNear(bounds.bottomRight(), {5.6f, 5.6f}, kEps, "bounds");
    expectNear(hole->FStitchIn, {5, 4.55f}, kEps, "in");
    expectNear(hole->FStitchOut, {5, 5.45f}, kEps, "out");
}

TEST(HoleBuilders, ZeroWidthGivesOneSegmentThroughTheCentre)
{
    // A zero-width iron collapses every non-round outline into one segment of the iron's height 3,
    // centred on the given point.
    for (const char* letter : {"D", "F", "L"}) {
        auto hole = test::newShape(kPen);
        createStitchPath(*hole, {1, 2}, false, makeIron(letter, 0, 3, 30), 0, 0);
        ASSERT_EQ(kinds(hole->FData), (std::vector<K>{K::MoveTo, K::LineTo})) << letter;
        const TPointF a = hole->FData.Points(0).Point;
        const TPointF b = hole->FData.Points(1).Point;
        EXPECT_NEAR(distanceBetween(a, b), 3.0f, 1e-5f) << letter;
        expectNear((a + b) / 2, {1, 2}, kEps, letter);
    }
}

TEST(HoleBuilders, AxisCrossTurnsWithTheHoleExceptForRoundHoles)
{
    struct Case {
        const char* letter;
        float turn;
    };
    // French slant 45 at rotation 90 gives 45; a round hole ignores both and keeps the cross at 0.
    // The last argument, 3, draws a cross of half-length 3 as two segments before the outline,
    // hence at least 5 points.
    for (const Case& c : {Case{"F", -45 + 90}, Case{"R", 0}}) {
        auto hole = test::newShape(kPen);
        createStitchPath(*hole, {10, 0}, false, makeIron(c.letter, 1, 1, 45), 90, 3);
        const std::vector<TPointF> cross = placed({{-3, 0}, {3, 0}, {0, -3}, {0, 3}}, {10, 0}, c.turn);
        ASSERT_GE(hole->FData.Count(), 5) << c.letter;
        EXPECT_EQ(hole->FData.Points(0).Kind, K::MoveTo);
        EXPECT_EQ(hole->FData.Points(1).Kind, K::LineTo);
        EXPECT_EQ(hole->FData.Points(2).Kind, K::MoveTo);
        EXPECT_EQ(hole->FData.Points(3).Kind, K::LineTo);
        for (int i = 0; i < 4; ++i)
            expectNear(hole->FData.Points(i).Point, cross[static_cast<size_t>(i)], kEps, c.letter);
    }
}

TEST(HoleBuilders, CreateStitchPathSetsTheCommonFields)
{
    // The line drawn first must be fully replaced by the hole, including kPen's 0.3 thickness and
    // dash, which reset to 1 and solid.
    auto line = test::newShape(kPen);
    line->drawLinePath({0, 0}, {0, 10});
    const auto iron = makeIron("D", 0.8f, 2.2f, 32);
    createStitchPath(*line, {4, 5}, true, iron, 15, 0);
    EXPECT_EQ(line->FShapeType, TShapeKind::Hole);
    EXPECT_EQ(line->FStartPt, TPointF(4, 5));
    EXPECT_EQ(line->FCenter, TPointF(4, 5));
    EXPECT_FLOAT_EQ(line->FThickness, 1.0f);
    EXPECT_EQ(line->FDash, TStrokeDash::Solid);
    EXPECT_FLOAT_EQ(line->FLine_param_a, 0);
    EXPECT_FALSE(line->FIsVerticalLine);
    EXPECT_TRUE(line->FStitchInversed);
    EXPECT_FLOAT_EQ(line->FRotation, 15);
    EXPECT_EQ(line->FPrickingIron, iron);
}

TEST(HoleBuilders, UnknownLetterKeepsTheOutlineButSetsTheCommonFields)
{
    auto hole = test::newShape(kPen);
    createStitchPath(*hole, {1, 1}, false, makeIron("D", 1, 2, 30), 0, 0);
    // The outline from a valid "D" build, kept so the unknown letter can be shown to leave it
    // unchanged.
    const std::string outline = hole->FData.Data();
    const auto strange = makeIron("X", 5, 5, 0);
    // Letter "X" matches no builder: outline and stitch type stay from the "D" build, while
    // centre, rotation and iron are still updated.
    createStitchPath(*hole, {7, 8}, false, strange, 45, 0);
    EXPECT_EQ(hole->FData.Data(), outline);
    EXPECT_EQ(hole->FStitchType, "D");
    EXPECT_EQ(hole->FCenter, TPointF(7, 8));
    EXPECT_FLOAT_EQ(hole->FRotation, 45);
    EXPECT_EQ(hole->FPrickingIron, strange);
}

TEST(HoleBuilders, BuilderCalledDirectlyUsesItsOwnIronForTheThreadPoints)
{
    // The record still refers to an unslanted iron; the thread points must follow the new one.
    auto hole = test::newShape(kPen);
    // The hole's stored iron has slant 0; the French builder below gets a 45-degree iron, and the
    // in point must turn by its -45.
    createStitchPath(*hole, {0, 0}, false, makeIron("L", 1, 2, 0), 0, 0);
    setAsFrenchHole(*hole, {0, 0}, makeIron("F", 1, 2, 45), false, 0, 0);
    expectNear(hole->FStitchIn, rotatePointAround({0.15f, -0.75f}, {0, 0}, -45), kEps, "in");
}

TEST(HoleBuilders, RebuildingAHoleReproducesIt)
{
    const std::shared_ptr<TPrickingIron> irons[] = {makeIron("D", 0.8f, 2.2f, 32), makeIron("F", 0.25f, 2, 45),
                                                    makeIron("L", 0.3f, 2, 0), makeIron("R", 1.2f, 1.2f, 0)};
    for (const auto& iron : irons) {
        for (bool inverted : {false, true}) {
            auto hole = test::newShape(kPen);
            // An uneven angle and centre, so any rounding in what the hole stores would show up
            // when it is rebuilt.
            createStitchPath(*hole, {-16.722f, 5.697f}, inverted, iron, 123.5f, 0);
            const std::string outline = hole->FData.Data();
            const TPointF in = hole->FStitchIn, out = hole->FStitchOut;
            // Rebuilt only from the hole's own stored fields, with exact equality checked below.
            createStitchPath(*hole, hole->FCenter, hole->FStitchInversed, hole->FPrickingIron, hole->FRotation, 0);
            EXPECT_EQ(hole->FData.Data(), outline) << iron->FBladeType << inverted;
            EXPECT_EQ(hole->FStitchIn, in) << iron->FBladeType << inverted;
            EXPECT_EQ(hole->FStitchOut, out) << iron->FBladeType << inverted;
        }
    }
}

TEST(HoleBuilders, RegenerateAllHolesFollowsIronEdits)
{
    TShapeList shapes;
    const auto iron = makeIron("D", 0.8f, 2.2f, 32);
    auto hole = test::newShape(kPen);
    createStitchPath(*hole, {3, 3}, true, iron, 90, 0);
    shapes.add(std::move(hole), 0);
    auto line = test::line({0, 0}, {5, 5}, kPen);
    const std::string lineData = line->FData.Data();
    shapes.add(std::move(line), 0);

    // Edits, in place, the iron the hole still shares, turning it into a French iron.
    iron->FBladeType = "F";
    iron->FWidth = 0.25f;
    regenerateAllHoles(shapes);

    auto expected = test::newShape(kPen);
    createStitchPath(*expected, {3, 3}, true, iron, 90, 0);
    // shapes[0] is the hole added first and shapes[1] the line, which must keep its path
    // unchanged.
    EXPECT_EQ(shapes[0]->FData.Data(), expected->FData.Data());
    EXPECT_EQ(shapes[0]->FStitchType, "F");
    EXPECT_EQ(shapes[0]->FStitchIn, expected->FStitchIn);
    EXPECT_EQ(shapes[1]->FData.Data(), lineData);
}

}  // namespace
}  // namespace hw
