/*
 * Checks how the background grid, the edge rulers and the measuring ruler are drawn, by recording
 * every canvas call and inspecting its operation, points, pen and text. viewAt builds a bare view
 * state, and expectedPen and numbers rebuild what each grid line, tick and label should look like
 * from its world value. The last tests use an editor holding two real lines, so the measuring
 * ruler can follow shapes and snap targets through renderScene.
 */
#include "canvas/grid_and_rulers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/editor.h"
#include "canvas/view.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "tests/support/comma_locale.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::CanvasCall;
using test::CanvasOp;
using test::RecordingCanvas;

// The scale is the same on both axes; a screen point is world × scale + offset, which the grid
// checks invert.
TViewState viewAt(float scale, TPointF offset, float width = 800, float height = 600)
{
    TViewState v;
    v.FScale = {scale, scale};
    v.FOffset = offset;
    v.canvasWidth = width;
    v.canvasHeight = height;
    return v;
}

// The pen of a grid line or ruler tick at world value v for the given step: majors (every
// tenth step) strongest, the half-way line next, dashed otherwise.
TStroke expectedPen(double v, double step, TAlphaColor color)
{
    // Rounding to the nearest step index absorbs float error in (pixel − offset) / scale, so a
    // line at 9.9999 steps still counts as step 10. The % tests also hold for negative indices,
    // since -10 % 10 and -15 % 5 are 0 in C++.
    const double n = std::round(v / step);
    const long long k = std::llround(n);
    if (k % 10 == 0)
        return {color, 1.0f, TStrokeDash::Solid, 0.4f};
    if (k % 5 == 0)
        return {color, 0.75f, TStrokeDash::Solid, 0.4f};
    return {color, 0.5f, TStrokeDash::Dash, 0.4f};
}

TEST(Grid, StepSpacingAndPensAtSeveralScales)
{
    struct Case {
        float scale;
        TPointF offset;
        bool black;
        float step;
    };
    const Case cases[] = {
        {10, {0, 0}, true, 1},       // 10 pixels apart
        {10, {37, -12}, false, 1},
        {0.5f, {0, 0}, true, 50},    // 25 pixels apart; 10 mm would be 5
        {200, {-3, 5}, true, 0.1f},  // 20 pixels apart
        {3, {0, 0}, true, 5},
    };
    for (const Case& c : cases) {
        // A 100 × 50 canvas keeps the line count small; lines span 0..99 across and 0..49 down.
        TViewState v = viewAt(c.scale, c.offset, 100, 50);
        TLinePalette palette;
        // The black flag chooses the line colour checked below: the first value on a black
        // background, the second otherwise.
        applyBackgroundMode(v, palette, c.black, 0xFFF8F8F8);
        RecordingCanvas canvas(100, 50);
        drawGrid(canvas, v);
        EXPECT_FLOAT_EQ(gridStepFor(c.scale), c.step) << c.scale;
        const TAlphaColor color = c.black ? 0xFFFFFFFF : 0xFF000000;
        const float spacing = c.step * c.scale;

        std::vector<float> xs, ys;
        for (const CanvasCall* call : canvas.ofOp(CanvasOp::StrokeLine)) {
            const TPointF a = call->points[0], b = call->points[1];
            // A vertical line has equal x at both ends and runs the full height; anything else
            // must be horizontal.
            if (a.x == b.x) {
                EXPECT_EQ(a.y, 0);
                EXPECT_EQ(b.y, 49);
                xs.push_back(a.x);
                // The pixel is turned back into a world value so its pen can be compared with the
                // major, half-way or minor style.
                EXPECT_EQ(call->stroke, expectedPen((a.x - c.offset.x) / c.scale, c.step, color)) << a.x;
            } else {
                ASSERT_EQ(a.y, b.y);
                EXPECT_EQ(a.x, 0);
                EXPECT_EQ(b.x, 99);
                ys.push_back(a.y);
                EXPECT_EQ(call->stroke, expectedPen((a.y - c.offset.y) / c.scale, c.step, color)) << a.y;
            }
        }
        // Evenly spaced, covering the canvas, starting a major step before it.
        for (const std::vector<float>* lines : {&xs, &ys}) {
            ASSERT_GE(lines->size(), 2u) << c.scale;
            for (size_t i = 1; i < lines->size(); ++i)
                EXPECT_NEAR((*lines)[i] - (*lines)[i - 1], spacing, 1e-3f) << c.scale;
            EXPECT_LE(lines->front(), 0) << c.scale;
            EXPECT_GE(lines->front(), -15 * spacing) << c.scale;
        }
        // The last line is still on the canvas, and one more spacing would leave it.
        EXPECT_GT(xs.back() + spacing, 99) << c.scale;
        EXPECT_LE(xs.back(), 99) << c.scale;
        EXPECT_GT(ys.back() + spacing, 49) << c.scale;
        EXPECT_LE(ys.back(), 49) << c.scale;
    }
}

// Texts of every Text call, in the order they were drawn.
std::vector<std::string> labelTexts(const RecordingCanvas& canvas)
{
    std::vector<std::string> texts;
    for (const CanvasCall* c : canvas.ofOp(CanvasOp::Text))
        texts.push_back(c->text);
    return texts;
}

// Expected labels from `from` to `to` inclusive; the 1e-9 slack keeps `to` when repeated float
// additions land just above it. Non-whole values are built by hand with a '.' and one decimal, so
// they never follow the locale: numbers(-1, 3.5, 0.5, 1) gives "-1", "-0.5", "0", up to "3.5".
std::vector<std::string> numbers(double from, double to, double step, int decimals = 0)
{
    std::vector<std::string> out;
    for (double v = from; v <= to + 1e-9; v += step) {
        if (decimals == 0 || std::fabs(v - std::round(v)) < 1e-9)
            out.push_back(std::to_string(std::llround(v)));
        else
            out.push_back((v < 0 ? "-" : "") + std::to_string(std::llround(std::floor(std::fabs(v)))) + "." +
                          std::to_string(std::llround(std::fabs(v) * 10) % 10));
    }
    return out;
}

TEST(EdgeRuler, LabelsAtSeveralScales)
{
    struct Case {
        const char* name;
        float scale;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // Majors 100 pixels apart: half-way labels fit.
        {"scale 10", 10, numbers(-10, 75, 5)},
        // Below scale 1 a 10 mm step is under 10 pixels: 50 mm steps, majors of 500 mm.
        {"scale 0.5", 0.5f, numbers(-500, 1500, 250)},
        {"scale 0.8", 0.8f, numbers(-500, 750, 250)},
        {"scale 0.9", 0.9f, numbers(-500, 750, 250)},
        // 500 mm steps on a sheet seen from far away.
        {"scale 0.05", 0.05f, numbers(-5000, 15000, 2500)},
        {"scale 200", 200, numbers(-1, 3.5, 0.5, 1)},
    };
    // Under a comma decimal locale, labels such as "0.5" must still use a point, as numbers writes
    // them.
    test::CommaDecimalLocale comma;
    for (const Case& c : cases) {
        TViewState v = viewAt(c.scale, {0, 0});
        // The ruler canvas is as high as the ruler is thick; every label has size 15 and sits at
        // its top.
        RecordingCanvas canvas(800, kEdgeRulerThickness);
        drawEdgeRuler(canvas, v, TRulerAxis::X);
        EXPECT_EQ(labelTexts(canvas), c.labels) << c.name;
        for (const CanvasCall* t : canvas.ofOp(CanvasOp::Text)) {
            EXPECT_EQ(t->textSize, 15);
            EXPECT_EQ(t->bounds.Top, 0);
        }
    }
}

TEST(EdgeRuler, TicksGrowFromTheInnerEdge)
{
    // At scale 10 a 1 mm step is 10 pixels, so pixel 0 is a major tick, 50 the half-way tick, and
    // 10 and 170 minor ones.
    TViewState v = viewAt(10, {0, 0});
    RecordingCanvas x(800, 25);
    drawEdgeRuler(x, v, TRulerAxis::X);
    RecordingCanvas y(25, 600);
    drawEdgeRuler(y, v, TRulerAxis::Y);

    struct Case {
        float pixel;  // screen position of the tick
        float length;
        TStroke pen;
    };
    // A major tick spans the whole 25-pixel ruler, the half-way tick a third of it, and minor
    // ticks 5 pixels.
    const Case cases[] = {
        {0, 25, {0xFFFFFFFF, 1, TStrokeDash::Solid, 0.4f}},
        {50, 25.0f / 3, {0xFFFFFFFF, 0.75f, TStrokeDash::Solid, 0.4f}},
        {10, 5, {0xFFFFFFFF, 0.5f, TStrokeDash::Dash, 0.4f}},
        {170, 5, {0xFFFFFFFF, 0.5f, TStrokeDash::Dash, 0.4f}},
    };
    for (const Case& c : cases) {
        const int onX = x.indexOf([&](const CanvasCall& k) {
            // Each tick starts on the inner edge, y = 25 for X and x = 25 for Y, and runs outward
            // by its length.
            return k.op == CanvasOp::StrokeLine && k.points[0] == TPointF(c.pixel, 25) && k.stroke == c.pen;
        });
        ASSERT_GE(onX, 0) << c.pixel << "\n" << x.dump();
        EXPECT_NEAR(x.calls[static_cast<size_t>(onX)].points[1].y, 25 - c.length, 1e-4f);
        const int onY = y.indexOf([&](const CanvasCall& k) {
            return k.op == CanvasOp::StrokeLine && k.points[0] == TPointF(25, c.pixel) && k.stroke == c.pen;
        });
        ASSERT_GE(onY, 0) << c.pixel << "\n" << y.dump();
        EXPECT_NEAR(y.calls[static_cast<size_t>(onY)].points[1].x, 25 - c.length, 1e-4f);
    }
    // The ruler first clears its whole canvas to its background colour.
    EXPECT_EQ(x.calls.front().op, CanvasOp::Clear);
    EXPECT_EQ(x.calls.front().color, 0xFF303030u);
    // The Y ruler's labels stand across the ruler, centred on their tick.
    EXPECT_EQ(labelTexts(y), numbers(-10, 55, 5));
    for (const CanvasCall* t : y.ofOp(CanvasOp::Text)) {
        EXPECT_EQ(t->bounds.Left, 0);
        EXPECT_EQ(t->bounds.Right, 25);
    }
    // Index 2 follows the labels "-10" and "-5", so this is the zero label, centred on pixel 0.
    const CanvasCall* zero = y.ofOp(CanvasOp::Text)[2];
    EXPECT_EQ(zero->text, "0");
    EXPECT_FLOAT_EQ(zero->center().y, 0);
}

TEST(EdgeRuler, ZeroFollowsClickedPointsThenTheSelection)
{
    struct Case {
        const char* name;
        std::vector<TPointF> clicked;
        int selectionCount;
        float zeroPixel;
        bool band;
    };
    // With a selection, zero moves to the boundary's left edge, 3.5 × 10 = 35 pixels, and a band
    // marks the selection; a clicked point wins over the selection, 1.2 × 10 = 12, and then no
    // band is drawn.
    const Case cases[] = {
        {"document origin", {}, 0, 0, false},
        {"selection's left edge", {}, 2, 35, true},
        {"first clicked point", {{1.2f, 0}, {50, 50}}, 2, 12, false},
    };
    for (const Case& c : cases) {
        TViewState v = viewAt(10, {0, 0});
        v.FSelectionCount = c.selectionCount;
        v.FSelectedBoundary = {3.5f, 2, 8, 6};
        RecordingCanvas canvas(800, 25);
        drawEdgeRuler(canvas, v, TRulerAxis::X, c.clicked);
        const int zero = canvas.indexOf([](const CanvasCall& k) { return k.op == CanvasOp::Text && k.text == "0"; });
        ASSERT_GE(zero, 0) << c.name;
        EXPECT_FLOAT_EQ(canvas.calls[static_cast<size_t>(zero)].center().x, c.zeroPixel) << c.name;
        // Every label stands on its tick: "5" half a major after zero.
        const int five = canvas.indexOf([](const CanvasCall& k) { return k.op == CanvasOp::Text && k.text == "5"; });
        ASSERT_GE(five, 0) << c.name;
        EXPECT_FLOAT_EQ(canvas.calls[static_cast<size_t>(five)].center().x, c.zeroPixel + 50) << c.name;

        const auto bands = canvas.ofOp(CanvasOp::FillRect);
        ASSERT_EQ(bands.size(), c.band ? 1u : 0u) << c.name;
        if (c.band) {
            // The band runs from 35 to 8 × 10 = 80 pixels across, in the lower part of the ruler.
            EXPECT_EQ(bands[0]->bounds, TRectF(35, 15, 80, 24));
            EXPECT_EQ(bands[0]->color, 0xFF0000FFu);
            EXPECT_FLOAT_EQ(bands[0]->opacity, 0.6f);
        }
    }
}

// A 1.6 m sheet seen whole at the smallest View All scale, and the scales around each rung.
TEST(EdgeRuler, LabelsNeverOverlapAtAnyScale)
{
    // Scales at and just below each change of label spacing, where labels are most crowded.
    for (const float scale : {0.1f, 0.15f, 0.19f, 0.2f, 0.5f, 0.9f, 1.0f, 1.9f, 2.0f, 10.0f, 99.0f, 200.0f}) {
        for (const TRulerAxis axis : {TRulerAxis::X, TRulerAxis::Y}) {
            TViewState v = viewAt(scale, {3, 7});
            const bool isX = axis == TRulerAxis::X;
            // The ruler canvas is 25 pixels across and long along its axis.
            RecordingCanvas canvas(isX ? 1600 : 25, isX ? 25 : 1000);
            drawEdgeRuler(canvas, v, axis);
            const auto labels = canvas.ofOp(CanvasOp::Text);
            ASSERT_FALSE(labels.empty()) << scale;
            for (size_t i = 1; i < labels.size(); ++i) {
                // normalized puts the smaller edge first, so the gap is measured the same way on
                // both axes.
                const TRectF a = labels[i - 1]->bounds.normalized();
                const TRectF b = labels[i]->bounds.normalized();
                const float gap = isX ? b.Left - a.Right : b.Top - a.Bottom;
                EXPECT_GT(gap, 0) << "scale " << scale << (isX ? " X" : " Y") << ": \"" << labels[i - 1]->text
                                  << "\" and \"" << labels[i]->text << "\"";
            }
        }
    }
}

TEST(EdgeRuler, MarkerFollowsTheMouseOrTheSnapTarget)
{
    TViewState v = viewAt(10, {20, 30});
    v.FLastMousePos = {123, 77};
    // At scale 10 and offset (20, 30) the snap point is (4 × 10 + 20, 5 × 10 + 30) = (60, 80).
    v.FStickyPoint = {4, 5};  // at (60, 80) on screen
    for (bool sticky : {false, true}) {
        v.FStickyExists = sticky;
        RecordingCanvas x(800, 25);
        drawEdgeRuler(x, v, TRulerAxis::X);
        RecordingCanvas y(25, 600);
        drawEdgeRuler(y, v, TRulerAxis::Y);
        // The marker is the only call in this colour; it crosses the ruler from 0 to 25 at the
        // snap point when one exists, else at the mouse.
        const auto xm = x.ofColor(0xFFFFFF00);
        const auto ym = y.ofColor(0xFFFFFF00);
        ASSERT_EQ(xm.size(), 1u);
        ASSERT_EQ(ym.size(), 1u);
        const float mx = sticky ? 60 : 123;
        const float my = sticky ? 80 : 77;
        EXPECT_EQ(xm[0]->points, (std::vector<TPointF>{{mx, 0}, {mx, 25}}));
        EXPECT_EQ(ym[0]->points, (std::vector<TPointF>{{0, my}, {25, my}}));
        EXPECT_FLOAT_EQ(xm[0]->stroke.thickness, 2);
    }
}

TEST(MeasuringRuler, MarksAreLaidAlongTheRulerAtScale)
{
    struct Case {
        const char* name;
        TPointF end;
        const char* text;
        size_t points;  // two per millimetre mark
        TPointF tenthMarkTip;
    };
    // Start (10, 10) is (25, 25) on screen at scale 2; the tip of the 10 mm mark lies 6 mm to
    // the ruler's left.
    const Case cases[] = {
        {"slanted", {40, 50}, "50.00mm", 302, {46.6f, 33.8f}},
        {"straight down", {10, 30}, "20.00mm", 302, {37, 45}},
        {"straight up", {10, -10}, "20.00mm", 302, {13, 5}},
        {"no length", {10, 10}, "0.00mm", 302, {13, 5}},
        {"just short of 150", {159.5f, 10}, "149.50mm", 302, {45, 13}},
        {"150 and more", {160, 10}, "150.00mm", 322, {45, 13}},
    };
    // At scale 2 and offset 5 a world point maps to 2 × world + 5 on screen.
    for (const Case& c : cases) {
        TViewState v = viewAt(2, {5, 5});
        v.FLastMousePos = {300, 200};
        TMeasuringRulerPicture picture;
        picture.start = {10, 10};
        picture.end = c.end;
        picture.color = 0xFF123456;
        RecordingCanvas canvas;
        drawMeasuringRuler(canvas, v, picture);

        const auto texts = canvas.ofOp(CanvasOp::Text);
        ASSERT_EQ(texts.size(), 1u) << c.name;
        EXPECT_EQ(texts[0]->text, c.text) << c.name;
        // The length label sits 20 pixels right of the mouse at (300, 200), whatever the ruler's
        // direction.
        EXPECT_EQ(texts[0]->bounds.topLeft(), TPointF(320, 200)) << c.name;
        EXPECT_EQ(texts[0]->textSize, 30);
        EXPECT_EQ(texts[0]->color, 0xFF123456u);

        const auto marks = canvas.ofOp(CanvasOp::StrokePath);
        ASSERT_EQ(marks.size(), 1u) << c.name;
        EXPECT_EQ(marks[0]->stroke, (TStroke{v.FStrokeDefs.RulerColor, 1, TStrokeDash::Solid, 1})) << c.name;
        // 302 points are 151 marks, expected for lengths below 150 mm; at 150 mm and over 322
        // points, 161 marks, are expected.
        ASSERT_EQ(marks[0]->points.size(), c.points) << c.name;
        // The first mark starts at the ruler's start on screen: (10 × 2 + 5, 10 × 2 + 5).
        EXPECT_EQ(marks[0]->points[0], TPointF(25, 25)) << c.name;
        // Point 21 is the second point of the eleventh mark. For the slanted ruler the direction
        // is (0.6, 0.8), so 10 mm along is (16, 18) and 6 mm to the side along (0.8, −0.6) gives
        // (20.8, 14.4), which on screen is (46.6, 33.8). A zero-length ruler expects the same tip
        // as one pointing straight up.
        EXPECT_NEAR(marks[0]->points[21].x, c.tenthMarkTip.x, 1e-3f) << c.name;
        EXPECT_NEAR(marks[0]->points[21].y, c.tenthMarkTip.y, 1e-3f) << c.name;
    }
}

// An editor showing two lines that meet at (10, 0), at scale 10.
struct RulerFixture {
    test::ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};

    // Two joined lines give the ruler a 20 mm route to follow from the origin, where its start is
    // placed.
    RulerFixture()
    {
        editor.setCanvasSize(800, 600);
        for (auto [a, b] : {std::pair{TPointF(0, 0), TPointF(10, 0)}, std::pair{TPointF(10, 0), TPointF(10, 10)}}) {
            // Each line gets its own id from the document.
            editor.FDocument.addShape(test::line(a, b, {.id = editor.FDocument.newId()}));
        }
        editor.FView.FShowRuler = true;
        editor.FView.FRulerRealSt = {0, 0};
    }
};

TEST(MeasuringRuler, ShowsTheRouteAlongTheShapes)
{
    struct Case {
        const char* name;
        TPointF mouse;
        TShiftState shift;
        std::vector<std::string> texts;
        size_t routeJoints;
    };
    const Case cases[] = {
        {"to the far end", {100, 100}, {}, {"14.14mm", "(Total Len=20.00mm)"}, 2},
        // Shift holds the ruler horizontal: it ends on the first line's end.
        {"held horizontal", {100, 30}, {true, false, false}, {"10.00mm", "(Total Len=10.00mm)"}, 1},
        {"off the shapes", {300, 300}, {}, {"42.43mm"}, 0},
    };
    // At scale 10 the mouse (100, 100) is (10, 10): √200 ≈ 14.14 mm in a straight line, 10 + 10 =
    // 20 mm along the lines. Off the shapes, (30, 30) is 30√2 ≈ 42.43 mm, with no total and no
    // route.
    for (const Case& c : cases) {
        // The comma locale checks that the lengths keep their decimal point.
        test::CommaDecimalLocale comma;
        RulerFixture f;
        f.editor.FView.FLastMousePos = c.mouse;
        f.editor.FView.FLastShiftState = c.shift;
        RecordingCanvas canvas;
        drawMeasuringRuler(canvas, f.editor.renderScene());
        EXPECT_EQ(labelTexts(canvas), c.texts) << c.name;
        for (const CanvasCall* t : canvas.ofOp(CanvasOp::Text))
            EXPECT_EQ(t->color, f.editor.FPalette.entry(kScalePaletteIndex).color());
        // Route joints are the StrokePath calls in the route colour: two, one or none in these
        // cases.
        const auto route = canvas.ofColor(f.editor.FView.FStrokeDefs.RulerPathColor);
        EXPECT_EQ(route.size(), c.routeJoints) << c.name << "\n" << canvas.dump();
        for (const CanvasCall* r : route) {
            EXPECT_EQ(r->op, CanvasOp::StrokePath);
            EXPECT_FLOAT_EQ(r->stroke.thickness, 2);
            // In screen pixels: the joints run along the lines at scale 10.
            for (TPointF p : r->points)
                EXPECT_TRUE(p.y == 0 || p.x == 100) << c.name << " " << p.x << "," << p.y;
        }
    }
}

TEST(MeasuringRuler, EndIsTheSnapTargetWithoutShift)
{
    RulerFixture f;
    f.editor.FView.FLastMousePos = {300, 300};
    f.editor.FView.FStickyExists = true;
    f.editor.FView.FStickyPoint = {10, 10};
    // A snap target wins over the mouse while Shift is up.
    EXPECT_EQ(measuringRulerEnd(f.editor.renderScene()), TPointF(10, 10));
    // With Shift the mouse decides, held to the vertical through the start here.
    f.editor.FView.FLastShiftState.shift = true;
    f.editor.FView.FStickyExists = false;
    f.editor.FView.FLastMousePos = {20, 300};
    // The mouse (20, 300) is (2, 30) in world units; held to the vertical through the start (0,
    // 0), it ends at (0, 30).
    EXPECT_EQ(measuringRulerEnd(f.editor.renderScene()), TPointF(0, 30));
}

}  // namespace
}  // namespace hw
