// The select tool's gestures made with the mouse and keys on the real window: what the hand does
// must reach the editor as it does from scripts, and what is saved must be what was dropped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "model/geometry.h"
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

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    std::map<QObject*, int> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints[watched];
        return QObject::eventFilter(watched, e);
    }
};

class CanvasGestures : public test::CanvasWindowTest {
protected:
    std::unique_ptr<TfrmHide> start(const fs::path& project) { return CanvasWindowTest::start(project, {1200, 800}); }

    // A project of the given shapes, written as the program writes it.
    fs::path writeProject(const char* name, std::vector<std::unique_ptr<THW_Path>> shapes)
    {
        TShapeList doc;
        for (auto& s : shapes)
            test::add(doc, std::move(s));
        return CanvasWindowTest::writeProject(doc, name);
    }

    // A hand's drag: pressed at `from`, moved a few pixels at a time, released at `to`.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        hover(from);
        QTest::mousePress(pbox_, Qt::LeftButton, keys, from);
        const QPoint d = to - from;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(d.x(), d.y()) / 3.0)));
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(pbox_, from + d * i / steps);
        QTest::mouseRelease(pbox_, Qt::LeftButton, keys, to);
    }

    // As Qt delivers one: press, release, the double click in place of the second press, release.
    void doubleClick(QPoint at)
    {
        hover(at);
        QTest::mousePress(pbox_, Qt::LeftButton, {}, at);
        QTest::mouseRelease(pbox_, Qt::LeftButton, {}, at);
        QTest::mouseDClick(pbox_, Qt::LeftButton, {}, at);
        QTest::mouseRelease(pbox_, Qt::LeftButton, {}, at);
    }

    std::string label(QWidget& window, const char* name)
    {
        return test::findWidget<QLabel>(window, name)->text().toStdString();
    }
};

const THW_Path& shapeWithId(const TProjectContent& content, int id)
{
    for (const auto& s : content.shapes)
        if (s->FID == id)
            return *s;
    throw std::runtime_error("no shape with id " + std::to_string(id));
}

// A line's end dragged by hand onto another line's end, dropped a little beside it, is saved
// exactly on that end.
TEST_F(CanvasGestures, EndPointDroppedBesideAnotherEndIsSavedOnIt)
{
    const TPointF aStart(10, 10), aEnd(50, 10), bStart(60, 30), bEnd(100, 30);
    std::vector<std::unique_ptr<THW_Path>> shapes;
    shapes.push_back(test::line(aStart, aEnd, {.id = 1}));
    shapes.push_back(test::line(bStart, bEnd, {.id = 2}));
    const fs::path file = writeProject("lines.hwc", std::move(shapes));

    auto window = start(file);
    TEditor& editor = window->editor();
    ASSERT_EQ(editor.PathList().Count(), 2);
    ASSERT_GT(editor.FView.FScale.x, 4.0f);

    // The click selects the line, and the status area says which.
    click(pixelOf(editor, {30, 10}) + QPoint(0, 1));
    const THW_Path& a = *editor.PathList()[0];
    const THW_Path& b = *editor.PathList()[1];
    ASSERT_TRUE(a.FSelected);
    ASSERT_FALSE(b.FSelected);
    EXPECT_EQ(label(*window, "lblID"), "ID=1  ");
    EXPECT_EQ(label(*window, "lblLength"), "Length=40.00mm  ");
    EXPECT_EQ(label(*window, "lblRange").rfind("Range=(10.00, 10.00)-(50.00, 10.00)", 0), 0u)
        << label(*window, "lblRange");

    // Pressed a pixel or two beside the end, dropped a pixel or two beside the other line's start.
    drag(pixelOf(editor, aEnd) + QPoint(1, -1), pixelOf(editor, bStart) + QPoint(2, 1));
    EXPECT_EQ(a.FEndPt, bStart);
    EXPECT_EQ(a.FStartPt, aStart);
    // The readout follows the dropped line.
    EXPECT_EQ(label(*window, "lblRange").rfind("Range=(10.00, 10.00)-(60.00, 30.00)", 0), 0u)
        << label(*window, "lblRange");

    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editor.PathList().FIsChanged);
    const Result<TProjectContent> saved = readProject(test::fileContent(file), {});
    ASSERT_TRUE(saved) << saved.error();
    ASSERT_EQ(saved->shapes.size(), 2u);
    EXPECT_EQ(shapeWithId(*saved, 1).FEndPt, shapeWithId(*saved, 2).FStartPt);
    EXPECT_EQ(shapeWithId(*saved, 1).FStartPt, aStart);
    EXPECT_EQ(shapeWithId(*saved, 2).FEndPt, bEnd);
}

// A double click on a line selects the lines joined to it; on a control point of the selected
// curve it mirrors that control point in the joined curve's.
TEST_F(CanvasGestures, DoubleClicksSelectChainsAndMirrorControlPoints)
{
    const TPointF joint(45, 50), cp2(35, 38), neighbourCp1(50, 65);
    std::vector<std::unique_ptr<THW_Path>> shapes;
    shapes.push_back(test::line({10, 10}, {60, 30}, {.id = 1}));
    shapes.push_back(test::line({60, 30}, {100, 30}, {.id = 2}));
    shapes.push_back(test::bezier({10, 50}, {20, 38}, cp2, joint, {.id = 3}));
    shapes.push_back(test::bezier(joint, neighbourCp1, {70, 62}, {80, 50}, {.id = 4}));
    auto window = start(writeProject("joined.hwc", std::move(shapes)));
    TEditor& editor = window->editor();
    const auto shape = [&editor](int id) -> const THW_Path& {
        for (const auto& s : editor.PathList())
            if (s->FID == id)
                return *s;
        throw std::runtime_error("no shape " + std::to_string(id));
    };

    doubleClick(pixelOf(editor, {80, 30}) + QPoint(0, 1));
    EXPECT_TRUE(shape(1).FSelected && shape(2).FSelected);
    EXPECT_FALSE(shape(3).FSelected || shape(4).FSelected);
    EXPECT_NE(label(*window, "lblTotalLength").find("Total Length="), std::string::npos);

    const THW_Path& curve = shape(3);
    click(pixelOf(editor, bezierPointAt(curve.FStartPt, curve.FBezierCp1, curve.FBezierCp2, curve.FEndPt, 0.3)));
    ASSERT_TRUE(shape(3).FSelected);
    ASSERT_FALSE(shape(1).FSelected);
    doubleClick(pixelOf(editor, cp2) + QPoint(1, 1));
    EXPECT_EQ(shape(4).FBezierCp1, joint * 2 - cp2);
    EXPECT_TRUE(shape(3).FSelected);
}

// Moving the mouse repaints the rulers, whose markers follow it, and the canvas only when the
// picture changes: a snap marker appearing, moving or going, or a drag under way.
TEST_F(CanvasGestures, MouseMovesRepaintTheCanvasOnlyWhenThePictureChanges)
{
    std::vector<std::unique_ptr<THW_Path>> shapes;
    shapes.push_back(test::line({10, 10}, {50, 10}, {.id = 1}));
    shapes.push_back(test::line({60, 30}, {100, 30}, {.id = 2}));
    auto window = start(writeProject("lines.hwc", std::move(shapes)));
    TEditor& editor = window->editor();
    PaintCounter counter;
    QWidget* rulerX = test::findWidget<QWidget>(*window, "pbRulerX");
    for (QWidget* w : {pbox_, rulerX})
        w->installEventFilter(&counter);
    const QPoint end = pixelOf(editor, {50, 10});

    struct Step {
        const char* what;
        std::function<void()> act;
        bool canvasPainted;
    };
    const Step steps[] = {
        {"hover over empty canvas",
         [&] {
             for (int i = 0; i < 5; ++i)
                 hover(end + QPoint(60 + 3 * i, 80));
         },
         false},
        {"onto the line's end: the snap marker shows", [&] { hover(end + QPoint(2, -1)); }, true},
        {"about the end: the marker stays",
         [&] {
             hover(end + QPoint(-1, 2));
             hover(end + QPoint(1, 1));
         },
         false},
        {"away: the marker goes", [&] { hover(end + QPoint(40, 60)); }, true},
        {"about empty canvas again", [&] { hover(end + QPoint(44, 62)); }, false},
        {"a rectangle being drawn",
         [&] {
             QTest::mousePress(pbox_, Qt::LeftButton, {}, end + QPoint(44, 62));
             QTest::mouseMove(pbox_, end + QPoint(80, 90));
             QTest::mouseMove(pbox_, end + QPoint(90, 100));
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QApplication::processEvents();
        counter.paints.clear();
        step.act();
        QApplication::processEvents();
        EXPECT_EQ(counter.paints[pbox_] > 0, step.canvasPainted) << counter.paints[pbox_];
        EXPECT_GT(counter.paints[rulerX], 0);
    }
    QTest::mouseRelease(pbox_, Qt::LeftButton, {}, end + QPoint(90, 100));
}

}  // namespace
}  // namespace hw
