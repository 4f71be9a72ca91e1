// The options file is read at every start and rewritten at every exit. No text may give the
// program a value that stalls or breaks it, and what one session writes the next must read as
// the same settings.
//
// Writing and reading back all forty line types costs many times what reading the input does,
// so the save is checked once for every distinct set of settings read, not again for the many
// inputs that give settings already checked.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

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
    fuzz::check(std::isfinite(v) && v > 0, [&] { return std::string(name) + " read as " + std::to_string(v); });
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
    for (const TDrawPalette& e : palette.FPaletteList) {
        checkPositive(e.FThickness, "palette Thickness");
        fuzz::check(e.FDash != TStrokeDash::Custom, "palette entry with a custom dash");
    }
}

// What readOptions filled in.
struct Settings {
    THW_Options options;
    OptionsWindowSettings window;
    TLinePalette palette;
};

// Every field readOptions fills in, hashed. A field added to the settings must be added here,
// or settings differing only in it would count as checked.
static_assert(sizeof(THW_Options) == 192 && sizeof(OptionsWindowSettings) == 128,
              "the settings changed: hash the new fields in digest()");
std::uint64_t digest(const Settings& s)
{
    std::string bytes;
    const auto add = [&bytes](const auto& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    };
    const auto addText = [&bytes, &add](const std::string& text) {
        add(text.size());
        bytes += text;
    };
    const THW_Options& o = s.options;
    for (const bool flag : {o.FIsFixedPitchDefault, o.FUseAutoSave, o.FForceFitLastPrick, o.FIncrementalSelectionMode,
                            o.FMentoriWithoutCtrl, o.FSVG_with_templates, o.FSVG_with_text_shapes, o.FSVG_as_dots,
                            o.FShowStitchPattern, o.FReverseMouseWheelZoomDirection, o.FReverseCursorKeyGridAreaMove,
                            o.FDXFExportInvertY, o.FLoadDemoProjectAtStartup, o.FPinSideBar, o.FPrintInColor,
                            o.FUseDXFR14, o.FPrintRulerInside, o.FHighlightSnapTargets})
        bytes += flag ? '1' : '0';
    for (const float number : {o.FSVGDotRadius, o.FPrintCalibration.x, o.FPrintCalibration.y, o.FBoxStitchDistance,
                               o.FAutoPitchStopGap, o.FAutoPitchPrecision, o.FStitchThickness, o.FStitchOpacity,
                               o.FNotchAngle, o.FNotchDepth})
        add(number);
    add(o.FAutoPitchSteps);
    add(o.FStitchColor);
    add(o.FWhiteBGColor);
    addText(o.FLangID);
    addText(o.FLastVersion);
    addText(o.FDefaultFont);
    const OptionsWindowSettings& w = s.window;
    add(w.dimensionLineType);
    add(w.dimensionGap);
    add(w.dimensionFontSize);
    add(w.dimensionPrecision);
    add(w.textFontSize);
    for (const bool flag : {w.fontListNeedsReset, w.fixedPitch, w.showStitches, w.pinSidebar, w.loadDemoAtStartup})
        bytes += flag ? '1' : '0';
    addText(w.textFont);
    addText(w.language);
    add(w.fontList.size());
    for (const std::string& family : w.fontList)
        addText(family);
    // Four-byte fields without gaps between them.
    static_assert(sizeof(TDrawPalette) == 20);
    bytes.append(reinterpret_cast<const char*>(s.palette.FPaletteList.data()), sizeof s.palette.FPaletteList);
    return std::hash<std::string_view>{}(bytes);
}

// Saving writes into the file as read, so keys of other versions survive; the next start must
// read the same settings from it.
void checkSave(IniFile& ini, const Settings& read)
{
    writeOptions(ini, read.options, read.window, read.palette);
    Settings reread;
    readOptions(IniFile::parse(ini.text()), reread.options, reread.window, reread.palette);

    Settings expected = read;
    expected.options.FLastVersion = kProgramVersion;
    expected.window.textFont = read.window.textFont.empty() ? std::string("Arial") : oneLine(read.window.textFont);
    expected.options.FDefaultFont = expected.window.textFont;
    expected.options.FLangID = expected.window.language = oneLine(read.window.language);
    expected.window.fontListNeedsReset = false;
    for (std::string& family : expected.window.fontList)
        family = oneLine(family);
    fuzz::check(reread.options == expected.options, "the options do not survive a save");
    fuzz::check(reread.window == expected.window, "the window settings do not survive a save");
    fuzz::check(reread.palette.FPaletteList == expected.palette.FPaletteList, "the line palette does not survive a save");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = fuzz::asText(data, size);
    IniFile ini = IniFile::parse(text);

    // Rewriting a file must change nothing that was read from it.
    const std::string written = ini.text();
    fuzz::check(IniFile::parse(written).text() == written,
                [&] { return "the INI text " + fuzz::shown(written) + " reads differently"; });

    Settings read;
    readOptions(ini, read.options, read.window, read.palette);
    checkUsable(read.options, read.window, read.palette);

    static fuzz::SeenHashes checked;
    if (!checked.insert(digest(read)))
        checkSave(ini, read);
    return 0;
}
