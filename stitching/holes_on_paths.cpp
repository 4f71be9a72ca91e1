/*
 * Matches stitching holes to the lines that carry them. For each visible hole, carrierOf first
 * takes the first open curve with an end at the hole's centre, compared at 0.01 mm. Otherwise it
 * scores every straight piece of every line with holeOnPiece and keeps the lowest score. A hole
 * that finds a carrier is returned and marks that line.
 */
#include "stitching/holes_on_paths.h"

#include <algorithm>

#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"

namespace hw {

namespace {

constexpr double kOnPieceDistance = 0.1;

bool sameAt2(TPointF a, TPointF b)
{
    return roundTo2(a.x) == roundTo2(b.x) && roundTo2(a.y) == roundTo2(b.y);
}

// The line carrying a hole centred at `c`, or null.
THW_Path* carrierOf(TPointF c, const std::vector<THW_Path*>& lines)
{
    // An end match wins outright, before any piece is scored.
    for (THW_Path* line : lines)
        if (isOpenCurve(line->FShapeType) && (sameAt2(line->FStartPt, c) || sameAt2(line->FEndPt, c)))
            return line;
    THW_Path* best = nullptr;
    double bestScore = 0;
    for (THW_Path* line : lines) {
        for (const TRectF& piece : line->getIntervals(false)) {
            const std::optional<double> score = holeOnPiece(c, piece.topLeft(), piece.bottomRight());
            // Strict less-than: on equal scores the earlier line keeps the hole.
            if (score && (!best || *score < bestScore)) {
                best = line;
                bestScore = *score;
            }
        }
    }
    return best;
}

}  // namespace

std::optional<double> holeOnPiece(TPointF c, TPointF a, TPointF b)
{
    // Example: a=(0,0), b=(10,0), c=(3,0.05) give base 10, toA 3 and toB 7. Neither end is farther
    // than the piece is long, so the score is 3 when the height test passes.
    const double base = roundTo2(distanceBetween(a, b));
    if (base == 0)
        return std::nullopt;
    const double toA = roundTo2(distanceBetween(c, a));
    const double toB = roundTo2(distanceBetween(c, b));
    if (base < toA || base < toB)
        return std::nullopt;
    if (heightOverBase(static_cast<float>(base), static_cast<float>(toA), static_cast<float>(toB)) >= kOnPieceDistance)
        return std::nullopt;
    return std::min(toA, toB);
}

std::vector<THW_Path*> holesOnPaths(const TShapeList& shapes, const std::vector<THW_Path*>& lines)
{
    std::vector<THW_Path*> holes;
    if (lines.empty())
        return holes;
    for (const auto& owned : shapes) {
        THW_Path* s = owned.get();
        if (s->FShapeType != TShapeKind::Hole || !shapes.layerVisible(s->FLayerID))
            continue;
        // The flag is only ever set here, never cleared.
        if (THW_Path* line = carrierOf(s->FCenter, lines)) {
            line->FTemp_HasStitchingHole = true;
            holes.push_back(s);
        }
    }
    return holes;
}

}  // namespace hw
