#pragma once
// The commands that open the window's own dialogs: the options, the line settings editor, the
// pricking iron toolbox and the text tool's font list. The logic around each dialog (what it
// starts from, what OK changes) lives here or with its tool; showing it is the window's job,
// handed in as hooks.

#include <functional>

#include "canvas/font_list_dialog.h"
#include "canvas/length_adjust_dialog.h"
#include "canvas/move_or_copy_dialog.h"
#include "canvas/options_dialog.h"
#include "canvas/palette_editor.h"
#include "canvas/shape_size_dialog.h"
#include "canvas/stitching_hole_toolbox.h"
#include "exchange/svg_export_options.h"

namespace hw {

class TAppSession;

struct TDialogHooks {
    // Each runs its dialog modally on the presenter. An empty hook (no window: scripts, the
    // command line) leaves its command doing nothing.
    std::function<bool(OptionsDialog&)> showOptions;  // true: OK
    std::function<TPaletteEditorResult(PaletteEditor&)> showPaletteEditor;
    std::function<bool(TfrmChangeStitchingHoleType&)> showPrickingIronToolbox;  // true: closed with OK
    // The SVG/DXF export's options window; true: export.
    std::function<bool(TfrmSVGExportOptions&)> showSvgExportOptions;
    // "Font List"; true: OK.
    std::function<bool(TfrmFontList&)> showFontList;
    // "Stretch Compensation" of the gusset strip; true: OK.
    std::function<bool(TfrmLengthAdjustDialog&)> showLengthAdjust;
    // The size window of "size by number" and "Change angle of two lines"; true: OK.
    std::function<bool(TfrmShapeSize&)> showShapeSize;
    // "Move or Copy"; true: OK.
    std::function<bool(TfrmMoveOrCopy&)> showMoveOrCopy;
    // Whether the right-hand panel shows the iron tab; with a selected hole the toolbox opens
    // anyway. Empty counts as shown, so the toolbox is always reachable.
    std::function<bool()> prickingIronTabShown;
};

// Registers actOpenOptions, actChangeStitchingHoleShape (Ctrl+H), btnEditPalette and
// actExtractAsBoxStitchLine (with its "Stretch Compensation" window) in the editor's command
// table, gives the SVG and DXF export commands their options window and the
// project's file name, the text tool's actEditFontList, the size commands and "Move or copy to a
// set distance..." their windows, and "Import SVG File". Call once per session.
void installDialogCommands(TAppSession& session, TDialogHooks hooks);

}  // namespace hw
