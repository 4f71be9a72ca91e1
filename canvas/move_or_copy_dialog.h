#pragma once
// "Move or Copy" without the window: how far and in which direction the selection goes, and
// whether a copy goes there instead. The editor keeps one, so the next opening offers the last
// values.

#include <optional>
#include <string>
#include <vector>

#include "common/geometry_types.h"
#include "common/number_box.h"

namespace hw {

class TfrmMoveOrCopy {
public:
    // The names of the controls a script may set (setControl).
    static const std::vector<std::string>& controlNames();

    // Distance in mm; direction in degrees clockwise from the right, as rotations turn.
    NumberBox& nbDistance() { return distance_; }
    const NumberBox& nbDistance() const { return distance_; }
    NumberBox& nbAngle() { return angle_; }
    const NumberBox& nbAngle() const { return angle_; }
    // A copy goes there and the original stays.
    bool chkCopy = false;

    // The displacement in drawing millimetres (y down).
    TPointF offset() const;

    // From a script, by control name: a box takes its value as Enter would, the check box "1" or
    // "0". Returns an error text on failure.
    std::optional<std::string> setControl(const std::string& name, const std::string& value);

private:
    NumberBox distance_{0, 100000, 2, 10};
    NumberBox angle_{-360, 360, 2, 0};
};

}  // namespace hw
