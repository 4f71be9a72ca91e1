#pragma once
// Stitching holes: a THW_Path of type "S_HOLE" whose outline is the cut one blade of a pricking
// iron leaves at a point and in a direction, plus the two points where the thread enters and
// leaves it. The hole is built about the origin of its own frame (x across the blade, y along
// it), turned, then moved to its centre.

#include <memory>

#include "common/geometry_types.h"
#include "model/hw_path.h"
#include "stitching/pricking_iron.h"

namespace hw {

class TShapeList;

// Makes `path` a hole of the iron's kind. `rulerLen` is the half-length of an axis cross drawn
// with the hole (0 for none). For a letter without a builder the outline stays as it was; a
// null iron leaves the record untouched.
void createStitchPath(THW_Path& path, TPointF center, bool IsInverted,
                     const std::shared_ptr<TPrickingIron>& APrickingIron, float rotation, float rulerLen);

// The builders record the iron in the hole too, so that the thread points, which take the
// blade slant from the hole's own iron, always match the outline.
void setAsDiamondHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& PrickingIron,
                      bool IsInverted, float rotation, float rulerLen);
void setAsFrenchHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& PrickingIron,
                     bool IsInverted, float rotation, float rulerLen);
void setAsFlatHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& PrickingIron,
                   float rotation, float rulerLen);
void setAsRoundHole(THW_Path& path, TPointF pt, const std::shared_ptr<TPrickingIron>& PrickingIron,
                    float rotation, float rulerLen);

// FStitchIn and FStitchOut from the hole's type, size, rotation, reversal and iron.
void calcStitchInOutPos(THW_Path& path);

// Rebuilds every hole of the document at its own centre, rotation and reversal from its own
// iron, so that holes follow edits of their iron. Holes without an iron are left alone.
void regenerateAllHoles(const TShapeList& shapes);

}  // namespace hw
