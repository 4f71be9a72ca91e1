/*
 * Tests for parseCommandLine and helpText. A table of argument lists is checked against the mode
 * and file fields each one should produce. Export options must keep their order, with an empty
 * value for bare flags. Malformed lists must yield no commandLine. The help text is searched for
 * each documented option and script command, and for every export format and option that a
 * headless script session registers when built with stub writers.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/headless_export.h"
#include "app/headless_session.h"
#include "app/print_pages.h"
#include "tests/support/script_session.h"

namespace hw {
namespace {

TEST(CommandLine, ModesAndFiles)
{
    // Expected values for one argument list; an empty string means the field is expected to stay
    // empty.
    struct Case {
        std::vector<std::string> args;
        CommandLine::Mode mode;
        std::string project, exportFile, script, dataDir;
    };
    const Case cases[] = {
        {{}, CommandLine::Mode::Window, "", "", "", ""},
        {{"bag.hwc"}, CommandLine::Mode::Window, "bag.hwc", "", "", ""},
        {{"--data-dir", "/tmp/d", "bag.hwc"}, CommandLine::Mode::Window, "bag.hwc", "", "", "/tmp/d"},
        {{"--version"}, CommandLine::Mode::Version, "", "", "", ""},
        {{"--help"}, CommandLine::Mode::Help, "", "", "", ""},
        {{"--export", "out.png", "--dpi", "100", "bag.hwc"}, CommandLine::Mode::Export, "bag.hwc", "out.png", "", ""},
        {{"--script", "s.txt", "--data-dir", "d"}, CommandLine::Mode::Script, "", "", "s.txt", "d"},
    };
    // Every case here must parse; r.error is streamed into the failure message when one does not.
    for (const Case& c : cases) {
        const auto r = parseCommandLine(c.args);
        ASSERT_TRUE(r.commandLine) << r.error;
        EXPECT_EQ(r.commandLine->mode, c.mode);
        EXPECT_EQ(r.commandLine->projectFile, c.project);
        EXPECT_EQ(r.commandLine->exportFile, c.exportFile);
        EXPECT_EQ(r.commandLine->scriptFile, c.script);
        EXPECT_EQ(r.commandLine->dataDir, c.dataDir);
    }
}

TEST(CommandLine, ExportOptionsKeepTheirValues)
{
    const auto r = parseCommandLine({"--export", "o.png", "--dpi", "100", "--with-text", "p.hwc"});
    ASSERT_TRUE(r.commandLine);
    using Opt = std::pair<std::string, std::string>;
    // Options keep command-line order, and a flag with no value such as --with-text is stored with
    // an empty second element.
    EXPECT_EQ(r.commandLine->exportOptions, (std::vector<Opt>{{"--dpi", "100"}, {"--with-text", ""}}));
    EXPECT_EQ(r.commandLine->projectFile, "p.hwc");
}

TEST(CommandLine, Errors)
{
    // Lists the parser must reject, including a second project file, a script given with a project
    // file, and an option cut off before its value.
    const std::vector<std::vector<std::string>> bad = {
        {"--frobnicate"}, {"--data-dir"}, {"--export", "o.png"}, {"a.hwc", "b.hwc"}, {"--script"},
        {"--script", "s", "a.hwc"}, {"--export", "o.png", "--dpi"},
    };
    for (const auto& args : bad)
        EXPECT_FALSE(parseCommandLine(args).commandLine) << args.front();
}

TEST(CommandLine, HelpDocumentsEveryOptionAndScriptCommand)
{
    const std::string help = helpText();
    const char* const listed[] = {
        "--export OUT", "--script FILE", "--data-dir DIR", "--help", "--version", "XDG_DATA_HOME",
        "  new ", "  open FILE", "  save FILE", "  export FILE", "  tool NAME", "  mouse down|move|up X Y",
        "  click X Y", "  dblclick X Y", "  wheel N", "  key NAME", "  set CONTROL VALUE", "  action NAME",
        "  answer yes|no|cancel|TEXT", "  status ", "  wait SECONDS", "  # ",
        // Where the names `action` takes are found.
        "docs/commands.md",
    };
    for (const char* text : listed)
        EXPECT_NE(help.find(text), std::string::npos) << text;

    // Every format --export writes and every option each one takes, as the session registers
    // them (the platform's writers are not called).
    struct : TImageWriter {
        // Stub that reports success and draws nothing; it only lets the session register the PNG
        // format.
        Status writePng(const std::filesystem::path&, int, int, double, const TImagePainter&) override { return {}; }
    } png;
    struct : TPdfPrinterFactory {
        std::unique_ptr<TSheetPrinter> pdfFile(const std::filesystem::path&) override { return nullptr; }
    } pdf;
    // Only the export writers are supplied; the first platform member is null.
    test::ScriptSession script{THeadlessPlatform{nullptr, &png, &pdf}};
    const TExportFormats& formats = script.session().exportFormats();
    ASSERT_FALSE(formats.extensions().empty());
    for (const std::string& extension : formats.extensions()) {
        // Format names are indented eight spaces and options six, each followed by a space so a
        // shorter name cannot match the start of a longer one.
        EXPECT_NE(help.find("        " + extension + " "), std::string::npos) << extension;
        for (const std::string& option : formats.find(extension)->options) {
            const std::string shown = "      " + option + " ";
            EXPECT_NE(help.find(shown), std::string::npos) << extension << " " << option;
            // A value is named on the same line.
            if (exportOptionTakesValue(option)) {
                const size_t at = help.find(shown);
                // A missing option yields ' ' and fails here too; otherwise the character after
                // "option " must be a value name, as the N in "      --dpi N".
                EXPECT_NE(at == std::string::npos ? ' ' : help[at + shown.size()], ' ') << option;
            }
        }
    }
}

}  // namespace
}  // namespace hw
