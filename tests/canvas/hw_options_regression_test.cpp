// Options files that once handed the program values it cannot work with.

#include "canvas/hw_options.h"
#include "tests/support/fuzz_inputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace hw {
namespace {

// Everything readOptions fills from one parsed file.
struct Read {
    THW_Options options;
    OptionsWindowSettings window;
    TLinePalette palette;
};

Read readText(std::string_view text)
{
    Read r;
    // Reads from parsed text without touching any file on disk.
    readOptions(IniFile::parse(text), r.options, r.window, r.palette);
    return r;
}

bool positive(float v)
{
    // NaN and the infinities fail, as does zero.
    return std::isfinite(v) && v > 0;
}

TEST(HwOptionsRegression, SavedFuzzInputsGiveUsableValues)
{
    // Fails outright when no saved inputs are found, rather than passing with nothing checked.
    const auto inputs = test::fuzzInputs("options_file");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        const Read r = readText(input.bytes);
        const THW_Options& o = r.options;
        // Each value checked here must stay finite and above zero whatever bytes the input holds.
        EXPECT_TRUE(positive(o.FAutoPitchPrecision));
        EXPECT_TRUE(positive(o.FSVGDotRadius));
        EXPECT_TRUE(positive(o.FPrintCalibration.x) && positive(o.FPrintCalibration.y));
        EXPECT_TRUE(positive(o.FBoxStitchDistance));
        EXPECT_TRUE(positive(o.FStitchThickness));
        EXPECT_TRUE(positive(o.FNotchDepth) && positive(o.FNotchAngle));
        EXPECT_TRUE(positive(r.window.dimensionFontSize) && positive(r.window.textFontSize));
        for (const TDrawPalette& e : r.palette.FPaletteList)
            EXPECT_TRUE(positive(e.FThickness));
    }
}

// A value above zero that no single can hold reads as zero: a zero search precision never ends,
// a zero calibration divides by zero.
TEST(HwOptionsRegression, PositiveValuesTooSmallForASingleKeepTheDefault)
{
    struct Case {
        const char* section;
        const char* key;
        std::function<float(const Read&)> value;
    };
    // One case per value the previous test checks, each under the section and key it is read from.
    const Case cases[] = {
        {"AutoPitch", "AutoPitchPrecision2", [](const Read& r) { return r.options.FAutoPitchPrecision; }},
        {"SVG", "DotRadius", [](const Read& r) { return r.options.FSVGDotRadius; }},
        {"Print", "CalibrationX", [](const Read& r) { return r.options.FPrintCalibration.x; }},
        {"BoxStitch", "Distance", [](const Read& r) { return r.options.FBoxStitchDistance; }},
        {"Stitch", "ThreadThickness", [](const Read& r) { return r.options.FStitchThickness; }},
        {"Notch", "NotchDepth", [](const Read& r) { return r.options.FNotchDepth; }},
        {"Notch", "NotchAngle", [](const Read& r) { return r.options.FNotchAngle; }},
        {"Dimension", "FontSize", [](const Read& r) { return r.window.dimensionFontSize; }},
        {"Text", "FontSize", [](const Read& r) { return r.window.textFontSize; }},
        {"LinePallet5", "Thickness", [](const Read& r) { return r.palette.entry(5).FThickness; }},
    };
    // Never passed to readOptions, so it holds the constructed defaults to compare against.
    const Read defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.key);
        // 1e-50 is above zero but below the smallest float, so it would convert to zero.
        const std::string file = std::string("[") + c.section + "]\r\n" + c.key + "=1e-50\r\n";
        EXPECT_EQ(c.value(readText(file)), c.value(defaults));
        // A plain value under the same key is read, so the first check cannot pass merely because
        // the key is ignored.
        EXPECT_EQ(c.value(readText(std::string("[") + c.section + "]\r\n" + c.key + "=0.25\r\n")), 0.25f);
    }
}

}  // namespace
}  // namespace hw
