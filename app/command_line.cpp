#include "app/command_line.h"

#include "common/version.h"

namespace hw {

std::string usageLine()
{
    return "usage: hidewright [--data-dir DIR] [PROJECT.hwc] | --export OUT PROJECT.hwc | "
           "--script FILE | --help | --version";
}

std::string versionText()
{
    return std::string(kProgramName) + " " + kProgramVersion;
}

std::string helpText()
{
    return versionText() + " - leather pattern drafting at true scale\n\n" + usageLine() +
           "\n\n"
           "  hidewright [--data-dir DIR] [PROJECT.hwc]\n"
           "      Open the window, with PROJECT.hwc if given.\n"
           "  hidewright --export OUT [options] PROJECT.hwc\n"
           "      Load PROJECT.hwc without a window and write OUT; the format follows OUT's extension.\n"
           "  hidewright --script FILE [--data-dir DIR]\n"
           "      Run editor commands from FILE without a window, one command a line.\n"
           "  --data-dir DIR   use DIR instead of the per-user application-data folder\n"
           "  --help           show this text\n"
           "  --version        print the program name and version\n";
}

bool exportOptionTakesValue(const std::string& option)
{
    return option == "--dpi" || option == "--background" || option == "--dot-diameter";
}

CommandLineResult parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    auto fail = [](std::string msg) { return CommandLineResult{std::nullopt, std::move(msg)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            cl.mode = CommandLine::Mode::Help;
            return {cl, {}};
        }
        if (a == "--version") {
            cl.mode = CommandLine::Mode::Version;
            return {cl, {}};
        }
        if (a == "--data-dir") {
            if (!value(cl.dataDir))
                return fail("--data-dir needs a folder");
        } else if (a == "--export") {
            if (!value(cl.exportFile))
                return fail("--export needs an output file");
            cl.mode = CommandLine::Mode::Export;
        } else if (a == "--script") {
            if (!value(cl.scriptFile))
                return fail("--script needs a file");
            cl.mode = CommandLine::Mode::Script;
        } else if (a.size() > 1 && a[0] == '-') {
            if (cl.mode != CommandLine::Mode::Export)
                return fail("unknown option " + a);
            // The exporter checks names and values; here we only need to know which take one.
            std::string v;
            if (exportOptionTakesValue(a) && !value(v))
                return fail(a + " needs a value");
            cl.exportOptions.emplace_back(a, v);
        } else {
            if (!cl.projectFile.empty())
                return fail("more than one project file given");
            cl.projectFile = a;
        }
    }
    if (cl.mode == CommandLine::Mode::Export && cl.projectFile.empty())
        return fail("--export needs a project file");
    if (cl.mode == CommandLine::Mode::Script && !cl.projectFile.empty())
        return fail("--script takes no project file");
    return {cl, {}};
}

}  // namespace hw
