/*
 * Checks how shapeExportSettings turns command-line export flags, given in TExportSettings::extra,
 * into the TShapeExportSettings used for SVG and DXF. One table of accepted flag sets is compared
 * field by field. A second table of misused flags must fail with the exact message. Each test
 * builds a single TEditor with silent dialogs, and every case gets a fresh TExportSettings.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/shape_export_formats.h"
#include "canvas/editor.h"
#include "common/dialogs.h"

namespace hw {
namespace {

TEST(ShapeExportFlags, FlagsGiveTheChoicesOfTheOptionsWindow)
{
    // Each case names a flag set and the values it must yield. dotRadius is half of
    // --dot-diameter, so 0.6 gives 0.3, and with no diameter 0.5 is expected.
    struct Case {
        const char* name;
        TShapeExportFormat format;
        std::map<std::string, std::string> flags;
        bool holesAsDots, includeText, includeTemplates, dxfR14, invertY;
        float dotRadius;
    };
    const Case cases[] = {
        {"no flags", TShapeExportFormat::SVG, {}, false, false, false, true, true, 0.5f},
        {"holes as dots of 0.6 mm",
         TShapeExportFormat::SVG,
         {{"--holes-as-dots", ""}, {"--dot-diameter", "0.6"}},
         true,
         false,
         false,
         true,
         true,
         0.3f},
        {"texts and templates",
         TShapeExportFormat::DXF,
         {{"--with-text", ""}, {"--with-templates", ""}},
         false,
         true,
         true,
         true,
         true,
         0.5f},
        {"R12 as drawn",
         TShapeExportFormat::DXF,
         {{"--dxf-r12", ""}, {"--no-invert-y", ""}},
         false,
         false,
         false,
         false,
         false,
         0.5f},
    };
    TSilentDialogs dialogs;
    TEditor editor(dialogs, nullptr);
    // The user's stored choices play no part on the command line.
    editor.FOptions.FSVG_as_dots = true;
    editor.FOptions.FSVG_with_text_shapes = true;
    // Each stored choice is the opposite of what the "no flags" row expects (dots, text and R12),
    // so any that leaked into the result would fail that row.
    editor.FOptions.FUseDXFR14 = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TExportSettings settings;
        settings.extra = c.flags;
        const Result<TShapeExportSettings> s = shapeExportSettings(editor, c.format, settings);
        // On a refusal, the error text is printed before the field checks are skipped.
        ASSERT_TRUE(s) << s.error();
        EXPECT_EQ(s->holesAsDots, c.holesAsDots);
        EXPECT_EQ(s->includeText, c.includeText);
        EXPECT_EQ(s->includeTemplates, c.includeTemplates);
        EXPECT_EQ(s->dxfR14, c.dxfR14);
        EXPECT_EQ(s->dxfInvertY, c.invertY);
        EXPECT_FLOAT_EQ(s->dotRadius, c.dotRadius);
        // No flag in the table reaches these three fields, so every case expects the same values.
        EXPECT_FALSE(s->onlySelected);
        EXPECT_TRUE(s->skipHiddenLineTypes);
        EXPECT_TRUE(s->withoutStrokeDash);
    }
}

TEST(ShapeExportFlags, MisusedFlagsAreErrors)
{
    // The 3.5 row lies above the upper bound of 3. The "1,5" row fails because a comma is not read
    // as a decimal point, and the message quotes the value as given.
    const struct {
        std::map<std::string, std::string> flags;
        const char* error;
    } cases[] = {
        {{{"--dot-diameter", "1"}}, "--dot-diameter needs --holes-as-dots"},
        {{{"--holes-as-dots", ""}, {"--dot-diameter", "3.5"}},
         "--dot-diameter needs a number from 0.01 to 3, not \"3.5\""},
        {{{"--holes-as-dots", ""}, {"--dot-diameter", "1,5"}},
         "--dot-diameter needs a number from 0.01 to 3, not \"1,5\""},
        {{{"--no-invert-y", ""}}, "--no-invert-y applies to --dxf-r12 only: DXF R14 always turns y up"},
    };
    TSilentDialogs dialogs;
    TEditor editor(dialogs, nullptr);
    for (const auto& c : cases) {
        TExportSettings settings;
        settings.extra = c.flags;
        const Result<TShapeExportSettings> s = shapeExportSettings(editor, TShapeExportFormat::DXF, settings);
        // This stops the case before s.error() is read from a result that was wrongly accepted.
        ASSERT_FALSE(s) << c.error;
        EXPECT_EQ(s.error(), c.error);
    }
}

}  // namespace
}  // namespace hw
