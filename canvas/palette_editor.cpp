/*
 * Holds the state of the Edit Line Settings window: a copy of every palette entry, the index of
 * the entry shown, and the values of the controls. selectLineType loads an entry into the
 * controls. Each setter changes one control and then calls writeEntry, which stores all the
 * controls back into the current entry, so the entry and the controls stay in step. close copies
 * the entries into the palette on OK or resets the palette on Default, and then makes the pen
 * follow the current entry.
 */
#include "canvas/palette_editor.h"

#include <algorithm>

#include "common/ascii_text.h"
#include "common/number_format.h"

namespace hw {

namespace {

// Writes two hex digits per channel, high nibble first, and leaves out alpha; a channel of 128
// gives the nibbles 8 and 0.
std::string rgbText(TAlphaColor c)
{
    std::string s = "#";
    for (const std::uint8_t part : {colorRed(c), colorGreen(c), colorBlue(c)}) {
        s += kUpperHexDigits[part >> 4];
        s += kUpperHexDigits[part & 0xF];
    }
    return s;
}

// Clamps before narrowing so that out-of-range values do not wrap: 300 becomes 255 and -5 becomes
// 0.
std::uint8_t channel(int value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

PaletteEditor::PaletteEditor(const TLinePalette& palette)
{
    for (int i = 0; i < kPaletteSize; ++i)
        entries_[static_cast<size_t>(i)].copyFrom(palette.entry(i));
    // When no entry is current the index is negative, and it falls back to entry 0.
    selectLineType(std::max(palette.currentPaletteIndex(), 0));
}

std::string PaletteEditor::lineTypeCaption(int index)
{
    return "Line Type #" + formatInt(index + 1);
}

void PaletteEditor::selectLineType(int index)
{
    // An invalid index leaves both index_ and the controls unchanged.
    if (!TLinePalette::isValidIndex(index))
        return;
    index_ = index;
    const TDrawPalette& e = entries_[static_cast<size_t>(index)];
    picker_ = e.color();
    nbThickness_.setValue(e.FThickness);
    dash_ = e.FDash;
    ignoreInPrinting_ = e.FIgnoreInPrinting;
    // The colour text is rebuilt, so any half-typed text is replaced by the loaded colour.
    colorText_ = rgbText(picker_);
}

void PaletteEditor::writeEntry()
{
    // Every field is overwritten from the controls, not only the field that changed.
    TDrawPalette& e = entries_[static_cast<size_t>(index_)];
    e.setColor(picker_);
    e.FThickness = static_cast<float>(nbThickness_.value());
    e.FDash = dash_;
    e.FIgnoreInPrinting = ignoreInPrinting_;
    colorText_ = rgbText(picker_);
}

void PaletteEditor::setPickerColor(TAlphaColor color)
{
    picker_ = color;
    writeEntry();
}

void PaletteEditor::setRgb(int red, int green, int blue)
{
    // The picker's alpha is kept; only the three channels change, and each one is clamped.
    setPickerColor(makeAlphaColor(colorAlpha(picker_), channel(red), channel(green), channel(blue)));
}

void PaletteEditor::setRed(int value)
{
    // The other two channels are read from the current picker colour.
    setRgb(value, green(), blue());
}

void PaletteEditor::setGreen(int value)
{
    setRgb(red(), value, blue());
}

void PaletteEditor::setBlue(int value)
{
    setRgb(red(), green(), value);
}

void PaletteEditor::typeColorText(std::string_view text)
{
    colorText_ = std::string(text);
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '#')
        digits.remove_prefix(1);
    // The text must be exactly six hex digits after an optional '#'. Text such as "#12345" stays
    // as typed and changes no colour.
    if (digits.size() != 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return hexDigitValue(c) >= 0; }))
        return;
    // Shifting in 24 bits moves the starting 0xFF into the top byte: "102030" gives 0xFF102030.
    TAlphaColor color = 0xFF;
    for (const char c : digits)
        color = (color << 4) | static_cast<TAlphaColor>(hexDigitValue(c));
    // When the colour is the same, writeEntry is skipped, so the typed text is kept as it is and
    // not rewritten by rgbText.
    if (color != picker_)
        setPickerColor(color);
}

void PaletteEditor::setThickness(double value)
{
    nbThickness_.setValue(value);
    writeEntry();
}

void PaletteEditor::typeThickness(std::string_view text)
{
    // The entry is written only when typeText reports true.
    if (nbThickness_.typeText(text))
        writeEntry();
}

Status PaletteEditor::enterThickness(std::string_view text)
{
    // The box's status is handed back to the caller, and the entry is written only on success.
    Status s = nbThickness_.enterText(text);
    if (s)
        writeEntry();
    return s;
}

void PaletteEditor::setDash(TStrokeDash dash)
{
    dash_ = dash;
    writeEntry();
}

void PaletteEditor::setIgnoreInPrinting(bool ignore)
{
    ignoreInPrinting_ = ignore;
    writeEntry();
}

void PaletteEditor::close(TPaletteEditorResult result, TLinePalette& palette) const
{
    switch (result) {
    // Cancel returns before takePenFromCurrentEntry, so the pen is not touched either.
    case TPaletteEditorResult::Cancel: return;
    case TPaletteEditorResult::Ok:
        for (int i = 0; i < kPaletteSize; ++i)
            palette.entry(i).copyFrom(entries_[static_cast<size_t>(i)]);
        break;
    // Default ignores the edited copy and rebuilds the palette's own entries.
    case TPaletteEditorResult::Default: palette.setUpPalette(false); break;
    }
    palette.takePenFromCurrentEntry();
}

}  // namespace hw
