#include <cstdio>
#include <string>
#include <vector>

#include "app/app_paths.h"
#include "app/command_line.h"
#include "app/headless_session.h"
#include "platform/qt/png_export.h"
#include "platform/qt/qt_text_layout.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QGuiApplication>

namespace {

void printLine(FILE* stream, const std::string& line)
{
    std::fputs(line.c_str(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

// --export and --script: no window, and no display needed; fonts still come from the system.
int runHeadless(int argc, char** argv, const hw::CommandLine& cl)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    hw::QtTextLayout textLayout;
    hw::QtImageWriter imageWriter;
    const hw::THeadlessPlatform platform{&textLayout, &imageWriter};
    const auto toStdout = [](const std::string& line) { printLine(stdout, line); };
    const auto toStderr = [](const std::string& line) { printLine(stderr, "hidewright: " + line); };
    const hw::Status status = cl.mode == hw::CommandLine::Mode::Export
                                  ? hw::runExportCommand(cl, platform, toStderr)
                                  : hw::runScriptCommand(cl, platform, toStdout, toStderr);
    if (!status) {
        printLine(stderr, "hidewright: error: " + status.error());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const hw::CommandLineResult parsed = hw::parseCommandLine(args);
    if (!parsed.commandLine) {
        std::fprintf(stderr, "hidewright: %s\n%s\n", parsed.error.c_str(), hw::usageLine().c_str());
        return 2;
    }
    const hw::CommandLine& cl = *parsed.commandLine;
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
    const hw::Status folders = paths ? hw::createAppFolders(*paths) : hw::Status{hw::Failure{paths.error()}};
    if (!folders) {
        printLine(stderr, "hidewright: error: " + folders.error());
        return 1;
    }
    QApplication app(argc, argv);
    hw::MainWindow window(*paths);
    window.show();
    return app.exec();
}
