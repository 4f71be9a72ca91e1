// Importing an SVG drawing from the real window as a user does: File, "Import SVG File", the
// file, the question whether to break it up, the width; then the selected outlines in view and
// Ctrl+Z taking the whole import back.

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <fstream>
#include <memory>

#include "canvas/editor.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

using test::findWidget;

class SvgImportWindow : public test::CanvasWindowTest {
protected:
    // Chooses File > Import SVG File with the mouse.
    void chooseImportFromFileMenu(TfrmHide& window)
    {
        auto* bar = window.menuBar();
        auto* file = findWidget<QMenu>(window, "miFile");
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
        ASSERT_TRUE(QTest::qWaitFor([file] { return file->isVisible(); }));
        QAction* import = nullptr;
        for (QAction* action : file->actions())
            if (action->objectName() == QStringLiteral("actImportSVG"))
                import = action;
        ASSERT_NE(import, nullptr);
        ASSERT_TRUE(import->isEnabled());
        QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(import).center());
    }
};

TEST_F(SvgImportWindow, MenuImportsTheDrawingAtTheWidthAskedSelectedAndCtrlZTakesItBack)
{
    // A 40 x 20 rectangle and a diagonal, 200 user units to 100 mm: 20 mm wide as drawn.
    const std::filesystem::path svg = folder_ / "piece.svg";
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="100mm" viewBox="0 0 200 100">
  <rect x="0" y="0" width="40" height="20"/><line x1="0" y1="0" x2="40" y2="20"/></svg>)";

    TShapeList empty;
    auto window = start(writeProject(empty));
    TEditor& editor = window->editor();

    dialogs_.answerOpenFile(svg.string());
    dialogs_.answerYesNo(TDialogResult::Yes);
    dialogs_.answerInput("60");
    chooseImportFromFileMenu(*window);

    const auto inputs = dialogs_.shown();
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.back().kind, test::ScriptedDialogs::Kind::Input);
    EXPECT_EQ(inputs.back().preset, "20");  // the width as drawn, in millimetres

    // Four edges and the diagonal, all selected, three times as large as drawn.
    const TShapeList& shapes = editor.PathList();
    ASSERT_EQ(shapes.Count(), 5);
    float left = 1e9f, right = -1e9f;
    for (int i = 0; i < shapes.Count(); ++i) {
        EXPECT_EQ(shapes[i]->FShapeType, TShapeKind::Line);
        EXPECT_TRUE(shapes[i]->FSelected);
        left = std::min({left, shapes[i]->FStartPt.x, shapes[i]->FEndPt.x});
        right = std::max({right, shapes[i]->FStartPt.x, shapes[i]->FEndPt.x});
    }
    EXPECT_NEAR(right - left, 60, 0.001);
    // View All brought the import into the canvas.
    const QPoint corner = pixelOf(editor, {left, shapes[0]->FStartPt.y});
    EXPECT_TRUE(pbox_->rect().contains(corner));

    QTest::keyClick(pbox_, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.PathList().Count(), 0);
}

}  // namespace
}  // namespace hw
