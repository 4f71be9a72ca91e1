// The centre-line, distance-mark and dimension tools, driven by clicks as the window sends them.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "canvas/tools/dimension_tool.h"
#include "canvas/tools/dist_mark_tool.h"
#include "model/draw_palette.h"
#include "canvas/renderer.h"
#include "model/hw_path.h"
#include "tests/support/fake_text_layout.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// Tolerance in millimetres for the point and length checks, which covers the float rounding of the
// tools' trigonometry.
constexpr float kTol = 1e-3f;

// 10 pixels a millimetre, origin in the corner. The grid is hidden: its nodes would catch almost
// every click as a snap target.
// A base of its own, so that the layout is built before the editor that uses it.
struct TextGlyphs {
    test::FakeTextLayout layout;
};

struct MeasureFixture : TextGlyphs, test::EditorFixture {
    // Shapes with an id at or above this one count as made by the tools. add() moves it past every
    // shape it adds, so created() leaves out the test's own shapes, as long as later shapes get
    // higher ids.
    int firstNewId = 0;

    MeasureFixture() : test::EditorFixture(&layout) { editor.FView.FShowGrid = false; }

    THW_Path& add(std::unique_ptr<THW_Path> shape)
    {
        shape->updateId(-1);
        THW_Path& s = *editor.FDocument.addShape(std::move(shape));
        firstNewId = s.FID + 1;
        return s;
    }

    void use(const std::string& tool)
    {
        // An ASSERT in a void helper only returns from the helper, so a test goes on after a tool
        // button that failed to switch.
        ASSERT_TRUE(editor.sbToolsClick(tool));
        editor.commit();
    }

    void key(int code, TShiftState shift = {})
    {
        // Each call sends the key down and then up, like a full key press from the window.
        TKeyEvent e;
        e.key = code;
        e.shift = shift;
        editor.FormKeyDown(e);
        editor.FormKeyUp(e);
    }

    // The shapes the tools made, in the order they were added.
    std::vector<THW_Path*> created() const
    {
        std::vector<THW_Path*> out;
        for (const auto& s : editor.PathList())
            if (s->FID >= firstNewId)
                out.push_back(s.get());
        return out;
    }

    // What the active tool paints over the drawing now.
    test::RecordingCanvas overlay() const
    {
        // A fresh canvas on each call, so the result holds only what the tool paints at this
        // moment.
        test::RecordingCanvas canvas(1000, 800);
        editor.tool().paintOverlay(canvas, editor.renderScene());
        return canvas;
    }

    std::vector<THW_Path*> createdOf(TShapeKind kind) const
    {
        std::vector<THW_Path*> out;
        for (THW_Path* s : created())
            if (s->FShapeType == kind)
                out.push_back(s);
        return out;
    }
};

// A local check that defaults to kTol; each message prints the other coordinate so that a failure
// shows the whole point.
void expectNear(TPointF actual, TPointF expected, float tol = kTol)
{
    EXPECT_NEAR(actual.x, expected.x, tol) << "y " << actual.y;
    EXPECT_NEAR(actual.y, expected.y, tol) << "x " << actual.x;
}

TPointF middle(const THW_Path& line)
{
    // Midpoint of a line's two ends: for a cross line or a mark, the place where it meets the
    // measured shape.
    return (line.FStartPt + line.FEndPt) / 2;
}

float dot(TPointF a, TPointF b)
{
    return a.x * b.x + a.y * b.y;
}

// --- centre lines ---

TEST(CenterLineTool, DividesTheSegmentBetweenTwoSnapTargets)
{
    struct Case {
        const char* name;
        double divisions;
        bool edges;
        std::vector<float> xs;  // where the cross lines stand on the segment from x = 10 to 50
    };
    // The cross lines stand at k times length/n for k from 1 to n-1, and the ends add k = 0 and k
    // = n. With 4 parts on 40 mm that gives 20, 30 and 40. The value 2.4 rounds to 2, leaving one
    // line at 30. The length 6 puts each line from y 13 down to y 7.
    const Case cases[] = {
        {"four parts", 4, false, {20, 30, 40}},
        {"four parts with the ends", 4, true, {10, 20, 30, 40, 50}},
        {"one part makes nothing", 1, false, {}},
        {"one part with the ends", 1, true, {10, 50}},
        {"a fraction is rounded", 2.4, false, {30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureFixture f;
        f.add(test::line({10, 10}, {50, 10}));
        f.use("sbCenterLine");
        f.editor.controls.setNumber("nbNumDividingCenter", c.divisions);
        f.editor.controls.setChecked("chkDrawEdges", c.edges);
        f.editor.controls.setNumber("nbCenterLineLength", 6);
        // Exactly on the one end, two pixels beside the other: both are snap targets.
        f.click({10, 10});
        f.click({50.2f, 10.1f});
        const std::vector<THW_Path*> lines = f.created();
        ASSERT_EQ(lines.size(), c.xs.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i]->FShapeType, TShapeKind::Line);
            expectNear(lines[i]->FStartPt, {c.xs[i], 13});
            expectNear(lines[i]->FEndPt, {c.xs[i], 7});
            EXPECT_TRUE(lines[i]->FSelected);
        }
        // Once the second point is taken the tool clears its points, so the next click starts a
        // new pair.
        EXPECT_TRUE(f.editor.tool().clickedPoints().empty());
    }
}

TEST(CenterLineTool, CrossLinesStandSquareOnASlantedSegmentInOneUndoStep)
{
    MeasureFixture f;
    f.add(test::line({10, 10}, {40, 50}));  // 50 mm long
    f.use("sbCenterLine");
    f.editor.controls.setNumber("nbNumDividingCenter", 5);
    // The count is taken before the clicks, so all four cross lines must come in one single step.
    const int steps = f.editor.FUndo.undoCount();
    f.click({10, 10});
    f.click({40, 50});
    const std::vector<THW_Path*> lines = f.created();
    ASSERT_EQ(lines.size(), 4u);
    // Unit direction of (30, 40) / 50. Five parts place the lines' middles 10, 20, 30 and 40 mm
    // along it. Without nbCenterLineLength being set, each line comes out 10 long.
    const TPointF along(0.6f, 0.8f);
    for (size_t i = 0; i < lines.size(); ++i) {
        const TPointF d = lines[i]->FEndPt - lines[i]->FStartPt;
        EXPECT_NEAR(d.length(), 10, kTol);
        EXPECT_NEAR(dot(d, along), 0, kTol);
        expectNear(middle(*lines[i]), TPointF(10, 10) + along * (10.0f * static_cast<float>(i + 1)));
    }
    EXPECT_EQ(f.editor.FUndo.undoCount(), steps + 1);
    // Ctrl+Z takes back that one step, and all four lines go with it.
    f.key('Z', {.ctrl = true});
    EXPECT_TRUE(f.created().empty());
}

// A click that misses every snap target is swallowed: it neither counts as a point nor selects
// the line under it.
TEST(CenterLineTool, ClicksOffSnapTargetsAreIgnored)
{
    MeasureFixture f;
    THW_Path& line = f.add(test::line({10, 10}, {50, 10}));
    f.use("sbCenterLine");
    f.click({25, 10});  // on the line, 5 mm from its nearest snap point
    EXPECT_TRUE(f.editor.tool().clickedPoints().empty());
    EXPECT_FALSE(line.FSelected);
    f.click({10, 10});
    f.click({30, 30});  // empty canvas
    // This click is also off every snap target, so only the click at (10, 10) stays counted.
    f.click({26, 10.2f});
    ASSERT_EQ(f.editor.tool().clickedPoints().size(), 1u);
    EXPECT_TRUE(f.created().empty());
    f.click({50, 10});
    EXPECT_EQ(f.created().size(), 1u);  // two parts by default
}

// --- distance marks ---

TEST(DistMarkTool, MarksTheShapeAtTheDistanceAlongItsDirection)
{
    struct Case {
        const char* name;
        TPointF click;
        bool origin;
        std::vector<TPointF> marks;  // mark centres, origin first
    };
    // The distance is 10 and each mark is a 5 mm upright line across the horizontal one. The click
    // at (20, 10.4) is moved onto the line at (20, 10). From (55, 10) only 5 mm remain before the
    // end at 60, so the mark goes back to 45.
    const Case cases[] = {
        {"ahead of the click", {20, 10}, false, {{30, 10}}},
        {"a click beside the line starts on it", {20, 10.4f}, true, {{20, 10}, {30, 10}}},
        {"near the end it marks backwards", {55, 10}, false, {{45, 10}}},
        {"with the origin", {20, 10}, true, {{20, 10}, {30, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureFixture f;
        f.add(test::line({10, 10}, {60, 10}));
        f.use("sbDistMarkLine");
        f.editor.controls.setChecked("chkDrawFirstPos", c.origin);
        const int steps = f.editor.FUndo.undoCount();
        f.click(c.click);
        const std::vector<THW_Path*> marks = f.created();
        ASSERT_EQ(marks.size(), c.marks.size());
        for (size_t i = 0; i < marks.size(); ++i) {
            expectNear(middle(*marks[i]), c.marks[i]);
            const TPointF d = marks[i]->FEndPt - marks[i]->FStartPt;
            EXPECT_NEAR(d.length(), 5, kTol);
            EXPECT_NEAR(d.x, 0, kTol);
        }
        // One undo step whether the tool made one mark or two.
        EXPECT_EQ(f.editor.FUndo.undoCount(), steps + 1);
    }
}

TEST(DistMarkTool, MarksACircleAcrossItsOutline)
{
    MeasureFixture f;
    const TPointF centre(40, 40);
    f.add(test::circle(centre, 20));
    f.use("sbDistMarkLine");
    f.editor.controls.setChecked("chkContinuousDistanceMarking", true);
    f.editor.controls.setNumber("nbMarkLen", 4);
    // A chord of 10 on a radius of 10 turns 60 degrees; the outline runs clockwise over the top.
    f.click({30, 40});
    f.click({50, 40});
    const std::vector<THW_Path*> marks = f.created();
    ASSERT_EQ(marks.size(), 2u);
    // For a point of the radius-10 outline 5 mm to either side of the centre, the height above the
    // centre is sqrt(100 - 25) = 5 * sqrt(3).
    const float h = 10 * std::sqrt(3.0f) / 2;
    const TPointF expected[] = {{35, 40 - h}, {45, 40 - h}};
    for (size_t i = 0; i < marks.size(); ++i) {
        const TPointF at = middle(*marks[i]);
        expectNear(at, expected[i]);
        const TPointF d = marks[i]->FEndPt - marks[i]->FStartPt;
        const TPointF radial = at - centre;
        EXPECT_NEAR(d.length(), 4, kTol);
        // The absolute dot product equals the product of the lengths only when the mark is
        // parallel to the radius.
        EXPECT_NEAR(std::fabs(dot(d, radial)), d.length() * radial.length(), 1e-2f) << "along the radius";
    }
}

TEST(DistMarkTool, ContinuousMarkingGoesOnFromTheLastMark)
{
    struct Case {
        const char* name;
        std::vector<TPointF> clicks;
        bool escapeBeforeLast;
        std::vector<float> xs;
    };
    // After the first click, each click places the next mark 10 beyond the last one wherever it
    // lands, keeping the direction it started in. In the Escape case the last click restarts at 40
    // and marks 50. Starting at 35 gives 45 and 55; a third mark would pass the end at 60, so the
    // last two clicks add nothing.
    const Case cases[] = {
        {"every click one step further", {{15, 10}, {50, 10}, {12, 10}}, false, {25, 35, 45}},
        {"backwards once it went backwards", {{55, 10}, {50, 10}, {50, 10}}, false, {45, 35, 25}},
        {"Escape starts afresh at the click", {{15, 10}, {50, 10}, {40, 10}}, true, {25, 35, 50}},
        {"it stops at the end", {{35, 10}, {40, 10}, {40, 10}, {40, 10}}, false, {45, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureFixture f;
        f.add(test::line({10, 10}, {60, 10}));
        f.use("sbDistMarkLine");
        f.editor.controls.setChecked("chkContinuousDistanceMarking", true);
        f.editor.controls.setChecked("chkDrawFirstPos", true);
        for (size_t i = 0; i < c.clicks.size(); ++i) {
            if (c.escapeBeforeLast && i + 1 == c.clicks.size())
                f.key(vkEscape);
            f.click(c.clicks[i]);
        }
        // Only a fresh start marks its origin.
        std::vector<float> xs;
        for (const THW_Path* s : f.created())
            xs.push_back(middle(*s).x);
        // The first click's origin comes first, then the marks. In the Escape case, the restarting
        // click's own origin comes just before the last mark.
        std::vector<float> expected{c.clicks.front().x};
        for (size_t i = 0; i < c.xs.size(); ++i) {
            if (c.escapeBeforeLast && i + 1 == c.xs.size())
                expected.push_back(c.clicks.back().x);
            expected.push_back(c.xs[i]);
        }
        ASSERT_EQ(xs.size(), expected.size());
        for (size_t i = 0; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i], expected[i], kTol) << i;
    }
}

TEST(DistMarkTool, OnlyLinesAndCurvesTakeMarks)
{
    MeasureFixture f;
    f.add(test::circle({40, 40}, 20));
    THW_Path& spot = f.add(test::dot({70, 40}, 1));
    f.use("sbDistMarkLine");
    f.click({40, 40});  // the circle's centre hits the circle, but is not on it
    f.click({20, 20});
    EXPECT_TRUE(f.created().empty());
    f.click({70, 40});
    EXPECT_TRUE(f.created().empty());
    EXPECT_TRUE(spot.FSelected) << "a click off every curve selects as usual";
}

TEST(DistMarkTool, PreviewShowsTheMarkUnderTheMouse)
{
    MeasureFixture f;
    f.add(test::line({10, 10}, {60, 10}));
    f.use("sbDistMarkLine");
    // The cast reaches the tool's preview member; the ASSERT stops the test if another tool is
    // active.
    const auto* tool = dynamic_cast<const TDistMarkTool*>(&f.editor.tool());
    ASSERT_NE(tool, nullptr);
    f.hover({20, 10.2f});
    // Hovering 0.2 mm from the line shows a temporary mark 10 ahead of the point; moving 20 mm
    // away clears it.
    ASSERT_NE(tool->FTempDistMarkLine(), nullptr);
    expectNear(middle(*tool->FTempDistMarkLine()), {30, 10});
    f.hover({20, 30});
    EXPECT_EQ(tool->FTempDistMarkLine(), nullptr);
}

// --- dimension lines ---

TEST(DimensionTool, TwoClicksMeasureTheirDistance)
{
    struct Case {
        const char* name;
        bool single;
        bool arrowOnly;
        size_t lines;
    };
    // Without a single line the dimension is split in two around the text, and extension lines add
    // two more lines.
    const Case cases[] = {
        {"two lines with extension lines", false, false, 4},
        {"one line with extension lines", true, false, 3},
        {"two lines, arrows only", false, true, 2},
        {"one line, arrows only", true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureFixture f;
        f.use("sbDimensionLine");
        TControls& boxes = f.editor.controls;
        boxes.setChecked("chkDms_SingleLine", c.single);
        boxes.setChecked("chkDms_ArrowOnly", c.arrowOnly);
        // The hint picks palette entry 4. Every shape the tool makes must take that entry's colour
        // and thickness.
        boxes.setText("cmbDim_Pallet", paletteEntryHint(4));
        const int steps = f.editor.FUndo.undoCount();
        f.click({10, 10});
        f.click({40, 10});
        EXPECT_EQ(f.editor.FUndo.undoCount(), steps + 1);

        const std::vector<THW_Path*> texts = f.createdOf(TShapeKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        // The clicks are 30 mm apart, written with one decimal, in the tool's font and size and
        // without a turn.
        EXPECT_EQ(texts[0]->FText, "30.0mm");
        EXPECT_EQ(texts[0]->FFontFamily, "Yu Gothic UI");
        EXPECT_EQ(texts[0]->FFontSize, 3);
        EXPECT_EQ(texts[0]->FRotation, 0);
        const std::vector<THW_Path*> lines = f.createdOf(TShapeKind::Line);
        ASSERT_EQ(lines.size(), c.lines);
        const TDrawPalette& entry = f.editor.FPalette.entry(4);
        for (const THW_Path* s : f.created()) {
            EXPECT_TRUE(s->FIsDimensionLine);
            EXPECT_EQ(s->FDash, TStrokeDash::Solid);
            EXPECT_EQ(s->FPaletteIndex, 4);
            EXPECT_EQ(s->FColor, entry.color());
            EXPECT_EQ(s->FThickness, entry.FThickness);
        }
        // The dimension line 2 mm (the gap) off the measured points, arrows at its outer ends.
        if (c.single) {
            expectNear(lines[0]->FStartPt, {10, 8});
            expectNear(lines[0]->FEndPt, {40, 8});
            EXPECT_TRUE(lines[0]->FShowArrowSt && lines[0]->FShowArrowEd);
        } else {
            // "30.0mm" is 9 mm wide in the test font; the lines leave it 0.75 mm on each side.
            expectNear(texts[0]->FCenter, {25, 8});
            // The 9 mm text centred at 25 spans 20.5 to 29.5, and the 0.75 mm gaps move that to
            // 19.75 and 30.25. Each half runs outwards from the text, so its end arrow lands at
            // the measured point.
            expectNear(lines[0]->FStartPt, {19.75f, 8});
            expectNear(lines[0]->FEndPt, {10, 8});
            expectNear(lines[1]->FStartPt, {30.25f, 8});
            expectNear(lines[1]->FEndPt, {40, 8});
            for (int i = 0; i < 2; ++i)
                EXPECT_TRUE(!lines[i]->FShowArrowSt && lines[i]->FShowArrowEd);
        }
        if (!c.arrowOnly) {
            const size_t first = c.single ? 1 : 2;
            // Each extension line runs from its measured point at y 10 to y 7, 1 mm past the
            // dimension line at y 8.
            expectNear(lines[first]->FStartPt, {10, 10});
            expectNear(lines[first]->FEndPt, {10, 7});
            expectNear(lines[first + 1]->FStartPt, {40, 10});
            expectNear(lines[first + 1]->FEndPt, {40, 7});
            EXPECT_FALSE(lines[first]->FShowArrowSt || lines[first]->FShowArrowEd);
        }
    }
}

TEST(DimensionTool, TextFollowsPrecisionDirectionAndPlacement)
{
    struct Case {
        const char* name;
        double precision;
        bool reverse;
        bool inside;
        TPointF to;
        std::string text;
        float rotation;
        TPointF centre;
    };
    // The test font's line is 3.75 mm high; the text keeps 0.75 mm from the line.
    const Case cases[] = {
        {"two decimals", 2, false, true, {40, 10}, "30.00mm", 0, {25, 8}},
        {"no decimals", 0, false, true, {40, 10}, "30mm", 0, {25, 8}},
        // Never turned past a quarter turn, whichever way the line was drawn: upright lines read
        // from the right, lines drawn leftwards (a bottom edge of an outline) from below.
        {"turned along the dimension, read from the right", 1, false, true, {10, 40}, "30.0mm", -90, {12, 25}},
        {"drawn upwards", 1, false, true, {10, -20}, "30.0mm", -90, {8, -5}},
        {"drawn leftwards", 1, false, true, {-20, 10}, "30.0mm", 0, {-5, 12}},
        {"drawn down to the left", 1, false, true, {-20, 40}, "42.4mm", -45, {-5.0f + 1.4142f, 25.0f + 1.4142f}},
        {"reversed", 1, true, true, {40, 10}, "30.0mm", 180, {25, 8}},
        {"outside: beside the line towards the points", 1, false, false, {40, 10}, "30.0mm", 0, {25, 10.625f}},
    };
    // Worked numbers: 42.4 is 30 * sqrt(2) rounded to one decimal. Its centre is the midpoint (-5,
    // 25) moved 2 mm along the perpendicular, about 1.414 mm on each axis. Outside text sits at 8
    // + 0.75 + 3.75 / 2 = 10.625, on the side of the points.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureFixture f;
        f.use("sbDimensionLine");
        f.editor.controls.setNumber("nbDMS_Precision", c.precision);
        f.editor.controls.setChecked("chkDms_TextReverse", c.reverse);
        f.editor.controls.setChecked("chkDms_TextInside", c.inside);
        f.click({10, 10});
        f.click(c.to);
        const std::vector<THW_Path*> texts = f.createdOf(TShapeKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->FText, c.text);
        EXPECT_NEAR(texts[0]->FRotation, c.rotation, kTol);
        expectNear(texts[0]->FCenter, c.centre);
    }
}

TEST(DimensionTool, APickedShapeIsMeasuredWhole)
{
    struct Case {
        const char* name;
        TPointF first;
        TPointF second;
        std::string text;
        size_t lines;
        TPointF dimensionEnd;  // the outer end of the last dimension line
    };
    // Cases: (30, 20) picks the 40 mm line, and (47.07, 52.93) lies on the circle of radius 10
    // about (40, 60). A second click inside that circle gives its radius, and one outside gives
    // its diameter. A first click on the line's end or on the circle's centre measures a plain
    // distance instead.
    const Case cases[] = {
        {"a line, written on the mouse's side", {30, 20}, {25, 30}, "40.0mm", 4, {50, 22}},
        {"a line's end starts a distance", {10, 20}, {10, 45}, "25.0mm", 4, {12, 45}},
        {"a circle from inside: its radius", {47.07f, 52.93f}, {42, 60}, "R=10.0mm", 2, {50, 60}},
        {"a circle from outside: its diameter", {40, 70}, {40, 40}, "20.0mm", 4, {50, 48}},
        {"a circle's centre starts a distance", {40, 60}, {40, 80}, "20.0mm", 4, {42, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeasureFixture f;
        f.add(test::line({10, 20}, {50, 20}));
        f.add(test::circle({40, 60}, 20));
        f.use("sbDimensionLine");
        f.click(c.first);
        f.click(c.second);
        const std::vector<THW_Path*> texts = f.createdOf(TShapeKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->FText, c.text);
        const std::vector<THW_Path*> lines = f.createdOf(TShapeKind::Line);
        ASSERT_EQ(lines.size(), c.lines);
        // The second dimension line's outer end, 2 mm off the measured point. For the picked line
        // that is (50, 22), on the side of the mouse at y 30.
        expectNear(lines[1]->FEndPt, c.dimensionEnd);
    }
}

TEST(DimensionTool, KeysToggleTheOptionsWhileTheToolIsActive)
{
    struct Case {
        int key;
        const char* box;
    };
    const Case cases[] = {
        {'R', "chkDms_TextReverse"},
        {'S', "chkDms_SingleLine"},
        {'I', "chkDms_TextInside"},
        {'W', "chkDms_ArrowOnly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        MeasureFixture f;
        f.use("sbDimensionLine");
        // Each key flips its box and keeps the tool. With Ctrl or Alt the key changes nothing, and
        // a second plain press restores the box.
        const bool before = f.editor.controls.checked(c.box);
        f.key(c.key);
        EXPECT_EQ(f.editor.controls.checked(c.box), !before);
        EXPECT_EQ(f.editor.activeToolButton(), "sbDimensionLine");
        f.key(c.key, {.ctrl = true});
        f.key(c.key, {.alt = true});
        EXPECT_EQ(f.editor.controls.checked(c.box), !before) << "not with Ctrl or Alt";
        f.key(c.key);
        EXPECT_EQ(f.editor.controls.checked(c.box), before);
    }
    // Elsewhere R chooses the rectangle tool.
    MeasureFixture f;
    f.use("sbLine");
    f.key('R');
    // Outside the dimension tool, R switches tools and leaves the box untouched.
    EXPECT_EQ(f.editor.activeToolButton(), "sbRect");
    EXPECT_FALSE(f.editor.controls.checked("chkDms_TextReverse"));
}

TEST(DimensionTool, ShowsDimensionShapesAndForgetsThePickOnEscape)
{
    MeasureFixture f;
    f.add(test::line({10, 20}, {50, 20}));
    // The dimension shapes are hidden first, so choosing the tool must show them again.
    f.editor.renderFlags.shows.FShowDimensionShapes = false;
    f.use("sbDimensionLine");
    EXPECT_TRUE(f.editor.renderFlags.shows.FShowDimensionShapes);
    const auto* tool = dynamic_cast<const TDimensionTool*>(&f.editor.tool());
    ASSERT_NE(tool, nullptr);
    f.click({30, 20});
    // The first click on the line picks it as the shape to measure, and Escape drops that pick.
    EXPECT_NE(tool->FDimensionShape(), nullptr);
    f.key(vkEscape);
    EXPECT_EQ(tool->FDimensionShape(), nullptr);
    // Measured from scratch: the first click of this pair is not on the line.
    f.click({10, 40});
    f.click({30, 40});
    const std::vector<THW_Path*> texts = f.createdOf(TShapeKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    // 20 mm between (10, 40) and (30, 40), not the picked line's 40.
    EXPECT_EQ(texts[0]->FText, "20.0mm");
}

// --- previews ---

TEST(MeasureToolPreviews, FollowTheMouse)
{
    {
        SCOPED_TRACE("centre lines: the division lines in the pen's colour and dash, twice as thick");
        MeasureFixture f;
        f.add(test::line({10, 10}, {50, 10}));
        f.use("sbCenterLine");
        // Entry 5 sets the current colour, dash and thickness that the preview must use.
        f.editor.FPalette.choosePaletteEntry(5);
        f.click({10, 10});
        EXPECT_TRUE(f.overlay().ofColor(f.editor.FPalette.FCurrentColor).empty()) << "nothing before the mouse moves";
        f.hover({50.1f, 10});
        const test::RecordingCanvas canvas = f.overlay();
        const auto lines = canvas.ofColor(f.editor.FPalette.FCurrentColor);
        ASSERT_EQ(lines.size(), 1u) << canvas.dump();
        EXPECT_EQ(lines[0]->op, test::CanvasOp::StrokeLine);
        // At 10 pixels a millimetre, x 30 mm is 300 px. The one cross line of the default two
        // parts spans y 15 to 5 mm, that is 150 to 50 px.
        expectNear(lines[0]->points[0], {300, 150});
        expectNear(lines[0]->points[1], {300, 50});
        EXPECT_EQ(lines[0]->stroke.dash, f.editor.FPalette.FCurrentDash);
        EXPECT_FLOAT_EQ(lines[0]->stroke.thickness, 2 * screenLineThickness(10, f.editor.FPalette.FCurrentThickness));
    }
    {
        SCOPED_TRACE("distance marks: the circle about the origin and the mark");
        MeasureFixture f;
        f.add(test::line({10, 10}, {60, 10}));
        f.use("sbDistMarkLine");
        f.hover({20, 10.2f});
        const test::RecordingCanvas canvas = f.overlay();
        // The circle is picked out by one colour and the mark by another. The circle surrounds the
        // point projected onto the line, (20, 10) or 200, 100 px, and its radius is the 10 mm
        // distance. The mark stands 10 mm further on, at 300 px.
        const auto circles = canvas.ofColor(0xFFFFFF00);
        ASSERT_EQ(circles.size(), 1u) << canvas.dump();
        EXPECT_EQ(circles[0]->op, test::CanvasOp::StrokeEllipse);
        expectNear(circles[0]->center(), {200, 100});
        EXPECT_NEAR(circles[0]->radius(), 100, kTol);
        const auto marks = canvas.ofColor(0xFFFF0000);
        ASSERT_EQ(marks.size(), 1u) << canvas.dump();
        expectNear((marks[0]->points[0] + marks[0]->points[1]) / 2, {300, 100});
        f.hover({20, 30});
        // Off the line the tool paints nothing at all, not even the circle.
        EXPECT_TRUE(f.overlay().calls.empty()) << "off the line";
    }
    {
        SCOPED_TRACE("dimension: the figure and its value at the mouse");
        MeasureFixture f;
        f.use("sbDimensionLine");
        f.click({10, 10});
        f.hover({40, 10});
        const test::RecordingCanvas canvas = f.overlay();
        EXPECT_EQ(canvas.texts(), std::vector<std::string>{"30.0mm"});
        EXPECT_EQ(canvas.ofOp(test::CanvasOp::StrokePath).size(), 5u) << "text, two lines, two extension lines";
    }
}

}  // namespace
}  // namespace hw
