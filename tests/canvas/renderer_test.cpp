/*
 * Drives the canvas renderer through an editor painting onto a recording canvas, then checks the
 * logged draw calls for what was painted and in what order. Each test sets editor state such as
 * shapes, layers, palette entries, view scale and render flags, calls paint(), and finds calls by
 * operation, colour, position or text. World coordinates map to screen pixels by the view's scale
 * and offset: at the fixture's scale 10 and offset 0, world (10,10) lands at pixel (100,100),
 * which is how most expected coordinates below are derived. The fixture editor keeps its state
 * between cases in a loop, so each case resets what it relies on.
 */
#include "canvas/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "canvas/shape_edits.h"
#include "canvas/view.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/intersections.h"
#include "model/shape_list.h"
#include "model/undo_history.h"
#include "tests/support/recording_canvas.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using test::CanvasCall;
using test::CanvasOp;

// Screen colour of line type #01 on the white background, expected when the white grid background
// is chosen.
constexpr TAlphaColor kPalette01Black = 0xFF00FFFF;  // line type #01 on the black background
constexpr TAlphaColor kPalette01White = 0xFF00008B;
// Given to shapes as their own colour, so a stroke in this colour proves the pen came from the
// shape and not from a line type.
constexpr TAlphaColor kOwnColor = 0xFF123456;  // no line type has it
// Colour the renderer strokes selected shapes with, looked up in several tests below.
constexpr TAlphaColor kSelection = 0xFFFF5500;

// An editor at scale 10 and offset 0 on an 800 x 600 canvas: world (0,0)-(80,60) is visible.
// The grid is off so the log holds only what a test is about.
class RendererTest : public ::testing::Test {
protected:
    // Tests that need the grid, such as the paint-order test, switch it back on themselves.
    RendererTest() { editor.FView.FShowGrid = false; }

    // The document takes ownership of the shape and returns a raw pointer that stays usable while
    // the shape is in the document.
    THW_Path* add(std::unique_ptr<THW_Path> shape) { return editor.FDocument.addShape(std::move(shape)); }

    // A solid pen with the next id of the document.
    test::ShapeStyle pen(int pallet = 0, float thickness = 1.0f, TAlphaColor color = kPalette01Black)
    {
        // The id comes from the document, so shapes built through this helper already carry one
        // when added.
        return {.id = editor.FDocument.newId(),
                .pallet = pallet,
                .color = color,
                .thickness = thickness,
                .dash = TStrokeDash::Solid};
    }

    THW_Path* addLine(TPointF a, TPointF b, int pallet = 0, float thickness = 1.0f, TAlphaColor color = kPalette01Black)
    {
        return add(test::line(a, b, pen(pallet, thickness, color)));
    }

    THW_Path* addHole(TPointF c, float size = 1.0f)
    {
        // Holes use the stitching-hole palette index with a diamond outline of the given size,
        // centred on c.
        return add(test::hole(c, test::diamond(size), pen(kStitchingHolePaletteIndex, 1.0f, 0xFFFFFFFF)));
    }

    // Clearing the log first means each call sees only what one paint produced, so counts and
    // indexes are not mixed up with earlier paints.
    void paint()
    {
        canvas.calls.clear();
        editor.pboxPaint(canvas);
    }

    // Strokes that follow a shape between the two screen points (line drawn either way).
    std::vector<const CanvasCall*> strokesBetween(TPointF a, TPointF b) const
    {
        // The endpoints are compared exactly, so expected points must be whole screen pixels or
        // values the view maps to exactly.
        return canvas.where([&](const CanvasCall& c) {
            return c.op == CanvasOp::StrokeLine && ((c.points[0] == a && c.points[1] == b) ||
                                                    (c.points[0] == b && c.points[1] == a));
        });
    }

    const CanvasCall* lineStroke(TPointF a, TPointF b) const
    {
        const auto found = strokesBetween(a, b);
        // Returns null when there is no matching stroke and also when there are several, so a
        // shape painted twice fails the tests that use this helper.
        return found.size() == 1 ? found.front() : nullptr;
    }

    std::vector<const CanvasCall*> handleMarks() const
    {
        return canvas.where([](const CanvasCall& c) {
            // Handle marks are recognised only by their square size, within 1e-3 pixels; other
            // rectangles such as group boxes or range frames differ in size.
            return c.op == CanvasOp::StrokeRect && std::fabs(c.bounds.width() - kHandleMarkSize) < 1e-3f &&
                   std::fabs(c.bounds.height() - kHandleMarkSize) < 1e-3f;
        });
    }

    // Declared before editor so that it is constructed first, because members are built in
    // declaration order and editor is given this object.
    test::ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    test::RecordingCanvas canvas{800, 600};
};

TEST_F(RendererTest, PaintsLayersOfThePictureInOrder)
{
    // The line tool's first point, taken before the rest of the picture is set up.
    editor.chooseTool(TToolId::Line);
    // A move, press and release at pixel (600,500) registers one click of the line tool; at scale
    // 10 this is world point (60,50).
    for (auto event : {&TEditor::pboxMouseMove, &TEditor::pboxMouseDown, &TEditor::pboxMouseUp})
        (editor.*event)(TMouseEvent{{600, 500}, TMouseButton::Left, {}});
    // The click must be recorded before the picture is built, so that the clicked-point overlay
    // appears in the paint.
    ASSERT_EQ(editor.tool().clickedPoints(), std::vector<TPointF>{TPointF(60, 50)});
    // The grid is switched on after the click, so the click is not affected by it and the paint
    // still shows a grid step.
    editor.FView.FShowGrid = true;
    // The hole comes last in the document but must be painted before the line over it.
    THW_Path* line = addLine({10, 10}, {30, 10});
    addLine({20, 5}, {20, 15});  // crosses the first line: an intersection
    // Hole centre (15,10) is screen (150,100), which is where the "hole" step looks for its path.
    addHole({15, 10});
    line->FSelected = true;
    editor.renderFlags.shows.FShow_intersections = true;
    // Snap point (40,40) and sticky point (50,50) map to screen (400,400) and (500,500), the
    // centres the two marker steps look for.
    editor.renderFlags.tools.FSnapPoints = {{40, 40}};
    editor.FView.FStickyExists = true;
    editor.FView.FStickyPoint = {50, 50};
    editor.renderFlags.tools.FIsRangeSelecting = true;
    // Mouse positions are already in screen pixels, so the range frame is expected at exactly
    // (100,100)-(200,150) with no scaling.
    editor.FView.FFirstMousePos = {100, 100};
    editor.FView.FLastMousePos = {200, 150};
    // Ignoring layers is one of the states that puts up a banner, so the banner step has something
    // to find.
    editor.FDocument.FIgnoreLayer = true;  // a banner

    paint();

    struct Step {
        const char* name;
        std::function<bool(const CanvasCall&)> pick;
    };
    // Each pick matches the first call of one layer; the intersection step expects the crossing at
    // world (20,10), that is screen (200,100), and the handles step expects the line's start mark
    // at (100,100).
    const Step steps[] = {
        {"clear", [](const CanvasCall& c) { return c.op == CanvasOp::Clear && c.color == 0xFF000000; }},
        {"grid", [](const CanvasCall& c) { return c.op == CanvasOp::StrokeLine && c.opacity == 0.4f; }},
        {"hole", [](const CanvasCall& c) { return c.op == CanvasOp::StrokePath && c.bounds.center() == TPointF(150, 100); }},
        {"line", [](const CanvasCall& c) { return c.op == CanvasOp::StrokeLine && c.color == kSelection; }},
        {"handles", [](const CanvasCall& c) { return c.op == CanvasOp::StrokeRect && c.bounds.center() == TPointF(100, 100); }},
        {"intersection", [](const CanvasCall& c) { return c.op == CanvasOp::FillEllipse && c.center() == TPointF(200, 100); }},
        {"snap point", [](const CanvasCall& c) { return c.op == CanvasOp::FillEllipse && c.center() == TPointF(400, 400); }},
        {"snap marker", [](const CanvasCall& c) { return c.op == CanvasOp::FillEllipse && c.center() == TPointF(500, 500); }},
        {"clicked point", [](const CanvasCall& c) { return c.op == CanvasOp::StrokeEllipse && c.center() == TPointF(600, 500); }},
        {"range", [](const CanvasCall& c) { return c.op == CanvasOp::StrokeRect && c.bounds == TRectF(100, 100, 200, 150); }},
        {"banner", [](const CanvasCall& c) { return c.op == CanvasOp::FillRect && c.color == 0xFFFF0000; }},
        {"legend", [](const CanvasCall& c) { return c.op == CanvasOp::Text && c.text == "10mm"; }},
    };
    // previous starts at -1, so the first step only needs to exist; after that each layer's first
    // call must come strictly later than the one before.
    int previous = -1;
    const char* previousName = "start";
    for (const Step& s : steps) {
        // indexOf gives the position of the first matching call, so the order check compares where
        // each layer begins.
        const int at = canvas.indexOf(s.pick);
        ASSERT_GE(at, 0) << s.name << " not painted\n" << canvas.dump();
        EXPECT_GT(at, previous) << s.name << " painted before " << previousName << "\n" << canvas.dump();
        previous = at;
        previousName = s.name;
    }
}

// The expected width is thickness + (log10(scale) - 1) / 2 pixels: at scale 100 with thickness 2
// this is 2 + (2 - 1) / 2 = 2.5.
TEST_F(RendererTest, LineWidthGrowsHalfAPixelPerDecadeOfZoom)
{
    struct Case {
        float scale;
        float thickness;
        float pixels;
    };
    // For the last case the formula gives 0.5 + (log10 0.5 - 1) / 2, about -0.15, so the renderer
    // must clamp it to kMinLinePixels.
    const Case cases[] = {
        {1, 1, 0.5f}, {10, 1, 1}, {100, 1, 1.5f}, {10, 2.5f, 2.5f}, {100, 2, 2.5f},
        // A thin line zoomed far out keeps a visible width instead of going negative.
        {0.5f, 0.5f, kMinLinePixels},
    };
    // The document is cleared each round so that lineStroke sees only this case's line.
    for (const Case& c : cases) {
        editor.FDocument.clearAll();
        addLine({1, 1}, {2, 2}, 0, c.thickness);
        editor.FView.FScale = {c.scale, c.scale};
        paint();
        // The line runs from world (1,1) to (2,2), so at scale s its stroke runs from (s,s) to
        // (2s,2s).
        const CanvasCall* stroke = lineStroke({c.scale, c.scale}, {2 * c.scale, 2 * c.scale});
        ASSERT_NE(stroke, nullptr) << "scale " << c.scale << "\n" << canvas.dump();
        EXPECT_FLOAT_EQ(stroke->stroke.thickness, c.pixels) << "scale " << c.scale << " thickness " << c.thickness;
    }
}

// Covers each source of the pen: the line type's colour and dash, the shape's own fields when its
// index is outside the palette, and the selection and symmetry-target overrides.
TEST_F(RendererTest, PenComesFromTheLineTypeOrTheShape)
{
    struct Case {
        const char* name;
        int pallet;
        bool selected;
        bool symmetryTarget;
        bool whiteMode;
        TStroke expected;
    };
    // Thickness 2 is the shape's own in every case; only the symmetry target is widened, to 2.5.
    const Case cases[] = {
        {"line type colour and dash, own thickness", 3, false, false, false,
         {0xFFFFFF00, 2.0f, TStrokeDash::Dash, 1}},
        {"line type of the white background", 0, false, false, true, {kPalette01White, 2.0f, TStrokeDash::Solid, 1}},
        {"index outside the palette: all its own", -1, false, false, false,
         {kOwnColor, 2.0f, TStrokeDash::DashDotDot, 1}},
        {"selected keeps its dash", 3, true, false, false, {kSelection, 2.0f, TStrokeDash::Dash, 1}},
        {"symmetry target", 3, true, true, false, {0xFFFFC0CB, 2.5f, TStrokeDash::Dot, 1}},
    };
    for (const Case& c : cases) {
        editor.FDocument.clearAll();
        // Both branches set the background explicitly, because the choice made in one case would
        // otherwise carry into the next.
        if (c.whiteMode)
            editor.actSetGridBackgroundWhiteExecute();
        else
            editor.actSetGridBackgroundBlackExecute();
        THW_Path* line = addLine({1, 1}, {5, 1}, c.pallet, 2.0f, kOwnColor);
        // The shape's own dash differs from the line type's, so the expected dash shows which of
        // the two the renderer used.
        line->FDash = TStrokeDash::DashDotDot;
        line->FSelected = c.selected;
        line->FIsSymmetryTarget = c.symmetryTarget;
        paint();
        const CanvasCall* stroke = lineStroke({10, 10}, {50, 10});
        ASSERT_NE(stroke, nullptr) << c.name << "\n" << canvas.dump();
        EXPECT_EQ(stroke->stroke, c.expected) << c.name << "\n" << canvas.dump();
    }
}

// Only a shape on a non-active layer gets opacity 0.5; turning off the layer highlight, ignoring
// layers or opening the print preview each brings it back to 1.
TEST_F(RendererTest, ShapesOffTheActiveLayerAreHalfTransparent)
{
    struct Case {
        const char* name;
        bool onActiveLayer;
        bool noLayerHighlight;
        bool ignoreLayer;
        bool previewing;
        float opacity;
    };
    const Case cases[] = {
        {"active layer", true, false, false, false, 1.0f},
        {"other layer", false, false, false, false, 0.5f},
        {"no layer highlight", false, true, false, false, 1.0f},
        {"layers ignored", false, false, true, false, 1.0f},
        {"print preview open", false, false, false, true, 1.0f},
    };
    // The layer is added again after each clearAll, so every case sees it.
    constexpr int otherLayer = 5;
    for (const Case& c : cases) {
        editor.FDocument.clearAll();
        editor.PathList().addLayer(otherLayer, "other", true);
        THW_Path* line = addLine({1, 1}, {5, 1});
        // The line is put on the active layer or on layer 5 after it has been added, so only
        // FLayerID decides the opacity.
        line->FLayerID = c.onActiveLayer ? editor.FDocument.FActiveLayer : otherLayer;
        editor.FDocument.FNoLayerHighlight = c.noLayerHighlight;
        editor.FDocument.FIgnoreLayer = c.ignoreLayer;
        editor.renderFlags.printing.FIsPrintPreviewing = c.previewing;
        paint();
        const CanvasCall* stroke = lineStroke({10, 10}, {50, 10});
        ASSERT_NE(stroke, nullptr) << c.name << "\n" << canvas.dump();
        EXPECT_FLOAT_EQ(stroke->opacity, c.opacity) << c.name;
    }
}

// Rules checked: a hidden line type hides a shape unless it is leather and fill is on; a hidden
// layer hides it regardless; dimension lines need FShowDimensionShapes.
TEST_F(RendererTest, HiddenLineTypesLayersAndDimensionsAreNotPainted)
{
    struct Case {
        const char* name;
        bool hideLineType;
        bool hideLayer;
        bool leather;
        bool fillOn;
        bool dimensionLine;
        bool showDimensions;
        bool painted;
    };
    // Each row lists, in order: hide line type, hide layer, leather, fill on, dimension line, show
    // dimensions, and whether the line is expected to be painted.
    const Case cases[] = {
        {"visible", false, false, false, true, false, true, true},
        {"line type hidden", true, false, false, true, false, true, false},
        {"layer hidden", false, true, false, true, false, true, false},
        {"hidden line type but leather shown", true, false, true, true, false, true, true},
        {"hidden line type, leather, fill off", true, false, true, false, false, true, false},
        {"leather does not beat a hidden layer", false, true, true, true, false, true, false},
        {"dimension line shown", false, false, false, true, true, true, true},
        {"dimension lines switched off", false, false, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        editor.FDocument.clearAll();
        // Line type 2 is the one the test line uses; its visibility is set every round, because
        // the palette is not reset by clearAll.
        editor.FPalette.entry(2).FIsVisible = !c.hideLineType;
        editor.controls.setChecked("chkFillOn", c.fillOn);
        editor.renderFlags.shows.FShowDimensionShapes = c.showDimensions;
        THW_Path* line = addLine({1, 1}, {5, 1}, 2, 1.0f, 0xFFFFFFFF);
        line->FIsDimensionLine = c.dimensionLine;
        // A catalog GUID is what makes the shape count as leather here.
        if (c.leather)
            line->FCatalogGUID = TGUID::create();
        // The line's layer is shown or hidden on each round, so a hidden layer from an earlier
        // case does not leak into the next.
        editor.PathList().setLayerVisible(line->FLayerID, !c.hideLayer);
        paint();
        EXPECT_EQ(strokesBetween({10, 10}, {50, 10}).size(), c.painted ? 1u : 0u) << c.name << "\n" << canvas.dump();
    }
}

// The view spans world (0,0)-(80,60); a shape is skipped only when its extent lies fully outside,
// so a line crossing the right edge is still drawn.
TEST_F(RendererTest, ShapesOutOfViewOrOffTheSheetAreSkipped)
{
    struct Case {
        const char* name;
        TPointF a, b;
        bool printing;
        bool painted;
    };
    // "Below, within the view's columns" shares x with the view but lies at y 70, beyond 60, so it
    // must be skipped on y alone.
    const Case cases[] = {
        {"inside", {10, 10}, {20, 10}, false, true},
        {"crossing the edge", {70, 10}, {90, 10}, false, true},
        {"right of the view", {90, 10}, {95, 10}, false, false},
        {"below, within the view's columns", {10, 70}, {20, 70}, false, false},
        {"diagonally away", {-20, -20}, {-10, -15}, false, false},
        {"off the sheet, printed", {90, 10}, {95, 10}, true, false},
        {"on the sheet, printed", {70, 10}, {90, 10}, true, true},
    };
    for (const Case& c : cases) {
        editor.FDocument.clearAll();
        editor.renderFlags.printing.FIsPrinting = c.printing;
        addLine(c.a, c.b);
        paint();
        // Expected screen points are the world endpoints times the scale of 10, since the offset
        // is 0.
        EXPECT_EQ(strokesBetween(c.a * 10, c.b * 10).size(), c.painted ? 1u : 0u) << c.name << "\n" << canvas.dump();
    }
}

// The page outline appears only when print areas are laid out and shown and the paint is for the
// screen; printing itself never draws it.
TEST_F(RendererTest, PrintPagesAreOutlinedOnTheCanvasButNeverPrinted)
{
    // Page (5,5)-(25,35) in world units should be outlined at (50,50)-(250,350), and tile mark
    // (1,2)-(3,2) should run from (10,20) to (30,20).
    editor.renderFlags.printing.FPrintAreas = {TRectF(5, 5, 25, 35)};
    editor.renderFlags.printing.FPrintTileMarks = {{TPointF(1, 2), TPointF(3, 2)}};
    // Outlines are picked by their dash-dot-dot stroke together with their colour, so other
    // rectangles do not count.
    const auto outlines = [this] {
        return canvas.where([](const CanvasCall& c) {
            return c.op == CanvasOp::StrokeRect && c.stroke.dash == TStrokeDash::DashDotDot && c.color == 0xFF0000FF;
        });
    };
    struct Case {
        const char* name;
        bool available, shown, printing;
        bool outlined;
    };
    const Case cases[] = {
        {"laid out and shown", true, true, false, true},
        {"hidden with F7", true, false, false, false},
        {"no preview yet", false, true, false, false},
        {"on paper", true, true, true, false},
    };
    // The print flags are reset in every case, so each row states the whole condition it tests.
    for (const Case& c : cases) {
        editor.renderFlags.printing.FIsPrintAreaAvailable = c.available;
        editor.renderFlags.shows.FShowPrintAreas = c.shown;
        editor.renderFlags.printing.FIsPrinting = c.printing;
        paint();
        ASSERT_EQ(outlines().size(), c.outlined ? 1u : 0u) << c.name;
        if (c.outlined) {
            EXPECT_EQ(outlines()[0]->bounds, TRectF(50, 50, 250, 350)) << c.name;
            // Tile marks are checked only where the page outline appears.
            EXPECT_NE(strokesBetween({10, 20}, {30, 20}).size(), 0u) << "tile mark";
        }
    }
}

// Culling must go by the hole's whole extent: with no vertex on screen, a check on corners alone
// would drop a hole that fills the view.
TEST_F(RendererTest, HoleLargerThanTheViewStaysVisibleWhenZoomedIn)
{
    // Zoomed into the middle of a 20 mm hole: none of its corners is on screen.
    addHole({40, 30}, 10);
    editor.FView.FScale = {200, 200};
    // The offset puts world (40,30) at pixel (400,300), the canvas centre: 40 * 200 - 8000 + 400 =
    // 400.
    editor.FView.FOffset = {-40 * 200 + 400, -30 * 200 + 300};
    paint();
    EXPECT_EQ(canvas.ofOp(CanvasOp::StrokePath).size(), 1u) << canvas.dump();
}

// Intersection records are added by hand rather than computed, so the test controls which are
// crossings and which touch.
TEST_F(RendererTest, IntersectionMarksShowCrossingsInRedAndTouchesInBlue)
{
    THW_Path* a = addLine({10, 10}, {30, 10});
    THW_Path* b = addLine({20, 5}, {20, 15});
    // Line type 5 is hidden below, so the record involving this line must not be marked.
    THW_Path* hiddenType = addLine({40, 5}, {40, 15}, 5);
    editor.FIntersections().Clear();
    const auto addRecord = [&](TPointF p, THW_Path* x, THW_Path* y, bool crossing) {
        auto r = std::make_unique<TIntersection>(p, x, y);
        r->FIsCrossing = crossing;
        editor.FIntersections().Add(std::move(r));
    };
    addRecord({20, 10}, a, b, true);
    addRecord({30, 10}, a, b, false);
    // Only two of the three records should be drawn, since this one's second shape has a hidden
    // line type.
    addRecord({40, 10}, a, hiddenType, true);
    editor.FPalette.entry(5).FIsVisible = false;

    paint();
    // Nothing is marked while FShow_intersections is off, even though records exist.
    EXPECT_TRUE(canvas.ofOp(CanvasOp::FillEllipse).empty()) << "marks only while shown";

    editor.renderFlags.shows.FShow_intersections = true;
    paint();
    const auto marks = canvas.ofOp(CanvasOp::FillEllipse);
    // Marks come in record order: the crossing at world (20,10), screen (200,100), then the touch
    // at (30,10), screen (300,100), each with radius 3.
    ASSERT_EQ(marks.size(), 2u) << canvas.dump();
    EXPECT_EQ(marks[0]->center(), TPointF(200, 100));
    EXPECT_EQ(marks[0]->color, 0xFFFF0000);
    EXPECT_EQ(marks[1]->center(), TPointF(300, 100));
    EXPECT_EQ(marks[1]->color, 0xFF0000FF);
    for (const CanvasCall* m : marks)
        EXPECT_FLOAT_EQ(m->radius(), 3);

    // Line a takes part in every record, so hiding its layer must remove every mark.
    editor.PathList().setLayerVisible(a->FLayerID, false);
    paint();
    EXPECT_TRUE(canvas.ofOp(CanvasOp::FillEllipse).empty()) << "shapes on a hidden layer carry no marks";
}

// A selected loose line shows handle marks at its end points; a selected line with a group id
// shows none, and its group gets a dotted box instead.
TEST_F(RendererTest, SelectionMarksAndGroupBoxes)
{
    THW_Path* loose = addLine({10, 10}, {20, 10});
    THW_Path* grouped = addLine({10, 30}, {20, 40});
    grouped->FGroupID = 77;
    loose->FSelected = true;
    grouped->FSelected = true;

    paint();
    const auto marks = handleMarks();
    // The loose line's ends (10,10) and (20,10) give handles at (100,100) and (200,100).
    ASSERT_EQ(marks.size(), 2u) << "only the loose line shows handles\n" << canvas.dump();
    EXPECT_EQ(marks[0]->center(), TPointF(100, 100));
    EXPECT_EQ(marks[1]->center(), TPointF(200, 100));
    for (const CanvasCall* m : marks)
        EXPECT_EQ(m->stroke, (TStroke{0xFFFFFFFF, 1, TStrokeDash::Solid, 1}));

    const auto boxes = canvas.where([](const CanvasCall& c) {
        return c.op == CanvasOp::StrokeRect && c.stroke.dash == TStrokeDash::Dot;
    });
    ASSERT_EQ(boxes.size(), 1u) << canvas.dump();
    // The grouped line spans screen (100,300)-(200,400), and the box is that extent grown by 2
    // pixels on each side.
    EXPECT_EQ(boxes[0]->bounds, TRectF(98, 298, 202, 402));
    EXPECT_EQ(boxes[0]->color, 0xFFFFFFFF);
    EXPECT_FLOAT_EQ(boxes[0]->stroke.thickness, 1);

    // On the white background the box must still show.
    editor.actSetGridBackgroundWhiteExecute();
    // After switching to the white background, the box must be drawn in a different colour so it
    // stays visible.
    paint();
    const auto whiteBoxes = canvas.where([](const CanvasCall& c) {
        return c.op == CanvasOp::StrokeRect && c.stroke.dash == TStrokeDash::Dot;
    });
    ASSERT_EQ(whiteBoxes.size(), 1u);
    EXPECT_EQ(whiteBoxes[0]->color, 0xFF666666);

    // The grouped line is selected all the same: it is stroked in the selection colour.
    const CanvasCall* groupedStroke = lineStroke({100, 300}, {200, 400});
    ASSERT_NE(groupedStroke, nullptr);
    EXPECT_EQ(groupedStroke->color, kSelection);

    // In print preview no handle marks are drawn, even for selected shapes.
    editor.renderFlags.printing.FIsPrintPreviewing = true;
    paint();
    EXPECT_TRUE(handleMarks().empty()) << canvas.dump();
}

// A shape made without an id gets one as it joins the document; painting changes nothing.
TEST_F(RendererTest, ShapesHaveTheirIdsBeforeAnyPaint)
{
    // Records the last id before adding, so the id given by addShape can be checked against it.
    const int last = editor.FDocument.FLastID;
    auto made = std::make_unique<THW_Path>(0, kPalette01Black, 1.0f, TStrokeDash::Solid, -1);
    made->drawLinePath({10, 10}, {20, 10});
    THW_Path* line = add(std::move(made));
    // The shape was built with no id and got the next one as it joined the document.
    EXPECT_EQ(line->FID, last + 1);
    const auto before = line->createCopy();
    paint();
    // The copy taken before painting must still match afterwards, and the document's last id must
    // not move: painting assigns nothing.
    EXPECT_TRUE(sameRecordedState(*line, *before));
    EXPECT_EQ(editor.FDocument.FLastID, last + 1);
}

// All four banner conditions are set at once, so the test can check their stacking order,
// positions, backgrounds and colours.
TEST_F(RendererTest, WarningBannersStackInTheirOrder)
{
    // With the select tool chosen, the hidden current line type below adds no banner, so exactly
    // four are expected.
    editor.sbToolsClick("sbSelect");
    editor.FPalette.entry(0).FIsVisible = false;  // the current line type: no banner with the select tool
    editor.renderFlags.tools.FSelectNextStitchingHoleMode = true;
    editor.FDocument.FIsLayerMoveMode = true;
    editor.PathList().setLayerVisible(editor.FDocument.FActiveLayer, false);
    editor.PathList().setIndependentLayer(editor.FDocument.FActiveLayer, true);
    paint();

    const std::vector<std::string> expected = {
        "Please click the next stitching hole. (Press ESC key to exit)",
        "Warning: The selected layer is set as invisible. Nothing will be shown even if you draw something.",
        "Select the shapes you want to move to another layer, then click the destination layer in the layer list "
        "(Press ESC to cancel)",
        "** Independent Layer **",
    };
    // Banner texts are picked out by their left edge of 2, which other text such as the scale
    // legend does not share.
    const auto texts = canvas.where([](const CanvasCall& c) { return c.op == CanvasOp::Text && c.bounds.Left == 2; });
    const auto backs = canvas.ofOp(CanvasOp::FillRect);
    ASSERT_EQ(texts.size(), expected.size()) << canvas.dump();
    // One banner line is 15 times the recording canvas's line height.
    const float h = 15 * test::RecordingCanvas::kLineHeight;
    // Each later banner starts lower than the one before by a little more than the banner line
    // height plus its 4-pixel padding.
    const float tops[] = {0, h + 5, 2 * h + 11, 3 * h + 17};
    const TAlphaColor colors[] = {0xFFFF0000, 0xFFFF0000, 0xFFFFA500, 0xFF008000};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(texts[i]->text, expected[i]);
        EXPECT_EQ(texts[i]->bounds.topLeft(), TPointF(2, tops[i] + 2)) << i;
        ASSERT_GT(backs.size(), i);
        // A background is as wide as the text, with 15 times the canvas's per-character advance
        // for each character, plus 4 pixels; its text sits inset by 2.
        const float w = static_cast<float>(expected[i].size()) * 15 * test::RecordingCanvas::kAdvance;
        EXPECT_EQ(backs[i]->bounds, TRectF(0, tops[i], w + 4, tops[i] + h + 4)) << i;
        EXPECT_EQ(backs[i]->color, colors[i]) << i;
    }
}

// Each case builds its own editor and canvas, so no state from the fixture or from earlier cases
// can cause or hide a banner.
TEST_F(RendererTest, EachBannerHasItsCondition)
{
    struct Case {
        const char* name;
        std::function<void(TEditor&)> set;
        const char* text;  // nullptr: no banner
    };
    const Case cases[] = {
        {"nothing to warn about", [](TEditor&) {}, nullptr},
        // The select tool never draws, so a hidden current line type is no surprise there.
        {"hidden current line type, select tool", [](TEditor& e) { e.FPalette.entry(0).FIsVisible = false; },
         nullptr},
        {"double-click warning", [](TEditor& e) { e.FPalette.FShowDblClickLilneTypeChangeWarning = true; },
         "Please use CTRL + Click instead of double-click to show/hide the shapes with a specific line type"},
        {"layers ignored", [](TEditor& e) { e.FDocument.FIgnoreLayer = true; },
         "Warning: Layer ignore mode(Press Ctrl + Alt + i to cancel)"},
    };
    for (const Case& c : cases) {
        test::ScriptedDialogs d;
        TEditor e(d, nullptr);
        c.set(e);
        test::RecordingCanvas rc;
        e.pboxPaint(rc);
        // Only banners have their text's left edge at 2, so this picks them and not the legend.
        const auto banners = rc.where([](const CanvasCall& call) { return call.op == CanvasOp::Text && call.bounds.Left == 2; });
        if (!c.text) {
            EXPECT_TRUE(banners.empty()) << c.name << "\n" << rc.dump();
            continue;
        }
        ASSERT_EQ(banners.size(), 1u) << c.name << "\n" << rc.dump();
        EXPECT_EQ(banners[0]->text, c.text) << c.name;
    }
}

// In print mode the canvas is cleared to white, strokes use the print pen, and grid, sticky point,
// handles, banners and legend are all left out.
TEST_F(RendererTest, PrintingDrawsOnWhiteWithThePrintPen)
{
    THW_Path* line = addLine({10, 10}, {20, 10}, 0, 1.5f);
    line->FSelected = true;
    THW_Path* excluded = addLine({10, 20}, {20, 20}, 7, 1.5f, 0xFFFFA500);
    editor.FPalette.entry(7).FIgnoreInPrinting = true;
    editor.FView.FShowGrid = true;
    editor.FView.FStickyExists = true;
    editor.FDocument.FIgnoreLayer = true;
    editor.renderFlags.printing.FIsPrinting = true;
    // With a line factor of 2, the 1.5-unit line should print 3 pixels wide and in the print
    // colour, not in the selection colour.
    editor.renderFlags.printing.settings.FPrintLineFactor = 2;

    paint();
    ASSERT_FALSE(canvas.calls.empty());
    EXPECT_EQ(canvas.calls.front().op, CanvasOp::Clear);
    EXPECT_EQ(canvas.calls.front().color, 0xFFFFFFFF);
    const CanvasCall* stroke = lineStroke({100, 100}, {200, 100});
    ASSERT_NE(stroke, nullptr) << canvas.dump();
    EXPECT_EQ(stroke->stroke, (TStroke{0xFF000000, 3.0f, TStrokeDash::Solid, 1}));
    EXPECT_TRUE(strokesBetween({100, 200}, {200, 200}).empty()) << "excluded line type";
    EXPECT_TRUE(handleMarks().empty());
    EXPECT_TRUE(canvas.texts().empty()) << "no banners, no legend\n" << canvas.dump();
    // Only two calls are expected: the white clear and the single line, so nothing else was drawn.
    EXPECT_EQ(canvas.calls.size(), 2u) << "no grid, no overlays\n" << canvas.dump();

    // In colour; the preview still shows excluded shapes when asked to.
    editor.renderFlags.printing.settings.chkPrintInColor = true;
    // Under printing in colour, the line keeps its line type colour; in preview mode, the line
    // type marked as ignored in printing is still drawn.
    editor.renderFlags.printing.FIsPrintPreviewing = true;
    paint();
    stroke = lineStroke({100, 100}, {200, 100});
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->color, kPalette01Black);
    EXPECT_EQ(strokesBetween({100, 200}, {200, 200}).size(), 1u);

    // Selected shapes only.
    editor.renderFlags.printing.settings.chkPrintSelectedShapesOnly = true;
    // Only the selected line is printed, so the excluded shape disappears again, now for not being
    // selected.
    paint();
    EXPECT_EQ(strokesBetween({100, 100}, {200, 100}).size(), 1u);
    EXPECT_TRUE(strokesBetween({100, 200}, {200, 200}).empty());
    (void)excluded;
}

// The centre dot radius is log10(scale) + 2 without the stitch simulation (3 at scale 10, 4 at
// scale 100) and (log10(scale) - 1) / 10 + 2 with it (2.1 at scale 100).
TEST_F(RendererTest, HoleCentreDotFollowsZoomAndStitchSimulation)
{
    THW_Path* hole = addHole({2, 2});
    struct Case {
        float scale;
        bool simulation;
        float radius;
        float dotOpacity;
        float outlineOpacity;
    };
    // With the simulation on, both the dot and the outline are drawn more transparent.
    const Case cases[] = {
        {10, false, 3.0f, 0.6f, 1.0f},
        {100, false, 4.0f, 0.6f, 1.0f},
        {100, true, 2.1f, 0.3f, 0.4f},
    };
    for (const Case& c : cases) {
        editor.FView.FScale = {c.scale, c.scale};
        editor.FOptions.FShowStitchPattern = c.simulation;
        paint();
        const auto dots = canvas.ofOp(CanvasOp::FillEllipse);
        ASSERT_EQ(dots.size(), 1u) << canvas.dump();
        EXPECT_EQ(dots[0]->center(), TPointF(2 * c.scale, 2 * c.scale));
        EXPECT_NEAR(dots[0]->radius(), c.radius, 1e-4f) << "scale " << c.scale;
        EXPECT_FLOAT_EQ(dots[0]->opacity, c.dotOpacity);
        const auto outlines = canvas.ofOp(CanvasOp::StrokePath);
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_FLOAT_EQ(outlines[0]->opacity, c.outlineOpacity);
        EXPECT_EQ(outlines[0]->color, 0xFFFFFFFF) << "line type #37";
        EXPECT_EQ(outlines[0]->stroke.dash, TStrokeDash::Dot);
    }
    // Simulation is still on from the last case, so this shows that selection overrides the
    // dimming of the outline.
    hole->FSelected = true;
    paint();
    ASSERT_EQ(canvas.ofOp(CanvasOp::StrokePath).size(), 1u);
    EXPECT_FLOAT_EQ(canvas.ofOp(CanvasOp::StrokePath)[0]->opacity, 1.0f) << "a selected hole stays opaque";
}

// Zoomed out, holes a few pixels across are drawn as marks, those that look alike together;
// each must still come out at its own place, with its own outline and pen, as the pattern
// stands at this frame.
TEST_F(RendererTest, SmallHolesAreDrawnAsTheyStandAtEachFrame)
{
    // At scale 1, a unit diamond is only a couple of pixels wide, so these holes are drawn by the
    // small-hole path.
    editor.FView.FScale = {1, 1};  // a 1 mm diamond is 2 pixels across
    addHole({10, 10});
    // These two holes have outlines unlike the diamonds, so they cannot be drawn from another
    // hole's shape.
    add(test::hole({30, 10}, {{-1.2f, 0.3f}, {1.2f, -0.3f}, {1.2f, 0.3f}, {-1.2f, 0.6f}},
                                    pen(kStitchingHolePaletteIndex, 1.0f, 0xFFFFFFFF)));
    add(test::hole({50, 10}, {{-0.6f, -0.8f}, {0.8f, -0.6f}, {0.6f, 0.8f}, {-0.8f, 0.6f}},
                                      pen(kStitchingHolePaletteIndex, 1.0f, 0xFFFFFFFF)));
    std::vector<THW_Path*> row;
    for (int i = 0; i < 6; ++i)
        row.push_back(addHole({10.0f + 4.0f * static_cast<float>(i), 30}));
    // Commits the setup so that the undo step below has a recorded move to reverse.
    editor.commit();

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first frame", [] {}},
        {"a hole moved",
         [&] {
             // Moves one hole of the row by a fraction of a unit, so it no longer sits where the
             // others would put it.
             moveShapeBy(*row[2], {0.5f, 1.25f});
             editor.commit();
         }},
        {"the move undone", [&] { editor.FUndo.undo(); }},
        {"a hole on another layer, hidden",
         [&] {
             editor.PathList().addLayer(1, "Back", true);
             // The last shape added, the final hole of the row, moves to layer 1, which is then
             // hidden and no longer expected.
             editor.PathList()[editor.PathList().Count() - 1]->FLayerID = 1;
             editor.PathList().setLayerVisible(1, false);
         }},
        {"shown again", [&] { editor.PathList().setLayerVisible(1, true); }},
        {"zoomed in: every hole on its own", [&] { editor.FView.FScale = {8, 8}; }},
        {"zoomed out again, panned", [&] {
             // A fractional offset and scale put centres between pixels, where a mark drawn at a
             // rounded position would fail the 1e-3 match.
             editor.FView.FScale = {1.5f, 1.5f};
             editor.FView.FOffset = {7.3f, -2.6f};
         }},
        {"thread simulation on", [&] { editor.FOptions.FShowStitchPattern = true; }},
    };
    // The steps build on one another; each one changes the state left by the previous step before
    // painting.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        paint();
        // The expected holes are read from the document at each step, so moves, undo and hidden
        // layers are accounted for without hard-coded lists.
        std::vector<const THW_Path*> expected;
        for (const auto& s : editor.PathList())
            if (s->FShapeType == TShapeKind::Hole && editor.PathList().layerVisible(s->FLayerID))
                expected.push_back(s.get());
        const auto dots = canvas.ofOp(CanvasOp::FillEllipse);
        const auto outlines = canvas.ofOp(CanvasOp::StrokePath);
        ASSERT_EQ(dots.size(), expected.size()) << canvas.dump();
        ASSERT_EQ(outlines.size(), expected.size()) << canvas.dump();
        // The same radius formula as in the centre-dot test, applied to the current scale: at
        // scale 1.5 without simulation it is log10(1.5) + 2, about 2.18.
        const float dotRadius = editor.FOptions.FShowStitchPattern ? (std::log10(editor.FView.FScale.x) - 1) / 10 + 2
                                                                    : std::log10(editor.FView.FScale.x) + 2;
        for (const THW_Path* hole : expected) {
            // Each hole must have a dot within 1e-3 pixels of its own screen centre.
            const TPointF centre = worldToScreen(editor.FView, hole->FCenter);
            const auto dot = std::find_if(dots.begin(), dots.end(), [&](const CanvasCall* c) {
                return distanceBetween(c->center(), centre) < 1e-3f;
            });
            ASSERT_NE(dot, dots.end()) << "no dot for the hole at " << centre.x << "," << centre.y;
            EXPECT_NEAR((*dot)->radius(), dotRadius, 1e-4f);
            // Its outline: the hole's own, to within the quarter pixel that makes holes alike.
            const TPathData own = worldToScreen(editor.FView, hole->FData);
            // Outlines match point by point: same count, same segment kinds, and each point within
            // 0.2 pixels of the hole's own outline in screen space.
            const auto outline = std::find_if(outlines.begin(), outlines.end(), [&](const CanvasCall* c) {
                if (c->path.Count() != own.Count())
                    return false;
                for (int i = 0; i < own.Count(); ++i)
                    if (c->path.Points(i).Kind != own.Points(i).Kind ||
                        distanceBetween(c->path.Points(i).Point, own.Points(i).Point) > 0.2f)
                        return false;
                return true;
            });
            ASSERT_NE(outline, outlines.end()) << "no outline of the hole at " << centre.x << "," << centre.y;
            // Off the active layer a hole is half transparent; the thread simulation dims them all.
            EXPECT_FLOAT_EQ((*outline)->opacity, editor.FOptions.FShowStitchPattern
                                                     ? 0.4f
                                                     : editor.FDocument.layerOpacity(*hole, false));
        }
    }
}

// Arrow length 2 at scale 10 gives 20-pixel barbs from the end point (200,100); direction marks
// drawn when FShowPathDirec is on are 10 pixels long.
TEST_F(RendererTest, ArrowheadsAndPathDirection)
{
    THW_Path* line = addLine({10, 10}, {20, 10});
    line->FShowArrowEd = true;
    line->FArrowLen = 2;
    // The arrow is drawn at the end point only, so barbs are found as strokes from (200,100) that
    // are not the line itself.
    paint();
    // Two 20-pixel strokes from the end point, back along the line at +-30 degrees.
    auto barbs = canvas.where([](const CanvasCall& c) {
        return c.op == CanvasOp::StrokeLine && c.points[0] == TPointF(200, 100) && !(c.points[1] == TPointF(100, 100));
    });
    ASSERT_EQ(barbs.size(), 2u) << canvas.dump();
    for (const CanvasCall* b : barbs) {
        const TPointF d = b->points[1] - b->points[0];
        EXPECT_NEAR(d.length(), 20, 1e-3f);
        // A barb at 30 degrees off the backward direction has x component -20 cos 30 degrees,
        // about -17.32, and y component +-10.
        EXPECT_NEAR(d.x, -20 * std::cos(3.14159265f / 6), 1e-3f);
        EXPECT_NEAR(std::fabs(d.y), 10, 1e-3f);
    }

    line->FShowArrowEd = false;
    // The arrow is switched off first, so the barbs found now come from path direction marks
    // alone.
    editor.renderFlags.shows.FShowPathDirec = true;
    paint();
    barbs = canvas.where([](const CanvasCall& c) {
        return c.op == CanvasOp::StrokeLine && c.points[0] == TPointF(200, 100) && !(c.points[1] == TPointF(100, 100));
    });
    ASSERT_EQ(barbs.size(), 2u) << canvas.dump();
    for (const CanvasCall* b : barbs)
        EXPECT_NEAR((b->points[1] - b->points[0]).length(), 10, 1e-3f);
}

// The legend bar ends 10 pixels from the right edge at y 10, uses the scale line type's pen, sits
// on a half-transparent backing and is labelled with its length in millimetres.
TEST_F(RendererTest, ScaleLegendSitsTopRightWithTheScaleLineType)
{
    struct Case {
        float scale;
        float millimetres;
        const char* label;
    };
    const Case cases[] = {{10, 10, "10mm"}, {1, 100, "100mm"}, {150, 1, "1mm"}};
    for (const Case& c : cases) {
        editor.FView.FScale = {c.scale, c.scale};
        paint();
        // Each case chooses a bar length to suit its scale: 10 mm at scale 10 and 100 mm at scale
        // 1 are both 100 pixels, while 1 mm at scale 150 is 150 pixels.
        const float length = c.millimetres * c.scale;
        // At scale 10 the bar runs from x 690 to 790, because 800 - 10 - 100 = 690.
        const CanvasCall* bar = lineStroke({800 - 10 - length, 10}, {790, 10});
        ASSERT_NE(bar, nullptr) << "scale " << c.scale << "\n" << canvas.dump();
        EXPECT_EQ(bar->stroke, (TStroke{0xFFFFFFFF, 2.0f, TStrokeDash::Solid, 1}));
        const auto back = canvas.ofOp(CanvasOp::FillRect);
        ASSERT_EQ(back.size(), 1u);
        // The backing grows the bar by 3 pixels at each end and spans from y 3 to 27.
        EXPECT_EQ(back[0]->bounds, TRectF(800 - 10 - length - 3, 3, 793, 27));
        EXPECT_FLOAT_EQ(back[0]->opacity, 0.5f);
        EXPECT_EQ(canvas.texts(), std::vector<std::string>{c.label});
    }
}

}  // namespace
}  // namespace hw
