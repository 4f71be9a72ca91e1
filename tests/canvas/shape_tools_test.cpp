// The dot, circle/ellipse, Bézier and arc tools driven by mouse events as the window sends them:
// the shapes each figure leaves, its undo step, the wheel steps of the arc sizes and the previews.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/editor_fixture.h"

namespace hw {
namespace {

// Modifier sets built with designated initializers; the other keys stay false.
constexpr TShiftState kShift{.shift = true};
constexpr TShiftState kAlt{.alt = true};

// 10 pixels a millimetre, origin in the corner, no grid: clicks land where they are sent.
struct ToolFixture : test::EditorFixture {
    // Each fixture switches the grid off so clicks are not snapped, then selects its tool by
    // button name and expects the editor to accept it.
    explicit ToolFixture(const char* tool)
    {
        editor.FView.FShowGrid = false;
        EXPECT_TRUE(editor.sbToolsClick(tool));
    }

    // Raw pointers to the document's shapes in list order, for inspection only; the editor keeps
    // ownership.
    std::vector<const THW_Path*> shapes() const
    {
        std::vector<const THW_Path*> out;
        for (const auto& s : editor.PathList())
            out.push_back(s.get());
        return out;
    }

    // The points the active tool holds for a figure it has not finished; empty once a figure is
    // made.
    const std::vector<TPointF>& points() const { return editor.tool().clickedPoints(); }

    // Each notch is sent as the usual 120 units of wheel delta, always at pixel (500, 400) with
    // the given modifiers.
    void wheel(int notches, TShiftState m) { editor.pboxMouseWheel({{500, 400}, notches * 120, m}); }
};

double dist(TPointF a, TPointF b)
{
    // Computed in double, so float rounding in the inputs does not add to the error the callers
    // allow.
    return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// The outline's extent, without the lone centre point an ELLIPSE path starts with.
TRectF outlineBounds(const std::vector<const THW_Path*>& shapes)
{
    // The first point seeds the rectangle and later points only widen it. With no points at all, a
    // default TRectF is returned.
    bool first = true;
    TRectF r;
    for (const THW_Path* s : shapes) {
        const auto& pts = s->FData.points();
        // Index 0 is skipped for an ellipse, so the centre does not widen the outline's extent.
        for (size_t i = s->FShapeType == TShapeKind::Ellipse ? 1 : 0; i < pts.size(); ++i) {
            const TPointF p = pts[i].Point;
            r = first ? TRectF(p, p) : TRectF(std::min(r.Left, p.x), std::min(r.Top, p.y), std::max(r.Right, p.x),
                                              std::max(r.Bottom, p.y));
            first = false;
        }
    }
    return r;
}

// From p to the nearest segment of the flattened outline.
double distanceToOutline(const THW_Path& shape, TPointF p)
{
    const auto& pts = shape.FData.points();
    // Stays 1e9 when the outline has fewer than two points, which no caller's tolerance can pass.
    double best = 1e9;
    for (size_t i = 1; i < pts.size(); ++i) {
        const double ax = pts[i - 1].Point.x, ay = pts[i - 1].Point.y;
        const double dx = pts[i].Point.x - ax, dy = pts[i].Point.y - ay;
        const double len2 = dx * dx + dy * dy;
        // t is the projection of p onto the segment, clamped to [0, 1] so the nearest point stays
        // on the segment. A zero-length segment falls back to its start point.
        const double t = len2 > 0 ? std::clamp(((p.x - ax) * dx + (p.y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(ax + t * dx - p.x, ay + t * dy - p.y));
    }
    return best;
}

// Takes a double tolerance on the distance between the points and prints both points on failure.
void expectNear(TPointF actual, TPointF expected, double tolerance)
{
    EXPECT_LE(dist(actual, expected), tolerance) << "(" << actual.x << ", " << actual.y << ") instead of ("
                                                 << expected.x << ", " << expected.y << ")";
}

// Each click makes a finished dot at once. With the view's radius 0.7 its width is the diameter
// 1.4, every dot gets a positive ID, the tool holds no points, and three clicks leave three undo
// steps.
TEST(DotTool, EveryClickLeavesADotOfTheViewsRadiusInItsOwnUndoStep)
{
    ToolFixture f("sbDot");
    f.editor.FView.FStrokeDefs.DotRadius = 0.7f;
    const int undoBefore = f.editor.FUndo.undoCount();
    f.click({10, 20});
    f.click({30, 40});
    // A dot where a dot is: the dot tool keeps no figure to repeat a point of.
    f.click({30, 40});
    const auto shapes = f.shapes();
    ASSERT_EQ(shapes.size(), 3u);
    const TPointF at[] = {{10, 20}, {30, 40}, {30, 40}};
    for (size_t i = 0; i < shapes.size(); ++i) {
        EXPECT_EQ(shapes[i]->FShapeType, TShapeKind::Dot);
        EXPECT_EQ(shapes[i]->FCenter, at[i]);
        EXPECT_FLOAT_EQ(shapes[i]->FWidth, 1.4f);
        EXPECT_GT(shapes[i]->FID, 0);
    }
    EXPECT_TRUE(f.points().empty());
    EXPECT_EQ(f.editor.FUndo.undoCount() - undoBefore, 3);
}

TEST(CircleTool, RadiiOptionsAndShiftDecideBetweenOneCircleAndFourCurves)
{
    // One two-click figure about (50, 50). The radii are the absolute offsets of the second click,
    // or half the Diameter and Height boxes when checked.
    struct Case {
        const char* name;
        TPointF second;
        TShiftState shift;
        double diameter;  // 0: box unchecked
        double height;    // 0: box unchecked
        int curves;       // 0: one ELLIPSE; -1: nothing
        TPointF radii;
    };
    // Worked numbers: (42, 35) gives radii (8, 15). Radii differing by 0.01 still make one circle,
    // but 0.02 makes four curves. Height 29.98 gives a y radius of 14.99 against 15, a difference
    // of 0.01, so a circle; 29.96 gives 14.98, so an ellipse. Shift takes the larger radius, which
    // also rescues the flat (50, 60) case with x radius 0.
    const Case cases[] = {
        {"a circle", {60, 60}, {}, 0, 0, 0, {10, 10}},
        {"radii 0.01 apart are still a circle", {60, 59.99f}, {}, 0, 0, 0, {10, 10}},
        {"radii 0.02 apart are an ellipse", {60, 59.98f}, {}, 0, 0, 4, {10, 9.98f}},
        {"the second point may lie on any side", {42, 35}, {}, 0, 0, 4, {8, 15}},
        {"Shift takes the larger radius for both", {60, 55}, kShift, 0, 0, 0, {10, 10}},
        {"Shift turns a flat figure into a circle", {50, 60}, kShift, 0, 0, 0, {10, 10}},
        {"a flat ellipse is no figure", {50, 60}, {}, 0, 0, -1, {}},
        {"Diameter alone: a circle of that size", {90, 90}, {}, 30, 0, 0, {15, 15}},
        {"Diameter and Height: an ellipse", {90, 90}, {}, 30, 20, 4, {15, 10}},
        {"Height 0.02 below the diameter is a circle", {90, 90}, {}, 30, 29.98, 0, {15, 15}},
        {"Height 0.04 below the diameter is not", {90, 90}, {}, 30, 29.96, 4, {15, 14.98f}},
        {"Shift on the boxes' ellipse", {90, 90}, kShift, 30, 20, 0, {15, 15}},
    };
    const TPointF c(50, 50);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ToolFixture f("sbCircle");
        // An unchecked box still holds a number (50 or 30), so these cases show its value is
        // ignored.
        f.editor.controls.setChecked("chkEllipseXlen", k.diameter > 0);
        f.editor.controls.setNumber("nbEllipseXlen", k.diameter > 0 ? k.diameter : 50);
        f.editor.controls.setChecked("chkEllipseYlen", k.height > 0);
        f.editor.controls.setNumber("nbEllipseYlen", k.height > 0 ? k.height : 30);
        f.click(c);
        // The first click only records the centre.
        EXPECT_TRUE(f.shapes().empty());
        f.click(k.second, k.shift);
        EXPECT_TRUE(f.points().empty());
        const auto shapes = f.shapes();
        if (k.curves < 0) {
            EXPECT_TRUE(shapes.empty());
            continue;
        }
        if (k.curves == 0) {
            ASSERT_EQ(shapes.size(), 1u);
            EXPECT_EQ(shapes[0]->FShapeType, TShapeKind::Ellipse);
            EXPECT_EQ(shapes[0]->FCenter, c);
            EXPECT_NEAR(shapes[0]->FWidth, 2 * k.radii.x, 1e-4);
            // A single ELLIPSE only arises for a circle, so width and height must be equal.
            EXPECT_EQ(shapes[0]->FWidth, shapes[0]->FHeight);
        } else {
            ASSERT_EQ(shapes.size(), 4u);
            for (const THW_Path* s : shapes)
                EXPECT_EQ(s->FShapeType, TShapeKind::Bezier);
        }
        // The new figure is left selected, whether it is one shape or all four curves.
        for (const THW_Path* s : shapes)
            EXPECT_TRUE(s->FSelected);
        // The outline's extent, not the stored fields, is checked against the centre plus or minus
        // each radius, so the four-curve case is covered too.
        const TRectF b = outlineBounds(shapes);
        EXPECT_NEAR(b.Left, c.x - k.radii.x, 1e-3);
        EXPECT_NEAR(b.Right, c.x + k.radii.x, 1e-3);
        EXPECT_NEAR(b.Top, c.y - k.radii.y, 1e-3);
        EXPECT_NEAR(b.Bottom, c.y + k.radii.y, 1e-3);
    }
}

TEST(ShapeTools, ClickingTheLastPointAgainAddsNothing)
{
    // A second click on the held point is dropped: no shape is made and the tool still holds just
    // that one point.
    for (const char* tool : {"sbCircle", "sbBezier", "sbArc"}) {
        SCOPED_TRACE(tool);
        ToolFixture f(tool);
        f.click({10, 10});
        f.click({10, 10});
        EXPECT_TRUE(f.shapes().empty());
        EXPECT_EQ(f.points(), std::vector<TPointF>{TPointF(10, 10)});
    }
}

TEST(ShapeTools, OneUndoStepTakesTheWholeFigureAway)
{
    struct Case {
        const char* tool;
        std::vector<TPointF> clicks;
        size_t shapes;
    };
    // The first circle case, with radii (10, 5), makes four curves; a single undo must still
    // remove all four.
    const Case cases[] = {
        {"sbCircle", {{50, 50}, {60, 55}}, 4},
        {"sbCircle", {{50, 50}, {60, 60}}, 1},
        {"sbBezier", {{10, 10}, {20, 0}, {30, 0}, {40, 10}}, 1},
        {"sbArc", {{10, 50}, {30, 50}, {20, 40}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ToolFixture f(c.tool);
        const int undoBefore = f.editor.FUndo.undoCount();
        for (const TPointF p : c.clicks)
            f.click(p);
        EXPECT_EQ(f.shapes().size(), c.shapes);
        EXPECT_EQ(f.editor.FUndo.undoCount() - undoBefore, 1);
        // Undo runs through the command list by action name, as a menu or key would.
        f.editor.commands.execute("actUndo");
        EXPECT_TRUE(f.shapes().empty());
    }
}

TEST(BezierTool, FourClicksAreStartControlPointsAndEnd)
{
    ToolFixture f("sbBezier");
    const TPointF clicks[] = {{10, 40}, {15, 10}, {45, 10}, {50, 40}};
    // The first three clicks are only held; the fourth completes the curve, whose points are the
    // clicks in order.
    for (int i = 0; i < 3; ++i)
        f.click(clicks[i]);
    EXPECT_TRUE(f.shapes().empty());
    EXPECT_EQ(f.points().size(), 3u);
    f.click(clicks[3]);
    const auto shapes = f.shapes();
    ASSERT_EQ(shapes.size(), 1u);
    const THW_Path& b = *shapes[0];
    EXPECT_EQ(b.FShapeType, TShapeKind::Bezier);
    EXPECT_EQ(b.FStartPt, clicks[0]);
    EXPECT_EQ(b.FBezierCp1, clicks[1]);
    EXPECT_EQ(b.FBezierCp2, clicks[2]);
    EXPECT_EQ(b.FEndPt, clicks[3]);
    EXPECT_TRUE(f.points().empty());
}

// Every arc: width = height = radius, its outline from the start to the stored end about the
// stored centre, and bulging to the third click's side of the chord.
void expectArc(const THW_Path& arc, TPointF s, TPointF e, TPointF third, double radius, double tolerance)
{
    // Width and height both carry the radius for an arc.
    EXPECT_EQ(arc.FShapeType, TShapeKind::Arc);
    EXPECT_NEAR(arc.FWidth, radius, tolerance);
    EXPECT_EQ(arc.FWidth, arc.FHeight);
    EXPECT_EQ(arc.FStartPt, s);
    expectNear(arc.FEndPt, e, tolerance);
    const auto& pts = arc.FData.points();
    ASSERT_GE(pts.size(), 3u);
    // The outline must start at the start click and end at the stored end, each within 0.01, and
    // every outline point must lie on the circle.
    expectNear(pts.front().Point, s, 0.01);
    expectNear(pts.back().Point, arc.FEndPt, 0.01);
    for (const auto& p : pts)
        EXPECT_NEAR(dist(p.Point, arc.FCenter), radius, 0.01);
    // The point farthest from the chord's line lies on the third click's side.
    const auto side = [&](TPointF p) {
        // The cross product of the chord s→e with p−s: its sign tells which side of the chord's
        // line p lies on.
        return (double(e.x) - s.x) * (double(p.y) - s.y) - (double(e.y) - s.y) * (double(p.x) - s.x);
    };
    const auto far = std::max_element(pts.begin(), pts.end(), [&](const auto& a, const auto& b) {
        return std::fabs(side(a.Point)) < std::fabs(side(b.Point));
    });
    // A positive product means the outline's farthest point and the third click lie on the same
    // side, that is, the arc bulges toward the click.
    EXPECT_GT(side(far->Point) * side(third), 0);
}

TEST(ArcTool, RadiusAndSemicircleModesBulgeToTheThirdClick)
{
    struct Case {
        const char* name;
        const char* mode;
        double size;  // nbRforArc or nbArc_HalfMoonRatio
        TPointF s, e, third;
        double radius;
        TPointF end, centre;
        double sweep;  // its magnitude
    };
    // For a chord of 30 and radius 20, the centre lies h = √(400 − 225) ≈ 13.23 from the chord's
    // midpoint. The minor arc sweeps 2·asin(15/20) ≈ 97.2 degrees.
    const double h = std::sqrt(20.0 * 20 - 15 * 15);
    const double minor = 2 * std::asin(15.0 / 20) * 180 / std::numbers::pi;
    // The centre lies on the side opposite the bulge: a third click at y 40 puts it at y 50 + h.
    // Chord 60 by 80 is 100 long; shortened to 2·20 = 40 along (0.6, 0.8), it ends at (34, 42)
    // with centre (22, 26). Semicircle 50% on a chord of 20 doubles the radius to 20: the centre
    // offset is √300 and the sweep 2·asin(10/20) = 60.
    const Case cases[] = {
        {"radius, bulging up", "rbArc_R", 20, {10, 50}, {40, 50}, {25, 40}, 20, {40, 50}, {25, float(50 + h)}, minor},
        {"radius, bulging down", "rbArc_R", 20, {10, 50}, {40, 50}, {0, 60}, 20, {40, 50}, {25, float(50 - h)}, minor},
        {"radius, drawn right to left", "rbArc_R", 20, {40, 50}, {10, 50}, {25, 40}, 20, {10, 50}, {25, float(50 + h)},
         minor},
        {"a chord of the diameter is a half circle", "rbArc_R", 15, {10, 50}, {40, 50}, {25, 60}, 15, {40, 50},
         {25, 50}, 180},
        // Shortened to 2r along the chord: exactly a half circle, though the end rounds to floats.
        {"a longer chord is shortened to a half circle", "rbArc_R", 20, {10, 10}, {70, 90}, {10, 90}, 20,
         {34, 42}, {22, 26}, 180},
        {"semicircle 100%", "rbArc_HalfMoonRatio", 100, {10, 50}, {30, 50}, {20, 60}, 10, {30, 50}, {20, 50}, 180},
        {"semicircle 50%: twice the radius", "rbArc_HalfMoonRatio", 50, {10, 50}, {30, 50}, {20, 45}, 20, {30, 50},
         {20, float(50 + std::sqrt(300.0))}, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolFixture f("sbArc");
        f.editor.controls.setChecked(c.mode, true);
        // Each mode reads its size from its own box.
        f.editor.controls.setNumber(c.mode == std::string("rbArc_R") ? "nbRforArc" : "nbArc_HalfMoonRatio", c.size);
        f.click(c.s);
        f.click(c.e);
        // Two clicks only hold the chord; the third click makes the arc.
        EXPECT_TRUE(f.shapes().empty());
        f.click(c.third);
        const auto shapes = f.shapes();
        ASSERT_EQ(shapes.size(), 1u);
        expectArc(*shapes[0], c.s, c.end, c.third, c.radius, 0.01);
        expectNear(shapes[0]->FCenter, c.centre, 0.01);
        // Only the sweep's magnitude is checked; its sign is left to expectArc's bulge test.
        EXPECT_NEAR(std::fabs(shapes[0]->FSweepAngle), c.sweep, 0.01);
        EXPECT_TRUE(f.points().empty());
    }
}

TEST(ArcTool, ThreePointArcPassesThroughTheThirdPoint)
{
    struct Case {
        const char* name;
        TPointF s, e, third;
    };
    const Case cases[] = {
        {"the short way", {10, 50}, {40, 50}, {20, 44}},
        {"the long way round", {10, 50}, {20, 50}, {15, 30}},
        {"below the chord", {10, 50}, {40, 60}, {30, 70}},
        // The centre is the chord's middle: the third point is nudged, the arc still passes it.
        {"a half circle", {10, 50}, {30, 50}, {20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolFixture f("sbArc");
        f.editor.controls.setChecked("rbArc_3_points", true);
        f.click(c.s);
        f.click(c.e);
        f.click(c.third);
        const auto shapes = f.shapes();
        ASSERT_EQ(shapes.size(), 1u);
        const THW_Path& arc = *shapes[0];
        const double r = dist(c.s, arc.FCenter);
        EXPECT_NEAR(dist(c.e, arc.FCenter), r, 1e-3);
        // The third point gets the looser 0.01 because the half-circle case nudges it.
        EXPECT_NEAR(dist(c.third, arc.FCenter), r, 0.01);
        expectArc(arc, c.s, c.e, c.third, r, 1e-3);
        // Beyond lying on the circle, the flattened outline itself must pass within 0.01 of the
        // third point.
        EXPECT_LT(distanceToOutline(arc, c.third), 0.01);
    }
}

TEST(ArcTool, AThirdClickOnTheChordsLineMakesNoArcAndTheNextOneDoes)
{
    for (const char* mode : {"rbArc_R", "rbArc_3_points"}) {
        SCOPED_TRACE(mode);
        ToolFixture f("sbArc");
        f.editor.controls.setChecked(mode, true);
        f.click({10, 50});
        f.click({30, 50});
        // (50, 50) lies on the chord's line y = 50, so no circle fits it.
        f.click({50, 50});
        EXPECT_TRUE(f.shapes().empty());
        // The collinear click is dropped while the chord is kept, so the next click can still
        // finish the arc.
        EXPECT_EQ(f.points().size(), 2u);
        f.click({20, 40});
        ASSERT_EQ(f.shapes().size(), 1u);
        EXPECT_FALSE(std::isnan(f.shapes()[0]->FCenter.x));
    }
}

TEST(ArcTool, AltWheelStepsTheSizeOfTheChosenMode)
{
    struct Case {
        const char* mode;
        double radius, ratio;            // before
        int notches;                     // one wheel event each
        double radiusAfter, ratioAfter;  // after
    };
    // Radius steps by 1 per notch and stops at 0.01 (0.5 down one notch gives 0.01). Ratio steps
    // by 1, stays at 100 going up and at 1 going down. Only the selected mode's box moves, and
    // three-point mode moves neither.
    const Case cases[] = {
        {"rbArc_R", 20, 100, 1, 21, 100},
        {"rbArc_R", 20, 100, -3, 17, 100},
        {"rbArc_R", 0.5, 100, -1, 0.01, 100},
        {"rbArc_HalfMoonRatio", 20, 100, 1, 20, 100},
        {"rbArc_HalfMoonRatio", 20, 100, -2, 20, 98},
        {"rbArc_HalfMoonRatio", 20, 1, -1, 20, 1},
        {"rbArc_3_points", 20, 50, 2, 20, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.notches));
        ToolFixture f("sbArc");
        TControls& controls = f.editor.controls;
        controls.setChecked(c.mode, true);
        controls.setNumber("nbRforArc", c.radius);
        controls.setNumber("nbArc_HalfMoonRatio", c.ratio);
        // One wheel event per notch, never one event with several notches.
        for (int i = 0; i < std::abs(c.notches); ++i)
            f.wheel(c.notches > 0 ? 1 : -1, kAlt);
        EXPECT_NEAR(controls.number("nbRforArc"), c.radiusAfter, 1e-9);
        EXPECT_NEAR(controls.number("nbArc_HalfMoonRatio"), c.ratioAfter, 1e-9);
    }

    // The stepped radius is the one the next arc takes.
    ToolFixture f("sbArc");
    f.wheel(1, kAlt);
    f.click({10, 50});
    f.click({40, 50});
    f.click({25, 40});
    ASSERT_EQ(f.shapes().size(), 1u);
    // Starting from the default 20 (see the check at the end), one Alt notch gives 21, and the arc
    // takes it as its width.
    EXPECT_FLOAT_EQ(f.shapes()[0]->FWidth, 21);

    // Another tool leaves the arc sizes alone.
    ToolFixture other("sbCircle");
    other.wheel(1, kAlt);
    EXPECT_EQ(other.editor.controls.number("nbRforArc"), 20);
}

// The rubber band: dotted strokes in the drawing colour.
struct Preview {
    std::vector<test::CanvasCall> band;
    std::vector<std::string> texts;
};

// Moves the mouse first, then paints the whole editor into a recording canvas and keeps only the
// band strokes and the texts.
Preview paintPreview(ToolFixture& f, TPointF mouse, TShiftState m = {})
{
    f.editor.pboxMouseMove(ToolFixture::at(mouse, m));
    test::RecordingCanvas canvas;
    f.editor.pboxPaint(canvas);
    Preview p;
    for (const test::CanvasCall* c : canvas.where([&](const test::CanvasCall& c) {
             return c.isStroke() && c.stroke.dash == TStrokeDash::Dot &&
                    c.stroke.color == f.editor.FView.FColor_Drawing;
         }))
        p.band.push_back(*c);
    p.texts = canvas.texts();
    return p;
}

bool hasText(const Preview& p, const std::string& text)
{
    return std::find(p.texts.begin(), p.texts.end(), text) != p.texts.end();
}

TEST(ShapeToolPreviews, FollowTheMouseWithTheFinalShapesConstraints)
{
    {
        SCOPED_TRACE("circle");
        ToolFixture f("sbCircle");
        // Before the first click, the circle tool draws no band.
        EXPECT_TRUE(paintPreview(f, {60, 60}).band.empty());
        f.click({50, 50});
        const Preview circle = paintPreview(f, {60, 55}, kShift);
        ASSERT_EQ(circle.band.size(), 1u);
        // The shift preview is the 10 mm circle, 200 pixels wide at 10 pixels per millimetre,
        // drawn as one stroke.
        EXPECT_NEAR(circle.band[0].bounds.width(), 200, 0.5);
        EXPECT_TRUE(hasText(circle, "R = 10.00mm"));
        const Preview ellipse = paintPreview(f, {60, 55});
        // Without shift the radii are 10 and 5, so the preview draws the four curves of an
        // ellipse.
        EXPECT_EQ(ellipse.band.size(), 4u);
        EXPECT_TRUE(hasText(ellipse, "R = 10.00 x 5.00mm"));
    }
    {
        SCOPED_TRACE("Bezier");
        ToolFixture f("sbBezier");
        f.click({10, 40});
        f.click({15, 10});
        const Preview p = paintPreview(f, {50, 40});
        ASSERT_EQ(p.band.size(), 1u);
        // The band runs from the first click at (10, 40) mm, (100, 400) in pixels, to the mouse at
        // (50, 40) mm, (500, 400) in pixels, serving as the end.
        expectNear(p.band[0].points.front(), {100, 400}, 0.01);
        expectNear(p.band[0].points.back(), {500, 400}, 0.01);
        EXPECT_LT(p.band[0].bounds.Top, 400);  // pulled up by the first control point
    }
    {
        SCOPED_TRACE("arc");
        ToolFixture f("sbArc");
        f.click({10, 50});
        f.click({40, 50});
        // The chord lies at y 50 mm, which is 500 pixels, so the up and down previews are told
        // apart by crossing that line.
        const Preview up = paintPreview(f, {25, 40});
        ASSERT_EQ(up.band.size(), 1u);
        EXPECT_LT(up.band[0].bounds.Top, 500);
        // The preview's text shows the radius box's 20 mm.
        EXPECT_TRUE(hasText(up, "R = 20.00mm"));
        const Preview down = paintPreview(f, {25, 60});
        ASSERT_EQ(down.band.size(), 1u);
        EXPECT_GT(down.band[0].bounds.Bottom, 500);
    }
}

}  // namespace
}  // namespace hw
