// The fixture pattern exported in every format, compared byte for byte with the files in
// tests/data/exchange. After an intended change of the output, run the suite once with
// HW_UPDATE_GOLDEN=1 to rewrite them, and review the difference.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "exchange/shape_export.h"
#include "model/draw_palette.h"
#include "tests/exchange/export_shapes.h"
#include "tests/support/comma_locale.h"
#include "tests/support/temp_folder.h"

namespace hw {
namespace {

// One comparison: the golden file's name under the data folder, the export format, and the DXF
// version and Y-axis choices passed on to fixtureSettings; the SVG entry passes true for both.
struct GoldenCase {
    const char* file;
    TShapeExportFormat format;
    bool r14;
    bool invertY;
};

// The first three tests below walk every entry, so one new row brings its file into the byte
// comparison, the comma-locale check and the on-disk check at once.
const GoldenCase kGoldenCases[] = {
    {"fixture.svg", TShapeExportFormat::SVG, true, true},
    {"fixture_r12.dxf", TShapeExportFormat::DXF, false, true},
    {"fixture_r14.dxf", TShapeExportFormat::DXF, true, true},
};

std::filesystem::path goldenPath(const char* file)
{
    return std::filesystem::path(HW_TEST_DATA_DIR) / "exchange" / file;
}

// Builds a fresh document on each call, because the export can turn joined shapes round inside the
// document itself, and a reused document could then export different bytes.
TExportedShapes exportFixture(const GoldenCase& c)
{
    TShapeList doc;
    test::buildFixturePattern(doc);
    const TLinePalette palette;
    return exportShapesToBytes(doc, palette, c.format, test::fixtureSettings(c.r14, c.invertY));
}

TEST(GoldenFiles, FixturePatternInEveryFormat)
{
    // Only the variable's presence counts: any value, even 0, switches rewriting on.
    const bool update = std::getenv("HW_UPDATE_GOLDEN") != nullptr;
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.file);
        const TExportedShapes out = exportFixture(c);
        // 21 is every shape of the fixture: 4 body edges, 4 flap pieces, 4 pocket lines, the fold
        // line, 2 ellipses, the dot, 3 holes, the template and the text, all counted because texts
        // and templates are included.
        EXPECT_EQ(out.count, 21);
        if (update)
            test::putFile(goldenPath(c.file), out.bytes);
        const std::string golden = test::fileContent(goldenPath(c.file));
        // An empty read stands for a missing file; the fatal assertion ends the whole test,
        // leaving the later formats unchecked.
        ASSERT_FALSE(golden.empty()) << "missing " << goldenPath(c.file);
        // On a mismatch the message carries the complete exported text, ready to compare with the
        // file by eye.
        EXPECT_TRUE(out.bytes == golden) << "differs from " << goldenPath(c.file)
                                         << "; HW_UPDATE_GOLDEN=1 rewrites it:\n"
                                         << out.bytes;
    }
}

TEST(GoldenFiles, CommaLocaleChangesNoByte)
{
    // For as long as `comma` lives the export must still produce the golden bytes, so no number
    // text may follow the current decimal separator.
    test::CommaDecimalLocale comma;
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.file);
        EXPECT_TRUE(exportFixture(c).bytes == test::fileContent(goldenPath(c.file)));
    }
}

TEST(GoldenFiles, FilesOnDiskAreTheExportedBytes)
{
    test::TempFolder folder;
    for (const GoldenCase& c : kGoldenCases) {
        SCOPED_TRACE(c.file);
        TShapeList doc;
        test::buildFixturePattern(doc);
        const TLinePalette palette;
        const Result<int> n =
            exportShapes(doc, palette, folder / c.file, c.format, test::fixtureSettings(c.r14, c.invertY));
        // A failed Result ends the test with its error text.
        ASSERT_TRUE(n) << n.error();
        EXPECT_EQ(*n, 21);
        EXPECT_TRUE(test::fileContent(folder / c.file) == test::fileContent(goldenPath(c.file)));
    }
    // Written in place, with no temporary files left behind.
    EXPECT_EQ(folder.listing().size(), std::size(kGoldenCases));
}

TEST(GoldenFiles, NothingToWriteLeavesAnExistingFileAlone)
{
    test::TempFolder folder;
    test::putFile(folder / "old.svg", "previous");
    TShapeList doc;
    const TLinePalette palette;
    // An empty document with default settings gives nothing to export, aimed at a path that
    // already holds a file.
    const Result<int> n = exportShapes(doc, palette, folder / "old.svg", TShapeExportFormat::SVG, {});
    ASSERT_TRUE(n);
    EXPECT_EQ(*n, 0);
    // A count of 0 means the old file is neither truncated nor replaced.
    EXPECT_EQ(test::fileContent(folder / "old.svg"), "previous");
}

}  // namespace
}  // namespace hw
