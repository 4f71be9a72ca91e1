#pragma once
// Editing state the paint routine reads but does not own: the display toggles, printing, and
// the modes and in-progress gestures of the tools. The parts of the editor that own a flag set
// it; the renderer only looks.

#include <optional>
#include <utility>
#include <vector>

#include "canvas/mandala.h"
#include "common/geometry_types.h"

namespace hw {

// The print preview's choices that change how shapes are painted.
struct TPrintRenderSettings {
    bool chkPrintSelectedShapesOnly = false;
    bool chkPrintStitchingHoleAsDot = false;
    bool chkShowNotForPrintLines = true;  // the preview still shows shapes the printer skips
    bool chkPrintInColor = false;
    float FPrintLineFactor = 1.0f;  // line thickness factor in force; 1 outside printing
};

// What the view shows, by the view's toggles.
struct TViewToggles {
    bool FShowDimensionShapes = true;
    bool FShow_intersections = false;
    bool FShowPathDirec = false;
    bool FShowPrintAreas = true;
};

// Printing and the print preview.
struct TPrintingFlags {
    // Painting goes to the print preview or the printer.
    bool FIsPrinting = false;
    // The print preview dialog is open.
    bool FIsPrintPreviewing = false;
    TPrintRenderSettings settings;
    bool FIsPrintAreaAvailable = false;
    // The print pages' areas and, with tile print, their tile marks (drawing mm), as the print
    // preview last laid them out.
    std::vector<TRectF> FPrintAreas;
    std::vector<std::pair<TPointF, TPointF>> FPrintTileMarks;
};

// The gestures under way and the modes of the tools, as the paint shows them.
struct TToolPreviews {
    // Snap points placed by hand, world mm.
    std::vector<TPointF> FSnapPoints;
    bool FIsRangeSelecting = false;
    bool FIsShapeDragging = false;
    bool FIsEdgeDragging = false;
    bool FIsRotationCenterSpecified = false;
    TPointF FRotationCenter;

    // Id of the text shape being edited.
    std::optional<int> FEditingText;

    bool FIsTangentCircleMode = false;
    bool FIsNotchMode = false;
    bool FIsMandalaMode = false;
    TMandalaState mandala;
    bool FInLineSymmetryMode = false;
    bool FSelectNextStitchingHoleMode = false;
};

struct TRenderFlags {
    TViewToggles shows;
    TPrintingFlags printing;
    TToolPreviews tools;

    bool printingOrPreviewing() const { return printing.FIsPrinting || printing.FIsPrintPreviewing; }
};

}  // namespace hw
