/*
 * Checks loadOptionsFile and saveOptionsFile, which read or write the program options, the options
 * window settings and the line palette together in one file. The tests run in temporary folders. A
 * missing file keeps the defaults, saved defaults must equal a reference file, and saving then
 * loading must return every value, also under a comma locale. Broken, binary, oversized or
 * unwritable files must leave usable values, and failures are reported through Status.
 */
#include "canvas/hw_options.h"

#include "tests/support/comma_locale.h"
#include "tests/support/memory_limit.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

using test::fileContent;
using test::putFile;
using test::TempFolder;

struct Loaded {
    THW_Options options;
    OptionsWindowSettings window;
    TLinePalette palette;
    Status status;
};

// The status is kept so each test can check whether loading succeeded.
Loaded load(const std::filesystem::path& file)
{
    Loaded l;
    l.status = loadOptionsFile(file, l.options, l.window, l.palette);
    return l;
}

// Writes the text under the options file name in a fresh folder, then loads that file.
Loaded loadText(std::string_view text)
{
    TempFolder dir;
    putFile(dir / kOptionsFileName, text);
    return load(dir / kOptionsFileName);
}

TEST(HwOptions, FirstStartWithoutAFileKeepsTheDefaults)
{
    TempFolder dir;
    const Loaded l = load(dir / kOptionsFileName);
    // A missing file is not an error.
    EXPECT_TRUE(l.status) << l.status.error();
    EXPECT_EQ(l.options, THW_Options{});
    EXPECT_EQ(l.window, OptionsWindowSettings{});
    EXPECT_FALSE(l.window.fixedPitch);
    EXPECT_TRUE(l.window.pinSidebar);
    EXPECT_TRUE(l.window.loadDemoAtStartup);
    EXPECT_EQ(l.palette.FPaletteList, TLinePalette{}.FPaletteList);
    // Loading creates no file.
    EXPECT_TRUE(dir.listing().empty());
}

TEST(HwOptions, DefaultsAreWrittenByteForByteAsTheReferenceFile)
{
    TempFolder dir;
    const TLinePalette palette;
    ASSERT_TRUE(saveOptionsFile(dir / kOptionsFileName, THW_Options{}, OptionsWindowSettings{}, palette));
    // The comparison is on raw bytes, so line endings, key order and number format all have to
    // match.
    EXPECT_EQ(fileContent(dir / kOptionsFileName), fileContent(HW_TEST_DATA_DIR "/options/defaults.ini"));
}

struct Everything {
    THW_Options options;
    OptionsWindowSettings window;
    TLinePalette palette;
};

// Every stored value away from its default.
Everything changedEverything()
{
    Everything e;
    THW_Options& o = e.options;
    o.FIsFixedPitchDefault = true;
    o.FUseAutoSave = true;
    o.FForceFitLastPrick = false;
    o.FIncrementalSelectionMode = true;
    o.FMentoriWithoutCtrl = false;
    o.FSVGDotRadius = 0.35f;
    o.FPrintCalibration = {99.7f, 100.3f};
    o.FBoxStitchDistance = 12.5f;
    o.FSVG_with_templates = true;
    o.FSVG_with_text_shapes = true;
    o.FSVG_as_dots = false;
    o.FAutoPitchStopGap = 0.05f;
    o.FAutoPitchSteps = 120;
    o.FAutoPitchPrecision = 0.002f;
    o.FStitchThickness = 1.7f;
    o.FReverseMouseWheelZoomDirection = true;
    o.FReverseCursorKeyGridAreaMove = false;
    o.FDXFExportInvertY = false;
    o.FPrintInColor = true;
    o.FNotchAngle = 30.5f;
    o.FNotchDepth = 1.25f;
    o.FUseDXFR14 = false;
    o.FPrintRulerInside = true;

    OptionsWindowSettings& w = e.window;
    w.dimensionLineType = 38;
    w.dimensionGap = 0.75f;
    w.dimensionFontSize = 3.5f;
    w.dimensionPrecision = 3;
    w.textFont = "Noto Sans CJK JP";
    w.textFontSize = 12.25f;
    w.fontListNeedsReset = false;
    w.fontList = {"DejaVu Sans", "Noto Sans CJK JP", "Liberation Serif"};
    w.fixedPitch = true;
    w.showStitches = true;
    w.language = "ja";
    w.pinSidebar = false;
    w.loadDemoAtStartup = false;

    // Each palette entry gets its own thickness and colours offset by its index, a print flag on
    // every third entry, and a dash cycling through five values, so any mix-up between entries
    // shows.
    for (int i = 0; i < kPaletteSize; ++i) {
        TDrawPalette& p = e.palette.entry(i);
        p.FThickness = 0.5f + 0.1f * static_cast<float>(i);
        p.FColor_BlackMode = 0x10203000u + static_cast<TAlphaColor>(i);
        p.FColor_WhiteMode = 0xFFFFFF00u - static_cast<TAlphaColor>(i);
        p.FIgnoreInPrinting = i % 3 == 0;
        p.FDash = static_cast<TStrokeDash>(i % 5);
    }
    return e;
}

void checkRoundTrip()
{
    TempFolder dir;
    const Everything saved = changedEverything();
    ASSERT_TRUE(saveOptionsFile(dir / kOptionsFileName, saved.options, saved.window, saved.palette));
    // No comma anywhere in the file: numbers are written with a decimal point whatever the locale.
    EXPECT_EQ(fileContent(dir / kOptionsFileName).find(','), std::string::npos);

    const Loaded l = load(dir / kOptionsFileName);
    ASSERT_TRUE(l.status) << l.status.error();

    // After loading, the options also carry the version the save wrote and copies of five window
    // settings, so the expected options are the saved ones with those fields filled in.
    THW_Options expected = saved.options;
    expected.FLastVersion = "2.8.3";
    expected.FDefaultFont = saved.window.textFont;
    expected.FShowStitchPattern = saved.window.showStitches;
    expected.FLangID = saved.window.language;
    expected.FPinSideBar = saved.window.pinSidebar;
    expected.FLoadDemoProjectAtStartup = saved.window.loadDemoAtStartup;
    EXPECT_EQ(l.options, expected);
    EXPECT_EQ(l.window, saved.window);
    EXPECT_EQ(l.palette.FPaletteList, saved.palette.FPaletteList);
}

TEST(HwOptions, RoundTripKeepsEveryValue)
{
    checkRoundTrip();
}

TEST(HwOptions, RoundTripUnderACommaDecimalLocale)
{
    test::CommaDecimalLocale locale;
    checkRoundTrip();
}

TEST(HwOptions, NeverStoredOptionsStartAtTheirDefaults)
{
    TempFolder dir;
    Everything e = changedEverything();
    e.options.FStitchColor = 0xFF00FF00;
    e.options.FStitchOpacity = 0.25f;
    e.options.FWhiteBGColor = 0xFF000000;
    e.options.FHighlightSnapTargets = false;
    ASSERT_TRUE(saveOptionsFile(dir / kOptionsFileName, e.options, e.window, e.palette));
    const Loaded l = load(dir / kOptionsFileName);
    // These four were changed before saving but come back at these values, since the file does not
    // store them.
    EXPECT_EQ(l.options.FStitchColor, 0xFFFFFFFFu);
    EXPECT_EQ(l.options.FStitchOpacity, 1.0f);
    EXPECT_EQ(l.options.FWhiteBGColor, 0xFFF8F8F8u);
    EXPECT_TRUE(l.options.FHighlightSnapTargets);
}

TEST(HwOptions, MessyFileLoadsWhatItCanAndDefaultsTheRest)
{
    const Loaded l = loadText(
        "garbage before any section\n"
        "[AutoPitch]\n"
        "AutoPitchPrecision2=0,001\n"
        "AutoPitchSteps2=many\n"
        "AutoPitchStopGap=-1\n"
        "ForceFitLastPrick=yes\n"
        "[AutoSave\n"
        "UseAutoSave=1\n"
        "[Print]\n"
        "CalibrationX=0\n"
        "CalibrationY=101,5\n"
        "PrintInColor=2\n"
        "[Notch]\n"
        "NotchAngle=30,5\n"
        "NotchDepth=deep\n"
        "[Stitch]\n"
        "ThreadThickness=nan\n"
        "[Dimension]\n"
        "LineType=39\n"
        "Precision=7\n"
        "FontSize=1e999\n"
        "[LinePallet3]\n"
        "Thickness=-1\n"
        "Color=4294967296\n"
        "ColorW=-5\n"
        "Dash=Wavy\n"
        "NotForPrint=1\n"
        "[LinePallet4]\n"
        "Dash=Custom\n"
        "[LinePallet5]\n"
        "Thickness=2,25\n"
        "Color=4278190335\n"
        "[LinePallet40]\n"
        "Thickness=9\n"
        "[SomethingNew]\n"
        "Key=Value\n"
        "this line has no equals sign\n");
    // Nothing in the file makes the load fail; each bad value falls back on its own.
    ASSERT_TRUE(l.status) << l.status.error();

    struct FloatCase {
        const char* name;
        float actual;
        float expected;
    };
    // Comma decimals such as "0,001" and "101,5" are still read, while zero, negative, NaN,
    // overflowing and non-numeric values give the values listed.
    const FloatCase floats[] = {
        {"comma decimal precision", l.options.FAutoPitchPrecision, 0.001f},
        {"negative stop gap", l.options.FAutoPitchStopGap, 0.1f},
        {"zero calibration", l.options.FPrintCalibration.x, 100},
        {"comma calibration", l.options.FPrintCalibration.y, 101.5f},
        {"comma notch angle", l.options.FNotchAngle, 30.5f},
        {"word for notch depth", l.options.FNotchDepth, 2},
        {"nan thread", l.options.FStitchThickness, 3},
        {"font size overflow", l.window.dimensionFontSize, 2},
        {"negative pallet thickness", l.palette.entry(3).FThickness, 1.1f},
        {"comma pallet thickness", l.palette.entry(5).FThickness, 2.25f},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(c.actual, c.expected) << c.name;

    using D = TStrokeDash;
    struct IntCase {
        const char* name;
        long long actual;
        long long expected;
    };
    // UseAutoSave follows a header without its closing bracket, so it is not read; a line type of
    // 39, a precision of 7, a colour of 2^32 and a negative colour are out of range and fall back.
    const IntCase ints[] = {
        {"word for trial count", l.options.FAutoPitchSteps, 50},
        {"word for a boolean", l.options.FForceFitLastPrick, true},
        {"key under a broken header", l.options.FUseAutoSave, false},
        {"non-zero integer is true", l.options.FPrintInColor, true},
        {"line type past #39", l.window.dimensionLineType, 7},
        {"precision past 3", l.window.dimensionPrecision, 1},
        {"colour past 32 bits", l.palette.entry(3).FColor_BlackMode, 0xFFFFFF00},
        {"negative colour", l.palette.entry(3).FColor_WhiteMode, 0xFFBDB76B},
        {"unknown dash", static_cast<int>(l.palette.entry(3).FDash), static_cast<int>(D::Dash)},
        {"print flag", l.palette.entry(3).FIgnoreInPrinting, true},
        {"custom dash", static_cast<int>(l.palette.entry(4).FDash), static_cast<int>(D::Dot)},
        {"colour in decimal", l.palette.entry(5).FColor_BlackMode, 0xFF0000FF},
        {"entry without a dash key", static_cast<int>(l.palette.entry(5).FDash), static_cast<int>(D::DashDot)},
    };
    for (const IntCase& c : ints)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    // The file has no [Font] section, so the font list is marked to be rebuilt.
    EXPECT_TRUE(l.window.fontListNeedsReset);
    EXPECT_TRUE(l.window.pinSidebar);
}

TEST(HwOptions, FontListIsRebuiltUntilStored)
{
    TempFolder dir;
    const auto file = dir / kOptionsFileName;
    // Families stored without a RequireReset key are not taken: the list is empty and a rebuild is
    // asked for.
    putFile(file, "[Font]\r\ncount=2\r\nfamily0=Old\r\nfamily1=Older\r\n");
    Loaded l = load(file);
    EXPECT_TRUE(l.window.fontListNeedsReset);
    EXPECT_TRUE(l.window.fontList.empty());

    // The empty name must not survive the save and load.
    l.window.fontList = {"DejaVu Sans", "", "Noto Serif"};  // as rebuilt from the installed families
    ASSERT_TRUE(saveOptionsFile(file, l.options, l.window, l.palette));
    const Loaded again = load(file);
    EXPECT_FALSE(again.window.fontListNeedsReset);
    EXPECT_EQ(again.window.fontList, (std::vector<std::string>{"DejaVu Sans", "Noto Serif"}));

    // A huge count reads only the families that exist and skips the missing family1; a negative
    // count reads none.
    putFile(file, "[Font]\nRequireReset=0\ncount=2147483647\nfamily0=A\nfamily2=C\n");
    EXPECT_EQ(load(file).window.fontList, (std::vector<std::string>{"A", "C"}));
    putFile(file, "[Font]\nRequireReset=0\ncount=-3\nfamily0=A\n");
    EXPECT_TRUE(load(file).window.fontList.empty());
}

TEST(HwOptions, SavingOverAnOldFileKeepsUnknownKeysAndDropsStaleFamilies)
{
    TempFolder dir;
    const auto file = dir / kOptionsFileName;
    putFile(file,
            "[Future]\r\nFeature=on\r\n\r\n"
            "[Font]\r\nRequireReset=0\r\ncount=3\r\nfamily0=A\r\nfamily1=B\r\nfamily2=C\r\n\r\n"
            "[Version]\r\nAppVersion=2.7.0\r\nBuild=12\r\n");
    Loaded l = load(file);
    EXPECT_EQ(l.options.FLastVersion, "2.7.0");
    l.window.fontList = {"Z"};
    // Saving over the old file rewrites only the keys it owns.
    ASSERT_TRUE(saveOptionsFile(file, l.options, l.window, l.palette));

    const IniFile ini = IniFile::parse(fileContent(file));
    EXPECT_EQ(ini.value("Future", "Feature"), "on");
    EXPECT_EQ(ini.value("Version", "Build"), "12");
    EXPECT_EQ(ini.value("Version", "AppVersion"), "2.8.3");
    // The stale family1 and family2 keys are gone, leaving the one family saved.
    EXPECT_EQ(ini.keys("Font"), (std::vector<std::string>{"RequireReset", "count", "family0"}));
    // The old file's sections keep their place.
    EXPECT_EQ(ini.sections().front(), "Future");
    // Palette sections up to LinePallet39 are written.
    EXPECT_TRUE(ini.hasSection("LinePallet39"));
}

TEST(HwOptions, FileErrorsAreReportedAndKeepTheDefaults)
{
    TempFolder dir;
    // A folder where the file should be cannot be read or replaced.
    std::filesystem::create_directory(dir / kOptionsFileName);
    const Loaded l = load(dir / kOptionsFileName);
    // The load fails but leaves the defaults in place.
    EXPECT_FALSE(l.status);
    EXPECT_EQ(l.options, THW_Options{});

    // The parent folder does not exist, so the save fails, with a message naming the file.
    const Status s = saveOptionsFile(dir / "missing" / kOptionsFileName, l.options, l.window, l.palette);
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("hw_options.ini"), std::string::npos) << s.error();
    // The failed save created nothing; only the folder made above is there.
    EXPECT_EQ(dir.listing(), (std::vector<std::string>{"hw_options.ini"}));

    using namespace std::string_literals;
    // NUL bytes, a bare "[" and "=" and bytes that are not text surround a valid section, which
    // must still be read.
    putFile(dir / "binary.ini", "\0\xFF\xFE[\n=\n\0\n[AutoSave]\nUseAutoSave=1\n\x80\x81"s);
    const Loaded binary = load(dir / "binary.ini");
    EXPECT_TRUE(binary.status);
    EXPECT_TRUE(binary.options.FUseAutoSave);
}

// An options file too big for the memory there is (here: sixteen million keys under a cap) is
// refused with a message naming it; reading it used to end the program at start-up.
TEST(HwOptions, AFileTooBigForMemoryIsRefused)
{
    if (!test::memoryCapsWork())
        GTEST_SKIP() << "an address-space cap does not work under AddressSanitizer";
    TempFolder dir;
    std::string text = "[General]\n";
    // Each key is "k" plus the current length, so keys never repeat, and the text grows to 64 MiB.
    while (text.size() < (std::size_t{64} << 20))
        text += "k" + std::to_string(text.size()) + "=1\n";
    putFile(dir / kOptionsFileName, text);
    // The test's own copy is freed before the cap applies, so only the load counts against it.
    text.clear();
    text.shrink_to_fit();
    const std::string expected = "Not enough memory to read \"" + (dir / kOptionsFileName).string() + "\".";
    // The cap is 160 MiB; the lambda reports success only when the load fails with exactly that
    // message and all options stay at their defaults.
    EXPECT_EQ(test::runWithMemoryCap(std::size_t{160} << 20,
                                     [&] {
                                         const Loaded l = load(dir / kOptionsFileName);
                                         return !l.status && l.status.error() == expected &&
                                                l.options == THW_Options{};
                                     }),
              "ok");
}

}  // namespace
}  // namespace hw
