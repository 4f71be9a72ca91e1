/*
 * Checks the line-type palette against its built-in table: for each entry, the colour used on a
 * black background and on a white one, its thickness, dash and hint text. It also checks how
 * setUpPalette lays the table back over entries a user has edited. Choosing an entry must mark
 * that entry alone and build the current pen from it. A shape is traced back to an entry to decide
 * whether it is drawn and printed. Shapes come from test::Shapes documents, and each test starts
 * from a freshly constructed TLinePalette.
 */
#include "model/draw_palette.h"

#include "model/hw_path.h"
#include "tests/model/palette_shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace hw {
namespace {

using test::Shapes;

// A fresh palette is compared with eleven sampled entries. The hint is the one-based entry number
// padded to two digits, so index 9 gives "#10". Indices 36 to 39 also get a name after the number.
TEST(DrawPalette, BuiltInLineTypesAndHints)
{
    // One row per sampled entry: the black-background colour, the white-background colour, then
    // thickness, dash and the expected hint.
    struct Case {
        int index;
        TAlphaColor black, white;
        float thickness;
        TStrokeDash dash;
        const char* hint;
    };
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
        const TDrawPalette& e = palette.entry(c.index);
        // The hint is streamed into each failure message, so a failing row names its entry.
        EXPECT_EQ(e.FColor_BlackMode, c.black) << c.hint;
        EXPECT_EQ(e.FColor_WhiteMode, c.white) << c.hint;
        EXPECT_EQ(e.FThickness, c.thickness) << c.hint;
        EXPECT_EQ(e.FDash, c.dash) << c.hint;
        // Every sampled entry of a fresh palette is visible and printed.
        EXPECT_TRUE(e.FIsVisible);
        EXPECT_FALSE(e.FIgnoreInPrinting);
        // paletteEntryHint takes only the index, so the hint does not depend on the state of any
        // palette.
        EXPECT_EQ(paletteEntryHint(c.index), c.hint);
    }
    // The pen carries entry 0's black-mode colour rather than its white-mode one, so a fresh
    // palette draws for a black background; the pen's last field is the chosen index.
    EXPECT_EQ(palette.currentPaletteIndex(), 0);
    EXPECT_EQ(palette.pen(), (TLinePen{0xFF00FFFF, 1.5f, TStrokeDash::Solid, 0}));
}

// Every entry is overwritten with values the table does not hold, so each field shows whether
// setUpPalette(false) put it back. Colours and thickness return to the table. Visibility, the
// printing flag, the chosen entry and the background mode stay as the user left them. The dash
// comes back only for some entries.
TEST(DrawPalette, DefaultsOverExistingEntriesKeepTheUsersDashWhereTheTableLeavesItOpen)
{
    TLinePalette palette;
    palette.choosePaletteEntry(5);
    palette.setBlackBackgroundMode(false);
    // FPaletteList is edited directly, and every entry gets the same values.
    for (TDrawPalette& e : palette.FPaletteList) {
        e.FDash = TStrokeDash::Dot;
        e.FThickness = 4;
        e.FColor_BlackMode = e.FColor_WhiteMode = 0xFF123456;
        e.FIsVisible = false;
        e.FIgnoreInPrinting = true;
    }
    // With false, the choice of entry 5, made before the edits, is kept.
    palette.setUpPalette(false);

    const auto& table = builtInLineTypes();
    for (int i = 0; i < kPaletteSize; ++i) {
        const TDrawPalette& e = palette.entry(i);
        // Entries 3 to 6, 8, 9 and every entry from 36 on get the table's dash back; every other
        // entry keeps the Dot set above, so entry 7 stays dotted while entry 8 does not.
        const bool dashRestored = (i >= 3 && i <= 6) || i == 8 || i == 9 || i >= 36;
        EXPECT_EQ(e.FDash, dashRestored ? table[static_cast<size_t>(i)].dash : TStrokeDash::Dot) << i;
        EXPECT_EQ(e.FColor_BlackMode, table[static_cast<size_t>(i)].blackMode) << i;
        EXPECT_EQ(e.FThickness, table[static_cast<size_t>(i)].thickness) << i;
        EXPECT_FALSE(e.FIsVisible) << i;
        EXPECT_TRUE(e.FIgnoreInPrinting) << i;
        // setBlackBackgroundMode(false) ran before the edits and the loop never touched this flag,
        // so setUpPalette(false) leaves the white-background mode in place.
        EXPECT_FALSE(e.FIsBlackBackgroundMode) << i;
    }
    EXPECT_EQ(palette.currentPaletteIndex(), 5);

    // With true the reset goes further: the choice returns to entry 0, entry 7 is visible again,
    // and entry 1 loses the Dot that the false call left on it.
    palette.setUpPalette(true);
    EXPECT_EQ(palette.currentPaletteIndex(), 0);
    EXPECT_TRUE(palette.entry(7).FIsVisible);
    EXPECT_EQ(palette.entry(1).FDash, TStrokeDash::Solid);
}

TEST(DrawPalette, ChoosingMarksOneEntryAndTakesItsPen)
{
    TLinePalette palette;
    palette.entry(20).FIsSelected = true;  // a stray mark, as a loaded state might leave
    EXPECT_EQ(palette.currentPaletteIndex(), 20);  // the last marked one counts

    // Choosing clears every other mark, including the one put on entry 20, and records the index
    // in FSelectedPalette. It then builds the pen from the entry's black-mode colour, thickness
    // and dash, followed by the index 4.
    palette.choosePaletteEntry(4);
    EXPECT_EQ(palette.currentPaletteIndex(), 4);
    for (int i = 0; i < kPaletteSize; ++i)
        EXPECT_EQ(palette.entry(i).FIsSelected, i == 4) << i;
    EXPECT_EQ(palette.FSelectedPalette, 4);
    EXPECT_EQ(palette.pen(), (TLinePen{0xFFEE82EE, 1.5f, TStrokeDash::Dot, 4}));

    // Neither 40 nor -1 changes anything: after both calls the choice is still 4.
    palette.choosePaletteEntry(40);
    palette.choosePaletteEntry(-1);
    EXPECT_EQ(palette.currentPaletteIndex(), 4);
}

// Switching to the white background changes which colour entry 0 reports and which one setColor
// writes, but a shape already drawn keeps its own FColor.
TEST(DrawPalette, WhiteBackgroundChangesColoursNotShapes)
{
    TLinePalette palette;
    Shapes doc;
    THW_Path& line = doc.add(1, 0xFF00FF00, TStrokeDash::Solid);
    palette.setBlackBackgroundMode(false);
    // color() now reads FColor_WhiteMode, since the white background is on.
    EXPECT_EQ(palette.entry(0).color(), 0xFF00008Bu);
    EXPECT_EQ(line.FColor, 0xFF00FF00u);

    // setColor writes only the colour of the current mode; the black-mode colour stays the
    // table's.
    palette.entry(0).setColor(0xFF111111);
    EXPECT_EQ(palette.entry(0).FColor_WhiteMode, 0xFF111111u);
    EXPECT_EQ(palette.entry(0).FColor_BlackMode, 0xFF00FFFFu);
}

// The cases show the lookup order. A hole is always entry 36. A line with index 5 keeps it
// whatever its colour. An index of 0 or below leads to a search for the first entry matching
// colour and dash, and failing that the first matching colour alone. White with Dot finds entry
// 36, but white with DashDot falls back to entry 2, the first white entry. An index past the
// palette, or a colour no entry has, gives -1.
TEST(DrawPalette, EntryOfShape)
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
        // The fourth argument of add is false in every case; the fifth sets the shape kind.
        const THW_Path& s = doc.add(c.palletIndex, c.color, c.dash, false, c.type);
        EXPECT_EQ(palette.paletteEntryOfShape(s), c.entry) << c.name;
    }
}

// A shape's visibility and printing come from the entry it is traced to. The stray shape has index
// 0 and a colour no entry has, so it is traced to none and counts as visible and printed.
TEST(DrawPalette, HiddenAndUnprintedLineTypes)
{
    TLinePalette palette;
    Shapes doc;
    const THW_Path& stray = doc.add(0, 0xFF123456);
    THW_Path& five = doc.add(5, 0xFF808080, TStrokeDash::DashDot);

    palette.entry(5).FIsVisible = false;
    palette.entry(5).FIgnoreInPrinting = true;
    EXPECT_FALSE(palette.isShapeVisible(five));
    EXPECT_TRUE(palette.isShapeIgnoredInPrinting(five));
    EXPECT_TRUE(palette.isShapeVisible(stray));
    EXPECT_FALSE(palette.isShapeIgnoredInPrinting(stray));

    // Editing the line type's thickness after the shape took it must not bring it back to print.
    palette.entry(5).FThickness = 3;
    // The lookup goes by the shape's index 5, so the shape and the entry can differ in thickness
    // without changing the result.
    five.FThickness = 1.8f;
    EXPECT_TRUE(palette.isShapeIgnoredInPrinting(five));
}

// Three shapes on two mandalas are given entry 10's line type.
TEST(DrawPalette, OneMemberOfAMandalaIsChangedItsCopiesFollowIt)
{
    TLinePalette palette;
    Shapes doc;
    THW_Path& first = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);
    THW_Path& second = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);
    THW_Path& other = doc.add(1, 0xFF00FF00, TStrokeDash::Solid, true);
    first.FMandalaID = second.FMandalaID = 77;
    other.FMandalaID = 78;

    // Of mandala 77, only its first member is changed and returned; it is listed with the member
    // of 78 in document order. The second member of 77 keeps index 1.
    const auto changed = giveLineTypeToSelectedShapes(palette, 10, doc.all);
    EXPECT_EQ(changed, (std::vector<THW_Path*>{&first, &other}));
    EXPECT_EQ(second.FPaletteIndex, 1);
}

}  // namespace
}  // namespace hw
