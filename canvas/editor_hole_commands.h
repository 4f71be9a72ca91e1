#pragma once
// The commands that work on the stitching holes of the selected lines as a whole: deleting and
// counting them, copying a row across a box-stitched seam, unrolling a seam into a straight
// gusset strip, and the sewing-order commands that need no window.

#include <vector>

namespace hw {

class TEditor;
class TfrmLengthAdjustDialog;
class THW_Path;

// The selected shapes other than dots and holes, one per mirrored mandala set.
std::vector<THW_Path*> selectedLines(TEditor& editor);

// The holes of visible layers on `lines`; the count goes to the status label lblNumOfStitches.
std::vector<THW_Path*> holesOnPaths(TEditor& editor, const std::vector<THW_Path*>& lines);

// actExtractAsBoxStitchLine once its "Stretch Compensation" window closed with OK: the seam of
// the selected lines unrolled into a straight strip below the drawing. The command lives with
// the window's hook (app/dialog_commands).
void extractAsBoxStitchLine(TEditor& editor, const TfrmLengthAdjustDialog& dialog);

// Adds the other commands to the editor's command table; once, as the editor is made.
void registerHoleCommands(TEditor& editor);

}  // namespace hw
