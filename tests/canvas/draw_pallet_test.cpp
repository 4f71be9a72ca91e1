/*
 * Tests the line palette: its built-in entries and hints, restoring defaults, choosing an entry,
 * colours per background mode, finding the entry that governs a shape, hidden and unprinted line
 * types, and the mouse and menu operations that give a line type to the selected shapes or change
 * the selection. The Shapes helper owns each test's paths and passes on the pointer list these
 * operations take. Each test builds its own palette and shapes.
 */
#include "canvas/draw_pallet.h"

#include "model/hw_path.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hw {
namespace {

// A few shapes of a document, with the pointer view the palette operations take.
struct Shapes {
    // owned keeps the paths alive, and all lists them in the order they were added, which the
    // expected changedShapes vectors rely on.
    std::vector<std::unique_ptr<THW_Path>> owned;
    std::vector<THW_Path*> all;

    THW_Path& add(int palletIndex, TAlphaColor color, TStrokeDash dash = TStrokeDash::Solid, bool selected = false,
                  TShapeKind type = TShapeKind::Line)
    {
        // The path takes the palette index, the colour, thickness 1.0 and the dash. Its last
        // argument counts up from 1 with each shape added.
        owned.push_back(std::make_unique<THW_Path>(palletIndex, color, 1.0f, dash, static_cast<int>(owned.size()) + 1));
        THW_Path& s = *owned.back();
        s.FShapeType = type;
        s.FSelected = selected;
        all.push_back(&s);
        return s;
    }
    int selectedCount() const
    {
        int n = 0;
        for (const THW_Path* s : all)
            n += s->FSelected ? 1 : 0;
        return n;
    }
};

TEST(DrawPallet, BuiltInLineTypesAndHints)
{
    struct Case {
        int index;
        TAlphaColor black, white;
        float thickness;
        TStrokeDash dash;
        const char* hint;
    };
    // A hint is "#" followed by the one-based index in two digits, with a name added from #37 on.
    // For entries 10 to 35 the black and white colours are the same.
    const Case cases[] = {
        {0, 0xFF00FFFF, 0xFF00008B, 1.5f, TStrokeDash::Solid, "#01"},
        {3, 0xFFFFFF00, 0xFFBDB76B, 1.1f, TStrokeDash::Dash, "#04"},
        {6, 0xFF808080, 0xFFA9A9A9, 1.8f, TStrokeDash::DashDotDot, "#07"},
        {9, 0xFFFFC0CB, 0xFF8B008B, 1.5f, TStrokeDash::Dash, "#10"},
        {10, 0xFFFF0000, 0xFFFF0000, 1.5f, TStrokeDash::Solid, "#11"},
        {23, 0xFF777777, 0xFF777777, 1.5f, TStrokeDash::Solid, "#24"},
        {35, 0xFFBBBBBB, 0xFFBBBBBB, 1.5f, TStrokeDash::Solid, "#36"},
        {36, 0xFFFFFFFF, 0xFFD2691E, 1.0f, TStrokeDash::Dot, "#37 Stitching Hole"},
        {37, 0xFFEE82EE, 0xFFEE82EE, 1.5f, TStrokeDash::Dash, "#38 Boundary"},
        {38, 0xFFFFFFFF, 0xFF000000, 2.0f, TStrokeDash::Solid, "#39 Scale"},
        {39, 0xFFFF00FF, 0xFFFF40FF, 1.5f, TStrokeDash::Solid, "#40 Offset Preview"},
    };
    const TLinePalette palette;
    for (const Case& c : cases) {
        const TDrawPallet& e = palette.entry(c.index);
        EXPECT_EQ(e.FColor_BlackMode, c.black) << c.hint;
        EXPECT_EQ(e.FColor_WhiteMode, c.white) << c.hint;
        EXPECT_EQ(e.FThickness, c.thickness) << c.hint;
        EXPECT_EQ(e.FDash, c.dash) << c.hint;
        EXPECT_TRUE(e.FIsVisible);
        EXPECT_FALSE(e.FIgnoreInPrinting);
        EXPECT_EQ(paletteEntryHint(c.index), c.hint);
    }
    EXPECT_EQ(palette.currentPaletteIndex(), 0);
    // A fresh palette has entry 0 chosen, and its pen is #01's black-mode colour, thickness and
    // dash with index 0.
    EXPECT_EQ(palette.pen(), (TLinePen{0xFF00FFFF, 1.5f, TStrokeDash::Solid, 0}));
}

TEST(DrawPallet, DefaultsOverExistingEntriesKeepTheUsersDashWhereTheTableLeavesItOpen)
{
    TLinePalette palette;
    palette.choosePaletteEntry(5);
    palette.setBlackBackgroundMode(false);
    for (TDrawPallet& e : palette.FPalletList) {
        e.FDash = TStrokeDash::Dot;
        e.FThickness = 4;
        e.FColor_BlackMode = e.FColor_WhiteMode = 0xFF123456;
        e.FIsVisible = false;
        e.FIgnoreInPrinting = true;
    }
    // Restoring without a full reset sets every entry's colours and thickness back from
    // builtInLineTypes. It keeps visibility, the print flag, the white background and the current
    // choice. The dash is restored only where the table sets one, so the user's Dot stays
    // elsewhere.
    palette.setUpPalette(false);

    const auto& table = builtInLineTypes();
    for (int i = 0; i < kPaletteSize; ++i) {
        const TDrawPallet& e = palette.entry(i);
        const bool dashRestored = (i >= 3 && i <= 6) || i == 8 || i == 9 || i >= 36;
        EXPECT_EQ(e.FDash, dashRestored ? table[static_cast<size_t>(i)].dash : TStrokeDash::Dot) << i;
        EXPECT_EQ(e.FColor_BlackMode, table[static_cast<size_t>(i)].blackMode) << i;
        EXPECT_EQ(e.FThickness, table[static_cast<size_t>(i)].thickness) << i;
        EXPECT_FALSE(e.FIsVisible) << i;
        EXPECT_TRUE(e.FIgnoreInPrinting) << i;
        EXPECT_FALSE(e.FIsBlackBackgroundMode) << i;
    }
    EXPECT_EQ(palette.currentPaletteIndex(), 5);

    // A full reset also brings back choice 0, visibility and every dash, for example Solid on #02.
    palette.setUpPalette(true);
    EXPECT_EQ(palette.currentPaletteIndex(), 0);
    EXPECT_TRUE(palette.entry(7).FIsVisible);
    EXPECT_EQ(palette.entry(1).FDash, TStrokeDash::Solid);
}

TEST(DrawPallet, ChoosingMarksOneEntryAndTakesItsPen)
{
    TLinePalette palette;
    palette.entry(20).FIsSelected = true;  // a stray mark, as a loaded state might leave
    EXPECT_EQ(palette.currentPaletteIndex(), 20);  // the last marked one counts

    palette.choosePaletteEntry(4);
    EXPECT_EQ(palette.currentPaletteIndex(), 4);
    for (int i = 0; i < kPaletteSize; ++i)
        EXPECT_EQ(palette.entry(i).FIsSelected, i == 4) << i;
    EXPECT_EQ(palette.FSelectedPalette, 4);
    EXPECT_EQ(palette.pen(), (TLinePen{0xFFEE82EE, 1.5f, TStrokeDash::Dot, 4}));

    // Indexes outside the palette are ignored, so 40 and -1 leave entry 4 chosen.
    palette.choosePaletteEntry(40);
    palette.choosePaletteEntry(-1);
    EXPECT_EQ(palette.currentPaletteIndex(), 4);
}

TEST(DrawPallet, WhiteBackgroundChangesColoursNotShapes)
{
    TLinePalette palette;
    Shapes doc;
    THW_Path& line = doc.add(1, 0xFF00FF00, TStrokeDash::Solid);
    palette.setBlackBackgroundMode(false);
    // In white mode an entry's colour is its white-mode colour, and shapes keep their own colour.
    // setColor writes only the colour of the current mode.
    EXPECT_EQ(palette.entry(0).color(), 0xFF00008Bu);
    EXPECT_EQ(line.FColor, 0xFF00FF00u);

    palette.entry(0).setColor(0xFF111111);
    EXPECT_EQ(palette.entry(0).FColor_WhiteMode, 0xFF111111u);
    EXPECT_EQ(palette.entry(0).FColor_BlackMode, 0xFF00FFFFu);
}

TEST(DrawPallet, EntryOfShape)
{
    struct Case {
        const char* name;
        TShapeKind type;
        int palletIndex;
        TAlphaColor color;
        TStrokeDash dash;
        int entry;
    };
    const Case cases[] = {
        {"hole follows #37 whatever it holds", TShapeKind::Hole, 3, 0xFF00FF00, TStrokeDash::Solid, 36},
        {"index taken as it stands", TShapeKind::Line, 5, 0xFF000000, TStrokeDash::Solid, 5},
        {"index outside the palette", TShapeKind::Line, 45, 0xFF00FFFF, TStrokeDash::Solid, -1},
        {"index 0 matching #01", TShapeKind::Line, 0, 0xFF00FFFF, TStrokeDash::Solid, 0},
        {"colour and dash", TShapeKind::Line, 0, 0xFFFFFFFF, TStrokeDash::Dot, 36},
        {"first of colour and dash", TShapeKind::Line, 0, 0xFFFFFFFF, TStrokeDash::Solid, 2},
        {"colour only", TShapeKind::Line, 0, 0xFFFFFFFF, TStrokeDash::DashDot, 2},
        {"colour only, grey", TShapeKind::Line, 0, 0xFF808080, TStrokeDash::Dot, 5},
        {"dash of #07", TShapeKind::Line, 0, 0xFF808080, TStrokeDash::DashDotDot, 6},
        {"negative index", TShapeKind::Bezier, -1, 0xFFFF0000, TStrokeDash::Solid, 10},
        {"nothing matches", TShapeKind::Line, 0, 0xFF123456, TStrokeDash::Solid, -1},
    };
    TLinePalette palette;
    for (const Case& c : cases) {
        Shapes doc;
        const THW_Path& s = doc.add(c.palletIndex, c.color, c.dash, false, c.type);
        // Holes always map to #37. An index from 1 within the palette is taken as it stands, and
        // one beyond the palette gives -1. Index 0 or a negative index is matched instead: first
        // by colour and dash, then by colour alone, against the black-mode colours. For example,
        // white with DashDot matches no dash and falls back to #03, the first white entry.
        EXPECT_EQ(palette.paletteEntryOfShape(s), c.entry) << c.name;
    }
}

TEST(DrawPallet, HiddenAndUnprintedLineTypes)
{
    TLinePalette palette;
    Shapes doc;
    const THW_Path& stray = doc.add(0, 0xFF123456);
    THW_Path& five = doc.add(5, 0xFF808080, TStrokeDash::DashDot);

    palette.entry(5).FIsVisible = false;
    palette.entry(5).FIgnoreInPrinting = true;
    // A shape that matches no entry stays visible and printed.
    EXPECT_FALSE(palette.isShapeVisible(five));
    EXPECT_TRUE(palette.isShapeIgnoredInPrinting(five));
    EXPECT_TRUE(palette.isShapeVisible(stray));
    EXPECT_FALSE(palette.isShapeIgnoredInPrinting(stray));

    // Editing the line type's thickness after the shape took it must not bring it back to print.
    palette.entry(5).FThickness = 3;
    // The shape's thickness no longer matches the entry's, yet index 5 alone still decides which
    // entry governs it.
    five.FThickness = 1.8f;
    EXPECT_TRUE(palette.isShapeIgnoredInPrinting(five));
}

TEST(DrawPallet, ChoosingAnEntryGivesItToTheSelectedShapesExceptHoles)
{
    TLinePalette palette;
    Shapes doc;
    THW_Path& a = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);
    THW_Path& b = doc.add(2, 0xFFFFFFFF, TStrokeDash::Solid, true, TShapeKind::Bezier);
    THW_Path& hole = doc.add(36, 0xFFFFFFFF, TStrokeDash::Dot, true, TShapeKind::Hole);
    THW_Path& unselected = doc.add(2, 0xFFFFFFFF);

    // The arguments after the button are the Ctrl flag and the tool flag. A plain left click gives
    // the entry to the selected shapes that are not holes, then clears the whole selection, the
    // hole included.
    const auto out = paletteBoxMouseDown(palette, 4, TPaletteButton::Left, false, false, doc.all);

    EXPECT_EQ(out.changedShapes, (std::vector<THW_Path*>{&a, &b}));  // one undo step is due
    for (const THW_Path* s : {&a, &b}) {
        EXPECT_EQ(s->FPalletIndex, 4);
        EXPECT_EQ(s->FColor, 0xFFEE82EEu);
        EXPECT_EQ(s->FThickness, 1.5f);
        EXPECT_EQ(s->FDash, TStrokeDash::Dot);
    }
    EXPECT_EQ(hole.FPalletIndex, 36);
    EXPECT_EQ(hole.FColor, 0xFFFFFFFFu);
    EXPECT_EQ(unselected.FPalletIndex, 2);
    EXPECT_EQ(doc.selectedCount(), 0);
    EXPECT_EQ(palette.pen(), (TLinePen{0xFFEE82EE, 1.5f, TStrokeDash::Dot, 4}));
}

TEST(DrawPallet, ClickWhileAToolKeepsItsSelectionOnlyChangesThePen)
{
    TLinePalette palette;
    Shapes doc;
    THW_Path& a = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);

    // With the tool flag set, only the pen changes, and the selection and shapes are left as they
    // are.
    const auto out = paletteBoxMouseDown(palette, 4, TPaletteButton::Left, false, true, doc.all);
    EXPECT_TRUE(out.changedShapes.empty());
    EXPECT_EQ(a.FPalletIndex, 1);
    EXPECT_TRUE(a.FSelected);
    EXPECT_EQ(palette.currentPaletteIndex(), 4);
}

TEST(DrawPallet, OnlyHolesSelectedKeepsTheSelectionAndNeedsNoUndo)
{
    TLinePalette palette;
    Shapes doc;
    doc.add(36, 0xFFFFFFFF, TStrokeDash::Dot, true, TShapeKind::Hole);
    // When only holes are selected, nothing is changed and the selection stays.
    const auto out = paletteBoxMouseDown(palette, 2, TPaletteButton::Left, false, false, doc.all);
    EXPECT_TRUE(out.changedShapes.empty());
    EXPECT_EQ(doc.selectedCount(), 1);
}

TEST(DrawPallet, OneMemberOfAMandalaIsChangedItsCopiesFollowIt)
{
    TLinePalette palette;
    Shapes doc;
    THW_Path& first = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);
    THW_Path& second = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);
    THW_Path& other = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);
    first.FMandalaID = second.FMandalaID = 77;
    other.FMandalaID = 78;

    // Of the selected shapes that share mandala 77, only the first is changed, while other, in
    // mandala 78, is changed on its own.
    const auto changed = giveLineTypeToSelectedShapes(palette, 10, doc.all);
    EXPECT_EQ(changed, (std::vector<THW_Path*>{&first, &other}));
    EXPECT_EQ(second.FPalletIndex, 1);
}

TEST(DrawPallet, HidingDeselectsTheShapesItHides)
{
    TLinePalette palette;
    Shapes doc;
    THW_Path& ofFirst = doc.add(0, 0xFF00FFFF, TStrokeDash::Solid, true);
    THW_Path& ofFifth = doc.add(0, 0xFFEE82EE, TStrokeDash::Dot, true);  // index 0, governed by #05
    THW_Path& other = doc.add(3, 0xFFFFFF00, TStrokeDash::Dash, true);

    // Ctrl+click toggles the entry's visibility. Hiding deselects only the shapes the entry
    // governs: ofFirst matches #01, while ofFifth matches #05 by colour and dash.
    const auto out = paletteBoxMouseDown(palette, 0, TPaletteButton::Left, true, false, doc.all);
    EXPECT_TRUE(out.changedShapes.empty());
    EXPECT_FALSE(palette.entry(0).FIsVisible);
    EXPECT_FALSE(ofFirst.FSelected);
    EXPECT_TRUE(ofFifth.FSelected);
    EXPECT_TRUE(other.FSelected);
    EXPECT_EQ(palette.currentPaletteIndex(), 0);  // Ctrl+click does not choose

    paletteBoxMouseDown(palette, 0, TPaletteButton::Left, true, false, doc.all);
    EXPECT_TRUE(palette.entry(0).FIsVisible);
    EXPECT_FALSE(ofFirst.FSelected);  // showing selects nothing

    // A hidden shape must not stay selected, or a delete would remove what nobody sees.
    togglePaletteEntryVisibility(palette, 4, doc.all);
    EXPECT_FALSE(ofFifth.FSelected);
    EXPECT_TRUE(other.FSelected);
}

TEST(DrawPallet, DoubleClickWarningAndContextMenu)
{
    TLinePalette palette;
    Shapes doc;
    paletteBoxDoubleClick(palette);
    EXPECT_TRUE(palette.FShowDblClickLilneTypeChangeWarning);
    EXPECT_TRUE(palette.entry(6).FIsVisible);  // a double click toggles nothing

    // A right click marks entry 6 for the context menu without choosing it or clearing the warning
    // flag. The later Ctrl+click on entry 6 clears the flag and hides the entry.
    const auto right = paletteBoxMouseDown(palette, 6, TPaletteButton::Right, false, false, doc.all);
    EXPECT_TRUE(right.openContextMenu);
    EXPECT_EQ(palette.FSelectedPalette, 6);
    EXPECT_EQ(palette.currentPaletteIndex(), 0);
    EXPECT_TRUE(palette.FShowDblClickLilneTypeChangeWarning);

    paletteBoxMouseDown(palette, 6, TPaletteButton::Left, true, false, doc.all);
    EXPECT_FALSE(palette.FShowDblClickLilneTypeChangeWarning);
    EXPECT_FALSE(palette.entry(6).FIsVisible);
}

TEST(DrawPallet, ContextMenuSelectionCommands)
{
    TLinePalette palette;
    palette.FSelectedPalette = 6;
    Shapes doc;
    THW_Path& a = doc.add(6, 0xFF808080);
    THW_Path& b = doc.add(6, 0xFF808080);
    THW_Path& c = doc.add(2, 0xFFFFFFFF, TStrokeDash::Solid, true);
    b.FLayerID = 9;  // every layer counts

    // These commands act on FSelectedPalette, not on the chosen entry. Select all adds entry 6's
    // shapes to the selection and keeps the others, unselect others keeps only entry 6's shapes,
    // and unselect line type deselects entry 6's shapes alone.
    actLinePaletteSelectAll(palette, doc.all);
    EXPECT_TRUE(a.FSelected && b.FSelected && c.FSelected);

    actLinePaletteUnselectOthers(palette, doc.all);
    EXPECT_TRUE(a.FSelected && b.FSelected);
    EXPECT_FALSE(c.FSelected);

    c.FSelected = true;
    actLinePaletteUnselectLineType(palette, doc.all);
    EXPECT_FALSE(a.FSelected || b.FSelected);
    EXPECT_TRUE(c.FSelected);
}

}  // namespace
}  // namespace hw
