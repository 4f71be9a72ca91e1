/*
 * Reads and writes the program's options, line palette and Options window settings as an INI file.
 * readOptions takes each key over the value the caller passed in and keeps that value when the key
 * is missing, unreadable or out of range, so defaults set before loading survive an old or damaged
 * file; several options also seed the window's copy in `w`. writeOptions writes everything back,
 * taking some keys (stitch display, text font, language, sidebar, demo) from the window's copy
 * rather than from `o`. loadOptionsFile and saveOptionsFile wrap these with a guarded whole-file
 * read, and saving starts from the existing file's contents so other sections stay, then replaces
 * the file in one atomic write.
 */
#include "canvas/hw_options.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "common/atomic_file.h"
#include "common/number_format.h"
#include "common/read_guard.h"
#include "common/version.h"

namespace hw {

namespace {

// Limits beyond which a stored value would stall or break the code that uses it (a zero search
// precision never ends, a zero calibration divides by zero).
struct Range {
    double low;
    double high;
    // Whether low itself is allowed; high is always allowed.
    bool lowIncluded;
};
// Zero is excluded here; kNonNegative allows it and kAngle takes (0, 180]. The float maximum as
// ceiling keeps the narrowed value finite.
constexpr Range kPositive{0, std::numeric_limits<float>::max(), false};
constexpr Range kNonNegative{0, std::numeric_limits<float>::max(), true};
constexpr Range kAngle{0, 180, false};

float readSingle(const IniFile& ini, std::string_view section, std::string_view key, float current, Range range)
{
    // The NaN default tells a missing or unreadable key apart from any stored number.
    const double v = ini.readFloat(section, key, std::numeric_limits<double>::quiet_NaN());
    const bool aboveLow = range.lowIncluded ? v >= range.low : v > range.low;
    // Out-of-range values keep the current value rather than being clamped.
    if (std::isnan(v) || !aboveLow || v > range.high)
        return current;
    const auto single = static_cast<float>(v);
    // A positive text too small for a single comes out as zero, which the range excludes too.
    if (!range.lowIncluded && single <= range.low)
        return current;
    return single;
}

int readIntegerIn(const IniFile& ini, std::string_view section, std::string_view key, int current, int low,
                  int high)
{
    // Read as 64 bits so a stored value beyond int range is rejected instead of wrapped, e.g.
    // 4294967297 is refused rather than becoming 1.
    const long long v = ini.readInt64(section, key, current);
    return v < low || v > high ? current : static_cast<int>(v);
}

TAlphaColor readColor(const IniFile& ini, std::string_view section, std::string_view key, TAlphaColor current)
{
    const long long v = ini.readInt64(section, key, current);
    // Colours take 0 through 0xFFFFFFFF; a negative or larger number keeps the current colour.
    return v < 0 || v > 0xFFFFFFFFLL ? current : static_cast<TAlphaColor>(v);
}

std::string palletSection(int index)
{
    return "LinePallet" + formatInt(index);
}

std::string familyKey(std::size_t index)
{
    return "family" + formatInt(static_cast<long long>(index));
}

void readPalette(const IniFile& ini, TLinePalette& palette)
{
    // Each entry has its own section, "LinePallet" plus its index; keys it lacks keep that entry's
    // values.
    for (int i = 0; i < kPaletteSize; ++i) {
        const std::string s = palletSection(i);
        TDrawPalette& e = palette.entry(i);
        e.FThickness = readSingle(ini, s, "Thickness", e.FThickness, kPositive);
        e.FColor_BlackMode = readColor(ini, s, "Color", e.FColor_BlackMode);
        e.FColor_WhiteMode = readColor(ini, s, "ColorW", e.FColor_WhiteMode);
        e.FIgnoreInPrinting = ini.readBool(s, "NotForPrint", e.FIgnoreInPrinting);
        // A palette entry has no custom dash pattern to go with "Custom".
        const auto dash = textToStrokeDash(ini.readString(s, "Dash", ""));
        // Dash text that textToStrokeDash does not know yields no value and keeps the entry's
        // dash.
        if (dash && *dash != TStrokeDash::Custom)
            e.FDash = *dash;
    }
}

void readFontList(const IniFile& ini, OptionsWindowSettings& window)
{
    // A missing key counts as needing a reset, and the stored list is then not read, leaving
    // window.fontList as the caller set it; saving writes false.
    window.fontListNeedsReset = ini.readBool("Font", "RequireReset", true);
    if (window.fontListNeedsReset)
        return;
    // The count cannot exceed the keys present; a huge count must not mean a huge loop.
    const long long count = ini.readInt64("Font", "count", 0);
    // Example: a count of 1000 in a section of 5 keys reads 5 family keys; the section's other
    // keys count towards that bound too.
    const std::size_t n = count <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(count), ini.keys("Font").size());
    window.fontList.clear();
    // Keys are numbered from family0; a missing or empty one is skipped, not added as an empty
    // name.
    for (std::size_t i = 0; i < n; ++i) {
        std::string family = ini.readString("Font", familyKey(i), "");
        if (!family.empty())
            window.fontList.push_back(std::move(family));
    }
}

}  // namespace

void readOptions(const IniFile& ini, THW_Options& o, OptionsWindowSettings& w, TLinePalette& palette)
{
    o.FUseAutoSave = ini.readBool("AutoSave", "UseAutoSave", o.FUseAutoSave);
    o.FIsFixedPitchDefault = ini.readBool("AutoPricking", "IsFixedPitchDefault", o.FIsFixedPitchDefault);
    w.fixedPitch = o.FIsFixedPitchDefault;
    o.FForceFitLastPrick = ini.readBool("AutoPitch", "ForceFitLastPrick", o.FForceFitLastPrick);
    o.FAutoPitchPrecision = readSingle(ini, "AutoPitch", "AutoPitchPrecision2", o.FAutoPitchPrecision, kPositive);
    o.FAutoPitchStopGap = readSingle(ini, "AutoPitch", "AutoPitchStopGap", o.FAutoPitchStopGap, kNonNegative);
    // At least one step; the ceiling is only int's own limit.
    o.FAutoPitchSteps = readIntegerIn(ini, "AutoPitch", "AutoPitchSteps2", o.FAutoPitchSteps, 1,
                                      std::numeric_limits<int>::max());
    o.FIncrementalSelectionMode = ini.readBool("Edit", "IncrementalSelectionMode", o.FIncrementalSelectionMode);
    o.FMentoriWithoutCtrl = ini.readBool("Edit", "MentoriWithoutCtrl", o.FMentoriWithoutCtrl);
    o.FSVGDotRadius = readSingle(ini, "SVG", "DotRadius", o.FSVGDotRadius, kPositive);
    o.FPrintCalibration.x = readSingle(ini, "Print", "CalibrationX", o.FPrintCalibration.x, kPositive);
    o.FPrintCalibration.y = readSingle(ini, "Print", "CalibrationY", o.FPrintCalibration.y, kPositive);
    o.FBoxStitchDistance = readSingle(ini, "BoxStitch", "Distance", o.FBoxStitchDistance, kPositive);
    o.FLastVersion = ini.readString("Version", "AppVersion", o.FLastVersion);
    // Line types 0 through kPaletteSize - 2; the last palette index is refused.
    w.dimensionLineType = readIntegerIn(ini, "Dimension", "LineType", w.dimensionLineType, 0, kPaletteSize - 2);
    w.dimensionGap = readSingle(ini, "Dimension", "Gap", w.dimensionGap, kNonNegative);
    w.dimensionFontSize = readSingle(ini, "Dimension", "FontSize", w.dimensionFontSize, kPositive);
    // Precision 0 to 3.
    w.dimensionPrecision = readIntegerIn(ini, "Dimension", "Precision", w.dimensionPrecision, 0, 3);
    o.FDefaultFont = ini.readString("Text", "FontFace", o.FDefaultFont);
    w.textFont = o.FDefaultFont;
    w.textFontSize = readSingle(ini, "Text", "FontSize", w.textFontSize, kPositive);
    o.FSVG_as_dots = ini.readBool("SVG", "AsDots", o.FSVG_as_dots);
    o.FSVG_with_templates = ini.readBool("SVG", "WithTemplates", o.FSVG_with_templates);
    o.FSVG_with_text_shapes = ini.readBool("SVG", "WithTextShapes", o.FSVG_with_text_shapes);
    o.FDXFExportInvertY = ini.readBool("DXF", "InvertYOnDXFExport", o.FDXFExportInvertY);
    o.FUseDXFR14 = ini.readBool("DXF", "UseR14", o.FUseDXFR14);
    o.FShowStitchPattern = ini.readBool("Stitch", "ShowStitchPattern", o.FShowStitchPattern);
    w.showStitches = o.FShowStitchPattern;
    o.FReverseMouseWheelZoomDirection =
        ini.readBool("ZoomScroll", "ReverseMouseWheelZoomDirection", o.FReverseMouseWheelZoomDirection);
    o.FReverseCursorKeyGridAreaMove =
        ini.readBool("ZoomScroll", "ReverseCursorKeyGridAreaMove", o.FReverseCursorKeyGridAreaMove);
    o.FPrintInColor = ini.readBool("Print", "PrintInColor", o.FPrintInColor);
    o.FPrintRulerInside = ini.readBool("Print", "PrintRulerInside", o.FPrintRulerInside);
    o.FStitchThickness = readSingle(ini, "Stitch", "ThreadThickness", o.FStitchThickness, kPositive);
    o.FNotchDepth = readSingle(ini, "Notch", "NotchDepth", o.FNotchDepth, kPositive);
    o.FNotchAngle = readSingle(ini, "Notch", "NotchAngle", o.FNotchAngle, kAngle);
    readPalette(ini, palette);
    readFontList(ini, w);
    o.FLangID = ini.readString("General", "LangID", o.FLangID);
    w.language = o.FLangID;
    o.FPinSideBar = ini.readBool("General", "PinSidebar", o.FPinSideBar);
    w.pinSidebar = o.FPinSideBar;
    o.FLoadDemoProjectAtStartup = ini.readBool("Demo", "LoadAtStartup", o.FLoadDemoProjectAtStartup);
    w.loadDemoAtStartup = o.FLoadDemoProjectAtStartup;
}

void writeOptions(IniFile& ini, const THW_Options& o, const OptionsWindowSettings& w, const TLinePalette& palette)
{
    // The running program's version is written, while reading stores the file's in FLastVersion.
    ini.writeString("Version", "AppVersion", kProgramVersion);
    ini.writeBool("AutoSave", "UseAutoSave", o.FUseAutoSave);
    ini.writeBool("AutoPricking", "IsFixedPitchDefault", o.FIsFixedPitchDefault);
    ini.writeBool("AutoPitch", "ForceFitLastPrick", o.FForceFitLastPrick);
    ini.writeFloat("AutoPitch", "AutoPitchPrecision2", o.FAutoPitchPrecision);
    ini.writeFloat("AutoPitch", "AutoPitchStopGap", o.FAutoPitchStopGap);
    ini.writeInteger("AutoPitch", "AutoPitchSteps2", o.FAutoPitchSteps);
    ini.writeBool("Edit", "IncrementalSelectionMode", o.FIncrementalSelectionMode);
    ini.writeBool("Edit", "MentoriWithoutCtrl", o.FMentoriWithoutCtrl);
    ini.writeFloat("SVG", "DotRadius", o.FSVGDotRadius);
    ini.writeFloat("Print", "CalibrationX", o.FPrintCalibration.x);
    ini.writeFloat("Print", "CalibrationY", o.FPrintCalibration.y);
    ini.writeFloat("BoxStitch", "Distance", o.FBoxStitchDistance);
    ini.writeInteger("Dimension", "LineType", w.dimensionLineType);
    ini.writeFloat("Dimension", "Gap", w.dimensionGap);
    ini.writeFloat("Dimension", "FontSize", w.dimensionFontSize);
    ini.writeInteger("Dimension", "Precision", w.dimensionPrecision);
    // An empty family is written as a fixed family name, so the file never stores an empty face.
    ini.writeString("Text", "FontFace", w.textFont.empty() ? std::string("Arial") : w.textFont);
    ini.writeFloat("Text", "FontSize", w.textFontSize);
    ini.writeBool("SVG", "AsDots", o.FSVG_as_dots);
    ini.writeBool("SVG", "WithTemplates", o.FSVG_with_templates);
    ini.writeBool("SVG", "WithTextShapes", o.FSVG_with_text_shapes);
    ini.writeBool("DXF", "InvertYOnDXFExport", o.FDXFExportInvertY);
    ini.writeBool("DXF", "UseR14", o.FUseDXFR14);
    // Taken from the window's copy, not from o.FShowStitchPattern.
    ini.writeBool("Stitch", "ShowStitchPattern", w.showStitches);
    ini.writeBool("ZoomScroll", "ReverseMouseWheelZoomDirection", o.FReverseMouseWheelZoomDirection);
    ini.writeBool("ZoomScroll", "ReverseCursorKeyGridAreaMove", o.FReverseCursorKeyGridAreaMove);
    ini.writeBool("Print", "PrintInColor", o.FPrintInColor);
    ini.writeBool("Print", "PrintRulerInside", o.FPrintRulerInside);
    ini.writeFloat("Stitch", "ThreadThickness", o.FStitchThickness);
    ini.writeFloat("Notch", "NotchDepth", o.FNotchDepth);
    ini.writeFloat("Notch", "NotchAngle", o.FNotchAngle);
    for (int i = 0; i < kPaletteSize; ++i) {
        const std::string s = palletSection(i);
        const TDrawPalette& e = palette.entry(i);
        ini.writeFloat(s, "Thickness", e.FThickness);
        // Written as 64-bit so colours above int range come back through readColor unchanged.
        ini.writeInt64(s, "Color", e.FColor_BlackMode);
        ini.writeInt64(s, "ColorW", e.FColor_WhiteMode);
        ini.writeBool(s, "NotForPrint", e.FIgnoreInPrinting);
        ini.writeString(s, "Dash", strokeDashToText(e.FDash));
    }
    // false makes the next load read the list just written.
    ini.writeBool("Font", "RequireReset", false);
    ini.writeInteger("Font", "count", static_cast<int>(w.fontList.size()));
    for (std::size_t i = 0; i < w.fontList.size(); ++i)
        ini.writeString("Font", familyKey(i), w.fontList[i]);
    // Families of a longer earlier list would only clutter the file.
    for (std::size_t i = w.fontList.size(); ini.hasKey("Font", familyKey(i)); ++i)
        ini.eraseKey("Font", familyKey(i));
    ini.writeString("General", "LangID", w.language);
    ini.writeBool("General", "PinSidebar", w.pinSidebar);
    ini.writeBool("Demo", "LoadAtStartup", w.loadDemoAtStartup);
}

Status loadOptionsFile(const std::filesystem::path& file, THW_Options& options, OptionsWindowSettings& window,
                       TLinePalette& palette)
{
    std::error_code ec;
    // A missing file, or one whose existence cannot be checked, is success with every option left
    // as passed in.
    if (!std::filesystem::exists(file, ec))
        return Status::success();
    // A file too big for memory is refused before any option changes.
    std::optional<IniFile> ini;
    const Status read = guardedRead(file, [&]() -> Status {
        const Result<std::string> bytes = readWholeFile(file);
        // A failed read returns its error before any option changes.
        if (!bytes)
            return Failure{bytes.error()};
        ini = IniFile::parse(*bytes);
        return Status::success();
    });
    if (!read)
        return read;
    // Reached only after a successful parse, so ini holds a value here.
    readOptions(*ini, options, window, palette);
    return Status::success();
}

Status saveOptionsFile(const std::filesystem::path& file, const THW_Options& options,
                       const OptionsWindowSettings& window, const TLinePalette& palette)
{
    // Starts empty when there is no file to keep.
    IniFile ini;
    std::error_code ec;
    // What the file holds besides the options is kept; a file too big to read is left alone.
    if (std::filesystem::exists(file, ec)) {
        const Status read = guardedRead(file, [&]() -> Status {
            // A failed read inside the guard still returns success, so the write goes on from an
            // empty file; only the guard's own refusal stops the save.
            if (const Result<std::string> bytes = readWholeFile(file))
                ini = IniFile::parse(*bytes);
            return Status::success();
        });
        if (!read)
            return read;
    }
    writeOptions(ini, options, window, palette);
    // The atomic write's status is the result of the save.
    return writeFileAtomically(file, ini.text());
}

}  // namespace hw
