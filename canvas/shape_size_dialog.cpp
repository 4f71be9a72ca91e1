/*
 * Lets a script type into one of the size window's number boxes by name, refusing a box that does
 * not belong to the page the window was opened with.
 */
#include "canvas/shape_size_dialog.h"

namespace hw {

const std::vector<std::string>& TfrmShapeSize::controlNames()
{
    // Exactly the names setControl accepts; a new box needs an entry in both places.
    static const std::vector<std::string> names{"nbLineLength", "nbEllipseXlen", "nbArcAngle", "nbArcRadius",
                                                "nbLineAngle"};
    return names;
}

std::optional<std::string> TfrmShapeSize::setControl(const std::string& name, const std::string& value)
{
    const auto box = [&](NumberBox& b, bool onPage) -> std::optional<std::string> {
        if (!onPage)
            return name + " is not on this page of the size window";
        // The value goes through enterText as Enter would; its error is returned prefixed with the
        // control's name.
        if (Status s = b.enterText(value); !s)
            return name + ": " + s.error();
        return std::nullopt;
    };
    if (name == "nbLineLength")
        return box(lineLength_, page_ == Page::LineLength);
    if (name == "nbEllipseXlen")
        return box(diameter_, page_ == Page::Ellipse);
    if (name == "nbArcAngle")
        return box(arcAngle_, page_ == Page::Arc);
    if (name == "nbArcRadius")
        return box(arcRadius_, page_ == Page::Arc);
    if (name == "nbLineAngle")
        return box(lineAngle_, page_ == Page::LineAngle);
    return "the size window has no control " + name;
}

}  // namespace hw
