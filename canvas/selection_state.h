#pragma once
// What the selection remembers between events, and what lies under the mouse for a drag.

#include <optional>
#include <vector>

#include "canvas/shape_edits.h"
#include "common/geometry_types.h"

namespace hw {

// What the selection gestures and commands remember between events.
struct TSelectionState {
    // Id of the first shape a click picked since the selection was last emptied; -1 for none.
    int FFirstSelection = -1;
    // The grip point was set by command and outlives the end of a drag.
    bool FIsSnapPointManuallySet = false;
    // Id of the shape under the mouse at the last right click; -1 for none.
    int FLastRightClickMousePosItem = -1;
    // Id of the first shape off the active layer under the mouse at the last right click, whose
    // layer "Activate the layer of the shape under the mouse cursor" makes active; -1 for none.
    int FLayerShapeUnderMouse = -1;
    // The control point found under the mouse at the last press; the joint commands act on it.
    TBezierEditingInfo FBezierEditInfo;
    bool FDoubleClicked = false;
};

// What lies under the mouse for an end-point drag.
struct TEdgeHandles {
    std::vector<TEdgeDraggingInfo> edges;
    // An ellipse's centre: the ellipse is moved whole, gripped at its centre.
    std::optional<TPointF> centreGrip;
};

}  // namespace hw
