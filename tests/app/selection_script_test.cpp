// The select tool driven by editor scripts (mouse positions in millimetres through the view), as
// the command line runs it; each gesture is checked on the project the script saves.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/headless_session.h"
#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/project_file.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

// Lines move by this much under Ctrl+Right, which shows in the saved file which were selected.
constexpr float kNudge = 1;

// Builds a project in doc, writes it, opens it in a headless session and runs scripts against it;
// lines the session prints are collected in printed.
struct SelectionScript : ::testing::Test {
    test::TempFolder temp;
    std::vector<std::string> printed;
    THeadlessSession session{TAppPaths{temp / "data", temp / "data/repository", temp / "data/catalogs"},
                             THeadlessPlatform{}, [this](const std::string& line) { printed.push_back(line); },
                             nullptr};
    TShapeList doc;
    // Each style() call takes the next id, so shapes get ids 1, 2, 3 and so on in the order they
    // are made.
    int lastId = 0;

    // style() puts shapes on layer 0 by default, which the cases treat as the active layer, while
    // layer 1 "Back" is the other layer.
    SelectionScript() { doc.addLayer(1, "Back", true); }

    test::ShapeStyle style(int layer = 0) { return {.id = ++lastId, .layer = layer}; }
    int add(std::unique_ptr<THW_Path> shape) { return test::add(doc, std::move(shape)).FID; }

    // Opens the document at 10 pixels a millimetre with the origin in the corner.
    void open()
    {
        // Every call rewrites and reopens in.hwc from doc, so each case starts from the unchanged
        // shapes with no selection.
        ASSERT_TRUE(writeProjectFile(doc, {}, temp / "in.hwc"));
        ASSERT_TRUE(session.openProject(temp / "in.hwc"));
        TEditor& e = session.editor();
        // At 10 pixels a millimetre and zero offset, script position 20 10 lands on pixel 200,
        // 100.
        e.setCanvasSize(800, 600);
        e.FView.FScale = {10, 10};
        e.FView.FOffset = {0, 0};
    }

    void run(const std::string& script)
    {
        test::putFile(temp / "s.txt", script);
        const Status s = session.runScript(temp / "s.txt");
        ASSERT_TRUE(s) << s.error();
    }

    // Runs the gestures, saves and reads the saved shapes back by id.
    std::map<int, std::unique_ptr<THW_Path>> saved(const std::string& gestures)
    {
        run(gestures + "\nsave " + (temp / "out.hwc").string() + "\n");
        auto content = readProject(test::fileContent(temp / "out.hwc"), {});
        EXPECT_TRUE(content) << content.error();
        std::map<int, std::unique_ptr<THW_Path>> byId;
        if (content)
            for (auto& s : content->shapes)
                byId[s->FID] = std::move(s);
        return byId;
    }

    // The ids of the shapes Ctrl+Right moved.
    std::set<int> selectedBy(const std::string& gestures)
    {
        // doc is never changed by the session, so its start points are the positions before the
        // gestures.
        std::map<int, TPointF> before;
        for (const auto& s : doc)
            before[s->FID] = s->FStartPt;
        std::set<int> moved;
        // Ctrl+Right moves the selection kNudge along x, so each saved shape either stays put or
        // moves by exactly that amount; any other shift fails the check.
        for (const auto& [id, s] : saved(gestures + "\nkey Right ctrl")) {
            const TPointF by = s->FStartPt - before[id];
            EXPECT_TRUE(by == TPointF() || by == TPointF(kNudge, 0)) << "shape " << id;
            if (by == TPointF(kNudge, 0))
                moved.insert(id);
        }
        return moved;
    }
};

TEST_F(SelectionScript, ClicksAndRectanglesPickTheShapes)
{
    // Lines a, b and back run from x 10 to 30 at y 10, 20 and 30, and the hole sits at (20, 40).
    const int a = add(test::line({10, 10}, {30, 10}, style()));
    const int b = add(test::line({10, 20}, {30, 20}, style()));
    const int back = add(test::line({10, 30}, {30, 30}, style(1)));  // on the other layer
    const int hole = add(test::hole({20, 40}, test::diamond(0.5f), style()));
    struct Case {
        const char* name;
        std::string gestures;
        std::set<int> selected;
    };
    // For example, "click 20 10.1" is 0.1 mm, one pixel, off line a and still picks it. The
    // rectangle 5 5 to 35 25 encloses a and b whole, while 5 5 to 25 25 cuts both at x 25 and so
    // picks nothing.
    const Case cases[] = {
        {"click picks the shape", "click 20 10.1", {a}},
        {"click on nothing empties the selection", "click 20 10\nclick 50 50", {}},
        {"ctrl-click adds", "click 20 10\nclick 20 20 ctrl", {a, b}},
        {"ctrl-click takes a selected shape out", "click 20 10\nclick 20 20 ctrl\nclick 20 10 ctrl", {b}},
        {"ctrl-click on nothing keeps the selection", "click 20 10\nclick 50 50 ctrl", {a}},
        {"ctrl-click does not reach another layer", "click 20 10\nclick 20 30 ctrl", {a}},
        {"ctrl+alt-click does", "click 20 10\nclick 20 30 ctrl alt", {a, back}},
        {"shift-click adds", "click 20 10\nclick 20 20 shift", {a, b}},
        {"plain click replaces", "click 20 10\nclick 20 20", {b}},
        {"rectangle around two lines", "mouse down 5 5\nmouse move 6 6\nmouse move 35 25\nmouse up 35 25", {a, b}},
        {"rectangle must hold the whole shape", "mouse down 5 5\nmouse move 6 6\nmouse move 25 25\nmouse up 25 25", {}},
        {"shift leaves holes out", "mouse down 5 15\nmouse move 6 16\nmouse move 35 45\nmouse up 35 45 shift", {b}},
        {"without shift holes count", "mouse down 5 15\nmouse move 6 16\nmouse move 35 45\nmouse up 35 45", {b, hole}},
        {"alt reaches every visible layer",
         "mouse down 5 5 alt\nmouse move 6 6 alt\nmouse move 35 35 alt\nmouse up 35 35 alt",
         {a, b, back}},
        {"ctrl adds the rectangle to the selection",
         "click 20 20\nmouse down 5 5 ctrl\nmouse move 6 6 ctrl\nmouse move 35 15 ctrl\nmouse up 35 15 ctrl",
         {a, b}},
        {"select all takes the active layer only", "key Ctrl+A", {a, b, hole}},
        {"deselect all", "key Ctrl+A\nkey Ctrl+D", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening per case discards the previous case's selection and nudge.
        open();
        EXPECT_EQ(selectedBy(c.gestures), c.selected);
    }
}

TEST_F(SelectionScript, GripPointSnapsOntoAnotherShapesEnd)
{
    const int a = add(test::line({10, 10}, {30, 10}, style()));
    const int b = add(test::line({40, 20}, {60, 20}, style()));
    open();
    // Gripped at its middle, dropped a fraction of a pixel off the other line's start.
    const auto shapes =
        saved("click 15 10\nmouse down 20.02 10\nmouse move 20.1 10\nmouse move 30 15\n"
              "mouse move 39.97 20.02\nmouse up 39.97 20.02");
    // Line a was grabbed at its middle (20, 10) and the grip snapped onto b's start (40, 20), so
    // the whole line moved by (20, 10): 10..30 at y 10 becomes 30..50 at y 20.
    EXPECT_EQ(shapes.at(a)->FStartPt, TPointF(30, 20));
    EXPECT_EQ(shapes.at(a)->FEndPt, TPointF(50, 20));
    // The snap target itself stays where it was.
    EXPECT_EQ(shapes.at(b)->FStartPt, TPointF(40, 20));
}

TEST_F(SelectionScript, ShiftDragStaysOnOneAxis)
{
    const int a = add(test::line({10, 10}, {30, 10}, style()));
    open();
    const auto shapes = saved("click 15 10\nmouse down 20.02 10\nmouse move 20.3 10.1 shift\n"
                              "mouse move 27 14 shift\nmouse move 30.02 13 shift\nmouse up 30.02 13 shift");
    // The press snapped to the line's middle, 0.02 mm to the left of it.
    EXPECT_NEAR(shapes.at(a)->FStartPt.x, 20.02, 1e-3);
    // With shift held, only the x movement is applied, although the mouse ended 3 mm lower; both
    // ends keep y 10.
    EXPECT_EQ(shapes.at(a)->FStartPt.y, 10);
    EXPECT_EQ(shapes.at(a)->FEndPt.y, 10);
}

TEST_F(SelectionScript, LineEndDropsOnTheTangentPointOfACircle)
{
    const int a = add(test::line({10, 30}, {20, 40}, style()));
    add(test::circle({40, 30}, 20, style()));
    open();
    // From (10, 30) the lower tangent point of the circle about (40, 30) of radius 10.
    const TPointF tangent(40 - 10.0f / 3, 30 + 10 * std::sqrt(800.0f) / 30);
    const auto shapes = saved("click 15 35\nmouse down 20.05 40.05\nmouse move 20.1 40.1\nmouse move 30 40\n"
                              "mouse move 36.6 39.5\nmouse up 36.6 39.5");
    // Only the gripped end moves; the start stays at (10, 30).
    EXPECT_EQ(shapes.at(a)->FStartPt, TPointF(10, 30));
    EXPECT_NEAR(shapes.at(a)->FEndPt.x, tangent.x, 1e-3);
    EXPECT_NEAR(shapes.at(a)->FEndPt.y, tangent.y, 1e-3);
}

TEST_F(SelectionScript, ControlPointDragWithShiftMirrorsTheNeighbour)
{
    const int first = add(test::bezier({10, 10}, {15, 5}, {25, 5}, {30, 10}, style()));
    const int second = add(test::bezier({30, 10}, {35, 15}, {45, 15}, {50, 10}, style()));
    open();
    const auto shapes =
        saved("click 20 6.25\nmouse down 25.02 5.02\nmouse move 25.3 4.7\nmouse move 26 3\nmouse up 26 3 shift");
    // The dragged point lands exactly on the release position (26, 3).
    EXPECT_EQ(shapes.at(first)->FBezierCp2, TPointF(26, 3));
    EXPECT_EQ(shapes.at(first)->FBezierCp1, TPointF(15, 5));
    // Shift mirrors the neighbour's first control point about the shared end (30, 10): 2·(30, 10)
    // − (26, 3) = (34, 17).
    EXPECT_EQ(shapes.at(second)->FBezierCp1, TPointF(34, 17));
    EXPECT_EQ(shapes.at(second)->FBezierCp2, TPointF(45, 15));
}

TEST_F(SelectionScript, DoubleClickSelectsTheConnectedLines)
{
    const int l1 = add(test::line({10, 10}, {20, 10}, style()));
    const int l2 = add(test::line({20, 20}, {20, 10}, style()));  // drawn the other way round
    const int l3 = add(test::line({20, 20}, {30, 20}, style()));
    add(test::line({40, 40}, {50, 40}, style()));
    add(test::line({30, 20}, {40, 30}, style(1)));  // connected, but on another layer
    open();
    // The chain is followed through shared ends whichever way each line was drawn; the free line
    // and the connected line on layer 1 are left out.
    EXPECT_EQ(selectedBy("dblclick 15 10"), (std::set<int>{l1, l2, l3}));
}

TEST_F(SelectionScript, PickingOneMemberSelectsTheGroupInOneUndoStep)
{
    auto a = test::line({10, 10}, {30, 10}, style());
    auto b = test::line({10, 20}, {30, 20}, style());
    // A shared group id makes a click on either line select both.
    a->FGroupID = b->FGroupID = 77;
    const int ia = add(std::move(a));
    const int ib = add(std::move(b));
    add(test::line({10, 30}, {30, 30}, style()));
    open();
    const int steps = session.editor().FUndo.undoCount();
    run("click 20 10");
    // Selecting both members adds exactly one undo step, not one per shape.
    EXPECT_EQ(session.editor().FUndo.undoCount(), steps + 1);
    // The session keeps the selection from run, so an empty gesture list just nudges what the
    // click picked.
    EXPECT_EQ(selectedBy(""), (std::set<int>{ia, ib}));
}

}  // namespace
}  // namespace hw
