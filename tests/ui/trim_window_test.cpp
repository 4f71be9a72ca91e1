// The trim tool on the real window: chosen by its key or its button, a click on a crossed line
// cuts the piece under the mouse, and the Trimming tab's check box and boxes drive notch mode.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/shapes.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

using test::findWidget;

class TrimWindow : public test::CanvasWindowTest {
protected:
    // A line (20,20)-(80,20) crossed at x = 40 and x = 60, at 4 pixels a millimetre.
    std::unique_ptr<TfrmHide> start()
    {
        TShapeList doc;
        test::add(doc, test::line({20, 20}, {80, 20}, {.id = 1}));
        test::add(doc, test::line({40, 10}, {40, 30}, {.id = 2}));
        test::add(doc, test::line({60, 10}, {60, 30}, {.id = 3}));
        return startZoomed(writeProject(doc));
    }

    // The ends of the lines other than the two crossing ones.
    static std::vector<std::pair<TPointF, TPointF>> pieces(const TEditor& editor)
    {
        std::vector<std::pair<TPointF, TPointF>> out;
        for (const auto& s : editor.PathList())
            if (s->FID != 2 && s->FID != 3)
                out.emplace_back(s->FStartPt, s->FEndPt);
        return out;
    }
};

TEST_F(TrimWindow, TheKeyOrTheButtonChoosesTheToolAndAClickCutsTheCrossedLine)
{
    struct Case {
        const char* how;
        bool byKey;
    };
    for (const Case c : {Case{"the ! key", true}, Case{"the tool button", false}}) {
        SCOPED_TRACE(c.how);
        auto window = start();
        TEditor& editor = window->editor();
        if (c.byKey) {
            pbox_->setFocus();
            QTest::keyClick(pbox_, '!', Qt::ShiftModifier);
        } else {
            QTest::mouseClick(findWidget<QToolButton>(*window, "sbTrimming"), Qt::LeftButton);
        }
        ASSERT_EQ(editor.activeToolButton(), "sbTrimming");
        EXPECT_EQ(shownPage(*window), "tabTop_Trimming");

        click(pixelOf(editor, {50, 20}));
        const auto left = pieces(editor);
        ASSERT_EQ(left.size(), 2u);
        EXPECT_NEAR(left[0].first.x, 20, 0.01);
        EXPECT_NEAR(left[0].second.x, 40, 0.01);
        EXPECT_NEAR(left[1].first.x, 80, 0.01);
        EXPECT_NEAR(left[1].second.x, 60, 0.01);

        // Ctrl+Z brings the whole line back.
        pbox_->setFocus();
        QTest::keyClick(pbox_, 'Z', Qt::ControlModifier);
        ASSERT_EQ(pieces(editor).size(), 1u);
        EXPECT_NEAR(pieces(editor)[0].second.x, 80, 0.01);
    }
}

TEST_F(TrimWindow, TheNotchCheckBoxTurnsClicksIntoNotchesOfTheDepthTyped)
{
    auto window = start();
    TEditor& editor = window->editor();
    QTest::mouseClick(findWidget<QToolButton>(*window, "sbTrimming"), Qt::LeftButton);
    auto* notch = findWidget<QCheckBox>(*window, "chkTrim_NotchMode");
    EXPECT_TRUE(notch->isVisible());
    EXPECT_EQ(notch->text().toStdString(), "Notching Mode");
    EXPECT_FALSE(notch->isChecked());

    auto* depth = findWidget<QLineEdit>(*window, "nbNotchDepth");
    depth->setFocus();
    depth->selectAll();
    QTest::keyClicks(depth, "3");
    QTest::keyClick(depth, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(editor.controls.number("nbNotchDepth"), 3);
    EXPECT_EQ(findWidget<QLineEdit>(*window, "nbNotchAngle")->text().toStdString(), "45");

    QTest::mouseClick(notch, Qt::LeftButton);
    EXPECT_TRUE(editor.renderFlags.tools.FIsNotchMode);
    click(pixelOf(editor, {30, 20}));
    ASSERT_EQ(editor.tool().clickedPoints().size(), 1u);
    // While the point waits, the preview follows the mouse without changing the drawing.
    hover(pixelOf(editor, {30, 28}));
    pbox_->repaint();
    EXPECT_EQ(editor.PathList().Count(), 3);
    click(pixelOf(editor, {30, 30}));
    ASSERT_EQ(editor.PathList().Count(), 5);
    for (int i = 3; i < 5; ++i) {
        const THW_Path& arm = *editor.PathList()[i];
        EXPECT_NEAR(arm.FStartPt.x, 30, 0.01);
        EXPECT_NEAR(arm.FStartPt.y, 23, 0.01) << "the tip lies the depth typed below the edge";
        EXPECT_NEAR(arm.FEndPt.y, 20, 0.01) << "each arm stops at the edge";
    }

    // Choosing the tool again leaves notch mode and unchecks the box.
    QTest::mouseClick(findWidget<QToolButton>(*window, "sbSelect"), Qt::LeftButton);
    QTest::mouseClick(findWidget<QToolButton>(*window, "sbTrimming"), Qt::LeftButton);
    EXPECT_FALSE(notch->isChecked());
    EXPECT_FALSE(editor.renderFlags.tools.FIsNotchMode);
}

}  // namespace
}  // namespace hw
