/*
 * Handles presses on the line palette's sample boxes and the commands of their context menu. A
 * right press stores the box in FSelectedPalette, which the context menu commands read later. A
 * Ctrl+left press toggles the entry's visibility. A plain left press chooses the pen and, unless
 * penOnly is set, gives the line type to the selected shapes. The returned outcome tells the
 * caller what to repaint, what to open and what to record for undo.
 */
#include "canvas/palette_boxes.h"

#include "model/hw_path.h"

namespace hw {

PaletteClickOutcome paletteBoxMouseDown(TLinePalette& palette, int index, TPaletteButton button, bool ctrl,
                                        bool penOnly, ShapeRange shapes)
{
    PaletteClickOutcome out;
    // An invalid index returns the default outcome: no repaint, no menu and no changed shapes.
    if (!TLinePalette::isValidIndex(index))
        return out;
    if (button == TPaletteButton::Right) {
        palette.FSelectedPalette = index;
        out.openContextMenu = true;
        return out;
    }
    out.repaintPalette = true;
    if (ctrl) {
        // Ctrl+click clears the warning flag that paletteBoxDoubleClick sets.
        palette.FShowDblClickLilneTypeChangeWarning = false;
        togglePaletteEntryVisibility(palette, index, shapes);
        return out;
    }
    palette.choosePaletteEntry(index);
    if (penOnly)
        return out;
    out.changedShapes = giveLineTypeToSelectedShapes(palette, index, shapes);
    // The selection is emptied only when some shape took the line type, so a click that changed
    // nothing keeps the selection.
    if (!out.changedShapes.empty())
        for (THW_Path* s : shapes)
            s->FSelected = false;
    return out;
}

void paletteBoxDoubleClick(TLinePalette& palette)
{
    palette.FShowDblClickLilneTypeChangeWarning = true;
}

void actLinePaletteShowHide(TLinePalette& palette, ShapeRange shapes)
{
    togglePaletteEntryVisibility(palette, palette.FSelectedPalette, shapes);
}

void actLinePaletteSelectAll(const TLinePalette& palette, ShapeRange shapes)
{
    // This only adds shapes of the chosen line type to the selection; shapes that are already
    // selected stay selected.
    for (THW_Path* s : shapes)
        if (s->FPaletteIndex == palette.FSelectedPalette)
            s->FSelected = true;
}

void actLinePaletteUnselectLineType(const TLinePalette& palette, ShapeRange shapes)
{
    for (THW_Path* s : shapes)
        if (s->FPaletteIndex == palette.FSelectedPalette)
            s->FSelected = false;
}

void actLinePaletteUnselectOthers(const TLinePalette& palette, ShapeRange shapes)
{
    // This keeps the chosen line type's shapes as they are and only deselects the rest; it never
    // selects anything.
    for (THW_Path* s : shapes)
        if (s->FPaletteIndex != palette.FSelectedPalette)
            s->FSelected = false;
}

}  // namespace hw
