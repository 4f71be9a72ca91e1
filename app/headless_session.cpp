#include "app/headless_session.h"

#include <utility>

#include "app/command_line.h"
#include "app/editor_script.h"
#include "app/script_dialogs.h"
#include "app/shape_export_formats.h"
#include "canvas/editor.h"
#include "canvas/hw_options.h"
#include "common/atomic_file.h"
#include "exchange/export_command.h"
#include "model/autosave.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron_library.h"
#include "stitching/project_file.h"

namespace hw {

THeadlessSession::THeadlessSession(TAppPaths paths, THeadlessPlatform platform, Output output, Output progress)
    : paths_(std::move(paths)), platform_(platform), output_(std::move(output)), progress_(std::move(progress)),
      dialogs_(std::make_unique<TScriptDialogs>(output_)),
      editor_(std::make_unique<TEditor>(*dialogs_, platform_.textLayout))
{
    autoSave_ = std::make_unique<TAutoSave>(editor_->FDocument, paths_.FAppDataPath, drawRandomStr(),
                                            [this](const std::filesystem::path& file) { return writeProjectCopy(file); });
    autoSave_->onError = [this](const std::string& message) {
        if (progress_)
            progress_(message);
    };
    registerFormats();
    // The export commands run as in the window; their options window is taken as it opens.
    installShapeExport(*editor_, [](TfrmSVGExportOptions&) { return true; })->projectFileName = [this] {
        return projectFile_.string();
    };
}

THeadlessSession::~THeadlessSession() = default;

void THeadlessSession::loadUserData()
{
    OptionsWindowSettings window;
    const Status options =
        loadOptionsFile(paths_.FAppDataPath / kOptionsFileName, editor_->FOptions, window, editor_->FPallet);
    if (!options && progress_)
        progress_(options.error());
    editor_->FPallet.takePenFromCurrentEntry();
    irons_.clear();
    loadPrickingIrons(irons_, paths_.FAppDataPath / kPrickingIronsFileName, editor_->FLangID);
}

void THeadlessSession::registerFormats()
{
    addShapeExportFormats(formats_);
    formats_.add(".hwc", TExportFormat{{}, [this](TEditor&, const std::filesystem::path& file, const TExportSettings&) {
                                           return writeProjectCopy(file);
                                       }});
    if (platform_.imageWriter) {
        formats_.add(".png", TExportFormat{{"--dpi", "--background"},
                                           [this](TEditor& editor, const std::filesystem::path& file,
                                                  const TExportSettings& settings) -> Status {
                                               auto layout = imageLayout(editor, settings.dpi);
                                               if (!layout)
                                                   return Failure{file.string() + ": " + layout.error()};
                                               if (progress_)
                                                   progress_("painting " + std::to_string(layout->width) + " x " +
                                                             std::to_string(layout->height) + " pixels");
                                               return platform_.imageWriter->writePng(
                                                   file, layout->width, layout->height, settings.dpi, [&](TCanvas2D& canvas) {
                                                       paintDrawing(editor, canvas, *layout, settings);
                                                   });
                                           }});
    }
}

Status THeadlessSession::writeProjectCopy(const std::filesystem::path& file) const
{
    std::string bytes;
    try {
        bytes = toJsonFileBytes(projectToJson(editor_->PathList(), backdrops_));
    } catch (const std::exception& e) {
        return Failure{"Cannot write \"" + file.string() + "\": " + e.what()};
    }
    return writeFileAtomically(file, bytes);
}

Status THeadlessSession::askToSave(const std::string& command)
{
    if (!editor_->PathList().FIsChanged)
        return {};
    const Failure cancelled{command + " cancelled: the changed document was not saved"};
    switch (dialogs_->askYesNo(editor_->translate("SaveProject?"), true)) {
    case TDialogResult::Yes: {
        std::filesystem::path file = projectFile_;
        if (file.empty()) {
            const auto chosen = dialogs_->saveFile("Save As", "Hidewright|*.hwc", "");
            if (!chosen)
                return cancelled;
            file = *chosen;
        }
        if (Status s = saveProject(file); !s)
            return s;
        break;
    }
    case TDialogResult::No:
        break;
    default:
        return cancelled;
    }
    autoSave_->deleteAutosaveFile();
    return {};
}

Status THeadlessSession::newProject()
{
    if (Status s = askToSave("new project"); !s)
        return s;
    TEditor& e = *editor_;
    e.FDocument.deselectAll();
    e.FDocument.clearAll();
    backdrops_.clear();
    e.renderFlags.FIsRotationCenterSpecified = false;
    e.renderFlags.FSnapPoints.clear();
    projectFile_.clear();
    for (TDrawPallet& entry : e.FPallet.FPalletList)
        entry.FIsVisible = true;
    e.FPallet.choosePaletteEntry(0);
    e.FDocument.activateLayer(e.PathList().FLayers.front());
    e.FDocument.rebuildLayerPanel();
    // The empty drawing is the only state undo knows, and it counts as unchanged.
    e.FUndo.takeStartingSnapshot();
    e.FDocument.chkHighlightActiveLayer = false;
    e.actResetViewExecute();
    return {};
}

Status THeadlessSession::openProject(const std::filesystem::path& file)
{
    if (Status s = askToSave("opening " + file.string()); !s)
        return s;
    TEditor& e = *editor_;
    TProjectLoadOptions options;
    options.irons = &irons_;
    options.palletIndexOf = [&e](const THW_Path& shape) { return e.FPallet.paletteEntryOfShape(shape); };
    options.color = e.FPallet.FCurrentColor;
    options.thickness = e.FPallet.FCurrentThickness;
    options.dash = e.FPallet.FCurrentDash;
    options.translate = [&e](std::string_view key) { return e.translate(key); };
    options.onReset = [&e] {
        e.FView.Clicked_Points.clear();
        e.FDocument.chkHighlightActiveLayer = false;
        for (TDrawPallet& entry : e.FPallet.FPalletList)
            entry.FIsVisible = true;
        e.FPallet.choosePaletteEntry(0);
    };
    options.onLoaded = [this, &e, file] {
        projectFile_ = file;
        e.renderFlags.FIsRotationCenterSpecified = false;
        e.renderFlags.FSnapPoints.clear();
        e.actResetViewExecute();
        e.FUndo.takeStartingSnapshot();
    };
    if (progress_)
        progress_("reading " + file.string());
    auto loaded = loadDocument(e.FDocument, file, options, *dialogs_);
    if (!loaded) {
        const std::string& error = loaded.error();
        if (error.find(file.string()) == std::string::npos)
            return Failure{file.string() + ": " + error};
        return Failure{error};
    }
    backdrops_ = std::move(loaded->backdrops);
    e.requestRepaint();
    return {};
}

Status THeadlessSession::saveProject(const std::filesystem::path& file)
{
    Status s = hw::saveProject(editor_->PathList(), backdrops_, file);
    if (!s)
        return s;
    projectFile_ = file;
    autoSave_->deleteAutosaveFile();
    return s;
}

Status THeadlessSession::exportTo(const std::filesystem::path& file, const TExportSettings& settings,
                                  const std::vector<std::string>& givenOptions)
{
    if (progress_)
        progress_("writing " + file.string());
    return exportDrawing(*editor_, formats_, file, settings, givenOptions);
}

void THeadlessSession::timerTick()
{
    autoSave_->tick(editor_->FOptions.FUseAutoSave, projectFile_);
}

Status THeadlessSession::runScript(const std::filesystem::path& file)
{
    TScriptHost host;
    host.newProject = [this] { return newProject(); };
    host.openProject = [this](const std::filesystem::path& f) { return openProject(f); };
    host.saveProject = [this](const std::filesystem::path& f) { return saveProject(f); };
    host.exportTo = [this](const std::filesystem::path& f) { return exportTo(f); };
    host.timerTick = [this] { timerTick(); };
    TEditorScript script(*editor_, *dialogs_, std::move(host), output_);
    return script.runFile(file);
}

Status runExportCommand(const CommandLine& commandLine, THeadlessPlatform platform,
                        const THeadlessSession::Output& progress)
{
    auto settings = parseExportSettings(commandLine.exportOptions);
    if (!settings)
        return Failure{settings.error()};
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
    if (Status s = createAppFolders(*paths); !s)
        return s;
    THeadlessSession session(*paths, platform, output, progress);
    session.loadUserData();
    return session.runScript(commandLine.scriptFile);
}

}  // namespace hw
