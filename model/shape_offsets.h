#pragma once
// Parallel copies of lines, curves, arcs and ellipses at a distance, on the side of a point.

#include <memory>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class THW_Path;

// The offset of one line, curve, arc or ellipse at distance `d` on the side of `m`: one shape, or
// for a curve that one cubic cannot follow closely enough, several curves joined end to end;
// nothing for any other kind, and for an arc or ellipse that would shrink to nothing. The shapes
// have no id and the pen and layer of `shape`.
std::vector<std::unique_ptr<THW_Path>> offsetShape(const THW_Path& shape, float d, TPointF m);

}  // namespace hw
