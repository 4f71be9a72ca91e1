// The transform and clipboard commands on the real window: copy in one window and paste in
// another, the size window and "Move or Copy" answered through their boxes, the rotation and
// delete keys, the middle click, and straightening a line from the canvas's context menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "canvas/editor.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "tests/support/shapes.h"
#include "tests/ui/canvas_window_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

using test::findWidget;

class TransformWindow : public test::CanvasWindowTest {
protected:
    // The window on `doc` at 4 pixels a millimetre.
    std::unique_ptr<TfrmHide> start(const TShapeList& doc, const char* name = "pattern.hwc")
    {
        return startZoomed(writeProject(doc, name));
    }

    static THW_Path& shape(TfrmHide& window, int index) { return *window.editor().PathList()[index]; }

    static void expectNear(TPointF actual, TPointF expected, float within = 0.01f)
    {
        EXPECT_NEAR(actual.x, expected.x, within);
        EXPECT_NEAR(actual.y, expected.y, within);
    }
};

// Each window keeps its own copy buffer: the shapes reach the second window only through the
// system clipboard.
TEST_F(TransformWindow, ALineCopiedInOneWindowPastesInAnotherAndFollowsTheMouseUntilAClick)
{
    TShapeList first;
    test::add(first, test::line({20, 20}, {80, 50}, {.id = 1}));
    test::add(first, test::circle({150, 60}, 30, {.id = 2}));
    TShapeList second;
    test::add(second, test::circle({40, 100}, 20, {.id = 1}));

    auto source = start(first, "source.hwc");
    TEditor& from = source->editor();
    click(pixelOf(from, {50, 35}));
    ASSERT_TRUE(shape(*source, 0).FSelected);
    ASSERT_FALSE(shape(*source, 1).FSelected);
    QTest::keyClick(pbox_, Qt::Key_C, Qt::ControlModifier);

    auto target = start(second, "target.hwc");
    TEditor& to = target->editor();
    hover(pixelOf(to, {150, 60}));
    QTest::keyClick(pbox_, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(to.PathList().Count(), 2);
    THW_Path& pasted = shape(*target, 1);
    EXPECT_EQ(pasted.FShapeType, TShapeKind::Line);
    EXPECT_TRUE(pasted.FSelected);
    EXPECT_NE(pasted.FID, 1);
    // Same length and direction, centred under the mouse.
    expectNear(pasted.FEndPt - pasted.FStartPt, {60, 30});
    expectNear((pasted.FStartPt + pasted.FEndPt) * 0.5f, {150, 60}, 0.5f);

    // It follows the mouse (snapping to the grid on the way) and stays where a click drops it.
    hover(pixelOf(to, {180, 90}));
    expectNear((pasted.FStartPt + pasted.FEndPt) * 0.5f, {180, 90}, 2);
    const TPointF dropped = pasted.FStartPt;
    click(pixelOf(to, {180, 90}));
    hover(pixelOf(to, {100, 40}));
    expectNear(pasted.FStartPt, dropped);
    expectNear(pasted.FEndPt - pasted.FStartPt, {60, 30});
    EXPECT_EQ(to.PathList().Count(), 2);
    EXPECT_EQ(from.PathList().Count(), 2);
    expectNear(shape(*source, 0).FStartPt, {20, 20});
}

TEST_F(TransformWindow, EnterOnASelectedLineOpensTheSizeWindowWhoseBoxSetsTheLength)
{
    TShapeList doc;
    test::add(doc, test::line({20, 30}, {120, 30}));
    auto window = start(doc);
    click(pixelOf(window->editor(), {70, 30}));
    ASSERT_TRUE(shape(*window, 0).FSelected);

    std::string opened;
    test::whenModalShows([&opened](QWidget& modal) {
        opened = modal.objectName().toStdString();
        // A single box: Enter takes the value and closes the window with OK.
        test::typeInto(modal, "nbLineLength", "75");
        return true;
    });
    QTest::keyClick(pbox_, Qt::Key_Return);
    EXPECT_EQ(opened, "frmShapeSize_LineLength");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The end point moves; the start stays.
    const THW_Path& line = shape(*window, 0);
    EXPECT_NEAR(distanceBetween(line.FStartPt, line.FEndPt), 75, 0.01);
    expectNear(line.FStartPt, {20, 30});
    expectNear(line.FEndPt, {95, 30});
}

TEST_F(TransformWindow, MoveOrCopyPutsACopyAtTheDistanceAndAngleTyped)
{
    // A 100 x 60 piece; its top edge copied 20 mm down, as a fold line.
    TShapeList doc;
    test::addRectangle(doc, {20, 20}, {100, 60});
    auto window = start(doc);
    click(pixelOf(window->editor(), {70, 20}));
    ASSERT_TRUE(shape(*window, 0).FSelected);

    std::string offset;
    test::whenModalShows([&](QWidget& modal) {
        if (modal.objectName() != QStringLiteral("frmMoveOrCopy"))
            return false;
        test::typeInto(modal, "nbDistance", "20");
        test::typeInto(modal, "nbAngle", "90");
        // On the box itself: the row is wider than the check box's caption.
        auto* copy = findWidget<QCheckBox>(modal, "chkCopy");
        QStyleOptionButton box;
        box.initFrom(copy);
        QTest::mouseClick(copy, Qt::LeftButton, {},
                          copy->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, copy).center());
        offset = findWidget<QLabel>(modal, "lblOffset")->text().toStdString();
        // The picture of the window for the documentation, when asked for.
        if (const char* picture = std::getenv("HW_MOVE_OR_COPY_PICTURE")) {
            QPixmap shot = window->grab();
            const QPixmap dialog = modal.grab();
            QPainter painter(&shot);
            painter.drawPixmap(QRect(QPoint(), dialog.size()).translated(shot.rect().center() - dialog.rect().center()),
                               dialog);
            painter.end();
            shot.save(QString::fromUtf8(picture));
        }
        QTest::mouseClick(findWidget<QPushButton>(modal, "btnOK"), Qt::LeftButton);
        return true;
    });
    QTest::keyClick(pbox_, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(offset, "dx = 0.00 mm, dy = 20.00 mm");

    ASSERT_EQ(window->editor().PathList().Count(), 5);
    const THW_Path& original = shape(*window, 0);
    const THW_Path& copy = shape(*window, 4);
    expectNear(original.FStartPt, {20, 20});
    expectNear(original.FEndPt, {120, 20});
    EXPECT_FALSE(original.FSelected);
    EXPECT_EQ(copy.FShapeType, TShapeKind::Line);
    expectNear(copy.FStartPt, {20, 40});
    expectNear(copy.FEndPt, {120, 40});
    EXPECT_TRUE(copy.FSelected);
}

TEST_F(TransformWindow, BracketTurnsByADegreeUndoTakesOneStepAndDeleteKeysAndMiddleClickRemove)
{
    TShapeList doc;
    test::add(doc, test::line({20, 30}, {120, 30}, {.id = 1}));
    test::add(doc, test::line({20, 60}, {120, 60}, {.id = 2}));
    test::add(doc, test::circle({70, 100}, 20, {.id = 3}));
    auto window = start(doc);
    TEditor& editor = window->editor();
    click(pixelOf(editor, {70, 30}));
    ASSERT_TRUE(shape(*window, 0).FSelected);

    QTest::keyClick(pbox_, ']');
    QTest::keyClick(pbox_, ']');
    QTest::keyClick(pbox_, Qt::Key_Z, Qt::ControlModifier);
    // One degree clockwise on the screen (y down) about the middle.
    const float rad = static_cast<float>(std::numbers::pi / 180);
    const TPointF half{50 * std::cos(rad), 50 * std::sin(rad)};
    const THW_Path& line = shape(*window, 0);
    expectNear(line.FStartPt, TPointF{70, 30} - half);
    expectNear(line.FEndPt, TPointF{70, 30} + half);

    struct Removal {
        const char* how;
        TPointF on;
        std::function<void(QPoint)> act;
    };
    const Removal removals[] = {
        {"Delete", {70, 30}, [this](QPoint) { QTest::keyClick(pbox_, Qt::Key_Delete); }},
        {"Backspace", {70, 60}, [this](QPoint) { QTest::keyClick(pbox_, Qt::Key_Backspace); }},
        {"middle click", {60, 100}, [this](QPoint at) { QTest::mouseClick(pbox_, Qt::MiddleButton, {}, at); }},
    };
    int left = 3;
    for (const Removal& r : removals) {
        SCOPED_TRACE(r.how);
        const QPoint at = pixelOf(editor, r.on);
        click(at);
        ASSERT_EQ(editor.selectedShapes().size(), 1u);
        const int gone = editor.selectedShapes().front()->FID;
        r.act(at);
        EXPECT_EQ(editor.PathList().Count(), --left);
        EXPECT_EQ(editor.findShapeById(gone), nullptr);
    }
}

TEST_F(TransformWindow, ContextMenuOfASlantedLineMakesItHorizontalAboutItsMiddle)
{
    TShapeList doc;
    test::add(doc, test::line({20, 20}, {80, 50}));
    auto window = start(doc);
    const QPoint middle = pixelOf(window->editor(), {50, 35});
    click(middle);
    ASSERT_TRUE(shape(*window, 0).FSelected);

    QTest::mouseClick(pbox_, Qt::RightButton, {}, middle);
    auto* menu = findWidget<QMenu>(*window, "pmForSelectedItems");
    ASSERT_TRUE(menu->isVisible());
    auto* rotateScale = findWidget<QMenu>(*menu, "miRotateScale");
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(rotateScale->menuAction()).center());
    // The submenu opens after the style's delay.
    ASSERT_TRUE(QTest::qWaitFor([rotateScale] { return rotateScale->isVisible(); }));
    QAction* horizontal = nullptr;
    for (QAction* action : rotateScale->actions())
        if (action->objectName() == QStringLiteral("actMakeSelectedLineHorizontal"))
            horizontal = action;
    ASSERT_NE(horizontal, nullptr);
    ASSERT_TRUE(horizontal->isEnabled());
    QTest::mouseClick(rotateScale, Qt::LeftButton, {}, rotateScale->actionGeometry(horizontal).center());
    EXPECT_FALSE(menu->isVisible());

    const THW_Path& line = shape(*window, 0);
    const float half = std::sqrt(60.0f * 60 + 30 * 30) / 2;
    expectNear(line.FStartPt, {50 - half, 35});
    expectNear(line.FEndPt, {50 + half, 35});
}

}  // namespace
}  // namespace hw
