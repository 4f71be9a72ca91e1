#pragma once
// The size window without the window: one page for the shape being sized (a line's length, a
// circle's diameter, an arc's angle and radius) or for the angle between two joined lines.

#include <optional>
#include <string>
#include <vector>

#include "common/number_box.h"

namespace hw {

class TfrmShapeSize {
public:
    enum class Page { LineLength, Ellipse, Arc, LineAngle };

    explicit TfrmShapeSize(Page page) : page_(page) {}

    // The names of the controls a script may set (setControl).
    static const std::vector<std::string>& controlNames();

    Page page() const { return page_; }
    // "Line length" (mm), the circle's diameter (mm), the arc's angle (degrees) and radius (mm),
    // the angle between the two lines (degrees).
    NumberBox& nbLineLength() { return lineLength_; }
    NumberBox& nbEllipseXlen() { return diameter_; }
    NumberBox& nbArcAngle() { return arcAngle_; }
    NumberBox& nbArcRadius() { return arcRadius_; }
    NumberBox& nbLineAngle() { return lineAngle_; }

    // From a script, by control name, as Enter would take it; a box of another page is refused.
    // Returns an error text on failure.
    std::optional<std::string> setControl(const std::string& name, const std::string& value);

private:
    Page page_;
    NumberBox lineLength_{0.01, 100000, 2, 1};
    NumberBox diameter_{0.01, 100000, 2, 1};
    NumberBox arcAngle_{0.01, 359.99, 2, 90};
    NumberBox arcRadius_{0.01, 100000, 2, 1};
    NumberBox lineAngle_{0.01, 180, 2, 90};
};

}  // namespace hw
