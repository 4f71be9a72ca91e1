// The select tool's mouse gestures on control points, sent as the window sends them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// Two curves meeting at (45, 50), the first one selected; 10 pixels a millimetre, origin in the
// corner.
struct ControlPointFixture : test::EditorFixture {
    static constexpr TPointF kJoint{45, 50};
    static constexpr TPointF kCp2{35, 38};
    static constexpr TPointF kNeighbourCp1{50, 65};

    THW_Path* curve = nullptr;
    THW_Path* neighbour = nullptr;

    ControlPointFixture()
    {
        curve = editor.FDocument.addShape(test::bezier({10, 50}, {20, 38}, kCp2, kJoint, {.id = 1}));
        neighbour = editor.FDocument.addShape(test::bezier(kJoint, kNeighbourCp1, {70, 62}, {80, 50}, {.id = 2}));
        curve->FSelected = true;
    }

    // The second press of a double click comes as the double click.
    void doubleClick(TPointF mm)
    {
        click(mm);
        editor.pboxDblClick(at(mm));
        editor.pboxMouseUp(at(mm));
    }
};

// The press of a click on a control point finds the curve; the click must not empty the
// selection, or the double click that follows finds no curve to act on.
TEST(SelectToolControlPoints, ClicksOnAControlPointKeepTheCurveSelected)
{
    struct Case {
        const char* name;
        TPointF at;
        bool doubleClick;
        bool stillSelected;
        TPointF neighbourCp1;
    };
    const TPointF mirrored = ControlPointFixture::kJoint * 2 - ControlPointFixture::kCp2;
    const Case cases[] = {
        {"click on the control point", ControlPointFixture::kCp2, false, true, ControlPointFixture::kNeighbourCp1},
        {"click half a millimetre beside it", ControlPointFixture::kCp2 + TPointF(0.4f, 0.3f), false, true,
         ControlPointFixture::kNeighbourCp1},
        {"double click on it", ControlPointFixture::kCp2 + TPointF(0.1f, 0.1f), true, true, mirrored},
        {"click on empty canvas beyond its reach", ControlPointFixture::kCp2 + TPointF(1, 0), false, false,
         ControlPointFixture::kNeighbourCp1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlPointFixture f;
        if (c.doubleClick)
            f.doubleClick(c.at);
        else
            f.click(c.at);
        EXPECT_EQ(f.curve->FSelected, c.stillSelected);
        EXPECT_FALSE(f.neighbour->FSelected);
        EXPECT_EQ(f.neighbour->FBezierCp1, c.neighbourCp1);
        EXPECT_EQ(f.editor.readouts.lblRange.find("Mouse up pos"), std::string::npos) << f.editor.readouts.lblRange;
    }
}

// With the select tool grid nodes catch the cursor only while a point is being dragged; the
// control point a right click found for the joint menu is not being dragged.
TEST(SelectToolControlPoints, GridNodesCatchTheCursorOnlyWhileAControlPointIsDragged)
{
    ControlPointFixture f;
    ASSERT_TRUE(f.editor.FView.FShowGrid);
    const TPointF nearNode{70.2f, 20.1f};  // 10 mm from anything drawn, 2 pixels from a node
    const auto hover = [&f](TPointF mm) { f.editor.pboxMouseMove(ControlPointFixture::at(mm)); };

    hover(nearNode);
    EXPECT_FALSE(f.editor.FView.FStickyExists) << "idle";

    const TMouseEvent right{ControlPointFixture::kCp2 * 10, TMouseButton::Right, {}};
    f.editor.pboxMouseDown(right);
    f.editor.pboxMouseUp(right);
    ASSERT_TRUE(f.editor.FSelection.FBezierEditInfo.IsBezierEditing);
    hover(nearNode);
    EXPECT_FALSE(f.editor.FView.FStickyExists) << "after a right click on a control point";

    f.editor.pboxMouseDown(ControlPointFixture::at(ControlPointFixture::kCp2));
    hover(ControlPointFixture::kCp2 + TPointF(0.3f, 0.3f));
    hover(nearNode);
    EXPECT_TRUE(f.editor.FView.FStickyExists) << "dragging the control point";
    EXPECT_EQ(f.editor.FView.FStickyPoint, TPointF(70, 20));
    f.editor.pboxMouseUp(ControlPointFixture::at(nearNode));
    EXPECT_EQ(f.curve->FBezierCp2, TPointF(70, 20));
}

// After an undo the restored shapes are unselected: the rulers must not go on measuring from
// where the selection was dropped, nor the readouts name it.
TEST(SelectToolUndo, UndoOfADragLeavesNoSelectionBehind)
{
    test::ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    editor.setCanvasSize(800, 600);
    editor.FView.FScale = {10, 10};
    editor.FView.FOffset = {0, 0};
    editor.FDocument.addShape(test::line({10, 10}, {50, 10}, {.id = 1}));
    editor.commit();

    const auto mouse = [](TPointF px) { return TMouseEvent{px, TMouseButton::Left, {}}; };
    // Clicked, then dragged by its middle 1 mm right and 2 mm down.
    editor.pboxMouseMove(mouse({300, 101}));
    editor.pboxMouseDown(mouse({300, 101}));
    editor.pboxMouseUp(mouse({300, 101}));
    editor.pboxMouseDown(mouse({300, 101}));
    editor.pboxMouseMove(mouse({302, 103}));
    editor.pboxMouseMove(mouse({310, 121}));
    editor.pboxMouseUp(mouse({310, 121}));
    ASSERT_EQ(editor.FView.FSelectionCount, 1);
    ASSERT_EQ(editor.FView.FSelectedBoundary.Left, 11.0f);
    ASSERT_FALSE(editor.readouts.lblID.empty());

    ASSERT_TRUE(editor.FUndo.undo());
    EXPECT_EQ(editor.FView.FSelectionCount, 0);
    EXPECT_EQ(editor.readouts.lblID, "");
    EXPECT_EQ(editor.readouts.lblLength, "");
}

// "(Sel=n)" in the ID readout is the number of shapes selected with the one reported, whichever
// gesture reported it.
TEST(SelectToolReadouts, SelectionCountInTheIdReadout)
{
    test::ScriptedDialogs dialogs;
    TEditor editor{dialogs, nullptr};
    editor.setCanvasSize(1200, 800);
    editor.FView.FScale = {10, 10};
    editor.FView.FOffset = {0, 0};
    editor.FDocument.addShape(test::line({10, 10}, {50, 10}, {.id = 1}));
    editor.FDocument.addShape(test::line({10, 30}, {50, 30}, {.id = 2}));
    editor.FDocument.addShape(test::line({10, 50}, {50, 50}, {.id = 3}));

    const auto mouse = [](TPointF px, TMouseButton b = TMouseButton::Left, TShiftState m = {}) {
        return TMouseEvent{px, b, m};
    };
    const auto click = [&](TPointF px, TMouseButton b = TMouseButton::Left, TShiftState m = {}) {
        editor.pboxMouseMove(mouse(px, TMouseButton::Left, m));
        editor.pboxMouseDown(mouse(px, b, m));
        editor.pboxMouseUp(mouse(px, b, m));
    };
    struct Step {
        const char* gesture;
        std::function<void()> act;
        const char* lblID;
    };
    const Step steps[] = {
        {"click line 1", [&] { click({300, 101}); }, "ID=1  "},
        {"drag its end a little",
         [&] {
             editor.pboxMouseMove(mouse({501, 101}));
             editor.pboxMouseDown(mouse({501, 101}));
             editor.pboxMouseMove(mouse({503, 103}));
             editor.pboxMouseMove(mouse({520, 140}));
             editor.pboxMouseUp(mouse({520, 140}));
         },
         "ID=1  "},
        {"Shift+click line 2", [&] { click({300, 301}, TMouseButton::Left, {.shift = true}); }, "(Sel=2) ID=2  "},
        {"right click on line 2", [&] { click({300, 301}, TMouseButton::Right); }, "(Sel=2) ID=2  "},
        {"Ctrl+D, Ctrl+A", [&] {
             editor.FormKeyDown({'D', 0, {.ctrl = true}});
             editor.FormKeyDown({'A', 0, {.ctrl = true}});
         },
         "(Sel=3) ID=3  "},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.gesture);
        step.act();
        EXPECT_EQ(editor.readouts.lblID, step.lblID);
    }
}

}  // namespace
}  // namespace hw
