#pragma once
// The stitching simulator's threads: each linked run of holes drawn as a chain of stitches from
// hole to hole along the sewing-order links.

#include <vector>

#include "common/alpha_color.h"
#include "common/geometry_types.h"

namespace hw {

class TShapeList;

struct TStitchSegment {
    TPointF from, to;  // world millimetres: a thread point of the hole and one of the next
    TAlphaColor color = 0xFFFFFFFF;
};

// The stitches to draw, chain by chain. Counting the stitches of each chain from 1, the odd
// ones show with `odd` and the even ones with `even`; a stitch starting on a hidden layer does
// not show. A closed ring yields its closing stitch once.
std::vector<TStitchSegment> stitchChains(const TShapeList& shapes, bool odd, bool even);

}  // namespace hw
