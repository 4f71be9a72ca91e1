// The select tool's gestures made with the mouse and keys on the real window: what the hand does
// must reach the editor as it does from scripts, and what is saved must be what was dropped.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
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
#include "tests/ui/widget_test.h"
#include "ui/frm_hide.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

class CanvasGestures : public test::WidgetTest {
protected:
    // The window as the program starts it with `project`, shown and active.
    std::unique_ptr<TfrmHide> start(const fs::path& project)
    {
        const auto paths = resolveAppPaths((folder_ / "data").string());
        if (!paths)
            throw std::runtime_error(paths.error());
        TStartupArgs args;
        args.projectFile = project;
        args.systemLanguage = "en";
        auto window = std::make_unique<TfrmHide>(*paths, dialogs_, args);
        window->resize(1200, 800);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
        pbox_ = test::findWidget<QWidget>(*window, "pbox");
        return window;
    }

    // A project of the given shapes, written as the program writes it.
    fs::path writeProject(const char* name, std::vector<std::unique_ptr<THW_Path>> shapes)
    {
        TShapeList doc;
        for (auto& s : shapes)
            test::add(doc, std::move(s));
        const fs::path file = folder_ / name;
        const Status written = writeProjectFile(doc, {}, file);
        if (!written)
            throw std::runtime_error(written.error());
        return file;
    }

    // Where a world point lies on the canvas, to the nearest pixel.
    QPoint pixelOf(const TEditor& editor, TPointF world) const
    {
        const TPointF p = worldToScreen(editor.FView, world);
        return {static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    }

    // The mouse moves over the canvas with no button held. QTest moves the cursor instead,
    // which the offscreen platform does not report.
    void hover(QPoint at)
    {
        QMouseEvent move(QEvent::MouseMove, at, pbox_->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(pbox_, &move);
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

    void click(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        hover(at);
        QTest::mouseClick(pbox_, Qt::LeftButton, keys, at);
    }

    std::string label(QWidget& window, const char* name)
    {
        return test::findWidget<QLabel>(window, name)->text().toStdString();
    }

    test::TempFolder folder_;
    test::ScriptedDialogs dialogs_;
    QWidget* pbox_ = nullptr;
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
    EXPECT_EQ(label(*window, "lblRange").rfind("Range=(10.00, 10.00)-(50.00, 10.00)", 0), 0u) << label(*window, "lblRange");

    // Pressed a pixel or two beside the end, dropped a pixel or two beside the other line's start.
    drag(pixelOf(editor, aEnd) + QPoint(1, -1), pixelOf(editor, bStart) + QPoint(2, 1));
    EXPECT_EQ(a.FEndPt, bStart);
    EXPECT_EQ(a.FStartPt, aStart);
    // The readout follows the dropped line.
    EXPECT_EQ(label(*window, "lblRange").rfind("Range=(10.00, 10.00)-(60.00, 30.00)", 0), 0u) << label(*window, "lblRange");

    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(editor.PathList().FIsChanged);
    const Result<TProjectContent> saved = readProject(test::fileContent(file), {});
    ASSERT_TRUE(saved) << saved.error();
    ASSERT_EQ(saved->shapes.size(), 2u);
    EXPECT_EQ(shapeWithId(*saved, 1).FEndPt, shapeWithId(*saved, 2).FStartPt);
    EXPECT_EQ(shapeWithId(*saved, 1).FStartPt, aStart);
    EXPECT_EQ(shapeWithId(*saved, 2).FEndPt, bEnd);
}

}  // namespace
}  // namespace hw
