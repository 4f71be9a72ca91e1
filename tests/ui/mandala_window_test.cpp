// Mandala mode on the real window: Q turns it on and shows its tab on the side bar in place of
// the irons, the tab's boxes and buttons drive it, the drawing tools make their sets by mouse,
// and the tools the mode switches off are greyed until Q turns it off again.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <set>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

using test::findWidget;

class MandalaWindow : public test::CanvasWindowTest {};

TEST_F(MandalaWindow, QShowsTheTabWhoseBoxesAndButtonsDriveTheSetsDrawnByMouse)
{
    auto window = startZoomed(writeProject(TShapeList{}));
    TEditor& editor = window->editor();
    auto* sideBar = findWidget<QTabWidget>(*window, "pcSideBar");
    pbox_->setFocus();
    QTest::keyClick(pbox_, Qt::Key_Q);
    ASSERT_TRUE(editor.renderFlags.tools.FIsMandalaMode);
    EXPECT_EQ(editor.activeToolButton(), "sbMandala");
    ASSERT_TRUE(sideBar->isVisible());
    EXPECT_EQ(sideBar->currentWidget()->objectName(), "tabTop_Mandara");
    EXPECT_FALSE(sideBar->isTabVisible(sideBar->indexOf(findWidget<QWidget>(*window, "TabPrickingIrons"))));
    for (const char* tool : {"sbText", "sbStitch", "sbMentori", "sbCenterLine", "sbDistMarkLine", "sbDimensionLine"})
        EXPECT_FALSE(findWidget<QToolButton>(*window, tool)->isEnabled()) << tool;
    EXPECT_TRUE(findWidget<QToolButton>(*window, "sbLine")->isEnabled());

    test::typeInto(*window, "nbMandala_NumSections", "4");
    EXPECT_EQ(editor.controls.number("nbMandala_NumSections"), 4);
    // The centre goes where the next click is, then a line is drawn in the first wedge.
    QTest::mouseClick(findWidget<QPushButton>(*window, "btnSetNewMandalaCenter"), Qt::LeftButton);
    click(pixelOf(editor, {100, 100}));
    EXPECT_EQ(editor.renderFlags.tools.mandala.FLastMandalaCenter, TPointF(100, 100));
    EXPECT_EQ(editor.PathList().Count(), 0) << "the click only placed the centre";
    pbox_->setFocus();
    QTest::keyClick(pbox_, Qt::Key_L);
    click(pixelOf(editor, {120, 102}));
    click(pixelOf(editor, {140, 105}));
    ASSERT_EQ(editor.PathList().Count(), 4);
    std::set<int> sections;
    for (const auto& s : editor.PathList()) {
        EXPECT_EQ(s->FMandalaID, editor.PathList()[0]->FMandalaID);
        EXPECT_EQ(s->FMandalaCenter, TPointF(100, 100));
        sections.insert(s->FMandalaSectionID);
    }
    EXPECT_EQ(sections.size(), 4u);

    // Q again: the mode is off, the tools come back and the side bar goes.
    pbox_->setFocus();
    QTest::keyClick(pbox_, Qt::Key_Q);
    EXPECT_FALSE(editor.renderFlags.tools.FIsMandalaMode);
    EXPECT_EQ(editor.activeToolButton(), "sbSelect");
    EXPECT_FALSE(sideBar->isVisible());
    EXPECT_TRUE(findWidget<QToolButton>(*window, "sbText")->isEnabled());
    // The stitch tool brings the irons back.
    QTest::mouseClick(findWidget<QToolButton>(*window, "sbStitch"), Qt::LeftButton);
    EXPECT_TRUE(sideBar->isVisible());
    EXPECT_EQ(sideBar->currentWidget()->objectName(), "TabPrickingIrons");
}

}  // namespace
}  // namespace hw
