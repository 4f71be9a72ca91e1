#pragma once
// The texts of the status line and of the selection readouts under the canvas. Numbers always
// use "." whatever the user's locale.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/view_state.h"

namespace hw {

class THW_Path;
class TLinePalette;

// The selection readout labels.
struct TSelectionReadouts {
    std::string lblID;
    std::string lblRange;
    std::string lblLength;
    std::string lblTotalLength;
    std::string lblNumOfStitches;

    void clear() { *this = {}; }
};

using TTranslate = std::function<std::string(std::string_view key)>;

// v cut (not rounded) to two decimals, without trailing zeros: 12.349 -> "12.34", 10 -> "10".
std::string truncatedReadout(double v);

// The texts below take their words from `translate`; without one they are in English.

// "Rotate: -2; Scale: 1" for the wheel steps not yet taken into the undo history; empty when
// none are pending.
std::string pendingWheelStepsText(const TViewState& view, const TTranslate& translate = {});

// `lblStatus`: the scale and the position under the mouse (the snap target when there is one).
std::string statusLineText(const TViewState& view, const TTranslate& translate = {});

// After the selection changed: the total length of the selected lines and curves, or the palette
// of the last selected shape when none of them is a line or curve. `selected` in document order.
void refreshSelectionReadouts(TSelectionReadouts& labels, const std::vector<THW_Path*>& selected,
                              const TLinePalette& palette, const TTranslate& translate = {});

// One shape picked by a click: its id, extent, length and line type. selectionCount is the
// number of shapes that were selected before it.
void reportShape(TSelectionReadouts& labels, const THW_Path& shape, int selectionCount, const TLinePalette& palette,
                 const TTranslate& translate);

}  // namespace hw
