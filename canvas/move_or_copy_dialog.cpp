/*
 * Turns the Move or Copy window's values into a displacement and lets a script set its three
 * controls by name. offset reads the angle box in degrees, converts it to radians and projects the
 * distance box onto x and y; setControl sends each name to the check box or to one of the two
 * number boxes.
 */
#include "canvas/move_or_copy_dialog.h"

#include <cmath>
#include <numbers>

namespace hw {

const std::vector<std::string>& TfrmMoveOrCopy::controlNames()
{
    static const std::vector<std::string> names{"nbDistance", "nbAngle", "chkCopy"};
    return names;
}

TPointF TfrmMoveOrCopy::offset() const
{
    // Example: angle 90 and distance 10 give about 6e-16 for x, which is tidied to 0, and 10 for
    // y, so the offset is (0, 10), straight down.
    const double a = angle_.value() * std::numbers::pi / 180;
    const double d = distance_.value();
    // Exact along the axes: cos 90 degrees is not quite 0 in floating point.
    const auto tidy = [](double v) { return std::fabs(v) < 1e-9 ? 0.0 : v; };
    return {static_cast<float>(tidy(d * std::cos(a))), static_cast<float>(tidy(d * std::sin(a)))};
}

std::optional<std::string> TfrmMoveOrCopy::setControl(const std::string& name, const std::string& value)
{
    // Only four spellings are accepted; any other text leaves chkCopy unchanged and returns an
    // error.
    if (name == "chkCopy") {
        if (value != "0" && value != "1" && value != "true" && value != "false")
            return name + ": \"" + value + "\" is not 0 or 1";
        chkCopy = value == "1" || value == "true";
        return std::nullopt;
    }
    // Any name other than the two boxes returns an error.
    NumberBox* box = name == "nbDistance" ? &distance_ : name == "nbAngle" ? &angle_ : nullptr;
    if (!box)
        return "the Move or Copy window has no control " + name;
    if (Status s = box->enterText(value); !s)
        return name + ": " + s.error();
    return std::nullopt;
}

}  // namespace hw
