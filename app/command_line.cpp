/*
 * Builds the program's usage, version and help texts and turns the argument list into a
 * CommandLine. parseCommandLine walks the arguments once, left to right: --help and --version end
 * the walk at once, --export and --script set the mode and take the next argument, and a bare word
 * becomes the project file. Other dash options are kept only once the mode is Export, as name and
 * value pairs that the exporter checks later. exportOptionTakesValue tells the walk which of those
 * options take the next argument as their value. After the walk, export requires a project file
 * and script forbids one.
 */
#include "app/command_line.h"

#include "common/version.h"

namespace hw {

// Also embedded in helpText, so the short summary and the full help always show the same usage
// line.
std::string usageLine()
{
    return "usage: hidewright [--data-dir DIR] [PROJECT.hwc] | --export OUT [--dpi N] [--background white|black] "
           "PROJECT.hwc | --script FILE [--data-dir DIR] | --help | --version";
}

// The program name and version joined by one space; printed for --version and used as the first
// line of the help.
std::string versionText()
{
    return std::string(kProgramName) + " " + kProgramVersion;
}

// The export options listed here are split between those with a value and plain flags; the valued
// ones must stay in step with exportOptionTakesValue.
std::string helpText()
{
    return versionText() + " - leather pattern drafting at true scale\n\n" + usageLine() +
           "\n\n"
           "  hidewright [--data-dir DIR] [PROJECT.hwc]\n"
           "      Open the window, with PROJECT.hwc if given.\n"
           "  hidewright --export OUT [options] PROJECT.hwc\n"
           "      Load PROJECT.hwc without a window and write OUT; the format follows OUT's extension:\n"
           "        .hwc   the project again, in normalised form\n"
           "        .png   the whole drawing at 1:1 scale\n"
           "        .svg   the shapes at true size, one user unit a millimetre\n"
           "        .dxf   the shapes in millimetres, DXF R14 (or R12)\n"
           "        .pdf   the print pages at true scale, one sheet each, with the 100 mm scales\n"
           "      --dpi N                     .png: dots per inch, 1 to 10000 (default 300)\n"
           "      --background white|black    .png: background colour (default white)\n"
           "      --holes-as-dots             .svg, .dxf, .pdf: stitching holes as small circles\n"
           "      --dot-diameter MM           .svg, .dxf: their diameter, 0.01 to 3 (default 1)\n"
           "      --with-text                 .svg, .dxf: include texts and dimension lines\n"
           "      --with-templates            .svg, .dxf: include repository templates\n"
           "      --dxf-r12                   .dxf: DXF R12 instead of R14\n"
           "      --no-invert-y               .dxf with --dxf-r12: keep y pointing down\n"
           "      --paper A4|A3|Letter|Legal  .pdf: the paper (default A4, portrait)\n"
           "      --landscape                 .pdf: the paper turned\n"
           "      --margin MM                 .pdf: the margins all round (default 15)\n"
           "      --color                     .pdf: lines in their colours rather than black\n"
           "      --thickness X               .pdf: line thickness factor, 0.1 to 10 (default 1)\n"
           "      --tile COLUMNS              .pdf: the whole drawing as tiles, COLUMNS sheets across,\n"
           "                                  instead of the project's print pages\n"
           "      --overlap MM                .pdf with --tile: how far tiles overlap, 0 to 20 (default 10)\n"
           "      The print calibration of the options (default 100/100) applies.\n"
           "  hidewright --script FILE [--data-dir DIR]\n"
           "      Run editor commands from FILE without a window, one command a line (below).\n"
           "  --data-dir DIR   use DIR instead of the per-user application-data folder\n"
           "                   ($XDG_DATA_HOME/hidewright or ~/.local/share/hidewright)\n"
           "  --help           show this text\n"
           "  --version        print the program name and version\n"
           "\n"
           "Script commands (X, Y in millimetres of the drawing; relative files from the current folder):\n"
           "  new                          new project (a changed one is offered for saving first)\n"
           "  open FILE                    open a project\n"
           "  save FILE                    save the project as FILE\n"
           "  export FILE                  write the drawing; the format follows FILE's extension\n"
           "  tool NAME                    press a tool button, e.g. tool sbSelect\n"
           "  mouse down|move|up X Y [M]   a mouse event; M: shift ctrl alt, right or middle button\n"
           "  click X Y [M]                move there, press and release\n"
           "  dblclick X Y [M]             move there and double-click\n"
           "  wheel N [shift] [ctrl] [alt] turn the wheel N notches at the last mouse position\n"
           "  key NAME [shift] [ctrl] [alt]  press and release a key: A, F9, Del, Esc, Enter, Ctrl+Z ...\n"
           "  set CONTROL VALUE            set a number box (VALUE may be arithmetic), check box or\n"
           "                               radio button (1/0, on/off, true/false), combo box item or\n"
           "                               text box; or a control of the window the next command\n"
           "                               opens, e.g. set memoFontList Arial\\nDejaVu Sans (\\n\n"
           "                               separates lines, \\\\ is a backslash); a window's control\n"
           "                               that shares its name with the editor's is named with\n"
           "                               its form: set frmShapeSize.nbLineLength 50\n"
           "  action NAME                  run a command of the window by its name, e.g. action actUndo\n"
           "  answer yes|no|cancel|TEXT    the reply to the next dialog; a dialog with none is\n"
           "                               cancelled and its text printed; a window takes ok or\n"
           "                               cancel, and with neither queued is closed with OK\n"
           "  status                       print the status line\n"
           "  wait SECONDS                 let the editor's timers run (autosave)\n"
           "  # text                       a comment\n"
           "A script is checked as a whole before it runs; an error names the file and line and\n"
           "the exit status is 1. A command that is disabled in the state reached is an error too.\n"
           "\n"
           "Every command NAME, with its caption, its menu and its shortcut, is listed in\n"
           "docs/commands.md in the source.\n";
}

// An option missing from this list is recorded as a flag with an empty value, and its value word
// is then read as the project file. For example, with "--export o.png --dpi 600 p.hwc", dropping
// --dpi here would make "600" the project file and "p.hwc" fail as a second one.
bool exportOptionTakesValue(const std::string& option)
{
    return option == "--dpi" || option == "--background" || option == "--dot-diameter" || option == "--paper" ||
           option == "--margin" || option == "--thickness" || option == "--tile" || option == "--overlap";
}

// Either the parsed line with an empty error, or no line and a message; the caller never gets
// both.
CommandLineResult parseCommandLine(const std::vector<std::string>& args)
{
    CommandLine cl;
    auto fail = [](std::string msg) { return CommandLineResult{std::nullopt, std::move(msg)}; };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the following argument by advancing i, so the loop skips it. At the end of the
        // list it returns false and leaves out unchanged.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        // Help and version win over anything after them, even invalid arguments, but an error met
        // earlier still fails: "--bogus --help" reports the unknown option, because --bogus is
        // checked first.
        if (a == "--help" || a == "-h") {
            cl.mode = CommandLine::Mode::Help;
            return {cl, {}};
        }
        if (a == "--version") {
            cl.mode = CommandLine::Mode::Version;
            return {cl, {}};
        }
        // Accepted in every mode; a repeated --data-dir keeps the last folder.
        if (a == "--data-dir") {
            if (!value(cl.dataDir))
                return fail("--data-dir needs a folder");
        } else if (a == "--export") {
            if (!value(cl.exportFile))
                return fail("--export needs an output file");
            // The later of --export and --script decides the mode, while the file of the other
            // stays recorded.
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
            // The value is taken whatever it looks like, even if it starts with a dash.
            if (exportOptionTakesValue(a) && !value(v))
                return fail(a + " needs a value");
            // Order and duplicates are kept as given, so the exporter decides how repeated options
            // combine.
            cl.exportOptions.emplace_back(a, v);
        } else {
            // A second bare word is an error, whichever mode is set.
            if (!cl.projectFile.empty())
                return fail("more than one project file given");
            cl.projectFile = a;
        }
    }
    // Checked only after the walk, because the project file may come before or after --export.
    if (cl.mode == CommandLine::Mode::Export && cl.projectFile.empty())
        return fail("--export needs a project file");
    // A script opens its projects with its own open command.
    if (cl.mode == CommandLine::Mode::Script && !cl.projectFile.empty())
        return fail("--script takes no project file");
    // Window mode arrives here with or without a project file.
    return {cl, {}};
}

}  // namespace hw
