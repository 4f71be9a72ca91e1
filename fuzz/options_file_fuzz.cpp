// The options file is read at every start and rewritten at every exit. No text may give the
// program a value that stalls or breaks it, and what one session writes the next must read as
// the same settings.

#include <algorithm>
#include <cmath>

#include "canvas/hw_options.h"
#include "common/ini_file.h"
#include "common/version.h"
#include "fuzz/fuzz_support.h"

using namespace hw;

namespace {

std::string oneLine(std::string s)
{
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

void checkPositive(float v, const char* name)
{
    fuzz::check(std::isfinite(v) && v > 0, std::string(name) + " read as " + std::to_string(v));
}

void checkUsable(const THW_Options& o, const OptionsWindowSettings& w, const TLinePalette& palette)
{
    checkPositive(o.FAutoPitchPrecision, "AutoPitchPrecision2");
    fuzz::check(std::isfinite(o.FAutoPitchStopGap) && o.FAutoPitchStopGap >= 0, "AutoPitchStopGap negative");
    fuzz::check(o.FAutoPitchSteps >= 1, "AutoPitchSteps2 below 1");
    checkPositive(o.FSVGDotRadius, "DotRadius");
    checkPositive(o.FPrintCalibration.x, "CalibrationX");
    checkPositive(o.FPrintCalibration.y, "CalibrationY");
    checkPositive(o.FBoxStitchDistance, "BoxStitch Distance");
    checkPositive(o.FStitchThickness, "ThreadThickness");
    checkPositive(o.FNotchDepth, "NotchDepth");
    fuzz::check(o.FNotchAngle > 0 && o.FNotchAngle <= 180, "NotchAngle outside (0, 180]");
    fuzz::check(w.dimensionLineType >= 0 && w.dimensionLineType <= kPaletteSize - 2, "Dimension LineType");
    fuzz::check(std::isfinite(w.dimensionGap) && w.dimensionGap >= 0, "Dimension Gap negative");
    checkPositive(w.dimensionFontSize, "Dimension FontSize");
    fuzz::check(w.dimensionPrecision >= 0 && w.dimensionPrecision <= 3, "Dimension Precision");
    checkPositive(w.textFontSize, "Text FontSize");
    for (const TDrawPallet& e : palette.FPalletList) {
        checkPositive(e.FThickness, "palette Thickness");
        fuzz::check(e.FDash != TStrokeDash::Custom, "palette entry with a custom dash");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::asText(data, size);
    IniFile ini = IniFile::parse(text);

    // Rewriting a file must change nothing that was read from it.
    const std::string written = ini.text();
    fuzz::check(IniFile::parse(written).text() == written, "the INI text " + fuzz::shown(written) + " reads differently");

    for (const std::string& section : ini.sections()) {
        for (const std::string& key : ini.keys(section)) {
            ini.readInteger(section, key, 0);
            ini.readBool(section, key, false);
            const double f = ini.readFloat(section, key, 0);
            fuzz::check(std::isfinite(f), "readFloat gave a non-finite number for [" + section + "] " + key);
        }
    }

    THW_Options options;
    OptionsWindowSettings window;
    TLinePalette palette;
    readOptions(ini, options, window, palette);
    checkUsable(options, window, palette);

    // Saving writes into the file as read, so keys of other versions survive.
    writeOptions(ini, options, window, palette);
    THW_Options reread;
    OptionsWindowSettings rereadWindow;
    TLinePalette rereadPalette;
    readOptions(IniFile::parse(ini.text()), reread, rereadWindow, rereadPalette);

    THW_Options expected = options;
    OptionsWindowSettings expectedWindow = window;
    expected.FLastVersion = kProgramVersion;
    expectedWindow.textFont = window.textFont.empty() ? std::string("Arial") : oneLine(window.textFont);
    expected.FDefaultFont = expectedWindow.textFont;
    expected.FLangID = expectedWindow.language = oneLine(window.language);
    expectedWindow.fontListNeedsReset = false;
    for (std::string& family : expectedWindow.fontList)
        family = oneLine(family);
    fuzz::check(reread == expected, "the options do not survive a save");
    fuzz::check(rereadWindow == expectedWindow, "the window settings do not survive a save");
    fuzz::check(rereadPalette.FPalletList == palette.FPalletList, "the line palette does not survive a save");
    return 0;
}
