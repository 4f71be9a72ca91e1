// The offset and bevel tools and "Extend or trim two lines to their intersection" on the real window:
// the tools chosen by their keys show their tabs, the distance and radius typed into their boxes,
// shapes picked and the result made with the mouse.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>
#include <string>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/point_checks.h"
#include "tests/support/shapes.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

using test::findWidget;

// How close (mm) the shapes made must come to the expected points.
constexpr float kWithin = 0.05f;

class OffsetBevelWindow : public test::CanvasWindowTest {
protected:
    // The window on `doc` at 4 pixels a millimetre.
    std::unique_ptr<TfrmHide> start(const TShapeList& doc) { return startZoomed(writeProject(doc)); }

    QPoint at(TfrmHide& window, TPointF world) const { return pixelOf(window.editor(), world); }
};

TEST_F(OffsetBevelWindow, OKeyClicksOnShapesAndAClickOnEmptyCanvasMakeTheOffsets)
{
    TShapeList doc;
    test::add(doc, test::line({20, 20}, {80, 20}, {.id = 1}));
    test::add(doc, test::circle({50, 70}, 20, {.id = 2}));
    auto window = start(doc);
    TEditor& editor = window->editor();

    QTest::keyClick(pbox_, Qt::Key_O);
    EXPECT_EQ(editor.activeToolButton(), "sbOffset");
    EXPECT_EQ(shownPage(*window), "tabTop_Offset");
    EXPECT_EQ(findWidget<QLineEdit>(*window, "nbOffsetDist")->text().toStdString(), "3");
    // Up steps by a tenth; then the width typed.
    QTest::keyClick(findWidget<QLineEdit>(*window, "nbOffsetDist"), Qt::Key_Up);
    EXPECT_NEAR(editor.controls.number("nbOffsetDist"), 3.1, 1e-9);
    test::typeInto(*window, "nbOffsetDist", "5");
    EXPECT_DOUBLE_EQ(editor.controls.number("nbOffsetDist"), 5);

    pbox_->setFocus();
    click(at(*window, {50, 20}));
    click(at(*window, {60, 70}));
    EXPECT_EQ(editor.selectedShapes().size(), 2u);
    // Above the line and outside the circle.
    click(at(*window, {50, 10}));
    ASSERT_EQ(editor.PathList().Count(), 4);
    const THW_Path& line = *editor.PathList()[2];
    test::expectNear(line.FStartPt, {20, 15}, kWithin, "copy start");
    test::expectNear(line.FEndPt, {80, 15}, kWithin, "copy end");
    EXPECT_NEAR(editor.PathList()[3]->FWidth, 30, 0.05);
    EXPECT_FALSE(editor.anySelected());

    QTest::keyClick(pbox_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.PathList().Count(), 2);
}

TEST_F(OffsetBevelWindow, XKeyAndTwoClickedLinesRoundTheCornerWithTheTypedRadius)
{
    TShapeList doc;
    test::add(doc, test::line({20, 20}, {80, 20}, {.id = 1}));
    test::add(doc, test::line({80, 20}, {80, 80}, {.id = 2}));
    auto window = start(doc);
    TEditor& editor = window->editor();

    QTest::keyClick(pbox_, Qt::Key_X);
    EXPECT_EQ(editor.activeToolButton(), "sbMentori");
    EXPECT_EQ(shownPage(*window), "tabTop_Mentori");
    EXPECT_EQ(findWidget<QLineEdit>(*window, "nbR")->text().toStdString(), "5");
    test::typeInto(*window, "nbR", "9.5");
    // Up steps by half a millimetre.
    QTest::keyClick(findWidget<QLineEdit>(*window, "nbR"), Qt::Key_Up);
    EXPECT_DOUBLE_EQ(editor.controls.number("nbR"), 10);

    pbox_->setFocus();
    click(at(*window, {40, 20}));
    click(at(*window, {80, 50}));
    ASSERT_EQ(editor.PathList().Count(), 3);
    const THW_Path& arc = *editor.PathList()[2];
    EXPECT_EQ(arc.FShapeType, TShapeKind::Arc);
    test::expectNear(arc.FCenter, {70, 30}, kWithin, "arc centre");
    EXPECT_NEAR(arc.FWidth, 10, 0.01);
    test::expectNear(editor.PathList()[0]->FEndPt, {70, 20}, kWithin, "first line end");
    test::expectNear(editor.PathList()[1]->FStartPt, {80, 30}, kWithin, "second line start");
}

TEST_F(OffsetBevelWindow, ZKeyMakesTwoSelectedLinesMeet)
{
    TShapeList doc;
    test::add(doc, test::line({20, 20}, {60, 20}, {.id = 1}));
    test::add(doc, test::line({80, 40}, {80, 80}, {.id = 2}));
    auto window = start(doc);
    TEditor& editor = window->editor();

    click(at(*window, {40, 20}));
    click(at(*window, {80, 60}), Qt::ShiftModifier);
    QTest::keyClick(pbox_, Qt::Key_Z);
    test::expectNear(editor.PathList()[0]->FEndPt, {80, 20}, kWithin, "first line end");
    test::expectNear(editor.PathList()[1]->FStartPt, {80, 20}, kWithin, "second line start");
}

} // namespace
} // namespace hw
