/*
 * Turns the stored export options into export settings and runs the SVG and DXF export command.
 * The command fills the options window from the application options and shows it, then writes the
 * window's choices back into the options. It then asks for a file name, exports the document's
 * shapes and reports the result. installShapeExport creates the command and binds it to the
 * editor's export hook.
 */
#include "app/export_command.h"

#include <filesystem>

#include "canvas/editor.h"
#include "common/dialogs.h"

namespace hw {

TShapeExportSettings exportSettingsFromOptions(const THW_Options& options, const TLinePalette& palette)
{
    TShapeExportSettings s;
    s.holesAsDots = options.FSVG_as_dots;
    // Stored as a radius; the window shows the diameter (see the options window code below).
    s.dotRadius = options.FSVGDotRadius;
    s.includeText = options.FSVG_with_text_shapes;
    s.includeTemplates = options.FSVG_with_templates;
    s.dxfR14 = options.FUseDXFR14;
    s.dxfInvertY = options.FDXFExportInvertY;
    // The hole colour comes from the palette's stitching-hole entry, not from the options.
    s.stitchingHoleColor = palette.entry(kStitchingHolePaletteIndex).color();
    return s;
}

TShapeExportCommand::TShapeExportCommand(TEditor& editor, TShowOptionsDialog showOptions)
    : editor_(editor), showOptions_(std::move(showOptions))
{
}

void TShapeExportCommand::actExportAsSVGExecute(const std::string& sender)
{
    const bool svg = sender == "actExportAsSVG";
    const std::string format = svg ? "SVG" : "DXF";
    const std::string extension = svg ? "svg" : "dxf";
    THW_Options& options = editor_.FOptions;
    TDialogs& dialogs = editor_.dialogs();
    TfrmSVGExportOptions& dlg = frmSVGExportOptions;

    // Set before the empty check, so the window's layout matches the format even when no export
    // follows.
    dlg.dxfControlsVisible = !svg;
    dlg.chkDXFExportFlipYEnabled = !options.FUseDXFR14;
    if (editor_.PathList().isEmpty()) {
        dialogs.showMessage(editor_.translate("NothingToExport"));
        return;
    }

    dlg.Caption = format + " Export Options";
    dlg.translate(editor_.FMultiLang, editor_.FLangID);
    dlg.chkSVG_Out_Text = options.FSVG_with_text_shapes;
    dlg.chkSVG_Out_Template = options.FSVG_with_templates;
    dlg.rbDxfR14 = options.FUseDXFR14;
    dlg.rbHole_AsDot = options.FSVG_as_dots;
    // A stored radius of 0.4 shows as 0.8 in the window, and the line that reads it back halves it
    // to 0.4 again.
    dlg.nbSVGDotRadius.setValue(double(options.FSVGDotRadius) * 2);
    dlg.chkDXFExportFlipY = options.FDXFExportInvertY;

    // Without a dialog callback, or when the user cancels, the options stay untouched and nothing
    // is written.
    if (!showOptions_ || !showOptions_(dlg))
        return;
    options.FSVG_with_text_shapes = dlg.chkSVG_Out_Text;
    options.FSVG_with_templates = dlg.chkSVG_Out_Template;
    options.FSVG_as_dots = dlg.rbHole_AsDot;
    options.FSVGDotRadius = static_cast<float>(dlg.nbSVGDotRadius.value() / 2);
    options.FDXFExportInvertY = dlg.chkDXFExportFlipY;
    options.FUseDXFR14 = dlg.rbDxfR14;

    std::string proposed;
    // Proposes the project's path without its extension: "/work/bag.hwc" becomes "/work/bag".
    if (const std::string project = projectFileName ? projectFileName() : std::string(); !project.empty()) {
        const std::filesystem::path p(project);
        proposed = (p.parent_path() / p.stem()).string();
    }
    std::optional<std::string> chosen =
        dialogs.saveFile(editor_.translate("ExportDialogTitle", {format}),
                         editor_.translate("ExportFileType", {format}) + "|*." + extension, proposed);
    if (!chosen || chosen->empty())
        return;
    std::filesystem::path file(*chosen);
    // Only a name without any extension gets the format's one: "bag" becomes "bag.svg", while
    // "bag.txt" is kept as given.
    if (!file.has_extension())
        file += "." + extension;

    // Starts from the options just updated, then adds the window's check boxes that the options do
    // not store.
    TShapeExportSettings settings = exportSettingsFromOptions(options, editor_.FPalette);
    settings.onlySelected = dlg.chkSVGOPT_ExportOnlySelected;
    settings.skipHiddenLineTypes = dlg.chkSVGOPT_DoNotExportHiddenLineType;
    settings.withoutStrokeDash = dlg.chkSVGOPT_DoNotOutputStrokeDash;
    settings.dimensionLinesShown = editor_.renderFlags.shows.FShowDimensionShapes;
    // The window's choices, which the options now hold as well.
    settings.holesAsDots = dlg.rbHole_AsDot;
    settings.includeText = dlg.chkSVG_Out_Text;
    settings.includeTemplates = dlg.chkSVG_Out_Template;
    settings.onUnfinishedReversal = [this] { editor_.beep(); };

    const Result<int> written = exportShapes(editor_.PathList(), editor_.FPalette, file,
                                             svg ? TShapeExportFormat::SVG : TShapeExportFormat::DXF, settings);
    if (!written) {
        dialogs.showError(editor_.translateFailure(written.error()));
        editor_.requestRepaint();  // joining may have turned shapes round
        return;
    }
    // A count of zero means no shape was written, which gets the same message as an empty
    // document.
    if (*written > 0) {
        editor_.requestRepaint();
        dialogs.showMessage(editor_.translate("ExportedAs" + format) + "\n" + file.string());
    } else {
        dialogs.showMessage(editor_.translate("NothingToExport"));
    }
}

std::shared_ptr<TShapeExportCommand> installShapeExport(TEditor& editor,
                                                        TShapeExportCommand::TShowOptionsDialog showOptions)
{
    auto command = std::make_shared<TShapeExportCommand>(editor, std::move(showOptions));
    // The handler holds its own copy of the shared pointer, so the command lives as long as the
    // editor keeps the handler.
    editor.exportAsSvgOrDxf = [command](const std::string& action) { command->actExportAsSVGExecute(action); };
    return command;
}

}  // namespace hw
