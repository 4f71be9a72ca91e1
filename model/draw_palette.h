#pragma once
// The line palette: 40 line types, each a colour for either background, a thickness and a dash.
// Shapes refer to their line type by index and keep their own copy of its pen.

#include <array>
#include <span>
#include <string>
#include <vector>

#include "common/alpha_color.h"
#include "common/stroke_dash.h"

namespace hw {

class THW_Path;

inline constexpr int kPaletteSize = 40;

// Entries with fixed roles (indexes; shown to the user as #37 ... #40).
inline constexpr int kStitchingHolePaletteIndex = 36;
inline constexpr int kBoundaryPaletteIndex = 37;
inline constexpr int kScalePaletteIndex = 38;
inline constexpr int kOffsetPreviewPaletteIndex = 39;

struct TDrawPalette {
    float FThickness = 2.0f;  // pixels at scale 1
    TStrokeDash FDash = TStrokeDash::Solid;
    bool FIsSelected = false;  // the current entry
    bool FIgnoreInPrinting = false;
    bool FIsVisible = true;
    bool FIsBlackBackgroundMode = true;
    TAlphaColor FColor_BlackMode = 0xFFFFFFFF;
    TAlphaColor FColor_WhiteMode = 0xFF000000;

    // The colour of the current background; setting it writes that background's field only.
    TAlphaColor color() const { return FIsBlackBackgroundMode ? FColor_BlackMode : FColor_WhiteMode; }
    void setColor(TAlphaColor c) { (FIsBlackBackgroundMode ? FColor_BlackMode : FColor_WhiteMode) = c; }

    void copyFrom(const TDrawPalette& other) { *this = other; }

    friend bool operator==(const TDrawPalette&, const TDrawPalette&) = default;
};

struct BuiltInLineType {
    TAlphaColor blackMode;
    TAlphaColor whiteMode;
    float thickness;
    TStrokeDash dash;
    // Restoring the defaults over existing entries resets the dash only where the dash is part
    // of the line type's identity; elsewhere the user's dash choice stays.
    bool dashRestored;
};

const std::array<BuiltInLineType, kPaletteSize>& builtInLineTypes();

// "#01" ... "#36", "#37 Stitching Hole", "#38 Boundary", "#39 Scale", "#40 Offset Preview".
std::string paletteEntryHint(int index);

// The pen new shapes are drawn with.
struct TLinePen {
    TAlphaColor color = 0xFFFFFFFF;
    float thickness = 2.0f;
    TStrokeDash dash = TStrokeDash::Solid;
    int palletIndex = 0;
    friend bool operator==(const TLinePen&, const TLinePen&) = default;
};

// The palette with its current entry, the entry the context menu acts on and the pen.
class TLinePalette {
public:
    // Made with the built-in values and #01 current, as at start-up.
    TLinePalette();

    // With create, every entry starts afresh (#01 current); in every case the built-in colours
    // and thicknesses are written, and the dashes the built-in table fixes.
    void setUpPalette(bool create);

    TDrawPalette& entry(int index) { return FPaletteList.at(static_cast<size_t>(index)); }
    const TDrawPalette& entry(int index) const { return FPaletteList.at(static_cast<size_t>(index)); }
    static constexpr bool isValidIndex(int index) { return index >= 0 && index < kPaletteSize; }

    // The last entry marked current, or nullptr / -1.
    const TDrawPalette* currentPaletteEntry() const;
    int currentPaletteIndex() const;

    // Makes the entry the only current one and takes its pen. Out-of-range indexes are ignored.
    void choosePaletteEntry(int index);
    // The pen follows the current entry again (after the entries were edited or reloaded).
    void takePenFromCurrentEntry();

    // Colours of every entry follow the canvas background.
    void setBlackBackgroundMode(bool black);
    bool isBlackBackgroundMode() const { return FPaletteList[0].FIsBlackBackgroundMode; }

    std::array<TDrawPalette, kPaletteSize> FPaletteList;
    int FSelectedPalette = 0;  // the entry last chosen or right-clicked
    TAlphaColor FCurrentColor = 0xFFFFFFFF;
    float FCurrentThickness = 2.0f;
    TStrokeDash FCurrentDash = TStrokeDash::Solid;
    bool FShowDblClickLilneTypeChangeWarning = false;

    TLinePen pen() const { return {FCurrentColor, FCurrentThickness, FCurrentDash, currentPaletteIndex()}; }
    // The pen of one entry as it is now (stitching holes take #37's).
    TLinePen entryPen(int index) const
    {
        const TDrawPalette& e = entry(index);
        return {e.color(), e.FThickness, e.FDash, index};
    }

    // The entry whose visibility and print flag govern a shape, or -1 when none does (the shape
    // is then shown and printed). Holes always follow #37; an index of 0 or below is resolved by
    // the shape's colour and dash, then by its colour alone.
    int paletteEntryOfShape(const THW_Path& shape) const;
    bool isShapeVisible(const THW_Path& shape) const;
    bool isShapeIgnoredInPrinting(const THW_Path& shape) const;
};

// The operations below work on all shapes of the document, on every layer.
using ShapeRange = std::span<THW_Path* const>;

// Flips the entry's visibility. Shapes it hides are deselected too, so that no command acts on
// shapes the user cannot see. Returns false for an index outside the palette.
bool togglePaletteEntryVisibility(TLinePalette& palette, int index, ShapeRange shapes);

// Gives the entry's palette index, current colour, thickness and dash to the selected shapes,
// stitching holes excepted. Of a mandala only the first member met is changed: the caller
// updates its copies. Returns the changed shapes.
std::vector<THW_Path*> giveLineTypeToSelectedShapes(const TLinePalette& palette, int index, ShapeRange shapes);

}  // namespace hw
