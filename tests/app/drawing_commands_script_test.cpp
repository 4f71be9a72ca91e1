// The commands on the whole drawing and the single keys of the canvas, driven by editor scripts
// (positions in millimetres) and checked on the project saved: Clear All, reversing paths, arcs
// made curves, the F-key toggles once per press, the digit keys, '+' and '-', the right click's
// layer command, and Escape's steps back.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/point_checks.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

using Shapes = test::ScriptSession::Shapes;
using test::expectNear;

struct DrawingCommands : test::ScriptTest {
    // A line, a half-circle arc from (60, 20) over the top to (80, 20), a curve and a template.
    void SetUp() override
    {
        test::add(doc, test::line({10, 10}, {40, 10}, {.id = 1}));
        test::add(doc, test::arcBetween({70, 20}, {60, 20}, {80, 20}, 180, {.id = 2}));
        test::add(doc, test::bezier({10, 40}, {20, 30}, {30, 30}, {40, 40}, {.id = 3}));
        auto t = test::outline(TShapeKind::Other, "M50,50 L60,50 L60,60 Z", {.id = 4});
        t->FOpacity = 0.5f;
        test::add(doc, std::move(t));
        open();
        editor().fKeys.clock = [this] { return now; };
    }

    std::int64_t now = 1000;
};

TEST_F(DrawingCommands, ClearAllAsksThenTakesEveryShapeInOneUndoStep)
{
    const std::string before = savedBytes("before.hwc");
    for (const char* how : {"answer no\naction actClearAll", "answer no\nkey *"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(script->run(how));
        EXPECT_EQ(savedBytes("kept.hwc"), before);
    }
    for (const char* how : {"answer yes\naction actClearAll", "answer yes\nkey *"}) {
        SCOPED_TRACE(how);
        EXPECT_TRUE(script->saved(how).empty());
        EXPECT_EQ(editor().FIntersections().Count(), 0);
        EXPECT_EQ(editor().PathList().FLayers.size(), 1u);
        ASSERT_TRUE(script->run("key Ctrl+Z"));
        EXPECT_EQ(savedBytes("restored.hwc"), before);
    }
}

TEST_F(DrawingCommands, ReversingRunsEachSelectedPathTheOtherWay)
{
    const std::string before = savedBytes("before.hwc");
    const Shapes s = script->saved("action actSelectAll\nkey F ctrl");
    expectNear(s[0]->FStartPt, {40, 10});
    expectNear(s[0]->FEndPt, {10, 10});
    expectNear(s[1]->FStartPt, {80, 20});
    expectNear(s[1]->FEndPt, {60, 20});
    EXPECT_FLOAT_EQ(s[1]->FSweepAngle, -180);
    expectNear(s[2]->FStartPt, {40, 40});
    expectNear(s[2]->FBezierCp1, {30, 30});
    ASSERT_TRUE(script->run("key Ctrl+Z"));
    EXPECT_EQ(savedBytes("restored.hwc"), before);
}

TEST_F(DrawingCommands, AnArcBecomesCurvesOfUnderAQuarterTurnEach)
{
    const std::string before = savedBytes("before.hwc");
    const Shapes s = script->saved("click 70 10\naction actConvertArcToBezier");
    // The half circle: three curves of 60 degrees in a row from one end to the other.
    ASSERT_EQ(s.size(), 6u);
    expectNear(s[1]->FStartPt, {60, 20}, 0.01f);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(s[i]->FShapeType, TShapeKind::Bezier);
        EXPECT_NEAR((s[i]->FEndPt - TPointF(70, 20)).length(), 10, 0.01);
        if (i < 3)
            expectNear(s[i]->FEndPt, s[i + 1]->FStartPt, 0.001f);
    }
    expectNear(s[3]->FEndPt, {80, 20}, 0.01f);
    EXPECT_EQ(s[3]->FID, 2) << "the arc's own record is the last piece";
    ASSERT_TRUE(script->run("key Ctrl+Z"));
    EXPECT_EQ(savedBytes("restored.hwc"), before);
}

// One press reaches a toggle through its shortcut and through the key handler: a second run
// within 400 ms is that echo and does nothing.
TEST_F(DrawingCommands, TheFKeyTogglesRunOncePerPress)
{
    ASSERT_TRUE(script->run("key F5"));
    EXPECT_FALSE(editor().renderFlags.shows.FShowDimensionShapes);
    now += 100;
    ASSERT_TRUE(script->run("action actShowHideDimensionLines"));
    EXPECT_FALSE(editor().renderFlags.shows.FShowDimensionShapes);
    now += 400;
    ASSERT_TRUE(script->run("key F5"));
    EXPECT_TRUE(editor().renderFlags.shows.FShowDimensionShapes);
}

TEST_F(DrawingCommands, SingleKeysOfTheCanvas)
{
    // '3' gives the third line type to the selection, '0' chooses the tenth.
    Shapes s = script->saved("click 25 10\nkey 3");
    EXPECT_EQ(s[0]->FPaletteIndex, 2);
    ASSERT_TRUE(script->run("key Esc\nkey 0"));
    EXPECT_EQ(editor().FPalette.currentPaletteIndex(), 9);

    ASSERT_TRUE(script->run("key <"));
    EXPECT_TRUE(editor().renderFlags.shows.FShowPathDirec);
    ASSERT_TRUE(script->run("key >"));
    EXPECT_FALSE(editor().renderFlags.shows.FShowPathDirec);

    // '=' cycles the stitch kinds shown and comes back after three presses.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(script->run("key ="));
    EXPECT_TRUE(editor().controls.checked("chkShowOddStitches"));
    EXPECT_TRUE(editor().controls.checked("chkShowEvenStitches"));
}

TEST_F(DrawingCommands, PlusAndMinusGoToTheTemplatesOrToTheThread)
{
    // A selected template: its opacity, one step a press, within 0.2 and 1.
    ASSERT_TRUE(script->run("click 55 55"));
    const auto opacity = [this] { return editor().findShapeById(4)->FOpacity; };
    ASSERT_TRUE(script->run("key +"));
    EXPECT_NEAR(opacity(), 0.6f, 1e-5);
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(script->run("key +"));
    EXPECT_FLOAT_EQ(opacity(), 1);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(script->run("key -"));
    EXPECT_FLOAT_EQ(opacity(), 0.2f);
    ASSERT_TRUE(script->run("key Ctrl+Z"));
    EXPECT_NEAR(opacity(), 0.3f, 1e-5) << "one undo step a press";

    // The stitches shown and nothing selected: the thread, up to 5 and no further.
    ASSERT_TRUE(script->run("key Esc\nset chkShowStitchPattern 1"));
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(script->run("key +"));
    EXPECT_FLOAT_EQ(editor().FOptions.FStitchThickness, 5);
    EXPECT_NEAR(opacity(), 0.3f, 1e-5);
}

TEST_F(DrawingCommands, TheRightClickOffersTheLayerOfTheShapeUnderTheMouse)
{
    ASSERT_TRUE(script->run("action actLayer_AddNewLayer"));
    const int lineLayer = editor().findShapeById(1)->FLayerID;
    for (const int layer : editor().PathList().FLayers)
        if (layer != lineLayer)
            editor().FDocument.activateLayer(layer);
    ASSERT_NE(lineLayer, editor().FDocument.FActiveLayer);
    std::vector<std::string> menus;
    editor().onPopupMenu = [&menus](const std::string& menu, TPointF) { menus.push_back(menu); };
    // Nothing selected: the menu opens for the shape on the other layer all the same.
    ASSERT_TRUE(script->run("click 25 10 right"));
    ASSERT_EQ(menus, std::vector<std::string>{"pmForSelectedItems"});
    ASSERT_TRUE(script->run("action actLayer_ActivateLayerOfSelectedShape"));
    EXPECT_EQ(editor().FDocument.FActiveLayer, lineLayer);
}

TEST_F(DrawingCommands, EscapeStepsBackThroughTheToolAndForwardToTheLastOne)
{
    ASSERT_TRUE(script->run("tool sbBezier\nclick 10 60\nclick 20 70"));
    ASSERT_EQ(editor().tool().clickedPoints().size(), 2u);
    ASSERT_TRUE(script->run("key Esc"));
    EXPECT_TRUE(editor().tool().clickedPoints().empty());
    EXPECT_EQ(editor().activeToolButton(), "sbBezier");
    ASSERT_TRUE(script->run("key Esc"));
    EXPECT_EQ(editor().activeToolButton(), "sbSelect");
    ASSERT_TRUE(script->run("key Esc"));
    EXPECT_EQ(editor().activeToolButton(), "sbBezier");

    // Shift+P with the stitch tool only repaints.
    const std::string before = savedBytes("before.hwc");
    ASSERT_TRUE(script->run("tool sbStitch\nkey P shift"));
    EXPECT_EQ(editor().activeToolButton(), "sbStitch");
    EXPECT_EQ(savedBytes("after.hwc"), before);
}

}  // namespace
}  // namespace hw
