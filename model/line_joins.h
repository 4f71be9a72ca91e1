#pragma once
// Where lines meet: two lines moved onto their crossing, a corner rounded with an arc, touching
// collinear lines made one, curve ends pulled onto nearby line ends. The shapes are only read;
// the answers are the points the caller draws them with.

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "common/geometry_types.h"

namespace hw {

class THW_Path;

// Start and end of a line.
using TLineEnds = std::pair<TPointF, TPointF>;

// Two lines whose directions are equal or opposite, at two decimals.
bool linesParallel(const THW_Path& a, const THW_Path& b);

// Two lines with the end of each nearer to their crossing moved onto it (the end point on equal
// distances), which extends a line short of it or cuts back one reaching past it.
struct TLinesAtCrossing {
    TPointF crossing;
    TLineEnds a, b;
};
// None when either is not a line, the lines are parallel or they already meet end to end. The
// lines are not changed; they are taken non-const as the intersection pair algorithm takes them.
std::optional<TLinesAtCrossing> linesMovedToCrossing(THW_Path& a, THW_Path& b);

// The one line that `line` and a collinear line touching it end to end make together: the end of
// `line` that meets `touching` moves to the far end of `touching`.
TLineEnds joinedCollinearLine(const THW_Path& line, const THW_Path& touching);

// The end points of an arc or curve, each moved onto the end of a line lying within 0.1 mm of it
// (where several do, the last line listed wins).
TLineEnds curveEndsOnLines(const THW_Path& curve, const std::vector<const THW_Path*>& lines);

// The point that tells which corner of two crossing lines is meant: for a line ending at the
// corner, the point a quarter of its length from it; otherwise where the line was clicked.
TPointF cornerReference(const THW_Path& line, TPointF corner);

// The arc rounding the corner of two lines at their crossing.
struct TFillet {
    // From the first line's tangent point to the second's, turning at most half a circle; the
    // pen and layer of the first line, no id.
    std::unique_ptr<THW_Path> arc;
    TPointF corner;
    // How far both tangent points lie from the corner.
    float setback = 0;
    // The tangent point on the first and on the second line, and the unit direction from the
    // corner to each.
    std::array<TPointF, 2> tangents;
    std::array<TPointF, 2> directions;
};

// The arc of radius `r` tangent to both lines in the corner at `corner` (their crossing) that
// holds their cornerReference points. None when the lines are parallel. Reads the lines'
// equations, which drawLinePath and calcLineParam keep.
std::optional<TFillet> filletBetween(const THW_Path& first, const THW_Path& second, TPointF corner, float r);

// What is left of the fillet's first (`side` 0) or second (1) line cut back to its tangent point:
// the part beyond it, away from the corner. None for a line that does not reach beyond it, which
// the arc uses up.
std::optional<TLineEnds> lineCutBackToFillet(const THW_Path& line, const TFillet& fillet, size_t side);

}  // namespace hw
