#pragma once
// User preferences and the options file "hw_options.ini" that carries them, together with the
// main-window settings and the line palette that travel in the same file.

#include <filesystem>
#include <string>
#include <vector>

#include "common/alpha_color.h"
#include "common/geometry_types.h"
#include "common/ini_file.h"
#include "common/result.h"
#include "model/draw_palette.h"

namespace hw {

inline constexpr const char* kOptionsFileName = "hw_options.ini";

struct THW_Options {
    bool FIsFixedPitchDefault = false;
    bool FUseAutoSave = false;
    bool FForceFitLastPrick = true;
    bool FIncrementalSelectionMode = false;
    bool FMentoriWithoutCtrl = true;
    float FSVGDotRadius = 0.5f;
    TPointF FPrintCalibration{100, 100};
    float FBoxStitchDistance = 100;
    bool FSVG_with_templates = false;
    bool FSVG_with_text_shapes = false;
    bool FSVG_as_dots = true;
    std::string FLangID;
    float FAutoPitchStopGap = 0.1f;
    int FAutoPitchSteps = 50;
    float FAutoPitchPrecision = 0.001f;
    std::string FLastVersion;
    TAlphaColor FStitchColor = 0xFFFFFFFF;  // never stored
    float FStitchThickness = 3.0f;
    bool FShowStitchPattern = false;
    float FStitchOpacity = 1.0f;  // never stored
    bool FReverseMouseWheelZoomDirection = false;
    bool FReverseCursorKeyGridAreaMove = true;
    bool FDXFExportInvertY = true;
    TAlphaColor FWhiteBGColor = 0xFFF8F8F8;  // never stored
    bool FLoadDemoProjectAtStartup = true;
    bool FPinSideBar = true;
    std::string FDefaultFont;
    bool FPrintInColor = false;
    bool FHighlightSnapTargets = true;  // never stored
    float FNotchAngle = 45.0f;
    float FNotchDepth = 2.0f;
    bool FUseDXFR14 = true;
    bool FPrintRulerInside = false;

    friend bool operator==(const THW_Options&, const THW_Options&) = default;
};

// Main-window control values stored in the options file. Reading fills them from the file;
// writing takes the live values from here.
struct OptionsWindowSettings {
    int dimensionLineType = 7;  // index into "Line Type #1" ... "Line Type #39"
    float dimensionGap = 0.5f;
    float dimensionFontSize = 2.0f;
    int dimensionPrecision = 1;  // decimals, 0 ... 3
    std::string textFont;        // the text tool's selected font; empty: none selected
    float textFontSize = 10.0f;
    // When set, the text tool's font list is to be rebuilt from the installed families.
    bool fontListNeedsReset = true;
    std::vector<std::string> fontList;
    bool fixedPitch = false;  // the stitch tool's fixed/automatic radio buttons
    bool showStitches = false;
    std::string language;  // the current language id
    bool pinSidebar = true;
    bool loadDemoAtStartup = true;

    friend bool operator==(const OptionsWindowSettings&, const OptionsWindowSettings&) = default;
};

// Reads every key writeOptions writes. An absent key, or a value that does not convert or lies where it
// would break the program (a zero trial count, a negative thickness), keeps the value already
// held, which at start-up is the default; for the palette, the built-in line type.
void readOptions(const IniFile& ini, THW_Options& options, OptionsWindowSettings& window, TLinePalette& palette);

// Writes the options, window settings, font list and line types into `ini`; held keys keep their places.
void writeOptions(IniFile& ini, const THW_Options& options, const OptionsWindowSettings& window,
                  const TLinePalette& palette);

// A missing file keeps the defaults and is no error; an unreadable one keeps them too and says why.
Status loadOptionsFile(const std::filesystem::path& file, THW_Options& options, OptionsWindowSettings& window,
                       TLinePalette& palette);

// Updates the values of the existing file, so keys of other versions survive, or writes a new
// one; either way the file is replaced only once it is complete.
Status saveOptionsFile(const std::filesystem::path& file, const THW_Options& options,
                       const OptionsWindowSettings& window, const TLinePalette& palette);

}  // namespace hw
