// The short modes (moving the mandala centre, line symmetry, linking holes by clicks) are tools
// pushed over the active one: they take the canvas's input until they are done, and Escape, a
// change of tool or a replaced document end them.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "model/intersections.h"
#include "model/hw_path.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

// A line along the top and a circle under it, the circle selected.
struct ModeFixture : test::EditorFixture {
    THW_Path* line = nullptr;
    THW_Path* circle = nullptr;

    ModeFixture()
    {
        line = editor.FDocument.addShape(test::line({0, 10}, {60, 10}, {.id = 1}));
        circle = editor.FDocument.addShape(test::circle({30, 30}, 20, {.id = 2}));
        circle->FSelected = true;
    }

    bool modeOn(const std::string& command) const
    {
        const TToolPreviews& p = editor.renderFlags.tools;
        if (command == "btnSetNewMandalaCenter")
            return p.mandala.FIsMandalaCenterChangeMode;
        if (command == "actLineSymmetry")
            return p.FInLineSymmetryMode;
        return p.FSelectNextStitchingHoleMode;
    }
};

TEST(TemporaryTools, EndByEscapeAChangeOfToolOrAReplacedDocument)
{
    enum class End { Escape, OtherTool, NewDocument };
    for (const std::string command : {"btnSetNewMandalaCenter", "actLineSymmetry", "actSelectNextStitchingHole"}) {
        for (const End end : {End::Escape, End::OtherTool, End::NewDocument}) {
            SCOPED_TRACE(command + " ended by " + std::to_string(static_cast<int>(end)));
            ModeFixture f;
            TEditor& e = f.editor;
            ASSERT_TRUE(e.commands.execute(command));
            ASSERT_TRUE(f.modeOn(command));
            EXPECT_NE(&e.inputTool(), &e.tool()) << "the mode takes the input";
            if (end == End::Escape)
                e.FormKeyDown({vkEscape, 0, {}});
            else if (end == End::OtherTool)
                e.chooseTool(TToolId::Line);
            else
                e.documentReplaced();
            EXPECT_FALSE(f.modeOn(command));
            EXPECT_EQ(&e.inputTool(), &e.tool());
            if (command == "actLineSymmetry") {
                // Ended without a line, the targets are selected again; the shapes of a
                // replaced document are left as they are.
                EXPECT_EQ(f.circle->FSelected, end != End::NewDocument);
                EXPECT_EQ(f.circle->FIsSymmetryTarget, end == End::NewDocument);
            }
        }
    }
}

TEST(TemporaryTools, EscapePutsTheMandalaCentreBackAndTheReleaseKeepsIt)
{
    for (const bool escape : {true, false}) {
        ModeFixture f;
        TEditor& e = f.editor;
        e.renderFlags.tools.mandala.FLastMandalaCenter = {5, 5};
        ASSERT_TRUE(e.commands.execute("btnSetNewMandalaCenter"));
        f.hover({40, 30});
        EXPECT_EQ(e.renderFlags.tools.mandala.FLastMandalaCenter, TPointF(40, 30));
        if (escape) {
            e.FormKeyDown({vkEscape, 0, {}});
        } else {
            e.pboxMouseDown(f.at({40, 30}));
            e.pboxMouseUp(f.at({40, 30}));
        }
        EXPECT_EQ(e.renderFlags.tools.mandala.FLastMandalaCenter, escape ? TPointF(5, 5) : TPointF(40, 30)) << escape;
        EXPECT_FALSE(e.renderFlags.tools.mandala.FIsMandalaCenterChangeMode);
        EXPECT_TRUE(f.circle->FSelected) << "the centre's clicks select nothing";
    }
}

// Pasted shapes follow the mouse until a click drops them (one undo step with the paste), or until
// the document is replaced.
TEST(TemporaryTools, APasteFollowsTheMouseUntilAClickOrANewDocument)
{
    for (const bool newDocument : {false, true}) {
        ModeFixture f;
        TEditor& e = f.editor;
        f.hover({30, 30});
        ASSERT_TRUE(e.commands.execute("actCopyToClipboard"));
        ASSERT_TRUE(e.commands.execute("actPasteFromClipboard"));
        const int steps = e.FUndo.undoCount();
        ASSERT_NE(&e.inputTool(), &e.tool());
        f.hover({50, 60});
        const THW_Path* pasted = e.PathList()[2];
        EXPECT_NEAR(pasted->boundary().center().x, 50, 0.01);
        if (newDocument) {
            e.documentReplaced();
            EXPECT_FALSE(e.renderFlags.tools.FIsShapeDragging);
        } else {
            f.click({50, 60});
            EXPECT_NEAR(e.PathList()[2]->boundary().center().y, 60, 0.01);
        }
        EXPECT_EQ(&e.inputTool(), &e.tool()) << newDocument;
        EXPECT_EQ(e.FUndo.undoCount(), steps) << "the drop amends the paste's step";
        f.hover({70, 70});
        EXPECT_NEAR(e.PathList()[2]->boundary().center().x, 50, 0.01) << "it follows no more";
    }
}

// A second paste while the first still follows the mouse drops the first where it is, crossings
// and all.
TEST(TemporaryTools, ASecondPasteDropsTheFirstWithItsCrossings)
{
    test::EditorFixture f;
    TEditor& e = f.editor;
    {
        TEdit edit(e);
        for (const auto& [a, b] : {std::pair(TPointF(0, 0), TPointF(20, 20)), std::pair(TPointF(0, 20), TPointF(20, 0))})
            edit.add(test::line(a, b))->FSelected = true;
    }
    ASSERT_EQ(e.FIntersections().Count(), 1);
    ASSERT_TRUE(e.commands.execute("actCopyToClipboard"));
    f.hover({50, 20});
    ASSERT_TRUE(e.commands.execute("actPasteFromClipboard"));
    f.hover({50, 50});
    ASSERT_TRUE(e.commands.execute("actPasteFromClipboard"));
    f.click({80, 50});
    EXPECT_EQ(e.PathList().Count(), 6);
    EXPECT_EQ(e.FIntersections().Count(), 3) << "each pair of lines crosses once";
}

// Over a drawing tool the mode has the click: the line is a mirror, not the start of a figure.
TEST(TemporaryTools, LineSymmetryTakesTheClickOverADrawingTool)
{
    ModeFixture f;
    TEditor& e = f.editor;
    e.chooseTool(TToolId::Line);
    f.circle->FSelected = true;
    ASSERT_TRUE(e.commands.execute("actLineSymmetry"));
    f.click({20, 10});
    EXPECT_TRUE(e.tool().clickedPoints().empty());
    EXPECT_FALSE(f.modeOn("actLineSymmetry"));
    ASSERT_EQ(e.PathList().Count(), 3);
    const TRectF mirrored = e.PathList()[2]->boundary();
    EXPECT_NEAR(mirrored.center().y, -10, 0.01);
    EXPECT_EQ(&e.inputTool(), &e.tool());
}

}  // namespace
}  // namespace hw
