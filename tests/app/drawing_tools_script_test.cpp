// Switching tools and drawing lines and rectangles with editor scripts, as the command line runs
// them: the drawn shapes are checked in the project the script saves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/script_session.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// Tests fill doc before calling open(). Each open() replaces the session, so cases in one loop
// never see each other's option settings or drawn shapes.
struct DrawingScript : ::testing::Test {
    std::unique_ptr<test::ScriptSession> script;
    TShapeList doc;

    // Valid only after open() has created the session.
    TEditor& editor() { return script->editor(); }

    // Opens the document in a fresh session: the options as they start.
    void open()
    {
        script = std::make_unique<test::ScriptSession>();
        script->open(doc);
    }

    // Stops the calling test on a failed script and shows the error text.
    void run(const std::string& text)
    {
        const Status s = script->run(text);
        ASSERT_TRUE(s) << s.error();
    }

    // Runs the script and returns the shapes of the project it saved, in document order.
    test::ScriptSession::Shapes saved(const std::string& text) { return script->saved(text); }
};

struct Segment {
    TPointF from, to;
};

// Compares in order: each shape must be a Line whose endpoints lie within 1e-4 mm of the expected
// segment. A size mismatch aborts only this helper, through ASSERT_EQ, before any index is read.
void expectLines(const std::vector<std::unique_ptr<THW_Path>>& shapes, const std::vector<Segment>& lines)
{
    ASSERT_EQ(shapes.size(), lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        EXPECT_EQ(shapes[i]->FShapeType, TShapeKind::Line);
        EXPECT_NEAR(shapes[i]->FStartPt.x, lines[i].from.x, 1e-4);
        EXPECT_NEAR(shapes[i]->FStartPt.y, lines[i].from.y, 1e-4);
        EXPECT_NEAR(shapes[i]->FEndPt.x, lines[i].to.x, 1e-4);
        EXPECT_NEAR(shapes[i]->FEndPt.y, lines[i].to.y, 1e-4);
    }
}

// A rectangle becomes four lines that go round from the first clicked corner. Shift makes a square
// of the longer side: clicks 10,10 and 40,20 give dx 30 and dy 10, so the side is 30 and the far
// corner is (40, 40). The width and height boxes replace the click's extent: 100 by 60 from (10,
// 10) ends at (110, 70). A zero-width drag adds nothing.
TEST_F(DrawingScript, RectangleIsFourLinesRoundFromTheFirstCorner)
{
    struct Case {
        const char* name;
        std::string script;
        std::vector<Segment> lines;
    };
    const Case cases[] = {
        {"two corners", "click 10 10\nclick 40 30",
         {{{10, 10}, {40, 10}}, {{40, 10}, {40, 30}}, {{40, 30}, {10, 30}}, {{10, 30}, {10, 10}}}},
        {"drawn up and left", "click 40 30\nclick 10 10",
         {{{40, 30}, {10, 30}}, {{10, 30}, {10, 10}}, {{10, 10}, {40, 10}}, {{40, 10}, {40, 30}}}},
        {"shift makes a square of the longer side", "click 10 10\nclick 40 20 shift",
         {{{10, 10}, {40, 10}}, {{40, 10}, {40, 40}}, {{40, 40}, {10, 40}}, {{10, 40}, {10, 10}}}},
        {"width and height boxes", "set chkRectWidth 1\nset nbRectWidth 100\nset chkRectHeight 1\n"
                                   "set nbRectHeight 60\nclick 10 10\nclick 12 13",
         {{{10, 10}, {110, 10}}, {{110, 10}, {110, 70}}, {{110, 70}, {10, 70}}, {{10, 70}, {10, 10}}}},
        {"width box only", "set chkRectWidth 1\nset nbRectWidth 25.5\nclick 10 10\nclick 12 13",
         {{{10, 10}, {35.5f, 10}}, {{35.5f, 10}, {35.5f, 13}}, {{35.5f, 13}, {10, 13}}, {{10, 13}, {10, 10}}}},
        {"no area, no lines", "click 10 10\nclick 10 30", {}},
        {"same corner twice adds nothing", "click 10 10\nclick 10 10", {}},
    };
    // A fresh session per case, so options set by one case such as chkRectWidth do not carry into
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        expectLines(saved("tool sbRect\n" + c.script), c.lines);
    }
}

// The existing line from (50, 50) to (80, 50) gives the relative-angle cases a line end to turn
// from. A fixed length keeps the click's direction: (3, 4) from (10, 10) scaled to 25 gives (15,
// 20), so the end is (25, 30). A far click in the same direction gives the same end. The
// horizontal-or-vertical option picks vertical for 13,40, since dy 30 beats dx 3.
TEST_F(DrawingScript, LineEndFollowsTheOptions)
{
    doc.add(test::line({50, 50}, {80, 50}, {.id = 1}), 0);
    const Segment existing{{50, 50}, {80, 50}};
    struct Case {
        const char* name;
        std::string script;
        Segment drawn;
    };
    // In the 90-degree cases the click is 20 mm from (50, 50), for example (-12, -16), so the line
    // runs 20 mm up or down, toward the click's side. In the 60-degree case with length 10 from
    // (80, 50), the end is (80-5, 50-8.66).
    const Case cases[] = {
        {"two clicks", "click 10 10\nclick 13 14", {{10, 10}, {13, 14}}},
        {"fixed length in the clicked direction, near", "set chkLineLength 1\nset nbLineLength 25\n"
                                                        "click 10 10\nclick 13 14",
         {{10, 10}, {25, 30}}},
        {"fixed length in the clicked direction, far", "set chkLineLength 1\nset nbLineLength 25\n"
                                                       "click 10 10\nclick 40 50",
         {{10, 10}, {25, 30}}},
        {"shift keeps it horizontal", "click 10 10\nclick 30 14 shift", {{10, 10}, {30, 10}}},
        {"shift keeps it vertical", "click 10 10\nclick 13 40 shift", {{10, 10}, {10, 40}}},
        {"horizontal or vertical option", "set rbLineHorizontal 1\nclick 10 10\nclick 13 40", {{10, 10}, {10, 40}}},
        {"relative angle from a line's end, the turn nearer the click",
         "set rbLineRelativeAngle 1\nset nbLineAngle 90\nclick 50 50\nclick 38 34", {{50, 50}, {50, 30}}},
        {"relative angle, the other turn", "set rbLineRelativeAngle 1\nset nbLineAngle 90\nclick 50 50\nclick 62 66",
         {{50, 50}, {50, 70}}},
        {"relative angle and fixed length",
         "set rbLineRelativeAngle 1\nset nbLineAngle 60\nset chkLineLength 1\nset nbLineLength 10\n"
         "click 80 50\nclick 70 30",
         {{80, 50}, {75, 41.339746f}}},
        {"relative angle away from any line is ignored",
         "set rbLineRelativeAngle 1\nset nbLineAngle 90\nclick 10 10\nclick 13 14", {{10, 10}, {13, 14}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Each case expects the existing line first, then the one drawn.
        expectLines(saved("tool sbLine\n" + c.script), {existing, c.drawn});
    }
}

TEST_F(DrawingScript, ClickingTheSamePointTwiceAddsNothing)
{
    open();
    // The repeated click at (10, 10) is dropped and the figure goes on, so the third click
    // finishes a line from (10, 10).
    expectLines(saved("tool sbLine\nclick 10 10\nclick 10 10\nclick 20 10"), {{{10, 10}, {20, 10}}});
}

// Shapes go to the layer that is active when drawn, not to the first one.
TEST_F(DrawingScript, NewShapesTakeTheActiveLayerAndPenAndAreSelectedAndUndoneAsOne)
{
    doc.addLayer(1, "Back", true);
    open();
    TEditor& e = editor();
    e.FDocument.activateLayer(1);
    e.FPalette.choosePaletteEntry(4);
    run("tool sbRect\nclick 10 10\nclick 20 20");
    // One rectangle gives four lines.
    ASSERT_EQ(e.PathList().Count(), 4);
    for (const auto& s : e.PathList()) {
        EXPECT_EQ(s->FLayerID, 1);
        EXPECT_EQ(s->FPaletteIndex, 4);
        EXPECT_EQ(s->FColor, e.FPalette.FCurrentColor);
        EXPECT_EQ(s->FThickness, e.FPalette.FCurrentThickness);
        EXPECT_TRUE(s->FSelected);
    }
    // The next figure starts with an empty selection.
    run("click 30 30\nclick 40 40");
    int selected = 0;
    for (const auto& s : e.PathList())
        selected += s->FSelected ? 1 : 0;
    EXPECT_EQ(selected, 4);
    // Each undo takes a whole rectangle: 8 to 4, then 4 to 0.
    run("action actUndo");
    EXPECT_EQ(e.PathList().Count(), 4);
    run("action actUndo");
    EXPECT_EQ(e.PathList().Count(), 0);
}

// Escape first drops the figure's pending points, then goes to the select tool with the Home tab,
// then returns to the last tool and its tab.
TEST_F(DrawingScript, EscapeStepsBackThroughTheFigureToTheSelectTool)
{
    open();
    TEditor& e = editor();
    run("tool sbLine\nclick 10 10");
    ASSERT_EQ(e.tool().clickedPoints().size(), 1u);
    run("key Escape");
    EXPECT_TRUE(e.tool().clickedPoints().empty());
    EXPECT_EQ(e.activeToolButton(), "sbLine");
    run("key Escape");
    EXPECT_EQ(e.activeToolButton(), "sbSelect");
    EXPECT_EQ(e.FOptionsTab, "Home");
    // Nothing pending: back to the last tool used.
    run("key Escape");
    EXPECT_EQ(e.activeToolButton(), "sbLine");
    EXPECT_EQ(e.FOptionsTab, "tabTop_Line");
    // A drawn line is selected: the first Escape empties the selection.
    run("click 10 10\nclick 20 10\nkey Escape");
    EXPECT_EQ(e.activeToolButton(), "sbLine");
    EXPECT_FALSE(e.PathList()[0]->FSelected);
    // In the select tool a selection is emptied before the last tool comes back.
    run("key Escape\nkey Ctrl+A\nkey Escape");
    EXPECT_EQ(e.activeToolButton(), "sbSelect");
    EXPECT_FALSE(e.PathList()[0]->FSelected);
}

// Cases run in order in one session, so each key switches from the tool the previous case left.
// Letter keys work in either case ('r'), and some tools keep the Home tab.
TEST_F(DrawingScript, KeysAndButtonsChooseToolsWithTheirTabs)
{
    open();
    TEditor& e = editor();
    struct Case {
        const char* script;
        const char* tool;
        const char* tab;
    };
    const Case cases[] = {
        {"key L", "sbLine", "tabTop_Line"},       {"key r", "sbRect", "tabTop_Rect"},
        {"key E", "sbCircle", "tabTop_Ellipse"},  {"key V", "sbArc", "tabTop_Arc"},
        {"key D", "sbDot", "Home"},               {"key B", "sbBezier", "Home"},
        {"key T", "sbText", "tabTop_Text"},       {"key C", "sbCenterLine", "tabTop_CenterLine"},
        {"key M", "sbDistMarkLine", "tabTop_DistMarking"}, {"key #", "sbDimensionLine", "tabTop_Dimension"},
        {"key !", "sbTrimming", "tabTop_Trimming"}, {"key P", "sbStitch", "tabTop_Pricking"},
        {"key O", "sbOffset", "tabTop_Offset"},   {"key W", "sbBackdrop", "tabTop_Backdrop"},
        {"key U", "sbLeatherSimulator", "Home"},  {"key A", "sbSelect", "Home"},
        {"tool sbArc", "sbArc", "tabTop_Arc"},    {"action actBackToSelectMode", "sbSelect", "Home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        run(c.script);
        EXPECT_EQ(e.activeToolButton(), c.tool);
        EXPECT_EQ(e.FOptionsTab, c.tab);
    }
    // A Ctrl chord chooses no tool.
    run("key Ctrl+L");
    EXPECT_EQ(e.activeToolButton(), "sbSelect");
}

// Choosing some tools clears the selection that Ctrl+A made; sbLine and sbDot keep it.
TEST_F(DrawingScript, ToolsThatWorkOnShapesChosenAfterwardsEmptyTheSelection)
{
    doc.add(test::line({10, 10}, {30, 10}, {.id = 1}), 0);
    struct Case {
        const char* tool;
        bool keepsSelection;
    };
    for (const Case& c : {Case{"sbLine", true}, Case{"sbCenterLine", false}, Case{"sbText", false},
                          Case{"sbStitch", false}, Case{"sbDot", true}}) {
        SCOPED_TRACE(c.tool);
        open();
        run(std::string("key Ctrl+A\ntool ") + c.tool);
        EXPECT_EQ(editor().PathList()[0]->FSelected, c.keepsSelection);
    }
}

// With sbOffset, a click selects the line under it, and Ctrl+Right then moves it by 1 mm: its
// start goes from (10, 10) to (11, 10).
TEST_F(DrawingScript, ToolsStillToComeSelectAndDragLikeTheSelectTool)
{
    doc.add(test::line({10, 10}, {30, 10}, {.id = 1}), 0);
    open();
    const auto shapes = saved("tool sbOffset\nclick 20 10\nkey Ctrl+Right");
    ASSERT_EQ(shapes.size(), 1u);
    EXPECT_EQ(shapes[0]->FStartPt, TPointF(11, 10));
}

}  // namespace
}  // namespace hw
