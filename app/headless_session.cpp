/*
 * Builds the session the command line runs: a TAppSession whose dialogs are answered by
 * TScriptDialogs, whose window hooks take what the command or script set, and whose export formats
 * depend on what the platform supplies. The constructor does all the wiring, and every hook it
 * installs captures `this` or a pointer to dialogs_, so they are valid only while the session
 * lives. runExportCommand parses and checks the options before the project loads, then exports.
 * runScriptCommand creates the data folders, loads user data and hands the project commands to a
 * TEditorScript through a TScriptHost.
 */
#include "app/headless_session.h"

#include <string>
#include <utility>

#include "app/app_session.h"
#include "app/command_line.h"
#include "app/dialog_commands.h"
#include "app/editor_script.h"
#include "app/print_command.h"
#include "app/print_pages.h"
#include "app/script_dialogs.h"
#include "app/shape_export_formats.h"
#include "canvas/editor.h"

namespace hw {

namespace {

// A window a script fills: the values set for its controls (by name, or as "form.name"), then
// the answer that closes it.
template <class Form>
std::function<bool(Form&)> scriptWindow(TScriptDialogs& dialogs, std::string title, std::string formName = {})
{
    // The control names are declared once, when the hook is built, so the dialogs know them before
    // the script runs and before any command opens the window.
    dialogs.declareWindowControls(Form::controlNames(), formName);
    // `dialogs` is captured by reference, so it must outlive the returned hook; here it is
    // dialogs_, held for the whole session. Each call feeds the script's values into `form`
    // through setControl, and the runWindow answer becomes the hook's result.
    return [&dialogs, title = std::move(title), formName = std::move(formName)](Form& form) {
        return dialogs.runWindow(
            title, Form::controlNames(),
            [&form](const std::string& name, const std::string& value) { return form.setControl(name, value); },
            formName);
    };
}

}  // namespace

// Members are initialised in declaration order, not list order: output_ is set before dialogs_ is
// built from it, and session_ comes last because it takes *dialogs_ and progress_.
THeadlessSession::THeadlessSession(TAppPaths paths, THeadlessPlatform platform, Output output, Output progress)
    : platform_(platform), output_(std::move(output)), progress_(std::move(progress)),
      dialogs_(std::make_unique<TScriptDialogs>(output_)),
      session_(std::make_unique<TAppSession>(std::move(paths), *dialogs_, platform_.textLayout, progress_))
{
    // The format lambdas capture `this` and read platform_ and session_ only when an export runs,
    // so registering them this early is harmless.
    registerFormats();
    // A script cannot look at a browser: the page it would open is printed.
    session_->onOpenUrl = [this](const std::string& url) {
        // Returning true tells openPage the page counts as opened, so no "not opened" message
        // follows, even when output_ is empty and nothing is printed.
        if (output_)
            output_("open " + url);
        return true;
    };
    // The windows the commands open are taken as they open: a script's action applies what they
    // start with (the toolbox, for instance, rebuilds the selected holes; an export writes). The
    // font list takes what the script set in it, and an "ok" or "cancel" answer.
    TDialogHooks hooks;
    // These four windows take no script input: answering true (or Ok) lets the command go on with
    // the form's starting values.
    hooks.showOptions = [](OptionsDialog&) { return true; };
    hooks.showPaletteEditor = [](PaletteEditor&) { return TPaletteEditorResult::Ok; };
    hooks.showPrickingIronToolbox = [](TfrmChangeStitchingHoleType&) { return true; };
    hooks.showSvgExportOptions = [](TfrmSVGExportOptions&) { return true; };
    hooks.showFontList = scriptWindow<TfrmFontList>(*dialogs_, "Font List");
    hooks.showLengthAdjust = scriptWindow<TfrmLengthAdjustDialog>(*dialogs_, "Stretch Compensation");
    // The size window's boxes share their names with the tools' boxes: scripts name them with
    // the form, "frmShapeSize.nbLineLength".
    hooks.showShapeSize = scriptWindow<TfrmShapeSize>(*dialogs_, "Size", "frmShapeSize");
    hooks.showMoveOrCopy = scriptWindow<TfrmMoveOrCopy>(*dialogs_, "Move or Copy", "frmMoveOrCopy");
    installDialogCommands(*session_, std::move(hooks));

    // Printing from a script: the printer dialog is answered with the PDF file to print to.
    TPrintHooks print;
    // noPrinter is set only when the platform has no PDF factory; a cancelled save dialog returns
    // null with noPrinter still false, so actPrint ends without a message.
    print.choosePrinter = [this](bool& noPrinter) -> std::unique_ptr<TSheetPrinter> {
        if (!platform_.pdf) {
            noPrinter = true;
            return nullptr;
        }
        const auto file = dialogs_->saveFile("Print to File", "PDF|*.pdf", "print.pdf");
        return file ? platform_.pdf->pdfFile(*file) : nullptr;
    };
    // The page setup and preview hooks take the setup or layout rather than a Form, so they are
    // built by hand instead of with scriptWindow; `d` is a plain pointer, valid while dialogs_
    // lives.
    dialogs_->declareWindowControls(pageSetupControlNames(), "frmPageSetup");
    print.pageSetup = [d = dialogs_.get()](TPageSetup& setup) {
        return d->runWindow(
            "Page Setup", pageSetupControlNames(),
            [&setup](const std::string& name, const std::string& value) { return setPageSetupControl(setup, name, value); },
            "frmPageSetup");
    };
    dialogs_->declareWindowControls(previewControlNames(), "frmPreview");
    // The preview's page-setup-again callback is not used: a script answers the preview only
    // through its controls.
    print.preview = [d = dialogs_.get()](TPrintLayout& layout, TPrintOptions& options, const std::function<bool()>&) {
        return d->runWindow(
            "Print Preview", previewControlNames(),
            [&](const std::string& name, const std::string& value) {
                return setPreviewControl(layout, options, name, value);
            },
            "frmPreview");
    };
    // installPrintCommands takes the hooks by value and shares them between its commands.
    installPrintCommands(*session_, std::move(print));
}

THeadlessSession::~THeadlessSession() = default;

TEditor& THeadlessSession::editor()
{
    return session_->editor();
}

const std::filesystem::path& THeadlessSession::projectFile() const
{
    return session_->projectFile();
}

void THeadlessSession::loadUserData()
{
    session_->loadUserData();
}

void THeadlessSession::registerFormats()
{
    addShapeExportFormats(formats_);
    // A project copy takes no options and uses neither the editor nor the settings passed in.
    formats_.add(".hwc", TExportFormat{{}, [this](TEditor&, const std::filesystem::path& file, const TExportSettings&) {
                                           return session_->writeProjectCopy(file);
                                       }});
    // PNG is offered only when the platform can write images; otherwise ".png" is an unknown
    // extension to checkExport.
    if (platform_.imageWriter) {
        formats_.add(".png", TExportFormat{{"--dpi", "--background"},
                                           [this](TEditor& editor, const std::filesystem::path& file,
                                                  const TExportSettings& settings) -> Status {
                                               // imageLayout fails for an empty drawing or an image
                                               // too large; the error is prefixed with the file
                                               // name.
                                               auto layout = imageLayout(editor, settings.dpi);
                                               if (!layout)
                                                   return Failure{file.string() + ": " + layout.error()};
                                               if (progress_)
                                                   progress_("painting " + std::to_string(layout->width) + " x " +
                                                             std::to_string(layout->height) + " pixels");
                                               // writePng may call the painter once per band of
                                               // rows; the lambda captures `layout`, `editor` and
                                               // `settings` by reference, which stay valid because
                                               // writePng returns before they go out of scope.
                                               return platform_.imageWriter->writePng(
                                                   file, layout->width, layout->height, settings.dpi,
                                                   [&](TCanvas2D& canvas, int top) {
                                                       paintDrawing(editor, canvas, *layout, settings, top);
                                                   });
                                           }});
    }
    if (platform_.pdf) {
        formats_.add(".pdf", TExportFormat{pdfExportOptions(), [this](TEditor& editor, const std::filesystem::path& file,
                                                                      const TExportSettings& settings) {
                                               return exportPdf(editor, file, settings.extra, *platform_.pdf);
                                           }});
    }
}

Status THeadlessSession::newProject()
{
    return session_->actNewProjectExecute();
}

Status THeadlessSession::openProject(const std::filesystem::path& file)
{
    return session_->openProject(file);
}

Status THeadlessSession::saveProject(const std::filesystem::path& file)
{
    return session_->saveProject(file);
}

Status THeadlessSession::exportTo(const std::filesystem::path& file, const TExportSettings& settings,
                                  const std::vector<std::string>& givenOptions)
{
    // The progress line comes before exportDrawing, which checks the options again before writing
    // anything.
    if (progress_)
        progress_("writing " + file.string());
    return exportDrawing(editor(), formats_, file, settings, givenOptions);
}

void THeadlessSession::timerTick()
{
    session_->timerTick();
}

Status THeadlessSession::runScript(const std::filesystem::path& file)
{
    TScriptHost host;
    host.newProject = [this] { return newProject(); };
    host.openProject = [this](const std::filesystem::path& f) { return openProject(f); };
    host.saveProject = [this](const std::filesystem::path& f) { return saveProject(f); };
    // A script's export passes default settings and no options, so a PNG is written at 300 dpi
    // without a black background.
    host.exportTo = [this](const std::filesystem::path& f) { return exportTo(f); };
    host.timerTick = [this] { timerTick(); };
    // The script lives only for this call; it drives the session's editor and dialogs and reaches
    // the project commands through the host.
    TEditorScript script(editor(), *dialogs_, std::move(host), output_);
    return script.runFile(file);
}

Status runExportCommand(const CommandLine& commandLine, THeadlessPlatform platform,
                        const THeadlessSession::Output& progress)
{
    // A bad option fails before the data folder is resolved or any session is built.
    auto settings = parseExportSettings(commandLine.exportOptions);
    if (!settings)
        return Failure{settings.error()};
    // Only the option names are kept, in the order given and with duplicates, for checkExport to
    // test against the format's list.
    std::vector<std::string> given;
    for (const auto& option : commandLine.exportOptions)
        given.push_back(option.first);

    auto paths = resolveAppPaths(commandLine.dataDir);
    if (!paths)
        return Failure{paths.error()};
    // Questions while loading (duplicates) have nobody to answer them: they are cancelled, and
    // their texts go where the progress goes.
    THeadlessSession session(*paths, platform, progress, progress);
    // A wrong format or option is known before the possibly long load.
    if (Status s = checkExport(session.exportFormats(), commandLine.exportFile, given); !s)
        return s;
    // User data loads before the project opens, so the project is read with the user's options and
    // iron library.
    session.loadUserData();
    if (Status s = session.openProject(commandLine.projectFile); !s)
        return s;
    return session.exportTo(commandLine.exportFile, *settings, given);
}

Status runScriptCommand(const CommandLine& commandLine, THeadlessPlatform platform,
                        const THeadlessSession::Output& output, const THeadlessSession::Output& progress)
{
    auto paths = resolveAppPaths(commandLine.dataDir);
    if (!paths)
        return Failure{paths.error()};
    // The data folders are created before the session exists; a failure stops the command before
    // any script line runs.
    if (Status s = createAppFolders(*paths); !s)
        return s;
    THeadlessSession session(*paths, platform, output, progress);
    session.loadUserData();
    return session.runScript(commandLine.scriptFile);
}

}  // namespace hw
