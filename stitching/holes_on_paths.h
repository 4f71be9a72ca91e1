#pragma once
// Which stitching holes lie on which lines: a hole belongs to a line, Bezier curve or arc when
// it sits on one of its ends or within 0.1 mm of one of its straight pieces.

#include <optional>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class THW_Path;
class TShapeList;

// A hole centred at `c` lies on the straight piece from `a` to `b` when it is no farther from
// either end than the piece is long and within 0.1 mm of it (all at 0.01 mm). Gives the distance
// to the nearer end, by which the closest piece wins; nothing when the hole is not on it.
std::optional<double> holeOnPiece(TPointF c, TPointF a, TPointF b);

// The holes of visible layers that lie on one of `lines`, in document order. Each line that
// carries a hole gets FTemp_HasStitchingHole set.
std::vector<THW_Path*> holesOnPaths(const TShapeList& shapes, const std::vector<THW_Path*>& lines);

}  // namespace hw
