#pragma once
// A free-form outline broken into the line and Bézier shapes it is drawn with, as an import and
// the separating of a template need it.

#include <functional>
#include <memory>
#include <vector>

namespace hw {

class THW_Path;
class TPathData;

// Makes a new, empty shape in the current line style.
using TShapeMaker = std::function<std::unique_ptr<THW_Path>()>;

// Appends one LINE per LineTo and one BEZIER per CurveTo of `path`, every point multiplied by
// `factor`, each shape with `groupId`. A MoveTo only moves the pen and a Close draws nothing (it
// takes the pen back to the figure's start), so an edge given only by a Close is not made.
void splitPathIntoShapes(const TPathData& path, std::vector<std::unique_ptr<THW_Path>>& target, float factor,
                         int groupId, const TShapeMaker& newShape);

}  // namespace hw
