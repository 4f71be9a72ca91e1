/*
 * Tests the mapping between TStrokeDash values and their names: each of the six names round-trips,
 * reading ignores case, and any other text, whether spaced, hyphenated, padded, prefixed or
 * extended, gives nullopt.
 */
#include "common/stroke_dash.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

TEST(StrokeDash, NamesRoundTrip)
{
    struct Case {
        TStrokeDash dash;
        std::string_view name;
    };
    const Case cases[] = {
        {TStrokeDash::Solid, "Solid"},     {TStrokeDash::Dash, "Dash"},
        {TStrokeDash::Dot, "Dot"},         {TStrokeDash::DashDot, "DashDot"},
        {TStrokeDash::DashDotDot, "DashDotDot"}, {TStrokeDash::Custom, "Custom"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strokeDashToText(c.dash), c.name);
        EXPECT_EQ(textToStrokeDash(c.name), c.dash) << c.name;
    }
    EXPECT_EQ(textToStrokeDash("dashdotdot"), TStrokeDash::DashDotDot);
    EXPECT_EQ(textToStrokeDash("SOLID"), TStrokeDash::Solid);
}

TEST(StrokeDash, UnknownNamesAreRejected)
{
    // "Dash-Dot" is the dialog caption, never a file value.
    for (std::string_view bad : {"", "Dash-Dot", "Dash Dot", " Dash", "Dash ", "DashDotDotDot", "Dashes",
                                 "psDash", "0"})
        EXPECT_EQ(textToStrokeDash(bad), std::nullopt) << bad;
    // The string_view spans an embedded NUL, so these four characters must not match "Dot".
    EXPECT_EQ(textToStrokeDash(std::string_view("Dot\0", 4)), std::nullopt);
}

}  // namespace
}  // namespace hw
