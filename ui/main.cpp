#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "ui/main_window.h"

#include <QApplication>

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
        std::fprintf(stderr, "hidewright: this mode is not available yet\n");
        return 1;
    case hw::CommandLine::Mode::Window:
        break;
    }
    QApplication app(argc, argv);
    hw::MainWindow window;
    window.show();
    return app.exec();
}
