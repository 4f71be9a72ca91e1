// The rules of the "Stretch Compensation" window: its choices, the boxes they enable, the factor
// a walked seam is stretched by, and what a script may set.

#include <gtest/gtest.h>

#include <string>

#include "canvas/length_adjust_dialog.h"

namespace hw {
namespace {

TEST(LengthAdjustDialog, StartsWithoutCompensationAndBoxesOff)
{
    const TfrmLengthAdjustDialog d;
    EXPECT_EQ(d.choice(), TfrmLengthAdjustDialog::Choice::NoAdjustment);
    EXPECT_FALSE(d.nbLengthEnabled());
    EXPECT_FALSE(d.nbAdjustRateEnabled());
    EXPECT_DOUBLE_EQ(d.nbLength().value(), 100);
    EXPECT_DOUBLE_EQ(d.nbAdjustRate().value(), -1.5);
    EXPECT_DOUBLE_EQ(d.stretchFactor(80), 1);
}

TEST(LengthAdjustDialog, ScriptSettingsAndTheFactorTheyGive)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> settings;
        double walked;
        double factor;
    };
    const Case cases[] = {
        {"the starting length", {{"rbUseLength", "1"}}, 50, 2},
        {"a length typed as arithmetic", {{"rbUseLength", "1"}, {"nbLength", "2*60"}}, 60, 2},
        {"a length beyond the range is kept at 10000", {{"rbUseLength", "1"}, {"nbLength", "20000"}}, 100, 100},
        {"a length below the range is kept at 1", {{"rbUseLength", "1"}, {"nbLength", "0"}}, 2, 0.5},
        {"nothing walked: no stretch", {{"rbUseLength", "1"}}, 0, 1},
        {"the starting ratio", {{"rbUseRatio", "1"}}, 80, 0.985},
        {"a ratio beyond the range is kept at 10 %", {{"rbUseRatio", "1"}, {"nbAdjustRate", "25"}}, 80, 1.1},
        {"back to no compensation", {{"rbUseRatio", "1"}, {"rbNoAdjustment", "1"}}, 80, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmLengthAdjustDialog d;
        for (const auto& [name, value] : c.settings)
            EXPECT_EQ(d.setControl(name, value), std::nullopt) << name;
        EXPECT_NEAR(d.stretchFactor(c.walked), c.factor, 1e-12);
    }
}

TEST(LengthAdjustDialog, RefusesWhatTheWindowWouldNotTake)
{
    const std::pair<const char*, const char*> refused[] = {
        {"nbLength", "120"},       // its choice is off
        {"nbAdjustRate", "2"},     // likewise
        {"rbUseLength", "0"},      // a choice is only left by taking another
        {"rbUseLength", "maybe"},  //
        {"edLength", "1"},         // no such control
    };
    for (const auto& [name, value] : refused) {
        TfrmLengthAdjustDialog d;
        EXPECT_NE(d.setControl(name, value), std::nullopt) << name << " " << value;
        EXPECT_EQ(d.choice(), TfrmLengthAdjustDialog::Choice::NoAdjustment);
        EXPECT_DOUBLE_EQ(d.nbLength().value(), 100);
    }
    // A malformed expression leaves the value.
    TfrmLengthAdjustDialog d;
    ASSERT_EQ(d.setControl("rbUseLength", "1"), std::nullopt);
    EXPECT_NE(d.setControl("nbLength", "12*"), std::nullopt);
    EXPECT_DOUBLE_EQ(d.nbLength().value(), 100);
}

}  // namespace
}  // namespace hw
