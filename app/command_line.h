#pragma once
// The program's command line, parsed without any toolkit so that tests and the headless
// modes share it with the window.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace hw {

struct CommandLine {
    enum class Mode { Window, Help, Version, Export, Script };
    Mode mode = Mode::Window;
    std::string projectFile;  // the window's file to open, or the project to export
    std::string exportFile;   // --export OUT
    std::string scriptFile;   // --script FILE
    std::string dataDir;      // --data-dir DIR
    // Further --options of --export with their values ("" for plain flags), checked by the exporter.
    std::vector<std::pair<std::string, std::string>> exportOptions;
};

struct CommandLineResult {
    std::optional<CommandLine> commandLine;
    std::string error;  // set when parsing failed
};

bool exportOptionTakesValue(const std::string& option);
CommandLineResult parseCommandLine(const std::vector<std::string>& args);

std::string usageLine();
std::string helpText();
std::string versionText();

}  // namespace hw
