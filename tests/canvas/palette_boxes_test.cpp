/*
 * Tests the palette box handlers. A left click on an entry makes it the pen; unless a tool keeps
 * its selection, it also restyles the selected non-hole shapes, clears the selection and returns
 * those shapes in changedShapes for one undo step. A Ctrl+click toggles the entry's visibility and
 * deselects shapes it hides, a right click records FSelectedPalette and asks for the context menu,
 * and a double click only sets the warning flag. Also covers the context menu's selection
 * commands, which act on FSelectedPalette across all layers.
 */
#include "canvas/palette_boxes.h"

#include "model/hw_path.h"
#include "tests/model/palette_shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace hw {
namespace {

using test::Shapes;

TEST(PaletteBoxes, ChoosingAnEntryGivesItToTheSelectedShapesExceptHoles)
{
    TLinePalette palette;
    Shapes doc;
    // The add arguments here are the palette index, the colour, the dash, whether the shape is
    // selected, and the kind.
    THW_Path& a = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);
    THW_Path& b = doc.add(2, 0xFFFFFFFF, TStrokeDash::Solid, true, TShapeKind::Bezier);
    THW_Path& hole = doc.add(36, 0xFFFFFFFF, TStrokeDash::Dot, true, TShapeKind::Hole);
    THW_Path& unselected = doc.add(2, 0xFFFFFFFF);

    // The arguments after the palette are the entry index, the button, the Ctrl flag and the flag
    // for a tool keeping its selection.
    const auto out = paletteBoxMouseDown(palette, 4, TPaletteButton::Left, false, false, doc.all);

    // Only selected non-hole shapes change, listed in document order. An empty list means no undo
    // step.
    EXPECT_EQ(out.changedShapes, (std::vector<THW_Path*>{&a, &b}));  // one undo step is due
    for (const THW_Path* s : {&a, &b}) {
        EXPECT_EQ(s->FPaletteIndex, 4);
        // Colour, thickness and dash all come from entry 4, matching the pen checked below.
        EXPECT_EQ(s->FColor, 0xFFEE82EEu);
        EXPECT_EQ(s->FThickness, 1.5f);
        EXPECT_EQ(s->FDash, TStrokeDash::Dot);
    }
    EXPECT_EQ(hole.FPaletteIndex, 36);
    EXPECT_EQ(hole.FColor, 0xFFFFFFFFu);
    EXPECT_EQ(unselected.FPaletteIndex, 2);
    EXPECT_EQ(doc.selectedCount(), 0);
    EXPECT_EQ(palette.pen(), (TLinePen{0xFFEE82EE, 1.5f, TStrokeDash::Dot, 4}));
}

TEST(PaletteBoxes, ClickWhileAToolKeepsItsSelectionOnlyChangesThePen)
{
    TLinePalette palette;
    Shapes doc;
    THW_Path& a = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);

    // With a tool active the click still chooses entry 4 as the pen, but touches no shape and no
    // selection.
    const auto out = paletteBoxMouseDown(palette, 4, TPaletteButton::Left, false, true, doc.all);
    EXPECT_TRUE(out.changedShapes.empty());
    EXPECT_EQ(a.FPaletteIndex, 1);
    EXPECT_TRUE(a.FSelected);
    EXPECT_EQ(palette.currentPaletteIndex(), 4);
}

TEST(PaletteBoxes, OnlyHolesSelectedKeepsTheSelectionAndNeedsNoUndo)
{
    TLinePalette palette;
    Shapes doc;
    doc.add(36, 0xFFFFFFFF, TStrokeDash::Dot, true, TShapeKind::Hole);
    // The hole is not restyled and stays selected, so nothing is reported for undo.
    const auto out = paletteBoxMouseDown(palette, 2, TPaletteButton::Left, false, false, doc.all);
    EXPECT_TRUE(out.changedShapes.empty());
    EXPECT_EQ(doc.selectedCount(), 1);
}

TEST(PaletteBoxes, HidingDeselectsTheShapesItHides)
{
    TLinePalette palette;
    Shapes doc;
    THW_Path& ofFirst = doc.add(0, 0xFF00FFFF, TStrokeDash::Solid, true);
    // Its palette index is 0, yet hiding entry 0 leaves it selected while hiding entry 4 later
    // deselects it.
    THW_Path& ofFifth = doc.add(0, 0xFFEE82EE, TStrokeDash::Dot, true);  // index 0, governed by #05
    THW_Path& other = doc.add(3, 0xFFFFFF00, TStrokeDash::Dash, true);

    // Ctrl+click on entry 0 hides it and deselects only ofFirst.
    const auto out = paletteBoxMouseDown(palette, 0, TPaletteButton::Left, true, false, doc.all);
    EXPECT_TRUE(out.changedShapes.empty());
    EXPECT_FALSE(palette.entry(0).FIsVisible);
    EXPECT_FALSE(ofFirst.FSelected);
    EXPECT_TRUE(ofFifth.FSelected);
    EXPECT_TRUE(other.FSelected);
    EXPECT_EQ(palette.currentPaletteIndex(), 0);  // Ctrl+click does not choose

    // A second Ctrl+click shows the entry again but reselects nothing.
    paletteBoxMouseDown(palette, 0, TPaletteButton::Left, true, false, doc.all);
    EXPECT_TRUE(palette.entry(0).FIsVisible);
    EXPECT_FALSE(ofFirst.FSelected);  // showing selects nothing

    // A hidden shape must not stay selected, or a delete would remove what nobody sees.
    togglePaletteEntryVisibility(palette, 4, doc.all);
    EXPECT_FALSE(ofFifth.FSelected);
    EXPECT_TRUE(other.FSelected);
}

TEST(PaletteBoxes, DoubleClickWarningAndContextMenu)
{
    TLinePalette palette;
    Shapes doc;
    // A double click only sets the warning flag.
    paletteBoxDoubleClick(palette);
    EXPECT_TRUE(palette.FShowDblClickLilneTypeChangeWarning);
    EXPECT_TRUE(palette.entry(6).FIsVisible);  // a double click toggles nothing

    const auto right = paletteBoxMouseDown(palette, 6, TPaletteButton::Right, false, false, doc.all);
    EXPECT_TRUE(right.openContextMenu);
    EXPECT_EQ(palette.FSelectedPalette, 6);
    // A right click records entry 6 for the context menu but leaves the pen on entry 0.
    EXPECT_EQ(palette.currentPaletteIndex(), 0);
    EXPECT_TRUE(palette.FShowDblClickLilneTypeChangeWarning);

    // A Ctrl+click clears the warning flag as well as hiding entry 6.
    paletteBoxMouseDown(palette, 6, TPaletteButton::Left, true, false, doc.all);
    EXPECT_FALSE(palette.FShowDblClickLilneTypeChangeWarning);
    EXPECT_FALSE(palette.entry(6).FIsVisible);
}

TEST(PaletteBoxes, ContextMenuSelectionCommands)
{
    TLinePalette palette;
    palette.FSelectedPalette = 6;
    Shapes doc;
    THW_Path& a = doc.add(6, 0xFF808080);
    THW_Path& b = doc.add(6, 0xFF808080);
    THW_Path& c = doc.add(2, 0xFFFFFFFF, TStrokeDash::Solid, true);
    b.FLayerID = 9;  // every layer counts

    // Select-all adds every entry-6 shape to the selection, so c stays selected.
    actLinePaletteSelectAll(palette, doc.all);
    EXPECT_TRUE(a.FSelected && b.FSelected && c.FSelected);

    // Unselect-others deselects shapes of any other entry and keeps those of entry 6.
    actLinePaletteUnselectOthers(palette, doc.all);
    EXPECT_TRUE(a.FSelected && b.FSelected);
    EXPECT_FALSE(c.FSelected);

    c.FSelected = true;
    // Unselect-line-type deselects the entry-6 shapes only.
    actLinePaletteUnselectLineType(palette, doc.all);
    EXPECT_FALSE(a.FSelected || b.FSelected);
    EXPECT_TRUE(c.FSelected);
}

}  // namespace
}  // namespace hw
