/*
 * Sets up the main window frame, titled with program name and version, and keeps the folder paths.
 */
#include "ui/main_window.h"

#include <utility>

#include "common/version.h"

namespace hw {

MainWindow::MainWindow(TAppPaths paths) : paths_(std::move(paths))
{
    setWindowTitle(QStringLiteral("%1 %2").arg(QString::fromUtf8(kProgramName), QString::fromUtf8(kProgramVersion)));
    resize(1200, 800);
}

}  // namespace hw
