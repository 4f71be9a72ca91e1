#pragma once
// The rules of the "Options" window, without the window: it edits a copy of some options and
// hands them back only on OK.

#include "canvas/hw_options.h"
#include "common/number_box.h"

namespace hw {

class OptionsDialog {
public:
    explicit OptionsDialog(const THW_Options& options);

    // OK copies the values back and sets the stitch tool's pitch-mode radio buttons to match;
    // Cancel changes nothing.
    void close(bool accepted, THW_Options& options, OptionsWindowSettings& window) const;

    bool fixedPitch;  // "Fixed Pitch", else "Auto Pitch"
    bool forceFitLastPrick;
    NumberBox precision{0.001, 0.1, 3};
    NumberBox trialCount{1, 2147483647, 0};
    NumberBox stopGap{0.01, 1.0, 2};
    bool useAutoSave;
    bool incrementalSelection;
    // Several lines for the bevel tool without Ctrl.
    bool bevelWithoutCtrl;
    NumberBox calibrationX{50, 150, 2};
    NumberBox calibrationY{50, 150, 2};
    NumberBox boxStitchDistance{0.1, 1000, 1};
    bool reverseWheelZoom;
    bool reverseCursorKeyMove;
};

}  // namespace hw
