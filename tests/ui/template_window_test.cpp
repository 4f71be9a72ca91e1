// Templates and the boundary on the real window: shapes picked with the mouse joined by F9 and
// taken apart by F8, and "Draw Boundary" chosen from the Tools menu with its margin answered.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <memory>

#include "canvas/editor.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "model/path_data.h"
#include "model/shape_list.h"
#include "tests/support/shapes.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

using test::findWidget;

// Fixture for the window tests below: start() opens the window on a project written from `doc`,
// and the tests use the base fixture's pbox_, click() and pixelOf() on it.
class TemplateWindow : public test::CanvasWindowTest {
protected:
    // The window on `doc` at 4 pixels a millimetre.
    std::unique_ptr<TfrmHide> start(const TShapeList& doc) { return startZoomed(writeProject(doc)); }

    // A click with Shift held, as a hand makes it: Shift down, click, Shift up.
    void shiftClick(QPoint at)
    {
        // Shift goes to pbox_ as key events around the click, so code that watches key presses
        // sees it held as well as the click's modifier flag; the release carries ShiftModifier as
        // a real release does.
        QTest::keyPress(pbox_, Qt::Key_Shift);
        click(at, Qt::ShiftModifier);
        QTest::keyRelease(pbox_, Qt::Key_Shift, Qt::ShiftModifier);
    }

    // Counts the editor's shapes of one kind; 0 when the path list is empty.
    static int countOf(const TEditor& e, TShapeKind kind)
    {
        int n = 0;
        for (const auto& s : e.PathList())
            n += s->FShapeType == kind ? 1 : 0;
        return n;
    }
};

TEST_F(TemplateWindow, LinesPickedWithTheMouseBecomeOneTemplateOnF9AndLinesAgainOnF8)
{
    TShapeList doc;
    test::add(doc, test::line({20, 20}, {80, 20}, {.id = 1}));
    test::add(doc, test::line({80, 20}, {80, 60}, {.id = 2}));
    test::add(doc, test::line({150, 20}, {200, 20}, {.id = 3}));
    auto window = start(doc);
    TEditor& e = window->editor();

    click(pixelOf(e, {50, 20}));
    shiftClick(pixelOf(e, {80, 40}));
    ASSERT_EQ(e.selectedShapes().size(), 2u);
    QTest::keyClick(pbox_, Qt::Key_F9);
    ASSERT_EQ(e.PathList().Count(), 2);
    const THW_Path& made = *e.PathList()[1];
    EXPECT_EQ(made.FShapeType, TShapeKind::Other);
    EXPECT_TRUE(made.FSelected);
    EXPECT_EQ(made.FData, *TPathData::Parse("M20,20 L80,20 L80,60 "));
    EXPECT_FALSE(e.PathList()[0]->FSelected);

    QTest::keyClick(pbox_, Qt::Key_F8);
    ASSERT_EQ(e.PathList().Count(), 3);
    EXPECT_EQ(countOf(e, TShapeKind::Line), 3);
    EXPECT_EQ(e.PathList()[1]->FStartPt, TPointF(20, 20));
    EXPECT_EQ(e.PathList()[2]->FEndPt, TPointF(80, 60));
    EXPECT_EQ(e.selectedShapes().size(), 2u);
}

TEST_F(TemplateWindow, KeyJMarksTheClickedCurveAndShiftJClearsEveryCurve)
{
    TShapeList doc;
    test::add(doc, test::bezier({20, 20}, {40, 0}, {60, 40}, {80, 20}, {.id = 1}));
    test::add(doc, test::bezier({20, 60}, {40, 40}, {60, 80}, {80, 60}, {.id = 2}));
    auto window = start(doc);
    TEditor& e = window->editor();

    // (50, 20) is curve 1 at t = 0.5: x = (20 + 3·40 + 3·60 + 80)/8 = 50 and y = (20 + 0 + 120 +
    // 20)/8 = 20.
    click(pixelOf(e, {50, 20}));
    // Typed as a keyboard types them: the character with its case.
    QTest::keyClick(pbox_, 'j');
    EXPECT_TRUE(e.PathList()[0]->FShowBezierOffsetSupport);
    EXPECT_FALSE(e.PathList()[1]->FShowBezierOffsetSupport);
    // Curve 2 is marked by hand so Shift+J is shown clearing a curve that was never clicked.
    e.PathList()[1]->FShowBezierOffsetSupport = true;
    QTest::keyClick(pbox_, 'J', Qt::ShiftModifier);
    EXPECT_FALSE(e.PathList()[0]->FShowBezierOffsetSupport);
    EXPECT_FALSE(e.PathList()[1]->FShowBezierOffsetSupport);
}

TEST_F(TemplateWindow, DrawBoundaryFromTheToolsMenuAsksForTheMarginAndFramesTheDrawing)
{
    TShapeList doc;
    test::add(doc, test::line({20, 20}, {80, 20}, {.id = 1}));
    test::add(doc, test::line({80, 20}, {80, 60}, {.id = 2}));
    auto window = start(doc);
    TEditor& e = window->editor();

    // Queued before the click because the margin dialog opens during the menu action.
    dialogs_.answerInput("2");
    auto* tools = findWidget<QMenu>(*window, "miTools");
    auto* boundary = window->findChild<QAction*>(QStringLiteral("actDrawBoundary"));
    ASSERT_TRUE(boundary);
    ASSERT_TRUE(tools->actions().contains(boundary));
    tools->popup(pbox_->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tools));
    QTest::mouseClick(tools, Qt::LeftButton, {}, tools->actionGeometry(boundary).center());
    // Lets the triggered action, its dialog and the new lines settle before the checks.
    QApplication::processEvents();

    ASSERT_TRUE(dialogs_.allAnswered());
    ASSERT_FALSE(dialogs_.shown().empty());
    const auto& asked = dialogs_.shown().back();
    EXPECT_EQ(asked.text, "Margin");
    EXPECT_EQ(asked.detail, "Please specify the margin length in mm:");
    EXPECT_EQ(asked.preset, "5");
    ASSERT_EQ(e.PathList().Count(), 6);
    // The first corner is repeated so corners[i + 1] closes the frame. A margin of 2 around the
    // drawing's (20, 20)-(80, 60) gives (18, 18)-(82, 62).
    const TPointF corners[] = {{18, 18}, {82, 18}, {82, 62}, {18, 62}, {18, 18}};
    for (int i = 0; i < 4; ++i) {
        const THW_Path& l = *e.PathList()[2 + i];
        EXPECT_EQ(l.FStartPt, corners[i]);
        EXPECT_EQ(l.FEndPt, corners[i + 1]);
        EXPECT_EQ(l.FPaletteIndex, kBoundaryPaletteIndex);
    }
    // One undo takes the whole frame away.
    QTest::keyClick(pbox_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(e.PathList().Count(), 2);
}

} // namespace
} // namespace hw
