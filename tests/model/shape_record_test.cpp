/*
 * Checks how THW_Path shape records are built and what they report afterwards. The tests cover the
 * constructor defaults, the line, arc, ellipse, Bezier, dot and text builders, and the queries
 * read back from them: control points, boundary, centre, min/max rect, identity and copying. Each
 * test makes a shape with the shared pen kPen, either through test::newShape or the constructor.
 * It then calls one builder, or loads FData directly with SetData, and compares fields and the
 * flattened outline against numbers worked out by hand. Several tests reuse one shape across many
 * cases, so that state left over from an earlier build would make a later case fail. The text
 * tests rely on FakeTextLayout, whose glyph boxes have fixed proportions, so glyph positions can
 * be predicted exactly.
 */
#include "model/hw_path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "model/geometry.h"
#include "tests/support/fake_text_layout.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::describe;
using test::expectNear;
using test::FakeTextLayout;

// Kept as double so that the degree-to-radian conversions and circle angles in the curved-text
// checks lose no precision before being narrowed to float.
constexpr double kPi = std::numbers::pi;

// The one pen of the shapes here; the copy and palette tests look for each of its fields.
constexpr test::ShapeStyle kPen{.id = 7, .pallet = 3, .color = 0xFF112233, .thickness = 0.5f, .dash = TStrokeDash::Dash};

// Compares two point lists pairwise within eps, labelling each failure with its index; an eps of 0
// demands exact equality.
void expectPoints(const std::vector<TPointF>& actual, const std::vector<TPointF>& expected, float eps,
                  const std::string& what)
{
    // The size check comes first so the loop never indexes past the shorter list. Because this is
    // an ASSERT inside a void helper, a mismatch ends only this helper, not the calling test.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        expectNear(actual[i], expected[i], eps, what + " point " + std::to_string(i));
}

// Returns true at the first CurveTo point. Builders that flatten their outline must leave none,
// while a dot is expected to keep its curves.
bool hasCurves(const TPathData& path)
{
    for (const TPathPoint& p : path.points())
        if (p.Kind == TPathPointKind::CurveTo)
            return true;
    return false;
}

// The sub-paths of an outline as lists of their drawn points (MoveTo and LineTo).
std::vector<std::vector<TPointF>> subPaths(const TPathData& path)
{
    // Points before the first MoveTo are dropped because there is no list to hold them yet. Close
    // points are skipped. For example, "M0,0 L4,0 Z M5,5" becomes {{0,0},{4,0}} and {{5,5}}.
    std::vector<std::vector<TPointF>> result;
    for (const TPathPoint& p : path.points()) {
        if (p.Kind == TPathPointKind::MoveTo)
            result.emplace_back();
        if (p.Kind != TPathPointKind::Close && !result.empty())
            result.back().push_back(p.Point);
    }
    return result;
}

// Sums in double and divides by the count, so an empty list yields 0/0, which is NaN. Every caller
// here passes a non-empty glyph box.
TPointF average(const std::vector<TPointF>& pts)
{
    double x = 0, y = 0;
    for (TPointF p : pts) {
        x += p.x;
        y += p.y;
    }
    return {static_cast<float>(x / pts.size()), static_cast<float>(y / pts.size())};
}

// The constructor arguments map as follows: palette index, colour, thickness, dash, then id. Every
// other field starts at a fixed default that later tests compare against, such as opacity 0.5 and
// arrow length 1.
TEST(ShapeRecord, CreateSetsTheDefaults)
{
    const auto a = std::make_unique<THW_Path>(3, 0xFF112233, 0.5f, TStrokeDash::Dash, 42);
    EXPECT_EQ(a->FID, 42);
    EXPECT_EQ(a->FPaletteIndex, 3);
    EXPECT_EQ(a->FColor, 0xFF112233u);
    EXPECT_EQ(a->FThickness, 0.5f);
    EXPECT_EQ(a->FDash, TStrokeDash::Dash);
    EXPECT_EQ(a->FShapeType, TShapeKind::Other);
    EXPECT_TRUE(a->FData.isEmpty());
    EXPECT_EQ(a->FFontSize, 10.0f);
    EXPECT_EQ(a->FFontFamily, "Meiryo UI");
    EXPECT_EQ(a->FOpacity, 0.5f);
    EXPECT_EQ(a->FTextStretch, 1.0f);
    EXPECT_EQ(a->FArrowLen, 1.0f);
    EXPECT_EQ(a->FPrevStitchID, -1);
    EXPECT_EQ(a->FNextStitchID, -1);
    EXPECT_EQ(a->FThreadColor, 0xFFFFFFFFu);
    EXPECT_TRUE(a->FCatalogGUID.isEmpty());
    EXPECT_FALSE(a->FPrickingIron);
    EXPECT_FALSE(a->FIsBoundaryCalculated);
    // Every shape gets its own identity.
    EXPECT_FALSE(a->FGUID.isEmpty());
    // A second shape built from identical arguments still gets a different GUID, so the identity
    // does not come from the arguments.
    EXPECT_NE(a->FGUID, std::make_unique<THW_Path>(3, 0xFF112233, 0.5f, TStrokeDash::Dash, 42)->FGUID);
}

// drawLinePath must set the kind, the two orientation flags and the line equation y = a·x + b,
// keeping exactly its two points.
TEST(ShapeRecord, LineEquationAndOrientationFlags)
{
    struct Case {
        TPointF st, ep;
        bool vertical, horizontal;
        float a, b;
    };
    // Orientation is decided on coordinates rounded to hundredths. A 0.004 offset rounds to 0 and
    // counts as vertical or horizontal, whereas 0.006 rounds to 0.01 and stays slanted. In that
    // slanted case the slope still comes from the raw 10/0.006. Worked example: for (2,3) to
    // (6,1), a = (1−3)/(6−2) = −0.5 and b = 3 − (−0.5)·2 = 4. A vertical line gets
    // kVerticalLineSlope with b = 0.
    const Case cases[] = {
        {{10, 10}, {10.004f, 50}, true, false, kVerticalLineSlope, 0},  // x offset rounds to 0
        {{0, 5}, {20, 5.003f}, false, true, 0, 5},                       // y offset rounds to 0
        {{0, 0}, {10, 20}, false, false, 2, 0},
        {{2, 3}, {6, 1}, false, false, -0.5f, 4},
        {{0, 0}, {0.006f, 10}, false, false, 10 / 0.006f, 0},  // 0.006 rounds to 0.01: slanted
        {{4, 4}, {4, 4}, true, false, kVerticalLineSlope, 0},   // a point counts as vertical
    };
    // One shape redrawn for every case: a flag left over from the previous line would show.
    const auto line = test::newShape(kPen);
    for (const Case& c : cases) {
        line->drawLinePath(c.st, c.ep);
        const std::string what = describe(c.st) + "-" + describe(c.ep);
        EXPECT_EQ(line->FShapeType, TShapeKind::Line) << what;
        EXPECT_EQ(line->FIsVerticalLine, c.vertical) << what;
        EXPECT_EQ(line->FIsHorizontalLine, c.horizontal) << what;
        // EXPECT_FLOAT_EQ allows a few units in the last place, enough for the division behind a
        // and b.
        EXPECT_FLOAT_EQ(line->FLine_param_a, c.a) << what;
        EXPECT_FLOAT_EQ(line->FLine_param_b, c.b) << what;
        // A line keeps exactly its two points, unflattened.
        ASSERT_EQ(line->FData.Count(), 2) << what;
        EXPECT_EQ(line->FData.Points(0).Point, c.st) << what;
        EXPECT_EQ(line->FData.Points(1).Point, c.ep) << what;
    }
}

// Checks the stored sweep, the start angle in degrees and the stored end point for a radius-10 arc
// around (20,30).
TEST(ShapeRecord, ArcSweepIsReducedByOneTurnAndStartAngleFollowsTheStartPoint)
{
    struct Case {
        TPointF startPt;
        float sweep;
        float storedSweep;
        float startAngle;
    };
    const TPointF centre{20, 30};
    // A sweep whose magnitude reaches a full turn loses exactly one turn: 370 becomes 10, −450
    // becomes −90 and ±360 becomes 0, while 359 is kept. The start angle is measured with y
    // pointing down, so (20,20), which lies above the centre, gives −90. The point (27.07,37.07)
    // gives 45. (35,30) lies 15 from the centre against a radius of 10, yet still gives 0.
    const Case cases[] = {
        {{30, 30}, 360, 0, 0},
        {{30, 30}, -450, -90, 0},
        {{30, 30}, 370, 10, 0},
        {{30, 30}, -360, 0, 0},
        {{30, 30}, 359, 359, 0},
        {{20, 20}, 90, 90, -90},   // above the centre: negative
        {{20, 40}, -90, -90, 90},  // below: positive (clockwise on screen)
        {{10, 30}, 45, 45, 180},
        {{20 + 7.0710678f, 30 + 7.0710678f}, 30, 30, 45},
        {{35, 30}, 30, 30, 0},  // outside the radius: the cosine is clamped
    };
    const auto arc = test::newShape(kPen);
    for (const Case& c : cases) {
        const TPointF endPt{1, 2};  // deliberately unrelated: it is stored as given
        arc->drawArcPath(centre, {10, 10}, c.startPt, endPt, c.sweep);
        const std::string what = describe(c.startPt) + " sweep " + std::to_string(c.sweep);
        EXPECT_EQ(arc->FShapeType, TShapeKind::Arc) << what;
        EXPECT_EQ(arc->FSweepAngle, c.storedSweep) << what;
        EXPECT_NEAR(arc->FStartAngle, c.startAngle, 1e-3) << what;
        EXPECT_EQ(arc->FEndPt, endPt) << what;
        // FWidth takes the x radius, 10 here, not the diameter.
        EXPECT_EQ(arc->FWidth, 10) << what;
        // Arc outlines are flattened, so no CurveTo may remain in FData.
        EXPECT_FALSE(hasCurves(arc->FData)) << what;
    }
}

// A 90° sweep from (30,30) about (20,30) must end at (20,40), which is below the centre on screen,
// so positive sweeps turn clockwise as seen. Every flattened point must stay within 0.01 of radius
// 10.
TEST(ShapeRecord, ArcOutlineRunsFromTheStartPointClockwise)
{
    const auto arc = test::newShape(kPen);
    arc->drawArcPath({20, 30}, {10, 10}, {30, 30}, {20, 40}, 90);
    const auto& pts = arc->FData.points();
    ASSERT_GT(pts.size(), 3u);
    expectNear(pts.front().Point, {30, 30}, 1e-4f, "first");
    expectNear(pts.back().Point, {20, 40}, 1e-4f, "last");
    for (const TPathPoint& p : pts)
        EXPECT_NEAR(distanceBetween(p.Point, {20, 30}), 10, 0.01) << describe(p.Point);
}

// arcFlatness picks the flattening tolerance from the x radius.
TEST(ShapeRecord, ArcFlatteningToleranceFollowsTheRadius)
{
    struct Case {
        float rx;
        float tolerance;
    };
    // The values fit rx/20 at 0.4, rx/30 at 0.5 and 0.9, rx/40 at 1 and 1.5, and rx/50 at 2 and 4.
    // From 5 upward the tolerance is a flat 0.3.
    const Case cases[] = {
        {0.4f, 0.02f}, {0.5f, 0.5f / 30}, {0.9f, 0.03f}, {1, 1.0f / 40},
        {1.5f, 0.0375f}, {2, 0.04f}, {4, 0.08f}, {5, 0.3f}, {10, 0.3f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(arcFlatness(c.rx), c.tolerance) << "rx " << c.rx;

    // The outline is flattened with exactly that tolerance, not a coarser one.
    for (const Case& c : {Case{4, 0.08f}, Case{10, 0.3f}}) {
        const TPointF centre{50, 50};
        const TPointF start = centre + TPointF(c.rx, 0);
        const auto arc = test::newShape(kPen);
        arc->drawArcPath(centre, {c.rx, c.rx}, start, centre + TPointF(0, c.rx), 90);
        TPathData expected;
        expected.AddArc(centre, {c.rx, c.rx}, 0, 90);
        TPathData coarse = expected;
        expected.Flatten(c.tolerance);
        coarse.Flatten(c.tolerance * 2);
        EXPECT_EQ(arc->FData.Data(), expected.Data()) << "rx " << c.rx;
        EXPECT_NE(arc->FData.Data(), coarse.Data()) << "rx " << c.rx;
    }
}

// FEndPt is preset to 99 so the test shows the ellipse builder overwrites it while the dot builder
// leaves it alone.
TEST(ShapeRecord, EllipseBezierAndDotOutlines)
{
    const auto ellipse = test::newShape(kPen);
    ellipse->FEndPt = {99, 99};
    ellipse->drawEllipsePath({10, 20}, 8, 4);
    EXPECT_EQ(ellipse->FShapeType, TShapeKind::Ellipse);
    EXPECT_EQ(ellipse->FStartPt, TPointF(10, 20));
    // Width 8 and height 4 are full extents: the end point is the centre plus half of each, (10+4,
    // 20+2), and the outline starts at the left end, 10 − 4 = 6.
    EXPECT_EQ(ellipse->FEndPt, TPointF(14, 22));
    EXPECT_FALSE(hasCurves(ellipse->FData));
    // A lone move to the centre, then the outline from the left end of the axis.
    ASSERT_GT(ellipse->FData.Count(), 3);
    EXPECT_EQ(ellipse->FData.Points(0).Kind, TPathPointKind::MoveTo);
    EXPECT_EQ(ellipse->FData.Points(0).Point, TPointF(10, 20));
    EXPECT_EQ(ellipse->FData.Points(1).Kind, TPathPointKind::MoveTo);
    EXPECT_EQ(ellipse->FData.Points(1).Point, TPointF(6, 20));

    const auto bezier = test::newShape(kPen);
    bezier->drawBezierPath({0, 0}, {0, 10}, {20, 10}, {20, 0});
    EXPECT_EQ(bezier->FShapeType, TShapeKind::Bezier);
    // The Bezier keeps both control points in fields even though its outline is flattened from
    // them.
    EXPECT_EQ(bezier->FBezierCp1, TPointF(0, 10));
    EXPECT_EQ(bezier->FBezierCp2, TPointF(20, 10));
    EXPECT_FALSE(hasCurves(bezier->FData));
    EXPECT_EQ(bezier->FData.Points(0).Point, TPointF(0, 0));
    EXPECT_EQ(bezier->FData.LastPoint(), TPointF(20, 0));

    // A dot keeps its curves and its end point.
    const auto dot = test::newShape(kPen);
    dot->FEndPt = {99, 99};
    dot->drawDotPath({5, 5}, 1.5f);
    EXPECT_EQ(dot->FShapeType, TShapeKind::Dot);
    // Radius 1.5 gives a 3 by 3 size, so FWidth and FHeight hold the diameter.
    EXPECT_EQ(dot->FWidth, 3);
    EXPECT_EQ(dot->FHeight, 3);
    EXPECT_EQ(dot->FEndPt, TPointF(99, 99));
    // The dot's outline length is pinned at 14 points including curve points, so any change to how
    // a dot is drawn shows here.
    EXPECT_EQ(dot->FData.Count(), 2 + 12);
    EXPECT_TRUE(hasCurves(dot->FData));
}

TEST(ShapeRecord, ControlPointsOfCirclesEllipsesArcsLinesDotsAndHoles)
{
    // d is the 45° offset on a radius-5 circle, half of the diameter 10 given to drawEllipsePath;
    // q is the same for the radius-10 arcs.
    const float d = 5 / std::numbers::sqrt2_v<float>;
    const float q = 10 / std::numbers::sqrt2_v<float>;
    struct Case {
        std::string name;
        std::function<void(THW_Path&)> build;
        bool includeCentre;
        std::vector<TPointF> expected;
    };
    // A circle yields eight points at 45° steps, starting from the top and running clockwise on
    // screen, then its centre. A size difference of 0.0005 still counts as a circle. A true
    // ellipse yields its centre first, then the bottom, top, right and left axis ends. An arc
    // yields its start, three points at quarter sweeps (π/8 steps for 90°), its end, and the
    // centre only when asked. A −180 sweep passes through negative y, which is upward on screen. A
    // line yields its ends and the points at 1/4, 1/2 and 3/4. Dots and holes yield only their
    // centre.
    const std::vector<Case> cases = {
        {"circle: top first, clockwise, then the centre",
         [](THW_Path& s) { s.drawEllipsePath({10, 10}, 10, 10); },
         false,
         {{10, 5}, {10 + d, 10 - d}, {15, 10}, {10 + d, 10 + d}, {10, 15}, {10 - d, 10 + d}, {5, 10},
          {10 - d, 10 - d}, {10, 10}}},
        {"nearly round is a circle",
         [](THW_Path& s) { s.drawEllipsePath({0, 0}, 10, 10.0005f); },
         false,
         {{0, -5}, {d, -d}, {5, 0}, {d, d}, {0, 5}, {-d, d}, {-5, 0}, {-d, -d}, {0, 0}}},
        {"ellipse: centre, bottom, top, right, left",
         [](THW_Path& s) { s.drawEllipsePath({10, 10}, 10, 4); },
         false,
         {{10, 10}, {10, 12}, {10, 8}, {15, 10}, {5, 10}}},
        {"arc with its centre",
         [](THW_Path& s) { s.drawArcPath({0, 0}, {10, 10}, {10, 0}, {0, 10}, 90); },
         true,
         {{10, 0},
          {10 * std::cos(float(kPi) / 8), 10 * std::sin(float(kPi) / 8)},
          {10 * std::cos(float(kPi) / 4), 10 * std::sin(float(kPi) / 4)},
          {10 * std::cos(3 * float(kPi) / 8), 10 * std::sin(3 * float(kPi) / 8)},
          {0, 10},
          {0, 0}}},
        {"arc counter-clockwise without its centre",
         [](THW_Path& s) { s.drawArcPath({0, 0}, {10, 10}, {10, 0}, {-10, 0}, -180); },
         false,
         {{10, 0}, {q, -q}, {0, -10}, {-q, -q}, {-10, 0}}},
        {"line: quarters",
         [](THW_Path& s) { s.drawLinePath({0, 0}, {8, 4}); },
         true,
         {{0, 0}, {2, 1}, {4, 2}, {6, 3}, {8, 4}}},
        {"dot: centre only", [](THW_Path& s) { s.drawDotPath({3, 4}, 1); }, true, {{3, 4}}},
        {"hole: centre only",
         [](THW_Path& s) {
             s.FShapeType = TShapeKind::Hole;
             s.FCenter = {7, 8};
         },
         true,
         {{7, 8}}},
    };
    for (const Case& c : cases) {
        const auto shape = test::newShape(kPen);
        c.build(*shape);
        // Only the first flag varies in this table; the other two stay false, so these lists cover
        // the kind-specific points alone.
        expectPoints(shape->getControlPoints(c.includeCentre, false, false), c.expected, 1e-4f, c.name);
    }
}

// Quarter points of a Bezier must split its arc length, not its parameter range, and the result is
// cached inside the shape.
TEST(ShapeRecord, BezierQuarterPointsFollowArcLengthAndAreCached)
{
    const auto bezier = test::newShape(kPen);
    // Control points on the ends: the parameter runs slowly there, so t = 1/4 is not a quarter
    // of the length.
    bezier->drawBezierPath({0, 0}, {0, 0}, {10, 0}, {10, 0});
    // Without the third flag only the two end points come back, compared exactly.
    expectPoints(bezier->getControlPoints(false, false, false), {{0, 0}, {10, 0}}, 0, "without quarters");
    expectPoints(bezier->getControlPoints(false, false, true), {{0, 0}, {10, 0}, {2.5f, 0}, {5, 0}, {7.5f, 0}},
                 1e-4f, "with quarters");

    // Reused until reset...
    bezier->FBezierCp1 = {0, 10};
    EXPECT_NEAR(bezier->getControlPoints(false, false, true)[2].x, 2.5f, 1e-4f);
    // ...and every builder resets it.
    bezier->drawBezierPath({0, 0}, {0, 0}, {0, 20}, {0, 20});
    expectPoints(bezier->getControlPoints(false, false, true), {{0, 0}, {0, 20}, {0, 5}, {0, 10}, {0, 15}}, 1e-4f,
                 "after rebuilding");
}

// With the second flag, getControlPoints walks FData point by point instead of using the shape
// kind.
TEST(ShapeRecord, EveryPathPointWalkListsVerticesWithItsRepetitions)
{
    struct Case {
        std::string path;
        std::vector<TPointF> expected;
    };
    // Each vertex is listed once, Close adds nothing, and an empty path gives an empty list. A
    // MoveTo after the first one repeats the previous vertex before its own point, as (10,5)
    // shows. A curve likewise repeats the point before it and then lists both control points and
    // its end.
    const Case cases[] = {
        {"", {}},
        {"M3,4 ", {{3, 4}}},
        {"M0,0 L10,0 L10,5 ", {{0, 0}, {10, 0}, {10, 5}}},
        {"M0,0 L10,0 L10,5 M20,20 L30,20 ", {{0, 0}, {10, 0}, {10, 5}, {10, 5}, {20, 20}, {30, 20}}},
        {"M0,0 L4,0 L4,4 Z ", {{0, 0}, {4, 0}, {4, 4}}},
        // Curve points add the point before them, so the control points count too.
        {"M0,0 C1,1 2,1 3,0 ", {{0, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 0}}},
        {"M0,0 L2,0 M5,5 ", {{0, 0}, {2, 0}, {2, 0}, {5, 5}}},
    };
    for (const Case& c : cases) {
        const auto shape = test::newShape(kPen);
        // SetData reports whether the string parsed, and each case needs a loaded path before the
        // walk means anything.
        ASSERT_TRUE(shape->FData.SetData(c.path)) << c.path;
        expectPoints(shape->getControlPoints(false, true, false), c.expected, 0, c.path);
    }
}

TEST(ShapeRecord, BoundaryIsCachedAndCanSetStartEndAndCentroid)
{
    const auto shape = test::newShape(kPen);
    ASSERT_TRUE(shape->FData.SetData("M0,0 L10,0 L10,5 M20,20 L30,20 "));
    // The box spans every point of both sub-paths. Passing true also stores its top-left corner as
    // FStartPt and its bottom-right corner as FEndPt.
    EXPECT_EQ(shape->getBoundary(true), TRectF(0, 0, 30, 20));
    EXPECT_EQ(shape->FStartPt, TPointF(0, 0));
    EXPECT_EQ(shape->FEndPt, TPointF(30, 20));
    // The centroid counts the repeated vertex twice.
    expectNear(shape->FCenter, {80.0f / 6, 50.0f / 6}, 1e-5f, "centroid");

    // Replacing FData does not clear the cached box; only resetBoundary does.
    ASSERT_TRUE(shape->FData.SetData("M0,0 L100,100 "));
    EXPECT_EQ(shape->getBoundary(false), TRectF(0, 0, 30, 20)) << "cached";
    shape->resetBoundary();
    EXPECT_EQ(shape->getBoundary(false), TRectF(0, 0, 100, 100));
    // The second call passed false, so FEndPt keeps the corner stored by the first call.
    EXPECT_EQ(shape->FEndPt, TPointF(30, 20)) << "not asked to set the end point";

    // An empty path gives start to end and does not poison the cache.
    const auto empty = test::newShape(kPen);
    empty->FStartPt = {1, 2};
    empty->FEndPt = {3, 4};
    // With no points, the box runs from FStartPt to FEndPt and the cache flag stays false, so the
    // next call measures the newly loaded path.
    EXPECT_EQ(empty->getBoundary(true), TRectF(1, 2, 3, 4));
    EXPECT_FALSE(empty->FIsBoundaryCalculated);
    ASSERT_TRUE(empty->FData.SetData("M5,5 L6,8 "));
    EXPECT_EQ(empty->getBoundary(false), TRectF(5, 5, 6, 8));
}

// A shape of kind Other offers the four corners of its bounding box, clockwise from the top-left.
// The centre is not added here even though the first flag is true.
TEST(ShapeRecord, TextAndOtherShapesOfferTheBoundaryCorners)
{
    const auto shape = test::newShape(kPen);
    ASSERT_TRUE(shape->FData.SetData("M1,2 L5,2 L3,9 Z "));
    expectPoints(shape->getControlPoints(true, false, true), {{1, 2}, {5, 2}, {5, 9}, {1, 9}}, 0, "corners");
}

// GetCenter derives the centre differently for each kind of shape.
TEST(ShapeRecord, CenterDependsOnTheType)
{
    const auto line = test::newShape(kPen);
    line->drawLinePath({0, 0}, {10, 4});
    line->FCenter = {99, 99};
    // A line ignores the stale FCenter and returns the midpoint of its ends, (0+10)/2 and (0+4)/2.
    EXPECT_EQ(line->GetCenter(), TPointF(5, 2));

    const auto bezier = test::newShape(kPen);
    bezier->drawBezierPath({0, 0}, {0, 10}, {20, 10}, {20, 0});
    const TRectF box = bezier->getBoundary(false);
    EXPECT_EQ(bezier->GetCenter(), box.center());
    // At t = 1/2 the curve's y is 3·(1/4)·(1/2)·10·2 = 7.5. The box therefore covers the flattened
    // curve rather than just its end points.
    EXPECT_GT(box.Bottom, 7.0f);  // the flattened curve bulges to 7.5

    const auto other = test::newShape(kPen);
    ASSERT_TRUE(other->FData.SetData("M2,2 L6,2 L6,4 L2,4 Z "));
    // For an Other shape the centre is the centre of the bounding box, (2+6)/2 and (2+4)/2.
    // Computing it also stores the box corners as start and end.
    EXPECT_EQ(other->GetCenter(), TPointF(4, 3));
    EXPECT_EQ(other->FStartPt, TPointF(2, 2));
    EXPECT_EQ(other->FEndPt, TPointF(6, 4));

    const auto ellipse = test::newShape(kPen);
    ellipse->drawEllipsePath({3, 3}, 4, 2);
    EXPECT_EQ(ellipse->GetCenter(), TPointF(3, 3));
}

// A default-constructed TRectF comes back for an empty path. With a curve, the rect must reach the
// control points (0,10) and (20,−5), not just the points on the curve.
TEST(ShapeRecord, MinMaxRectIncludesControlPoints)
{
    const auto shape = test::newShape(kPen);
    EXPECT_EQ(shape->getMinMaxRect(), TRectF());
    ASSERT_TRUE(shape->FData.SetData("M5,5 C0,10 20,-5 10,5 Z "));
    EXPECT_EQ(shape->getMinMaxRect(), TRectF(0, -5, 20, 10));
}

TEST(ShapeRecord, CleanPathDataDropsStrayMovesToTheOrigin)
{
    struct Case {
        std::string in, out;
    };
    // Origin MoveTos are dropped, in any number, only when another MoveTo follows them. An origin
    // move followed by a line stays, as does a move to (1,0) and an origin move between two other
    // moves. An empty path stays empty.
    const Case cases[] = {
        {"M0,0 M5,5 L6,6 ", "M5,5 L6,6 "},
        {"M0,0 M0,0 M0,0 M5,5 L6,6 ", "M5,5 L6,6 "},
        {"M0,0 L5,5 ", "M0,0 L5,5 "},
        {"M1,0 M5,5 L6,6 ", "M1,0 M5,5 L6,6 "},
        {"M5,5 M0,0 M6,6 ", "M5,5 M0,0 M6,6 "},
        {"", ""},
    };
    for (const Case& c : cases) {
        const auto shape = test::newShape(kPen);
        ASSERT_TRUE(shape->FData.SetData(c.in)) << c.in;
        shape->cleanPathData();
        EXPECT_EQ(shape->FData.Data(), c.out) << c.in;
    }
}

// createCopy must keep the identity, outline and document fields, and reset per-edit state to
// defaults.
TEST(ShapeRecord, CopyIsTheSameShapeWithFreshWorkingState)
{
    const auto src = test::newShape(kPen.withId(11));
    src->drawLinePath({1, 2}, {3, 8});
    src->FSelected = true;
    src->FClickedPoint = {2, 5};
    src->FName = "strap";
    src->FGroupID = 4;
    src->FLayerID = 2;
    src->FMandalaID = 9;
    src->FMandalaCenter = {1, 1};
    src->FPrevStitchID = 3;
    src->FThreadColor = 0xFF00FF00;
    src->FCatalogGUID = TGUID::create();
    src->FOpacity = 0.8f;
    src->FStitchIn = {4, 4};
    auto ironOwner = std::make_shared<int>(0);
    // The aliasing constructor shares ironOwner's control block while pointing to null. This lets
    // the test count owners without building a TPrickingIron.
    src->FPrickingIron = std::shared_ptr<TPrickingIron>(ironOwner, nullptr);
    // Working state a copy must not take over.
    src->FArrowLen = 3;
    src->FExportStrokeDashToSVG = true;
    src->FIsManuallyClicked = true;
    src->FTemp_HasStitchingHole = true;
    src->FTemp_vector = {1, 0};
    src->FTemp_OnPath = src.get();
    // Fills the boundary cache, so that the copy's false flag proves the cache is not carried
    // over.
    src->getBoundary(false);

    const auto copy = src->createCopy();
    EXPECT_EQ(copy->FID, 11);
    EXPECT_EQ(copy->FGUID, src->FGUID);
    EXPECT_EQ(copy->FShapeType, TShapeKind::Line);
    EXPECT_EQ(copy->FData.Data(), src->FData.Data());
    EXPECT_EQ(copy->FStartPt, src->FStartPt);
    EXPECT_EQ(copy->FEndPt, src->FEndPt);
    EXPECT_EQ(copy->FLine_param_a, src->FLine_param_a);
    EXPECT_EQ(copy->FLine_param_b, src->FLine_param_b);
    EXPECT_TRUE(copy->FSelected);
    EXPECT_EQ(copy->FClickedPoint, TPointF(2, 5));
    EXPECT_EQ(copy->FName, "strap");
    EXPECT_EQ(copy->FGroupID, 4);
    EXPECT_EQ(copy->FLayerID, 2);
    EXPECT_EQ(copy->FMandalaID, 9);
    EXPECT_EQ(copy->FMandalaCenter, TPointF(1, 1));
    EXPECT_EQ(copy->FPrevStitchID, 3);
    EXPECT_EQ(copy->FThreadColor, 0xFF00FF00u);
    EXPECT_EQ(copy->FCatalogGUID, src->FCatalogGUID);
    EXPECT_EQ(copy->FOpacity, 0.8f);
    EXPECT_EQ(copy->FStitchIn, TPointF(4, 4));
    EXPECT_EQ(copy->FPaletteIndex, 3);
    EXPECT_EQ(copy->FColor, 0xFF112233u);
    // Same iron, shared rather than duplicated.
    EXPECT_FALSE(copy->FPrickingIron.owner_before(src->FPrickingIron) ||
                 src->FPrickingIron.owner_before(copy->FPrickingIron));
    // The three owners are ironOwner, the source's pointer and the copy's pointer.
    EXPECT_EQ(ironOwner.use_count(), 3);

    EXPECT_EQ(copy->FArrowLen, 1.0f);
    EXPECT_FALSE(copy->FExportStrokeDashToSVG);
    EXPECT_FALSE(copy->FIsManuallyClicked);
    EXPECT_FALSE(copy->FTemp_HasStitchingHole);
    EXPECT_EQ(copy->FTemp_vector, TPointF(0, 0));
    EXPECT_EQ(copy->FTemp_OnPath, nullptr);
    EXPECT_FALSE(copy->FIsBoundaryCalculated);

    // The copy's outline is its own.
    copy->drawLinePath({50, 50}, {60, 60});
    EXPECT_EQ(src->FData.Data(), "M1,2 L3,8 ");
    EXPECT_EQ(src->FStartPt, TPointF(1, 2));
}

// copyPaletteValuesFrom copies only the palette index, colour, thickness and dash. Opacity keeps
// its default and the id stays 7.
TEST(ShapeRecord, PaletteValuesIdAndScratchFields)
{
    const auto a = test::newShape(kPen);
    const auto b = std::make_unique<THW_Path>(12, 0xFFABCDEF, 2.0f, TStrokeDash::DashDot, 8);
    b->FOpacity = 0.9f;
    a->copyPaletteValuesFrom(*b);
    EXPECT_EQ(a->FPaletteIndex, 12);
    EXPECT_EQ(a->FColor, 0xFFABCDEFu);
    EXPECT_EQ(a->FThickness, 2.0f);
    EXPECT_EQ(a->FDash, TStrokeDash::DashDot);
    EXPECT_EQ(a->FOpacity, 0.5f) << "only the palette values";
    EXPECT_EQ(a->FID, 7);

    a->updateId(99);
    EXPECT_EQ(a->FID, 99);

    a->FTemp_HasStitchingHole = true;
    a->FTemp_vector = {1, 2};
    a->FTemp_OnPath = b.get();
    // clearTempParams must reset all three scratch fields set just above.
    a->clearTempParams();
    EXPECT_FALSE(a->FTemp_HasStitchingHole);
    EXPECT_EQ(a->FTemp_vector, TPointF(0, 0));
    EXPECT_EQ(a->FTemp_OnPath, nullptr);
}

TEST(ShapeRecord, IdenticalShapes)
{
    using Build = std::function<void(THW_Path&)>;
    // Each helper wraps a builder call in a Build, so one case table can pair any two kinds of
    // shape.
    auto line = [](TPointF s, TPointF e) { return Build([=](THW_Path& p) { p.drawLinePath(s, e); }); };
    auto bezier = [](TPointF s, TPointF c1, TPointF c2, TPointF e) {
        return Build([=](THW_Path& p) { p.drawBezierPath(s, c1, c2, e); });
    };
    auto arc = [](TPointF c, float r, TPointF s, TPointF e, float sweep) {
        return Build([=](THW_Path& p) { p.drawArcPath(c, {r, r}, s, e, sweep); });
    };
    auto ellipse = [](TPointF c, float w, float h, float rotation) {
        return Build([=](THW_Path& p) {
            p.drawEllipsePath(c, w, h);
            p.FRotation = rotation;
        });
    };
    auto dot = [](TPointF c, float r) { return Build([=](THW_Path& p) { p.drawDotPath(c, r); }); };
    auto hole = [](TPointF c) {
        return Build([=](THW_Path& p) {
            // A hole is placed through FStartPt here, unlike the control-point test, which set
            // FCenter.
            p.FShapeType = TShapeKind::Hole;
            p.FStartPt = c;
        });
    };
    // SetData's result is not checked here; both sides of each such case parse the same kind of
    // string.
    auto other = [](const char* path) { return Build([=](THW_Path& p) { p.FData.SetData(path); }); };

    struct Case {
        const char* name;
        Build a, b;
        bool identical;
    };
    // Lines match in either direction and when they differ only below a hundredth; a 0.01 shift
    // does not match. A Bezier matches when reversed only if its control points are swapped as
    // well, and the same ends as a line are not enough. An arc matches its reverse with a negated
    // sweep, but not the complementary 270° arc or the other half of the circle. Ellipses differ
    // on a 1° turn, on 0.001 of width or on a 0.01 shift. Dots compare the centre only, so their
    // radius is ignored.
    const Case cases[] = {
        {"same line", line({0, 0}, {10, 5}), line({0, 0}, {10, 5}), true},
        {"line drawn backwards", line({0, 0}, {10, 5}), line({10, 5}, {0, 0}), true},
        {"line within rounding", line({0, 0}, {10, 5}), line({0.004f, 0}, {10, 5.001f}), true},
        {"line one hundredth off", line({0, 0}, {10, 5}), line({0.01f, 0}, {10, 5}), false},
        {"line and Bezier with the same ends", line({0, 0}, {10, 0}), bezier({0, 0}, {3, 0}, {7, 0}, {10, 0}),
         false},
        {"same Bezier", bezier({0, 0}, {0, 5}, {10, 5}, {10, 0}), bezier({0, 0}, {0, 5}, {10, 5}, {10, 0}), true},
        {"Bezier drawn backwards", bezier({0, 0}, {0, 5}, {10, 5}, {10, 0}),
         bezier({10, 0}, {10, 5}, {0, 5}, {0, 0}), true},
        {"reversed ends, control points not swapped: another curve", bezier({0, 0}, {0, 5}, {10, 8}, {10, 0}),
         bezier({10, 0}, {0, 5}, {10, 8}, {0, 0}), false},
        {"Bezier with another control point", bezier({0, 0}, {0, 5}, {10, 5}, {10, 0}),
         bezier({0, 0}, {0, 6}, {10, 5}, {10, 0}), false},
        {"same arc", arc({0, 0}, 10, {10, 0}, {0, 10}, 90), arc({0, 0}, 10, {10, 0}, {0, 10}, 90), true},
        {"arc drawn backwards", arc({0, 0}, 10, {10, 0}, {0, 10}, 90), arc({0, 0}, 10, {0, 10}, {10, 0}, -90),
         true},
        {"the complementary arc between the same ends", arc({0, 0}, 10, {10, 0}, {0, 10}, 90),
         arc({0, 0}, 10, {10, 0}, {0, 10}, -270), false},
        {"two halves of one circle", arc({0, 0}, 10, {10, 0}, {-10, 0}, 180),
         arc({0, 0}, 10, {10, 0}, {-10, 0}, -180), false},
        {"arc of another radius", arc({0, 0}, 10, {10, 0}, {0, 10}, 90), arc({0, 0}, 10.5f, {10, 0}, {0, 10}, 90),
         false},
        {"same ellipse", ellipse({5, 5}, 10, 4, 30), ellipse({5, 5}, 10, 4, 30), true},
        {"ellipse turned", ellipse({5, 5}, 10, 4, 30), ellipse({5, 5}, 10, 4, 31), false},
        {"ellipse wider", ellipse({5, 5}, 10, 4, 0), ellipse({5, 5}, 10.001f, 4, 0), false},
        {"ellipse moved", ellipse({5, 5}, 10, 4, 0), ellipse({5, 5.01f}, 10, 4, 0), false},
        {"dots on one centre", dot({3, 3}, 1), dot({3, 3}, 2), true},
        {"dots apart", dot({3, 3}, 1), dot({3, 3.001f}, 1), false},
        {"holes on one spot", hole({1, 1}), hole({1, 1}), true},
        {"holes apart", hole({1, 1}), hole({1, 2}), false},
        {"same outline", other("M0,0 L1,1 Z "), other("M0,0 L1,1 Z "), true},
        {"another outline", other("M0,0 L1,1 Z "), other("M0,0 L1,2 Z "), false},
    };
    // Each pair gets different ids and is compared both ways round, so the result must be
    // symmetric and must not depend on FID.
    for (const Case& c : cases) {
        const auto a = test::newShape(kPen.withId(1));
        const auto b = test::newShape(kPen.withId(2));
        c.a(*a);
        c.b(*b);
        EXPECT_EQ(a->isIdentical(*b), c.identical) << c.name;
        EXPECT_EQ(b->isIdentical(*a), c.identical) << c.name << " (other way round)";
    }
}

// --- text ----------------------------------------------------------------------------------------

// Boxes of the fake layout: 0.5 em wide ("i" 0.25 em), 1.25 em high.
struct Glyph {
    // Offset of the glyph's left edge from the start point, and its box width.
    float left, width;
};

// Builds one box per glyph, vertically centred on p.y, with corners ordered top-left, top-right,
// bottom-right, bottom-left to match the order of the outline's sub-paths.
std::vector<std::vector<TPointF>> straightBoxes(const std::vector<Glyph>& glyphs, TPointF p, float height)
{
    std::vector<std::vector<TPointF>> boxes;
    for (const Glyph& g : glyphs) {
        const float l = p.x + g.left;
        const float r = l + g.width;
        const float t = p.y - height / 2;
        const float b = p.y + height / 2;
        boxes.push_back({{l, t}, {r, t}, {r, b}, {l, b}});
    }
    return boxes;
}

TEST(ShapeRecordText, StraightTextRunsFromTheStartPointCentredOnIt)
{
    struct Case {
        std::string text;
        float stretch;
        std::vector<Glyph> glyphs;  // at font size 8: 4 wide, "i" 2 wide, 10 high
        float width;
    };
    // Stretch 1.5 spreads the advances, putting i at 4·1.5 = 6 and B at 6 + 2·1.5 = 9. The boxes
    // keep their unstretched widths, while FWidth is 10·1.5 = 15. A blank advances B to 8 without
    // adding a box. Multi-byte characters each produce a single glyph.
    const Case cases[] = {
        {"AiB", 1, {{0, 4}, {4, 2}, {6, 4}}, 10},
        {"AiB", 1.5f, {{0, 4}, {6, 2}, {9, 4}}, 15},
        {"A B", 1, {{0, 4}, {8, 4}}, 12},       // a blank advances but draws nothing
        {"A\xC3\xA9", 1, {{0, 4}, {4, 4}}, 8},  // a two-byte character is one glyph
        {"\xE6\x9D\xBFi", 1, {{0, 4}, {4, 2}}, 6},  // and so is a three-byte one
        {"", 1, {}, 0},
    };
    const FakeTextLayout layout;
    const TPointF p{10, 20};
    for (const Case& c : cases) {
        const auto text = test::newShape(kPen);
        // The arguments are layout, text, start point, font size 8, rotation 0, family, text
        // radius 0 and stretch. The curved-text tests pass a non-zero radius instead.
        text->drawTextPath(layout, c.text, p, 8, 0, "Serif", 0, c.stretch);
        const std::string what = "'" + c.text + "' stretch " + std::to_string(c.stretch);
        EXPECT_EQ(text->FShapeType, TShapeKind::Text) << what;
        EXPECT_EQ(text->FText, c.text) << what;
        EXPECT_EQ(text->FFontFamily, "Serif") << what;
        EXPECT_EQ(text->FFontSize, 8) << what;
        EXPECT_EQ(text->FTextStretch, c.stretch) << what;
        const auto boxes = subPaths(text->FData);
        const auto expected = straightBoxes(c.glyphs, p, 10);
        ASSERT_EQ(boxes.size(), expected.size()) << what;
        for (size_t i = 0; i < boxes.size(); ++i)
            expectPoints(boxes[i], expected[i], 1e-5f, what + " glyph " + std::to_string(i));
        EXPECT_FLOAT_EQ(text->FWidth, c.width) << what;
        EXPECT_EQ(text->FHeight, 10) << what;
        // The centre lies halfway between the start x and the right edge of the last box, at the
        // start point's height. In the stretch 1.5 case that is (10+23)/2 = 16.5.
        if (!c.glyphs.empty()) {
            const float right = p.x + c.glyphs.back().left + c.glyphs.back().width;
            expectNear(text->FCenter, {(p.x + right) / 2, p.y}, 1e-5f, what + " centre");
        }
    }
}

// Rotation must not re-lay the glyphs. Every point of the turned outline is the unturned one
// rotated about the middle of the unturned min/max rect, and FCenter moves to that middle.
TEST(ShapeRecordText, RotatedStraightTextTurnsAboutItsMiddle)
{
    const FakeTextLayout layout;
    for (float rotation : {90.0f, -30.0f, 180.0f}) {
        const auto flat = test::newShape(kPen);
        flat->drawTextPath(layout, "AiB", {10, 20}, 8, 0, "Serif", 0, 1);
        const auto turned = test::newShape(kPen);
        turned->drawTextPath(layout, "AiB", {10, 20}, 8, rotation, "Serif", 0, 1);
        EXPECT_EQ(turned->FRotation, rotation);

        const TPointF middle = flat->getMinMaxRect().center();
        expectNear(turned->FCenter, middle, 1e-4f, "centre");
        EXPECT_EQ(turned->FWidth, flat->FWidth);
        ASSERT_EQ(turned->FData.Count(), flat->FData.Count());
        for (int i = 0; i < flat->FData.Count(); ++i) {
            const TPointF expected = rotatePointAround(flat->FData.Points(i).Point, middle, rotation);
            expectNear(turned->FData.Points(i).Point, expected, 1e-4f,
                       "rotation " + std::to_string(rotation) + " point " + std::to_string(i));
        }
    }
}

// Centre of every glyph box and the direction of its top edge (the glyph's reading direction).
void expectGlyphsOnCircle(const THW_Path& text, TPointF circleCentre, float radius, const std::vector<double>& thetas,
                          const std::vector<float>& glyphWidths, const std::string& what)
{
    // Expects glyph i's box centre at angle thetas[i] − π from the circle centre, so theta 0 puts
    // the glyph at the circle's leftmost point.
    const auto boxes = subPaths(text.FData);
    ASSERT_EQ(boxes.size(), thetas.size()) << what;
    for (size_t i = 0; i < boxes.size(); ++i) {
        const std::string glyph = what + " glyph " + std::to_string(i);
        const double a = thetas[i] - kPi;
        const TPointF centre{static_cast<float>(circleCentre.x + radius * std::cos(a)),
                             static_cast<float>(circleCentre.y + radius * std::sin(a))};
        ASSERT_EQ(boxes[i].size(), 4u) << glyph;
        expectNear(average(boxes[i]), centre, 1e-4f, glyph + " centre");
        // At theta 0 the reading direction is −π/2, pointing to negative y (up on screen), which
        // is clockwise travel along the left side of the circle. The top edge keeps the glyph's
        // full width.
        const double reading = thetas[i] - kPi / 2;
        const TPointF topEdge = boxes[i][1] - boxes[i][0];
        const double w = glyphWidths[i];
        expectNear(topEdge, {static_cast<float>(w * std::cos(reading)), static_cast<float>(w * std::sin(reading))},
                   1e-4f, glyph + " reading direction");
    }
}

TEST(ShapeRecordText, CurvedTextRunsClockwiseOverTheTopFromTheStartPoint)
{
    const FakeTextLayout layout;
    const TPointF p{10, 20};
    const float radius = 20;
    // "AiB" at size 8: glyphs 4, 2 and 4 wide, 10 in all, so the text spans 10/20 rad. Centres
    // lie 3 and 6 along it (half of each neighbour's width), i.e. at 0.15 and 0.3 rad.
    for (float rotation : {0.0f, 30.0f}) {
        const auto text = test::newShape(kPen);
        text->drawTextPath(layout, "AiB", p, 8, rotation, "Serif", radius, 1);
        // The rotation in degrees becomes a starting angle in radians. Every glyph is shifted
        // round the circle by that angle.
        const double r0 = rotation * kPi / 180;
        // The circle centre is the start point plus the radius along x, so with no rotation the
        // first glyph lands on p.
        expectGlyphsOnCircle(*text, {p.x + radius, p.y}, radius, {r0, r0 + 0.15, r0 + 0.3}, {4, 2, 4},
                             "rotation " + std::to_string(rotation));
        EXPECT_EQ(text->FTextRadius, radius);
        EXPECT_EQ(text->FWidth, 10);
    }
    // Without rotation the first glyph sits on the start point, upright along the circle.
    const auto text = test::newShape(kPen);
    text->drawTextPath(layout, "AiB", p, 8, 0, "Serif", radius, 1);
    expectNear(average(subPaths(text->FData)[0]), p, 1e-4f, "first glyph");
}

TEST(ShapeRecordText, TextLongerThanTheCircleWrapsExactlyOnce)
{
    const FakeTextLayout layout;
    const TPointF p{0, 0};
    // Whatever the stretch, the glyphs are spread evenly around the whole circle at 2π/10 steps,
    // so the last glyph stops one step short of the first instead of overlapping it.
    const float radius = 5;  // circumference 31.4; ten glyphs 4 wide need 40 or more
    for (float stretch : {1.0f, 2.0f}) {
        const auto text = test::newShape(kPen);
        text->drawTextPath(layout, "ABCDEFGHIJ", p, 8, 0, "Serif", radius, stretch);
        std::vector<double> thetas;
        for (int i = 0; i < 10; ++i)
            thetas.push_back(2 * kPi * i / 10);  // evenly round, the last one step before the first
        expectGlyphsOnCircle(*text, {p.x + radius, p.y}, radius, thetas, std::vector<float>(10, 4),
                             "stretch " + std::to_string(stretch));
        // The requested stretch is what the shape reports.
        EXPECT_FLOAT_EQ(text->FWidth, 40 * stretch);
        EXPECT_EQ(text->FTextStretch, stretch);
    }
}

TEST(ShapeRecordText, EmptyCurvedTextGivesAnEmptyOutline)
{
    const FakeTextLayout layout;
    const auto text = test::newShape(kPen);
    // An empty string with a radius and a 45° rotation must give an empty outline and zero width.
    // The centre must still be a finite number, even though there are no glyphs to average or
    // rotate about.
    text->drawTextPath(layout, "", {3, 4}, 8, 45, "Serif", 10, 1);
    EXPECT_TRUE(text->FData.isEmpty());
    EXPECT_EQ(text->FWidth, 0);
    EXPECT_TRUE(std::isfinite(text->FCenter.x) && std::isfinite(text->FCenter.y));
}

}  // namespace
}  // namespace hw
