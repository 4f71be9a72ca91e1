/*
 * Checks fitTextToControl, which takes a control and a measure callback from font size to text
 * size. Controls that fill their parent's edge get a new font size and no width, other controls
 * keep their font and may get a new width, and controls marked leftAlone come back unchanged
 * without the measure ever being called.
 */
#include "canvas/fit_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace hw {
namespace {

// A text whose size grows in proportion to the font size.
struct LinearText {
    // Text width per point of font size; zero for the empty-text cases.
    float widthPerPoint;
    float heightPerPoint;
    // fitTextToControl calls this with each font size it tries, e.g. font 16 with {5, 1.5} gives
    // 80 x 24.
    TSizeF operator()(int fontSize) const
    {
        return {widthPerPoint * static_cast<float>(fontSize), heightPerPoint * static_cast<float>(fontSize)};
    }
};

TEST(FitTextToControl, FontSizeOfControlsFillingTheirParentsEdge)
{
    struct Case {
        const char* what;
        int fontSize;
        int tag;
        LinearText text;
        int expected;
    };
    // The box of a 100 x 30 control is 80 x 24: a 5 x 1.5 per point text fits up to 16.
    const LinearText wide{5, 1.5f};
    // At 16 the wide text is exactly 80 x 24 and at 17 it is 85 wide, so 16 is the fit; the tall
    // text is 24 high at 12 and 26 at 13. A tag of 13 caps growth at 14 but never lowers a size
    // that already fits.
    const Case cases[] = {
        {"too big shrinks to the largest size that fits", 20, 0, wide, 16},
        {"too small grows to the largest size that fits", 12, 0, wide, 16},
        {"already the largest size", 16, 0, wide, 16},
        {"tall text limited by the height", 20, 0, LinearText{1, 2}, 12},
        {"Tag stops growth one above it", 12, 13, wide, 14},
        {"Tag at the start size still allows one step", 13, 13, wide, 14},
        {"Tag does not shrink a text that fits", 16, 12, wide, 16},
        {"Tag above the fit changes nothing", 12, 40, wide, 16},
        {"shrinking stops at 10 even when the text still does not fit", 20, 0, LinearText{50, 1}, 10},
        {"11 that does not fit becomes 10", 11, 0, LinearText{50, 1}, 10},
        {"10 and below are kept although too big", 10, 0, LinearText{50, 1}, 10},
        {"10 and below are kept although growth would fit", 8, 0, wide, 8},
        {"an empty text stops growing at the largest size", 12, 0, LinearText{0, 0}, kLargestFittedFontSize},
        {"a font above the largest size is not grown", 200, 0, LinearText{0, 0}, 200},
    };
    // A fresh control per case, so no field carries over from the previous case.
    for (const Case& c : cases) {
        TFitTextControl control;
        control.width = 100;
        control.height = 30;
        control.fontSize = c.fontSize;
        control.tag = c.tag;
        // This flag selects the font-fitting path; without it the font is kept and only a width
        // may come back.
        control.fillsParentEdge = true;
        const TFitTextResult result = fitTextToControl(control, c.text);
        EXPECT_EQ(result.fontSize, c.expected) << c.what;
        // Fitting the font never hands back a width.
        EXPECT_FALSE(result.width) << c.what;
    }
}

TEST(FitTextToControl, OtherControlsKeepTheirFontAndTakeTheTextWidth)
{
    struct Case {
        const char* what;
        float controlWidth;
        int fontSize;
        LinearText text;
        std::optional<int> expectedWidth;
    };
    // The expected widths are 25 above the rounded text width: 12 × 5 = 60 gives 85, and 9 × 5 =
    // 45, whose 45.5 ties to 46, gives 71. A control already 85 wide gets no width, and a NaN text
    // width yields none.
    const Case cases[] = {
        // 60 + 0.5 is a tie and goes to the even 60; 65 + 0.5 goes to 66.
        {"tie rounds to even below", 40, 12, {5, 1}, 85},
        {"tie rounds to even above", 40, 13, {5, 1}, 91},
        {"a fraction rounds up", 40, 12, {5.025f, 1}, 86},
        {"a narrower text narrows the control", 300, 12, {5, 1}, 85},
        // The width holds the text at the font the control keeps, not at a shrunk size.
        {"a text too wide for the box at a large font", 100, 20, {10, 1}, 225},
        {"small fonts are measured as they are", 40, 9, {5, 1}, 71},
        {"no change, no width", 85, 12, {5, 1}, std::nullopt},
        {"a measure without a width leaves the width", 40, 12, {NAN, 1}, std::nullopt},
    };
    // fillsParentEdge keeps its constructed value, so these controls take the width path.
    for (const Case& c : cases) {
        TFitTextControl control;
        control.width = c.controlWidth;
        control.height = 30;
        control.fontSize = c.fontSize;
        const TFitTextResult result = fitTextToControl(control, c.text);
        // The font size never changes on this path, even when the text overflows the box.
        EXPECT_EQ(result.fontSize, c.fontSize) << c.what;
        EXPECT_EQ(result.width, c.expectedWidth) << c.what;
    }
}

TEST(FitTextToControl, ControlsLeftAloneAreNotMeasured)
{
    TFitTextControl control;
    control.width = 10;
    control.height = 10;
    control.fontSize = 30;
    control.leftAlone = true;
    // Both paths must be skipped while leftAlone is set.
    for (bool fills : {false, true}) {
        control.fillsParentEdge = fills;
        int measured = 0;
        // The lambda counts its calls and returns a size far too big, which would change the
        // result if the control were ever measured.
        const TFitTextResult result = fitTextToControl(control, [&](int) {
            ++measured;
            return TSizeF{1000, 1000};
        });
        EXPECT_EQ(result.fontSize, 30);
        EXPECT_FALSE(result.width);
        EXPECT_EQ(measured, 0);
    }
}

}  // namespace
}  // namespace hw
