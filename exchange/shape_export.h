#pragma once
// SVG and DXF export of a document: which shapes are written, in what order, and how touching
// lines, curves and arcs are joined into one path.

#include <filesystem>
#include <functional>
#include <string>

#include "common/alpha_color.h"
#include "common/result.h"

namespace hw {

class TLinePalette;
class TShapeList;

enum class TShapeExportFormat { SVG, DXF };

struct TShapeExportSettings {
    bool holesAsDots = true;
    float dotRadius = 0.5f;        // mm
    bool includeText = false;      // text shapes and dimension lines
    bool includeTemplates = false;  // "OTHER" shapes
    bool onlySelected = false;
    bool skipHiddenLineTypes = true;
    bool withoutStrokeDash = true;  // SVG: no "stroke-dasharray"
    bool dimensionLinesShown = true;
    // Holes are written in the stitching-hole line type's colour of the current background.
    TAlphaColor stitchingHoleColor = 0xFFFFFFFF;
    bool dxfR14 = true;
    bool dxfInvertY = true;  // R12 only; R14 always turns y up
    // Joining could turn a shape's outline round only part of the way (a curve or a jump in
    // it); the editor's export command answers with a beep.
    std::function<void()> onUnfinishedReversal;
};

struct TExportedShapes {
    int count = 0;     // shapes written
    std::string bytes;  // the file's content; empty when nothing was written
};

// Writes the document's shapes into the file's content. Joining may reverse the direction of
// lines, curves and arcs of the document; that changes no outline.
TExportedShapes exportShapesToBytes(TShapeList& doc, const TLinePalette& palette, TShapeExportFormat format,
                                    const TShapeExportSettings& settings);

// The same, saved to `fileName` (replaced only once complete). The number of shapes written;
// 0 writes no file. A failure to write names the file.
Result<int> exportShapes(TShapeList& doc, const TLinePalette& palette, const std::filesystem::path& fileName,
                         TShapeExportFormat format, const TShapeExportSettings& settings);

}  // namespace hw
