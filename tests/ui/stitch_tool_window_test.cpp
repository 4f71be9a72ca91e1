// The stitch tool on the real window: chosen with its key, the stitch page and the iron tree
// used with the mouse, and a closed rectangle pricked with one click.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/project_file.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/shapes.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

class StitchToolWindow : public test::CanvasWindowTest {
protected:
    // The window on a 100 x 60 rectangle of four lines from (20, 15), at 4 pixels a millimetre.
    std::unique_ptr<TfrmHide> start()
    {
        TShapeList doc;
        test::addRectangle(doc, {20, 15}, {100, 60});
        return startZoomed(writeProject(doc));
    }
};

TEST_F(StitchToolWindow, KeyPShowsTheStitchPageAndAClickPricksTheRectangleWithTheTreesIron)
{
    auto window = start();
    TEditor& editor = window->editor();
    // The irons show with the stitch tool only.
    auto* irons = test::findWidget<QTabWidget>(*window, "pcSideBar");
    EXPECT_TRUE(irons->isHidden());
    QTest::keyClick(pbox_, 'p');
    ASSERT_EQ(editor.activeToolButton(), "sbStitch");
    EXPECT_FALSE(irons->isHidden());
    EXPECT_EQ(shownPage(*window),
              "tabTop_Pricking");

    // The page as it starts: Auto Pitch chosen, so the fixed-pitch box waits.
    EXPECT_TRUE(test::findWidget<QCheckBox>(*window, "chkReduceOneBlade")->isChecked());
    EXPECT_FALSE(test::findWidget<QCheckBox>(*window, "chkInverted")->isChecked());
    EXPECT_TRUE(test::findWidget<QRadioButton>(*window, "rbAutoPitchAdjust")->isChecked());
    auto* fixedPitch = test::findWidget<QLineEdit>(*window, "nbFixedPitchLen");
    EXPECT_FALSE(fixedPitch->isEnabled());
    QTest::mouseClick(test::findWidget<QRadioButton>(*window, "rbFixedPitch"), Qt::LeftButton);
    EXPECT_TRUE(editor.controls.checked("rbFixedPitch"));
    EXPECT_TRUE(fixedPitch->isEnabled());
    EXPECT_FALSE(test::findWidget<QLineEdit>(*window, "nbNumOfStitchingHoles")->isEnabled());
    QTest::mouseClick(test::findWidget<QRadioButton>(*window, "rbAutoPitchAdjust"), Qt::LeftButton);
    EXPECT_FALSE(fixedPitch->isEnabled());

    // The 3 mm French iron's five blades, chosen in the tree: its item opens with the first
    // child chosen, then the third child.
    auto* tree = test::findWidget<QTreeWidget>(*window, "tvPrickingIrons");
    const auto clickItem = [tree](QTreeWidgetItem* item) {
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
        QApplication::processEvents();
    };
    QTreeWidgetItem* french = tree->topLevelItem(4);
    ASSERT_EQ(french->text(0).toStdString(), "French 3mm");
    clickItem(french);
    ASSERT_TRUE(french->isExpanded());
    ASSERT_EQ(french->child(2)->text(0).toStdString(), "French 3mm(5)");
    clickItem(french->child(2));
    EXPECT_EQ(tree->currentItem(), french->child(2));
    EXPECT_EQ(editor.FSelectedNumOfBlades, 5);
    EXPECT_EQ(editor.controls.text("tvPrickingIrons"), "French 3mm(5)");
    EXPECT_EQ(fixedPitch->text().toStdString(), "3");

    // A click on the top line, away from the corners: holes all round, 3 mm apart.
    click(pixelOf(editor, {70, 15}));
    int holes = 0;
    for (const auto& s : editor.PathList()) {
        if (s->FShapeType != TShapeKind::Hole)
            continue;
        ++holes;
        EXPECT_EQ(s->FStitchType, "F");
    }
    EXPECT_NEAR(holes, 320 / 3, 1);
    EXPECT_EQ(editor.activeToolButton(), "sbSelect");
    const std::string count = test::findWidget<QLabel>(*window, "lblNumOfStitches")->text().toStdString();
    EXPECT_EQ(count, "# of Pricked Holes:" + std::to_string(holes) + "  ");
}

}  // namespace
}  // namespace hw
