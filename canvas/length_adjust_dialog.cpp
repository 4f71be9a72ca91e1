/*
 * Computes the stretch factor from the selected choice and its number box, and lets a script drive
 * the same controls by name while refusing what a user could not do: switching a radio button off
 * or typing into a box whose choice is not on.
 */
#include "canvas/length_adjust_dialog.h"

namespace hw {

TfrmLengthAdjustDialog::TfrmLengthAdjustDialog() = default;

const std::vector<std::string>& TfrmLengthAdjustDialog::controlNames()
{
    static const std::vector<std::string> names{"rbNoAdjustment", "rbUseLength", "nbLength", "rbUseRatio",
                                                "nbAdjustRate"};
    return names;
}

double TfrmLengthAdjustDialog::stretchFactor(double walkedLength) const
{
    switch (choice_) {
    case Choice::NoAdjustment:
        return 1;
    case Choice::UseLength:
        // Nothing walked: there is nothing to stretch to the wanted length.
        return walkedLength > 0 ? length_.value() / walkedLength : 1;
    case Choice::UseRatio:
        // The ratio is a percentage: a rate of -1.5 gives 1 + (-1.5) / 100 = 0.985.
        return 1 + rate_.value() / 100;
    }
    // Reached only when choice_ holds a value outside the three enumerators; the neutral factor
    // leaves the strip as it is.
    return 1;
}

std::optional<std::string> TfrmLengthAdjustDialog::setControl(const std::string& name, const std::string& value)
{
    const auto radio = [&](Choice c) -> std::optional<std::string> {
        if (value == "1" || value == "true") {
            choose(c);
            return std::nullopt;
        }
        // A radio group has no off state, so turning one button off would leave no choice on.
        if (value == "0" || value == "false")
            return name + ": one of the choices is always on; set another one instead";
        return name + ": \"" + value + "\" is not 0 or 1";
    };
    const auto box = [&](NumberBox& b, bool enabled) -> std::optional<std::string> {
        if (!enabled)
            return name + " is disabled: choose its option first";
        // The box's own parse or range error is passed on, prefixed with the control name.
        if (Status s = b.enterText(value); !s)
            return name + ": " + s.error();
        return std::nullopt;
    };
    if (name == "rbNoAdjustment")
        return radio(Choice::NoAdjustment);
    if (name == "rbUseLength")
        return radio(Choice::UseLength);
    if (name == "rbUseRatio")
        return radio(Choice::UseRatio);
    if (name == "nbLength")
        return box(length_, nbLengthEnabled());
    if (name == "nbAdjustRate")
        return box(rate_, nbAdjustRateEnabled());
    return "the Stretch Compensation window has no control " + name;
}

}  // namespace hw
