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
// `factor`, each shape with `groupId`. A MoveTo only moves the pen; a Close draws the edge back to
// the figure's start as one more LINE, unless the pen is there already.
void splitPathIntoShapes(const TPathData& path, std::vector<std::unique_ptr<THW_Path>>& target, float factor,
                         int groupId, const TShapeMaker& newShape);

}  // namespace hw
