#pragma once
// Base of the suites that work the real window with the mouse and keys: a project written as
// the program writes it, the window started on it as the program starts it, and the hand's
// moves and clicks on the canvas.

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "model/shape_list.h"
#include "stitching/project_file.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "tests/ui/widget_test.h"
#include "ui/frm_hide.h"

namespace hw::test {

class CanvasWindowTest : public WidgetTest {
protected:
    // The shapes written to `name` in the test's folder.
    std::filesystem::path writeProject(const TShapeList& doc, const char* name = "pattern.hwc")
    {
        const std::filesystem::path file = folder_ / name;
        if (const Status written = writeProjectFile(doc, {}, file); !written)
            throw std::runtime_error(written.error());
        return file;
    }

    // The window as the program starts it with `project`, shown and active.
    std::unique_ptr<TfrmHide> start(const std::filesystem::path& project, QSize size = {1400, 900})
    {
        const auto paths = resolveAppPaths((folder_ / "data").string());
        if (!paths)
            throw std::runtime_error(paths.error());
        TStartupArgs args;
        args.projectFile = project;
        args.systemLanguage = "en";
        auto window = std::make_unique<TfrmHide>(*paths, dialogs_, args);
        window->resize(size);
        window->show();
        QApplication::setActiveWindow(window.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QApplication::processEvents();
        pbox_ = findWidget<QWidget>(*window, "pbox");
        return window;
    }

    // The same at 4 pixels a millimetre with the origin 40 pixels in, so that a test can name
    // places on the canvas in millimetres.
    std::unique_ptr<TfrmHide> startZoomed(const std::filesystem::path& project)
    {
        auto window = start(project);
        window->editor().FView.FScale = {4, 4};
        window->editor().FView.FOffset = {40, 40};
        return window;
    }

    // The object name of the options page on show ("tabTop_Offset").
    static std::string shownPage(QWidget& window)
    {
        return findWidget<QTabWidget>(window, "pcTopTabs")->currentWidget()->objectName().toStdString();
    }

    // Where a world point lies on the canvas, to the nearest pixel.
    static QPoint pixelOf(const TEditor& editor, TPointF world)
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

    // A left click on the canvas, the mouse brought there first as a hand would.
    void click(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        hover(at);
        QTest::mouseClick(pbox_, Qt::LeftButton, keys, at);
    }

    TempFolder folder_;
    ScriptedDialogs dialogs_;
    QWidget* pbox_ = nullptr;
};

}  // namespace hw::test
