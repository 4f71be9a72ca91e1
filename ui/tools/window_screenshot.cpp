// Takes a picture of the main window as a new user first sees it: a fresh data folder, the
// English demo open, 1600 x 1000 pixels. For the README; scripts/screenshot runs it.
//
//   hw_window_screenshot OUT.png

#include <cstdio>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFontDatabase>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "common/dialogs.h"
#include "ui/app_identity.h"
#include "ui/frm_hide.h"

namespace {

void runEventsFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitForExposure(const QWidget& window)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        if (window.windowHandle() && window.windowHandle()->isExposed())
            return true;
        runEventsFor(20);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    hw::setApplicationIdentity();
    QTemporaryDir data;
    if (!data.isValid()) {
        std::fprintf(stderr, "hw_window_screenshot: no temporary folder\n");
        return 1;
    }
    const auto paths = hw::resolveAppPaths(data.path().toStdString());
    if (!paths) {
        std::fprintf(stderr, "hw_window_screenshot: %s\n", paths.error().c_str());
        return 1;
    }
    hw::TStartupArgs args;
    args.systemLanguage = "en";
    for (const QString& family : QFontDatabase::families())
        args.fontFamilies.push_back(family.toStdString());

    // The release notes of a first start would cover the window; nobody is there to close them.
    hw::TSilentDialogs dialogs;
    int result = 0;
    {
        hw::TfrmHide window(*paths, dialogs, args);
        if (!window.startupStatus()) {
            std::fprintf(stderr, "hw_window_screenshot: %s\n", window.startupStatus().error().c_str());
            return 1;
        }
        window.resize(1600, 1000);
        window.show();
        if (!waitForExposure(window))
            std::fprintf(stderr, "hw_window_screenshot: the window was not exposed; taking it anyway\n");
        // The window fits the demo to its canvas as shown, as on any first start.
        runEventsFor(500);
        const QImage picture = window.grab().toImage();
        if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
            std::fprintf(stderr, "hw_window_screenshot: cannot write %s\n", argv[1]);
            result = 1;
        }
    }
    return result;
}
