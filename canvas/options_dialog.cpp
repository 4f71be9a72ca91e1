/*
 * Copies the options that the Options window edits into its own fields and writes them back only
 * when close is told the window was accepted. The flags map one to one. The numbers go through
 * NumberBox, which holds doubles, so close narrows them back to float or int.
 */
#include "canvas/options_dialog.h"

namespace hw {

OptionsDialog::OptionsDialog(const THW_Options& o)
    : fixedPitch(o.FIsFixedPitchDefault),
      forceFitLastPrick(o.FForceFitLastPrick),
      useAutoSave(o.FUseAutoSave),
      incrementalSelection(o.FIncrementalSelectionMode),
      bevelWithoutCtrl(o.FMentoriWithoutCtrl),
      reverseWheelZoom(o.FReverseMouseWheelZoomDirection),
      reverseCursorKeyMove(o.FReverseCursorKeyGridAreaMove)
{
    // The boxes are built by their member initializers before this body runs, so their values can
    // only be set here and not in the initializer list.
    precision.setValue(o.FAutoPitchPrecision);
    trialCount.setValue(o.FAutoPitchSteps);
    stopGap.setValue(o.FAutoPitchStopGap);
    calibrationX.setValue(o.FPrintCalibration.x);
    calibrationY.setValue(o.FPrintCalibration.y);
    boxStitchDistance.setValue(o.FBoxStitchDistance);
}

void OptionsDialog::close(bool accepted, THW_Options& o, OptionsWindowSettings& window) const
{
    // Cancel returns before anything is written, so both the options and the window settings keep
    // their values.
    if (!accepted)
        return;
    o.FIsFixedPitchDefault = fixedPitch;
    o.FForceFitLastPrick = forceFitLastPrick;
    o.FAutoPitchPrecision = static_cast<float>(precision.value());
    o.FAutoPitchSteps = static_cast<int>(trialCount.value());
    o.FAutoPitchStopGap = static_cast<float>(stopGap.value());
    o.FUseAutoSave = useAutoSave;
    o.FIncrementalSelectionMode = incrementalSelection;
    o.FMentoriWithoutCtrl = bevelWithoutCtrl;
    o.FPrintCalibration = {static_cast<float>(calibrationX.value()), static_cast<float>(calibrationY.value())};
    o.FBoxStitchDistance = static_cast<float>(boxStitchDistance.value());
    o.FReverseMouseWheelZoomDirection = reverseWheelZoom;
    o.FReverseCursorKeyGridAreaMove = reverseCursorKeyMove;
    // Only fixedPitch is copied into the window settings, so the stitch tool's pitch-mode radio
    // buttons follow the new default.
    window.fixedPitch = fixedPitch;
}

}  // namespace hw
