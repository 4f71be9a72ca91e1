/*
 * Tests OptionsDialog: its constructor loads each control from THW_Options, and close either
 * discards or copies back. close(false, ...) leaves the options and the window settings untouched.
 * close(true, ...) writes each control to its option field and the fixed-pitch choice to
 * OptionsWindowSettings. Its number boxes evaluate typed arithmetic, clamp and round to their
 * limits, and reject text that does not parse while keeping their value.
 */
#include "canvas/options_dialog.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

// Fixed values shared by the tests. Each test compares against a fresh call, so the result cannot
// be altered through the copy being tested.
THW_Options someOptions()
{
    THW_Options o;
    o.FIsFixedPitchDefault = true;
    o.FAutoPitchPrecision = 0.005f;
    o.FAutoPitchSteps = 80;
    o.FPrintCalibration = {98.5f, 101.0f};
    o.FMentoriWithoutCtrl = false;
    return o;
}

TEST(OptionsDialog, CancelAfterEditingChangesNothing)
{
    THW_Options options = someOptions();
    // Starts as true so that OK's write of false to window.fixedPitch is visible, and so is
    // Cancel's keeping of true.
    OptionsWindowSettings window;
    window.fixedPitch = true;
    OptionsDialog dialog(options);
    // Every box turned away from what it showed.
    ASSERT_TRUE(dialog.fixedPitch);
    dialog.fixedPitch = false;
    dialog.precision.setValue(0.05);
    ASSERT_FALSE(dialog.useAutoSave);
    dialog.useAutoSave = true;
    ASSERT_FALSE(dialog.bevelWithoutCtrl);
    dialog.bevelWithoutCtrl = true;
    dialog.close(false, options, window);
    // THW_Options is compared whole, so a stray write to any field fails the test.
    EXPECT_EQ(options, someOptions());
    EXPECT_TRUE(window.fixedPitch);
}

TEST(OptionsDialog, OkCopiesEveryControlBack)
{
    THW_Options options = someOptions();
    OptionsWindowSettings window;
    window.fixedPitch = true;
    OptionsDialog dialog(options);
    EXPECT_TRUE(dialog.fixedPitch);
    // The float options come back as doubles in the boxes, e.g. 0.005f reads as 0.005.
    EXPECT_DOUBLE_EQ(dialog.precision.value(), 0.005);
    EXPECT_DOUBLE_EQ(dialog.calibrationX.value(), 98.5);
    EXPECT_FALSE(dialog.bevelWithoutCtrl);

    dialog.fixedPitch = false;
    dialog.forceFitLastPrick = false;
    dialog.precision.setValue(0.01);
    dialog.trialCount.setValue(10);
    dialog.stopGap.setValue(0.5);
    dialog.useAutoSave = true;
    dialog.incrementalSelection = true;
    dialog.bevelWithoutCtrl = true;
    // Control names differ from option fields: bevelWithoutCtrl fills FMentoriWithoutCtrl, and the
    // two calibration boxes fill FPrintCalibration.
    dialog.calibrationX.setValue(99.25);
    dialog.calibrationY.setValue(100.75);
    dialog.boxStitchDistance.setValue(50);
    dialog.reverseWheelZoom = true;
    dialog.reverseCursorKeyMove = false;
    dialog.close(true, options, window);

    // Fields no control touches keep their someOptions values, so a write to the wrong field shows
    // up as a mismatch.
    THW_Options expected = someOptions();
    expected.FIsFixedPitchDefault = false;
    expected.FForceFitLastPrick = false;
    expected.FAutoPitchPrecision = 0.01f;
    expected.FAutoPitchSteps = 10;
    expected.FAutoPitchStopGap = 0.5f;
    expected.FUseAutoSave = true;
    expected.FIncrementalSelectionMode = true;
    expected.FMentoriWithoutCtrl = true;
    expected.FPrintCalibration = {99.25f, 100.75f};
    expected.FBoxStitchDistance = 50;
    expected.FReverseMouseWheelZoomDirection = true;
    expected.FReverseCursorKeyGridAreaMove = false;
    EXPECT_EQ(options, expected);
    EXPECT_FALSE(window.fixedPitch);  // the stitch tool's radio buttons follow
}

// Worked limits: precision is clamped to 0.001–0.1 and rounded to three decimals (0.0126 becomes
// 0.013). The trial count is rounded to a whole number (12.6 becomes 13) with at least 1. The gap
// stays within 0.01–1 and calibration within 50–150, where 100-0.5*3 evaluates to 98.5. The
// distance stays within 0.1–1000 with one decimal (12.34 becomes 12.3).
TEST(OptionsDialog, NumberBoxesKeepTheirLimits)
{
    struct Case {
        const char* name;
        // A pointer to member, so that one loop can drive each box of a fresh dialog.
        NumberBox OptionsDialog::*box;
        const char* entered;
        double value;
    };
    const Case cases[] = {
        {"precision below", &OptionsDialog::precision, "0.0001", 0.001},
        {"precision above", &OptionsDialog::precision, "1", 0.1},
        {"precision decimals", &OptionsDialog::precision, "0.0126", 0.013},
        {"trial count whole", &OptionsDialog::trialCount, "12.6", 13},
        {"trial count at least 1", &OptionsDialog::trialCount, "0", 1},
        {"gap below", &OptionsDialog::stopGap, "0", 0.01},
        {"gap above", &OptionsDialog::stopGap, "2", 1},
        {"calibration arithmetic", &OptionsDialog::calibrationX, "100-0.5*3", 98.5},
        {"calibration below", &OptionsDialog::calibrationY, "10", 50},
        {"calibration above", &OptionsDialog::calibrationY, "200", 150},
        {"distance decimals", &OptionsDialog::boxStitchDistance, "12.34", 12.3},
        {"distance below", &OptionsDialog::boxStitchDistance, "0", 0.1},
        {"distance above", &OptionsDialog::boxStitchDistance, "2000", 1000},
    };
    for (const Case& c : cases) {
        OptionsDialog dialog{THW_Options{}};
        // Text that is in range after clamping or rounding still counts as accepted.
        ASSERT_TRUE((dialog.*c.box).enterText(c.entered)) << c.name;
        EXPECT_DOUBLE_EQ((dialog.*c.box).value(), c.value) << c.name;
    }

    OptionsDialog dialog{THW_Options{}};
    // A trailing operator does not parse. The status is false and carries a message, and the box
    // keeps the 100 it showed.
    const Status bad = dialog.calibrationX.enterText("100*");
    EXPECT_FALSE(bad);
    EXPECT_FALSE(bad.error().empty());
    EXPECT_DOUBLE_EQ(dialog.calibrationX.value(), 100);
}

}  // namespace
}  // namespace hw
