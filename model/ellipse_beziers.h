#pragma once
// A full ellipse whose radii differ is drawn as four cubic Béziers rather than one ELLIPSE
// shape: the ellipse tool makes them, and a project holding such an ELLIPSE gets them instead.

#include <array>
#include <memory>
#include <vector>

#include "common/alpha_color.h"
#include "common/geometry_types.h"
#include "common/stroke_dash.h"
#include "model/geometry.h"

namespace hw {

class THW_Path;

// Radii closer than this make a circle, which stays one ELLIPSE shape.
inline constexpr float kCircleRadiusTolerance = 0.01f;

// An ELLIPSE shape whose radii are within kCircleRadiusTolerance of each other.
bool isCircleShape(const THW_Path& s);

// One curve per quarter turn, the same curves AddEllipse draws: from the left end over the top,
// the right end and the bottom back to the left end (clockwise on screen).
std::array<CubicBezier, 4> ellipseQuarterCurves(TPointF center, float rx, float ry);

// The four BEZIER shapes of that ellipse, drawn with the given line type; their ids are -1 for
// the caller to assign.
std::vector<std::unique_ptr<THW_Path>> makeEllipseBeziers(TPointF center, float rx, float ry, int palletIdx,
                                                           TAlphaColor color, float thickness, TStrokeDash dash);

}  // namespace hw
