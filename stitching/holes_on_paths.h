#pragma once
// Which stitching holes lie on which lines: a hole belongs to a line, Bezier curve or arc when
// it sits on one of its ends or within 0.1 mm of one of its straight pieces.

#include <vector>

namespace hw {

class THW_Path;
class TShapeList;

// The holes of visible layers that lie on one of `lines`, in document order. Each line that
// carries a hole gets FTemp_HasStichingHole set.
std::vector<THW_Path*> holesOnPaths(const TShapeList& shapes, const std::vector<THW_Path*>& lines);

}  // namespace hw
