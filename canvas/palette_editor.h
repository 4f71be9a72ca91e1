#pragma once
// The rules of the "Edit Line Settings" window, without the window: it edits a copy of the
// palette and hands it back only on OK.

#include <array>
#include <string>
#include <string_view>

#include "common/number_box.h"
#include "model/draw_palette.h"

namespace hw {

enum class TPaletteEditorResult { Ok, Cancel, Default };

class PaletteEditor {
public:
    // Takes a copy of the entries and starts at the current one (#01 when none is current).
    explicit PaletteEditor(const TLinePalette& palette);

    // cmbLineTypeNum: "Line Type #1" ... "Line Type #40".
    static std::string lineTypeCaption(int index);
    int lineTypeIndex() const { return index_; }
    // Loads the entry into the controls; loading never writes back into the entry.
    void selectLineType(int index);

    // The controls as the window shows them.
    TAlphaColor pickerColor() const { return picker_; }
    double thickness() const { return nbThickness_.value(); }
    TStrokeDash dash() const { return dash_; }
    bool ignoreInPrinting() const { return ignoreInPrinting_; }
    int red() const { return colorRed(picker_); }
    int green() const { return colorGreen(picker_); }
    int blue() const { return colorBlue(picker_); }
    // edColor: "#RRGGBB", or the text being typed until it reads as a colour.
    const std::string& colorText() const { return colorText_; }

    // User changes; each writes the whole entry (colour into the current background's field).
    void setPickerColor(TAlphaColor color);
    void setRed(int value);
    void setGreen(int value);
    void setBlue(int value);
    // Six hex digits after an optional "#" give an opaque colour; anything else is kept as
    // typed text only.
    void typeColorText(std::string_view text);
    void setThickness(double value);
    void typeThickness(std::string_view text);
    Status enterThickness(std::string_view text);
    void setDash(TStrokeDash dash);
    void setIgnoreInPrinting(bool ignore);

    // The edited copy.
    const std::array<TDrawPalette, kPaletteSize>& entries() const { return entries_; }

    // OK hands the copy back, Default restores the built-in line types, Cancel does nothing;
    // after OK and Default the pen follows the current entry. The palette is not part of the
    // document, so nothing here is undone.
    void close(TPaletteEditorResult result, TLinePalette& palette) const;

private:
    void writeEntry();
    void setRgb(int red, int green, int blue);

    std::array<TDrawPalette, kPaletteSize> entries_;
    int index_ = 0;
    TAlphaColor picker_ = 0;
    NumberBox nbThickness_{0.5, 5, 2, 2};
    TStrokeDash dash_ = TStrokeDash::Solid;
    bool ignoreInPrinting_ = false;
    std::string colorText_;
};

}  // namespace hw
