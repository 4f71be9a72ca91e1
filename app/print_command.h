#pragma once
// The print command as the window runs it: the calibration notice, the printer, the page setup,
// the preview where the pages are laid over the drawing, then the sheets. The dialogs are the
// platform's, handed in as hooks; scripts answer them like any other dialog.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/print_pages.h"
#include "exchange/print_layout.h"

namespace hw {

class TAppSession;

struct TPrintHooks {
    // The printer dialog: the chosen printer's sheets; nothing when cancelled. `noPrinter` is
    // set when there is no printer at all to choose.
    std::function<std::unique_ptr<TSheetPrinter>(bool& noPrinter)> choosePrinter;
    // The page setup dialog, starting from `setup` (mm); false when cancelled.
    std::function<bool(TPageSetup& setup)> pageSetup;
    // The preview, laying pages over the drawing; true: print. `pageSetup` runs the page setup
    // again (its "Page Settings" button) and lays the pages out anew.
    std::function<bool(TPrintLayout& layout, TPrintOptions& options, const std::function<bool()>& pageSetup)> preview;
};

// Registers actPrint (Ctrl+P), actExportAsPDF and actShowHidePrintAreas (F7) in the editor's
// command table. A hook left empty cancels its step.
void installPrintCommands(TAppSession& session, TPrintHooks hooks);

// The windows' controls by name, for scripts: the page setup's paper ("cmbPaper": A4, A3,
// Letter, Legal), orientation ("chkLandscape") and margins ("nbMargin", mm, all four); the
// preview's check boxes and number boxes by their component names, and "btnAddPage" /
// "btnRemovePage" with how many presses. Each returns an error text on failure.
const std::vector<std::string>& pageSetupControlNames();
std::optional<std::string> setPageSetupControl(TPageSetup& setup, const std::string& name, const std::string& value);
const std::vector<std::string>& previewControlNames();
std::optional<std::string> setPreviewControl(TPrintLayout& layout, TPrintOptions& options, const std::string& name,
                                             const std::string& value);

// The print area outlines and tile marks the canvas shows for the page table as the last
// preview laid it out; called again when the table changes.
void showPrintAreasOnCanvas(TAppSession& session, const TPrintLayout& layout);

}  // namespace hw
