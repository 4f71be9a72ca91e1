/*
 * Holds the built-in line types and runs the palette: filling entries from the table, tracking the
 * current entry and the pen copied from it, following the canvas background, and finding which
 * entry governs a shape's visibility and printing. The current entry is the highest index flagged
 * FIsSelected; choosePaletteEntry leaves exactly one flagged and copies its colour, thickness and
 * dash into the pen fields. Two free functions toggle an entry's visibility and hand a line type
 * to the selected shapes of the whole document.
 */
#include "model/draw_palette.h"

#include <set>

#include "common/number_format.h"
#include "model/hw_path.h"

namespace hw {

namespace {

using D = TStrokeDash;

// One colour for both backgrounds, thickness 1.5, solid, and a dash left to the user on a reset.
constexpr BuiltInLineType same(TAlphaColor c)
{
    return {c, c, 1.5f, D::Solid, false};
}

// Rows are in palette index order: indexes 10 to 35 come from same(), and the last four rows are
// the fixed-role entries 36 to 39.
constexpr std::array<BuiltInLineType, kPaletteSize> kBuiltIn{{
    {0xFF00FFFF, 0xFF00008B, 1.5f, D::Solid, false},
    {0xFF00FF00, 0xFF006400, 1.5f, D::Solid, false},
    {0xFFFFFFFF, 0xFF000000, 1.2f, D::Solid, false},
    {0xFFFFFF00, 0xFFBDB76B, 1.1f, D::Dash, true},
    {0xFFEE82EE, 0xFF9400D3, 1.5f, D::Dot, true},
    {0xFF808080, 0xFFA9A9A9, 1.8f, D::DashDot, true},
    {0xFF808080, 0xFFA9A9A9, 1.8f, D::DashDotDot, true},
    {0xFFFFA500, 0xFFFF8C00, 1.5f, D::Solid, false},
    {0xFFA52A2A, 0xFFE9967A, 1.8f, D::Dash, true},
    {0xFFFFC0CB, 0xFF8B008B, 1.5f, D::Dash, true},
    same(0xFFFF0000), same(0xFF000077), same(0xFF0000BB), same(0xFF0000FF), same(0xFF007700),
    same(0xFF0077BB), same(0xFF00BB00), same(0xFF00BB77), same(0xFF00BBBB), same(0xFF770000),
    same(0xFF770077), same(0xFF7700BB), same(0xFF777700), same(0xFF777777), same(0xFF7777BB),
    same(0xFF77BB00), same(0xFF77BB77), same(0xFF77BBBB), same(0xFFBB0000), same(0xFFBB0077),
    same(0xFFBB00BB), same(0xFFBB7700), same(0xFFBB7777), same(0xFFBB77BB), same(0xFFBBBB77),
    same(0xFFBBBBBB),
    {0xFFFFFFFF, 0xFFD2691E, 1.0f, D::Dot, true},
    {0xFFEE82EE, 0xFFEE82EE, 1.5f, D::Dash, true},
    {0xFFFFFFFF, 0xFF000000, 2.0f, D::Solid, true},
    {0xFFFF00FF, 0xFFFF40FF, 1.5f, D::Solid, true},
}};

}  // namespace

const std::array<BuiltInLineType, kPaletteSize>& builtInLineTypes()
{
    return kBuiltIn;
}

std::string paletteEntryHint(int index)
{
    // Index is zero-based, the hint one-based and padded to two digits: 0 gives "#01", 9 gives
    // "#10", 38 gives "#39 Scale".
    std::string hint = "#";
    if (index + 1 < 10)
        hint += '0';
    hint += formatInt(index + 1);
    switch (index) {
    case kStitchingHolePaletteIndex: return hint + " Stitching Hole";
    case kBoundaryPaletteIndex: return hint + " Boundary";
    case kScalePaletteIndex: return hint + " Scale";
    case kOffsetPreviewPaletteIndex: return hint + " Offset Preview";
    default: return hint;
    }
}

TLinePalette::TLinePalette()
{
    setUpPalette(true);
    takePenFromCurrentEntry();
}

void TLinePalette::setUpPalette(bool create)
{
    if (create) {
        // Filling with defaults also resets the visible, print and background-mode flags, which
        // the loop below does not touch.
        FPaletteList.fill(TDrawPalette{});
        FPaletteList[0].FIsSelected = true;
    }
    for (size_t i = 0; i < FPaletteList.size(); ++i) {
        const BuiltInLineType& b = kBuiltIn[i];
        TDrawPalette& e = FPaletteList[i];
        e.FColor_BlackMode = b.blackMode;
        e.FColor_WhiteMode = b.whiteMode;
        e.FThickness = b.thickness;
        // On a reset of existing entries, a row whose dashRestored is false keeps the entry's
        // current dash.
        if (create || b.dashRestored)
            e.FDash = b.dash;
    }
}

const TDrawPalette* TLinePalette::currentPaletteEntry() const
{
    const int i = currentPaletteIndex();
    return i < 0 ? nullptr : &FPaletteList[static_cast<size_t>(i)];
}

int TLinePalette::currentPaletteIndex() const
{
    // Scanning from the end means that when several entries are flagged, the highest index wins.
    for (int i = kPaletteSize - 1; i >= 0; --i)
        if (FPaletteList[static_cast<size_t>(i)].FIsSelected)
            return i;
    return -1;
}

void TLinePalette::choosePaletteEntry(int index)
{
    // An invalid index also leaves FSelectedPalette and the pen unchanged.
    if (!isValidIndex(index))
        return;
    for (TDrawPalette& e : FPaletteList)
        e.FIsSelected = false;
    entry(index).FIsSelected = true;
    FSelectedPalette = index;
    takePenFromCurrentEntry();
}

void TLinePalette::takePenFromCurrentEntry()
{
    // With no current entry the pen keeps its previous values.
    if (const TDrawPalette* e = currentPaletteEntry()) {
        FCurrentColor = e->color();
        FCurrentThickness = e->FThickness;
        FCurrentDash = e->FDash;
    }
}

void TLinePalette::setBlackBackgroundMode(bool black)
{
    // isBlackBackgroundMode reads entry 0 only, so every entry is set to keep them in agreement.
    for (TDrawPalette& e : FPaletteList)
        e.FIsBlackBackgroundMode = black;
}

int TLinePalette::paletteEntryOfShape(const THW_Path& shape) const
{
    if (shape.FShapeType == TShapeKind::Hole)
        return kStitchingHolePaletteIndex;
    // A positive index is trusted as it stands, and an out-of-range one means no entry governs.
    // Index 0 is never taken directly, so #01 is reached only through the colour matches below.
    if (shape.FPaletteIndex >= 1)
        return isValidIndex(shape.FPaletteIndex) ? shape.FPaletteIndex : -1;
    // color() follows the background mode, so the match, and with it visibility and printing, can
    // change when the background flips.
    for (int i = 0; i < kPaletteSize; ++i)
        if (entry(i).color() == shape.FColor && entry(i).FDash == shape.FDash)
            return i;
    for (int i = 0; i < kPaletteSize; ++i)
        if (entry(i).color() == shape.FColor)
            return i;
    return -1;
}

bool TLinePalette::isShapeVisible(const THW_Path& shape) const
{
    const int i = paletteEntryOfShape(shape);
    return i < 0 || entry(i).FIsVisible;
}

bool TLinePalette::isShapeIgnoredInPrinting(const THW_Path& shape) const
{
    const int i = paletteEntryOfShape(shape);
    return i >= 0 && entry(i).FIgnoreInPrinting;
}

bool togglePaletteEntryVisibility(TLinePalette& palette, int index, ShapeRange shapes)
{
    if (!TLinePalette::isValidIndex(index))
        return false;
    TDrawPalette& e = palette.entry(index);
    e.FIsVisible = !e.FIsVisible;
    // Only hiding deselects; showing an entry again selects nothing. Holes are deselected when #37
    // is hidden, because matching goes through paletteEntryOfShape.
    if (!e.FIsVisible)
        for (THW_Path* s : shapes)
            if (s->FSelected && palette.paletteEntryOfShape(*s) == index)
                s->FSelected = false;
    return true;
}

std::vector<THW_Path*> giveLineTypeToSelectedShapes(const TLinePalette& palette, int index, ShapeRange shapes)
{
    std::vector<THW_Path*> changed;
    if (!TLinePalette::isValidIndex(index))
        return changed;
    const TDrawPalette& e = palette.entry(index);
    std::set<int> mandalasMet;
    for (THW_Path* s : shapes) {
        if (!s->FSelected || s->FShapeType == TShapeKind::Hole)
            continue;
        // insert().second is false for a mandala already met, so only its first selected member in
        // range order is changed.
        if (s->FMandalaID != 0 && !mandalasMet.insert(s->FMandalaID).second)
            continue;
        s->FPaletteIndex = index;
        // The colour is the one for the current background, copied into the shape at this moment.
        s->FColor = e.color();
        s->FThickness = e.FThickness;
        s->FDash = e.FDash;
        changed.push_back(s);
    }
    return changed;
}

}  // namespace hw
