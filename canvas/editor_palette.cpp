// The line palette's sample boxes and their context menu, as the editor runs them.

#include <vector>

#include "canvas/edit_transaction.h"
#include "canvas/editor.h"
#include "canvas/palette_boxes.h"
#include "model/hw_path.h"

namespace hw {

std::vector<THW_Path*> TEditor::allShapes()
{
    // Raw pointers in document order; they stay valid only until the shape list changes.
    std::vector<THW_Path*> shapes;
    shapes.reserve(static_cast<size_t>(PathList().Count()));
    for (const auto& shape : PathList())
        shapes.push_back(shape.get());
    return shapes;
}

bool TEditor::pbPalletMouseDown(int index, TPaletteButton button, bool ctrl)
{
    // These tools keep their selection: a click only chooses their pen.
    const bool penOnly = tool_->keepsSelectionForPen();
    const std::vector<THW_Path*> shapes = allShapes();
    const PaletteClickOutcome outcome = paletteBoxMouseDown(FPalette, index, button, ctrl, penOnly, ShapeRange(shapes));
    TEdit edit(*this);
    // Each shape the palette click restyled is recorded in the edit, and a restyled mandala member
    // also regenerates its whole mandala, so the copies keep the same style.
    for (const THW_Path* shape : outcome.changedShapes) {
        edit.restyled(*shape);
        if (shape->FMandalaID != 0)
            edit.regenerateMandala(shape->FMandalaID);
    }
    // The whole click is one commit.
    edit.commit();
    requestRepaint();
    // The caller opens the context menu when the palette box asks for it.
    return outcome.openContextMenu;
}

void TEditor::pbPalletDblClick()
{
    paletteBoxDoubleClick(FPalette);
    requestRepaint();
}

void TEditor::registerPaletteCommands()
{
    // The context menu acts on the entry last right-clicked, over every shape.
    const auto add = [this](const char* name, void (*action)(TLinePalette&, ShapeRange)) {
        // Each context command runs its palette action over every shape in document order and then
        // repaints. The command's shortcut and enabled-state fields are left empty.
        commands.add(TCommand{name, name, {}, [this, action] {
                                  const std::vector<THW_Path*> shapes = allShapes();
                                  action(FPalette, ShapeRange(shapes));
                                  requestRepaint();
                              }, {}, {}});
    };
    add("actLinePaletteShowHide", [](TLinePalette& p, ShapeRange s) { actLinePaletteShowHide(p, s); });
    add("actLinePaletteSelectAll", [](TLinePalette& p, ShapeRange s) { actLinePaletteSelectAll(p, s); });
    add("actLinePaletteUnselectLineType", [](TLinePalette& p, ShapeRange s) { actLinePaletteUnselectLineType(p, s); });
    add("actLinePaletteUnselectOthers", [](TLinePalette& p, ShapeRange s) { actLinePaletteUnselectOthers(p, s); });
}

}  // namespace hw
