#pragma once
// The palette's sample boxes in the window: clicks on them and their context menu's commands.

#include <vector>

#include "model/draw_palette.h"

namespace hw {

enum class TPaletteButton { Left, Right };

struct PaletteClickOutcome {
    // Shapes that took the line type (the caller updates their mandala copies). When there are
    // any, the selection has been emptied and one undo step is due.
    std::vector<THW_Path*> changedShapes;
    bool openContextMenu = false;  // at the mouse, acting on FSelectedPalette
    bool repaintPalette = false;
};

// A mouse press on a sample box. `penOnly` is set while a tool is active that must keep its
// selection (stitch, offset, tracing image): the click then only chooses the pen.
PaletteClickOutcome paletteBoxMouseDown(TLinePalette& palette, int index, TPaletteButton button, bool ctrl,
                                        bool penOnly, ShapeRange shapes);
// Double clicks used to toggle visibility; the canvas now explains that Ctrl+click does it.
void paletteBoxDoubleClick(TLinePalette& palette);

// The context menu's commands on FSelectedPalette; the selection ones compare the shapes'
// palette index.
void actLinePaletteShowHide(TLinePalette& palette, ShapeRange shapes);
void actLinePaletteSelectAll(const TLinePalette& palette, ShapeRange shapes);
void actLinePaletteUnselectLineType(const TLinePalette& palette, ShapeRange shapes);
void actLinePaletteUnselectOthers(const TLinePalette& palette, ShapeRange shapes);

}  // namespace hw
