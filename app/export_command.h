#pragma once
// "Export As SVG..." and "Export As DXF...": the options window, the save dialog and the
// messages around the export of the editor's document.

#include <functional>
#include <memory>
#include <string>

#include "exchange/shape_export.h"
#include "exchange/svg_export_options.h"

namespace hw {

class TEditor;
struct THW_Options;

// The export choices that the application options store, with the window's remaining check
// boxes at their initial state.
TShapeExportSettings exportSettingsFromOptions(const THW_Options& options, const TLinePalette& palette);

class TShapeExportCommand {
public:
    // Shows the options window modally; true when the user chose "Export".
    using TShowOptionsDialog = std::function<bool(TfrmSVGExportOptions&)>;

    TShapeExportCommand(TEditor& editor, TShowOptionsDialog showOptions);

    // The handler of both actions; the sender's name chooses the format.
    void actExportAsSVGExecute(const std::string& sender);

    // One window for the whole session, so its unsaved check boxes keep their state.
    TfrmSVGExportOptions frmSVGExportOptions;
    // The open project's file; empty (or unset) for a document never saved.
    std::function<std::string()> projectFileName;

private:
    TEditor& editor_;
    TShowOptionsDialog showOptions_;
};

// Gives the editor's two export actions their handler; the editor keeps the command alive.
// The returned pointer lets the window bind its options dialog and project file name.
std::shared_ptr<TShapeExportCommand> installShapeExport(TEditor& editor,
                                                        TShapeExportCommand::TShowOptionsDialog showOptions);

}  // namespace hw
