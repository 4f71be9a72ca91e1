#pragma once
// Rotating, scaling and mirroring one shape as the transform commands do it: every kind keeps
// its own rules (a dot keeps its radius, a hole its iron and size, an arc its sweep under a
// turn), and the outline is rebuilt by the kind's builder so that it matches the defining points.

#include "common/geometry_types.h"

namespace hw {

class THW_Path;

// Turns the shape about `centre` by `degrees` (positive: clockwise on screen). A hole turns on
// its own centre when `holesInPlace`, otherwise it orbits `centre`; either way its blade turns
// by the same angle. Always true: every kind can be turned.
bool rotateShape(THW_Path& shape, TPointF centre, float degrees, bool holesInPlace);

// Scales the defining points about `centre` by (sx, sy). Dots keep their radius; holes keep
// their size and only move, and do nothing at all when `allHoles` (a selection of holes alone);
// a template scales about its own centre when it belongs to a mandala. False when the shape did
// not change.
bool scaleShape(THW_Path& shape, TPointF centre, float sx, float sy, bool allHoles);

// Mirrors the shape about the line through `a` and `b` (a != b): every point is reflected, an
// arc runs the other way, and a hole is rebuilt with its iron at the mirrored position and
// blade direction.
void mirrorShape(THW_Path& shape, TPointF a, TPointF b);

// A hole's blade direction mirrored about a line of direction `lineDegrees`, in [0, 360).
float mirroredRotation(float rotation, float lineDegrees);

}  // namespace hw
