/*
 * Entry point: parses the command line and then prints help or version text, runs export or script
 * work without a window, or starts the editor window. Headless runs use an offscreen
 * QGuiApplication and hand Qt-backed text layout, image and PDF services to the app layer, sending
 * its lines to stdout and stderr. The window path first resolves and creates the per-user folders.
 * It then builds TfrmHide with the system language and the font families, and ties the Qt dialogs
 * to that window for parenting and translation.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_paths.h"
#include "app/app_session.h"
#include "app/command_line.h"
#include "app/headless_session.h"
#include "canvas/editor.h"
#include "platform/qt/png_export.h"
#include "platform/qt/qt_pdf_printer.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text_layout.h"
#include "ui/app_identity.h"
#include "ui/frm_hide.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>

namespace {

void printLine(FILE* stream, const std::string& line)
{
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
    // Flushing makes each line appear at once, even when the stream goes to a pipe or file.
    std::fflush(stream);
}

// --export and --script: no window, and no display needed; fonts still come from the system.
int runHeadless(int argc, char** argv, const hw::CommandLine& cl)
{
    // Must be set before the application object exists, because the platform plugin is chosen
    // then; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    hw::QtTextLayout textLayout;
    hw::QtImageWriter imageWriter;
    hw::QtPdfPrinterFactory pdf;
    // The platform holds pointers to these locals, which live until the command below returns.
    const hw::THeadlessPlatform platform{&textLayout, &imageWriter, &pdf};
    const auto toStdout = [](const std::string& line) { printLine(stdout, line); };
    // Diagnostics carry the program prefix, while script output on stdout stays bare for piping.
    const auto toStderr = [](const std::string& line) { printLine(stderr, "hidewright: " + line); };
    const hw::Status status = cl.mode == hw::CommandLine::Mode::Export
                                  ? hw::runExportCommand(cl, platform, toStderr)
                                  : hw::runScriptCommand(cl, platform, toStdout, toStderr);
    if (!status) {
        printLine(stderr, "hidewright: error: " + status.error());
        // Exit 1 for a failed command and 0 for success; main returns 2 for bad arguments.
        return 1;
    }
    return 0;
}

// The system's preferred language as the translation table names languages: the two-letter code,
// and "zh-cn" or "pt-br" style for Chinese and Portuguese, whose table ids carry the region
// (Brazilian Portuguese is "pb" there; the session maps it).
std::string systemLanguageId()
{
    const QLocale locale = QLocale::system();
    const QString name = locale.name();  // "de_DE", "zh_CN", "pt_BR"
    // Keeps the part before the underscore, e.g. "de_DE" gives "de".
    const QString language = name.section(QLatin1Char('_'), 0, 0).toLower();
    if (language == QLatin1String("zh") || language == QLatin1String("pt")) {
        const QString region = name.section(QLatin1Char('_'), 1, 1).toLower();
        // A locale with no region, such as a bare "zh", falls through to the language code alone;
        // "pt_BR" gives "pt-br".
        if (!region.isEmpty())
            return (language + QLatin1Char('-') + region).toStdString();
    }
    return language.toStdString();
}

int runWindow(int argc, char** argv, const hw::CommandLine& cl, const hw::TAppPaths& paths)
{
    QApplication app(argc, argv);
    hw::setApplicationIdentity();

    hw::TStartupArgs args;
    if (!cl.projectFile.empty())
        args.projectFile = std::filesystem::path(cl.projectFile);
    args.systemLanguage = systemLanguageId();
    // A temporary QtTextLayout lists the fonts after the QApplication above exists.
    args.fontFamilies = hw::QtTextLayout().fontFamilies();

    hw::QtDialogs dialogs;
    hw::TfrmHide window(paths, dialogs, args);
    // A startup failure is reported, and the program exits 1 before any window shows.
    if (!window.startupStatus()) {
        printLine(stderr, "hidewright: error: " + window.startupStatus().error());
        return 1;
    }
    // Wired only once the window exists, so later dialogs sit over it and translate through its
    // editor. The lambda holds the window by reference, which stays valid while app.exec runs in
    // this scope.
    dialogs.setParentWidget(&window);
    dialogs.setTranslate([&window](std::string_view key) { return window.editor().translate(key); });
    window.show();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const hw::CommandLineResult parsed = hw::parseCommandLine(args);
    if (!parsed.commandLine) {
        // Bad arguments print the error, then the usage line, and exit 2.
        std::fprintf(stderr, "hidewright: %s\n%s\n", parsed.error.c_str(), hw::usageLine().c_str());
        return 2;
    }
    const hw::CommandLine& cl = *parsed.commandLine;
    // Help and Version print and return without creating any Qt application.
    switch (cl.mode) {
    case hw::CommandLine::Mode::Help:
        std::fputs(hw::helpText().c_str(), stdout);
        return 0;
    case hw::CommandLine::Mode::Version:
        std::printf("%s\n", hw::versionText().c_str());
        return 0;
    case hw::CommandLine::Mode::Export:
    case hw::CommandLine::Mode::Script:
        return runHeadless(argc, argv, cl);
    case hw::CommandLine::Mode::Window:
        break;
    }
    // Folders that cannot be made stop the start, before any window shows.
    const auto paths = hw::resolveAppPaths(cl.dataDir);
    // A failure to resolve the paths becomes a failed Status, so both failures share the one error
    // report below.
    const hw::Status folders = paths ? hw::createAppFolders(*paths) : hw::Status{hw::Failure{paths.error()}};
    if (!folders) {
        printLine(stderr, "hidewright: error: " + folders.error());
        return 1;
    }
    return runWindow(argc, argv, cl, *paths);
}
