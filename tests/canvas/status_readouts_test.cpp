/*
 * Tests the status-bar and selection readouts: truncatedReadout's number text, statusLineText
 * built from a view state, reportShape's labels for one shape, and refreshSelectionReadouts
 * summarising a selection. The expected strings pin the exact spacing and separators. Other cases
 * check that numbers keep a decimal point under a comma locale and that the words come from the
 * translation passed in.
 */
#include "canvas/status_readouts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/multi_lang.h"
#include "common/number_format.h"
#include "model/draw_palette.h"
#include "model/hw_path.h"
#include "tests/support/comma_locale.h"
#include "tests/support/shapes.h"

namespace hw {
namespace {

TEST(StatusReadouts, TruncatesToTwoDecimals)
{
    struct Case {
        double value;
        const char* text;
    };
    // Values are cut, not rounded: 12.349 gives 12.34. Trailing zeros go, so 11.8099 gives 11.8. A
    // value cut to zero shows as 0, never -0. The float cases sit just below their decimal, and
    // the readout still shows the decimal.
    const Case cases[] = {
        {10, "10"},       {11.8099, "11.8"},  {12.349, "12.34"},  {-12.349, "-12.34"},
        {0.0049, "0"},    {-0.0049, "0"},     {0.5, "0.5"},       {1234.5678, "1234.56"},
        // Values as the view holds them, in single precision: 0.29 is 0.28999999.
        {0.29f, "0.29"},  {-0.29f, "-0.29"},  {4.35f, "4.35"},   {0.333f, "0.33"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(truncatedReadout(c.value), c.text) << c.value;
}

TEST(StatusReadouts, StatusLineShowsScalePositionAndPendingSteps)
{
    struct Case {
        const char* name;
        bool sticky;
        int rotate, scale;
        const char* text;
    };
    // Pending steps follow the position after ";  ", with a further step after "; ". A step of 0
    // is left out.
    const Case cases[] = {
        {"mouse", false, 0, 0, "Scale 11.8, Pos: (2.9, -0.29)"},
        {"snap target", true, 0, 0, "Scale 11.8, Pos: (7.12, 8)<Sticky>"},
        {"rotation pending", false, -2, 0, "Scale 11.8, Pos: (2.9, -0.29);  Rotate: -2"},
        {"both pending", true, 3, -1, "Scale 11.8, Pos: (7.12, 8);  Rotate: 3; Scale: -1"},
        {"scale pending", false, 0, 4, "Scale 11.8, Pos: (2.9, -0.29);  Scale: 4"},
    };
    for (const Case& c : cases) {
        TViewState v;
        // The readout shows the scale cut to 11.8. The mouse is set in pixels at scale × (2.9,
        // -0.29), so the position reads (2.9, -0.29).
        v.FScale = {11.80992f, 11.80992f};
        v.FOffset = {0, 0};
        v.FLastMousePos = {v.FScale.x * 2.9f, v.FScale.y * -0.29f};
        v.FStickyExists = c.sticky;
        // With a snap target, its point (7.129 shows as 7.12) replaces the mouse position and
        // "<Sticky>" is appended.
        v.FStickyPoint = {7.129f, 8};
        v.FRequireSnapshotRotate = c.rotate;
        v.FRequireSnapshotScale = c.scale;
        EXPECT_EQ(statusLineText(v), c.text) << c.name;
    }
}

TEST(StatusReadouts, NumbersUseAPointWhateverTheLocale)
{
    // The comma locale lasts for this test's scope.
    test::CommaDecimalLocale comma;
    TViewState v;
    v.FScale = {12.5f, 12.5f};
    v.FLastMousePos = {25, 12.5f};
    // 25 and 12.5 pixels at scale 12.5 read as (2, 1).
    EXPECT_EQ(statusLineText(v), "Scale 12.5, Pos: (2, 1)");
    TSelectionReadouts labels;
    TLinePalette palette;
    auto l = test::line({0.5f, 1.25f}, {3.5f, 5.25f}, {.id = 9, .pallet = 3, .color = 0xFF112233});
    reportShape(labels, *l, 0, palette, builtInEnglish);
    // The palette index 3 is shown as 4, and the colour as eight hex digits.
    EXPECT_EQ(labels.lblRange, "Range=(0.50, 1.25)-(3.50, 5.25)  ; Palette=4; Color=FF112233");
    // The line's length is √(3² + 4²) = 5.
    EXPECT_EQ(labels.lblLength, "Length=5.00mm  ");
}

// Each phrase of another language, with its first number filled in.
TEST(StatusReadouts, WordsComeFromTheTranslation)
{
    // The marked translator echoes each phrase key with its first number. A phrase's number can
    // appear while later parts, such as the position, are left out.
    const TTranslate marked = [](std::string_view key) { return "<" + std::string(key) + " %1>"; };
    TViewState v;
    v.FScale = {12.5f, 12.5f};
    v.FRequireSnapshotRotate = -2;
    EXPECT_EQ(statusLineText(v, marked), "<StatusScalePos 12.5>;  <PendingRotate -2>");

    TLinePalette palette;
    auto l = test::line({1, 2}, {4, 6}, {.id = 5, .pallet = 2, .color = 0xFF00FF00});
    auto m = test::line({1, 2}, {4, 2}, {.id = 6, .pallet = 2, .color = 0xFF00FF00});
    TSelectionReadouts labels;
    reportShape(labels, *l, 1, palette, marked);
    // A selection count of 1 reads as 2, the same plus-one the English "(Sel=3)" for a count of 2
    // shows.
    EXPECT_EQ(labels.lblID, "<ReadoutSel 2> <ReadoutID 5>  ");
    EXPECT_EQ(labels.lblRange, "<ReadoutRange 1.00>  ; <ReadoutPalette 3>; <ReadoutColor FF00FF00>");
    EXPECT_EQ(labels.lblLength, "<ReadoutLength 5.00>  ");
    refreshSelectionReadouts(labels, {l.get(), m.get()}, palette, marked);
    // The selection's total is 5 + 3 = 8.
    EXPECT_EQ(labels.lblTotalLength, "<TotalLengthReadout 8.00>  ");
}

TEST(StatusReadouts, ReportOfOneShapeByType)
{
    TLinePalette palette;
    auto line = test::line({1, 2}, {4, 6}, {.id = 5, .pallet = 2, .color = 0xFF00FF00});
    auto arc = test::arcBetween({0, 0}, {10, 0}, {0, 10}, 90, {.id = 6, .pallet = 1, .color = 0xFFFF0000});
    auto circle = test::ellipse({0, 0}, 20, 20.005f, {.id = 7, .pallet = 4, .color = 0xFF0000FF});
    auto ellipse = test::ellipse({0, 0}, 20, 10, {.id = 8, .pallet = 4, .color = 0xFF0000FF});

    struct Case {
        const THW_Path* shape;
        int selectionCount;
        std::string id, range, length;
    };
    // Arc and ellipse lengths come from calcTotalLength, so only their formatting is checked here.
    const std::string arcLength = formatFixed(arc->calcTotalLength(), 2);
    // An arc's range runs from its start (10, 0) to its end (0, 10). Width 20 against height
    // 20.005 still reads as one diameter, while 20 against 10 shows both. Ellipses show no range
    // part, and the pre-filled "left over" shows lblRange is overwritten.
    const Case cases[] = {
        {line.get(), 0, "ID=5  ", "Range=(1.00, 2.00)-(4.00, 6.00)  ; Palette=3; Color=FF00FF00", "Length=5.00mm  "},
        {line.get(), 2, "(Sel=3) ID=5  ", "Range=(1.00, 2.00)-(4.00, 6.00)  ; Palette=3; Color=FF00FF00",
         "Length=5.00mm  "},
        {arc.get(), 0, "ID=6  ", "Range=(10.00, 0.00)-(0.00, 10.00)  ; Palette=2; Color=FFFF0000",
         "R=(10.00mm, 10.00mm), 90.0deg, Circumference=" + arcLength + "mm  "},
        {circle.get(), 0, "ID=7  ", "; Palette=5; Color=FF0000FF",
         "Diameter=20.00 Circumference=" + formatFixed(circle->calcTotalLength(), 2) + "mm  "},
        {ellipse.get(), 0, "ID=8  ", "; Palette=5; Color=FF0000FF",
         "Diameter=(20.00mm, 10.00mm) Circumference=" + formatFixed(ellipse->calcTotalLength(), 2) + "mm  "},
    };
    for (const Case& c : cases) {
        TSelectionReadouts labels;
        labels.lblRange = "left over";
        reportShape(labels, *c.shape, c.selectionCount, palette, builtInEnglish);
        EXPECT_EQ(labels.lblID, c.id) << c.shape->FID;
        EXPECT_EQ(labels.lblRange, c.range) << c.shape->FID;
        EXPECT_EQ(labels.lblLength, c.length) << c.shape->FID;
    }
}

TEST(StatusReadouts, SelectionSummaryByNumberOfMeasuredShapes)
{
    TLinePalette palette;
    auto a = test::line({0, 0}, {3, 4}, {.id = 1, .pallet = 2, .color = 0xFF00FF00});
    auto b = test::line({0, 0}, {0, 1.25f}, {.id = 2, .pallet = 2, .color = 0xFF00FF00});
    auto d1 = test::dot({1, 1}, 0.45f, {.id = 3, .pallet = 6, .color = 0xFFABCDEF});
    auto d2 = test::dot({2, 2}, 0.45f, {.id = 4, .pallet = 7, .color = 0xFF123456});

    // Every label starts filled, so each case shows which labels it rewrites and which it keeps.
    TSelectionReadouts filled{"id", "range", "length", "total", "stitches"};
    struct Case {
        const char* name;
        std::vector<THW_Path*> selected;
        TSelectionReadouts expected;
    };
    // Lines of 5 and 1.25 give a total of 6.25 and leave the other labels alone. With a single
    // line the total is cleared. Dots only put the last one's ID, palette (7 shown as 8) and
    // colour in lblRange and clear the rest. An empty selection clears every label.
    const Case cases[] = {
        {"two lines", {a.get(), b.get(), d1.get()}, {"id", "range", "length", "Total Length=6.25mm  ", "stitches"}},
        {"one line", {a.get(), d1.get()}, {"id", "range", "length", "", "stitches"}},
        // No line or curve: the last selected shape's line type.
        {"dots only", {d1.get(), d2.get()}, {"", "ID=4; Palette=8; Color=FF123456", "", "", ""}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        TSelectionReadouts labels = filled;
        refreshSelectionReadouts(labels, c.selected, palette);
        EXPECT_EQ(labels.lblID, c.expected.lblID) << c.name;
        EXPECT_EQ(labels.lblRange, c.expected.lblRange) << c.name;
        EXPECT_EQ(labels.lblLength, c.expected.lblLength) << c.name;
        EXPECT_EQ(labels.lblTotalLength, c.expected.lblTotalLength) << c.name;
        EXPECT_EQ(labels.lblNumOfStitches, c.expected.lblNumOfStitches) << c.name;
    }
}

}  // namespace
}  // namespace hw
