#include "stitching/stitch_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "model/document_controller.h"
#include "model/geometry.h"
#include "model/hw_path.h"
#include "model/shape_list.h"
#include "stitching/hole_builders.h"

namespace hw {

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

double distance(TPointF a, TPointF b)
{
    return std::hypot(double(b.x) - a.x, double(b.y) - a.y);
}

// A straight piece of a shape's outline, in the order the outline draws it.
struct TPiece {
    TPointF a, b;
    int shape = 0;  // index into the shapes the pieces came from
};

// The pieces of one shape: a move sets the current point, a line point ends a piece there; other
// kinds leave the current point alone (outlines are flattened, so there are none in practice).
void appendPieces(const THW_Path& shape, int index, std::vector<TPiece>& out)
{
    TPointF current;
    for (const TPathPoint& pt : shape.FData.points()) {
        if (pt.Kind == TPathPointKind::MoveTo) {
            current = pt.Point;
        } else if (pt.Kind == TPathPointKind::LineTo) {
            out.push_back({current, pt.Point, index});
            current = pt.Point;
        }
    }
}

// How well a piece fits p for segmentDirectionAt; nothing when it does not qualify.
std::optional<double> pieceFit(const TPiece& piece, TPointF p)
{
    if (roundEqual(piece.a, piece.b))
        return std::nullopt;
    const double px = roundTo2(p.x), py = roundTo2(p.y);
    const double ax = roundTo2(piece.a.x), ay = roundTo2(piece.a.y);
    const double bx = roundTo2(piece.b.x), by = roundTo2(piece.b.y);
    if (px < std::min(ax, bx) || px > std::max(ax, bx) || py < std::min(ay, by) || py > std::max(ay, by))
        return std::nullopt;
    const double toA = distance(p, piece.a), toB = distance(p, piece.b);
    const double length = roundTo2(distance(piece.a, piece.b));
    if (length < roundTo2(toA) || length < roundTo2(toB))
        return std::nullopt;
    return toA + toB;
}

TPointF pieceUnit(const TPiece& piece)
{
    const double dx = double(piece.b.x) - piece.a.x, dy = double(piece.b.y) - piece.a.y;
    const double len = std::hypot(dx, dy);
    return {float(dx / len), float(dy / len)};
}

THW_Path* findShapeById(const TShapeList& shapes, int id)
{
    if (id < 0)
        return nullptr;
    // The last stitch is almost always among the newest shapes.
    for (int i = shapes.Count() - 1; i >= 0; --i)
        if (shapes[i]->FID == id)
            return shapes[i];
    return nullptr;
}

}  // namespace

THoleDirection directionAngle(TPointF a, TPointF b)
{
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    if (dx == 0) {
        if (dy >= 0)
            return {{0, 1}, 0};
        return {{0, -1}, 180};
    }
    const double t = std::atan2(dy, dx);
    return {{float(std::cos(t)), float(std::sin(t))}, float((t - std::numbers::pi / 2) * kDegreesPerRadian)};
}

std::optional<TPieceDirection> segmentDirectionAt(const std::vector<THW_Path*>& shapes, TPointF p)
{
    std::vector<TPiece> pieces;
    for (size_t i = 0; i < shapes.size(); ++i)
        appendPieces(*shapes[i], int(i), pieces);
    const TPiece* best = nullptr;
    double bestFit = 0;
    for (const TPiece& piece : pieces) {
        const auto fit = pieceFit(piece, p);
        if (fit && (!best || *fit < bestFit)) {
            best = &piece;
            bestFit = *fit;
        }
    }
    if (!best)
        return std::nullopt;
    return TPieceDirection{shapes[size_t(best->shape)], pieceUnit(*best)};
}

THW_Path* findHoleNear(const TDocumentController& document, TPointF p, double r)
{
    for (const auto& shape : *document.PathList) {
        if (shape->FShapeType == TShapeKind::Hole && shape->FLayerID == document.FActiveLayer &&
            distance(shape->FCenter, p) < r)
            return shape.get();
    }
    return nullptr;
}

void linkToLastStitch(TStitchContext& context, THW_Path& hole, double pitch)
{
    // Ids are never taken twice while a hole lives, but after an undo the id may name nothing or,
    // once reused, another kind of shape: only a hole is joined.
    THW_Path* last = findShapeById(*context.document.PathList, context.lastStitchId);
    if (last && last != &hole && last->FShapeType == TShapeKind::Hole &&
        distance(last->FCenter, hole.FCenter) < 1.8 * pitch) {
        hole.FPrevStitchID = last->FID;
        last->FNextStitchID = hole.FID;
    }
    context.lastStitchId = hole.FID;
}

THW_Path* addHole(TStitchContext& context, TPointF at, float rotation, double pitch)
{
    if (!context.iron)
        return nullptr;
    const TLinePen& pen = context.holePen;
    auto hole = std::make_unique<THW_Path>(kStitchingHolePalletIndex, pen.color, pen.thickness, pen.dash,
                                           context.document.newId());
    createStichPath(*hole, at, context.inverted, context.iron, rotation, 0);
    linkToLastStitch(context, *hole, pitch);
    return context.document.addShape(std::move(hole));
}

}  // namespace hw
