#pragma once
// A read-only view of everything one paint of the canvas reads.

#include <functional>
#include <string>
#include <string_view>

#include "canvas/view.h"

namespace hw {

class TDocumentController;
struct THW_Options;
class TLinePalette;
class TShapeList;
class TCanvasTool;
class TControls;
struct TRenderFlags;
struct TViewState;

// What one paint reads: the document and the editor state around it. Painting changes none
// of it; shapes only fill their boundary caches.
struct TRenderScene {
    const TDocumentController& document;
    const TViewState& view;
    const TLinePalette& pallet;
    const THW_Options& options;
    const TRenderFlags& flags;
    const TControls& controls;
    std::string_view activeTool;
    // Where the cursor snaps to (see screenToWorld): the target of the last mouse move.
    TSnapSearch snapSearch;
    std::function<std::string(std::string_view key)> translate;
    // The active tool: its overlay and the shapes its gesture is reshaping.
    const TCanvasTool* tool = nullptr;

    const TShapeList& shapes() const;
};

}  // namespace hw
