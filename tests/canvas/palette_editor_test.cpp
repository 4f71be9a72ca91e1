/*
 * Tests PaletteEditor. It works on a copy of the palette's entries (entries()), loads one entry at
 * a time into its controls, and on any edit writes the whole entry from the controls into that
 * copy. Selecting an entry only loads it, never writes it, and colour edits go to the colour of
 * the current background mode. close applies the copy for Ok, drops it for Cancel, and resets the
 * palette for Default; the pen follows the palette's current entry.
 */
#include "canvas/palette_editor.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

TEST(PaletteEditor, StartsAtTheCurrentEntryAndLoadsItsControls)
{
    TLinePalette palette;
    palette.choosePaletteEntry(5);
    palette.entry(5).FIgnoreInPrinting = true;
    const PaletteEditor editor(palette);

    EXPECT_EQ(editor.lineTypeIndex(), 5);
    // Captions count from one, so index 5 is "Line Type #6".
    EXPECT_EQ(PaletteEditor::lineTypeCaption(5), "Line Type #6");
    // The values here are those of a new palette's entry 5, shown in the picker, the thickness
    // box, the dash, the check box, the channels and the hex text.
    EXPECT_EQ(editor.pickerColor(), 0xFF808080u);
    EXPECT_DOUBLE_EQ(editor.thickness(), 1.8);
    EXPECT_EQ(editor.dash(), TStrokeDash::DashDot);
    EXPECT_TRUE(editor.ignoreInPrinting());
    EXPECT_EQ(editor.red(), 0x80);
    EXPECT_EQ(editor.colorText(), "#808080");
}

TEST(PaletteEditor, LoadingAnEntryNeverWritesItBack)
{
    TLinePalette palette;
    palette.entry(2).FThickness = 0.2f;  // below the box's range, e.g. from a hand-edited file
    PaletteEditor editor(palette);
    editor.selectLineType(2);
    // The box clamps to its minimum of 0.5 when loading 0.2.
    EXPECT_DOUBLE_EQ(editor.thickness(), 0.5);
    editor.selectLineType(0);
    // Moving away from entry 2 left the copy at 0.2, so loading never wrote the clamped 0.5 back.
    EXPECT_EQ(editor.entries()[2].FThickness, 0.2f);
}

// Text is accepted only as exactly six hex digits, in any case, with at most one leading '#';
// accepted text is shown again in upper case with '#'. Rejected text stays as typed, and entry 0
// keeps its colour. The last case names the colour already shown, which the editor treats as
// nothing to apply, so its text is not reformatted.
TEST(PaletteEditor, ColourText)
{
    struct Case {
        const char* text;
        TAlphaColor color;  // FF00FFFF (#01 unchanged) when ignored
        const char* shownText;
    };
    const Case cases[] = {
        {"00ff00", 0xFF00FF00, "#00FF00"},
        {"#00FF00", 0xFF00FF00, "#00FF00"},
        {"#aBc123", 0xFFABC123, "#ABC123"},
        {"#00ff0", 0xFF00FFFF, "#00ff0"},
        {"##00ff00", 0xFF00FFFF, "##00ff00"},
        {"#00ff00a", 0xFF00FFFF, "#00ff00a"},
        {"0x00ff00", 0xFF00FFFF, "0x00ff00"},
        {" 00ff00", 0xFF00FFFF, " 00ff00"},
        {"00gg00", 0xFF00FFFF, "00gg00"},
        {"", 0xFF00FFFF, ""},
        {"00FFFF", 0xFF00FFFF, "00FFFF"},  // the picker's colour already: nothing to apply
    };
    const TLinePalette palette;
    for (const Case& c : cases) {
        PaletteEditor editor(palette);
        editor.typeColorText(c.text);
        EXPECT_EQ(editor.pickerColor(), c.color) << c.text;
        // With the palette's default background mode, a typed colour lands in FColor_BlackMode.
        EXPECT_EQ(editor.entries()[0].FColor_BlackMode, c.color) << c.text;
        EXPECT_EQ(editor.colorText(), c.shownText) << c.text;
    }
}

TEST(PaletteEditor, AnyChangeWritesTheWholeEntryIntoTheCurrentBackgroundsColour)
{
    TLinePalette palette;
    // A white background, so colour edits below must land in FColor_WhiteMode.
    palette.setBlackBackgroundMode(false);
    palette.entry(1).FThickness = 0.2f;
    PaletteEditor editor(palette);
    editor.selectLineType(1);

    editor.setDash(TStrokeDash::Dot);
    TDrawPalette e = editor.entries()[1];
    EXPECT_EQ(e.FDash, TStrokeDash::Dot);
    EXPECT_EQ(e.FThickness, 0.5f);  // the box's value goes with the rest of the entry
    EXPECT_EQ(e.FColor_WhiteMode, 0xFF006400u);

    // Channel values are clamped to 0–255, so 300 gives 0xFF and -4 gives 0. The result 0xFF12FF00
    // goes to the white-mode colour only.
    editor.setRed(0x12);
    editor.setGreen(300);
    editor.setBlue(-4);
    e = editor.entries()[1];
    EXPECT_EQ(e.FColor_WhiteMode, 0xFF12FF00u);
    EXPECT_EQ(e.FColor_BlackMode, 0xFF00FF00u);
    EXPECT_EQ(editor.colorText(), "#12FF00");

    // The picker sets all four bytes, then setBlue replaces only the low byte: 0x80102030 becomes
    // 0x80102040.
    editor.setPickerColor(0x80102030);
    editor.setBlue(0x40);
    EXPECT_EQ(editor.entries()[1].FColor_WhiteMode, 0x80102040u);  // alpha stays

    editor.setIgnoreInPrinting(true);
    EXPECT_TRUE(editor.entries()[1].FIgnoreInPrinting);
    EXPECT_EQ(palette.entry(1).FColor_WhiteMode, 0xFF006400u);  // only the copy
}

// Enter evaluates the text and clamps the result into 0.5–5. For example, 2*3 = 6 becomes 5, and
// 0.1 becomes 0.5. Text that does not parse, division by zero and empty text are refused, and both
// the box and entry 0 keep 1.5.
TEST(PaletteEditor, ThicknessBox)
{
    struct Case {
        const char* text;
        bool entered;   // Enter accepts it
        double value;   // the box afterwards, starting from 1.5
    };
    const Case cases[] = {
        {"1+0.75", true, 1.75},
        {"2*3", true, 5.0},
        {"0.1", true, 0.5},
        {"SQRT(4)", true, 2.0},
        {"1+", false, 1.5},
        {"abc", false, 1.5},
        {"1/0", false, 1.5},
        {"", false, 1.5},
    };
    const TLinePalette palette;
    for (const Case& c : cases) {
        PaletteEditor editor(palette);
        // The returned status is compared through its bool conversion.
        EXPECT_EQ(static_cast<bool>(editor.enterThickness(c.text)), c.entered) << c.text;
        EXPECT_DOUBLE_EQ(editor.thickness(), c.value) << c.text;
        // An accepted value also reaches entry 0 of the copy.
        EXPECT_FLOAT_EQ(editor.entries()[0].FThickness, static_cast<float>(c.value)) << c.text;
    }

    PaletteEditor editor(palette);
    // While typing, "2." reads as 2 and is written at once. "2.5x" does not parse, so the entry
    // keeps 2.
    editor.typeThickness("2.");
    EXPECT_FLOAT_EQ(editor.entries()[0].FThickness, 2.0f);
    editor.typeThickness("2.5x");
    EXPECT_FLOAT_EQ(editor.entries()[0].FThickness, 2.0f);
}

TEST(PaletteEditor, OkCancelAndDefault)
{
    TLinePalette palette;
    palette.choosePaletteEntry(1);
    {
        PaletteEditor editor(palette);
        editor.setDash(TStrokeDash::Dot);
        // Cancel leaves the palette exactly as it was.
        editor.close(TPaletteEditorResult::Cancel, palette);
        EXPECT_EQ(palette.entry(1).FDash, TStrokeDash::Solid);
    }
    {
        PaletteEditor editor(palette);
        editor.setDash(TStrokeDash::Dot);
        editor.setThickness(3);
        editor.typeColorText("#010203");
        // Switching to entry 3 keeps entry 1's edits in the copy, and Ok applies both entries.
        editor.selectLineType(3);
        editor.setDash(TStrokeDash::Solid);
        editor.close(TPaletteEditorResult::Ok, palette);
        EXPECT_EQ(palette.entry(1).FDash, TStrokeDash::Dot);
        EXPECT_EQ(palette.entry(3).FDash, TStrokeDash::Solid);
        // The pen follows the current entry 1, with the typed colour and thickness 3.
        EXPECT_EQ(palette.pen(), (TLinePen{0xFF010203, 3.0f, TStrokeDash::Dot, 1}));
    }
    {
        PaletteEditor editor(palette);
        editor.setThickness(4);  // discarded: Default works on the palette itself
        // Default acts on the palette passed in, not on the editor's copy: the entries and the pen
        // take the values asserted below.
        editor.close(TPaletteEditorResult::Default, palette);
        EXPECT_EQ(palette.entry(1).FDash, TStrokeDash::Dot);
        EXPECT_EQ(palette.entry(1).FColor_BlackMode, 0xFF00FF00u);
        EXPECT_EQ(palette.entry(1).FThickness, 1.5f);
        EXPECT_EQ(palette.entry(3).FDash, TStrokeDash::Dash);
        EXPECT_EQ(palette.pen(), (TLinePen{0xFF00FF00, 1.5f, TStrokeDash::Dot, 1}));
    }
}

}  // namespace
}  // namespace hw
