// Takes a picture of the main window as a new user first sees it: a fresh data folder, the
// demo open, 1600 x 1000 pixels. For the README; scripts/screenshot runs it.
// With --drawing-tools the picture shows the rectangle tool at work instead: its button pressed
// with its hint, its options on show and the rectangle following the mouse after the first click.
// With --options it shows the options window as the Tools menu opens it. --language ID starts
// in that language (as a system set to it would), English otherwise.
//
//   hw_window_screenshot [--language ID] [--drawing-tools | --options] OUT.png

#include <cstdio>
#include <filesystem>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "canvas/editor.h"
#include "canvas/view.h"
#include "common/dialogs.h"
#include "ui/app_identity.h"
#include "platform/qt/qt_text_layout.h"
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

void sendMouse(QWidget& widget, QEvent::Type type, QPointF at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, widget.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// The rectangle tool chosen with its button, its first corner clicked in the free space under
// the demo and the mouse moved on: the preview and its readouts follow it.
bool startRectangle(hw::TfrmHide& window)
{
    auto* button = window.findChild<QAbstractButton*>(QStringLiteral("sbRect"));
    auto* pbox = window.findChild<QWidget*>(QStringLiteral("pbox"));
    if (!button || !pbox)
        return false;
    button->click();
    const auto at = [&window](float x, float y) {
        const hw::TPointF p = hw::worldToScreen(window.editor().FView, hw::TPointF(x, y));
        return QPointF(p.x, p.y);
    };
    const QPointF first = at(40, 110);
    sendMouse(*pbox, QEvent::MouseMove, first, Qt::NoButton);
    sendMouse(*pbox, QEvent::MouseButtonPress, first, Qt::LeftButton);
    sendMouse(*pbox, QEvent::MouseButtonRelease, first, Qt::LeftButton);
    for (int i = 1; i <= 10; ++i)
        sendMouse(*pbox, QEvent::MouseMove, at(40 + 9.0f * i, 110 + 3.8f * i), Qt::NoButton);
    if (window.editor().tool().clickedPoints().size() != 1)
        return false;
    // The hint shows as when the mouse rests on the button.
    QToolTip::showText(button->mapToGlobal(QPoint(button->width() + 2, button->height() / 2)), button->toolTip(),
                       button, {}, 60000);
    return true;
}

// The window as on the screen, the hint's own window included; the window alone where the
// platform cannot read the screen.
QImage screenPicture(QWidget& window)
{
    if (QScreen* screen = window.screen()) {
        const QRect frame = window.frameGeometry();
        const QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        if (!shot.isNull())
            return shot.toImage();
    }
    return window.grab().toImage();
}

// The options window, opened by its command, taken once it shows and closed again.
QImage optionsPicture(hw::TfrmHide& window)
{
    QImage picture;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&picture] {
        if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog->isVisible()) {
            runEventsFor(300);
            picture = dialog->grab().toImage();
            dialog->close();
        }
    });
    poll.start(50);
    window.editor().commands.execute("actOpenOptions");
    return picture;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string language = "en";
    bool drawingTools = false;
    bool options = false;
    int i = 1;
    for (; i + 1 < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--language" && i + 2 < argc)
            language = argv[++i];
        else if (a == "--drawing-tools")
            drawingTools = true;
        else if (a == "--options")
            options = true;
        else
            break;
    }
    if (i != argc - 1 || (drawingTools && options)) {
        std::fprintf(stderr, "usage: %s [--language ID] [--drawing-tools | --options] OUT.png\n", argv[0]);
        return 2;
    }
    const char* out = argv[argc - 1];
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
    args.systemLanguage = language;
    args.fontFamilies = hw::QtTextLayout().fontFamilies();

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
        if (drawingTools) {
            if (!startRectangle(window)) {
                std::fprintf(stderr, "hw_window_screenshot: the rectangle tool did not start\n");
                return 1;
            }
            runEventsFor(300);
        }
        const QImage picture = drawingTools ? screenPicture(window)
                               : options    ? optionsPicture(window)
                                            : window.grab().toImage();
        if (picture.isNull()) {
            std::fprintf(stderr, "hw_window_screenshot: nothing to take\n");
            return 1;
        }
        if (!picture.save(QString::fromLocal8Bit(out), "PNG")) {
            std::fprintf(stderr, "hw_window_screenshot: cannot write %s\n", out);
            result = 1;
        }
    }
    return result;
}
