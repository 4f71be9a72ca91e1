#pragma once
// Parallel copies of shapes (the offset tool), rounding the corner of two lines with an arc
// (the bevel tool) and making two lines meet where they cross, done in the document: the
// geometry is in model/shape_offsets.h and model/line_joins.h.

#include <memory>
#include <optional>
#include <vector>

#include "common/geometry_types.h"
#include "model/shape_offsets.h"

namespace hw {

class TEditor;
class THW_Path;

// The radius a selected circle's copy through `m` would have, in the length readout.
void showOffsetRadius(TEditor& editor, TPointF m);

// The offsets the offset tool shows and makes: those of every selected line, curve, arc and
// ellipse, on the side of `m`.
std::vector<std::unique_ptr<THW_Path>> offsetsOfSelection(TEditor& editor, float d, TPointF m);

// Makes those offsets with the current pen on the active layer, joins curve ends to nearby line
// ends, empties the selection; one undo step. How many shapes were made.
int commitOffsets(TEditor& editor, float d, TPointF m);

// End points of arcs and curves within 0.1 mm of a line's end point move onto it.
void joinCurveEndsToLines(TEditor& editor);

// Moves the end of each line nearer to their crossing onto it, as one edit. False (nothing
// changed) when the lines are parallel or already meet end to end.
bool extendOrTrimToCrossing(TEditor& editor, THW_Path& a, THW_Path& b);

// Touching collinear lines of the line's layer become part of it. True when any was absorbed.
bool mergeCollinearLines(TEditor& editor, THW_Path& line);

// The bevel tool's step at the end of every release: the selected lines are beveled.
void bevelSelection(TEditor& editor);
// Rounds the corner of the first two selected ungrouped lines with an arc of radius `nbR`.
void bevelTwoLines(TEditor& editor);
// The arc of radius `r` tangent to both lines in the corner of their reference points, both
// lines cut back to it; one undo step.
void filletCorner(TEditor& editor, THW_Path& a, THW_Path& b, TPointF crossing, float r);

// The commands of this file; once, as the editor is made.
void registerOffsetBevelCommands(TEditor& editor);

} // namespace hw
